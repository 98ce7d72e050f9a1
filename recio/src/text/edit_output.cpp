#include "text/edit_output.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "text/decimal_rounding.h"
#include "text/fixed_text.h"
#include "text/number_text.h"

namespace recio {

namespace {

// Significant digits converted; a double's exact expansion has at most 767, so the
// digits beyond are zeros.
constexpr int32_t digits_max = 800;

void fill(char *out, int64_t count, char c) {
    if (count > 0) std::memset(out, c, static_cast<std::size_t>(count));
}

int32_t stars(char *out, int32_t w) {
    fill(out, w, '*');
    return w;
}

// The bits of an element of size bytes as an unsigned integer.
uint64_t element_bits(int64_t value, int32_t size) {
    const auto bits = static_cast<uint64_t>(value);
    switch (size) {
    case 1:
        return bits & 0xFFu;
    case 4:
        return bits & 0xFFFF'FFFFu;
    case 8:
        return bits;
    default:
        return bits & 0xFFFFu;
    }
}

// Lays out blanks, the sign, zeros up to m digits and the digits, or asterisks.
int32_t place_integer(char *out, int32_t w, int32_t m, const char *digits, int32_t count,
                      bool zero, char sign) {
    if (w <= 0) return 0;
    if (m > w) return stars(out, w);
    if (m == 0 && zero) {
        fill(out, w, ' ');
        return w;
    }
    const int32_t shown = std::max(count, m);
    const int32_t need = shown + (sign != 0 ? 1 : 0);
    if (need > w) return stars(out, w);
    char *p = out;
    fill(p, w - need, ' ');
    p += w - need;
    if (sign != 0) *p++ = sign;
    fill(p, shown - count, '0');
    p += shown - count;
    std::memcpy(p, digits, static_cast<std::size_t>(count));
    return w;
}

int32_t edit_base(char *out, int32_t w, int32_t m, int64_t value, int32_t size, int base) {
    const uint64_t bits = element_bits(value, size);
    char digits[64];  // 64 binary digits at most
    const char *end = std::to_chars(digits, digits + sizeof digits, bits, base).ptr;
    for (char *p = digits; p < end; ++p)
        if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
    return place_integer(out, w, m, digits, static_cast<int32_t>(end - digits), bits == 0, 0);
}

// Infinity and NaN in every real edit: "Infinity" when it fits with its sign, else
// "Inf", else asterisks; "NaN" never signed.
int32_t edit_nonfinite(char *out, int32_t w, double x, bool plus) {
    if (w <= 0) return 0;
    const char *text = "NaN";
    int32_t length = 3;
    char sign = 0;
    if (std::isinf(x)) {
        sign = x < 0 ? '-' : plus ? '+' : 0;
        const int32_t signs = sign != 0 ? 1 : 0;
        if (w >= 8 + signs) {
            text = "Infinity";
            length = 8;
        } else {
            text = "Inf";
        }
        length += signs;
    }
    if (length > w) return stars(out, w);
    fill(out, w - length, ' ');
    char *p = out + (w - length);
    if (sign != 0) *p++ = sign;
    std::memcpy(p, text, static_cast<std::size_t>(sign != 0 ? length - 1 : length));
    return w;
}

// The first min(n, digits_max) significant digits of ax > 0 rounded to n digits, ties
// to even, in buffer from digits on, and the exponent ex with ax ~ 0.ddd x 10^ex.
// Returns the count written.
[[gnu::always_inline]] inline int32_t leading_digits(
    char (&buffer)[digits_max], const char *&digits, double ax, int32_t n, int32_t &ex,
    magnitude_rounding r = magnitude_rounding::nearest_even) {
    const int32_t kept = std::min(n, digits_max);
    digits = r == magnitude_rounding::nearest_even ? significant_digits(buffer, ax, kept, ex)
                                                   : significant_digits_rounded(buffer, ax, kept, ex, r);
    ++ex;
    return kept;
}

// The length of the exponent part of E and D: the letter, a sign and e digits (e >= 0),
// or for Ew.d the letter, a sign and two digits, or a sign and three digits without the
// letter beyond 99. 0 when the exponent does not fit in that or in w.
int32_t exponent_length(uint64_t magnitude, int32_t e, int32_t w) {
    if (e < 0) return magnitude > 999 ? 0 : 4;
    int32_t count = 1;
    for (uint64_t m = magnitude; m > 9; m /= 10) ++count;
    return count > e || e > w ? 0 : e + 2;
}

// Writes the exponent part whose length exponent_length gave.
void put_exponent(char *p, int64_t exponent, uint64_t magnitude, int32_t e, char letter) {
    int32_t width = e;
    if (e < 0) {
        width = magnitude > 99 ? 3 : 2;
        if (width == 2) *p++ = letter;
    } else {
        *p++ = letter;
    }
    *p++ = exponent < 0 ? '-' : '+';
    for (int32_t i = width - 1; i >= 0; --i, magnitude /= 10)
        p[i] = static_cast<char>('0' + magnitude % 10);
}

// Copies digits [from, to) of the n significant digits, zeros beyond those converted.
char *put_digits(char *p, const char *digits, int32_t kept, int32_t from, int32_t to) {
    const int32_t copied = std::clamp(kept - from, 0, to - from);
    if (copied > 0) std::memcpy(p, digits + from, static_cast<std::size_t>(copied));
    fill(p + copied, to - from - copied, '0');
    return p + (to - from);
}

// The F field of a finite x without a scale factor, laid out straight from one exact
// rounding, when that rounding is at hand and the field fits without giving up its
// leading zero; false with nothing written otherwise.
bool fixed_field_at_once(char *out, int32_t w, int32_t d, double x, bool plus) {
    if (d > fast_digits_max) return false;  // more decimals than a scaled rounding has
    uint64_t scaled;
    if (!scaled_integer(std::fabs(x), d, scaled)) return false;
    char digits[24];
    char *const end = digits + sizeof digits;
    const char *const first = decimal_text(end, scaled);
    const auto count = static_cast<int32_t>(end - first);
    const int32_t whole = count > d ? count - d : 1;  // a lone zero before the point
    const bool negative = std::signbit(x) && scaled != 0;  // never a negative zero
    const bool sign = negative || plus;
    if ((sign ? 1 : 0) + whole + 1 + d > w) return false;
    char *p = out + (w - d);
    if (count >= d) {
        std::memcpy(p, end - d, static_cast<std::size_t>(d));
    } else {
        fill(p, d - count, '0');
        std::memcpy(p + (d - count), first, static_cast<std::size_t>(count));
    }
    *--p = '.';
    if (count > d) {
        p -= whole;
        std::memcpy(p, first, static_cast<std::size_t>(whole));
    } else {
        *--p = '0';
    }
    if (sign) *--p = negative ? '-' : '+';
    fill(out, p - out, ' ');
    return true;
}

// The F field of a finite x, or false when it does not fit in w; rounded as r says
// where directed, else to nearest.
template <bool directed>
bool fixed_field_t(char *out, int32_t w, int32_t d, double x, int32_t k, bool plus,
                   magnitude_rounding given) {
    const magnitude_rounding r = directed ? given : magnitude_rounding::nearest_even;
    if (!directed && k == 0 && fixed_field_at_once(out, w, d, x, plus)) return true;
    int64_t zeros = 0;
    if (d > fixed_precision_max) {
        zeros = d - fixed_precision_max;
        d = fixed_precision_max;
    }
    bool negative = std::signbit(x);
    double ax = std::fabs(x);
    // Repeated multiplication, as the scale factor asks.
    for (int32_t i = k; i > 0 && ax != 0 && std::isfinite(ax); --i) ax *= 10;
    for (int32_t i = k; i < 0 && ax != 0 && std::isfinite(ax); ++i) ax *= 0.1;
    if (!std::isfinite(ax)) return false;
    char text[fixed_text_max];
    const int32_t t = r == magnitude_rounding::nearest_even ? fixed_text(text, ax, d)
                                                            : fixed_text_rounded(text, ax, d, r);
    // Never a negative zero: the minus goes when every shown digit is zero.
    if (negative && std::all_of(text, text + t, [](char c) { return c == '0' || c == '.'; }))
        negative = false;
    const bool sign = negative || plus;
    int64_t n = t + zeros + (sign ? 1 : 0);
    int32_t skip = 0;
    if (n > w) {
        // The leading zero gives way when that makes the value fit and a digit stays.
        if (text[0] != '0' || n - 1 > w || (t == 2 && zeros == 0)) return false;
        skip = 1;
        --n;
    }
    char *p = out;
    fill(p, w - n, ' ');
    p += w - n;
    if (sign) *p++ = negative ? '-' : '+';
    std::memcpy(p, text + skip, static_cast<std::size_t>(t - skip));
    fill(p + (t - skip), zeros, '0');
    return true;
}

bool fixed_field(char *out, int32_t w, int32_t d, double x, int32_t k, bool plus) {
    return fixed_field_t<false>(out, w, d, x, k, plus, magnitude_rounding::nearest_even);
}

bool fixed_field_rounded(char *out, int32_t w, int32_t d, double x, int32_t k, bool plus,
                         magnitude_rounding r) {
    return fixed_field_t<true>(out, w, d, x, k, plus, r);
}

}  // namespace

int32_t edit_I(char *out, int32_t w, int32_t m, int64_t value, bool plus) {
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const char sign = value < 0 ? '-' : plus ? '+' : 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Iw of up to seven digits and a sign, or eight without, in a field of eight or
        // more: the last eight characters are made in one word, blanks before them.
        if (m == 1 && w >= 8 && magnitude < (sign != 0 ? 10000000u : 100000000u)) {
            int32_t count;
            uint64_t last = right_aligned_digits(static_cast<uint32_t>(magnitude), count);
            if (sign != 0) {
                const int shift = 8 * (7 - count);
                last = (last & ~(uint64_t{0xFF} << shift)) |
                       uint64_t{static_cast<unsigned char>(sign)} << shift;
            }
            if (w > 16) {
                fill(out, w - 8, ' ');
            } else if (w > 8) {
                const uint64_t blanks = 0x2020202020202020u;
                std::memcpy(out, &blanks, sizeof blanks);
            }
            std::memcpy(out + (w - 8), &last, sizeof last);
            return w;
        }
    }
    char digits[24];
    char *const end = digits + sizeof digits;
    const char *const first = decimal_text(end, magnitude);
    const auto count = static_cast<int32_t>(end - first);
    if (m == 1 && count + (sign != 0 ? 1 : 0) <= w) {  // Iw, when it fits: the usual field
        char *p = out + (w - count);
        std::memcpy(p, first, static_cast<std::size_t>(count));
        if (sign != 0) *--p = sign;
        fill(out, p - out, ' ');
        return w;
    }
    return place_integer(out, w, m, first, count, value == 0, sign);
}

