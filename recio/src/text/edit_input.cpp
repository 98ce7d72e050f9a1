#include "text/edit_input.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "text/decimal_scan.h"
#include "text/plain_fields.h"

namespace recio {

namespace {

// Significant digits kept of a real field; the digits beyond only tell whether the
// value lies above the kept ones, which a last digit 1 keeps (no halfway point between
// doubles has more than 767 significant digits).
constexpr int32_t kept_digits = 800;
constexpr int64_t exponent_field_max = 9999;

int32_t element_bit_count(int32_t size) {
    switch (size) {
    case 1:
        return 8;
    case 4:
        return 32;
    case 8:
        return 64;
    default:
        return 16;
    }
}

// A shift by 64 is undefined, so the full width is a case of its own; 16 bits give 0xFFFF.
uint64_t bit_mask(int32_t bits) { return bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1; }

// Only the space character counts as blank; a tab stops the skipping and is then refused by the
// reader.
const char *skip_blanks(const char *p, const char *end) {
    while (p < end && *p == ' ') ++p;
    return p;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// True when [p, end) starts with the lower-case word in either case; p moves past it.
bool take_word(const char *&p, const char *end, std::string_view word) {
    // p stays where it was on a mismatch, so scan_special can try the next word from the same
    // place.
    if (end - p < static_cast<std::ptrdiff_t>(word.size())) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lower(p[i]) != word[i]) return false;
    p += word.size();
    return true;
}

// The digit value of c in base 8 or 16, or -1.
int digit_value(char c, int base) {
    if (base == 2) return c == '0' || c == '1' ? c - '0' : -1;
    if (c >= '0' && c <= '7') return c - '0';
    if (base == 8) return -1;
    if (c >= '8' && c <= '9') return c - '0';
    const char l = lower(c);
    if (l >= 'a' && l <= 'f') return l - 'a' + 10;
    return -1;
}

// One body per base, so that each reads its digits with its base known.
template <int base>
int32_t read_base(std::string_view field, int32_t size, bool blank_zero, int64_t &value) {
    const char *const end = field.data() + field.size();
    const char *p = field.data();
    if constexpr (base == 2) {  // a wide field's blanks eight at a time
        for (uint64_t word; end - p >= 8; p += 8) {
            std::memcpy(&word, p, sizeof word);
            if (word != 0x2020202020202020u) break;
        }
    }
    p = skip_blanks(p, end);
    if (p == end) {
        value = 0;
        return 0;
    }
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    const int32_t bits = element_bit_count(size);
    const uint64_t mask = bit_mask(bits);
    const int shift = base == 2 ? 1 : base == 8 ? 3 : 4;
    uint64_t pattern = 0;
    bool any = false;
    if constexpr (base == 2 && std::endian::native == std::endian::little) {
        // Binary digits eight at a time while they come without a blank: each byte's
        // low bit gathered into one byte by a multiplication whose terms never meet, the
        // first character the most significant; the last few from the field's last eight
        // bytes, the ones before them shifted out.
        constexpr uint64_t ones = 0x0101010101010101u, zeros = 0x3030303030303030u;
        constexpr uint64_t gather = 0x8040201008040201u;
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & ~ones) != zeros) break;
            if (pattern > mask >> 8) return read_unexpected_character;
            pattern = pattern << 8 | ((word & ones) * gather) >> 56;
            any = true;
            p += 8;
        }
        const auto left = static_cast<int>(end - p);
        if (left > 0 && left < 8 && field.size() >= 8) {
            uint64_t word;
            std::memcpy(&word, end - 8, sizeof word);
            const int unread = 8 * (8 - left);
            word >>= unread;
            const uint64_t kept = ~uint64_t{0} >> unread;
            if ((word & ~ones) == (zeros & kept)) {
                if (pattern > mask >> left) return read_unexpected_character;
                pattern = pattern << left | (((word & ones) * gather) >> 56) >> (8 - left);
                any = true;
                p = end;
            }
        }
    }
    for (; p < end; ++p) {
        int digit = 0;
        if (*p == ' ') {
            if (!blank_zero) continue;
        } else if ((digit = digit_value(*p, base)) < 0) {
            return read_unexpected_character;
        }
        any = true;
        if (pattern > mask >> shift) return read_unexpected_character;
        pattern = pattern << shift | static_cast<uint64_t>(digit);
    }
    if (!any) return read_unexpected_character;
    if (negative) pattern = (0 - pattern) & mask;
    if (bits < 64 && (pattern >> (bits - 1)) != 0) pattern |= ~mask;  // the sign bit extends
    value = static_cast<int64_t>(pattern);
    return 0;
}

