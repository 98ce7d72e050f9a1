// Edited statements: starts, the walk over the operation list, ends.
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>

#include "edited/format_io.h"
#include "edited/format_cache.h"
#include "edited/format_moves.h"
#include "edited/walk_bounds.h"
#include "free_format/item_types.h"
#include "statement/errors.h"
#include "statement/input_record.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"
#include "statement/transfer_start.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

namespace {

// The outcome of a compile: ops into stmt.ops, or the failure.
failure take_compiled(statement_record &stmt, cilist *a, const parse_result &r, const format_op *ops) {
    stmt.f__fmtlen = r.fmtlen;
    switch (r.outcome) {
    case parse_outcome::ok:
        stmt.ops = ops;
        return {};
    case parse_outcome::bad_string:
        return fail(100, "bad string");
    case parse_outcome::too_complicated:
        std::fputs("format too complicated:\n", stderr);
        sig_die(stmt, a->format, true);
    case parse_outcome::bad_format:
        break;
    }
    return fail(100, "startio");
}

// Compiles the statement's format, or takes it from another entry of the cache, into
// stmt.ops. A program compiled ahead is checked against the text.
[[gnu::noinline]] failure compile_statement_format(statement_record &stmt, cilist *a, const recio_compiled_format *program) {
    if (a->format == nullptr) {
        stmt.f__fmtlen = 0;
        return fail(100, "startio");
    }
    parse_result r;
    const format_op *ops = nullptr;
    if (program != nullptr) {
        if (const expanded_format *e = checked_program(stmt.formats, *program, a->format, r)) ops = e->ops;
    } else {
        ops = compiled_format(stmt.formats, a->format, r);
    }
    return take_compiled(stmt, a, r, ops);
}

// Compiles a literal's format, or takes it from another entry of the cache, into
// stmt.ops.
[[gnu::noinline]] failure compile_literal_format(statement_record &stmt, cilist *a, uint64_t fingerprint) {
    if (a->format == nullptr) {
        stmt.f__fmtlen = 0;
        return fail(100, "startio");
    }
    parse_result r;
    const format_op *ops = literal_format(stmt.formats, a->format, fingerprint, r);
    return take_compiled(stmt, a, r, ops);
}

// The statement's compiled format into stmt.ops: the one given (compiled ahead), the
// one of the control list's text, most often the previous statement's again, or that
// of a literal text (literal), known by its address and fingerprint.
[[gnu::always_inline]] inline failure take_format(statement_record &stmt, cilist *a, const recio_compiled_format *program,
                                                  bool literal = false, uint64_t fingerprint = 0) {
    if (literal) {
        if (const expanded_format *e = remembered_literal(stmt.formats, a->format, fingerprint)) {
            stmt.ops = e->ops;
            stmt.f__fmtlen = e->shown;
            return {};
        }
        return compile_literal_format(stmt, a, fingerprint);
    }
    if (program != nullptr) {
        if (const expanded_format *e = remembered_program(stmt.formats, *program, a->format)) {
            if (a->format != nullptr) {
                stmt.ops = e->ops;
                stmt.f__fmtlen = e->shown;
                return {};
            }
        }
    } else if (a->format != nullptr) {
        if (const format_op *ops = remembered_format(stmt.formats, a->format, stmt.f__fmtlen)) {
            stmt.ops = ops;
            return {};
        }
    }
    return compile_statement_format(stmt, a, program);
}

// A repeat count that serves neither a data edit nor a group is left by a zero width;
// it repeats nothing and is not pushed.
bool serves_something(statement_record &stmt, int32_t pc) {
    const syl_kind next = stmt.ops[pc + 1].op;
    return type_f(next) == syl_class::data_edit || next == syl_kind::ret_mark;
}

// The end of the statement's items: the record ends as the direction ends it; a write
// that fails there is the statement's failure. area_write: the statement is known to be
// an internal write, whose last record goes to the area at once (a $ changes nothing
// there); file_write: an external sequential write, whose last record, when it has its
// line end, goes at once to a file channel's buffer that has room for it.
[[gnu::always_inline]] inline int32_t end_of_items(statement_record &stmt, bool area_write = false,
                                                   bool file_write = false) {
    if (file_write && !stmt.f__nonl && put_line_at_once(stmt)) {
        stmt.f__cursor = 0;
        stmt.f__recpos = 0;
        stmt.f__hiwater = 0;
        return 0;
    }
    if (area_write) {
        const int32_t rc = put_area_record(stmt);
        stmt.f__cursor = 0;
        stmt.f__recpos = 0;
        stmt.f__hiwater = 0;
        if (rc != 0) return conclude_end(stmt, fail(rc, "fmt"));
        return 0;
    }
    if (stmt.f__reading) {
        if (end_record_at_once(stmt)) return 0;
        const int32_t rc = x_endp(stmt);
        return rc > 0 ? conclude_end(stmt, fail(rc, "fmt")) : rc;
    }
    const int32_t rc = xw_end(stmt);
    if (rc != 0) return conclude_end(stmt, fail(rc, rc == 113 ? buffer_failure_context : "fmt"));
    return 0;
}

[[gnu::always_inline]] inline int32_t data_edit(statement_record &stmt, const syl &op, char *element, int32_t length) {
    if (!element_fits(op.op, length)) [[unlikely]]
        return bad_call_error;
    if (!stmt.f__reading) return w_ed(stmt, op, element, length);
    // No move pending and a field that is not A: the usual case, at once.
    if (stmt.f__cursor == 0 && op.op != syl_kind::A && op.op != syl_kind::AW) return read_field(stmt, op, element, length);
    return rd_ed(stmt, op, element, length);
}

// The data edit of an element whose type is known: the edit must take the type, and G
// becomes the edit of the type.
int32_t typed_data_edit(statement_record &stmt, const syl &op, item_class type, char *element, int32_t length) {
    if (!edit_accepts(op.op, type)) return bad_call_error;
    return data_edit(stmt, edit_for(op, type), element, length);
}

// The data edit of the walk: typed when the item's class is known, as do_fio_typed
// gives it; the walk of do_fio (class none) is made without the check.
template <item_class type>
[[gnu::always_inline]] inline int32_t walk_edit(statement_record &stmt, const syl &op, char *element, int32_t length) {
    if constexpr (type != item_class::none)
        return typed_data_edit(stmt, op, type, element, length);
    else
        return data_edit(stmt, op, element, length);
}

int32_t other_edit(statement_record &stmt, const syl &op) { return stmt.f__reading ? rd_ned(stmt, op) : w_ned(stmt, op); }

// What plain_step returns where the walk must take its general course.
constexpr int32_t no_plain_way = -2;

// Opens the outermost group at the first item: its return pushed; the repeat count
// after it is pushed by the caller. The walk stands at the opening only at the start
// and after a reversion to it, with both stacks empty. The group's pass is not noted:
// the outermost group ends at its reversion, never at a group end, so no pass of it is
// ever folded.
[[gnu::always_inline]] inline void open_format(statement_record &stmt) {
    stmt.f__rp = 1;
    stmt.f__ret[1] = 0;
    stmt.f__cp = 1;
}

// The plain way (see format_program.h) that has other edits on it: they are carried out
// as the walk carries them out, then the way goes on as in plain_step.
[[gnu::always_inline]] inline int32_t take_led_way(statement_record &stmt) {
    const int32_t pc = stmt.f__pc;
    const format_op &at = stmt.ops[pc];
    if (pc == 0) {
        open_format(stmt);
    }
    for (int32_t i = 1; i <= at.lead; ++i) {
        const format_op &op = stmt.ops[pc + i];
        if (op.op == syl_kind::slash) ++stmt.f__progress;
        // A move is the same in both directions, and the most common edit on a way.
        if (int32_t n = op.op == syl_kind::X ? move_cursor(stmt, op) : other_edit(stmt, op)) return n;
    }
    stmt.f__cnt[stmt.f__cp] = at.then - 1;
    stmt.f__pc = pc + at.lead + 2;
    stmt.f__workdone = true;
    ++stmt.f__progress;
    return 0;
}

// take_led_way out of line, for the walk and plain_step.
[[gnu::noinline]] int32_t led_step(statement_record &stmt) { return take_led_way(stmt); }

// The step of most items, as the walk below takes it, on to the data edit that takes
// the element (then at stmt.f__pc): another repeat of the edit the walk stands at, or
// the plain way from it (or from the opening of the format) to the next one. 0, the
// code of an other edit on the way that failed, or no_plain_way, with nothing
// changed, where the walk has more to do.
[[gnu::always_inline]] inline int32_t plain_step(statement_record &stmt) {
    const int32_t pc = stmt.f__pc;
    const format_op &at = stmt.ops[pc];
    int32_t &left = stmt.f__cnt[stmt.f__cp];  // index 0, at the opening, holds none
    if (left > 0) {
        --left;
    } else if (at.then > 0) {
        if (at.lead > 0) [[unlikely]]
            return led_step(stmt);
        if (pc == 0) open_format(stmt);
        stmt.f__cnt[stmt.f__cp] = at.then - 1;
        stmt.f__pc = pc + 2;
    } else {
        return no_plain_way;
    }
    stmt.f__workdone = true;
    ++stmt.f__progress;
    return 0;
}

}  // namespace

