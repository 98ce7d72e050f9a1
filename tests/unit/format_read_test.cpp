// Edited read statements from a file unit.
#include <cerrno>
#include <string>

#include "edited_fixture.h"
#include "statement/statement.h"

namespace {

using recio_test::EditedTest;

// Reads text items from unit 25 and checks what lands in the strings, which line the next
// statement starts on, and what is returned at the end of the file. Tests write the raw bytes of
// the file through open_unit and then call read(), which performs a whole statement: start, one
// transfer for each string, end. The unit keeps its position between calls, so consecutive reads
// in a test depend on each other and must keep their order.
class EditedReadTest : public EditedTest {
protected:
    // Reads one statement of text items from unit 25; returns do_fio's first nonzero
    // result, else that of e_rsfe.
    template <class... Texts>
    static int32_t read(const char *format, Texts &...texts) {
        static cilist list;
        list = cilist{1, unit, 1, format, 0};
        if (int32_t rc = s_rsfe(&list)) return rc;
        // The fold below keeps the first nonzero result and transfers no item after it.
        int32_t rc = 0;
        ((rc = rc != 0 ? rc : item(texts)), ...);
        // A failing transfer has already ended the statement, so e_rsfe is not called for it.
        if (rc != 0) return rc;
        return e_rsfe();
    }
    // s must not be longer than width: the subtraction is unsigned and would wrap to a huge
    // length.
    static std::string padded(const std::string &s, std::size_t width = 60) {
        return s + std::string(width - s.size(), ' ');
    }
};

TEST_F(EditedReadTest, WholeLinesIntoSixtyCharacters) {
    // The capital letters mark the characters past 60. They must be skipped with the rest of their
    // line and show up in no later read.
    const std::string l31(31, 'a'), l32(32, 'b'), l61 = std::string(60, 'c') + "C",
                                                  l80 = std::string(60, 'd') + std::string(20, 'D');
    const std::string bytes = l31 + "\n" + l32 + "\n" + l61 + "\n" + l80 + "\n\nlast\n";
    open_unit(bytes);
    const std::string want[] = {padded(l31),          padded(l32), std::string(60, 'c'),
                                std::string(60, 'd'), padded(""),  padded("last")};
    for (const std::string &w : want) {
        // Filled with '?' so that trailing blanks in the result prove that the read itself padded
        // the item.
        std::string line(60, '?');
        EXPECT_EQ(read("(A)", line), 0);
        EXPECT_EQ(line, w);
    }
    std::string line(60, '?');
    EXPECT_EQ(read("(A)", line), -1);
}

TEST_F(EditedReadTest, CarriageReturnBeforeLineEnd) {
    // A carriage return is dropped only directly before the line end: the one in "a\rb" stays, and
    // of the two in the last line the first stays.
    const std::string bytes = "abc\r\na\rb\n\r\r\n";
    open_unit(bytes);
    std::string line(6, '?');
    EXPECT_EQ(read("(A)", line), 0);
    EXPECT_EQ(line, "abc   ");
    EXPECT_EQ(read("(A)", line), 0);
    EXPECT_EQ(line, "a\rb   ");
    EXPECT_EQ(read("(A)", line), 0);
    EXPECT_EQ(line, "\r     ");
}

TEST_F(EditedReadTest, LastLineWithoutLineEnd) {
    const std::string longer = std::string(60, 'x') + "tail";
    open_unit(longer);
    std::string line(60, '?');
    // the first 60 are read; the skip to the next line meets end of file
    EXPECT_EQ(read("(A)", line), -1);
    EXPECT_EQ(line, std::string(60, 'x'));
    // Cleared first, so that the -1 checked below must come from this call.
    errno = 0;
    EXPECT_EQ(read("(A)", line), -1);  // at once, at the start
    EXPECT_EQ(errno, -1);
    close_unit();

    const std::string shorter = "short";
    open_unit(shorter);
    line.assign(60, '?');
    EXPECT_EQ(read("(A)", line), -1);
    EXPECT_EQ(line, "short" + std::string(55, '?'));  // what was not filled stays
    EXPECT_EQ(recio::f__init, 1);
}

TEST_F(EditedReadTest, WidthsMovesAndRecords) {
    const std::string bytes = "abcdefg\nhij\nklm\nnop\nqrs\n";
    open_unit(bytes);
    std::string a(3, '?'), b(4, '?'), c(1, '?'), d(1, '?'), e(3, '?'), f(3, '?');
    EXPECT_EQ(read("(A5,A2,TL6,A1,X,A1)", a, b, c, d), 0);
    // A5 takes "abcde", but the item holds 3 characters and gets the rightmost ones. A2 then takes
    // "fg" and pads it to 4. TL6 goes back from position 7 to 1, where A1 finds "b", and X skips
    // "c".
    EXPECT_EQ(a, "cde");
    EXPECT_EQ(b, "fg  ");
    EXPECT_EQ(c, "b");
    EXPECT_EQ(d, "d");
    EXPECT_EQ(read("(A3/T2,A1)", e, c), 0);  // / moves to the next line
    EXPECT_EQ(e, "hij");
    EXPECT_EQ(c, "l");
    EXPECT_EQ(read("(A3)", e, f), 0);  // reversion moves to the next line too
    EXPECT_EQ(e, "nop");
    EXPECT_EQ(f, "qrs");
}

TEST_F(EditedReadTest, ReversionToAGroupWithoutDataEdits) {
    const std::string bytes = "ab\ncd\nef\n";
    open_unit(bytes);
    std::string a(2, '?'), b(2, '?');
    // the second item can never be transferred (100): its reversion takes a line, and
    // the failed statement passes over the next
    EXPECT_EQ(read("(A1,(1X))", a, b), 100);
    EXPECT_EQ(a, "a ");
    EXPECT_EQ(b, "??");
    EXPECT_EQ(read("(A)", a), 0);
    EXPECT_EQ(a, "ef");
}

TEST_F(EditedReadTest, MovesPastTheLineEndStayThere) {
    const std::string bytes = "ab\ncd\n";
    open_unit(bytes);
    std::string a(4, '?'), b(2, '?');
    EXPECT_EQ(read("(5X,A4,T1,A2)", a, b), 0);
    EXPECT_EQ(a, "    ");
    EXPECT_EQ(b, "ab");
    // Moving past the end of "ab" must not run into the next line, so "cd" is still unread here.
    EXPECT_EQ(read("(A2)", b), 0);
    EXPECT_EQ(b, "cd");
}

TEST_F(EditedReadTest, MovesLeftFromTheLineEndReadTheSameWithEitherLineEnd) {
    for (const std::string end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end.size());
        open_unit("abc" + end + "de" + end);
        std::string a(5, '?'), b(2, '?'), c(3, '?'), d(2, '?');
        // A5 meets the line end; TL2 and then T1 go back over the characters taken
        EXPECT_EQ(read("(A5,TL2,A2,T1,A3)", a, b, c), 0);
        EXPECT_EQ(a, "abc  ");
        // TL2 counts from the line end, at position 3, and not from 5 where the width of A5 would
        // reach. This gives position 1 and "bc". A carriage return that counted as a character
        // would shift the result.
        EXPECT_EQ(b, "bc");
        EXPECT_EQ(c, "abc");
        EXPECT_EQ(read("(A2)", d), 0);
        EXPECT_EQ(d, "de");
        close_unit();
    }
}

