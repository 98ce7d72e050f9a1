// OPEN with every specifier: chosen unit numbers, ACTION, POSITION, FLUSH, and the
// words it takes.
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "file_kinds_fixture.h"
#include "host_text.h"

namespace {

using recio_test::FileKindsTest;
using recio_test::host_text;

// Drives recio_open_unit and the statements that then use the unit, comparing return codes with
// the bytes left on disk. The tests build a request with options, change the fields they are
// about, open, and move data through write_line and read_line or through raw statement calls. A
// unit is closed before its file is compared, except where a flush or an unwritten file is the
// point. Refusals are checked twice over where a file could suffer: by the code, and by the file
// being unchanged or absent.
class OpenUnitTest : public FileKindsTest {
protected:
    // Fields not set here stay null or zero, so a test sees the defaults for whatever it leaves
    // alone. The name is kept as a pointer and must outlive the open. The unit is zero until the
    // caller sets unit or newunit.
    static recio_open options(const char *name) {
        recio_open o{};
        o.size = sizeof o;
        o.err = 1;
        o.file = name;
        o.filelen = name != nullptr ? static_cast<int32_t>(std::strlen(name)) : 0;
        return o;
    }

    // Gives the code of the start or of the end of the statement; do_fio's own code is dropped. A
    // refused start returns at once, without e_wsfe.
    static int32_t write_line(int32_t unit, const char *text) {
        cilist list{1, unit, 0, "(A)", 0};
        if (int32_t rc = s_wsfe(&list)) return rc;
        const int32_t one = 1;
        std::string copy = text;
        do_fio(&one, copy.data(), static_cast<int32_t>(copy.size()));
        return e_wsfe();
    }