int32_t edit_failed(statement_record &stmt, int32_t code) {
    if (code < 0) return conclude_item(stmt, fail(-1, "fmt"));
    const char *context = code == 110 ? "left off" : code == 113 ? buffer_failure_context : "fmt";
    return conclude_item(stmt, fail(code, context));
}

namespace {

// The start of both directions after begin_transfer, made for each at compile time.
// program: the format compiled ahead, or nullptr for the control list's text; literal:
// that text is a literal of that fingerprint.
[[gnu::always_inline]] inline failure start(statement_record &stmt, cilist *a, bool reading, bool sequential,
                                            const recio_compiled_format *program = nullptr, bool literal = false,
                                            uint64_t fingerprint = 0) {
    stmt.f__reading = reading;
    stmt.f__sequential = sequential;
    stmt.f__formatted = true;
    stmt.f__external = true;
    // A direct statement's start has checked its unit already.
    if (sequential)
        if (const failure f = check_unit(stmt, a, file_access::sequential, file_form::formatted, "sfe")) return f;
    // The unit check has made the unit and the control list the statement's; the
    // positions, the pending move and the scale factor are the zeros begin_transfer left.
    stmt.f__fmtbuf = a->format;
    if (const failure f = take_format(stmt, a, program, literal, fingerprint)) return f;
    // The walk is at its first operation: begin_transfer has cleared all of it, and the
    // bottom entries of its stacks are never written (the opening reads the count's).
    // The unit's connection modes are where its statements start.
    stmt.f__cplus = stmt.f__curunit->modes.sign_plus;
    stmt.f__real_modes = stmt.f__curunit->modes.real_modes;
    stmt.f__cblank = stmt.f__curunit->blank_zero;
    unit &u = *stmt.f__curunit;
    if (reading) {
        if (u.last_op != last_operation::read)
            if (int32_t rc = f__nowreading(&u)) return fail(rc, "read start");
        if (u.at_end) return fail(-1, "read start");
        // No record is at hand (begin_transfer cleared it): the first is read when
        // needed, or now, where the channel's buffer holds it whole: it is the same record,
        // and nothing can fail.
        if (sequential) take_buffered_line(stmt);
    } else if (u.last_op != last_operation::written) {
        if (int32_t rc = f__nowwriting(&u)) return fail(rc, "write start");
    }
    stmt.kind = statement_kind::edited;
    return {};
}

// A sequential start after begin_transfer, concluded.
[[gnu::always_inline]] inline int32_t start_sequential(statement_record &stmt, cilist *a, bool reading,
                                                       const recio_compiled_format *program = nullptr,
                                                       bool literal = false, uint64_t fingerprint = 0) {
    if (a == nullptr) [[unlikely]]
        return conclude_start(stmt, a, no_control_list);
    if (const failure f = start(stmt, a, reading, true, program, literal, fingerprint)) [[unlikely]]
        return conclude_start(stmt, a, f);
    return 0;
}

}  // namespace

