#include "units/run_control.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "channels/channel.h"
#include "host/host.h"
#include "statement/errors.h"
#include "statement/statement.h"
#include "units/signal_exit.h"

namespace recio {

namespace {

void sigfdie(int) { signal_kill("Floating Exception"); }
void sigidie(int) { signal_kill("IOT Trap"); }
void sigindie(int) { signal_exit("Interrupt"); }
void sigtdie(int) { signal_exit("Killed"); }

[[noreturn]] void stop_at_pause() {
    std::fputs("STOP\n", stderr);
    std::exit(0);
}

// Only a line that is exactly "go" resumes; anything else, end of input included, stops.
void s_1paus(statement_record &stmt, FILE *input) {
    std::fputs("To resume execution, type go.  Other input will terminate the job.\n", stderr);
    std::fflush(stderr);
    channel console;
    connect_console(console, input);
    record_view answer;
    const bool go = read_record(console, stmt.areas, answer) == 0 && answer.terminated &&
                    answer.length == 2 && answer.data[0] == 'g' && answer.data[1] == 'o';
    if (!go) stop_at_pause();
}

}  // namespace

void f_setarg(int argc, char **argv) {
    f__xargc = argc;
    f__xargv = argv;
}

void f_setsig() {
    std::signal(SIGFPE, sigfdie);
    std::signal(SIGABRT, sigidie);
    // A program started with interrupts ignored keeps ignoring them.
    if (std::signal(SIGINT, sigindie) == SIG_IGN) std::signal(SIGINT, SIG_IGN);
    std::signal(SIGTERM, sigtdie);
}

int32_t s_paus(const char *message, int32_t length, statement_record &stmt) {
    std::fputs("PAUSE ", stderr);
    // The message shows as a C string: a zero byte ends it. A missing one is empty.
    if (length > 0 && message != nullptr) std::fprintf(stderr, " %.*s", static_cast<int>(length), message);
    std::fputs(" statement executed\n", stderr);
    if (host::is_terminal(stdin)) {
        s_1paus(stmt, stdin);
    } else {
        FILE *console = host::open_console();
        if (console == nullptr) {
            std::fputs("s_paus: can't open con!\n", stderr);
            std::fflush(stderr);
            std::exit(1);
        }
        s_1paus(stmt, console);
        std::fclose(console);
    }
    std::fputs("Execution resumes after PAUSE.\n", stderr);
    std::fflush(stderr);
    return 0;
}

void s_stop(const char *message, int32_t length) {
    if (length > 0 && message != nullptr) {
        std::fputs("STOP ", stderr);
        std::fwrite(message, 1, static_cast<std::size_t>(length), stderr);
        std::fputs(" statement executed\n", stderr);
    }
    std::exit(0);
}

}  // namespace recio
