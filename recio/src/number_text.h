// Number text: integer digits, the free-format double text and the fixed-point text
// of edited output. Pure functions over the caller's buffer; no locale, no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace recio {

// Writes the digits of |value| in base (2..36) into buffer (at least 64 bytes), most
// significant first, no leading zeros ("0" for zero). Returns a pointer to the first
// digit; the digits end at buffer + 64. Sets digit_count and negative.
const char *f__icvt(int64_t value, int32_t &digit_count, bool &negative, int32_t base,
                    char (&buffer)[64]);

// Maximum length of the free-format double text.
constexpr int32_t l_g_max = 32;

// Renders x as free-format output writes it (two leading characters, then "%.9G"
// with a three-digit exponent and a point always). Returns the length (at most l_g_max).
int32_t l_g(char *buffer, double x);

}  // namespace recio
