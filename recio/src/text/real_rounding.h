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
