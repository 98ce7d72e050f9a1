// A run that exits while a statement is in progress: the exit handler names the
// statement, leaves its record unwritten and ends the run with status 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "layer_fixture.h"
#include "recio.h"

namespace {

using StatementAtExitDeathTest = recio_test::LayerTest;

char text[] = "part";
const int32_t one = 1, text_type = RECIO_TYPE_TEXT;
char area[20];

// One whole record on unit 21, the file the parent reads afterwards.
void write_whole_record() {
    std::atexit(f_exit);
    cilist list{0, 21, 0, "(A)", 0};
    char whole[] = "whole";
    s_wsfe(&list);
    do_fio(&one, whole, 5);
    e_wsfe();
}

void edited_write_on_a_file() {
    write_whole_record();
    static cilist list{0, 21, 0, "(A)", 0};
    s_wsfe(&list);
    do_fio(&one, text, 4);
    std::exit(0);
}

void free_format_write_on_the_console() {
    write_whole_record();
    static cilist list{0, 6, 0, nullptr, 0};
    s_wsle(&list);
    do_lio(&text_type, &one, text, 4);
    std::exit(0);
}

void unformatted_write() {
    write_whole_record();
    static olist open_list{0, 22, "raw.bin", 7, nullptr, nullptr, "unformatted", 0, nullptr};
    f_open(&open_list);
    static cilist list{0, 22, 0, nullptr, 0};
    s_wsue(&list);
    do_uio(&one, text, 4);
    std::exit(0);
}

void edited_write_on_an_internal_file() {
    write_whole_record();
    static icilist list{0, area, 0, "(A)", 20, 1};
    s_wsfi(&list);
    do_fio(&one, text, 4);
    std::exit(0);
}

void free_format_read_of_an_internal_file() {
    write_whole_record();
    static icilist list{0, area, 0, nullptr, 20, 1};
    s_rsli(&list);
    std::exit(0);
}

TEST_F(StatementAtExitDeathTest, ExitNamesTheStatementAndFails) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this directory
    const struct {
        void (*run)();
        const char *report;
    } cases[] = {
        {edited_write_on_a_file, "unit 21 \\(edited write\\)"},
        {free_format_write_on_the_console, "unit 6 \\(free-format write\\)"},
        {unformatted_write, "unit 22 \\(unformatted write\\)"},
        {edited_write_on_an_internal_file, "an internal file \\(edited write\\)"},
        {free_format_read_of_an_internal_file, "an internal file \\(free-format read\\)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        std::fflush(nullptr);
        EXPECT_EXIT(c.run(), testing::ExitedWithCode(1),
                    std::string("^f_exit: statement in progress on ") + c.report + "\n$");
        // The records before it are written; its own is not.
        EXPECT_EQ(read_text("vokt.21"), "whole\n");
    }
}

}  // namespace
