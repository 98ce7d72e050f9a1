// Free-format input: the item operation.
#include <cstdint>
#include <cstring>

#include "free_format/item_types.h"
#include "free_format/list_io.h"
#include "free_format/list_values.h"
#include "free_format/list_scan.h"
#include "namelist/namelist_values.h"
#include "statement/errors.h"
#include "text/decimal_scan.h"
#include "statement/input_record.h"

namespace recio {

namespace {

// The most negative integer of a target that a value outside its range becomes.
int64_t integer_of(const list_value &value, int64_t least, int64_t most) {
    if (value.is_integer) {
        if (value.overflow || value.integer < least || value.integer > most) return least;
        return value.integer;
    }
    // A real value is truncated toward zero.
    const double x = value.part[0];
    if (x > static_cast<double>(least) - 1.0 && x < static_cast<double>(most) + 1.0)
        return static_cast<int64_t>(x);
    return least;
}

double real_of(const list_value &value) {
    if (value.real_known) return value.part[0];
    return static_cast<double>(value.integer);  // a plain integer of at most 15 digits: exact
}

// The least and the greatest value of an integer target of size bytes.
int64_t least_of(int32_t size) { return size == 8 ? INT64_MIN : -(int64_t{1} << (8 * size - 1)); }
int64_t most_of(int32_t size) { return size == 8 ? INT64_MAX : (int64_t{1} << (8 * size - 1)) - 1; }

// Stores the current value into one target of its type: 0, or 112 when a repeated
// value of another kind meets the target.
[[gnu::always_inline]] inline int32_t store_value(statement_record &stmt, char *address, int32_t length, const item_type &t) {
    const list_value &v = stmt.f__lx;
    switch (t.kind) {
    case item_kind::integer:
        if (stmt.f__ltype != value_number) return 112;
        store_integer(address, t.size, integer_of(v, least_of(t.size), most_of(t.size)));
        return 0;
    case item_kind::real:
        if (stmt.f__ltype != value_number) return 112;
        store_real(address, t.size, real_of(v));
        return 0;
    case item_kind::complex:
        if (stmt.f__ltype != value_complex) return 112;
        store_real(address, t.size, v.part[0]);
        store_real(address + t.size, t.size, v.part[1]);
        return 0;
    case item_kind::logical:
        if (stmt.f__ltype != value_logical) return 112;
        store_integer(address, t.size, v.integer);
        return 0;
    case item_kind::text: {
        if (stmt.f__ltype != value_text) return 112;
        if (length <= 0) return 0;
        const int32_t n = stmt.l_text.length < length ? stmt.l_text.length : length;
        if (n > 0) std::memcpy(address, stmt.l_text.data, static_cast<std::size_t>(n));
        std::memset(address + n, ' ', static_cast<std::size_t>(length - n));
        return 0;
    }
    }
    return 0;
}

// Scans the value of a target of type t (or takes a pending repeated one).
int32_t scan_of(statement_record &stmt, line_cursor &in, const item_type &t) {
    switch (t.kind) {
    case item_kind::integer:
    case item_kind::real:
        return scan_value(stmt, in, false, t.kind == item_kind::integer, t.size == 4 && t.kind == item_kind::real);
    case item_kind::complex:
        return scan_complex(stmt, in, t.size == 4);
    case item_kind::logical:
        return scan_logical(stmt, in);
    case item_kind::text:
        return scan_text(stmt, in);
    }
    return 0;
}

// The items of l_read; under the decimal comma (comma set) the value separator is the
// semicolon.
template <bool comma>
int32_t read_items(statement_record &stmt, int32_t count, char *address, int32_t length, const item_type &t) {
    const bool integer_mode = t.kind == item_kind::integer;
    constexpr char separator_char = comma ? ';' : ',';
    // Plain numbers are read straight from the line, except into a float, which is
    // rounded once from its digits; the decimal comma takes the general scan.
    const bool common = !comma && (integer_mode || (t.kind == item_kind::real && t.size == 8));
    line_cursor in(stmt);
    for (int32_t i = 0; i < count; ++i, address += length) {
        if (stmt.f__lquit) break;
        if (stmt.l_eof) {
            in.sync();
            return error_rule(stmt, stmt.f__elist->end, -1, "list in");
        }
        bool scan = true;       // the value is still to be scanned
        bool separator = true;  // a separator after the value is still to be passed
        if (stmt.f__lcount == 0) {
            stmt.f__ltype = 0;
            int c;
            do c = in.get();
            while (c == ' ' || c == '\t' || c == '\n');
            if (c == '/') {
                stmt.f__lquit = true;
                scan = separator = false;
            } else if (c == separator_char) {
                stmt.f__lcount = 1;  // a null value
                scan = separator = false;
            } else if (c == EOF) {
                in.sync();
                // A record that could not be read is its error, not the end of the file.
                if (const int32_t code = read_failure(stmt); code > 0)
                    return err__fl(stmt, stmt.f__elist->err, code, "list in");
                return error_rule(stmt, stmt.f__elist->end, -1, "list in");
            } else if (!common) {
                in.unget(c);
            } else {
                in.unget(c);
                // Most values are plain numbers, read straight from the line.
                list_value &value = stmt.f__lx;
                if (const char *after = scan_common_value(in.position(), in.end(), in.limit(),
                                                          integer_mode, value.part[0], value.integer)) {
                    value.is_integer = integer_mode;
                    value.overflow = false;
                    value.real_known = !integer_mode;
                    in.move_to(after);
                    stmt.f__lcount = 1;
                    stmt.f__ltype = value_number;
                    scan = false;
                }
            }
            // A namelist item's values end before a comment, a group end or a name.
            if (scan && stmt.l_namelist && namelist_values_end(in.position(), in.end())) [[unlikely]] {
                stmt.l_stopped = i;
                break;
            }
        }
        if (scan) {
            line_cursor general = in;  // a copy: in never escapes, so it stays in registers
            const int32_t rc = scan_of(stmt, general, t);
            in = general;
            if (rc != 0) return rc;
        }
        if (separator) {
            // Blanks and tabs after the value, then one comma as its separator; a line
            // end stays for the next element or the read end.
            int c;
            do c = in.get();
            while (c == ' ' || c == '\t');
            if (c != separator_char || stmt.f__lcount > 1) in.unget(c);
        }
        if (stmt.f__lquit) break;
        if (stmt.l_read_error != 0) {
            const int32_t code = stmt.l_read_error;
            stmt.l_read_error = 0;
            in.sync();
            return err__fl(stmt, stmt.f__elist->err, code, "list in");
        }
        if (stmt.f__ltype != 0)
            if (store_value(stmt, address, length, t) != 0) {
                in.sync();
                return err__fl(stmt, stmt.f__elist->err, 112, "list in");
            }
        if (stmt.f__lcount > 0) --stmt.f__lcount;
    }
    in.sync();
    return 0;
}

}  // namespace

int32_t l_read(statement_record &stmt, int32_t count, char *address, int32_t length, int32_t type) {
    item_type t;
    if (!item_type_of(type, t)) return err__fl(stmt, stmt.f__elist->err, 117, "list in");
    if (decimal_comma_of(stmt.f__curunit->modes.real_modes)) [[unlikely]]
        return read_items<true>(stmt, count, address, length, t);
    return read_items<false>(stmt, count, address, length, t);
}

}  // namespace recio
