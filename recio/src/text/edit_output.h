// Output fields of the data edits I, O, Z, F, E, D, G and L: pure functions over the
// caller's buffer. Each writes exactly w characters (w >= 0; the buffer holds at least
// w bytes) and returns w; nothing is terminated. An output field never fails: a value
// or a form that cannot be shown is w asterisks.
#pragma once

#include <cstdint>

#include "recio/format_parse.h"
#include "text/real_rounding.h"

namespace recio {

// Iw.m: blanks, a "-" (or "+" when plus), the decimal digits padded with zeros to m.
// Plain Iw passes m = 1; m = 0 writes w blanks for a zero value; m > w is asterisks.
int32_t edit_I(char *buffer, int32_t w, int32_t m, int64_t value, bool plus);

// Ow.m (base 8) and Zw.m (base 16): the low size bytes (1, 2, 4 or 8; any other as 2)
// of value as an unsigned integer, upper-case digits, never a sign; m as for I.
int32_t edit_O(char *buffer, int32_t w, int32_t m, int64_t value, int32_t size);
int32_t edit_Z(char *buffer, int32_t w, int32_t m, int64_t value, int32_t size);

// Fw.d: x times 10^k rounded to d decimals; the leading zero gives way only when that
// makes the field fit, and a field with no digit is asterisks. A value that the scale
// factor carries beyond the doubles is asterisks.
int32_t edit_F(char *buffer, int32_t w, int32_t d, double x, int32_t k, bool plus);

// Ew.d (e < 0), Ew.dEe (e >= 0) and Dw.d (letter 'D', e < 0): the decimal point shifted
// by k over the exact digits; asterisks outside -d < k <= 0 or 0 < k < d+2.
int32_t edit_E(char *buffer, int32_t w, int32_t d, int32_t e, char letter, double x, int32_t k,
               bool plus);

// Gw.d (e < 0) and Gw.dEe: the F form followed by 4 (or e+2) blanks when |x| rounded
// to d digits lies in [0.1, 10^d) or is zero, k ignored there; else the E form.
int32_t edit_G(char *buffer, int32_t w, int32_t d, int32_t e, double x, int32_t k, bool plus);

// Lw: w-1 blanks, then T or F.
int32_t edit_L(char *buffer, int32_t w, bool value);

// The output field of an I, IM, O, OM, Z or ZM operation (p1 w, p2 m) for an integer
// element of size bytes; any other kind writes nothing and returns 0.
int32_t write_integer_edit(char *buffer, const syl &op, int64_t value, int32_t size, bool plus);

// The output field of an F, E, EE, D, G or GE operation (p1 w, p2 d, p3 e) under the
// scale factor k; any other kind writes nothing and returns 0. A float is widened
// exactly, so its digits are those of its own value (E15.9 of 0.1f is 0.100000001E+00).
int32_t write_real_edit(char *buffer, const syl &op, double x, int32_t k, bool plus);
inline int32_t write_real_edit(char *buffer, const syl &op, float x, int32_t k, bool plus) {
    return write_real_edit(buffer, op, static_cast<double>(x), k, plus);
}

}  // namespace recio

namespace recio {

// Bw.m: as O and Z, in binary digits.
int32_t edit_B(char *buffer, int32_t w, int32_t m, int64_t value, int32_t size);

// ESw.d (e < 0) and ESw.dEe: one nonzero digit before the point and d after, the
// exponent as E writes it; the scale factor has no effect.
int32_t edit_ES(char *buffer, int32_t w, int32_t d, int32_t e, double x, bool plus);

// ENw.d (e < 0) and ENw.dEe: an exponent that is a multiple of 3, one to three digits
// before the point and d after.
int32_t edit_EN(char *buffer, int32_t w, int32_t d, int32_t e, double x, bool plus);

// The longest text of a minimal field below: a sign, the 309 digits before the point of
// the largest double, the point and up to 720 digits.
constexpr int32_t minimal_field_max = 1040;
// The most decimals a minimal real field converts; G0.d beyond writes as this d, F0.d
// beyond writes zeros for the rest (the text function's trailing zeros).
constexpr int32_t minimal_decimals_max = 720;

// The minimal digits of I0.m, B0.m, O0.m and Z0.m (base 10, 2, 8 or 16) of an integer
// element of size bytes: the sign (decimal only: "-", or "+" when plus; 0 when none),
// and the digits, which end at the end of buffer; m pads them with zeros (the caller
// writes the zeros). m = 0 with a zero value leaves no digit. Returns the first digit.
char *minimal_integer_digits(char (&buffer)[72], int64_t value, int32_t size, int base, bool plus,
                             int32_t m, char &sign);

// F0.d: x times 10^k with d decimals, no blanks, the leading zero left out unless it is
// the only digit; "Inf", "-Inf" or "NaN" for the non-finite. Returns the length written
// into buffer (minimal_field_max bytes); trailing_zeros more zeros follow it.
int32_t edit_F0(char *buffer, int32_t d, double x, int32_t k, bool plus, int64_t &trailing_zeros,
                real_rounding mode = real_rounding::nearest);

// G0 and G0.d (d < 0: 17 digits for a double, 9 for a float) of a real: the F form
// without blanks when |x| rounded to d digits lies in [0.1, 10^d) or is zero, else the
// E form with the exponent's digits alone (E+6, E-300); the leading zero gives way where
// the F text is longer than 25 characters (16 for a float). Returns the length written
// into buffer (minimal_field_max bytes).
int32_t edit_G0(char *buffer, int32_t d, double x, int32_t k, bool plus, bool single,
                real_rounding mode = real_rounding::nearest);

// F0.d and G0, G0.d of a finite x, rounded to nearest, without a scale factor, when the
// rounding is at hand (d <= fast_digits_max; G0 of a value other than zero): the text
// edit_F0 and edit_G0 write, into out, which needs 64 bytes. -1 with nothing counted
// otherwise.
int32_t minimal_fixed_at_once(char *out, int32_t d, double x, bool plus);
int32_t minimal_general_at_once(char *out, int32_t d, double x, bool plus, bool single);

// The output field of an ES, ESE, EN or ENE operation (p1 w, p2 d, p3 e); any other kind
// writes nothing and returns 0. write_real_edit takes these kinds too.
int32_t scientific_edit(char *buffer, const syl &op, double x, bool plus);

// write_real_edit rounded as mode says, exactly, from the
// binary value; the default rounding writes what write_real_edit writes.
int32_t write_real_edit(char *buffer, const syl &op, double x, int32_t k, bool plus,
                        real_rounding mode);

}  // namespace recio
