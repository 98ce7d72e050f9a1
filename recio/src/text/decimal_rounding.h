// Decimal rounding of doubles in exact integer arithmetic: the digits every real edit
// and the free-format double start from. The common cases (a few to eighteen digits
// of a value within about 10^±27 of one) are done with one 64x64-bit multiplication
// or one division; the rest fall back to std::to_chars, which is exact too but several
// times slower. Pure functions, no locale, no allocation.
#pragma once

#include <cstdint>

namespace recio {

// The most digits the fast path produces: 10^18 still fits below 2^63.
constexpr int32_t fast_digits_max = 18;

// Sets result to ax x 10^scale rounded to the nearest integer, ties to even, for a
// finite ax >= 0. False when the result reaches 2^63 or scale lies beyond +-27 (the
// powers of five that fit in 64 bits); the caller then converts another way.
bool scaled_integer(double ax, int32_t scale, uint64_t &result);

// The n (1..fast_digits_max) most significant digits of a finite ax > 0 as one
// integer, 10^(n-1) <= value < 10^n, rounded to nearest with ties to even; sets
// exponent so that the rounded value is d.ddd x 10^exponent.
uint64_t significant_value(double ax, int32_t n, int32_t &exponent);

// Writes the n (1..800) most significant digits of a finite ax > 0, rounded to nearest
// with ties to even, into buffer, which needs max(n, 24) bytes, and returns the first
// of them; sets exponent so that the rounded value is d.ddd x 10^exponent.
const char *significant_digits(char *buffer, double ax, int32_t n, int32_t &exponent);

// The digits of ENw.d at once: a finite ax > 0 rounded to nearest (ties to even) to
// before + d significant digits, before (1 to 3) being the digits that the group of
// three of floor(log10 ax) leaves before the point; d + 3 <= fast_digits_max. Sets
// exponent to that group's exponent (a multiple of 3) and before to the digits the field
// shows before the point; carried when the rounding reached the next power of ten,
// whose digits are 1 and zeros (before then has one more, or at 1000 is 1 with the next
// group). Returns the first digit in buffer (24 bytes), or nullptr where the fast
// rounding is not at hand.
const char *engineering_digits(char *buffer, double ax, int32_t d, int32_t &exponent,
                               int32_t &before, bool &carried);

}  // namespace recio

#include "text/real_rounding.h"

namespace recio {

// The exact decimal expansion of a finite ax > 0: its significant digits (at most 767,
// no trailing zeros) into buffer (800 bytes), and exponent with ax = d.ddd x 10^exponent.
// Returns the count of digits.
int32_t exact_digits(char *buffer, double ax, int32_t &exponent);

// floor(log10 ax) of a finite ax > 0, exactly.
int32_t decimal_exponent(double ax);

// As significant_digits, rounded as r says: the n (1..800) most significant digits of a
// finite ax > 0 into buffer (n bytes at least), exponent as there.
const char *significant_digits_rounded(char *buffer, double ax, int32_t n, int32_t &exponent,
                                       magnitude_rounding r);

}  // namespace recio
