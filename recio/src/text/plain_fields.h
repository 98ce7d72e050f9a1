// Plain input fields at once: blanks, an optional sign and digits (for a real with at
// most one point), nothing else, so no comma cuts them and the blank mode does not
// matter, with a value that one rounding step gives exactly. The edited walk tries
// them before it cuts a field; any other field goes to the general conversions of
// edit_input.h, which give the same value where both take a field. Inline: they are
// the inner loop of edited input. The usual fields (a real of eight or more characters
// with its point among the last eight, an integer of eight) are taken a word at a time
// in line; the others out of line, a word at a time up to 16 characters, else byte by
// byte.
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
[[gnu::always_inline]] inline bool exact_case_of(uint64_t mantissa, int64_t exponent) {
    if constexpr (sizeof(T) == 4)
        return mantissa <= (uint64_t{1} << 24) && exponent >= -10 && exponent <= 10;
    return mantissa <= (uint64_t{1} << 53) && exponent >= -exact_power && exponent <= exact_power;
}

template <class T>
[[gnu::always_inline]] inline T exact_value_of(uint64_t mantissa, int64_t exponent) {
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
constexpr uint64_t low_halves = 0x0F0F0F0F0F0F0F0Fu;

// A mark (the byte's high bit) in each byte of w that is no digit: a byte xor '0' is
// below 10 just for a digit, and any other byte below 128 reaches 128 when 118 is added.
// A byte of 128 or more carries into the one above, which may be marked then too: such
// a field is no plain field whatever the mark above.
inline uint64_t nondigit_bytes(uint64_t w) {
    const uint64_t x = w ^ 0x3030303030303030u;
    return (x | (x + 0x7676767676767676u)) & 0x8080808080808080u;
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

// One past the highest byte of v with its high bit set (0 when none has), in marks
// that are only high bits.
inline int top_marked(sixteen v) {
    return static_cast<int>(v.hi != 0 ? 8 + std::bit_width(v.hi) / 8 : std::bit_width(v.lo) / 8);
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
    sixteen marks{nondigit_bytes(v.lo), nondigit_bytes(v.hi)};
    int top = top_marked(marks);
    if (point_allowed && top > 0 && byte_at(v, top - 1) == '.') {
        const int point = top - 1;
        n.fraction = 15 - point;
        v = without_byte(v, point);
        // The marks below the point, which move up one with their bytes.
        if (point >= 8)
            marks.hi &= (uint64_t{1} << 8 * (point - 8)) - 1;
        else
            marks.lo &= (uint64_t{1} << 8 * point) - 1;
        top = top_marked(marks) + 1;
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
    n.mantissa = eight_digits_value(v.lo & low_halves) * 100000000u + eight_digits_value(v.hi & low_halves);
    return true;
}

// The part of a field before its digits end, as the eight bytes of w with the part on
// top and blanks below it: blanks, an optional sign and digits, with the digits' count
// and their values as the bytes of digit_values (0 below them); false for anything else.
[[gnu::always_inline]] inline bool leading_part(uint64_t w, uint64_t &digit_values, int &digits, bool &negative) {
    // Digits from byte top on (the mark of byte b is bit 8b + 7; one more bit keeps the
    // count clear of 0).
    const int top = (64 - std::countl_zero(nondigit_bytes(w) | 1)) / 8;
    const uint64_t other = w ^ blank_bytes;
    const int nonblank = std::countr_zero(other) / 8;  // 8 when all are blanks
    negative = false;
    if (nonblank < top) {  // the byte just below the digits must be a sign
        const unsigned sign = static_cast<unsigned char>(w >> 8 * nonblank);
        if (nonblank != top - 1 || ((sign - '+') & ~2u) != 0) return false;
        negative = sign == '-';
        w ^= uint64_t{sign ^ ' '} << 8 * nonblank;  // a blank now, whose low half is 0 as a digit
    }
    digits = 8 - top;
    digit_values = w & low_halves;
    return true;
}

inline constexpr uint64_t powers_of_ten_to_8[] = {1,      10,      100,      1000,     10000,
                                                  100000, 1000000, 10000000, 100000000};

// The usual real field of eight or more characters at once: its point among the last
// eight, the fraction's digits after it, and one to eight characters before it. False
// for every other field, which scan_plain then takes.
[[gnu::always_inline]] inline bool scan_point_real(const char *first, const char *end, plain_number &n) {
    const uint64_t last = little_word(end - 8);
    const uint64_t marks = nondigit_bytes(last);
    if (marks == 0) return false;
    const int point = (63 - std::countl_zero(marks)) / 8;  // the highest byte that is no digit
    if (((last >> 8 * point) & 0xFFu) != '.') return false;
    const auto before = end - 8 + point - first;
    if (before < 1 || before > 8) return false;
    // The characters before the point on top of blanks.
    const uint64_t leading =
        little_word(first) << 8 * (8 - before) | (blank_bytes >> 8) >> 8 * (before - 1);
    uint64_t integer;
    int digits;
    bool negative;
    if (!leading_part(leading, integer, digits, negative)) return false;
    const int fraction = 7 - point;
    if (digits + fraction == 0) return false;
    const uint64_t fraction_values = last & low_halves & (~uint64_t{0} << 8 * point << 8);
    if (digits + fraction <= 8)  // all the digits in one word, the point's byte taken by the last before it
        n.mantissa = eight_digits_value(integer >> 8 * fraction | fraction_values);
    else
        n.mantissa = eight_digits_value(integer) * powers_of_ten_to_8[fraction] + eight_digits_value(fraction_values);
    n.fraction = fraction;
    n.negative = negative;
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
// (1, 2, 4 or 8), of any length.
[[gnu::noinline]] inline bool read_plain_integer_field(const char *p, int32_t n, int32_t size, int64_t &value) {
    plain_number number;
    if (!scan_plain(p, p + n, false, number)) return false;
    const uint64_t largest = (uint64_t{1} << (size * 8 - 1)) - (number.negative ? 0 : 1);
    if (number.mantissa > largest) return false;
    value = static_cast<int64_t>(number.negative ? 0 - number.mantissa : number.mantissa);
    return true;
}

// What the usual case of a plain field decides without a call: the value, no plain
// field, or nothing, when the field needs the reading of any length.
enum class plain_decision : uint8_t { value, not_plain, undecided };

// The usual integer field of eight characters, at once.
[[gnu::always_inline]] inline plain_decision plain_integer_at_once(const char *p, int32_t n,
                                                                   int32_t size, int64_t &value) {
    uint64_t mantissa;
    int digits;
    bool negative;
    if (n != 8 || !leading_part(little_word(p), mantissa, digits, negative) || digits <= 0)
        return plain_decision::undecided;
    mantissa = eight_digits_value(mantissa);
    const uint64_t largest = (uint64_t{1} << (size * 8 - 1)) - (negative ? 0 : 1);
    if (mantissa > largest) return plain_decision::not_plain;
    value = static_cast<int64_t>(negative ? 0 - mantissa : mantissa);
    return plain_decision::value;
}

// read_plain_integer_field, with the usual field of eight characters at once.
[[gnu::always_inline]] inline bool read_plain_integer(const char *p, int32_t n, int32_t size,
                                                      int64_t &value) {
    const plain_decision at_once = plain_integer_at_once(p, n, size, value);
    if (at_once != plain_decision::undecided) return at_once == plain_decision::value;
    return read_plain_integer_field(p, n, size, value);
}

// sign × mantissa × 10^exponent, when one rounding step gives it exactly (short: a
// mantissa of at most 15 digits, exact in a double).
template <class T, bool short_mantissa = false>
[[gnu::always_inline]] inline bool exact_plain_real(uint64_t mantissa, int64_t exponent, bool negative, T &value) {
    if constexpr (short_mantissa && sizeof(T) == 8) {
        if (exponent < -exact_power || exponent > exact_power) return false;
    } else if (!exact_case_of<T>(mantissa, exponent)) {
        return false;
    }
    const T magnitude = exact_value_of<T>(mantissa, exponent);  // +0 for 0
    value = negative ? -magnitude : magnitude;
    return true;
}

// The value of a plain real field taken apart as number, under d decimals and scale
// factor k, when one rounding step gives it exactly.
template <class T>
[[gnu::always_inline]] inline bool exact_plain_real(const plain_number &number, int32_t d, int32_t k, T &value) {
    const int64_t exponent = -int64_t{number.fraction >= 0 ? number.fraction : d} - k;
    return exact_plain_real(number.mantissa, exponent, number.negative, value);
}

// The plain real field of n characters at p under d decimals and scale factor k, of any
// length.
template <class T>
[[gnu::noinline]] inline bool read_plain_real_field(const char *p, int32_t n, int32_t d, int32_t k, T &value) {
    plain_number number;
    return scan_plain(p, p + n, true, number) && exact_plain_real(number, d, k, value);
}

// The usual real field (see scan_point_real), at once.
template <class T>
[[gnu::always_inline]] inline plain_decision plain_real_at_once(const char *p, int32_t n, int32_t k,
                                                                T &value) {
    plain_number number;
    if (n < 8 || !scan_point_real(p, p + n, number)) return plain_decision::undecided;
    return exact_plain_real<T, true>(number.mantissa, -int64_t{number.fraction} - k,
                                     number.negative, value)
               ? plain_decision::value
               : plain_decision::not_plain;
}

// read_plain_real_field, with the usual field at once.
template <class T>
[[gnu::always_inline]] inline bool read_plain_real(const char *p, int32_t n, int32_t d, int32_t k,
                                                   T &value) {
    const plain_decision at_once = plain_real_at_once(p, n, k, value);
    if (at_once != plain_decision::undecided) return at_once == plain_decision::value;
    return read_plain_real_field(p, n, d, k, value);
}

}  // namespace recio
