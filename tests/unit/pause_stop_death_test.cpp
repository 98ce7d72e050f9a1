// The message texts of PAUSE and STOP, byte for byte, in processes of their own.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

#include "statement/statement.h"
#include "units/run_control.h"

namespace {

using testing::Eq;
using testing::ExitedWithCode;

// A PAUSE with no console at all: no terminal on standard input, none to open.
void pause_without_a_console(const char *message, int32_t length) {
#if defined(_WIN32)
    // The null device reads as a console there: standard input is an empty file.
    FreeConsole();
    std::FILE *empty = std::tmpfile();
    if (empty == nullptr || _dup2(_fileno(empty), 0) != 0) std::_Exit(2);
#else
    if (setsid() < 0) std::_Exit(2);  // still on a terminal: the pause would wait for it
    std::freopen("/dev/null", "r", stdin);
#endif
    recio::s_paus(message, length, recio::this_thread_statement());
}

void pause_without_a_console(const std::string &message) {
    pause_without_a_console(message.data(), static_cast<int32_t>(message.size()));
}

// PAUSE shows its message as a C string, up to the first zero byte; STOP writes every
// byte of it.
TEST(PauseStopDeathTest, MessageBytes) {
    const std::string message("Band\0 2", 7);
    EXPECT_EXIT(pause_without_a_console(message), ExitedWithCode(1),
                Eq("PAUSE  Band statement executed\ns_paus: can't open con!\n"));
    EXPECT_EXIT(recio::s_stop(message.data(), static_cast<int32_t>(message.size())),
                ExitedWithCode(0), Eq("STOP " + message + " statement executed\n"));
}

// A message that is not there is an empty one, whatever its length says.
TEST(PauseStopDeathTest, NoMessage) {
    EXPECT_EXIT(pause_without_a_console(nullptr, 5), ExitedWithCode(1),
                Eq("PAUSE  statement executed\ns_paus: can't open con!\n"));
    EXPECT_EXIT(recio::s_stop(nullptr, 5), ExitedWithCode(0), Eq(""));
}

}  // namespace
