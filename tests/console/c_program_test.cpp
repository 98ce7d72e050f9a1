// A C11 program with its own main links the layer alone and runs the start-up itself.
#include <gtest/gtest.h>

#include "console_runner.h"
#include "temp_dir.h"

namespace {

using recio_test::run_console;
using recio_test::TempDirTest;

class CProgramTest : public TempDirTest {};

TEST_F(CProgramTest, OpensRewindsClosesAndStops) {
    auto run = run_console(C_PROGRAM_PATH, {}, {.stdin_text = ""});
    EXPECT_EQ(run.exit_code, 0) << run;
    EXPECT_EQ(run.err, recio_test::host_text("STOP from C statement executed\n"));
    EXPECT_EQ(read_file("c_program.txt"), recio_test::host_text(" written from C\n"));
}

}  // namespace
