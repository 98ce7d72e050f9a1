// Input edits of edited read statements. The current record lies whole in memory:
// f__recpos is the index of the next character, and a move left is index arithmetic.
#include <cstring>
#include <string_view>

#include "channels/record_limit.h"
#include "edited/format_io.h"
#include "edited/format_moves.h"
#include "edited/plain_input.h"
#include "free_format/list_scan.h"
#include "statement/errors.h"
#include "statement/input_record.h"
#include "statement/statement.h"
#include "text/edit_input.h"
#include "text/elements.h"

namespace recio {

namespace {

// Gets the next character of the record: the line end stays where it is, so a read
// never leaves its record on its own. EOF at end of file.
int x_getc(statement_record &stmt) {
    if (stmt.f__curunit->at_end) return EOF;
    if (stmt.l_line_length == 0 && !next_line(stmt)) return EOF;
    const bool terminated = line_terminated(stmt);
    const auto characters = static_cast<int32_t>(stmt.l_line_length - (terminated ? 1 : 0));
    if (stmt.f__recpos < characters) return static_cast<unsigned char>(stmt.l_line[stmt.f__recpos++]);
    if (terminated) return '\n';
    stmt.f__curunit->at_end = true;  // the last record had no line end
    return EOF;
}

// A unit opened with PAD="no" gives no blanks for a field past its record's end.
bool pads_record(const statement_record &stmt) { return !stmt.f__curunit->modes.pad_no; }

// Fills length positions from the record; the line end gives blanks.
int32_t rd_A(statement_record &stmt, char *address, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        const int c = x_getc(stmt);
        if (c == EOF) return read_failure(stmt);
        if (c == '\n') {
            if (!pads_record(stmt)) return end_of_record_error;
            // Every later character of this record is its end again.
            std::memset(address + i, ' ', static_cast<std::size_t>(length - i));
            return 0;
        }
        address[i] = static_cast<char>(c);
    }
    return 0;
}

int32_t rd_AW(statement_record &stmt, char *address, int32_t w, int32_t length) {
    if (w >= length) {
        for (int32_t i = length; i < w; ++i) {
            const int c = x_getc(stmt);
            if (c == EOF) return read_failure(stmt);
            if (c == '\n') {
                if (!pads_record(stmt)) return end_of_record_error;
                break;  // the rest of the skip stays at the line end
            }
        }
        return rd_A(stmt, address, length);
    }
    if (int32_t n = rd_A(stmt, address, w)) return n;
    std::memset(address + w, ' ', static_cast<std::size_t>(length - w));
    return 0;
}

// Reads the field of a data edit other than A that is not plain: the next w characters,
// fewer where the line ends or a comma ends the field, with available characters left in
// the record.
[[gnu::noinline]] int32_t read_cut_field(statement_record &stmt, const syl &op, char *address, int32_t length,
                                         int64_t available) {
    const char *at = stmt.l_line + stmt.f__recpos;
    const field_extent cut = cut_field(at, available, op.p1, decimal_comma_of(stmt.f__real_modes) ? ';' : ',');
    // A field that the record's end cuts short, not a separator, has too few characters.
    if (cut.advance < op.p1 && cut.advance == cut.length && !pads_record(stmt)) return end_of_record_error;
    stmt.f__recpos += cut.advance;
    const std::string_view field(at, static_cast<std::size_t>(cut.length));
    const bool blank_zero = stmt.f__cblank;
    switch (op.op) {
    case syl_kind::L: {
        bool value;
        if (int32_t rc = read_L(field, value)) return rc;
        store_integer_element(address, length, value ? 1 : 0);
        return 0;
    }
    case syl_kind::F:
    case syl_kind::E:
    case syl_kind::EE:
    case syl_kind::D:
    case syl_kind::G:
    case syl_kind::GE:
    case syl_kind::ES:
    case syl_kind::ESE:
    case syl_kind::EN:
    case syl_kind::ENE: {
        int32_t rc = 0;
        const real_input_modes modes{decimal_comma_of(stmt.f__real_modes),
                                     rounding_of(stmt.f__real_modes)};
        store_real_element(address, length, [&](auto &x) {
            rc = read_real(field, op.p2, stmt.f__scale, blank_zero, x, modes);
            return rc == 0;
        });
        return rc;
    }
    default: {
        int64_t value;
        if (int32_t rc = read_integer_edit(op, field, length, blank_zero, value)) return rc;
        store_integer_element(address, length, value);
        return 0;
    }
    }
}

// The field of ES or EN that rd_field did not take: a plain field as E reads it, else cut.
// A field with the exponent letter that these edits write is no plain field: it is cut
// at once.
[[gnu::noinline]] int32_t read_scientific_field(statement_record &stmt, const syl &op, char *address, int32_t length,
                                                int64_t available) {
    const char *const at = stmt.l_line + stmt.f__recpos;
    if (op.p1 > 0 && available >= op.p1 && (stmt.f__real_modes & rounding_bits) == 0 &&
        std::memchr(at, 'E', static_cast<std::size_t>(op.p1)) == nullptr &&
        read_plain_field(syl_kind::E, op.p2, address, length, at, op.p1, stmt.f__scale)) {
        stmt.f__recpos += op.p1;
        return 0;
    }
    return read_cut_field(stmt, op, address, length, available);
}

}  // namespace

