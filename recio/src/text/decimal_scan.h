// Decimal scanning: the conversion of decimal digits to a double or an integer, and
// the common free-format value scanned straight from a line in memory (an optional
// sign, digits with an optional point and fraction, an optional exponent, at most 15
// significant digits). Pure functions over buffers; the free-format scanner handles
// the rest of the grammar.
#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace recio {

// Up to 15 digits and a power of ten up to 10^22 are exact doubles, and one
// multiplication or division of exact operands rounds correctly.
constexpr int32_t exact_digits = 15;
constexpr int64_t exact_power = 22;

inline constexpr double exact_powers_of_ten[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool exact_case(int32_t count, int64_t exponent) {
    return count <= exact_digits && exponent >= -exact_power && exponent <= exact_power;
}

// sign × mantissa × 10^exponent for an exact case (mantissa below 10^15).
inline double exact_value(uint64_t mantissa, int64_t exponent, bool negative) {
    double value = static_cast<double>(static_cast<int64_t>(mantissa));  // one instruction
    value = exponent < 0 ? value / exact_powers_of_ten[-exponent]
                         : value * exact_powers_of_ten[exponent];
    return negative ? -value : value;
}

inline bool is_digit(int c) { return static_cast<unsigned>(c - '0') < 10; }

// The value of a repeat count's count digits; a count beyond 32 bits is held as the
// largest one, since no statement has more elements than that.
inline int32_t repeat_count(const char *digits, std::size_t count) {
    int64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = value * 10 + (digits[i] - '0');
        if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

// The count digits at text, the first of them nonzero, times 10^exponent, by the
// standard library's exact conversion; beyond the type's range, infinity or zero. The
// text's buffer (capacity bytes) must have room for an exponent text after the digits,
// which is written there.
template <class T>
T converted_decimal(char *text, std::size_t capacity, int32_t count, int64_t exponent) {
    char *end = text + count;
    *end++ = 'e';
    end = std::to_chars(end, text + capacity, exponent).ptr;
    T value{};
    const auto [ptr, ec] = std::from_chars(text, end, value);
    // The value lies in [10^(count-1+exponent), 10^(count+exponent)).
    if (ec == std::errc::result_out_of_range)
        value = exponent + count > 0 ? std::numeric_limits<T>::infinity() : T{0};
    return value;
}

namespace word {

constexpr uint64_t bytes_of(unsigned char b) { return 0x0101010101010101u * b; }

// How many of the eight bytes of w, the first in the lowest byte, are digits before
// the first other byte.
inline unsigned leading_digits(uint64_t w) {
    const uint64_t x = w ^ bytes_of('0');  // a digit byte becomes 0..9
    const uint64_t other = (((x & bytes_of(0x7f)) + bytes_of(0x76)) | x) & bytes_of(0x80);
    return static_cast<unsigned>(std::countr_zero(other)) / 8;
}

// The value of the first n (1..8) bytes of w, all digits.
inline uint64_t digits_value(uint64_t w, unsigned n) {
    uint64_t x = (w - bytes_of('0')) << (64 - 8 * n);  // leading zeros in place of the rest
    x = x * 10 + (x >> 8);
    return (((x & 0x000000ff000000ffu) * (100 + (1000000ull << 32))) +
            (((x >> 16) & 0x000000ff000000ffu) * (1 + (10000ull << 32)))) >>
           32;
}

inline constexpr uint64_t powers_of_ten[] = {1,      10,      100,      1000,     10000,
                                             100000, 1000000, 10000000, 100000000};

}  // namespace word

// The double nearest to sign × digits × 10^exponent. digits holds count (1..40) decimal
// digits, the first nonzero. Beyond the range of doubles the result is an infinity or
// a zero, with the sign.
double decimal_value(const char *digits, int32_t count, int64_t exponent, bool negative);

// The float nearest to sign × digits × 10^exponent, rounded once from the digits (never
// through a double); the same digits and ranges as decimal_value.
float decimal_float(const char *digits, int32_t count, int64_t exponent, bool negative);

// sign × digits × 10^exponent truncated toward zero, for count (0..40) decimal digits;
// overflow is set when the magnitude exceeds the 64-bit range (2^63 for a negative value).
int64_t integer_value(const char *digits, int32_t count, int64_t exponent, bool negative,
                      bool &overflow);

// Reads the run of digits at p into mantissa (which wraps past 19 digits) and count,
// and returns the position after it. A byte that is no digit must end the run before
// limit; the run is read a word at a time while eight bytes remain before limit.
inline const char *digit_run(const char *p, const char *limit, uint64_t &mantissa,
                             int32_t &count) {
    if constexpr (std::endian::native == std::endian::little) {
        while (limit - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, sizeof w);
            const unsigned n = word::leading_digits(w);
            if (n == 0) return p;
            mantissa = mantissa * word::powers_of_ten[n] + word::digits_value(w, n);
            count += static_cast<int32_t>(n);
            p += n;
            if (n < 8) return p;
        }
    }
    while (is_digit(static_cast<unsigned char>(*p))) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++count;
        ++p;
    }
    return p;
}

