// Input fields of the data edits I, O, Z, F, E, D, G and L: pure functions over the
// field's characters. The walk cuts the field with cut_field and hands over its
// characters without the comma; the conversions return 0 or a code of the message table:
//   115 "read unexpected character": a character that has no place in the field (a tab
//       included), a sign with no digit in I, O or Z, a second point, a point or nothing
//       but blanks after an exponent's letter or sign, an exponent beyond 9999, an
//       integer outside the element's range, more O or Z digits than the element holds,
//       an unfinished INF, INFINITY or NAN;
//   116 "bad logical input field": an L field without T or F (after blanks and an
//       optional point) as its first character, a blank or empty one included.
// Nothing is stored on an error.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio/format_parse.h"
#include "text/real_rounding.h"

namespace recio {

constexpr int32_t read_unexpected_character = 115;
constexpr int32_t bad_logical_input_field = 116;

// The extent of a numeric or logical input field within the rest of the line.
struct field_extent {
    int32_t length;   // characters of the field, without a comma that ends it
    int32_t advance;  // characters the field takes from the line, that comma included
};

// Cuts the field of width w from the available characters left in the line: the next
// w, fewer where the line ends, and only those before a comma, which is consumed
// ((2I5) of "1,2" reads 1 and 2). A (and Aw) fields are not cut at commas.
field_extent cut_field(const char *at, int64_t available, int32_t w);

// Iw: blanks, an optional sign, decimal digits. An all-blank or empty field is 0. The
// value must lie in the range of an integer of size bytes (1, 2, 4, 8; any other as 2).
// blank_zero (BZ) counts blanks after the first non-blank as zeros; else they are ignored.
int32_t read_I(std::string_view field, int32_t size, bool blank_zero, int64_t &value);

// Ow, Zw and Bw: as Iw with octal, hexadecimal or binary digits (either case) that give the bit
// pattern of the element, which must hold them all; the value is that pattern as a
// signed integer of size bytes (Z8 of FFFFFFFF into 4 bytes is -1), a minus negating
// it modulo the element's range.
int32_t read_O(std::string_view field, int32_t size, bool blank_zero, int64_t &value);
int32_t read_Z(std::string_view field, int32_t size, bool blank_zero, int64_t &value);
int32_t read_B(std::string_view field, int32_t size, bool blank_zero, int64_t &value);  // binary

// Fw.d, Ew.d, Dw.d, Gw.d: an optional sign, digits with at most one point, an optional
// exponent (E, D or Q in either case, then an optional sign and digits; or a sign and
// digits). Without a point the last d digits are decimals; without an exponent the value
// is divided by 10^k. A field of blanks, a sign or a point alone is zero (keeping a minus),
// and so is an exponent with no mantissa ("E3"). INF, INFINITY and NAN (then an optional
// parenthesised text) in either case after blanks and a sign. Correctly rounded to the
// target's own precision, a float directly from the digits; beyond the range an infinity
// or zero (or a subnormal) without an error.
int32_t read_real(std::string_view field, int32_t d, int32_t k, bool blank_zero, double &value);
int32_t read_real(std::string_view field, int32_t d, int32_t k, bool blank_zero, float &value);

// The modes of a real input field set by DC and RU, RD, RZ, RN, RC, RP.
struct real_input_modes {
    bool decimal_comma = false;  // a comma is the decimal symbol (a point still is one)
    real_rounding rounding = real_rounding::nearest;
};

// As cut_field, with the separator that ends a field early: a comma, or a semicolon
// under the decimal comma.
field_extent cut_field(const char *at, int64_t available, int32_t w, char separator);

// As read_real, under the modes: the value rounded from the exact decimal as the
// rounding says.
int32_t read_real(std::string_view field, int32_t d, int32_t k, bool blank_zero, double &value,
                  const real_input_modes &modes);
int32_t read_real(std::string_view field, int32_t d, int32_t k, bool blank_zero, float &value,
                  const real_input_modes &modes);

// Lw: blanks, an optional point, then T or F in either case; the rest is ignored.
int32_t read_L(std::string_view field, bool &value);

// The value of an I, IM, O, OM, Z, ZM, B or BM field for an integer element of size bytes;
// 100 ("error in format") for any other kind.
int32_t read_integer_edit(const syl &op, std::string_view field, int32_t size, bool blank_zero,
                          int64_t &value);

}  // namespace recio
