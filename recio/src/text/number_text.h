// Number text: integer digits and the free-format double text. Pure functions over
// the caller's buffer; no locale, no allocation.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace recio {

// Writes the digits of |value| in base (2..36) so that they end at end, which must
// have 64 bytes before it (all of which may be written): most significant first, no
// leading zeros ("0" for zero); the magnitude is taken as unsigned, so the most
// negative value converts too. Returns a pointer to the first digit. Sets digit_count
// and negative.
char *integer_digits(int64_t value, int32_t &digit_count, bool &negative, int32_t base, char *end);

// The whole bytes in a count of zero bits (which is never negative).
constexpr unsigned zero_bytes(int bits) { return static_cast<unsigned>(bits) / 8; }

// The eight decimal digits of value (below 10^8, leading zeros included) as the bytes
// of a little-endian word, the first digit lowest: the four-digit halves, their
// hundreds and their tens are split in parallel lanes of one word, each division by a
// constant done as a multiplication that is exact in the lane's range. The hundreds
// step puts each quotient q in its lane and the remainder in the lane above it:
// (n - 100 q) << 16 | q, which is n << 16 - q (100 << 16 - 1), one multiplication.
// For little-endian hosts.
inline uint64_t eight_digits(uint32_t value) {
    const uint64_t halves = value / 10000 | uint64_t{value % 10000} << 32;
    const uint64_t high_pairs = (halves * 10486) >> 20 & 0x0000007F0000007Fu;  // each / 100
    const uint64_t pairs = (halves << 16) - high_pairs * ((100 << 16) - 1);
    const uint64_t tens = (pairs * 103) >> 10 & 0x000F000F000F000Fu;  // each / 10
    return (tens | (pairs - 10 * tens) << 8) + 0x3030303030303030u;
}

// decimal_text of a value of nine digits or more (10^8 and above); on a big-endian
// host, of any value.
char *long_decimal_text(char *end, uint64_t value);

// Writes the decimal digits of value (no leading zeros, "0" for zero) so that they end
// at end. The 24 bytes before end must be writable and may all be written: the digits
// are made eight at a time. Returns a pointer to the first digit.
inline char *decimal_text(char *end, uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        // Up to eight digits in one word, written whole; its leading zeros are stepped
        // over.
        if (value < 100000000) {
            const uint64_t group = eight_digits(static_cast<uint32_t>(value));
            std::memcpy(end - 8, &group, sizeof group);
            const uint64_t nonzero = (group ^ 0x3030303030303030u) | uint64_t{1}
                                                                         << 56;  // "0" for zero
            return end - (8 - zero_bytes(std::countr_zero(nonzero)));
        }
    }
    return long_decimal_text(end, value);
}

// The decimal digits of value (below 10^8) right-aligned in eight characters with
// blanks before them, as the bytes of a little-endian word, the first character lowest;
// sets count to the number of digits. For little-endian hosts.
inline uint64_t right_aligned_digits(uint32_t value, int32_t &count) {
    const uint64_t group = eight_digits(value);
    // The digits less '0', the last one marked as shown even when it is zero.
    const uint64_t nonzero = (group ^ 0x3030303030303030u) | uint64_t{1} << 56;
    count = 8 - static_cast<int32_t>(zero_bytes(std::countr_zero(nonzero)));
    // A leading '0' less 0x10 is a blank. The lowest bit set in a digit (1..9) lies
    // below its 0x10, so the bits below the first digit shown hold the 0x10 of each
    // leading zero and no other.
    const uint64_t below = (nonzero & (0 - nonzero)) - 1;
    return group - (0x1010101010101010u & below);
}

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
