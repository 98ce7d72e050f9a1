// The one output record buffer: free-format and edited output collect the current
// line in it, and the line reaches the unit's channel only when it ends.
#pragma once

#include <cstdint>
#include <cstring>

#include "channels/record_limit.h"
#include "statement/statement.h"

namespace recio {

// The context under which a failure to grow the buffer is reported.
inline constexpr const char *buffer_failure_context = "malloc failure";

// Grows the buffer to more than needed bytes, keeping the first used ones: 0, 113
// when no memory is left, or 110 when needed lies beyond the record limit.
int32_t f__bufadj(statement_record &stmt, int32_t needed, int32_t used);

// Puts c at f__recpos and advances it, growing the buffer when full: 0, 113 or 110.
int32_t x_putc(statement_record &stmt, int c);

// Writes the line (up to the larger of f__recpos and f__hiwater) to the statement's
// channel, with a line end when c is '\n' and without one when c is the zero
// character. f__recpos is left for the caller to reset. 0, 113, or the host's error.
int32_t f__putbuf(statement_record &stmt, int c);

// f__putbuf of a statement whose records are an internal file's (its buffer holds
// them, see hold_fixed_records): the line becomes the area's next record, filled with
// blanks. 0, or 110 when no record is left.
inline int32_t put_area_record(statement_record &stmt) {
    if (stmt.f__hiwater > stmt.f__recpos) stmt.f__recpos = stmt.f__hiwater;
    output_record &out = stmt.out;
    channel &ch = stmt.internal_unit.stream;
    const int32_t rc = write_memory_record(ch, out.f__buf, static_cast<std::size_t>(stmt.f__recpos),
                                           static_cast<std::size_t>(out.fixed_length));
    if (ch.begin >= ch.end) out.f__buflen = 0;  // a character more is off the area's end
    return rc;
}

// f__putbuf of a line with its line end, at once where it goes to a file channel's
// buffer that has room for it: true when written; false, with nothing changed, where
// f__putbuf must write it.
inline bool put_line_at_once(statement_record &stmt) {
    const int32_t length = stmt.f__hiwater > stmt.f__recpos ? stmt.f__hiwater : stmt.f__recpos;
    if (stmt.out.held_buflen != 0 || length > stmt.f__curunit->longest ||
        length + 1 >= stmt.out.f__buflen)
        return false;
    return write_buffered_record(statement_channel(stmt), stmt.out.f__buf,
                                 static_cast<std::size_t>(length));
}

// Ends the current line with a line end and starts an empty one: 0 or an error code.
int32_t x_wSL(statement_record &stmt);

// The longest record of the statement: its unit's RECL on a sequential formatted unit
// that OPEN gave one, else the record limit. Checks against the record limit come first,
// so that only a record past it asks for the unit's.
inline int32_t statement_record_limit(const statement_record &stmt) {
    return stmt.f__curunit != nullptr && stmt.f__external ? stmt.f__curunit->longest : record_limit;
}

// Puts length bytes at f__recpos and advances it past them, as length calls of x_putc
// would, growing the buffer at most once: 0, 113, or 110 beyond the record limit.
inline int32_t put_bytes(statement_record &stmt, const char *bytes, int32_t length) {
    if (length <= 0) return 0;  // an empty text may lie nowhere
    // The limit holds whatever room a grown buffer has.
    if (length > record_limit - stmt.f__recpos && length > statement_record_limit(stmt) - stmt.f__recpos)
        return record_limit_error;
    if (length > stmt.out.f__buflen - stmt.f__recpos) {
        if (int32_t rc = f__bufadj(stmt, stmt.f__recpos + length - 1, stmt.out.f__buflen)) return rc;
    }
    std::memcpy(stmt.out.f__buf + stmt.f__recpos, bytes, static_cast<std::size_t>(length));
    stmt.f__recpos += length;
    return 0;
}

// Bytes that put_short copies whatever the text's length.
constexpr int32_t short_text_max = 24;

// Puts a text of at most short_text_max bytes whose source may be read for
// short_text_max bytes: one fixed-size copy, done in registers. The bytes after the
// text that the copy also fills lie past f__recpos, where nothing counts yet.
inline int32_t put_short(statement_record &stmt, const char *text, int32_t length) {
    if (stmt.out.f__buflen - stmt.f__recpos < short_text_max ||
        stmt.f__recpos > record_limit - short_text_max) [[unlikely]]
        return put_bytes(stmt, text, length);
    std::memcpy(stmt.out.f__buf + stmt.f__recpos, text, short_text_max);
    stmt.f__recpos += length;
    return 0;
}

// Puts count copies of c: 0, 113, or 110 beyond the record limit, in constant time.
int32_t put_repeated(statement_record &stmt, char c, int64_t count);

// Makes the buffer one record of room characters of the statement's fixed-length
// records of record_length characters (room at most that), for a direct or an internal
// write: a field or move past the room is 110 at the item that meets it, and each record
// goes to the channel filled with blanks. 0, 113, or 110 when room lies beyond the
// record limit. release_fixed_records undoes it.
inline int32_t hold_fixed_records(statement_record &stmt, int32_t record_length, int32_t room) {
    output_record &out = stmt.out;
    if (room > out.f__buflen)
        if (int32_t rc = f__bufadj(stmt, room - 1, 0)) return rc;
    out.held_buflen = out.f__buflen;
    out.f__buflen = room;
    out.fixed_length = record_length;
    return 0;
}

// What an internal write that fails keeps: the characters its items placed in the
// record at hand go to that record of the area, unpadded.
void keep_failed_record(statement_record &stmt);

// Releases a grown buffer and goes back to the fixed area.
void release_output_buffer(statement_record &stmt);

}  // namespace recio
