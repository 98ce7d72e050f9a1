// How a process ended by abort() shows to a death test.
#pragma once

#include <gtest/gtest.h>

#include <csignal>

namespace recio_test {

// Killed by SIGABRT on POSIX; on Windows the C runtime ends an aborted process with
// exit status 3.
#if defined(_WIN32)
inline testing::ExitedWithCode aborted() { return testing::ExitedWithCode(3); }
#else
inline testing::KilledBySignal aborted() { return testing::KilledBySignal(SIGABRT); }
#endif

}  // namespace recio_test