failure start_edited(statement_record &stmt, cilist *a, bool reading, bool sequential) {
    return start(stmt, a, reading, sequential);
}

int32_t s_wsfe(cilist *a, statement_record &stmt) {
    begin_transfer(stmt);
    return start_sequential(stmt, a, false);
}

int32_t s_rsfe(cilist *a, statement_record &stmt) {
    begin_transfer(stmt);
    return start_sequential(stmt, a, true);
}

int32_t s_wsfe_compiled(cilist *a, const recio_compiled_format *program, statement_record &stmt) {
    begin_transfer(stmt);
    return start_sequential(stmt, a, false, program);
}

int32_t s_rsfe_compiled(cilist *a, const recio_compiled_format *program, statement_record &stmt) {
    begin_transfer(stmt);
    return start_sequential(stmt, a, true, program);
}

int32_t s_wsfe_literal(cilist *a, uint64_t fingerprint, statement_record &stmt) {
    begin_transfer(stmt);
    return start_sequential(stmt, a, false, nullptr, true, fingerprint);
}

int32_t s_rsfe_literal(cilist *a, uint64_t fingerprint, statement_record &stmt) {
    begin_transfer(stmt);
    return start_sequential(stmt, a, true, nullptr, true, fingerprint);
}

namespace {

// The walk in full: for each element, on to the data edit that takes it, carrying out
// the operations on the way; without an element, on to the end of the items.
template <item_class type>
int32_t walk(statement_record &stmt, int32_t count, char *element, int32_t length) {
    for (int32_t i = 0; i < count; ++i, element = element != nullptr ? element + length : nullptr) {
        if (element != nullptr) {
            if (const int32_t n = plain_step(stmt); n != no_plain_way) {
                if (n != 0) return edit_failed(stmt, n);
                if (int32_t m = walk_edit<type>(stmt, stmt.ops[stmt.f__pc], element, length))
                    return edit_failed(stmt, m);
                continue;
            }
        }
        for (;;) {
            const syl &op = stmt.ops[stmt.f__pc];
            switch (type_f(op.op)) {
            case syl_class::data_edit:
                if (stmt.f__cnt[stmt.f__cp] <= 0) {
                    --stmt.f__cp;
                    ++stmt.f__pc;
                    continue;
                }
                if (element == nullptr) return end_of_items(stmt);
                --stmt.f__cnt[stmt.f__cp];
                stmt.f__workdone = true;
                ++stmt.f__progress;
                if (int32_t n = walk_edit<type>(stmt, op, element, length)) return edit_failed(stmt, n);
                break;
            case syl_class::other_edit:
                if (op.op == syl_kind::slash) ++stmt.f__progress;
                if (int32_t n = other_edit(stmt, op)) return edit_failed(stmt, n);
                ++stmt.f__pc;
                continue;
            case syl_class::own_kind:
                switch (op.op) {
                case syl_kind::repeat:
                    if (serves_something(stmt, stmt.f__pc)) {
                        if (stmt.ops[stmt.f__pc + 1].op == syl_kind::ret_mark) begin_group(stmt);
                        stmt.f__cnt[++stmt.f__cp] = op.p1;
                    }
                    break;
                case syl_kind::ret_mark:
                    stmt.f__ret[++stmt.f__rp] = op.p1;
                    begin_pass(stmt);
                    break;
                case syl_kind::group_end:
                    if (--stmt.f__cnt[stmt.f__cp] > 0)
                        if (int32_t n = fold_idle_pass(stmt)) return edit_failed(stmt, n);
                    if (stmt.f__cnt[stmt.f__cp] > 0) {
                        stmt.f__pc = stmt.f__ret[stmt.f__rp--];
                    } else {
                        --stmt.f__cp;
                        --stmt.f__rp;
                    }
                    break;
                case syl_kind::revert:
                    stmt.f__cp = 0;
                    stmt.f__rp = 0;
                    stmt.f__pc = op.p1;  // the reversion point
                    if (element == nullptr) return end_of_items(stmt);
                    // Nothing from the reversion point on takes an item: none ever will.
                    if (!stmt.f__workdone) return edit_failed(stmt, 100);
                    if (int32_t n = stmt.f__reading ? x_rev(stmt) : xw_rev(stmt)) return edit_failed(stmt, n);
                    // Reading too: a group without data edits must not revert forever.
                    stmt.f__workdone = false;
                    continue;
                case syl_kind::colon:
                    if (element == nullptr) return end_of_items(stmt);
                    break;
                case syl_kind::dollar:
                    stmt.f__nonl = true;
                    break;
                case syl_kind::S:
                case syl_kind::SS:
                    stmt.f__cplus = false;
                    break;
                case syl_kind::SP:
                    stmt.f__cplus = true;
                    break;
                case syl_kind::P:
                    stmt.f__scale = op.p1;
                    break;
                case syl_kind::BN:
                    stmt.f__cblank = false;
                    break;
                case syl_kind::BZ:
                    stmt.f__cblank = true;
                    break;
                case syl_kind::RU:
                    stmt.f__real_modes = with_rounding(stmt.f__real_modes, real_rounding::up);
                    break;
                case syl_kind::RD:
                    stmt.f__real_modes = with_rounding(stmt.f__real_modes, real_rounding::down);
                    break;
                case syl_kind::RZ:
                    stmt.f__real_modes = with_rounding(stmt.f__real_modes, real_rounding::toward_zero);
                    break;
                case syl_kind::RC:
                    stmt.f__real_modes = with_rounding(stmt.f__real_modes, real_rounding::nearest_away);
                    break;
                case syl_kind::RN:
                case syl_kind::RP:
                    stmt.f__real_modes = with_rounding(stmt.f__real_modes, real_rounding::nearest);
                    break;
                case syl_kind::DC:
                    stmt.f__real_modes |= decimal_comma_bit;
                    break;
                case syl_kind::DP:
                    stmt.f__real_modes &= static_cast<uint8_t>(~decimal_comma_bit);
                    break;
                default:
                    break;
                }
                ++stmt.f__pc;
                continue;
            }
            break;  // the element is done
        }
    }
    return 0;
}

// The end walk: on without an item to the next data edit or the end of the format. Its
// usual case, a data edit whose repeats are done right before the end of the format,
// is taken at once: the walk would pop the count and revert.
[[gnu::always_inline]] inline int32_t en_fio(statement_record &stmt, bool area_write,
                                             bool file_write) {
    const int32_t pc = stmt.f__pc;
    const format_op *const ops = stmt.ops;
    if (type_f(ops[pc].op) == syl_class::data_edit && stmt.f__cnt[stmt.f__cp] <= 0 &&
        ops[pc + 1].op == syl_kind::revert) {
        stmt.f__cp = 0;
        stmt.f__rp = 0;
        stmt.f__pc = ops[pc + 1].p1;
        return end_of_items(stmt, area_write, file_write);
    }
    return walk<item_class::none>(stmt, 1, nullptr, 0);
}

}  // namespace