// A real field taken apart: its significant digits, their decimal exponent and sign.
struct decimal_field {
    char digits[kept_digits + 24];  // room for a sticky digit and an exponent text
    int32_t count = 0;
    int64_t exponent = 0;  // the value is digits x 10^exponent
    bool negative = false;
    enum { number, infinity, nan } kind = number;
};

// INF, INFINITY or NAN with an optional parenthesised text, then blanks only.
int32_t scan_special(const char *p, const char *end, decimal_field &f) {
    if (take_word(p, end, "inf")) {
        // The result is ignored because the ending is optional; a partial one such as INFIN is
        // left in place and fails the check for blanks at the end.
        take_word(p, end, "inity");
        f.kind = decimal_field::infinity;
    } else if (take_word(p, end, "nan")) {
        // The text up to the first closing parenthesis is skipped unread.
        if (p < end && *p == '(') {
            const void *close = std::memchr(p, ')', static_cast<std::size_t>(end - p));
            if (close == nullptr) return read_unexpected_character;
            p = static_cast<const char *>(close) + 1;
        }
        f.kind = decimal_field::nan;
    } else {
        return read_unexpected_character;
    }
    return skip_blanks(p, end) == end ? 0 : read_unexpected_character;
}

// Takes the field apart (see read_real for the forms).
int32_t scan_real(std::string_view field, int32_t d, int32_t k, bool blank_zero,
                  decimal_field &f, bool decimal_comma = false) {
    const char *const end = field.data() + field.size();
    const char *p = skip_blanks(field.data(), end);
    if (p < end && (*p == '+' || *p == '-')) f.negative = *p++ == '-';
    if (const char *q = skip_blanks(p, end); q < end) {
        const char l = lower(*q);
        if (l == 'i' || l == 'n') return scan_special(q, end, f);
    }
    bool point = false;
    bool sticky = false;
    for (; p < end; ++p) {
        char c = *p;
        if (c == ' ') {
            if (!blank_zero) continue;
            c = '0';
        } else if (c == '.' || (c == ',' && decimal_comma)) {
            if (point) return read_unexpected_character;
            point = true;
            continue;
        } else if (c < '0' || c > '9') {
            break;
        }
        if (f.count == 0 && c == '0') {
            if (point) --f.exponent;  // a leading zero only moves the point
        } else if (f.count < kept_digits) {
            f.digits[f.count++] = c;
            if (point) --f.exponent;
        } else {
            sticky = sticky || c != '0';
            if (!point) ++f.exponent;
        }
    }
    bool exponent_seen = false;
    int64_t exponent = 0;
    if (p < end) {
        const char l = lower(*p);
        if (l == 'e' || l == 'd' || l == 'q') {
            p = skip_blanks(p + 1, end);  // blanks right after the letter are skipped
        } else if (*p != '+' && *p != '-') {
            return read_unexpected_character;
        }
        bool exponent_negative = false;
        if (p < end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
        for (; p < end; ++p) {
            char c = *p;
            if (c == ' ') {
                if (!blank_zero) continue;
                c = '0';
            } else if (c < '0' || c > '9') {
                return read_unexpected_character;
            }
            exponent_seen = true;
            exponent = std::min(exponent * 10 + (c - '0'), exponent_field_max + 1);
        }
        if (!exponent_seen || exponent > exponent_field_max) return read_unexpected_character;
        if (exponent_negative) exponent = -exponent;
    }
    if (!point) f.exponent -= d;
    f.exponent += exponent_seen ? exponent : -int64_t{k};
    if (sticky) {
        f.digits[f.count++] = '1';
        --f.exponent;
    }
    return 0;
}

// The value of the (at most 18) digits of f.
uint64_t digits_of(const decimal_field &f) {
    // Cannot wrap for 18 digits, so callers must test the count first, as read_real_as does.
    uint64_t mantissa = 0;
    for (int32_t i = 0; i < f.count; ++i) mantissa = mantissa * 10 + static_cast<unsigned>(f.digits[i] - '0');
    return mantissa;
}

// Compares the decimal of f (count > 0) with the finite y > 0 exactly: -1, 0 or 1.
template <class F>
int compare_exact(const decimal_field &f, F y) {
    // 800 digits after the first hold the expansion of a double and of the midpoint of
    // two doubles whole.
    char text[800 + 16];
    const char *end = std::to_chars(text, text + sizeof text, y, std::chars_format::scientific, 800).ptr;
    const char *e = text + 802;
    int64_t magnitude = 0;
    for (const char *p = e + 2; p < end; ++p) magnitude = magnitude * 10 + (*p - '0');
    const int64_t ey = e[1] == '-' ? -magnitude : magnitude;
    const int64_t px = int64_t{f.count} + f.exponent;  // f = 0.ddd x 10^px
    if (px != ey + 1) return px < ey + 1 ? -1 : 1;
    for (int32_t i = 0; i < 801 || i < f.count; ++i) {
        const char a = i < f.count ? f.digits[i] : '0';
        const char b = i == 0 ? text[0] : i < 801 ? text[i + 1] : '0';
        if (a != b) return a < b ? -1 : 1;
    }
    return 0;
}

// The magnitude v, the decimal of f rounded to nearest (ties to even), rounded as r says
// instead: a neighbour of v where the exact decimal lies on the other side of it.
template <class T>
T directed(const decimal_field &f, T v, magnitude_rounding r) {
    constexpr T largest = std::numeric_limits<T>::max();
    if (v == std::numeric_limits<T>::infinity())
        return r == magnitude_rounding::truncate ? largest : v;
    if (v == 0) return r == magnitude_rounding::away ? std::numeric_limits<T>::denorm_min() : v;
    const int c = compare_exact(f, static_cast<double>(v));
    if (c == 0) return v;
    const T other = std::nextafter(v, c > 0 ? std::numeric_limits<T>::infinity() : T{0});
    switch (r) {
    case magnitude_rounding::truncate:
        return c < 0 ? other : v;
    case magnitude_rounding::away:
        return c > 0 ? (other == std::numeric_limits<T>::infinity() ? v : other) : v;
    default: {
        // a tie went to the even neighbour; away from zero it goes to the larger
        if (c < 0) return v;
        if constexpr (sizeof(T) == 4) {
            const double mid = (static_cast<double>(v) + static_cast<double>(other)) / 2;
            return compare_exact(f, mid) == 0 ? other : v;
        } else if constexpr (std::numeric_limits<long double>::digits >= 64) {
            const long double mid = (static_cast<long double>(v) + static_cast<long double>(other)) / 2;
            return compare_exact(f, mid) == 0 ? other : v;
        } else {
            return v;  // no wider type holds the midpoint: ties stay even
        }
    }
    }
}

template <class T>
int32_t read_real_as(std::string_view field, int32_t d, int32_t k, bool blank_zero, T &value,
                     const real_input_modes &modes = {}) {
    decimal_field f;
    if (const int32_t rc = scan_real(field, d, k, blank_zero, f, modes.decimal_comma)) return rc;
    T magnitude = 0;
    if (f.kind == decimal_field::nan) {
        value = std::numeric_limits<T>::quiet_NaN();
        return 0;
    }
    if (f.kind == decimal_field::infinity) {
        magnitude = std::numeric_limits<T>::infinity();
    } else if (f.count > 0 && f.count <= 18 && exact_case_of<T>(digits_of(f), f.exponent)) {
        magnitude = exact_value_of<T>(digits_of(f), f.exponent);
    } else if (f.count > 0) {
        // Far beyond either end of the range the value is decided without a conversion.
        const int64_t exponent = std::clamp<int64_t>(f.exponent, -100000, 100000);
        magnitude = converted_decimal<T>(f.digits, sizeof f.digits, f.count, exponent);
    }
    if (modes.rounding != real_rounding::nearest && f.kind == decimal_field::number && f.count > 0)
        magnitude = directed(f, magnitude, magnitude_rounding_of(modes.rounding, f.negative));
    value = f.negative ? -magnitude : magnitude;
    return 0;
}

}  // namespace

