// The end of the process on a signal. It runs inside the handler, whatever the
// program was doing (inside a record, inside the C library), so it takes no lock it
// could wait for and allocates nothing: the console streams give up what they hold
// unless the layer was inside a call on one of them (flush_console_from_signal), the
// text goes to standard error with write, every file is cut after its last complete
// record, and the process ends at once.
#pragma once

namespace recio {

// Writes what the console streams hold, then text and a line end to standard error,
// and cuts every file at its last complete record.
void signal_cut(const char *text);

// SIGINT and SIGTERM: signal_cut, then exit status 1.
[[noreturn]] void signal_exit(const char *text);

// SIGFPE and SIGABRT: signal_cut, then death by SIGABRT.
[[noreturn]] void signal_kill(const char *text);

}  // namespace recio