namespace {

// The items that do_fio does not take at once: by a plain way with other edits on it,
// or by the walk.
[[gnu::noinline]] int32_t walked_item(statement_record &stmt, const int32_t *count, char *element,
                                      int32_t length) {
    if (*count == 1 && element != nullptr) {
        if (const int32_t n = plain_step(stmt); n != no_plain_way) {
            if (n != 0) return edit_failed(stmt, n);
            if (int32_t m = data_edit(stmt, stmt.ops[stmt.f__pc], element, length)) return edit_failed(stmt, m);
            return 0;
        }
    }
    // Only the end walks without an element.
    if (element == nullptr && *count > 0) return edit_failed(stmt, bad_call_error);
    return walk<item_class::none>(stmt, *count, element, length);
}

// One element by a plain way with other edits on it.
[[gnu::noinline]] int32_t led_item(statement_record &stmt, char *element, int32_t length) {
    if (const int32_t n = take_led_way(stmt)) return edit_failed(stmt, n);
    const syl &op = stmt.ops[stmt.f__pc];
    if (!stmt.f__reading) {  // a write's item as do_fio takes it, its edit a tail call
        if (!element_fits(op.op, length)) [[unlikely]]
            return edit_failed(stmt, bad_call_error);
        return write_item(stmt, op, element, length);
    }
    if (int32_t m = data_edit(stmt, op, element, length)) return edit_failed(stmt, m);
    return 0;
}

// led_item of a write, at once where its way holds one move and nothing else (the 1X
// before a field): take_led_way without its loop and the calls of the other edits.
[[gnu::noinline]] int32_t led_write_item(statement_record &stmt, char *element, int32_t length) {
    const int32_t pc = stmt.f__pc;
    const format_op &at = stmt.ops[pc];
    const format_op &move = stmt.ops[pc + 1];
    if (at.lead != 1 || move.op != syl_kind::X) return led_item(stmt, element, length);
    if (pc == 0) open_format(stmt);
    if (const int32_t n = move_cursor(stmt, move)) return edit_failed(stmt, n);
    stmt.f__cnt[stmt.f__cp] = at.then - 1;
    stmt.f__pc = pc + 3;
    stmt.f__workdone = true;
    ++stmt.f__progress;
    const syl &op = stmt.ops[pc + 3];
    if (!element_fits(op.op, length)) [[unlikely]]
        return edit_failed(stmt, bad_call_error);
    return write_item(stmt, op, element, length);
}

// The element of do_fio for the data edit at next, the walk's step to it taken.
[[gnu::always_inline]] inline int32_t item_at(statement_record &stmt, int32_t next, char *element,
                                              int32_t length) {
    stmt.f__workdone = true;
    ++stmt.f__progress;
    const syl &op = stmt.ops[next];
    if (!element_fits(op.op, length)) [[unlikely]]
        return edit_failed(stmt, bad_call_error);
    return stmt.f__reading ? read_item(stmt, op, element, length)
                           : write_item(stmt, op, element, length);
}

// do_fio's element at the opening of the format, where no repeat is left: by a plain way
// with nothing on it the format opens. Out of line, so that the items after it need no
// registers of their own.
[[gnu::noinline]] int32_t first_item(statement_record &stmt, const int32_t *count, char *element,
                                     int32_t length) {
    const format_op &at = stmt.ops[0];
    if (at.then <= 0) return walked_item(stmt, count, element, length);
    if (at.lead > 0)
        return stmt.f__reading ? led_item(stmt, element, length)
                               : led_write_item(stmt, element, length);
    open_format(stmt);
    stmt.f__cnt[1] = at.then - 1;
    stmt.f__pc = 2;
    return item_at(stmt, 2, element, length);
}

}  // namespace

