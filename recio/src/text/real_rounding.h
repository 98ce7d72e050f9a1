// The rounding of a real conversion, decimal text from binary and back: set by RU, RD,
// RZ, RN, RC and RP for the rest of an edited statement.
#pragma once

#include <cstdint>

namespace recio {

enum class real_rounding : uint8_t {
    nearest,       // to nearest, ties to even (RN, RP, and every statement's start)
    up,            // toward +infinity (RU)
    down,          // toward -infinity (RD)
    toward_zero,   // RZ
    nearest_away,  // to nearest, ties away from zero (RC)
};

// The real modes of a statement in one byte, 0 by default: the rounding in the low three
// bits, the decimal comma (DC) in the next.
constexpr uint8_t rounding_bits = 7;
constexpr uint8_t decimal_comma_bit = 8;
constexpr real_rounding rounding_of(uint8_t modes) {
    return static_cast<real_rounding>(modes & rounding_bits);
}
constexpr bool decimal_comma_of(uint8_t modes) { return (modes & decimal_comma_bit) != 0; }
constexpr uint8_t with_rounding(uint8_t modes, real_rounding r) {
    return static_cast<uint8_t>((modes & ~rounding_bits) | static_cast<uint8_t>(r));
}

// What a rounding does to a magnitude: the sign of the value decides for up and down.
enum class magnitude_rounding : uint8_t { nearest_even, nearest_away, truncate, away };

constexpr magnitude_rounding magnitude_rounding_of(real_rounding r, bool negative) {
    switch (r) {
    case real_rounding::up:
        return negative ? magnitude_rounding::truncate : magnitude_rounding::away;
    case real_rounding::down:
        return negative ? magnitude_rounding::away : magnitude_rounding::truncate;
    case real_rounding::toward_zero:
        return magnitude_rounding::truncate;
    case real_rounding::nearest_away:
        return magnitude_rounding::nearest_away;
    default:
        return magnitude_rounding::nearest_even;
    }
}

}  // namespace recio
