// The current input record of a statement (stmt.l_line): its characters, then '\n'
// when it ended with a line end.
#pragma once

#include "channels/channel.h"
#include "statement/statement.h"

namespace recio {

// True when the current line (which holds a record) ended with a line end.
inline bool line_terminated(statement_record &stmt) { return stmt.l_line[stmt.l_line_length - 1] == '\n'; }

// Makes the next record of the statement's unit the current line l_line: false at end
// of file (which marks the unit) or when the read fails (l_read_error set; the current
// line is then a failed record, of which only the line end is left).
bool next_line(statement_record &stmt);

// What a read that met no record returns, taking it: the error of a record that could
// not be read (a failed read, a record past the limit, no memory), or -1 at end of file.
int32_t read_failure(statement_record &stmt);

// For a sequential statement whose unit is not at its end, with nothing of its line
// taken: makes the next record the current line where the channel's buffer holds it
// whole, true; false, with nothing changed, otherwise.
inline bool take_buffered_line(statement_record &stmt) {
    record_view record;
    if (!read_buffered_record(statement_channel(stmt), record)) return false;
    stmt.l_line = record.data;
    stmt.l_line_length = record.length + 1;  // with its line end
    stmt.l_line_limit = record.limit;
    return true;
}

// Passes over the rest of the current input record, its line end included: 0, -1 when
// end of file came first, or the error of a record that could not be read. A record
// past the limit is passed over as any other.
int32_t skip_line(statement_record &stmt);

}  // namespace recio