int32_t do_fio(const int32_t *count, void *address, int32_t length, statement_record &stmt) {
    // An edited statement is in progress from its start to its end, so one test serves.
    if (stmt.kind != statement_kind::edited) [[unlikely]]
        return stmt.in_statement ? item_of_other_kind(stmt, "do_fio") : no_statement_error;
    if (count == nullptr) [[unlikely]]
        return edit_failed(stmt, bad_call_error);
    char *element = static_cast<char *>(address);
    if (*count != 1 || element == nullptr) return walked_item(stmt, count, element, length);
    // One element for the next data edit by a plain way with nothing on it, as plain_step
    // takes it: the most common item of all, at once and with every call a tail call.
    const int32_t pc = stmt.f__pc;
    if (pc == 0) return first_item(stmt, count, element, length);
    int32_t &left = stmt.f__cnt[stmt.f__cp];
    if (left > 0) {
        --left;
        return item_at(stmt, pc, element, length);
    }
    const format_op &at = stmt.ops[pc];
    if (at.then <= 0) return walked_item(stmt, count, element, length);
    if (at.lead > 0)
        return stmt.f__reading ? led_item(stmt, element, length)
                               : led_write_item(stmt, element, length);
    left = at.then - 1;
    stmt.f__pc = pc + 2;
    return item_at(stmt, pc + 2, element, length);
}

