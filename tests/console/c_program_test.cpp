// A C11 program with its own main links the layer alone and runs the start-up itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "temp_dir.h"

namespace {

using recio_test::TempDirTest;

class CProgramTest : public TempDirTest {};

TEST_F(CProgramTest, OpensRewindsClosesAndStops) {
    std::string command = std::string(C_PROGRAM_PATH) + " </dev/null 2>stderr.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file("stderr.txt"), "STOP from C statement executed\n");
    EXPECT_EQ(read_file("c_program.txt"), " written from C\n");
}

}  // namespace
