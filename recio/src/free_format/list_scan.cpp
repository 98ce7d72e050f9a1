// The value scanner of free-format input.
#include "free_format/list_scan.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "statement/errors.h"
#include "text/decimal_scan.h"

namespace recio {

number_scan scan_number(const char *at, const char *end, bool after_star, bool integer_mode, bool single,
                        bool comma) {
    number_scan r;
    const char *p = at;
    // The next character, or EOF once the record's characters have run out.
    const auto get = [&]() -> int {
        if (p < end) return static_cast<unsigned char>(*p++);
        r.ran_out = true;
        return EOF;
    };
    const auto unget = [&](int c) {
        if (c != EOF) --p;
    };
    // A failure: the character that showed it goes back first, so that the recovery
    // of a statement with err set never passes over its line end.
    const auto fail = [&](int c, int32_t code, const char *context) {
        unget(c);
        r.code = code;
        r.context = context;
        r.next = p;
        return r;
    };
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
        c = get();
        if (c == '-') {
            negative = true;
            c = get();
        } else if (c == '+') {
            c = get();
        }
        while (c == '0') {
            ++seen;
            c = get();
        }
        while (is_digit(c)) {
            if (stored < max_stored_digits) {
                if (stored < exact_digits) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                digits[stored++] = static_cast<char>(c);
            } else {
                ++e;  // a digit beyond the limit counts by its place only
                dropped = true;
            }
            c = get();
        }
        if (c != '*' || after_star) break;
        if (stored == 0 || dropped || negative) return fail(c, 112, "bad repetition count");
        r.repeat = repeat_count(digits, static_cast<std::size_t>(stored));
        after_star = true;
        repeat_seen = true;
    }

    if (c == '.' || (comma && c == ',')) {
        if (integer_mode) return fail(c, 115, "invalid integer");
        c = get();
        if (stored == 0) {
            while (c == '0') {
                ++seen;
                --e;
                c = get();
            }
        }
        while (is_digit(c)) {
            if (stored < max_stored_digits) {
                if (stored < exact_digits) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
                digits[stored++] = static_cast<char>(c);
                --e;
            }
            c = get();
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
        c = get();
    } else if (seen > 0 && k == class_exponent) {
        if (integer_mode) return fail(c, 115, "invalid integer");
        exponent = true;
        c = get();
        if (l_class(c) == class_sign) {
            exponent_negative = c == '-';
            c = get();
        }
    }
    if (exponent) {
        if (!is_digit(c)) return fail(c, 112, "exponent field");
        int32_t value = 0;
        do {
            value = value * 10 + (c - '0');
            if (value > max_exponent) return fail(c, 112, "exponent field");
            c = get();
        } while (is_digit(c));
        e += exponent_negative ? -value : value;
    }
    unget(c);
    r.next = p;

    list_value &value = r.value;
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
        r.present = true;
        return r;
    }
    // No digit: a null value, when what ended it allows one.
    k = l_class(c, comma);
    if (k == class_comma || k == class_slash ||
        (repeat_seen && (k == class_blank || k == class_line_end)))
        return r;
    r.code = 112;
    r.context = "invalid number";
    return r;
}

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
    // The value lies in the record at hand; where its characters are all taken, the
    // next record is made current first (or end of file met).
    if (in.position() == in.end()) in.unget(in.get());
    const bool had_characters = in.position() < in.end();
    const bool comma = decimal_comma_of(stmt.f__curunit->modes.real_modes);
    const number_scan r = scan_number(in.position(), in.end(), after_star, integer_mode, single, comma);
    in.move_to(r.next);
    // A record without a line end (the last one of its file) ran out under the value:
    // the unit's end is met there, as by any read past the record.
    if (r.ran_out && had_characters) in.unget(in.get());
    if (r.repeat > 0) stmt.f__lcount = r.repeat;
    stmt.f__lx = r.value;
    if (r.present) {
        stmt.f__ltype = 3;
        return 0;
    }
    if (r.code == 0) return 0;  // a null value
    in.sync();
    // Nothing followed for want of a record: that record's error, not the value's.
    if (r.ran_out && r.context == std::string_view("invalid number") && stmt.l_read_error != 0)
        return err__fl(stmt, stmt.f__elist->err, read_failure(stmt), "list in");
    return err__fl(stmt, stmt.f__elist->err, r.code, r.context);
}

}  // namespace recio
