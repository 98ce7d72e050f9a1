// Free-format output that ends the process: fatal reports and the exit handler.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "abort_status.h"
#include "layer_fixture.h"
#include "list_statement.h"
#include "recio.h"

namespace {

using namespace recio_test;
using namespace recio_test::output;

using ListWriteDeathTest = LayerTest;

void write_unit_6_then_100() {
    write_statement(6, {integer(1)});
    write_statement(100, {integer(1)});
}

void start_inside_a_statement(int32_t (*inner_start)(cilist *)) {
    static cilist outer{0, 6, 0, nullptr, 0}, inner{0, 0, 0, nullptr, 0};
    s_wsle(&outer);
    inner_start(&inner);
}

// Two records on unit 21, then the run ends normally or by a fatal error.
void write_two_records_then(bool fatal) {
    std::atexit(f_exit);
    write_statement(21, {integer(1)});
    write_statement(21, {integer(3)});
    if (fatal) write_statement(5, {integer(5)});
    std::exit(0);
}

TEST_F(ListWriteDeathTest, WriteToTheConsoleInputUnitIsFatal) {
    EXPECT_EXIT(write_statement(5, {integer(1)}), recio_test::aborted(),
                "^list output start: can't write file\n"
                "apparent state: unit 5 \\(unnamed\\)\n"
                "last format: list io\n"
                "lately writing sequential formatted external IO\n$");
}

TEST_F(ListWriteDeathTest, IllegalUnitIsFatalAndNamedInTheReport) {
    EXPECT_EXIT(
        write_unit_6_then_100(), recio_test::aborted(),
        "^stler: illegal unit number\n"
        "apparent state: unit 100 \\(unnamed\\)\n"
        "last format: list io\n"
        "lately writing sequential formatted external IO\n$");
}

TEST_F(ListWriteDeathTest, StartInsideAStatementIsFatal) {
    // The report describes the statement in progress, whatever the refused start is.
    for (int32_t (*inner_start)(cilist *) : {s_wsle, s_rsle}) {
        SCOPED_TRACE(inner_start == s_wsle ? "s_wsle" : "s_rsle");
        EXPECT_EXIT(
            start_inside_a_statement(inner_start), recio_test::aborted(),
            "^I/O recursion: I/O started while already doing I/O\n"
            "apparent state: unit 6 \\(unnamed\\)\n"
            "last format: list io\n"
            "lately writing sequential formatted external IO\n$");
    }
}

// The child writes two records over an older, longer "vokt.21" and ends; the parent
// reads what the exit handler left.
TEST_F(ListWriteDeathTest, ExitCutsUnit21ToTheRecordsOfThisRun) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this directory
    const std::string records = " 1\n 3\n";
    write_file("vokt.21", std::string(500, 'x') + "\n");
    std::fflush(nullptr);
    EXPECT_EXIT(write_two_records_then(false), testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_text("vokt.21"), records);

    write_file("vokt.21", std::string(500, 'x') + "\n");
    EXPECT_EXIT(write_two_records_then(true), recio_test::aborted(), "can't write file");
    EXPECT_EQ(read_text("vokt.21"), records);
}

}  // namespace
