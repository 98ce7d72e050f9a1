// The end of the process on a signal. It runs inside the handler, whatever the
// program was doing (inside a record, inside the C library), so it takes no lock and
// allocates nothing: the text goes to standard error with write, every file is cut
// after its last complete record, and the process ends at once. Console records still
// in the C library's buffer are not written: its lock may be held by the code the
// signal interrupted.
#pragma once

namespace recio {

// Writes text and a line end to standard error and cuts every file at its last
// complete record; async-signal-safe.
void signal_cut(const char *text);

// SIGINT and SIGTERM: signal_cut, then exit status 1.
[[noreturn]] void signal_exit(const char *text);

// SIGFPE and SIGABRT: signal_cut, then death by SIGABRT.
[[noreturn]] void signal_kill(const char *text);

}  // namespace recio