int32_t edit_O(char *out, int32_t w, int32_t m, int64_t value, int32_t size) {
    return edit_base(out, w, m, value, size, 8);
}

int32_t edit_Z(char *out, int32_t w, int32_t m, int64_t value, int32_t size) {
    return edit_base(out, w, m, value, size, 16);
}

int32_t edit_F(char *out, int32_t w, int32_t d, double x, int32_t k, bool plus) {
    if (w <= 0) return 0;
    if (!std::isfinite(x)) return edit_nonfinite(out, w, x, plus);
    return fixed_field(out, w, d, x, k, plus) ? w : stars(out, w);
}

namespace {

// Ew.d and Dw.d of a finite x other than zero without a scale factor, laid out straight
// from its d digits when they come at hand, the exponent has two digits and the field
// fits with its leading zero: [blanks][sign]0.ddd(letter)(sign)xx. False with nothing
// written otherwise.
bool exponent_field_at_once(char *out, int32_t w, int32_t d, char letter, double x, bool plus) {
    const double ax = std::fabs(x);
    if (ax == 0 || d < 1 || d > fast_digits_max) return false;
    const bool sign = x < 0 || plus;
    if ((sign ? 1 : 0) + 2 + d + 4 > w) return false;
    char buffer[24];
    int32_t ex;
    const char *const digits = significant_digits(buffer, ax, d, ex);
    const int32_t exponent = ex + 1;  // 0.ddd x 10^exponent
    if (exponent > 99 || exponent < -99) return false;
    char *p = out + (w - 4);
    p[0] = letter;
    p[1] = exponent < 0 ? '-' : '+';
    const int32_t magnitude = exponent < 0 ? -exponent : exponent;
    p[2] = static_cast<char>('0' + magnitude / 10);
    p[3] = static_cast<char>('0' + magnitude % 10);
    p -= d;
    std::memcpy(p, digits, static_cast<std::size_t>(d));
    *--p = '.';
    *--p = '0';
    if (sign) *--p = x < 0 ? '-' : '+';
    fill(out, p - out, ' ');
    return true;
}

}  // namespace

