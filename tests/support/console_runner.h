// Runs a program as a person at a console would: in a new session whose controlling
// terminal is a pseudo-terminal, typing answers into that terminal as the program asks
// for them. Standard output and standard error go to pipes of their own, so they come
// back apart from each other and from what the terminal shows.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host_text.h"

namespace recio_test {

// Whether the runner can give a program a terminal to type into, send it signals from
// outside and start it as another user. The Windows runner cannot: wine drives no
// console from a pseudo-terminal (a read from "con" never returns), and Windows has no
// signals sent from outside. There, standard input is a file or the null device, and
// the program has no console.
#if defined(_WIN32)
inline constexpr bool runner_has_terminal = false;
#else
inline constexpr bool runner_has_terminal = true;
#endif
inline constexpr const char *no_terminal_reason =
    "the Windows runner has no terminal to type into, sends no signals and switches no user: "
    "wine cannot drive a console from a pseudo-terminal";

// Skips a test that types at a terminal, sends signals or switches user where the
// runner cannot do that.
#define RECIO_SKIP_WITHOUT_TERMINAL() \
    if (!recio_test::runner_has_terminal) GTEST_SKIP() << recio_test::no_terminal_reason

// Typed at the start of a line, ends the terminal's input.
inline constexpr const char *end_of_input = "\x04";

// One move of the person at the console. In order: wait until the program's output
// (standard output, standard error or the terminal) shows wait_for, beyond what earlier
// steps already matched on that stream; wait delay; with until_blocked, wait until the
// program sleeps in a system call (waiting for input or a signal); type input; send
// signal. A signal that lands while the program is still busy may find it inside the C
// library (say, in malloc) where its handler cannot run safely: let signals wait until
// the program blocks, as they do when a person presses a key.
// A program's standard output reaches its pipe only when the program flushes it, so
// prompts on standard error (unbuffered) are the ones to wait for.
struct Step {
    std::string wait_for;
    std::chrono::milliseconds delay{0};
    bool until_blocked = false;
    std::string input;
    int signal = 0;
};

struct RunOptions {
    // Directory the program runs in; empty: the current directory.
    std::filesystem::path dir;
    // Standard input: the terminal when empty, else a file holding these bytes. (On
    // Windows: the null device when empty.)
    std::optional<std::string> stdin_text;
    // False: a new session without any controlling terminal (stdin must then be a file).
    bool controlling_terminal = true;
    // False: the terminal passes a typed CR on as it is, instead of turning it into LF.
    bool translate_cr = true;
    // The program starts with the interrupt signal ignored.
    bool ignore_interrupt = false;
    // Added to the environment, each "NAME=value".
    std::vector<std::string> env;
    std::vector<Step> steps;
    // The program is killed after this long.
    std::chrono::milliseconds timeout{20000};
    // Run as this user and group (switching needs root); -1 keeps the runner's own. A
    // failed switch ends the program with status 126 before it starts, and the line
    // "run_console: cannot switch user" on its standard error.
    int uid = -1;
    int gid = -1;
};

struct RunResult {
    std::string out;         // standard output
    std::string err;         // standard error
    std::string terminal;    // what the terminal showed: the echo of typed input, writes to the tty
    int exit_code = -1;      // the exit status, or -1 when the program did not exit
    int signal = 0;          // the signal that ended the program, or 0
    bool timed_out = false;  // killed by the runner at the timeout
    std::size_t steps_done = 0;  // steps carried out before the program ended
    std::string failure;  // what went wrong in the runner itself (fork, pipes, ...), if anything
};

// True when the program ended through abort(): killed by SIGABRT on POSIX, exit status
// 3 on Windows.
bool ended_by_abort(const RunResult &result);

// Everything about a run on one screen, for failing expectations.
std::ostream &operator<<(std::ostream &os, const RunResult &result);

// Starts program with the arguments args (argv[0] is program itself, args follow it)
// and returns when it has ended.
RunResult run_console(const std::string &program, const std::vector<std::string> &args,
                      const RunOptions &options = {});

}  // namespace recio_test