// Reads the field of a data edit other than A from the record, reading the record first
// where none is at hand. A record without a line end that has nothing left is the end
// of the file, as for A.
namespace {

// The characters of the record in hand from the next one on, its line end not counted.
int64_t available_characters(statement_record &stmt) {
    const auto characters =
        static_cast<int64_t>(stmt.l_line_length) - (line_terminated(stmt) ? 1 : 0);
    return characters - stmt.f__recpos;
}

// The field that is not plain, of a record in hand that holds it whole or in part.
[[gnu::always_inline]] inline int32_t field_not_plain(statement_record &stmt, const syl &op,
                                                      char *address, int32_t length,
                                                      int64_t available) {
    if (op.op >= syl_kind::ES) [[unlikely]]  // ES and EN, whose plain fields read as E
        if (op.op <= syl_kind::ENE)
            return read_scientific_field(stmt, op, address, length, available);
    return read_cut_field(stmt, op, address, length, available);
}

[[gnu::always_inline]] inline int32_t field_of(statement_record &stmt, const syl &op, char *address,
                                               int32_t length) {
    if (stmt.f__curunit->at_end) return -1;
    if (stmt.l_line_length == 0 && !next_line(stmt)) return read_failure(stmt);
    const bool terminated = line_terminated(stmt);
    const auto characters = static_cast<int64_t>(stmt.l_line_length) - (terminated ? 1 : 0);
    const int64_t available = characters - stmt.f__recpos;
    if (available <= 0 && !terminated) {
        stmt.f__curunit->at_end = true;
        return -1;
    }
    const char *const at = stmt.l_line + stmt.f__recpos;
    if (op.p1 > 0 && available >= op.p1 && (stmt.f__real_modes & rounding_bits) == 0 &&
        read_plain_field(op.op, op.p2, address, length, at, op.p1, stmt.f__scale)) {
        stmt.f__recpos += op.p1;
        return 0;
    }
    return field_not_plain(stmt, op, address, length, available);
}

}  // namespace

int32_t read_field(statement_record &stmt, const syl &op, char *address, int32_t length) {
    return field_of(stmt, op, address, length);
}

namespace {

// read_item past its usual field; plain_tried: the field is whole in the record in hand
// and no plain field.
[[gnu::noinline]] int32_t read_other_item(statement_record &stmt, const syl &op, char *address,
                                          int32_t length, bool plain_tried) {
    const bool field = stmt.f__cursor == 0 && op.op != syl_kind::A && op.op != syl_kind::AW;
    int32_t n;
    if (field && plain_tried)
        n = field_not_plain(stmt, op, address, length, available_characters(stmt));
    else
        n = field ? field_of(stmt, op, address, length) : rd_ed(stmt, op, address, length);
    return n == 0 ? 0 : edit_failed(stmt, n);
}

}  // namespace