namespace {

// Ew.d, Ew.dEe and Dw.d, rounded as r says where directed, else to nearest.
template <bool directed>
int32_t exponent_field_t(char *out, int32_t w, int32_t d, int32_t e, char letter, double x,
                         int32_t k, bool plus, magnitude_rounding given) {
    const magnitude_rounding r = directed ? given : magnitude_rounding::nearest_even;
    if (w <= 0) return 0;
    if (!std::isfinite(x)) return edit_nonfinite(out, w, x, plus);
    if (!directed && k == 0 && e < 0 && exponent_field_at_once(out, w, d, letter, x, plus))
        return w;
    // d >= w never fits (the point and the exponent come besides the d places).
    if (d >= w || (d == 0 ? k != 1 : (k <= -d || int64_t{k} >= int64_t{d} + 2)))
        return stars(out, w);
    const int32_t n = k > 0 ? d + 1 : d + k;  // significant digits shown, at least 1
    const double ax = std::fabs(x);
    char buffer[digits_max];
    const char *digits = buffer;
    int32_t kept = 0;
    int64_t exponent = 0;
    bool negative = false;
    if (ax != 0) {
        int32_t ex;
        kept = leading_digits(buffer, digits, ax, n, ex, r);
        exponent = int64_t{ex} - k;
        negative = x < 0;
    }
    const uint64_t magnitude = exponent < 0 ? 0u - static_cast<uint64_t>(exponent)
                                            : static_cast<uint64_t>(exponent);
    const int32_t elength = exponent_length(magnitude, e, w);
    if (elength == 0) return stars(out, w);
    const int32_t before = k > 0 ? k : 0;
    const int32_t after = k > 0 ? d - k + 1 : d;
    const bool sign = negative || plus;
    int32_t lead = k > 0 ? 0 : 1;
    int64_t need = int64_t{sign ? 1 : 0} + lead + before + 1 + after + elength;
    if (need > w) {
        if (lead == 0 || need - 1 > w) return stars(out, w);
        lead = 0;
        --need;
    }
    char *p = out;
    fill(p, w - need, ' ');
    p += w - need;
    if (sign) *p++ = negative ? '-' : '+';
    if (lead != 0) *p++ = '0';
    p = put_digits(p, digits, kept, 0, before);
    *p++ = '.';
    if (k <= 0) {
        fill(p, -k, '0');
        p = put_digits(p - k, digits, kept, 0, n);
    } else {
        p = put_digits(p, digits, kept, before, n);
    }
    put_exponent(p, exponent, magnitude, e, letter);
    return w;
}

// Gw.d and Gw.dEe, rounded as r says where directed, else to nearest.
template <bool directed>
int32_t general_field_t(char *out, int32_t w, int32_t d, int32_t e, double x, int32_t k,
                        bool plus, magnitude_rounding given) {
    const magnitude_rounding r = directed ? given : magnitude_rounding::nearest_even;
    if (w <= 0) return 0;
    if (!std::isfinite(x)) return edit_nonfinite(out, w, x, plus);
    if (d == 0) return exponent_field_t<directed>(out, w, d, e, 'E', x, k, plus, r);
    int32_t s = 1;  // the decimal places of |x| rounded to d digits; 1 for zero
    if (x != 0) {
        char buffer[digits_max];
        const char *digits;
        leading_digits(buffer, digits, std::fabs(x), d, s, r);
    }
    if (s < 0 || s > d) return exponent_field_t<directed>(out, w, d, e, 'E', x, k, plus, r);
    const int64_t blanks = e < 0 ? 4 : int64_t{e} + 2;
    if (w - blanks <= 0) return stars(out, w);
    const auto width = static_cast<int32_t>(w - blanks);
    const bool fits = directed ? fixed_field_rounded(out, width, d - s, x, 0, plus, r)
                               : fixed_field(out, width, d - s, x, 0, plus);
    if (!fits) return stars(out, w);
    fill(out + width, blanks, ' ');
    return w;
}

}  // namespace

