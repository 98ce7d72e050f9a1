// Output edits of edited write statements.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "fixed_text.h"
#include "format_io.h"
#include "number_text.h"
#include "record_buffer.h"

namespace recio {

namespace {

// Keeps a record position or move within 32 bits.
int32_t clamp32(int64_t v) {
    // Callers add in 64 bits and come here last, so a sum such as 2147483647 + 5 ends at the
    // 32-bit limit instead of overflowing.
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

void put_chars(const char *text, int64_t length) {
    // The cast keeps bytes of 128 and up from being passed as negative values where char is
    // signed.
    for (int64_t i = 0; i < length; ++i) f__putn(static_cast<unsigned char>(text[i]));
}

void put_repeated(char c, int64_t count) {
    // A count of zero or less writes nothing, so callers pass a computed padding without testing
    // it first.
    for (int64_t i = 0; i < count; ++i) f__putn(c);
}

// Carries out the pending move; 110 when it lands before the first position.
int32_t mv_cur() {
    const int64_t c = f__cursor;
    // Cleared before any return, so a move is carried out once and a failed one does not stay
    // pending.
    f__cursor = 0;
    if (c > 0) {
        // Blanks are written only beyond f__hiwater, the end of what the record holds after a move
        // left. From position 3 with f__hiwater at 10, a move of 5 just sets position 8 and keeps
        // the text there; a move of 9 goes to 10 first and writes 2 blanks.
        if (f__hiwater <= f__recpos) {
            put_repeated(' ', c);
        } else if (f__hiwater <= f__recpos + c) {
            const int64_t blanks = f__recpos + c - f__hiwater;
            f__recpos = f__hiwater;
            put_repeated(' ', blanks);
        } else {
            f__recpos += static_cast<int32_t>(c);
        }
    } else if (c < 0) {
        // w_ned stops a TL at position 0 but not a T: an op.p1 of 0 gives a move of -f__recpos -
        // 1, which ends here.
        if (f__recpos + c < 0) return 110;
        // The end of the text is kept before stepping back; without it a later move right would
        // blank out characters already written.
        if (f__hiwater < f__recpos) f__hiwater = f__recpos;
        f__recpos += static_cast<int32_t>(c);
    }
    return 0;
}

// Takes an element as a signed integer of its length.
int64_t integer_element(const char *address, int32_t length) {
    switch (length) {
    case 1:
        return static_cast<int8_t>(*address);
    case 4: {
        int32_t v;
        std::memcpy(&v, address, sizeof v);
        return v;
    }
    case 8: {
        int64_t v;
        std::memcpy(&v, address, sizeof v);
        return v;
    }
    // Every length other than 1, 4 and 8 is read as two bytes.
    default: {
        int16_t v;
        std::memcpy(&v, address, sizeof v);
        return v;
    }
    }
}

// Right-justifies the number in w positions. With w = 5, -42 has 2 digits and a sign, so 2 blanks
// come first; with w = 2 the spare is -1 and the field becomes two asterisks.
int32_t wrt_I(const char *address, int32_t w, int32_t length) {
    char buffer[64];
    int32_t digits;
    bool negative;
    const char *text = f__icvt(integer_element(address, length), digits, negative, 10, buffer);
    const bool sign = negative || f__cplus;
    const int64_t spare = int64_t{w} - digits - (sign ? 1 : 0);
    if (spare < 0) {
        put_repeated('*', w);
        return 0;
    }
    put_repeated(' ', spare);
    if (sign) f__putn(negative ? '-' : '+');
    put_chars(text, digits);
    return 0;
}

// True when the text holds nothing but zeros and the point.
bool only_zeros(const char *text, int32_t length) {
    for (int32_t i = 0; i < length; ++i)
        if (text[i] != '0' && text[i] != '.') return false;
    return true;
}

int32_t wrt_F(const char *address, int32_t w, int32_t d, int32_t length) {
    double x;
    if (length == 4) {
        float f;
        std::memcpy(&f, address, sizeof f);
        x = f;
    } else {
        std::memcpy(&x, address, sizeof x);
    }
    int64_t zeros = 0;
    if (d > fixed_precision_max) {
        // The decimals beyond the limit are not asked of fixed_text; they follow its text as plain
        // zeros and still count toward the width.
        zeros = d - fixed_precision_max;
        d = fixed_precision_max;
    }
    bool negative = false;
    if (x < 0) {
        x = -x;
        negative = true;
    } else if (x == 0) {
        x = 0;  // a negative zero is written as zero
    }
    // Repeated multiplication, as the scale factor asks; it stops changing x once x is
    // zero or no longer finite.
    for (int32_t k = f__scale; k > 0 && x != 0 && std::isfinite(x); --k) x *= 10;
    for (int32_t k = f__scale; k < 0 && x != 0 && std::isfinite(x); ++k) x *= 0.1;
    char buffer[fixed_text_max];
    const int32_t t = fixed_text(buffer, x, d);
    const char *text = buffer;
    int64_t n = t + zeros;
    // Tested on the finished text because rounding can remove the value: -0.04 with d = 1 leaves
    // only zeros and so loses its sign.
    if (negative && only_zeros(text, t)) negative = false;  // never a negative zero
    const bool sign = negative || f__cplus;
    if (sign) ++n;
    int32_t skip = 0;
    if (n > w) {
        // With d = 2, a text of 0.50 fits w = 3 as .50, but w = 2 gives asterisks.
        if (text[0] == '0' && n - 1 == w) {
            skip = 1;  // the leading zero gives way exactly when that makes the value fit
            --n;
        } else {
            put_repeated('*', w);
            return 0;
        }
    }
    put_repeated(' ', w - n);
    if (sign) f__putn(negative ? '-' : '+');
    put_chars(text + skip, t - skip);
    put_repeated('0', zeros);
    return 0;
}

// A wider field is padded on the left; a narrower one keeps the first w characters.
int32_t wrt_AW(const char *address, int32_t w, int32_t length) {
    if (w > length) {
        put_repeated(' ', int64_t{w} - length);
        put_chars(address, length);
    } else {
        put_chars(address, w);
    }
    return 0;
}

// The characters of a literal between its delimiters, a doubled delimiter as one.
int32_t wrt_AP(int32_t position) {
    // w_ned does not carry out moves itself, so an edit that writes text has to do it first.
    if (f__cursor != 0)
        if (int32_t n = mv_cur()) return n;
    const char *s = f__fmtbuf + position;
    const char delimiter = *s++;
    for (;; ++s) {
        // Two delimiters in a row write one and go on; a single one ends the text, so 'it''s'
        // gives it's. The loop has no other end and relies on the closing delimiter being there.
        if (*s == delimiter) {
            if (s[1] != delimiter) break;
            ++s;
        }
        f__putn(static_cast<unsigned char>(*s));
    }
    return 0;
}

// The length is given, so the n characters are copied as they stand, with no delimiter handling.
int32_t wrt_H(int32_t n, int32_t position) {
    if (f__cursor != 0)
        if (int32_t rc = mv_cur()) return rc;
    put_chars(f__fmtbuf + position, n);
    return 0;
}

}  // namespace

int32_t w_ed(const syl &op, char *address, int32_t length) {
    if (f__cursor != 0)
        if (int32_t n = mv_cur()) return n;
    switch (op.op) {
    case syl_kind::I:
        return wrt_I(address, op.p1, length);
    case syl_kind::F:
        return wrt_F(address, op.p1, op.p2, length);
    case syl_kind::A:
        put_chars(address, length);
        return 0;
    case syl_kind::AW:
        return wrt_AW(address, op.p1, length);
    default:
        return 100;  // a kind this layer does not write
    }
}

// Moves only add up in f__cursor until something is written, so a move at the end of a record
// leaves no trailing blanks.
int32_t w_ned(const syl &op) {
    switch (op.op) {
    case syl_kind::X:
    case syl_kind::TR:
        f__cursor = clamp32(int64_t{f__cursor} + op.p1);
        return 0;
    case syl_kind::TL: {
        const int64_t c = int64_t{f__cursor} - op.p1;
        f__cursor = clamp32(c < -f__recpos ? -f__recpos : c);
        return 0;
    }
    case syl_kind::T:
        // T counts from 1 and replaces the pending move: at f__recpos 7, T3 gives -5 and so
        // position 2, counted from 0.
        f__cursor = clamp32(int64_t{op.p1} - f__recpos - 1);
        return 0;
    case syl_kind::slash:
        f__donewrec();
        return 0;
    case syl_kind::literal:
        return wrt_AP(op.p2);
    case syl_kind::hollerith:
        return wrt_H(op.p1, op.p2);
    default:
        return 0;
    }
}

int xw_end() {
    // After a dollar edit the record goes out without a line end, and the flush pushes it out of
    // the stream's buffer at once.
    if (f__nonl) {
        f__putbuf(0);
        std::fflush(f__cf);
    } else {
        f__putbuf('\n');
    }
    f__cursor = 0;
    f__recpos = 0;
    f__hiwater = 0;
    return 0;
}

int xw_rev() {
    // Clearing the flag with the line keeps a second reversion without a data edit in between from
    // writing an empty line.
    if (f__workdone) {
        f__putbuf('\n');
        f__workdone = false;
    }
    f__cursor = 0;
    f__recpos = 0;
    f__hiwater = 0;
    return 0;
}

}  // namespace recio
