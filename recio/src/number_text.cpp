/*
 * Turns numbers into characters in buffers the caller supplies. Integers are built backwards from
 * the buffer's end by repeated division. Doubles go through one scientific rendering with nine
 * digits, which is then stripped of trailing zeros and laid out as fixed or exponent text, so both
 * layouts share the same rounding.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace recio {

const char *f__icvt(int64_t value, int32_t &digit_count, bool &negative, int32_t base,
                    char (&buffer)[64]) {
    negative = value < 0;
    // The magnitude as unsigned, so the most negative value converts too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char *end = buffer + sizeof buffer;
    char *p = end;
    const auto b = static_cast<uint64_t>(base);
    // The test comes last, so zero still yields one digit. For -255 in base 16 the magnitude 255
    // gives f twice and digit_count is 2; the sign is left to the caller.
    do {
        *--p = "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % b];
        magnitude /= b;
    } while (magnitude != 0);
    digit_count = static_cast<int32_t>(end - p);
    return p;
}

namespace {

// Writes the exponent as a sign and at least three digits.
char *write_exponent(char *out, int exponent) {
    *out++ = exponent < 0 ? '-' : '+';
    unsigned magnitude = exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    char digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (n < 3) digits[n++] = '0';
    while (n > 0) *out++ = digits[--n];
    return out;
}

}  // namespace

int32_t l_g(char *buffer, double x) {
    char *out = buffer;
    *out++ = ' ';
    if (std::isnan(x)) {
        *out++ = ' ';
        std::memcpy(out, "NAN", 3);
        return 5;
    }
    if (x < 0) {
        *out++ = '-';
        x = -x;
    } else {
        *out++ = ' ';
    }
    if (x == 0) {
        std::memcpy(out, "0.", 2);
        return 4;
    }
    if (std::isinf(x)) {
        std::memcpy(out, "INF", 3);
        return 5;
    }

    // Nine significant digits, correctly rounded: "d.ddddddddE+XX".
    char sci[32];
    auto result = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific, 8);
    char digits[9];
    digits[0] = sci[0];
    std::memcpy(digits + 1, sci + 2, 8);
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a plus at index 11, right after the e, is
    // stepped over.
    std::from_chars(sci + 11 + (sci[11] == '+' ? 1 : 0), result.ptr, exponent);
    int significant = 9;
    while (significant > 1 && digits[significant - 1] == '0') --significant;

    // The exponent is the one after rounding: 999999999.9 has become 1.00000000e+09 here and takes
    // the exponent form, 1.E+009.
    if (exponent >= -4 && exponent < 9) {
        if (exponent >= 0) {
            int whole = exponent + 1;
            // Zeros stripped above come back here: 1200 has two significant digits and exponent 3,
            // giving "1200.".
            for (int i = 0; i < whole; ++i) *out++ = i < significant ? digits[i] : '0';
            *out++ = '.';
            for (int i = whole; i < significant; ++i) *out++ = digits[i];
        } else {
            *out++ = '0';
            *out++ = '.';
            // For 0.00125 the exponent is -3, so two zeros precede the digits 125.
            for (int i = -1; i > exponent; --i) *out++ = '0';
            std::memcpy(out, digits, static_cast<std::size_t>(significant));
            out += significant;
        }
    } else {
        *out++ = digits[0];
        *out++ = '.';
        std::memcpy(out, digits + 1, static_cast<std::size_t>(significant - 1));
        out += significant - 1;
        *out++ = 'E';
        out = write_exponent(out, exponent);
    }
    return static_cast<int32_t>(out - buffer);
}

}  // namespace recio
