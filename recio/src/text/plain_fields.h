// Plain input fields at once: blanks, an optional sign and digits (for a real with at
// most one point), nothing else, so no comma cuts them and the blank mode does not
// matter, with a value that one rounding step gives exactly. The edited walk tries
// them before it cuts a field; any other field goes to the general conversions of
// edit_input.h, which give the same value where both take a field. Inline: they are
// the inner loop of edited input.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "text/decimal_scan.h"

namespace recio {

// Mantissas and powers of ten that are both exact in T, so that one multiplication or
// division rounds correctly: up to 2^53 and 10^22 for a double, 2^24 and 10^10 for a
// float.
template <class T>
bool exact_case_of(uint64_t mantissa, int64_t exponent) {
    if constexpr (sizeof(T) == 4)
        return mantissa <= (uint64_t{1} << 24) && exponent >= -10 && exponent <= 10;
    return mantissa <= (uint64_t{1} << 53) && exponent >= -exact_power && exponent <= exact_power;
}

template <class T>
T exact_value_of(uint64_t mantissa, int64_t exponent) {
    const auto m = static_cast<T>(static_cast<int64_t>(mantissa));
    const auto power = static_cast<T>(exact_powers_of_ten[exponent < 0 ? -exponent : exponent]);
    return exponent < 0 ? m / power : m * power;
}

struct plain_number {
    uint64_t mantissa = 0;
    int32_t fraction = -1;  // digits after the point; -1 without a point
    bool negative = false;
};

inline uint64_t byte_reversed(uint64_t w) {
    uint64_t r = 0;
    for (int i = 0; i < 8; ++i, w >>= 8) r = r << 8 | (w & 0xFFu);
    return r;
}

// The eight bytes at p of a field [first, end) of at least eight, as one little-endian
// word: when fewer than eight are left, the last eight of the field moved down, so that
// the bytes past end read as zeros (neither blanks nor digits).
inline uint64_t field_word(const char *p, const char *end) {
    uint64_t word;
    const auto left = end - p;
    if (left >= 8) {
        std::memcpy(&word, p, sizeof word);
    } else {
        std::memcpy(&word, end - 8, sizeof word);
        word >>= 8 * (8 - left);
    }
    if constexpr (std::endian::native == std::endian::big) word = byte_reversed(word);
    return word;
}

// The bytes from the lowest of word up to the first lowest one that mask marks (nonzero),
// at most eight.
inline int leading_unmarked(uint64_t mask) { return mask == 0 ? 8 : std::countr_zero(mask) / 8; }

// Accumulates the digits from p up to end or the first other byte into mantissa.
inline const char *plain_digits(const char *p, const char *end, uint64_t &mantissa) {
    for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p) - 48u) < 10; ++p)
        mantissa = mantissa * 10 + digit;
    return p;
}

// The first byte from p that is no blank, or end.
inline const char *after_blanks(const char *p, const char *end, bool wide) {
    if (wide) {
        while (p < end) {
            const int n = leading_unmarked(field_word(p, end) ^ 0x2020202020202020u);
            p += n;
            if (n < 8) return p;
        }
        return p;
    }
    while (p < end && *p == ' ') ++p;
    return p;
}

// Takes [p, end) apart when it is plain: at least one and at most 18 digits in all, so
// the mantissa never wraps (more wrap harmlessly, and the field is refused).
inline bool scan_plain(const char *p, const char *end, bool point_allowed, plain_number &n) {
    const bool wide = end - p >= 8;
    p = after_blanks(p, end, wide);
    if (p == end) return false;
    n.negative = *p == '-';
    p += *p == '+' || *p == '-';
    const char *const first = p;
    p = plain_digits(p, end, n.mantissa);
    auto digits = p - first;
    if (point_allowed && p < end && *p == '.') {
        const char *const after = ++p;
        p = plain_digits(p, end, n.mantissa);
        n.fraction = static_cast<int32_t>(p - after);
        digits += n.fraction;
    }
    return p == end && digits > 0 && digits <= 18;
}

// The plain integer field of n characters at p, when it fits an integer of size bytes
// (1, 2, 4 or 8).
inline bool read_plain_integer(const char *p, int32_t n, int32_t size, int64_t &value) {
    plain_number number;
    if (!scan_plain(p, p + n, false, number)) return false;
    const uint64_t largest = (uint64_t{1} << (size * 8 - 1)) - (number.negative ? 0 : 1);
    if (number.mantissa > largest) return false;
    value = static_cast<int64_t>(number.negative ? 0 - number.mantissa : number.mantissa);
    return true;
}

// The plain real field of n characters at p under d decimals and scale factor k.
template <class T>
bool read_plain_real(const char *p, int32_t n, int32_t d, int32_t k, T &value) {
    plain_number number;
    if (!scan_plain(p, p + n, true, number)) return false;
    const int64_t exponent = -int64_t{number.fraction >= 0 ? number.fraction : d} - k;
    if (!exact_case_of<T>(number.mantissa, exponent)) return false;
    const T magnitude =
        number.mantissa == 0 ? T{0} : exact_value_of<T>(number.mantissa, exponent);
    value = number.negative ? -magnitude : magnitude;
    return true;
}

}  // namespace recio
