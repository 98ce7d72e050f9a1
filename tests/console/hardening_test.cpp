// The programs in hostile surroundings: a closed standard output, files on a device
// that is always full.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "console_runner.h"
#include "temp_dir.h"

namespace {

using recio_test::run_console;
using recio_test::RunResult;
using recio_test::Step;

constexpr const char *pause_prompt = "type go.";

class HardeningConsoleTest : public recio_test::TempDirTest {
protected:
    static bool have_full_device() {
        struct stat s;
        return ::stat("/dev/full", &s) == 0;
    }
};

// Started with standard output closed, exer1's file never takes descriptor 1: it holds
// its own records and no console line.
TEST_F(HardeningConsoleTest, Exer1WithStandardOutputClosed) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    RunResult r = run_console("/bin/sh", {"-c", "exec \"$0\" >&-", EXER1_PATH},
                              {.steps = {{.input = "2\n"}, {.wait_for = pause_prompt, .input = "no\n"}}});
    EXPECT_EQ(r.exit_code, 0) << r;
    EXPECT_EQ(read_file("vokt.21"),
              " Summiere alle Zahlen von 1 bis k:\n Summation, i= 1 ksum= 1\n"
              " Summation, i= 2 ksum= 3\n");
}

// exer1 whose file lies on a full device: the lost records are reported and the run
// does not end as a success.
TEST_F(HardeningConsoleTest, Exer1WithItsFileOnAFullDevice) {
    if (!have_full_device()) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", dir() / "vokt.21");
    RunResult r = run_console(EXER1_PATH, {EXER1_PATH},
                              {.steps = {{.input = "2\n"}, {.wait_for = pause_prompt, .input = "no\n"}}});
    EXPECT_FALSE(r.timed_out) << r;
    EXPECT_TRUE(r.exit_code > 0 || r.signal != 0) << r;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r;
}

// exer2 whose work file lies on a full device fails at the rewind that meets the lost
// records, instead of reading an endless line back.
TEST_F(HardeningConsoleTest, Exer2WithItsWorkFileOnAFullDevice) {
    if (!have_full_device()) GTEST_SKIP() << "no /dev/full";
    std::filesystem::create_symlink("/dev/full", dir() / "Vokt-System666.txt");
    RunResult r = run_console(EXER2_PATH, {EXER2_PATH},
                              {.dir = dir(), .steps = {{.wait_for = pause_prompt, .input = "go\n"}},
                               .timeout = std::chrono::milliseconds(10000)});
    EXPECT_FALSE(r.timed_out) << r;
    EXPECT_TRUE(r.exit_code > 0 || r.signal != 0) << r;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r;
}

}  // namespace
