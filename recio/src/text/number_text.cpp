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

// The whole bytes in a count of zero bits (which is never negative).
constexpr unsigned zero_bytes(int bits) { return static_cast<unsigned>(bits) / 8; }

// The eight decimal digits of value (below 10^8, leading zeros included) as the bytes
// of a little-endian word, the first digit lowest: the four-digit halves, their
// hundreds and their tens are split in parallel lanes of one word, each division by a
// constant done as a multiplication that is exact in the lane's range. The hundreds
// step puts each quotient q in its lane and the remainder in the lane above it:
// (n - 100 q) << 16 | q, which is n << 16 - q (100 << 16 - 1), one multiplication.
uint64_t eight_digits(uint32_t value) {
    const uint64_t halves = value / 10000 | uint64_t{value % 10000} << 32;
    const uint64_t high_pairs = (halves * 10486) >> 20 & 0x0000007F0000007Fu;  // each / 100
    const uint64_t pairs = (halves << 16) - high_pairs * ((100 << 16) - 1);
    const uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000Fu;  // each / 10
    return (tens | (pairs - 10 * tens) << 8) + 0x3030303030303030u;
}

}  // namespace

uint64_t right_aligned_digits(uint32_t value, int32_t &count) {
    const uint64_t group = eight_digits(value);
    // The digits less '0', the last one marked as shown even when it is zero.
    const uint64_t nonzero = (group ^ 0x3030303030303030u) | uint64_t{1} << 56;
    count = 8 - static_cast<int32_t>(zero_bytes(std::countr_zero(nonzero)));
    // A leading '0' less 0x10 is a blank. The lowest bit set in a digit (1..9) lies
    // below its 0x10, so the bits below the first digit shown hold the 0x10 of each
    // leading zero and no other.
    const uint64_t below = (nonzero & (0 - nonzero)) - 1;
    return group - (0x1010101010101010u & below);
}

namespace {

// decimal_text of a value of nine digits or more.
[[gnu::noinline]] char *long_decimal_text(char *end, uint64_t value) {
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

}  // namespace

char *decimal_text(char *end, uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        // Up to eight digits in one word, written whole; its leading zeros are stepped
        // over.
        if (value < 100000000) {
            const uint64_t group = eight_digits(static_cast<uint32_t>(value));
            std::memcpy(end - 8, &group, sizeof group);
            const uint64_t nonzero = (group ^ 0x3030303030303030u) | uint64_t{1} << 56;  // "0" for zero
            return end - (8 - zero_bytes(std::countr_zero(nonzero)));
        }
    }
    return long_decimal_text(end, value);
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
    const unsigned magnitude = exponent < 0 ? 0u - static_cast<unsigned>(exponent)
                                            : static_cast<unsigned>(exponent);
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
    buffer[1] = bits != magnitude_bits && magnitude_bits != 0 && magnitude_bits <= infinity_bits ? '-' : ' ';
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
