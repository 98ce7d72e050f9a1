// Fatal reports of edited statements.
#include <csignal>
#include <cstdlib>
#include <string>

#include "abort_status.h"
#include "edited_fixture.h"

namespace {

using recio_test::EditedTest;

// A pattern that matches text exactly.
std::string exact(const std::string &text) {
    std::string out;
    for (char c : text) {
        // EXPECT_EXIT takes a regular expression, and formats are full of parentheses. Each
        // special character gets a backslash, so "(I3)" becomes "\(I3\)" and matches only itself.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}

// The whole report, line by line, as the library prints it when a statement fails. Unit 25 and
// work.txt are fixed here, so it fits only statements on the fixture's own unit.
std::string report(const std::string &first, const std::string &format, bool reading) {
    return first + "\napparent state: unit 25 named work.txt\nlast format: " + format +
           "\nlately " + (reading ? "reading" : "writing") + " sequential formatted external IO\n";
}

using EditedDeathTest = EditedTest;

TEST_F(EditedDeathTest, BadFormatsAtTheStart) {
    const struct {
        std::string format;
        std::string first;
        // The format as the report quotes it: blanks in front stay, while text after the closing
        // parenthesis is dropped. One that never closes is quoted to its end.
        std::string shown;
    } rows[] = {
        {" I3) (A)", "startio: error in format", " I3)"},
        {"(I)", "startio: error in format", "(I)"},
        {"(I3,(A),F5.1", "startio: error in format", "(I3,(A),F5.1"},
        {"((((((((((I3))))))))))", "startio: error in format", "((((((((((I3))))))))))"},
        {"('abc,I3) ", "bad string: error in format", "('abc,I3)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.format);
        open_unit();
        static cilist list;
        // Assigned rather than initialized, since a static's initializer would run for the first
        // row only.
        list = cilist{0, unit, 0, row.format.c_str(), 0};
        // The statement runs in a child process. The parent never has one in progress, so it can
        // close the unit and go on to the next row.
        EXPECT_EXIT(s_wsfe(&list), recio_test::aborted(),
                    exact(report(row.first, row.shown, false)));
        close_unit();
    }
}

TEST_F(EditedDeathTest, FormatTooComplicated) {
    // The syntax is valid; the 299 edits are what is too much. This report has its own shape, the
    // message and then the whole format, so report() is not used.
    std::string format = "(";
    for (int i = 0; i < 299; ++i) format += "1X";
    format += ")";
    open_unit();
    static cilist list;
    list = cilist{0, unit, 0, format.c_str(), 0};
    EXPECT_EXIT(s_wsfe(&list), recio_test::aborted(),
                exact("format too complicated:\n" + format + "\n"));
}

TEST_F(EditedDeathTest, EndOfFileInsideTheRead) {
    open_unit(std::string("short"));
    static cilist list{0, unit, 0, "(A)", 0};
    std::string line(60, ' ');
    EXPECT_EXIT(
        {
            s_rsfe(&list);
            do_fio(&one, line.data(), 60);
        },
        recio_test::aborted(), exact(report("fmt: end of file", "(A)", true)));
}

TEST_F(EditedDeathTest, ReadStartOnAUnitAtEnd) {
    open_unit(std::string(61, 'x'));
    static cilist list{0, unit, 0, "(A)", 0};
    std::string line(60, ' ');
    // This read succeeds in the parent and uses up the single record, so the next start already
    // finds the unit at its end.
    s_rsfe(&list);
    do_fio(&one, line.data(), 60);
    e_rsfe();
    static cilist next{0, unit, 0, " (A) ", 0};
    EXPECT_EXIT(s_rsfe(&next), recio_test::aborted(),
                exact(report("read start: end of file", " (A)", true)));
}

TEST_F(EditedDeathTest, StartWhileAStatementIsInProgress) {
    open_unit();
    static cilist first{0, unit, 0, "(I3)", 0};
    static cilist second{0, 6, 0, "(A)", 0};
    EXPECT_EXIT(
        {
            s_wsfe(&first);
            s_wsfe(&second);
        },
        recio_test::aborted(),
        exact(report("I/O recursion: I/O started while already doing I/O", "(I3)", false)));
}

TEST_F(EditedDeathTest, IllegalUnitIsNamed) {
    static cilist list{0, 100, 0, "(I3)", 0};
    EXPECT_EXIT(s_wsfe(&list), recio_test::aborted(),
                exact("startio: illegal unit number\napparent state: unit 100 (unnamed)\n"));
}

TEST_F(EditedDeathTest, MoveBeforeTheFirstPosition) {
    open_unit();
    static cilist list{0, unit, 0, "('ab',T0,'c')", 0};
    EXPECT_EXIT(
        {
            s_wsfe(&list);
            e_wsfe();
        },
        recio_test::aborted(),
        exact(report("left off: off end of record", "('ab',T0,'c')", false)));
}

// With err clear, an item or end of another kind, an item whose length no element of
// its edit has, and an item that the format can never place are fatal where they come.
TEST_F(EditedDeathTest, CallsThatDoNotFitTheStatement) {
    // The lambdas capture nothing, so they convert to plain function pointers and can stand in a
    // table.
    const struct {
        const char *format;
        void (*calls)();
        const char *first;
    } cases[] = {
        {"(I3)",
         [] {
             const int32_t type = RECIO_TYPE_INTEGER;
             int32_t k = 1;
             do_lio(&type, &one, &k, 4);
         },
         "do_lio: bad variable type"},
        {"(I3)", [] { e_wsle(); }, "e_wsle: bad variable type"},
        {"(I3)",
         [] {
             char k[3] = {};
             do_fio(&one, k, 3);
         },
         "fmt: bad variable type"},
        {"('hello')",
         [] {
             int32_t k = 1;
             do_fio(&one, &k, 4);
         },
         "fmt: error in format"},
    };
    open_unit();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        static cilist list;
        list = cilist{0, unit, 0, c.format, 0};
        EXPECT_EXIT(
            {
                s_wsfe(&list);
                c.calls();
                std::exit(0);
            },
            recio_test::aborted(), exact(report(c.first, c.format, false)));
    }
}

}  // namespace
