// Output edits of edited write statements.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "channels/record_limit.h"
#include "edited/format_io.h"
#include "edited/format_moves.h"
#include "statement/record_buffer.h"
#include "text/edit_output.h"
#include "text/elements.h"
#include "text/number_text.h"

namespace recio {

namespace {

int32_t put_chars(statement_record &stmt, const char *text, int64_t length) {
    if (length > record_limit && length > statement_record_limit(stmt)) return record_limit_error;
    return put_bytes(stmt, text, static_cast<int32_t>(length));
}

// Carries out the pending move; 110 when it lands before the first position.
[[gnu::noinline]] int32_t mv_cur(statement_record &stmt) {
    const int64_t c = stmt.f__cursor;
    stmt.f__cursor = 0;
    if (c > 0) {
        if (stmt.f__hiwater <= stmt.f__recpos) {
            return put_repeated(stmt, ' ', c);
        } else if (stmt.f__hiwater <= stmt.f__recpos + c) {
            const int64_t blanks = stmt.f__recpos + c - stmt.f__hiwater;
            stmt.f__recpos = stmt.f__hiwater;
            return put_repeated(stmt, ' ', blanks);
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

// mv_cur of a short move right past everything written (the 1X before a field), at
// once: eight blanks stored as a word, those past the move lying past f__recpos, where
// nothing counts yet. True when done; false, with nothing changed, where mv_cur must
// do it.
[[gnu::always_inline]] inline bool short_move(statement_record &stmt) {
    const int32_t c = stmt.f__cursor;
    if (c > 0 && c <= 8 && stmt.f__hiwater <= stmt.f__recpos &&
        stmt.out.f__buflen - stmt.f__recpos >= 8 && stmt.f__recpos <= record_limit - 8) {
        std::memcpy(stmt.out.f__buf + stmt.f__recpos, "        ", 8);
        stmt.f__recpos += c;
        stmt.f__cursor = 0;
        return true;
    }
    return false;
}

[[gnu::always_inline]] inline int32_t move_to_cursor(statement_record &stmt) {
    return short_move(stmt) ? 0 : mv_cur(stmt);
}

// Takes an element as a signed integer of its length (any other length as 16 bits).
int64_t integer_element(const char *address, int32_t length) {
    return load_integer(address, edited_integer_size(length));
}

// Takes a real element of its length: a float (4 bytes) or a double, exactly.
double real_element(const char *address, int32_t length) {
    return load_real(address, length == 4 ? 4 : 8);
}

// Makes room for a field of w characters at f__recpos: 0, or the code of the record
// buffer (113 without memory; an internal file's record does not grow).
int32_t reserve_field(statement_record &stmt, int32_t w) {
    if (w > stmt.out.f__buflen - stmt.f__recpos) {
        if (w > INT32_MAX - stmt.f__recpos) return 113;  // beyond any buffer
        return f__bufadj(stmt, stmt.f__recpos + w - 1, stmt.out.f__buflen);
    }
    return 0;
}

// The minimal field of a zero width: as many characters as the value needs.
[[gnu::noinline]] int32_t wrt_minimal(statement_record &stmt, const syl &op, const char *address, int32_t length) {
    const bool plus = stmt.f__cplus;
    const bool real = op.op == syl_kind::F_min || (op.op == syl_kind::G_min && length != 1 && length != 2);
    if (real && stmt.f__real_modes == 0 && stmt.f__scale == 0) {  // the usual F0.d and G0 at once
        char text[64];
        const double x = real_element(address, length);
        const int32_t n = op.op == syl_kind::F_min ? minimal_fixed_at_once(text, op.p2, x, plus)
                                                   : minimal_general_at_once(text, op.p2, x, plus, length == 4);
        if (n >= 0) return put_bytes(stmt, text, n);
    }
    if (real) {
        char text[minimal_field_max];
        int64_t zeros = 0;
        const double x = real_element(address, length);
        const real_rounding r = rounding_of(stmt.f__real_modes);
        const int32_t n = op.op == syl_kind::F_min
                              ? edit_F0(text, op.p2, x, stmt.f__scale, plus, zeros, r)
                              : edit_G0(text, op.p2, x, stmt.f__scale, plus, length == 4, r);
        if (decimal_comma_of(stmt.f__real_modes)) std::replace(text, text + n, '.', ',');
        if (int32_t rc = put_chars(stmt, text, n)) return rc;
        return put_repeated(stmt, '0', zeros);
    }
    const int base = op.op == syl_kind::B_min ? 2 : op.op == syl_kind::O_min ? 8 : op.op == syl_kind::Z_min ? 16 : 10;
    const int32_t m = op.op == syl_kind::G_min ? 1 : op.p2;
    char buffer[72];
    char sign;
    char *first = minimal_integer_digits(buffer, integer_element(address, length),
                                               edited_integer_size(length), base, plus, m, sign);
    const auto count = static_cast<int32_t>(buffer + sizeof buffer - first);
    if (count == 0) return put_chars(stmt, " ", 1);  // m = 0 of a zero: one blank
    if (count >= m) {  // the usual field: the sign and the digits at once
        if (sign != 0) *--first = sign;
        return put_chars(stmt, first, buffer + sizeof buffer - first);
    }
    if (sign != 0)
        if (int32_t rc = put_chars(stmt, &sign, 1)) return rc;
    if (int32_t rc = put_repeated(stmt, '0', int64_t{m} - count)) return rc;
    return put_chars(stmt, first, count);
}

// The field of a real edit under RU, RD, RZ, RC or DC.
[[gnu::noinline]] int32_t wrt_real_modes(statement_record &stmt, const syl &op, const char *address, int32_t length) {
    const int32_t w = op.p1 > 0 ? op.p1 : 0;
    if (int32_t rc = reserve_field(stmt, w)) return rc;
    char *field = stmt.out.f__buf + stmt.f__recpos;
    write_real_edit(field, op, real_element(address, length), stmt.f__scale, stmt.f__cplus,
                    rounding_of(stmt.f__real_modes));
    if (decimal_comma_of(stmt.f__real_modes)) std::replace(field, field + w, '.', ',');
    stmt.f__recpos += w;
    return 0;
}

// I0, the usual minimal field, at once.
[[gnu::noinline]] int32_t wrt_I0(statement_record &stmt, const char *address, int32_t length, bool plus) {
    const int64_t value = integer_element(address, length);
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const char sign = value < 0 ? '-' : plus ? '+' : 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Up to seven digits and a sign in one word, the digits made as Iw makes them; the
        // blanks that the word carries after them lie past the end of the record
        // (nothing was written beyond f__recpos), as an internal record's end has.
        if (magnitude < 10000000u &&
            stmt.f__hiwater <= stmt.f__recpos && stmt.out.f__buflen - stmt.f__recpos >= 8 &&
            stmt.f__recpos <= record_limit - 8) {
            int32_t count;
            uint64_t word = right_aligned_digits(static_cast<uint32_t>(magnitude), count);
            if (sign != 0) {
                ++count;
                const int shift = 8 * (8 - count);
                word = (word & ~(uint64_t{0xFF} << shift)) |
                       uint64_t{static_cast<unsigned char>(sign)} << shift;
            }
            word = std::rotr(word, 8 * (8 - count));
            std::memcpy(stmt.out.f__buf + stmt.f__recpos, &word, sizeof word);
            stmt.f__recpos += count;
            return 0;
        }
    }
    char digits[25];
    char *const end = digits + sizeof digits;
    char *first = decimal_text(end, magnitude);
    if (sign != 0) *--first = sign;
    return put_bytes(stmt, first, static_cast<int32_t>(end - first));
}

// The field of ES, EN or a minimal width; field is where ES and EN write.
[[gnu::noinline]] int32_t wrt_newer(statement_record &stmt, const syl &op, char *field, const char *address, int32_t length,
                                    bool plus) {
    if (op.op >= syl_kind::I_min) return wrt_minimal(stmt, op, address, length);
    if (stmt.f__real_modes != 0) return wrt_real_modes(stmt, op, address, length);
    stmt.f__recpos += scientific_edit(field, op, real_element(address, length), plus);
    return 0;
}

// The field of ES or EN at field (f__recpos), without a rounding or decimal mode; out of
// line, so that the usual fields keep nothing across their edit's call.
[[gnu::noinline]] void put_scientific(statement_record &stmt, const syl &op, char *field,
                                      const char *address, int32_t length) {
    stmt.f__recpos += scientific_edit(field, op, real_element(address, length), stmt.f__cplus);
}

// Writes the field of w characters, room for which is at f__recpos, of the usual data
// edits (I, L, F, E, D, G, ES, EN and the integer edits up to B, without a rounding or
// decimal mode): true; false, with nothing done, for the others. The position passes the field
// before its edit fills it, so that nothing waits on the edit's call.
[[gnu::always_inline]] inline bool plain_field(statement_record &stmt, const syl &op, int32_t w,
                                               const char *address, int32_t length) {
    char *field = stmt.out.f__buf + stmt.f__recpos;
    switch (op.op) {
    case syl_kind::L:
        stmt.f__recpos += w;
        edit_L(field, w, integer_element(address, length) != 0);
        return true;
    case syl_kind::I:  // the two usual fields go straight to their edit
        stmt.f__recpos += w;
        edit_I(field, w, 1, integer_element(address, length), stmt.f__cplus);
        return true;
    case syl_kind::F:
        if (stmt.f__real_modes != 0) [[unlikely]]
            return false;
        stmt.f__recpos += w;
        edit_F(field, w, op.p2, real_element(address, length), stmt.f__scale, stmt.f__cplus);
        return true;
    case syl_kind::E:
    case syl_kind::EE:
    case syl_kind::D:
    case syl_kind::G:
    case syl_kind::GE:
        if (stmt.f__real_modes != 0) [[unlikely]]
            return false;
        stmt.f__recpos += w;
        write_real_edit(field, op, real_element(address, length), stmt.f__scale, stmt.f__cplus);
        return true;
    case syl_kind::A:
    case syl_kind::AW:
        return false;
    default:  // I, O, Z, B and their .m forms; a real element shows its bits under O, Z, B
        // the newer edits past B are wrt_field's, out of the switch that the usual ones take
        if (op.op > syl_kind::BM) [[unlikely]] {
            // ES and EN, whose edit tells how much of the field it writes
            if (op.op > syl_kind::ENE || stmt.f__real_modes != 0) return false;
            put_scientific(stmt, op, field, address, length);
            return true;
        }
        stmt.f__recpos += w;
        write_integer_edit(field, op, integer_element(address, length), length, stmt.f__cplus);
        return true;
    }
}

// Writes the field of a data edit other than A straight into the record.
[[gnu::always_inline]] inline int32_t wrt_field(statement_record &stmt, const syl &op,
                                                const char *address, int32_t length) {
    const int32_t w = op.p1 > 0 ? op.p1 : 0;
    if (int32_t rc = reserve_field(stmt, w)) return rc;
    if (plain_field(stmt, op, w, address, length)) return 0;
    if (op.op <= syl_kind::BM)
        return wrt_real_modes(stmt, op, address, length);  // F, E, D, G under a mode
    if (op.op == syl_kind::I_min && op.p2 == 1) return wrt_I0(stmt, address, length, stmt.f__cplus);
    return wrt_newer(stmt, op, stmt.out.f__buf + stmt.f__recpos, address, length, stmt.f__cplus);
}

int32_t wrt_AW(statement_record &stmt, const char *address, int32_t w, int32_t length) {
    if (w > length) {
        if (int32_t rc = put_repeated(stmt, ' ', int64_t{w} - length)) return rc;
        return put_chars(stmt, address, length);
    }
    return put_chars(stmt, address, w);
}

// The characters of a literal between its delimiters, a doubled delimiter as one.
int32_t wrt_AP(statement_record &stmt, int32_t position) {
    if (stmt.f__cursor != 0)
        if (int32_t n = mv_cur(stmt)) return n;
    const char *s = stmt.f__fmtbuf + position;
    const char delimiter = *s++;
    for (;; ++s) {
        if (*s == delimiter) {
            if (s[1] != delimiter) break;
            ++s;
        }
        if (int32_t rc = x_putc(stmt, static_cast<unsigned char>(*s))) return rc;
    }
    return 0;
}

int32_t wrt_H(statement_record &stmt, int32_t n, int32_t position) {
    if (stmt.f__cursor != 0)
        if (int32_t rc = mv_cur(stmt)) return rc;
    return put_chars(stmt, stmt.f__fmtbuf + position, n);
}

// w_ed, inline in the item that takes it.
[[gnu::always_inline]] inline int32_t write_edit(statement_record &stmt, const syl &op,
                                                 char *address, int32_t length) {
    if (stmt.f__cursor != 0)
        if (int32_t n = move_to_cursor(stmt)) return n;
    switch (op.op) {
    case syl_kind::A:
        return put_chars(stmt, address, length);
    case syl_kind::AW:
        return wrt_AW(stmt, address, op.p1, length);
    default:
        return wrt_field(stmt, op, address, length);
    }
}

}  // namespace

int32_t w_ed(statement_record &stmt, const syl &op, char *address, int32_t length) {
    return write_edit(stmt, op, address, length);
}

// write_item in general: the pending move, the edit, and the failure of either.
[[gnu::noinline]] static int32_t written_item(statement_record &stmt, const syl &op, char *address,
                                              int32_t length) {
    const int32_t n = write_edit(stmt, op, address, length);
    return n == 0 ? 0 : edit_failed(stmt, n);
}

// write_item of a minimal field with no move pending.
[[gnu::noinline]] static int32_t minimal_item(statement_record &stmt, const syl &op,
                                              const char *address, int32_t length) {
    const int32_t n = op.op == syl_kind::I_min && op.p2 == 1
                          ? wrt_I0(stmt, address, length, stmt.f__cplus)
                          : wrt_minimal(stmt, op, address, length);
    return n == 0 ? 0 : edit_failed(stmt, n);
}

int32_t write_item(statement_record &stmt, const syl &op, char *address, int32_t length) {
    // The usual field, after a short move or none and with room for it, at once: nothing
    // can fail.
    if (stmt.f__cursor == 0 || short_move(stmt)) {
        const int32_t w = op.p1 > 0 ? op.p1 : 0;
        if (w <= stmt.out.f__buflen - stmt.f__recpos) {
            if (plain_field(stmt, op, w, address, length)) return 0;
            if (op.op >= syl_kind::I_min && op.op <= syl_kind::G_min)  // a minimal field
                return minimal_item(stmt, op, address, length);
        }
    }
    return written_item(stmt, op, address, length);
}

int32_t w_ned(statement_record &stmt, const syl &op) {
    switch (op.op) {
    case syl_kind::X:
    case syl_kind::TR:
    case syl_kind::TL:
    case syl_kind::T:
        return move_cursor(stmt, op);
    case syl_kind::slash:
        return x_wSL(stmt);
    case syl_kind::literal:
        return wrt_AP(stmt, op.p2);
    case syl_kind::hollerith:
        return wrt_H(stmt, op.p1, op.p2);
    default:
        return 0;
    }
}

int32_t xw_end(statement_record &stmt) {
    // A $ leaves the last record without its line end, and its text reaches the
    // console at once, before the program reads the answer.
    int32_t rc = f__putbuf(stmt, stmt.f__nonl ? 0 : '\n');
    if (rc == 0 && stmt.f__nonl) {
        channel &ch = statement_channel(stmt);
        if (ch.kind == channel_kind::console) std::fflush(ch.stream);
        else rc = flush_channel(ch);
    }
    stmt.f__cursor = 0;
    stmt.f__recpos = 0;
    stmt.f__hiwater = 0;
    return rc;
}

int32_t xw_rev(statement_record &stmt) {
    int32_t rc = 0;
    if (stmt.f__workdone) {
        rc = f__putbuf(stmt, '\n');
        stmt.f__workdone = false;
    }
    stmt.f__cursor = 0;
    stmt.f__recpos = 0;
    stmt.f__hiwater = 0;
    return rc;
}

}  // namespace recio