namespace {

// read_item for op, whose edit is kind: the usual field first, with nothing else kept:
// the field short of the last character of the record in hand, which then holds it
// whole (a unit that has met its end holds no such record). No move is pending (see
// format_io.h). A field of A is no plain field. The usual case is decided without a
// call; a field narrower than eight is never usual, so a width of 0 decides nothing.
[[gnu::always_inline]] inline int32_t item_of(statement_record &stmt, const syl &op, syl_kind kind,
                                              char *address, int32_t length) {
    const int32_t w = op.p1;
    const bool whole = int64_t{stmt.f__recpos} + w < static_cast<int64_t>(stmt.l_line_length) &&
                       (stmt.f__real_modes & rounding_bits) == 0;
    if (whole) [[likely]] {
        switch (plain_field_at_once(kind, address, length, stmt.l_line + stmt.f__recpos, w,
                                    stmt.f__scale)) {
        case plain_decision::value:
            stmt.f__recpos += w;
            return 0;
        case plain_decision::not_plain:
            return read_other_item(stmt, op, address, length, true);
        case plain_decision::undecided:
            break;
        }
    }
    return read_other_item(stmt, op, address, length, false);
}

}  // namespace

int32_t read_integer_item(statement_record &stmt, const syl &op, char *address, int32_t length) {
    return item_of(stmt, op, op.op == syl_kind::IM ? syl_kind::IM : syl_kind::I, address, length);
}

int32_t read_other_kind_item(statement_record &stmt, const syl &op, char *address, int32_t length) {
    return item_of(stmt, op, op.op, address, length);
}

int32_t xrd_SL(statement_record &stmt) {
    // The record, read or not, is passed over as free-format input passes over a line;
    // f__recpos, not l_line_at, is the index here, so the whole record counts as unread.
    if (!stmt.f__curunit->at_end) {
        stmt.l_line_at = 0;
        // A record that could not be read stays the current one: nothing more is read.
        if (const int32_t rc = skip_line(stmt); rc > 0) return rc;
    }
    stmt.l_line_length = stmt.l_line_at = 0;
    stmt.f__cursor = 0;
    stmt.f__recpos = 0;
    return 0;
}

int32_t x_endp(statement_record &stmt) {
    if (end_record_at_once(stmt)) return 0;
    if (const int32_t rc = xrd_SL(stmt)) return rc;
    return stmt.f__curunit->at_end ? -1 : 0;
}

int32_t x_rev(statement_record &stmt) { return xrd_SL(stmt); }

namespace {

// A data edit in general: the pending move first, then the field.
[[gnu::noinline]] int32_t read_edit(statement_record &stmt, const syl &op, char *address, int32_t length) {
    while (stmt.f__cursor > 0) {
        const int c = x_getc(stmt);
        if (c == EOF) return read_failure(stmt);
        if (c == '\n')
            stmt.f__cursor = 0;  // a move past the line end stays at it
        else
            --stmt.f__cursor;
    }
    if (stmt.f__cursor < 0) {
        if (stmt.f__cursor < -stmt.f__recpos) stmt.f__cursor = -stmt.f__recpos;
        if (stmt.f__cursor < 0 && !stmt.f__curunit->seekable) return 106;
        stmt.f__recpos += stmt.f__cursor;
        stmt.f__cursor = 0;
    }
    switch (op.op) {
    case syl_kind::A:
        return rd_A(stmt, address, length);
    case syl_kind::AW:
        return rd_AW(stmt, address, op.p1, length);
    default:
        return read_field(stmt, op, address, length);
    }
}

}  // namespace

int32_t rd_ed(statement_record &stmt, const syl &op, char *address, int32_t length) {
    // No move pending and a field that is not A: the usual case, at once.
    if (stmt.f__cursor == 0 && op.op != syl_kind::A && op.op != syl_kind::AW)
        return read_field(stmt, op, address, length);
    return read_edit(stmt, op, address, length);
}

int32_t rd_ned(statement_record &stmt, const syl &op) {
    switch (op.op) {
    case syl_kind::X:
    case syl_kind::TR:
    case syl_kind::TL:
    case syl_kind::T:
        return move_cursor(stmt, op);
    case syl_kind::slash:
        return xrd_SL(stmt);
    default:
        return 0;  // literals and Hollerith texts have no effect on input
    }
}

}  // namespace recio