// Scans the common value that starts at p, in a line that ends at end, either with a
// line end or with a zero byte at end, and that may be read up to limit: an optional
// sign, digits with an optional point and fraction (not in integer mode), an optional
// exponent of up to eight digits after a sign or, not in integer mode, an exponent
// letter, with at least one digit, at most 15 significant ones and a power of ten
// within 10^±22 in all (none at all in integer mode). The value must end before end,
// and not with the star of a repeat count. Returns the position of the character that
// ended it and sets value (real mode) or integer (integer mode), or returns nullptr for
// any other text (which may still be a valid value or null of the general grammar).
inline const char *scan_common_value(const char *p, const char *end, const char *limit,
                                     bool integer_mode, double &value, int64_t &integer) {
    const bool negative = *p == '-';
    p += negative || *p == '+';
    const char *first = p;
    while (*p == '0') ++p;
    bool zeros = p != first;
    uint64_t mantissa = 0;
    int32_t digits = 0;
    int64_t e = 0;
    p = digit_run(p, limit, mantissa, digits);
    if (*p == '*') return nullptr;
    if (*p == '.') {
        if (integer_mode) return nullptr;
        ++p;
        if (digits == 0) {
            first = p;
            while (*p == '0') ++p;
            e -= p - first;
            zeros = zeros || p != first;
        }
        first = p;
        p = digit_run(p, limit, mantissa, digits);
        e -= p - first;
    }
    if (digits > exact_digits || (digits == 0 && !zeros)) return nullptr;
    bool exponent = *p == '+' || *p == '-';
    if (!exponent && ((*p | 0x20) == 'e' || (*p | 0x20) == 'd')) {
        if (integer_mode) return nullptr;
        exponent = true;
        if (p[1] == '+' || p[1] == '-') ++p;  // otherwise the letter stands for a plus
    }
    if (exponent) {
        const bool exponent_negative = *p == '-';
        first = ++p;
        int32_t power = 0;
        while (p - first < 8 && is_digit(static_cast<unsigned char>(*p))) power = power * 10 + (*p++ - '0');
        if (p == first || is_digit(static_cast<unsigned char>(*p))) return nullptr;
        e += exponent_negative ? -power : power;
    }
    if (p >= end || !exact_case(digits, e)) return nullptr;
    if (integer_mode) {
        if (e != 0) return nullptr;  // a power of ten on an integer takes the general path
        const auto magnitude = static_cast<int64_t>(mantissa);
        integer = negative ? -magnitude : magnitude;
        return p;
    }
    value = digits == 0 ? 0.0 : exact_value(mantissa, e, negative);
    return p;
}

}  // namespace recio
