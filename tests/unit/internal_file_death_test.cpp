// The fatal reports of internal statements: they name the internal state and the format.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "abort_status.h"
#include "internal_file_support.h"
#include "layer_fixture.h"
#include "recio.h"

namespace {

using recio_test::LayerTest;
using namespace recio_test::internal;
using testing::Eq;

// A suite name that ends in DeathTest makes googletest run it ahead of the ordinary suites.
class InternalFileDeathTest : public LayerTest {};

TEST_F(InternalFileDeathTest, Reports) {
    guarded_area a(8, 1);
    // The list leaves err at 0, so the failure ends the process. I8 fills the record of 8, and
    // F15.7 then has no room.
    auto overflowing_edited = [&a] {
        icilist w = a.list("(I8,F15.7)");
        int32_t i = 1;
        double x = 2.5;
        s_wsfi(&w);
        fio(i);
        fio(x);
    };
    // Each number takes a blank and three digits, so 123 and 456 fill the 8 characters. 789 needs
    // a second record, and the area has one.
    auto overflowing_free = [&a] {
        icilist w = a.list(nullptr);
        int32_t v[3] = {123, 456, 789};
        s_wsli(&w);
        for (int32_t &x : v) lio(x);
    };
    // The missing area is found when the statement starts, so no item is needed.
    auto no_area = [&a] {
        icilist r = a.list("(A8)");
        r.area = nullptr;
        s_rsfi(&r);
    };
    // The console statement is left unfinished on purpose. The report describes that one, with
    // unit 6 and list io, and not the internal write that was refused.
    auto inside_console_statement = [&a] {
        static cilist console{0, 6, 0, nullptr, 0};
        s_wsle(&console);
        icilist w = a.list("(I2)");
        s_wsfi(&w);
    };
    // Each case runs in its own child process, so the state one leaves behind cannot reach the
    // next. Eq compares the whole of the error output, not a part of it.
    EXPECT_EXIT(overflowing_edited(), recio_test::aborted(),
                Eq("left off: off end of record\n"
                   "apparent state: internal I/O\n"
                   "last format: (I8,F15.7)\n"
                   "lately writing sequential formatted internal IO\n"));
    EXPECT_EXIT(overflowing_free(), recio_test::aborted(),
                Eq("list output: off end of record\n"
                   "apparent state: internal I/O\n"
                   "last format: list io\n"
                   "lately writing sequential formatted internal IO\n"));
    EXPECT_EXIT(no_area(), recio_test::aborted(),
                Eq("internal io: invalid array section\n"
                   "apparent state: internal I/O\n"
                   "last format: (A8)\n"
                   "lately reading sequential formatted internal IO\n"));
    EXPECT_EXIT(inside_console_statement(), recio_test::aborted(),
                Eq("I/O recursion: I/O started while already doing I/O\n"
                   "apparent state: unit 6 (unnamed)\n"
                   "last format: list io\n"
                   "lately writing sequential formatted external IO\n"));
}

}  // namespace
