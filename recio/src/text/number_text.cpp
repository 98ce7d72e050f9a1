#include "text/number_text.h"

#include "text/decimal_rounding.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace recio {

namespace {

constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

char *long_decimal_text(char *end, uint64_t value) {
    char *p = end;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight digits at a time, each group in one word: the last eight, those before
        // them when there are more than sixteen, then the first group, written whole
        // with its leading zeros stepped over.
        if (value >= 10000000000000000u) {
            const uint64_t group = eight_digits(static_cast<uint32_t>(value % 100000000));
            value /= 100000000;
            p -= 8;
            std::memcpy(p, &group, sizeof group);
        }
        const uint64_t last = eight_digits(static_cast<uint32_t>(value % 100000000));
        value /= 100000000;
        p -= 8;
        std::memcpy(p, &last, sizeof last);
        if (value < 10) {  // one leading digit before a group
            *--p = static_cast<char>('0' + value);
            return p;
        }
        const uint64_t group = eight_digits(static_cast<uint32_t>(value));
        std::memcpy(p - 8, &group, sizeof group);
        const uint64_t nonzero = group ^ 0x3030303030303030u;
        return p - (8 - zero_bytes(std::countr_zero(nonzero)));  // the group is not zero
    }
    // Two digits per division by a constant.
    while (value >= 100) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        p -= 2;
        std::memcpy(p, digit_pairs + pair, 2);
    }
    if (value >= 10) {
        p -= 2;
        std::memcpy(p, digit_pairs + static_cast<std::size_t>(value) * 2, 2);
    } else {
        *--p = static_cast<char>('0' + value);
    }
    return p;
}

char *integer_digits(int64_t value, int32_t &digit_count, bool &negative, int32_t base, char *end) {
    negative = value < 0;
    uint64_t magnitude =
        negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char *p = end;
    if (base == 10) {
        p = decimal_text(end, magnitude);
    } else {
        const auto b = static_cast<uint64_t>(base);
        do {
            *--p = "0123456789abcdefghijklmnopqrstuvwxyz"[magnitude % b];
            magnitude /= b;
        } while (magnitude != 0);
    }
    digit_count = static_cast<int32_t>(end - p);
    return p;
}

namespace {

// The exponent (of a double: below 1000 in magnitude) as a sign and three digits, in
// four bytes at out.
char *write_exponent(char *out, int exponent) {
    const unsigned magnitude =
        exponent < 0 ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    const unsigned hundreds = magnitude / 100;
    out[0] = exponent < 0 ? '-' : '+';
    out[1] = static_cast<char>('0' + hundreds);
    std::memcpy(out + 2, digit_pairs + 2 * (magnitude - 100 * hundreds), 2);
    return out + 4;
}

// The nine digits of value (10^8 <= value < 10^9) at digits, then eight '0's; returns
// how many of the nine are left without the trailing zeros (1..9).
int32_t nine_digits(char *digits, uint32_t value) {
    const uint32_t first = value / 100000000;
    const uint32_t rest = value - first * 100000000;
    digits[0] = static_cast<char>('0' + first);
    std::memcpy(digits + 9, "00000000", 8);
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t group = eight_digits(rest);
        std::memcpy(digits + 1, &group, sizeof group);
        const uint64_t nonzero = group ^ 0x3030303030303030u;
        return nonzero == 0 ? 1 : 9 - static_cast<int32_t>(zero_bytes(std::countl_zero(nonzero)));
    }
    uint32_t left = rest;
    for (int32_t i = 8; i >= 1; --i, left /= 10) digits[i] = static_cast<char>('0' + left % 10);
    int32_t significant = 9;
    while (significant > 1 && digits[significant - 1] == '0') --significant;
    return significant;
}

}  // namespace

int32_t l_g(char *buffer, double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const uint64_t magnitude_bits = bits & ~(uint64_t{1} << 63);
    constexpr uint64_t infinity_bits = uint64_t{0x7FF} << 52;
    // Negative zero is not below zero, so it keeps the blank; so does a NaN.
    buffer[0] = ' ';
    buffer[1] = bits != magnitude_bits && magnitude_bits != 0 && magnitude_bits <= infinity_bits
                    ? '-'
                    : ' ';
    char *out = buffer + 2;
    if (magnitude_bits - 1 >= infinity_bits - 1) [[unlikely]] {  // zero, an infinity or a NaN
        if (magnitude_bits == 0) {
            std::memcpy(out, "0.", 2);
            return 4;
        }
        std::memcpy(out, magnitude_bits == infinity_bits ? "INF" : "NAN", 3);
        return 5;
    }
    double ax;
    std::memcpy(&ax, &magnitude_bits, sizeof ax);

    // Nine significant digits, correctly rounded; the exponent is that of the rounded
    // value. Out of the digits and the '0's after them the forms take fixed-size copies
    // (the buffer has room for them), and the length counts what the form shows.
    int32_t exponent;
    const auto value = static_cast<uint32_t>(significant_value(ax, 9, exponent));
    char digits[24];
    const int32_t significant = nine_digits(digits, value);

    if (exponent >= 0 && exponent < 9) {  // the whole digits, the point, the fraction's
        const int32_t whole = exponent + 1;
        std::memcpy(out, digits, 16);
        out[whole] = '.';
        std::memcpy(out + whole + 1, digits + whole, 8);
        return 2 + whole + 1 + (significant > whole ? significant - whole : 0);
    }
    if (exponent < 0 && exponent >= -4) {  // "0.", zeros, the digits
        const int32_t zeros = -exponent - 1;
        std::memcpy(out, "0.000000", 8);
        std::memcpy(out + 2 + zeros, digits, 16);
        return 2 + 2 + zeros + significant;
    }
    out[0] = digits[0];
    out[1] = '.';
    std::memcpy(out + 2, digits + 1, 8);
    out += 2 + significant - 1;
    *out++ = 'E';
    out = write_exponent(out, exponent);
    return static_cast<int32_t>(out - buffer);
}

}  // namespace recio
