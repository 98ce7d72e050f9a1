// What the exit handler says when a file's last records could not be written, or a
// statement was still in progress.
#pragma once

#include <cstdint>

namespace recio {

struct statement_record;

// Writes "f_exit: unit N named NAME: MESSAGE" (or "f_exit: standard output: MESSAGE"
// when unit is negative) to standard error.
void report_exit_failure(int32_t unit, const char *name, int32_t code);

// Writes "f_exit: statement in progress on unit N (KIND DIRECTION)", or "... on an
// internal file (...)", for the statement the exit met, e.g. "(edited write)".
void report_statement_in_progress(statement_record &stmt);

// Ends the process with status 1 after the exit handler met a failure; the standard
// streams are flushed first, since the normal exit path is left.
[[noreturn]] void exit_after_failure();

}  // namespace recio
