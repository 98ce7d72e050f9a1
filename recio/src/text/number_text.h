// Number text: integer digits and the free-format double text. Pure functions over
// the caller's buffer; no locale, no allocation.
#pragma once

#include <cstddef>
#include <cstdint>

namespace recio {

// Writes the digits of |value| in base (2..36) so that they end at end, which must
// have 64 bytes before it (all of which may be written): most significant first, no
// leading zeros ("0" for zero); the magnitude is taken as unsigned, so the most
// negative value converts too. Returns a pointer to the first digit. Sets digit_count
// and negative.
char *integer_digits(int64_t value, int32_t &digit_count, bool &negative, int32_t base, char *end);

// Writes the decimal digits of value (no leading zeros, "0" for zero) so that they end
// at end. The 24 bytes before end must be writable and may all be written: the digits
// are made eight at a time. Returns a pointer to the first digit.
char *decimal_text(char *end, uint64_t value);

// The decimal digits of value (below 10^8) right-aligned in eight characters with
// blanks before them, as the bytes of a little-endian word, the first character lowest;
// sets count to the number of digits. For little-endian hosts.
uint64_t right_aligned_digits(uint32_t value, int32_t &count);

// Maximum length of the free-format double text, and the bytes of the buffer that l_g
// may write (past the text's end too).
constexpr int32_t l_g_max = 17;
constexpr int32_t l_g_buffer = 24;

// Renders x as free-format output writes it: a blank, "-" or a blank, then the value
// with nine significant digits ("%.9G"), always with a point, the exponent as E, a sign
// and at least three digits. Zero is "0."; an infinity is "INF" and a NaN "NAN", the
// sign character being "-" for a negative infinity and a blank otherwise. Returns the
// length (at most l_g_max); nothing is terminated. buffer has l_g_buffer bytes.
int32_t l_g(char *buffer, double x);

}  // namespace recio
