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

// The eight decimal digits of value (below 10^8, leading zeros included) as the bytes
// of a little-endian word, the first digit lowest: the four-digit halves, their
// hundreds and their tens are split in parallel lanes of one word, each division by a
// constant done as a multiplication that is exact in the lane's range.
uint64_t eight_digits(uint32_t value) {
    const uint64_t halves = value / 10000 | uint64_t{value % 10000} << 32;
    const uint64_t high_pairs = (halves * 10486) >> 20 & 0x0000007F0000007Fu;  // each / 100
    const uint64_t pairs = high_pairs | (halves - 100 * high_pairs) << 16;
    const uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000Fu;  // each / 10
    return (tens | (pairs - 10 * tens) << 8) + 0x3030303030303030u;
}

}  // namespace

uint64_t right_aligned_digits(uint32_t value, int32_t &count) {
    const uint64_t group = eight_digits(value);
    const uint64_t nonzero = group ^ 0x3030303030303030u;
    const int zeros = nonzero == 0 ? 7 : std::countr_zero(nonzero) / 8;
    count = 8 - zeros;
    // A leading '0' less 0x10 is a blank.
    const uint64_t leading = zeros == 0 ? 0 : ~uint64_t{0} >> (64 - 8 * zeros);
    return group - (0x1010101010101010u & leading);
}

char *decimal_text(char *end, uint64_t value) {
    char *p = end;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight digits at a time, each group in one word; the first group is written
        // whole and its leading zeros are stepped over.
        while (value >= 100000000) {
            const uint64_t group = eight_digits(static_cast<uint32_t>(value % 100000000));
            value /= 100000000;
            p -= 8;
            std::memcpy(p, &group, sizeof group);
        }
        if (value < 10 && p != end) {  // one leading digit before a group
            *--p = static_cast<char>('0' + value);
            return p;
        }
        const uint64_t group = eight_digits(static_cast<uint32_t>(value));
        std::memcpy(p - 8, &group, sizeof group);
        const uint64_t nonzero = group ^ 0x3030303030303030u;
        const int zeros = nonzero == 0 ? 7 : std::countr_zero(nonzero) / 8;
        return p - (8 - zeros);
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

// Writes the exponent as a sign and at least three digits.
char *write_exponent(char *out, int exponent) {
    *out++ = exponent < 0 ? '-' : '+';
    unsigned magnitude = exponent < 0 ? 0u - static_cast<unsigned>(exponent)
                                      : static_cast<unsigned>(exponent);
    *out++ = static_cast<char>('0' + magnitude / 100 % 10);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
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
    // Negative zero compares equal to zero, so it keeps the blank.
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

    // Nine significant digits, correctly rounded; the exponent is that of the rounded
    // value.
    char scratch[24];
    int32_t exponent;
    const char *const digits = significant_digits(scratch, x, 9, exponent);
    int significant = 9;
    while (significant > 1 && digits[significant - 1] == '0') --significant;

    if (exponent >= -4 && exponent < 9) {
        if (exponent >= 0) {
            const int whole = exponent + 1;
            for (int i = 0; i < whole; ++i) *out++ = i < significant ? digits[i] : '0';
            *out++ = '.';
            for (int i = whole; i < significant; ++i) *out++ = digits[i];
        } else {
            *out++ = '0';
            *out++ = '.';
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
