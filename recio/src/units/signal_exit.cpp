#include "units/signal_exit.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "units/unit.h"

namespace recio {

namespace {

// Seconds the console streams get to take what they hold: a reader that has stopped
// reading must not keep the process alive.
constexpr unsigned console_seconds = 2;

// The end that the signal in progress asked for, for the console's timeout.
constinit const char *volatile ending_text = "";
volatile std::sig_atomic_t ending_kills = 0;

// Writes the signal's text and ends the process as the signal asked.
[[noreturn]] void end_with_text() {
    const char *text = ending_text;
    host::write_bytes(2, text, std::strlen(text));
    host::write_bytes(2, "\n", 1);
    if (ending_kills == 0) std::_Exit(1);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void console_timeout(int) { end_with_text(); }

// Files first, since nothing after the cut can tear them; then the console, whose
// writes may wait on a reader, within its time; then the text after the transcript.
[[noreturn]] void end_on_signal(const char *text, bool kills) {
    for (int32_t i = 0; i < unit_slots; ++i) cut_at_last_record(f__units[i].stream);
    ending_text = text;
    ending_kills = kills ? 1 : 0;
    host::arm_signal_timeout(console_seconds, console_timeout);
    flush_console_from_signal();
    host::arm_signal_timeout(0, console_timeout);  // the text is written once
    end_with_text();
}

}  // namespace

void signal_exit(const char *text) { end_on_signal(text, false); }

void signal_kill(const char *text) { end_on_signal(text, true); }

}  // namespace recio
