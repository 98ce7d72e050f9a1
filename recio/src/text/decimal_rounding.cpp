#include "text/decimal_rounding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <iterator>

#include "text/number_text.h"

namespace recio {

namespace {

// The compilers of every host this builds on have it; the mark keeps -Wpedantic quiet.
__extension__ typedef unsigned __int128 u128;

constexpr int32_t pow5_max = 27;  // 5^27 < 2^63

// base^0 .. base^(count - 1).
template <std::size_t count>
constexpr std::array<uint64_t, count> powers_of(uint64_t base) {
    std::array<uint64_t, count> table{};
    uint64_t power = 1;
    for (uint64_t &entry : table) {
        entry = power;
        power *= base;
    }
    return table;
}

constexpr auto powers_of_five = powers_of<pow5_max + 1>(5);
constexpr auto powers_of_ten = powers_of<fast_digits_max + 1>(10);

// The doubles nearest to 10^-30 .. 10^45. With p the double nearest 10^k, no double
// lies strictly between p and 10^k, so x > p means x > 10^k and x < p means x < 10^k;
// only x == p is undecided where p is not 10^k itself (k < 0 or k > 22).
constexpr int32_t guess_min = -30;
constexpr double guess_powers[] = {
    1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19,
    1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,
    1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,
    1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,
    1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,
    1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,
    1e42,  1e43,  1e44,  1e45};
constexpr int32_t guess_max = guess_min + static_cast<int32_t>(std::size(guess_powers)) - 1;

// The quotient of an exact division rounded to nearest, ties to even, from the
// remainder compared with half the divisor.
uint64_t rounded(uint64_t quotient, u128 remainder, u128 divisor) {
    const u128 twice = remainder << 1;  // the remainder is below divisor < 2^127
    if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

// ax = mantissa x 2^exponent for the fast path: m x 5^scale x 2^(e + scale), a
// multiplication and a shift.
[[gnu::always_inline]] inline bool scaled_up(uint64_t mantissa, int32_t exponent, int32_t scale,
                                             uint64_t &result) {
    const u128 product = u128{mantissa} * powers_of_five[scale];  // below 2^116
    const int32_t shift = exponent + scale;
    if (shift >= 0) {
        if (shift > 62 || (product >> (63 - shift)) != 0) return false;
        result = static_cast<uint64_t>(product << shift);
        return true;
    }
    const int32_t drop = -shift;
    constexpr uint64_t half = uint64_t{1} << 63;
    if (drop < 64) {
        // The usual case in two words: the dropped bits lie in the low one. The quotient
        // stays below 2^63 when the high word does below 2^(drop - 1).
        const auto low = static_cast<uint64_t>(product);
        const auto high = static_cast<uint64_t>(product >> 64);
        if ((high >> (drop - 1)) != 0) return false;
        const uint64_t quotient = low >> drop | high << (64 - drop);
        const uint64_t dropped = low << (64 - drop);  // at the top of the word
        result = quotient + (dropped > half || (dropped == half && (quotient & 1) != 0));
        return true;
    }
    if (drop > 117) {  // the product is below 2^116: less than a quarter
        result = 0;
        return true;
    }
    // The quotient lies in the high word (below 2^52); the first 64 dropped bits decide
    // the rounding, the rest only whether a tie is one.
    const auto low = static_cast<uint64_t>(product);
    const auto high = static_cast<uint64_t>(product >> 64);
    const int32_t within = drop - 64;
    const uint64_t quotient = high >> within;
    const uint64_t first = high << (63 - within) << 1 | low >> within;
    const bool rest = (low & ((uint64_t{1} << within) - 1)) != 0;
    result = quotient + (first > half || (first == half && (rest || (quotient & 1) != 0)));
    return true;
}

// m x 2^e / 10^t = m x 2^(e - t) / 5^t: one division. A dividend of two words (wide)
// takes a call of the compiler's run-time, and so the registers of a frame: without
// wide, that case is false, for the caller to take it apart.
template <bool wide>
[[gnu::always_inline]] inline bool scaled_down(uint64_t mantissa, int32_t exponent, int32_t t,
                                               uint64_t &result) {
    const uint64_t five = powers_of_five[t];
    const int32_t shift = exponent - t;
    if (shift >= 0) {
        if (!wide) return false;
        if (shift > 74) return false;  // the mantissa has 53 bits: the dividend stays below 2^127
        const u128 dividend = u128{mantissa} << shift;
        const u128 quotient = dividend / five;
        if ((quotient >> 63) != 0) return false;
        result = rounded(static_cast<uint64_t>(quotient), dividend - quotient * five, five);
        return true;
    }
    if (-shift > 64) {  // the divisor reaches 2^65 > 2 x mantissa: below a half
        result = 0;
        return true;
    }
    const u128 divisor = u128{five} << -shift;
    if (divisor > mantissa) {
        result = rounded(0, mantissa, divisor);
        return true;
    }
    const auto d = static_cast<uint64_t>(divisor);
    result = rounded(mantissa / d, mantissa % d, d);
    return true;
}

// The n digits of ax from std::to_chars, exact at every size and magnitude.
void significant_digits_slowly(char *digits, double ax, int32_t n, int32_t &exponent) {
    // "d.ddd" of up to 800 digits and an exponent of at most "e-324".
    char text[800 + 8];
    const char *end =
        std::to_chars(text, text + sizeof text, ax, std::chars_format::scientific, n - 1).ptr;
    const char *e = text + (n > 1 ? n + 1 : 1);
    int32_t magnitude = 0;
    for (const char *p = e + 2; p < end; ++p) magnitude = magnitude * 10 + (*p - '0');
    exponent = e[1] == '-' ? -magnitude : magnitude;
    digits[0] = text[0];
    if (n > 1) std::memcpy(digits + 1, text + 2, static_cast<std::size_t>(n - 1));
}

template <bool wide>
[[gnu::always_inline]] inline bool scaled_integer_of(double ax, int32_t scale, uint64_t &result) {
    uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    const auto biased = static_cast<int32_t>(bits >> 52 & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) return false;
    int32_t exponent = -1074;  // a subnormal's
    if (biased != 0) {
        mantissa |= uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    if (scale > pow5_max || scale < -pow5_max) return false;
    if (mantissa == 0) {
        result = 0;
        return true;
    }
    return scale >= 0 ? scaled_up(mantissa, exponent, scale, result)
                      : scaled_down<wide>(mantissa, exponent, -scale, result);
}

[[gnu::noinline]] bool scaled_integer_wide(double ax, int32_t scale, uint64_t &result) {
    return scaled_integer_of<true>(ax, scale, result);
}

}  // namespace

bool scaled_integer(double ax, int32_t scale, uint64_t &result) {
    return scaled_integer_of<false>(ax, scale, result) || scaled_integer_wide(ax, scale, result);
}

namespace {

// The fast path of significant_value: false where it does not hold (a magnitude beyond
// the table of powers, a scale beyond the powers of five, a result that reaches 2^63;
// without wide, a dividend of two words). n is at most fast_digits_max.
template <bool wide>
[[gnu::always_inline]] inline bool significant_value_fast(double ax, int32_t n, uint64_t &value,
                                                          int32_t &exponent) {
    uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    // floor(log2 ax) x log10 2 is the decimal exponent or one less.
    const auto biased = static_cast<int32_t>(bits >> 52);
    const int32_t guess = ((biased - 1023) * 315653) >> 20;
    // The table's range holds only normal doubles: no subnormal and no infinity below.
    if (guess < guess_min || guess >= guess_max) return false;
    const double power = guess_powers[guess + 1 - guess_min];
    const int32_t e = guess + (ax >= power ? 1 : 0);  // floor(log10 ax)
    if (ax == power && (e < 0 || e > 22)) return false;
    const int32_t scale = n - 1 - e;
    if (scale > pow5_max || scale < -pow5_max) return false;
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
    const int32_t binary = biased - 1075;
    uint64_t scaled;
    if (!(scale >= 0 ? scaled_up(mantissa, binary, scale, scaled)
                     : scaled_down<wide>(mantissa, binary, -scale, scaled)))
        return false;
    // Rounding up to 10^n makes the digits 100..0 of the next power.
    const bool carry = scaled == powers_of_ten[n];
    exponent = carry ? e + 1 : e;
    value = carry ? powers_of_ten[n - 1] : scaled;
    return true;
}

// significant_value where the fast path without a call does not hold: the fast path with a
// wide division, else the digits of std::to_chars.
[[gnu::noinline]] uint64_t significant_value_apart(double ax, int32_t n, int32_t &exponent) {
    uint64_t value;
    if (significant_value_fast<true>(ax, n, value, exponent)) return value;
    char digits[24];
    significant_digits_slowly(digits, ax, n, exponent);
    value = 0;
    for (int32_t i = 0; i < n; ++i) value = value * 10 + static_cast<uint64_t>(digits[i] - '0');
    return value;
}

// significant_digits where the fast path without a call does not hold, as there.
[[gnu::noinline]] const char *significant_digits_apart(char *buffer, double ax, int32_t n,
                                                       int32_t &exponent) {
    uint64_t value;
    if (n <= fast_digits_max && significant_value_fast<true>(ax, n, value, exponent))
        return decimal_text(buffer + 24, value);
    significant_digits_slowly(buffer, ax, n, exponent);
    return buffer;
}

}  // namespace

uint64_t significant_value(double ax, int32_t n, int32_t &exponent) {
    uint64_t value;
    if (significant_value_fast<false>(ax, n, value, exponent)) return value;
    return significant_value_apart(ax, n, exponent);
}

const char *significant_digits(char *buffer, double ax, int32_t n, int32_t &exponent) {
    uint64_t value;
    if (n <= fast_digits_max && significant_value_fast<false>(ax, n, value, exponent))
        return decimal_text(buffer + 24, value);
    return significant_digits_apart(buffer, ax, n, exponent);
}

}  // namespace recio

namespace recio {

const char *engineering_digits(char *buffer, double ax, int32_t d, int32_t &exponent,
                               int32_t &before, bool &carried) {
    uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    const int32_t binary = static_cast<int32_t>(bits >> 52) - 1023;
    const int32_t guess = (binary * 315653) >> 20;
    if (guess < guess_min || guess >= guess_max) return nullptr;
    const double power = guess_powers[guess + 1 - guess_min];
    const int32_t e = guess + (ax >= power ? 1 : 0);  // floor(log10 ax)
    if (ax == power && (e < 0 || e > 22)) return nullptr;
    const int32_t group = e >= 0 ? e / 3 * 3 : -((-e + 2) / 3 * 3);
    before = e - group + 1;
    exponent = group;
    const int32_t n = before + d;
    uint64_t value;
    if (!scaled_integer(ax, n - 1 - e, value)) return nullptr;
    carried = value == powers_of_ten[n];
    if (carried) {  // a digit more before the point, or at 1000 the next group
        if (before == 3) {
            before = 1;
            exponent += 3;
        } else {
            ++before;
        }
    }
    return decimal_text(buffer + 24, carried ? powers_of_ten[n - 1] : value);
}

int32_t exact_digits(char *buffer, double ax, int32_t &exponent) {
    // 767 digits after the first hold every double's expansion whole.
    char text[800 + 8];
    const char *end = std::to_chars(text, text + sizeof text, ax, std::chars_format::scientific, 767).ptr;
    const char *e = text + 769;  // "d." and 767 digits
    int32_t magnitude = 0;
    for (const char *p = e + 2; p < end; ++p) magnitude = magnitude * 10 + (*p - '0');
    exponent = e[1] == '-' ? -magnitude : magnitude;
    buffer[0] = text[0];
    std::memcpy(buffer + 1, text + 2, 767);
    int32_t count = 768;
    while (count > 1 && buffer[count - 1] == '0') --count;
    return count;
}

int32_t decimal_exponent(double ax) {
    uint64_t bits;
    std::memcpy(&bits, &ax, sizeof bits);
    const auto biased = static_cast<int32_t>(bits >> 52);
    const int32_t guess = ((biased - 1023) * 315653) >> 20;
    if (biased != 0 && guess >= guess_min && guess < guess_max) {
        const double power = guess_powers[guess + 1 - guess_min];
        const int32_t e = guess + 1;
        if (ax != power || (e >= 0 && e <= 22)) return ax >= power ? e : guess;
    }
    char exact[800];
    int32_t exponent;
    exact_digits(exact, ax, exponent);
    return exponent;
}

const char *significant_digits_rounded(char *buffer, double ax, int32_t n, int32_t &exponent,
                                       magnitude_rounding r) {
    if (r == magnitude_rounding::nearest_even) return significant_digits(buffer, ax, n, exponent);
    char exact[800];
    const int32_t count = exact_digits(exact, ax, exponent);
    if (n >= count) {
        std::memcpy(buffer, exact, static_cast<std::size_t>(count));
        std::memset(buffer + count, '0', static_cast<std::size_t>(n - count));
        return buffer;
    }
    std::memcpy(buffer, exact, static_cast<std::size_t>(n));
    // The digits dropped are not all zero: count has no trailing zeros.
    bool up = r == magnitude_rounding::away;
    if (r == magnitude_rounding::nearest_away) up = exact[n] >= '5';
    if (!up) return buffer;
    int32_t i = n - 1;
    for (; i >= 0 && buffer[i] == '9'; --i) buffer[i] = '0';
    if (i >= 0) {
        ++buffer[i];
    } else {
        buffer[0] = '1';  // 99..9 rounded up: the next power of ten
        ++exponent;
    }
    return buffer;
}

}  // namespace recio