int32_t do_fio_typed(const int32_t *type, const int32_t *count, void *address, int32_t length, statement_record &stmt) {
    if (!stmt.in_statement) return no_statement_error;
    if (stmt.kind != statement_kind::edited) return item_of_other_kind(stmt, "do_fio_typed");
    if (type == nullptr || count == nullptr) [[unlikely]]
        return edit_failed(stmt, bad_call_error);
    if (!item_length_fits(*type, length)) return edit_failed(stmt, bad_call_error);
    const item_class c = class_of(*type);
    int32_t n = *count;
    int32_t element_length = length;
    // A complex is its two parts, one data edit each.
    if (*type == RECIO_TYPE_COMPLEX || *type == RECIO_TYPE_DOUBLE_COMPLEX) {
        if (n > INT32_MAX / 2) return edit_failed(stmt, bad_call_error);
        n *= 2;
        element_length = length / 2;
    }
    char *element = static_cast<char *>(address);
    if (element == nullptr && n > 0) return edit_failed(stmt, bad_call_error);
    switch (c) {
    case item_class::integer:
        return walk<item_class::integer>(stmt, n, element, element_length);
    case item_class::real:
        return walk<item_class::real>(stmt, n, element, element_length);
    case item_class::logical:
        return walk<item_class::logical>(stmt, n, element, element_length);
    default:
        return walk<item_class::text>(stmt, n, element, element_length);
    }
}

