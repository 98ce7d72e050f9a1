// The value scanner of free-format input.
#include "free_format/list_scan.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "statement/errors.h"
#include "text/decimal_scan.h"

namespace recio {

namespace {

// Reports a failure of the scan; the character that showed it goes back first, so
// that the recovery of a statement with err set never passes over its line end.
int32_t scan_error(statement_record &stmt, line_cursor &in, int c, int32_t code, const char *context) {
    in.unget(c);
    in.sync();
    return err__fl(stmt, stmt.f__elist->err, code, context);
}

}  // namespace

int32_t l_R(statement_record &stmt, bool after_star, bool integer_mode) {
    line_cursor in(stmt);
    const int32_t rc = scan_value(stmt, in, after_star, integer_mode);
    in.sync();
    return rc;
}

int32_t scan_value(statement_record &stmt, line_cursor &in, bool after_star, bool integer_mode, bool single) {
    if (stmt.f__lcount > 0) return 0;  // the element takes the pending repeated value
    stmt.f__lcount = 1;
    stmt.f__ltype = 0;
    const bool comma = decimal_comma_of(stmt.f__curunit->modes.real_modes);
    int64_t e = 0;
    bool repeat_seen = false;
    char digits[max_stored_digits];
    int32_t stored;
    uint64_t mantissa;  // the value of the first stored digits, while they are exact
    int64_t seen;
    bool negative;
    int c;
    for (;;) {
        stored = 0;
        mantissa = 0;
        seen = 0;
        negative = false;
        bool dropped = false;
        c = in.get();
        if (c == '-') {
            negative = true;
            c = in.get();
        } else if (c == '+') {
            c = in.get();
        }
        while (c == '0') {
            ++seen;
            c = in.get();
        }
        while (is_digit(c)) {
            if (stored < max_stored_digits) {
                if (stored < exact_digits) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                digits[stored++] = static_cast<char>(c);
            } else {
                ++e;  // a digit beyond the limit counts by its place only
                dropped = true;
            }
            c = in.get();
        }
        if (c != '*' || after_star) break;
        if (stored == 0 || dropped || negative) return scan_error(stmt, in, c, 112, "bad repetition count");
        stmt.f__lcount = repeat_count(digits, static_cast<std::size_t>(stored));
        after_star = true;
        repeat_seen = true;
    }

    if (c == '.' || (comma && c == ',')) {
        if (integer_mode) return scan_error(stmt, in, c, 115, "invalid integer");
        c = in.get();
        if (stored == 0) {
            while (c == '0') {
                ++seen;
                --e;
                c = in.get();
            }
        }
        while (is_digit(c)) {
            if (stored < max_stored_digits) {
                if (stored < exact_digits) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                digits[stored++] = static_cast<char>(c);
                --e;
            }
            c = in.get();
        }
    }
    seen += stored;

    // A sign starts an exponent without a letter, in both modes and even with no digit.
    bool exponent = false;
    bool exponent_negative = false;
    char_class k = l_class(c);
    if (k == class_sign) {
        exponent = true;
        exponent_negative = c == '-';
        c = in.get();
    } else if (seen > 0 && k == class_exponent) {
        if (integer_mode) return scan_error(stmt, in, c, 115, "invalid integer");
        exponent = true;
        c = in.get();
        if (l_class(c) == class_sign) {
            exponent_negative = c == '-';
            c = in.get();
        }
    }
    if (exponent) {
        if (!is_digit(c)) return scan_error(stmt, in, c, 112, "exponent field");
        int32_t value = 0;
        do {
            value = value * 10 + (c - '0');
            if (value > max_exponent) return scan_error(stmt, in, c, 112, "exponent field");
            c = in.get();
        } while (is_digit(c));
        e += exponent_negative ? -value : value;
    }
    in.unget(c);

    list_value &value = stmt.f__lx;
    value.is_integer = integer_mode;
    value.overflow = false;
    value.real_known = true;
    if (integer_mode) {
        value.integer = integer_value(digits, stored, e, negative, value.overflow);
        // A real target that shares a repeat count gets the value itself, fraction and
        // size kept, not the integer.
        value.part[0] = stored == 0                  ? 0.0
                        : exact_case(stored, e) ? exact_value(mantissa, e, negative)
                                                : decimal_value(digits, stored, e, negative);
    } else if (stored == 0) {
        value.part[0] = 0.0;
    } else if (single) {
        value.part[0] = decimal_float(digits, stored, e, negative);
    } else if (exact_case(stored, e)) {
        value.part[0] = exact_value(mantissa, e, negative);
    } else {
        value.part[0] = decimal_value(digits, stored, e, negative);
    }
    if (seen > 0) {
        stmt.f__ltype = 3;
        return 0;
    }
    // No digit: a null value, when what ended it allows one.
    k = l_class(c, comma);
    if (k == class_comma || k == class_slash ||
        (repeat_seen && (k == class_blank || k == class_line_end)))
        return 0;
    in.sync();
    // Nothing followed for want of a record: that record's error, not the value's.
    if (c == EOF && stmt.l_read_error != 0)
        return err__fl(stmt, stmt.f__elist->err, read_failure(stmt), "list in");
    return err__fl(stmt, stmt.f__elist->err, 112, "invalid number");
}

}  // namespace recio
