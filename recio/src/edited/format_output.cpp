// Output edits of edited write statements.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "edited/format_io.h"
#include "edited/format_moves.h"
#include "statement/record_buffer.h"
#include "statement/record_limit.h"
#include "text/fixed_text.h"
#include "text/number_text.h"

namespace recio {

namespace {

int32_t put_chars(const char *text, int64_t length) {
    if (length > record_limit) return record_limit_error;
    return put_bytes(text, static_cast<int32_t>(length));
}

// Carries out the pending move; 110 when it lands before the first position.
int32_t mv_cur() {
    const int64_t c = stmt.f__cursor;
    stmt.f__cursor = 0;
    if (c > 0) {
        if (stmt.f__hiwater <= stmt.f__recpos) {
            return put_repeated(' ', c);
        } else if (stmt.f__hiwater <= stmt.f__recpos + c) {
            const int64_t blanks = stmt.f__recpos + c - stmt.f__hiwater;
            stmt.f__recpos = stmt.f__hiwater;
            return put_repeated(' ', blanks);
        } else {
            stmt.f__recpos += static_cast<int32_t>(c);
        }
    } else if (c < 0) {
        if (stmt.f__recpos + c < 0) return 110;
        if (stmt.f__hiwater < stmt.f__recpos) stmt.f__hiwater = stmt.f__recpos;
        stmt.f__recpos += static_cast<int32_t>(c);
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
    default: {
        int16_t v;
        std::memcpy(&v, address, sizeof v);
        return v;
    }
    }
}

int32_t wrt_I(const char *address, int32_t w, int32_t length) {
    char buffer[64];
    int32_t digits;
    bool negative;
    const char *text = f__icvt(integer_element(address, length), digits, negative, 10, buffer);
    const bool sign = negative || stmt.f__cplus;
    const int64_t spare = int64_t{w} - digits - (sign ? 1 : 0);
    if (spare < 0) {
        return put_repeated('*', w);
    }
    if (int32_t rc = put_repeated(' ', spare)) return rc;
    if (sign)
        if (int32_t rc = x_putc(negative ? '-' : '+')) return rc;
    return put_chars(text, digits);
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
    for (int32_t k = stmt.f__scale; k > 0 && x != 0 && std::isfinite(x); --k) x *= 10;
    for (int32_t k = stmt.f__scale; k < 0 && x != 0 && std::isfinite(x); ++k) x *= 0.1;
    char buffer[fixed_text_max];
    const int32_t t = fixed_text(buffer, x, d);
    const char *text = buffer;
    int64_t n = t + zeros;
    if (negative && only_zeros(text, t)) negative = false;  // never a negative zero
    const bool sign = negative || stmt.f__cplus;
    if (sign) ++n;
    int32_t skip = 0;
    if (n > w) {
        if (text[0] == '0' && n - 1 == w) {
            skip = 1;  // the leading zero gives way exactly when that makes the value fit
            --n;
        } else {
            return put_repeated('*', w);
        }
    }
    if (int32_t rc = put_repeated(' ', w - n)) return rc;
    if (sign)
        if (int32_t rc = x_putc(negative ? '-' : '+')) return rc;
    if (int32_t rc = put_chars(text + skip, t - skip)) return rc;
    return put_repeated('0', zeros);
}

int32_t wrt_AW(const char *address, int32_t w, int32_t length) {
    if (w > length) {
        if (int32_t rc = put_repeated(' ', int64_t{w} - length)) return rc;
        return put_chars(address, length);
    }
    return put_chars(address, w);
}

// The characters of a literal between its delimiters, a doubled delimiter as one.
int32_t wrt_AP(int32_t position) {
    if (stmt.f__cursor != 0)
        if (int32_t n = mv_cur()) return n;
    const char *s = stmt.f__fmtbuf + position;
    const char delimiter = *s++;
    for (;; ++s) {
        if (*s == delimiter) {
            if (s[1] != delimiter) break;
            ++s;
        }
        if (int32_t rc = x_putc(static_cast<unsigned char>(*s))) return rc;
    }
    return 0;
}

int32_t wrt_H(int32_t n, int32_t position) {
    if (stmt.f__cursor != 0)
        if (int32_t rc = mv_cur()) return rc;
    return put_chars(stmt.f__fmtbuf + position, n);
}

}  // namespace

int32_t w_ed(const syl &op, char *address, int32_t length) {
    if (stmt.f__cursor != 0)
        if (int32_t n = mv_cur()) return n;
    switch (op.op) {
    case syl_kind::I:
        return wrt_I(address, op.p1, length);
    case syl_kind::F:
        return wrt_F(address, op.p1, op.p2, length);
    case syl_kind::A:
        return put_chars(address, length);
    case syl_kind::AW:
        return wrt_AW(address, op.p1, length);
    default:
        return 100;  // a kind this layer does not write
    }
}

int32_t w_ned(const syl &op) {
    switch (op.op) {
    case syl_kind::X:
    case syl_kind::TR:
    case syl_kind::TL:
    case syl_kind::T:
        return move_cursor(op);
    case syl_kind::slash:
        return x_wSL();
    case syl_kind::literal:
        return wrt_AP(op.p2);
    case syl_kind::hollerith:
        return wrt_H(op.p1, op.p2);
    default:
        return 0;
    }
}

int32_t xw_end() {
    // A $ leaves the last record without its line end, and its text reaches the
    // console at once, before the program reads the answer.
    int32_t rc = f__putbuf(stmt.f__nonl ? 0 : '\n');
    if (rc == 0 && stmt.f__nonl) {
        channel &ch = statement_channel();
        if (ch.kind == channel_kind::console) std::fflush(ch.stream);
        else rc = flush_channel(ch);
    }
    stmt.f__cursor = 0;
    stmt.f__recpos = 0;
    stmt.f__hiwater = 0;
    return rc;
}

int32_t xw_rev() {
    int32_t rc = 0;
    if (stmt.f__workdone) {
        rc = f__putbuf('\n');
        stmt.f__workdone = false;
    }
    stmt.f__cursor = 0;
    stmt.f__recpos = 0;
    stmt.f__hiwater = 0;
    return rc;
}

}  // namespace recio
