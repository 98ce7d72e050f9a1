/*
 * Turns a double into fixed-point text by first getting the decimal digits of x times 10^precision
 * as an integer, then putting the point precision digits from the right. Rounding to nearest takes
 * an integer route when scaled_integer gives the value and std::to_chars otherwise; the other
 * roundings work from the exact decimal digits. The text is not terminated, so callers must use
 * the returned length.
 */
#include "text/fixed_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "text/decimal_rounding.h"
#include "text/number_text.h"

namespace recio {

namespace {

// The text of value / 10^precision: the digits with the point put in, at least one
// digit before it.
int32_t place_point(char (&buffer)[fixed_text_max], uint64_t value, int32_t precision) {
    // A uint64_t has at most 20 digits, but long_decimal_text can write three whole groups of
    // eight, leading zeros included, which takes all 24 bytes.
    char digits[24];
    char *const end = digits + sizeof digits;
    const char *first = decimal_text(end, value);
    const auto count = static_cast<int32_t>(end - first);
    char *p = buffer;
    // Value 5 with precision 3 becomes 0.005; when count equals precision no zeros are filled in,
    // so 123 becomes 0.123.
    if (count <= precision) {
        *p++ = '0';
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(precision - count));
        p += precision - count;
        std::memcpy(p, first, static_cast<std::size_t>(count));
        return static_cast<int32_t>(p + count - buffer);
    }
    const int32_t whole = count - precision;
    std::memcpy(p, first, static_cast<std::size_t>(whole));
    p += whole;
    *p++ = '.';
    std::memcpy(p, first + whole, static_cast<std::size_t>(precision));
    return static_cast<int32_t>(p + precision - buffer);
}

}  // namespace

int32_t fixed_text(char (&buffer)[fixed_text_max], double x, int32_t precision) {
    uint64_t value;
    // place_point writes no sign, so a value with the sign bit set, negative zero included, goes
    // to to_chars, which writes the minus.
    if (!std::signbit(x) && scaled_integer(x, precision, value))
        return place_point(buffer, value, precision);
    char *const last = buffer + fixed_text_max;
    auto [end, ec] = std::to_chars(buffer, last, x, std::chars_format::fixed, precision);
    if (ec != std::errc{}) return 0;  // cannot happen: the buffer holds the longest text
    // With precision 0 to_chars leaves out the point; infinities and NaNs must stay bare letters.
    if (precision == 0 && std::isfinite(x) && end < last) *end++ = '.';
    return static_cast<int32_t>(end - buffer);
}

}  // namespace recio

namespace recio {

int32_t fixed_text_rounded(char (&buffer)[fixed_text_max], double x, int32_t precision,
                           magnitude_rounding r) {
    if (r == magnitude_rounding::nearest_even || x == 0) return fixed_text(buffer, x, precision);
    char exact[800];
    int32_t e;
    exact_digits(exact, x, e);
    // The digits of x x 10^precision rounded to an integer: n of them before the rounding.
    const int64_t n = int64_t{e} + 1 + precision;
    char digits[800 + 1];
    int32_t count = 1;
    if (n <= 0) {
        // Every digit lies below the last place kept, so the result is 0 or one unit there. With
        // precision 2, 0.007 has n = 0 and its leading 7 rounds to 0.01 under nearest_away; 0.0007
        // has n = -1 and gives 0.00.
        const bool up = r == magnitude_rounding::away ||
                        (r == magnitude_rounding::nearest_away && n == 0 && exact[0] >= '5');
        digits[0] = up ? '1' : '0';
    } else {
        int32_t ex;
        const char *d = significant_digits_rounded(digits, x, static_cast<int32_t>(n), ex, r);
        count = static_cast<int32_t>(n);
        if (d != digits) std::memmove(digits, d, static_cast<std::size_t>(count));
        // 9.996 with precision 2 has n = 3 and rounds up to digits 100 with ex = 1; the added zero
        // makes 1000, hence 10.00 and not 1.00.
        if (ex > e) digits[count++] = '0';  // a carry to the next power: one digit more
    }
    char *p = buffer;
    if (count <= precision) {
        *p++ = '0';
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(precision - count));
        p += precision - count;
        std::memcpy(p, digits, static_cast<std::size_t>(count));
        return static_cast<int32_t>(p + count - buffer);
    }
    const int32_t whole = count - precision;
    std::memcpy(p, digits, static_cast<std::size_t>(whole));
    p += whole;
    *p++ = '.';
    std::memcpy(p, digits + whole, static_cast<std::size_t>(precision));
    return static_cast<int32_t>(p + precision - buffer);
}

}  // namespace recio
