#include "units/signal_exit.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "units/unit.h"

namespace recio {

void signal_cut(const char *text) {
    flush_console_from_signal();  // the transcript comes before the signal's text
    host::write_bytes(2, text, std::strlen(text));
    host::write_bytes(2, "\n", 1);
    for (int32_t i = 0; i < unit_count; ++i) cut_at_last_record(f__units[i].stream);
}

void signal_exit(const char *text) {
    signal_cut(text);
    std::_Exit(1);
}

void signal_kill(const char *text) {
    signal_cut(text);
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace recio