// An end operation called for no statement of its own: none in progress, one of
// another kind, or one that has failed, whose end does nothing more.
[[gnu::noinline]] static int32_t end_of_no_own_statement(statement_record &stmt,
                                                         const char *context) {
    const statement_end_guard release_unit(stmt);
    if (!stmt.in_statement) return no_statement_error;
    if (stmt.kind != statement_kind::none) return refuse_other_kind(stmt, context);
    f__init = init_done;
    stmt.in_statement = false;
    stmt.f__fmtbuf = nullptr;
    return stmt.failed_code;
}

// The statement's own end after its items, once its end walk has returned n.
[[gnu::always_inline]] static inline int32_t items_ended(statement_record &stmt, bool sequential,
                                                         bool external, int32_t n) {
    stmt.in_statement = false;
    if (stmt.kind == statement_kind::edited) {  // else the end failed and was reported
        stmt.kind = statement_kind::none;
        stmt.f__fmtbuf = nullptr;
        if (!external || !sequential) release_fixed_records(stmt);  // a write held its records
    }
    unlock_statement_unit(stmt);  // its last record has been handed on
    return n;
}

// The statement's own end by its end walk.
[[gnu::noinline]] static int32_t end_by_walk(statement_record &stmt, bool sequential,
                                             bool external) {
    return items_ended(stmt, sequential, external, en_fio(stmt, false, false));
}

// True when a read's end walk has nothing to do: the last data edit's repeats are done
// right before the end of the format, and its record is ended by its line end, which
// the channel has passed over already (a unit with such a record in hand is not at its
// end). The statement is then over as it stands: what its walk and its record leave, the
// next start makes whole anew.
[[gnu::always_inline]] static inline bool read_items_end_at_once(const statement_record &stmt) {
    // Between items the walk stands at the data edit of the latest element, or at the
    // opening.
    const int32_t pc = stmt.f__pc;
    const format_op *const ops = stmt.ops;
    return pc != 0 && stmt.f__cnt[stmt.f__cp] <= 0 &&
           ops[pc + 1].op == syl_kind::revert && stmt.l_line_length != 0 &&
           stmt.l_line[stmt.l_line_length - 1] == '\n';
}

// end_edited, made for each end operation of this file at compile time. A statement of
// this kind is in progress from its start to its end or failure.
[[gnu::always_inline]] static inline int32_t end_statement(statement_record &stmt, bool reading,
                                                           bool sequential, bool external,
                                                           const char *context) {
    if (!statement_is(stmt, statement_kind::edited, reading, sequential, external)) [[unlikely]]
        return end_of_no_own_statement(stmt, context);
    f__init = init_done;
    if (!reading)
        return items_ended(stmt, sequential, external,
                           en_fio(stmt, sequential && !external, sequential && external));
    // A read's usual end needs no call but the unlock.
    if (read_items_end_at_once(stmt)) return items_ended(stmt, sequential, external, 0);
    return end_by_walk(stmt, sequential, external);
}

int32_t end_edited(statement_record &stmt, bool reading, bool sequential, bool external, const char *context) {
    return end_statement(stmt, reading, sequential, external, context);
}

int32_t e_wsfe(statement_record &stmt) { return end_statement(stmt, false, true, true, "e_wsfe"); }

int32_t e_rsfe(statement_record &stmt) { return end_statement(stmt, true, true, true, "e_rsfe"); }

int32_t end_internal_write(statement_record &stmt) { return end_statement(stmt, false, true, false, "e_wsfi"); }
int32_t end_internal_read(statement_record &stmt) { return end_statement(stmt, true, true, false, "e_rsfi"); }

[[gnu::noinline]] failure start_format(statement_record &stmt, cilist *a) {
    if (const failure f = take_format(stmt, a, nullptr)) return f;
    fmt_bg(stmt);
    return {};
}

failure start_format(statement_record &stmt, cilist *a, const recio_compiled_format *program) {
    if (program == nullptr) return start_format(stmt, a);
    if (const failure f = take_format(stmt, a, program)) return f;
    fmt_bg(stmt);
    return {};
}

[[gnu::noinline]] failure start_literal_format_again(statement_record &stmt, cilist *a, uint64_t fingerprint) {
    if (const failure f = compile_literal_format(stmt, a, fingerprint)) return f;
    fmt_bg(stmt);
    return {};
}

}  // namespace recio