int32_t edit_E(char *out, int32_t w, int32_t d, int32_t e, char letter, double x, int32_t k,
               bool plus) {
    return exponent_field_t<false>(out, w, d, e, letter, x, k, plus, magnitude_rounding::nearest_even);
}

int32_t edit_G(char *out, int32_t w, int32_t d, int32_t e, double x, int32_t k, bool plus) {
    return general_field_t<false>(out, w, d, e, x, k, plus, magnitude_rounding::nearest_even);
}

int32_t edit_L(char *out, int32_t w, bool value) {
    if (w <= 0) return 0;
    fill(out, w - 1, ' ');
    out[w - 1] = value ? 'T' : 'F';
    return w;
}

int32_t write_integer_edit(char *out, const syl &op, int64_t value, int32_t size, bool plus) {
    switch (op.op) {
    case syl_kind::I:
        return edit_I(out, op.p1, 1, value, plus);
    case syl_kind::IM:
        return edit_I(out, op.p1, op.p2, value, plus);
    case syl_kind::O:
        return edit_O(out, op.p1, 1, value, size);
    case syl_kind::OM:
        return edit_O(out, op.p1, op.p2, value, size);
    case syl_kind::Z:
        return edit_Z(out, op.p1, 1, value, size);
    case syl_kind::ZM:
        return edit_Z(out, op.p1, op.p2, value, size);
    case syl_kind::B:
        return edit_B(out, op.p1, 1, value, size);
    case syl_kind::BM:
        return edit_B(out, op.p1, op.p2, value, size);
    default:
        return 0;
    }
}

int32_t write_real_edit(char *out, const syl &op, double x, int32_t k, bool plus) {
    switch (op.op) {
    case syl_kind::F:
        return edit_F(out, op.p1, op.p2, x, k, plus);
    case syl_kind::E:
        return edit_E(out, op.p1, op.p2, -1, 'E', x, k, plus);
    case syl_kind::EE:
        return edit_E(out, op.p1, op.p2, op.p3, 'E', x, k, plus);
    case syl_kind::D:
        return edit_E(out, op.p1, op.p2, -1, 'D', x, k, plus);
    case syl_kind::G:
        return edit_G(out, op.p1, op.p2, -1, x, k, plus);
    case syl_kind::GE:
        return edit_G(out, op.p1, op.p2, op.p3, x, k, plus);
    default:
        return scientific_edit(out, op, x, plus);
    }
}

}  // namespace recio

