// The current input record of a statement (stmt.l_line): its characters, then '\n'
// when it ended with a line end.
#pragma once

namespace recio {

// Makes the next record of the statement's unit the current line l_line: false at end
// of file (which marks the unit) or when the read fails (l_read_error set).
bool next_line();

// Passes over the rest of the current input record, its line end included: 0, or -1
// when end of file (or a read error) came first.
int skip_line();

}  // namespace recio
