// Edited statements: start, items and end of edited writes and reads.
#pragma once

#include <cstdint>

#include "edited/format_parse.h"
#include "recio.h"
#include "statement/errors.h"
#include "statement/statement.h"

namespace recio {

int32_t s_wsfe(cilist *list, statement_record &stmt);
int32_t s_rsfe(cilist *list, statement_record &stmt);
int32_t do_fio(const int32_t *count, void *address, int32_t length, statement_record &stmt);
int32_t do_fio_typed(const int32_t *type, const int32_t *count, void *address, int32_t length, statement_record &stmt);
int32_t e_wsfe(statement_record &stmt);
int32_t e_rsfe(statement_record &stmt);

// The start of both directions, sequential or direct, after begin_transfer; a read
// start also fails at once on a unit at its end. A direct start has checked the unit
// and leaves the record's position to its caller. What failed comes back for the
// start operation to conclude.
failure start_edited(statement_record &stmt, cilist *list, bool reading, bool sequential);

// The end of every edited statement, called as the end operation context of this
// direction, access and target: the walk goes on to its end without an item. An end
// after a failure does nothing more and returns the failure's code; an end of another
// kind than the statement is refused (refuse_other_kind).
int32_t end_edited(statement_record &stmt, bool reading, bool sequential, bool external, const char *context);
// end_edited of e_wsfi and e_rsfi, made for them at compile time.
int32_t end_internal_write(statement_record &stmt);
int32_t end_internal_read(statement_record &stmt);

// True when an element of length bytes may meet data edit op: a text of any length
// under A; a number of 1, 2, 4, 8 or 16 bytes under I, L, O, Z, B and G0 (which takes
// the short ones as I0), and of 4, 8 or 16 under the real edits, which never take fewer
// than four.
inline bool element_fits(syl_kind op, int32_t length) {
    if (length == 4 || length == 8) return true;
    switch (op) {
    case syl_kind::A:
    case syl_kind::AW:
        return length >= 0;
    case syl_kind::F:
    case syl_kind::E:
    case syl_kind::EE:
    case syl_kind::D:
    case syl_kind::G:
    case syl_kind::GE:
    case syl_kind::ES:
    case syl_kind::ESE:
    case syl_kind::EN:
    case syl_kind::ENE:
    case syl_kind::F_min:
        return length == 16;
    default:
        return length == 1 || length == 2 || length == 16;
    }
}

// Edited direct access: a record is the unit's recl characters without a line end.
int32_t s_wdfe(cilist *list, statement_record &stmt);
int32_t s_rdfe(cilist *list, statement_record &stmt);
int32_t e_wdfe(statement_record &stmt);
int32_t e_rdfe(statement_record &stmt);

// The format part of a start whose target is checked elsewhere: takes the compiled
// format (program, compiled ahead from the control list's text, or else that of the
// text) and puts the walk at its first operation; what failed comes back for the start
// operation to conclude.
failure start_format(statement_record &stmt, cilist *list);
failure start_format(statement_record &stmt, cilist *list, const recio_compiled_format *program);

// Resets the walk to the first operation.
inline void fmt_bg(statement_record &stmt) {
    stmt.f__pc = 0;
    stmt.f__cp = 0;
    stmt.f__rp = 0;
    stmt.f__cnt[0] = 0;
    stmt.f__ret[0] = 0;
    stmt.f__workdone = false;
    stmt.f__cursor = 0;
}

// start_format under a format compiled ahead, its usual case at once: the program of
// the latest such start again.
[[gnu::always_inline]] inline failure start_compiled_format(statement_record &stmt, cilist *list,
                                                            const recio_compiled_format *program) {
    if (program != nullptr && list->format != nullptr)
        if (const expanded_format *e = remembered_program(stmt.formats, *program, list->format)) {
            stmt.ops = e->ops;
            stmt.f__fmtlen = e->shown;
            fmt_bg(stmt);
            return {};
        }
    return start_format(stmt, list, program);
}

// start_format under the control list's text as a literal (a text that never changes
// while it is at its address, known by its address and fingerprint), its usual case at
// once: the literal of the latest start under a compact form or a literal again.
failure start_literal_format_again(statement_record &stmt, cilist *list, uint64_t fingerprint);
[[gnu::always_inline]] inline failure start_literal_format(statement_record &stmt, cilist *list,
                                                           uint64_t fingerprint) {
    if (const expanded_format *e = remembered_literal(stmt.formats, list->format, fingerprint)) {
        stmt.ops = e->ops;
        stmt.f__fmtlen = e->shown;
        fmt_bg(stmt);
        return {};
    }
    return start_literal_format_again(stmt, list, fingerprint);
}

// start_format under the control list's text, its usual case at once: the text of the
// latest such start again.
[[gnu::always_inline]] inline failure start_text_format(statement_record &stmt, cilist *list) {
    if (list->format != nullptr)
        if (const format_op *ops = remembered_format(stmt.formats, list->format, stmt.f__fmtlen)) {
            stmt.ops = ops;
            fmt_bg(stmt);
            return {};
        }
    return start_format(stmt, list);
}

// The starts of external sequential edited statements under a format compiled ahead.
int32_t s_wsfe_compiled(cilist *list, const recio_compiled_format *program, statement_record &stmt);
int32_t s_rsfe_compiled(cilist *list, const recio_compiled_format *program, statement_record &stmt);
// and under the control list's text as a literal.
int32_t s_wsfe_literal(cilist *list, uint64_t fingerprint, statement_record &stmt);
int32_t s_rsfe_literal(cilist *list, uint64_t fingerprint, statement_record &stmt);

// The edits of each direction. A data edit returns 0, -1 for end of file or an error
// code; any other edit returns 0 or an error code.
int32_t w_ed(statement_record &stmt, const syl &op, char *address, int32_t length);
int32_t w_ned(statement_record &stmt, const syl &op);
int32_t rd_ed(statement_record &stmt, const syl &op, char *address, int32_t length);
int32_t rd_ned(statement_record &stmt, const syl &op);
// The field of a read's data edit other than A with no move pending.
int32_t read_field(statement_record &stmt, const syl &op, char *address, int32_t length);
// A read's element under its data edit, which it fits, with no move pending: the item
// has come by a plain way without other edits (or by a repeat of the edit), and every
// data edit of a read carries out the moves before it. 0, or what the item returns
// after the failure (edit_failed).
// The items of I and IM are read apart from the others, so that their registers are
// their own.
int32_t read_integer_item(statement_record &stmt, const syl &op, char *address, int32_t length);
int32_t read_other_kind_item(statement_record &stmt, const syl &op, char *address, int32_t length);
inline int32_t read_item(statement_record &stmt, const syl &op, char *address, int32_t length) {
    if (op.op == syl_kind::I || op.op == syl_kind::IM)
        return read_integer_item(stmt, op, address, length);
    return read_other_kind_item(stmt, op, address, length);
}
int32_t write_item(statement_record &stmt, const syl &op, char *address, int32_t length);

// Concludes the failure of an edit (-1: end of file) as the item's or the end's
// outcome, under the context its code calls for; what the operation returns.
int32_t edit_failed(statement_record &stmt, int32_t code);

// Record ends of each direction: 0, -1 at end of file, or an error code.
int32_t xw_end(statement_record &stmt);  // the statement's end: the last record, with or without its line end
int32_t xw_rev(statement_record &stmt);  // a reversion: the record ends when anything was transferred
int32_t x_endp(statement_record &stmt);  // the statement's end: on to the next record; -1 when the unit is at its
                   // end; the code of a record that cannot be read, for the end to conclude
int32_t x_rev(statement_record &stmt);   // a reversion: on to the next record

// Moves a read to the start of the next record; the slash and the reversion of
// edited reads. 0, or the error of a record that could not be read (which then stays
// the current record).
int32_t xrd_SL(statement_record &stmt);

// The usual end of an edited read's record, at once: a record read and ended by its
// line end is passed over, the next one not touched. False, with nothing changed, when
// x_endp must do it. A unit meets its end at a record without a line end, or past its
// last one, so a record with one in hand is not at the end.
inline bool end_record_at_once(statement_record &stmt) {
    if (stmt.l_line_length == 0 || stmt.l_line[stmt.l_line_length - 1] != '\n') return false;
    stmt.l_line_length = stmt.l_line_at = 0;
    stmt.f__cursor = 0;
    stmt.f__recpos = 0;
    return true;
}

}  // namespace recio