namespace recio {

namespace {

// The exponent of the value rounded to n significant digits in 0.ddd x 10^exponent.
int32_t rounded_exponent(double ax, int32_t n,
                         magnitude_rounding r = magnitude_rounding::nearest_even) {
    char buffer[digits_max];
    const char *digits;
    int32_t ex = 0;
    leading_digits(buffer, digits, ax, n, ex, r);
    return ex;
}

// The field of ES and EN: before digits before the point (the rounding's), d after,
// the exponent part as E writes it; asterisks where it does not fit.
int32_t place_scientific(char *out, int32_t w, int32_t d, int32_t e, double x, bool plus,
                         int32_t before, int64_t exponent, const char *digits, int32_t kept) {
    const uint64_t magnitude = exponent < 0 ? 0u - static_cast<uint64_t>(exponent)
                                            : static_cast<uint64_t>(exponent);
    const int32_t elength = exponent_length(magnitude, e, w);
    if (elength == 0) return stars(out, w);
    const bool negative = x < 0;
    const bool sign = negative || plus;
    const int64_t need = int64_t{sign ? 1 : 0} + before + 1 + d + elength;
    if (need > w) return stars(out, w);
    char *p = out;
    fill(p, w - need, ' ');
    p += w - need;
    if (sign) *p++ = negative ? '-' : '+';
    p = put_digits(p, digits, kept, 0, before);
    *p++ = '.';
    p = put_digits(p, digits, kept, before, before + d);
    put_exponent(p, exponent, magnitude, e, 'E');
    return w;
}

}  // namespace

int32_t edit_B(char *out, int32_t w, int32_t m, int64_t value, int32_t size) {
    if constexpr (std::endian::native == std::endian::little) {
        // Eight digits at a time: the bits of each byte spread one to a byte, the most
        // significant first (the multiplication's copies of the byte never overlap).
        const uint64_t bits = element_bits(value, size);
        const int32_t count = bits == 0 ? 1 : 64 - std::countl_zero(bits);
        char digits[64];
        for (int32_t at = 64 - (count + 7) / 8 * 8; at < 64; at += 8) {
            const uint64_t byte = (bits >> (56 - at)) & 0xFFu;
            const uint64_t spread = ((byte * 0x8040201008040201u) & 0x8080808080808080u) >> 7;
            const uint64_t text = spread | 0x3030303030303030u;
            std::memcpy(digits + at, &text, sizeof text);
        }
        return place_integer(out, w, m, digits + 64 - count, count, bits == 0, 0);
    }
    return edit_base(out, w, m, value, size, 2);
}

namespace {

// The group of three of a decimal exponent: the largest multiple of 3 not above it.
int32_t group_of(int32_t ex) { return ex >= 0 ? ex / 3 * 3 : -((-ex + 2) / 3 * 3); }

// ESw.d and ENw.d (w > 0) of a finite x other than zero rounded to nearest, laid out
// straight from its digits when they come at hand and the exponent has two digits:
// [blanks][sign]d..d.ddd E(sign)xx, or asterisks where that does not fit. False with
// nothing written otherwise.
[[gnu::always_inline]] inline bool scientific_at_once(char *out, int32_t w, int32_t d, double x,
                                                      bool plus, bool engineering) {
    const double ax = std::fabs(x);
    if (ax == 0 || d < 0 || d + 3 > fast_digits_max) return false;
    char buffer[24];
    int32_t exponent;
    int32_t before = 1;
    bool carried = false;  // the digits are 1 and zeros, one fewer than the field shows
    const char *digits;
    if (engineering) {
        digits = engineering_digits(buffer, ax, d, exponent, before, carried);
        if (digits == nullptr) return false;
    } else {
        digits = significant_digits(buffer, ax, d + 1, exponent);
    }
    if (exponent > 99 || exponent < -99) return false;
    const bool sign = x < 0 || plus;
    if ((sign ? 1 : 0) + before + 1 + d + 4 > w) {
        stars(out, w);
        return true;
    }
    char *p = out + (w - 4);
    p[0] = 'E';
    p[1] = exponent < 0 ? '-' : '+';
    const int32_t magnitude = exponent < 0 ? -exponent : exponent;
    p[2] = static_cast<char>('0' + magnitude / 10);
    p[3] = static_cast<char>('0' + magnitude % 10);
    char *q = p - (before + d + 1);
    if (carried) {
        fill(q, before + d + 1, '0');
        q[0] = '1';
    } else {
        q[0] = digits[0];
        if (before > 1) q[1] = digits[1];
        if (before > 2) q[2] = digits[2];
        std::memcpy(q + before + 1, digits + before, static_cast<std::size_t>(d));
    }
    q[before] = '.';
    if (sign) *--q = x < 0 ? '-' : '+';
    fill(out, q - out, ' ');
    return true;
}

int32_t scientific_field(char *out, int32_t w, int32_t d, int32_t e, double x, bool plus,
                         magnitude_rounding r) {
    if (w <= 0) return 0;
    if (!std::isfinite(x)) return edit_nonfinite(out, w, x, plus);
    if (d >= w) return stars(out, w);
    const double ax = std::fabs(x);
    if (ax == 0) return place_scientific(out, w, d, e, 0.0, plus, 1, 0, "0", 1);
    char buffer[digits_max];
    const char *digits;
    int32_t ex;
    const int32_t kept = leading_digits(buffer, digits, ax, d + 1, ex, r);
    return place_scientific(out, w, d, e, x, plus, 1, int64_t{ex} - 1, digits, kept);
}

int32_t engineering_field(char *out, int32_t w, int32_t d, int32_t e, double x, bool plus,
                          magnitude_rounding r) {
    if (w <= 0) return 0;
    if (!std::isfinite(x)) return edit_nonfinite(out, w, x, plus);
    if (d >= w) return stars(out, w);
    const double ax = std::fabs(x);
    if (ax == 0) return place_scientific(out, w, d, e, 0.0, plus, 1, 0, "0", 1);
    // The decade of ax (ax ~ d.ddd x 10^ex) sets the group of three and the place the
    // rounding keeps; a carry adds a digit before the point, or at 1000 starts the next
    // group.
    const int32_t ex = decimal_exponent(ax);
    const int32_t group = group_of(ex);
    int32_t before = ex - group + 1;
    char buffer[digits_max];
    const char *digits;
    int32_t got;
    const int32_t kept = leading_digits(buffer, digits, ax, before + d, got, r);
    int64_t exponent = group;
    if (got - 1 > ex) {
        if (before == 3) {
            before = 1;
            exponent += 3;
        } else {
            ++before;
        }
    }
    return place_scientific(out, w, d, e, x, plus, before, exponent, digits, kept);
}

}  // namespace

int32_t edit_ES(char *out, int32_t w, int32_t d, int32_t e, double x, bool plus) {
    if (w > 0 && e < 0 && std::isfinite(x) && scientific_at_once(out, w, d, x, plus, false)) return w;
    return scientific_field(out, w, d, e, x, plus, magnitude_rounding::nearest_even);
}

int32_t edit_EN(char *out, int32_t w, int32_t d, int32_t e, double x, bool plus) {
    if (w > 0 && e < 0 && std::isfinite(x) && scientific_at_once(out, w, d, x, plus, true)) return w;
    return engineering_field(out, w, d, e, x, plus, magnitude_rounding::nearest_even);
}

int32_t scientific_edit(char *out, const syl &op, double x, bool plus) {
    const int32_t w = op.p1, d = op.p2;
    const bool engineering = op.op == syl_kind::EN || op.op == syl_kind::ENE;
    if (!engineering && op.op != syl_kind::ES && op.op != syl_kind::ESE) return 0;
    const int32_t e = op.op == syl_kind::ESE || op.op == syl_kind::ENE ? op.p3 : -1;
    // The usual field first, with its layout straight from the digits.
    if (w > 0 && e < 0 && std::isfinite(x) && scientific_at_once(out, w, d, x, plus, engineering))
        return w;
    return engineering ? engineering_field(out, w, d, e, x, plus, magnitude_rounding::nearest_even)
                       : scientific_field(out, w, d, e, x, plus, magnitude_rounding::nearest_even);
}

char *minimal_integer_digits(char (&buffer)[72], int64_t value, int32_t size, int base, bool plus,
                             int32_t m, char &sign) {
    char *const end = buffer + sizeof buffer;
    sign = 0;
    if (base == 10) {
        const uint64_t magnitude =
            value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        if (m == 0 && magnitude == 0) return end;
        sign = value < 0 ? '-' : plus ? '+' : 0;
        return decimal_text(end, magnitude);
    }
    const uint64_t bits = element_bits(value, size);
    if (m == 0 && bits == 0) return end;
    char *const first = std::to_chars(buffer, end, bits, base).ptr;
    const auto count = first - buffer;
    std::memmove(end - count, buffer, static_cast<std::size_t>(count));
    for (char *p = end - count; p < end; ++p)
        if (*p >= 'a') *p = static_cast<char>(*p - 'a' + 'A');
    return end - count;
}

namespace {

// Inf, -Inf, +Inf or NaN, the text of a minimal field.
int32_t minimal_nonfinite(char *out, double x, bool plus) {
    char *p = out;
    if (std::isnan(x)) {
        std::memcpy(p, "NaN", 3);
        return 3;
    }
    if (x < 0) *p++ = '-';
    else if (plus) *p++ = '+';
    std::memcpy(p, "Inf", 3);
    return static_cast<int32_t>(p + 3 - out);
}

// The minimal F text of ax with d decimals (d <= minimal_decimals_max), sign first; the
// leading zero kept (it goes where the caller says). Returns the length.
int32_t minimal_fixed_text(char *out, int32_t d, double x, double ax, bool plus,
                           magnitude_rounding r) {
    char text[fixed_text_max];
    const int32_t t = fixed_text_rounded(text, ax, std::min(d, fixed_precision_max), r);
    const bool shown_zero = std::all_of(text, text + t, [](char c) { return c == '0' || c == '.'; });
    const bool negative = std::signbit(x) && !shown_zero;
    char *p = out;
    if (negative) *p++ = '-';
    else if (plus) *p++ = '+';
    std::memcpy(p, text, static_cast<std::size_t>(t));
    p += t;
    if (d > fixed_precision_max) {
        fill(p, d - fixed_precision_max, '0');
        p += d - fixed_precision_max;
    }
    return static_cast<int32_t>(p - out);
}

// Drops the zero before the point of a minimal text when a digit follows the point.
int32_t drop_leading_zero(char *out, int32_t length) {
    const int32_t at = (out[0] == '-' || out[0] == '+') ? 1 : 0;
    if (length - at > 2 && out[at] == '0' && out[at + 1] == '.') {
        std::memmove(out + at, out + at + 1, static_cast<std::size_t>(length - at - 1));
        return length - 1;
    }
    return length;
}

}  // namespace

int32_t minimal_fixed_at_once(char *out, int32_t d, double x, bool plus) {
    if (d < 0 || d > fast_digits_max || !std::isfinite(x)) return -1;
    uint64_t scaled;
    if (!scaled_integer(std::fabs(x), d, scaled)) return -1;
    // Zeros before the digits, so that the d decimals are the last d bytes whatever
    // the count; the copies are of a fixed size, the bytes past the text not counted.
    char digits[48];
    std::memset(digits, '0', sizeof digits);
    char *const end = digits + 24;
    const char *const first = decimal_text(end, scaled);
    const auto count = static_cast<int32_t>(end - first);
    char *p = out;
    if (std::signbit(x) && scaled != 0) *p++ = '-';  // never a negative zero
    else if (plus) *p++ = '+';
    // A zero alone before the point stays only without decimals.
    const int32_t whole = count > d ? count - d : 0;
    std::memcpy(p, first, 24);
    p += whole;
    *p++ = '.';
    std::memcpy(p, end - d, 24);
    return static_cast<int32_t>(p + d - out);
}

int32_t minimal_general_at_once(char *out, int32_t d, double x, bool plus, bool single) {
    if (d < 0) d = single ? 9 : 17;
    const double ax = std::fabs(x);
    if (d < 1 || d > fast_digits_max || !std::isfinite(x) || ax == 0) return -1;
    char buffer[48];
    int32_t ex;
    const char *const digits = significant_digits(buffer, ax, d, ex);
    const int32_t s = ex + 1;  // the rounded value is 0.ddd x 10^s
    const int32_t keeps_zero = single ? 16 : 25;
    char *p = out;
    if (std::signbit(x)) *p++ = '-';
    else if (plus) *p++ = '+';
    const int32_t sign = static_cast<int32_t>(p - out);
    if (s >= 1 && s <= d) {  // the F form: s digits, the point, the rest
        std::memcpy(p, digits, 24);
        p[s] = '.';
        std::memcpy(p + s + 1, digits + s, 24);
        return sign + d + 1;
    }
    // The F form of a value below 1 or the E form: 0.ddd with the exponent's digits alone;
    // the zero gives way in a text longer than keeps_zero.
    int32_t e = 0;
    uint64_t magnitude = 0;
    if (s != 0) {
        magnitude = s < 0 ? 0u - static_cast<uint64_t>(static_cast<int64_t>(s)) : static_cast<uint64_t>(s);
        e = magnitude > 99 ? 3 : magnitude > 9 ? 2 : 1;
    }
    const int32_t length = sign + 2 + d + (s != 0 ? 2 + e : 0);
    if (length <= keeps_zero) *p++ = '0';
    *p++ = '.';
    std::memcpy(p, digits, 24);
    p += d;
    if (s != 0) {
        *p++ = 'E';
        *p++ = s < 0 ? '-' : '+';
        for (int32_t i = e - 1; i >= 0; --i, magnitude /= 10)
            p[i] = static_cast<char>('0' + magnitude % 10);
        p += e;
    }
    return static_cast<int32_t>(p - out);
}

int32_t edit_F0(char *out, int32_t d, double x, int32_t k, bool plus, int64_t &trailing_zeros,
                real_rounding mode) {
    trailing_zeros = 0;
    const magnitude_rounding r = magnitude_rounding_of(mode, std::signbit(x));
    if (!std::isfinite(x)) return minimal_nonfinite(out, x, plus);
    double ax = std::fabs(x);
    for (int32_t i = k; i > 0 && ax != 0 && std::isfinite(ax); --i) ax *= 10;
    for (int32_t i = k; i < 0 && ax != 0 && std::isfinite(ax); ++i) ax *= 0.1;
    if (!std::isfinite(ax)) return minimal_nonfinite(out, std::signbit(x) ? -ax : ax, plus);
    if (r == magnitude_rounding::nearest_even && k == 0 && d <= fast_digits_max) {
        const int32_t length = minimal_fixed_at_once(out, d, x, plus);
        if (length >= 0) return length;
    }
    if (d > minimal_decimals_max) {
        trailing_zeros = d - minimal_decimals_max;
        d = minimal_decimals_max;
    }
    const int32_t length = minimal_fixed_text(out, d, x, ax, plus, r);
    return drop_leading_zero(out, length);
}

int32_t edit_G0(char *out, int32_t d, double x, int32_t k, bool plus, bool single,
                real_rounding mode) {
    if (mode == real_rounding::nearest && k == 0) {
        const int32_t length = minimal_general_at_once(out, d, x, plus, single);
        if (length >= 0) return length;
    }
    if (!std::isfinite(x)) return minimal_nonfinite(out, x, plus);
    const magnitude_rounding r = magnitude_rounding_of(mode, std::signbit(x));
    const bool given = d >= 0;
    if (!given) d = single ? 9 : 17;
    d = std::min(d, minimal_decimals_max);
    // The leading zero gives way in a text longer than this.
    const int32_t keeps_zero = single ? 16 : 25;
    const double ax = std::fabs(x);
    const int32_t s = ax == 0 ? 1 : rounded_exponent(ax, d, r);
    if (s >= 0 && s <= d) {
        const int32_t length = minimal_fixed_text(out, d - s, x, ax, plus, r);
        return length > keeps_zero ? drop_leading_zero(out, length) : length;
    }
    // The E form in a field wide enough to keep its leading zero, its exponent's digits
    // alone and no exponent at all for 0; then without the blanks before it. Without d,
    // a positive scale factor shows the d digits in all, not d + 1.
    if (!given && k > 0) --d;
    const int32_t n = k > 0 ? d + 1 : d + k;
    int64_t exponent = 0;
    if (n >= 1) exponent = int64_t{rounded_exponent(ax, n, r)} - k;
    int32_t e = 1;
    for (uint64_t m = exponent < 0 ? 0u - static_cast<uint64_t>(exponent) : static_cast<uint64_t>(exponent);
         m > 9; m /= 10)
        ++e;
    const int32_t w = d + 12;
    exponent_field_t<true>(out, w, d, e, 'E', x, k, plus, r);
    int32_t blanks = 0;
    while (blanks < w && out[blanks] == ' ') ++blanks;
    std::memmove(out, out + blanks, static_cast<std::size_t>(w - blanks));
    int32_t length = w - blanks;
    if (exponent == 0 && out[0] != '*') length -= 3;
    return length > keeps_zero ? drop_leading_zero(out, length) : length;
}

int32_t write_real_edit(char *out, const syl &op, double x, int32_t k, bool plus,
                        real_rounding mode) {
    const magnitude_rounding r = magnitude_rounding_of(mode, std::signbit(x));
    switch (op.op) {
    case syl_kind::F:
        if (op.p1 <= 0) return 0;
        if (!std::isfinite(x)) return edit_nonfinite(out, op.p1, x, plus);
        return fixed_field_rounded(out, op.p1, op.p2, x, k, plus, r) ? op.p1 : stars(out, op.p1);
    case syl_kind::E:
        return exponent_field_t<true>(out, op.p1, op.p2, -1, 'E', x, k, plus, r);
    case syl_kind::EE:
        return exponent_field_t<true>(out, op.p1, op.p2, op.p3, 'E', x, k, plus, r);
    case syl_kind::D:
        return exponent_field_t<true>(out, op.p1, op.p2, -1, 'D', x, k, plus, r);
    case syl_kind::G:
        return general_field_t<true>(out, op.p1, op.p2, -1, x, k, plus, r);
    case syl_kind::GE:
        return general_field_t<true>(out, op.p1, op.p2, op.p3, x, k, plus, r);
    case syl_kind::ES:
        return scientific_field(out, op.p1, op.p2, -1, x, plus, r);
    case syl_kind::ESE:
        return scientific_field(out, op.p1, op.p2, op.p3, x, plus, r);
    case syl_kind::EN:
        return engineering_field(out, op.p1, op.p2, -1, x, plus, r);
    case syl_kind::ENE:
        return engineering_field(out, op.p1, op.p2, op.p3, x, plus, r);
    default:
        return 0;
    }
}

}  // namespace recio