    // The text is set to eight blanks before the statement starts, so a refused read leaves
    // blanks, not the previous line. Eight is also the length given to do_fio: "alpha" comes back
    // as "alpha   ".
    static int32_t read_line(int32_t unit, std::string &text) {
        cilist list{1, unit, 1, "(A)", 0};
        text.assign(8, ' ');
        if (int32_t rc = s_rsfe(&list)) return rc;
        const int32_t one = 1;
        do_fio(&one, text.data(), 8);
        return e_rsfe();
    }
};

TEST_F(OpenUnitTest, ChosenUnitsAreNegativeDistinctAndServeEveryStatement) {
    int32_t first = 0, second = 0;
    recio_open o = options("one.txt");
    o.newunit = &first;
    o.status = "REPLACE  ";
    ASSERT_EQ(recio_open_unit(&o), 0);
    // Starting from fresh options drops the pointer to first, which the second open must not write
    // through.
    o = options("two.txt");
    o.newunit = &second;
    ASSERT_EQ(recio_open_unit(&o), 0);
    EXPECT_LT(first, 0);
    EXPECT_LT(second, 0);
    EXPECT_NE(first, second);

    ASSERT_EQ(write_line(first, "alpha"), 0);
    alist a{1, first};
    // The unit is still open, so the line has to be flushed before the file is read from outside.
    ASSERT_EQ(f_flush(&a), 0);
    EXPECT_EQ(read_file("one.txt"), host_text("alpha\n"));
    ASSERT_EQ(f_rew(&a), 0);
    std::string text;
    ASSERT_EQ(read_line(first, text), 0);
    EXPECT_EQ(text, "alpha   ");
    ASSERT_EQ(f_back(&a), 0);

    int32_t number = 0;
    inlist q{};
    q.err = 1;
    q.unit = first;
    int32_t opened = 0;
    q.opened = &opened;
    q.number = &number;
    ASSERT_EQ(f_inqu(&q), 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(number, first);

    ASSERT_EQ(close_unit(first), 0);
    // Once closed, the number is no unit at all, as any other negative one.
    EXPECT_EQ(write_line(first, "beta"), 101);
    // The second unit is still open here, so this holds only while -3 is not the number it was
    // given.
    EXPECT_EQ(write_line(-3, "beta"), 101);
    ASSERT_EQ(close_unit(second), 0);
}

TEST_F(OpenUnitTest, ReadActionRefusesWritesAndNeverCuts) {
    write_file("data.txt", "kept\nrest\n");
    recio_open o = options("data.txt");
    o.unit = 30;
    o.action = "read";
    o.status = "old";
    ASSERT_EQ(recio_open_unit(&o), 0);
    EXPECT_EQ(write_line(30, "lost"), 127);
    std::string text;
    // The refused write has not moved the unit: the first record is still the next one read.
    ASSERT_EQ(read_line(30, text), 0);
    EXPECT_EQ(text, "kept    ");
    alist a{1, 30};
    // The unit stands after "kept", where an end-of-file mark would cut off "rest"; the comparison
    // after the close shows that it did not.
    EXPECT_EQ(f_end(&a), 127);
    ASSERT_EQ(close_unit(30), 0);
    EXPECT_EQ(read_file("data.txt"), "kept\nrest\n");
    o = options("missing.txt");
    o.unit = 30;
    o.action = "read";
    EXPECT_EQ(recio_open_unit(&o), ENOENT);
    EXPECT_FALSE(std::filesystem::exists("missing.txt"));
}

TEST_F(OpenUnitTest, WriteActionRefusesReadsAndPositionAppendWritesAtTheEnd) {
    write_file("log.txt", "first\n");
    recio_open o = options("log.txt");
    o.unit = 31;
    o.action = "Write";
    o.position = "append";
    ASSERT_EQ(recio_open_unit(&o), 0);
    std::string text;
    EXPECT_EQ(read_line(31, text), 126);
    alist a{1, 31};
    ASSERT_EQ(f_rew(&a), 0);  // nothing written yet: the file stays whole
    EXPECT_EQ(read_file("log.txt"), "first\n");
    ASSERT_EQ(close_unit(31), 0);

    o.action = "write";
    // The request is used again with position still "append", so "second" lands after "first".
    ASSERT_EQ(recio_open_unit(&o), 0);
    ASSERT_EQ(write_line(31, "second"), 0);
    EXPECT_EQ(read_line(31, text), 126);
    ASSERT_EQ(close_unit(31), 0);
    EXPECT_EQ(read_file("log.txt"), "first\n" + host_text("second\n"));
}

TEST_F(OpenUnitTest, UnknownWordsAndFieldsAreRefusedWithNothingOpened) {
    struct bad_case {
        const char *field;
        void (*set)(recio_open &);
    };
    const bad_case cases[] = {
        {"action", [](recio_open &o) { o.action = "readonly"; }},
        {"position", [](recio_open &o) { o.position = "end"; }},
        {"access", [](recio_open &o) { o.access = "s"; }},
        {"convert", [](recio_open &o) { o.convert = "big"; }},
        {"decimal", [](recio_open &o) { o.decimal = "commas"; }},
        {"delim", [](recio_open &o) { o.delim = "'"; }},
        {"marker", [](recio_open &o) { o.marker = 2; }},
        {"direct recl", [](recio_open &o) { o.access = "direct"; }},
    };
    for (const bad_case &c : cases) {
        // A fresh request for each case leaves exactly one thing wrong in it. In the last case the
        // word is good, but direct access comes without a record length.
        recio_open o = options("never.bin");
        o.unit = 32;
        c.set(o);
        EXPECT_EQ(recio_open_unit(&o), EINVAL) << c.field;
        EXPECT_FALSE(std::filesystem::exists("never.bin")) << c.field;
    }
    recio_open o = options("never.bin");
    // A size too small for the struct has a code of its own, 117, not EINVAL.
    o.size = 4;
    EXPECT_EQ(recio_open_unit(&o), 117);
}

TEST_F(OpenUnitTest, FieldsPastTheCallersSizeTakeTheirDefaults) {
    // A caller built against an older, shorter struct: what lies past its size is not its.
    recio_open o = options("short.bin");
    o.unit = 34;
    o.form = "unformatted";
    o.convert = "not a word";
    o.marker = 3;
    o.size = static_cast<int32_t>(offsetof(recio_open, convert) + 4);  // convert half held
    // Success is the proof that convert and marker were ignored: a bad word or a marker of 2 gives
    // EINVAL when the size covers them.
    ASSERT_EQ(recio_open_unit(&o), 0);
    ASSERT_EQ(write_bytes(34, "ab"), 0);
    ASSERT_EQ(close_unit(34), 0);
    EXPECT_EQ(read_file("short.bin"), framed("ab"));
}

TEST_F(OpenUnitTest, FlushOfAnUnconnectedUnitIsNothingAndOfAnUnknownNumberIllegal) {
    alist a{1, 40};
    EXPECT_EQ(f_flush(&a), 0);
    a.unit = -7;
    EXPECT_EQ(f_flush(&a), 101);
}

TEST_F(OpenUnitTest, ConnectionModesStartEveryEditedStatementAndItsEditsOverrideThem) {
    recio_open o = options("modes.txt");
    o.unit = 33;
    o.decimal = "COMMA";
    o.round = "up";
    o.sign = "plus";
    ASSERT_EQ(recio_open_unit(&o), 0);
    // Rounded up to two decimals, 1.234 is 1.24, with the plus and the comma from the connection.
    // DP changes the point alone; SS and RN drop the plus and give 1.23, but the comma stays.
    const struct {
        const char *format;
        const char *line;
    } cases[] = {
        {"(F6.2)", " +1,24"},
        {"(DP,F6.2)", " +1.24"},
        {"(SS,RN,F6.2)", "  1,23"},
        {"(F6.2)", " +1,24"},  // the edits of one statement hold only to its end
    };
    const int32_t one = 1;
    std::string expected;
    for (const auto &c : cases) {
        double value = 1.234;
        cilist list{1, 33, 0, c.format, 0};
        ASSERT_EQ(s_wsfe(&list), 0);
        do_fio(&one, &value, 8);
        ASSERT_EQ(e_wsfe(), 0);
        expected += std::string(c.line) + "\n";
    }
    alist a{1, 33};
    ASSERT_EQ(f_rew(&a), 0);
    double value = 0;
    cilist in{1, 33, 1, "(F6.2)", 0};
    ASSERT_EQ(s_rsfe(&in), 0);
    do_fio(&one, &value, 8);
    ASSERT_EQ(e_rsfe(), 0);
    // The double nearest 1.24 lies just below it, so rounding the text up gives the next double
    // above.
    EXPECT_EQ(value, std::nextafter(1.24, 2.0));  // "1,24" read, rounded up
    ASSERT_EQ(close_unit(33), 0);
    EXPECT_EQ(read_file("modes.txt"), host_text(expected));
}

}  // namespace
