// The end of the process on a signal. It runs inside the handler, whatever the
// program was doing (inside a record, inside the C library), so it takes no lock it
// could wait for and allocates nothing: every file is cut after its last complete
// record, the console streams give up what they hold unless the layer was inside a
// call on one of them (flush_console_from_signal), for at most a few seconds, the text
// goes to standard error with write, and the process ends at once.
#pragma once

namespace recio {

// SIGINT and SIGTERM: the end above with text, then exit status 1.
[[noreturn]] void signal_exit(const char *text);

// SIGFPE and SIGABRT: the end above with text, then death by SIGABRT.
[[noreturn]] void signal_kill(const char *text);

}  // namespace recio
