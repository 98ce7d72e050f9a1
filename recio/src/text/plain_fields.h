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
// the mantissa never wraps (more wrap harmlessly, and the field is refused). Byte by
// byte, after the blanks.
inline bool scan_plain_bytes(const char *p, const char *end, bool point_allowed, plain_number &n) {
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


// The eight bytes at p as one little-endian word.
inline uint64_t little_word(const char *p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = byte_reversed(word);
    return word;
}

constexpr uint64_t blank_bytes = 0x2020202020202020u;

// A nonzero byte for each byte of w that is no digit: a digit has the high half 3, and a
// low half that stays below 16 when 6 is added.
inline uint64_t nondigit_bytes(uint64_t w) {
    return ((w & 0xF0F0F0F0F0F0F0F0u) ^ 0x3030303030303030u) |
           (((w & 0x0F0F0F0F0F0F0F0Fu) + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u);
}

// The value of the eight digit values 0 to 9 in the bytes of v, the first in the lowest
// byte: digits to pairs, pairs to fours, fours to the eight.
inline uint64_t eight_digits_value(uint64_t v) {
    v = (v * (10 * 256 + 1)) >> 8 & 0x00FF00FF00FF00FFu;
    v = (v * (100 * 65536 + 1)) >> 16 & 0x0000FFFF0000FFFFu;
    return (v * (10000 * (uint64_t{1} << 32) + 1)) >> 32;
}

// Sixteen bytes as two little-endian words, bytes 0 to 7 in lo and 8 to 15 in hi.
struct sixteen {
    uint64_t lo, hi;
};

inline unsigned byte_at(sixteen v, int i) {
    return static_cast<unsigned>((i >= 8 ? v.hi >> 8 * (i - 8) : v.lo >> 8 * i) & 0xFFu);
}

// One past the highest nonzero byte of v (0 when none is).
inline int top_marked(sixteen v) {
    return static_cast<int>(v.hi != 0 ? 8 + (std::bit_width(v.hi) + 7) / 8 : (std::bit_width(v.lo) + 7) / 8);
}

// v without its byte q: the bytes below q move up one, and a blank comes in at byte 0.
inline sixteen without_byte(sixteen v, int q) {
    if (q >= 8) {
        const uint64_t moved = (uint64_t{0x100} << 8 * (q - 8)) - 1;  // bytes 8 to q
        return {v.lo << 8 | 0x20u, (v.hi & ~moved) | ((v.hi << 8 | v.lo >> 56) & moved)};
    }
    const uint64_t moved = (uint64_t{0x100} << 8 * q) - 1;  // bytes 0 to q
    return {(v.lo & ~moved) | ((v.lo << 8 | 0x20u) & moved), v.hi};
}

// scan_plain_bytes for a field [first, end) of 8 (two false) or 9 to 16 characters, a
// word at a time: the field as the last bytes of sixteen with blanks before it, so that
// a digit's place follows from its byte (the last digit in byte 15). The digits are the
// bytes above the highest one that is no digit; with the point taken out, below them
// only blanks may come, and a sign just below them.
template <bool two>
[[gnu::always_inline]] inline bool scan_plain_words(const char *first, const char *end, bool point_allowed,
                                                    plain_number &n) {
    sixteen v{blank_bytes, little_word(end - 8)};
    if constexpr (two) {
        const auto shift = 8 * (16 - (end - first));  // 0 to 56: the field's first bytes on top
        v.lo = little_word(first) << shift | (blank_bytes & ((uint64_t{1} << shift) - 1));
    }
    int top = top_marked({nondigit_bytes(v.lo), nondigit_bytes(v.hi)});
    if (point_allowed && top > 0 && byte_at(v, top - 1) == '.') {
        n.fraction = 16 - top;
        v = without_byte(v, top - 1);
        top = top_marked({nondigit_bytes(v.lo), nondigit_bytes(v.hi)});
    }
    if (top == 16) return false;  // no digit
    const uint64_t blo = v.lo ^ blank_bytes, bhi = v.hi ^ blank_bytes;
    const int nonblank = blo != 0 ? std::countr_zero(blo) / 8 : 8 + std::countr_zero(bhi) / 8;
    if (nonblank < top) {  // the byte just below the digits must be a sign
        const unsigned lead = byte_at(v, top - 1);
        if (nonblank != top - 1 || (lead != '+' && lead != '-')) return false;
        n.negative = lead == '-';
        // Its low half is no digit.
        if (top - 1 >= 8)
            v.hi ^= uint64_t{lead & 0x0Fu} << 8 * (top - 9);
        else
            v.lo ^= uint64_t{lead & 0x0Fu} << 8 * (top - 1);
    }
    // Blanks have the low half 0, so the low halves of all sixteen are the digits' values.
    constexpr uint64_t low_halves = 0x0F0F0F0F0F0F0F0Fu;
    n.mantissa = eight_digits_value(v.lo & low_halves) * 100000000u + eight_digits_value(v.hi & low_halves);
    return true;
}

// Takes [p, end) apart when it is plain (see scan_plain_bytes).
[[gnu::always_inline]] inline bool scan_plain(const char *p, const char *end, bool point_allowed, plain_number &n) {
    const auto w = end - p;
    if (w == 8) return scan_plain_words<false>(p, end, point_allowed, n);
    if (w > 8 && w <= 16) return scan_plain_words<true>(p, end, point_allowed, n);
    return scan_plain_bytes(p, end, point_allowed, n);
}

// The plain integer field of n characters at p, when it fits an integer of size bytes
// (1, 2, 4 or 8).
[[gnu::always_inline]] inline bool read_plain_integer(const char *p, int32_t n, int32_t size, int64_t &value) {
    plain_number number;
    if (!scan_plain(p, p + n, false, number)) return false;
    const uint64_t largest = (uint64_t{1} << (size * 8 - 1)) - (number.negative ? 0 : 1);
    if (number.mantissa > largest) return false;
    value = static_cast<int64_t>(number.negative ? 0 - number.mantissa : number.mantissa);
    return true;
}

// The plain real field of n characters at p under d decimals and scale factor k.
template <class T>
[[gnu::always_inline]] inline bool read_plain_real(const char *p, int32_t n, int32_t d, int32_t k, T &value) {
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
