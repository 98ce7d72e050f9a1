// Edited statements: starts, the walk over the operation list, ends.
#include <cerrno>
#include <cstdio>

#include "errors.h"
#include "format_io.h"
#include "record_buffer.h"
#include "units.h"

namespace recio {

namespace {

// Unit check shared by both starts; it leaves f__curunit, f__fmtbuf and f__elist alone.
int32_t c_sfe(cilist *a) {
    if (a->unit < 0 || a->unit >= unit_count) return illegal_unit(a->err, a->unit, "startio");
    unit &p = f__units[a->unit];
    if (p.stream == nullptr && fk_open(3, 5, a->unit) != 0) return error_rule(a->err, 114, "sfe");
    if (!p.formatted) return error_rule(a->err, 102, "sfe");
    return 0;
}

// Parses the statement's format into f__syl; 0, or the code of the error rule.
int32_t parse_format(cilist *a) {
    if (a->format == nullptr) {
        f__fmtlen = 0;
        return error_rule(a->err, 100, "startio");
    }
    const parse_result r = pars_f(a->format, f__syl);
    f__fmtlen = r.fmtlen;
    switch (r.outcome) {
    case parse_outcome::ok:
        f__revloc = r.revloc;
        return 0;
    case parse_outcome::bad_string:
        return error_rule(a->err, 100, "bad string");
    case parse_outcome::too_complicated:
        std::fputs("format too complicated:\n", stderr);
        sig_die(a->format, true);
    case parse_outcome::bad_format:
        break;
    }
    return error_rule(a->err, 100, "startio");
}

// Resets the walk to the first operation.
void fmt_bg() {
    f__pc = 0;
    f__cp = 0;
    f__rp = 0;
    f__cnt[0] = 0;
    f__ret[0] = 0;
    f__workdone = false;
    f__cursor = 0;
}

// Statement state common to both starts, after the unit check.
void begin_statement(cilist *a) {
    f__elist = a;
    f__recpos = 0;
    f__cursor = 0;
    f__scale = 0;
    f__fmtbuf = a->format;
    f__curunit = &f__units[a->unit];
    f__cf = f__curunit->stream;
}

// A repeat count that serves neither a data edit nor a group is left by a zero width;
// it repeats nothing and is not pushed.
bool serves_something(int32_t pc) {
    const syl_kind next = f__syl[pc + 1].op;
    return type_f(next) == syl_class::data_edit || next == syl_kind::ret_mark;
}

// Reports the failure of an edit under the statement's err or end flag.
int32_t edit_failed(int32_t code) {
    if (code < 0) return err__fl(f__elist->end, -1, "fmt");
    return err__fl(f__elist->err, code, code == 110 ? "left off" : "fmt");
}

}  // namespace

int32_t s_wsfe(cilist *a) {
    ensure_idle_init();
    f__init = init_done | init_busy;
    f__reading = false;
    f__sequential = true;
    f__formatted = true;
    f__external = true;
    f__doed = nullptr;  // items walk nothing until this start has succeeded
    if (int32_t rc = c_sfe(a)) return rc;
    begin_statement(a);
    f__hiwater = 0;
    f__nonl = false;
    if (int32_t rc = parse_format(a)) return rc;
    f__doned = w_ned;
    f__doend = xw_end;
    f__dorevert = xw_rev;
    f__donewrec = x_wSL;
    f__putn = x_putc;
    fmt_bg();
    f__cplus = false;
    f__cblank = f__curunit->blank_zero;
    if (f__curunit->last_op != 1 && f__nowwriting(f__curunit) != 0)
        return error_rule(a->err, errno, "write start");
    f__cf = f__curunit->stream;
    f__doed = w_ed;
    return 0;
}

int32_t s_rsfe(cilist *a) {
    ensure_idle_init();
    f__init = init_done | init_busy;
    f__reading = true;
    f__sequential = true;
    f__formatted = true;
    f__external = true;
    f__doed = nullptr;
    if (int32_t rc = c_sfe(a)) return rc;
    begin_statement(a);
    if (int32_t rc = parse_format(a)) return rc;
    f__doned = rd_ned;
    f__doend = x_endp;
    f__dorevert = x_rev;
    f__donewrec = xrd_SL;
    f__getn = x_getc;
    fmt_bg();
    f__cblank = f__curunit->blank_zero;
    f__cplus = false;
    if (f__curunit->last_op != 0 && f__nowreading(f__curunit) != 0)
        return error_rule(a->err, errno, "read start");
    f__cf = f__curunit->stream;
    if (f__curunit->at_end) return error_rule(a->end, -1, "read start");
    f__doed = rd_ed;
    return 0;
}

int32_t do_fio(const int32_t *count, void *address, int32_t length) {
    if (f__doed == nullptr) return 0;  // no edited statement has started
    char *element = static_cast<char *>(address);
    for (int32_t i = 0; i < *count;
         ++i, element = element != nullptr ? element + length : nullptr) {
        for (;;) {
            const syl &op = f__syl[f__pc];
            switch (type_f(op.op)) {
            case syl_class::data_edit:
                if (f__cnt[f__cp] <= 0) {
                    --f__cp;
                    ++f__pc;
                    continue;
                }
                if (element == nullptr) return f__doend();
                --f__cnt[f__cp];
                f__workdone = true;
                if (int32_t n = f__doed(op, element, length)) return edit_failed(n);
                break;
            case syl_class::other_edit:
                if (int32_t n = f__doned(op)) return edit_failed(n);
                ++f__pc;
                continue;
            case syl_class::own_kind:
                switch (op.op) {
                case syl_kind::repeat:
                    if (serves_something(f__pc)) f__cnt[++f__cp] = op.p1;
                    break;
                case syl_kind::ret_mark:
                    f__ret[++f__rp] = op.p1;
                    break;
                case syl_kind::group_end:
                    if (--f__cnt[f__cp] > 0) {
                        f__pc = f__ret[f__rp--];
                    } else {
                        --f__cp;
                        --f__rp;
                    }
                    break;
                case syl_kind::revert:
                    f__cp = 0;
                    f__rp = 0;
                    f__pc = f__revloc;
                    if (element == nullptr) return f__doend();
                    if (!f__workdone) return 0;
                    if (int n = f__dorevert()) return n;
                    // Reading too: a group without data edits must not revert forever.
                    f__workdone = false;
                    continue;
                case syl_kind::colon:
                    if (element == nullptr) return f__doend();
                    break;
                case syl_kind::dollar:
                    f__nonl = true;
                    break;
                case syl_kind::S:
                case syl_kind::SS:
                    f__cplus = false;
                    break;
                case syl_kind::SP:
                    f__cplus = true;
                    break;
                case syl_kind::P:
                    f__scale = op.p1;
                    break;
                case syl_kind::BN:
                    f__cblank = false;
                    break;
                case syl_kind::BZ:
                    f__cblank = true;
                    break;
                default:
                    break;
                }
                ++f__pc;
                continue;
            }
            break;  // the element is done
        }
    }
    return 0;
}

namespace {

// The end walk: on without an item to the next data edit or the end of the format.
int32_t en_fio() {
    static const int32_t one = 1;
    return do_fio(&one, nullptr, 0);
}

}  // namespace

int32_t e_wsfe() {
    f__init = init_done;
    int32_t n = en_fio();
    f__fmtbuf = nullptr;
    return n;
}

int32_t e_rsfe() {
    f__init = init_done;
    int32_t n = en_fio();
    f__fmtbuf = nullptr;
    return n;
}

}  // namespace recio
