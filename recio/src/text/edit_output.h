// Output fields of the data edits I, O, Z, F, E, D, G and L: pure functions over the
// caller's buffer. Each writes exactly w characters (w >= 0; the buffer holds at least
// w bytes) and returns w; nothing is terminated. An output field never fails: a value
// or a form that cannot be shown is w asterisks.
#pragma once

#include <cstdint>

#include "edited/format_parse.h"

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
