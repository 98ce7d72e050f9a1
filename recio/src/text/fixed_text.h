// Fixed-point text of edited output. A pure function over the caller's buffer.
#pragma once

#include <cstdint>

namespace recio {

constexpr int32_t fixed_precision_max = 344;  // digits after the point that are converted
// Longest text: a sign, the 309 digits before the point of the largest double, the
// point and the digits after it.
constexpr int32_t fixed_text_max = 1 + 309 + 1 + fixed_precision_max;

// Writes x with precision digits after the point (0..fixed_precision_max), rounded to
// nearest, a point always and at least one digit before it, as "%#.*f" does; an
// infinity or a NaN is spelt in letters. Returns the length (at most fixed_text_max).
int32_t fixed_text(char (&buffer)[fixed_text_max], double x, int32_t precision);

}  // namespace recio

#include "text/real_rounding.h"

namespace recio {

// As fixed_text for a finite x >= 0, rounded as r says.
int32_t fixed_text_rounded(char (&buffer)[fixed_text_max], double x, int32_t precision,
                           magnitude_rounding r);

}  // namespace recio