field_extent cut_field(const char *at, int64_t available, int32_t w, char separator) {
    const auto n = static_cast<int32_t>(std::clamp<int64_t>(available, 0, std::max(w, 0)));
    if (n == 0) return {0, 0};
    if (const void *end = std::memchr(at, separator, static_cast<std::size_t>(n))) {
        const auto length = static_cast<int32_t>(static_cast<const char *>(end) - at);
        return {length, length + 1};
    }
    return {n, n};
}

field_extent cut_field(const char *at, int64_t available, int32_t w) {
    // A negative width or remainder counts as zero, and then the line is not read at all.
    const auto n = static_cast<int32_t>(std::clamp<int64_t>(available, 0, std::max(w, 0)));
    if (n == 0) return {0, 0};
    // Only the n characters of the field are searched, so a comma just after a full-width field
    // stays in the line. In 12,34 with w = 5 the length is 2 and the advance 3.
    if (const void *comma = std::memchr(at, ',', static_cast<std::size_t>(n))) {
        const auto length = static_cast<int32_t>(static_cast<const char *>(comma) - at);
        return {length, length + 1};
    }
    return {n, n};
}

int32_t read_I(std::string_view field, int32_t size, bool blank_zero, int64_t &value) {
    const char *const end = field.data() + field.size();
    const char *p = skip_blanks(field.data(), end);
    if (p == end) {
        value = 0;
        return 0;
    }
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    const int32_t bits = element_bit_count(size);
    // The largest magnitude: 2^(bits-1) for a negative value, one less otherwise.
    const uint64_t limit = (uint64_t{1} << (bits - 1)) - (negative ? 0 : 1);
    uint64_t magnitude = 0;
    bool any = false;
    for (; p < end; ++p) {
        unsigned digit = 0;
        // The field 1 2 is 12 when blanks are ignored and 102 when they count as zeros.
        if (*p == ' ') {
            if (!blank_zero) continue;
        } else if (*p >= '0' && *p <= '9') {
            digit = static_cast<unsigned>(*p - '0');
        } else {
            return read_unexpected_character;
        }
        any = true;
        // Tests the next magnitude without computing it. In one byte, 128 stops at its 8, since 12
        // > (127 - 8) / 10 = 11, while -128 passes with (128 - 8) / 10 = 12.
        if (magnitude > (limit - digit) / 10) return read_unexpected_character;
        magnitude = magnitude * 10 + digit;
    }
    if (!any) return read_unexpected_character;
    // The unsigned negation also covers 2^63, whose positive value int64_t cannot hold.
    value = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    return 0;
}