// A move before a numeric edit is carried out by that edit, however the walk comes to
// it, and the repeats of the edit after it read on from there.
TEST_F(EditedReadTest, MovesBeforeRepeatedNumericEdits) {
    struct read_case {
        const char *format;
        int32_t want[4];
    };
    const read_case cases[] = {
        {"(TR2,3I2,I4)", {12, 34, 56, 7890}},   {"(2X,I2,2X,3I2)", {12, 56, 78, 90}},
        {"(T3,2I2,TL2,2I2)", {12, 34, 34, 56}}, {"(I2,T5,2I2,T1,I4)", {0, 34, 56, 12}},
        {"(2(TR2,I2),2I2)", {12, 56, 78, 90}},  {"(F4.0,TL2,3F2.0)", {12, 12, 34, 56}},
    };
    for (const read_case &c : cases) {
        SCOPED_TRACE(c.format);
        open_unit("  12345678901234\n");
        int32_t got[4] = {-1, -1, -1, -1};
        double real[4] = {-1, -1, -1, -1};
        const bool reals = c.format[1] == 'F';
        static cilist list;
        list = cilist{1, unit, 1, c.format, 0};
        ASSERT_EQ(s_rsfe(&list), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(reals ? do_fio(&one, &real[i], 8) : do_fio(&one, &got[i], 4), 0);
        EXPECT_EQ(e_rsfe(), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(reals ? static_cast<int32_t>(real[i]) : got[i], c.want[i]);
        close_unit();
    }
}

TEST_F(EditedReadTest, AFieldThatDoesNotConvertEndsTheStatement) {
    open_unit("1x\n.x\n");
    int32_t k = 7;
    static cilist list;
    for (const char *format : {"(I2)", "(L2)"}) {
        SCOPED_TRACE(format);
        list = cilist{1, unit, 1, format, 0};
        ASSERT_EQ(s_rsfe(&list), 0);
        errno = 0;
        // "1x" is no integer and gives 115 under I2; ".x" is no logical and gives 116 under L2.
        const int32_t want = format[1] == 'I' ? 115 : 116;
        EXPECT_EQ(do_fio(&one, &k, 4), want);
        EXPECT_EQ(errno, want);
        EXPECT_EQ(k, 7);  // nothing is stored
        EXPECT_EQ(recio::f__init, 1);  // the statement has ended
    }
}

TEST_F(EditedReadTest, ReadBackWhatWasWritten) {
    open_unit();
    write("(A)", std::string("first"));
    write("(I3,F6.2)", int32_t{5}, 2.5);
    alist rewind{0, unit};
    // The unit stands behind the second record after the writes, so it has to be rewound before
    // the first can be read.
    ASSERT_EQ(f_rew(&rewind), 0);
    std::string line(12, '?');
    EXPECT_EQ(read("(A)", line), 0);
    EXPECT_EQ(line, "first       ");
    EXPECT_EQ(read("(A)", line), 0);
    // I3 and F6.2 wrote 9 characters, and the read pads them to 12.
    EXPECT_EQ(line, "  5  2.50   ");
    EXPECT_EQ(read("(A)", line), -1);
}

}  // namespace
