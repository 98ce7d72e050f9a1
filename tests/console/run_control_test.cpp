// PAUSE, STOP, signals and the end of a run, in real processes.
#include <gtest/gtest.h>

#include <csignal>

#include "console_runner.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using recio_test::run_console;
using recio_test::RunOptions;
using recio_test::Step;
using recio_test::TempDirTest;

constexpr const char *pause_lines =
    "PAUSE  statement executed\n"
    "To resume execution, type go.  Other input will terminate the job.\n";
constexpr const char *prompt = "type go.";

class RunControlTest : public TempDirTest {};

TEST_F(RunControlTest, PauseAnsweredGoResumes) {
    auto run = run_console(PROBE_PATH, {"pause", "say after", "stop"},
                           {.steps = {{.wait_for = prompt, .input = "go\n"}}});
    EXPECT_EQ(run.exit_code, 0) << run;
    EXPECT_EQ(run.err, std::string(pause_lines) + "Execution resumes after PAUSE.\nafter\n");
}

}  // namespace