int32_t read_O(std::string_view field, int32_t size, bool blank_zero, int64_t &value) {
    return read_base<8>(field, size, blank_zero, value);
}

int32_t read_Z(std::string_view field, int32_t size, bool blank_zero, int64_t &value) {
    return read_base<16>(field, size, blank_zero, value);
}

int32_t read_B(std::string_view field, int32_t size, bool blank_zero, int64_t &value) {
    return read_base<2>(field, size, blank_zero, value);
}

// The type of value selects the instance of read_real_as, and with it the precision and range of
// the rounding.
int32_t read_real(std::string_view field, int32_t d, int32_t k, bool blank_zero, double &value) {
    return read_real_as(field, d, k, blank_zero, value);
}

int32_t read_real(std::string_view field, int32_t d, int32_t k, bool blank_zero, float &value) {
    return read_real_as(field, d, k, blank_zero, value);
}

int32_t read_real(std::string_view field, int32_t d, int32_t k, bool blank_zero, double &value,
                  const real_input_modes &modes) {
    return read_real_as(field, d, k, blank_zero, value, modes);
}

int32_t read_real(std::string_view field, int32_t d, int32_t k, bool blank_zero, float &value,
                  const real_input_modes &modes) {
    return read_real_as(field, d, k, blank_zero, value, modes);
}

int32_t read_L(std::string_view field, bool &value) {
    const char *const end = field.data() + field.size();
    const char *p = skip_blanks(field.data(), end);
    if (p < end && *p == '.') ++p;
    // Must come before the character is read; it catches empty and blank fields and a lone point.
    // Blanks after the point are not skipped, so they fail the next test.
    if (p == end) return bad_logical_input_field;
    const char l = lower(*p);
    if (l != 't' && l != 'f') return bad_logical_input_field;
    value = l == 't';
    return 0;
}

int32_t read_integer_edit(const syl &op, std::string_view field, int32_t size, bool blank_zero,
                          int64_t &value) {
    switch (op.op) {
    case syl_kind::I:
    case syl_kind::IM:
        return read_I(field, size, blank_zero, value);
    case syl_kind::O:
    case syl_kind::OM:
        return read_O(field, size, blank_zero, value);
    case syl_kind::Z:
    case syl_kind::ZM:
        return read_Z(field, size, blank_zero, value);
    case syl_kind::B:
    case syl_kind::BM:
        return read_B(field, size, blank_zero, value);
    default:
        return 100;
    }
}

}  // namespace recio
