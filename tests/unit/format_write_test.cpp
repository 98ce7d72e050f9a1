// Edited write statements on a file unit.
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <limits>
#include <string>
#include <vector>

#include "edited_fixture.h"
#include "statement/statement.h"

namespace {

using recio_test::EditedTest;

// Runs edited output statements and compares the text that reaches the file, character by
// character. A statement is a start (s_wsfe), its items (do_fio) and an end (e_wsfe), in that
// order; some tests make these calls by hand, others go through the write helper. The tables send
// their rows to one unit, so an extra or missing record shifts what follows. Where rows are
// checked singly, lines() splits the text so that record i meets row i; it drops the newlines, and
// a final newline adds no empty entry. Failed starts and a unit never opened are covered last.
std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(EditedTest, CheckLinesWithEachDelimiter) {
    for (char d : {'\x02', '\'', '"'}) {
        SCOPED_TRACE(static_cast<int>(d));
        const std::string format = std::string("(1X,") + d + "Check: amat*x = b? " + d +
                                   ",I3,F15.11," + d + " =?=" + d + ",F15.11)";
        open_unit();
        write(format.c_str(), int32_t{1}, 2.0, 2.0);
        write(format.c_str(), int32_t{2}, -3.0, -3.0);
        EXPECT_EQ(written(),
                  " Check: amat*x = b?   1  2.00000000000 =?=  2.00000000000\n"
                  " Check: amat*x = b?   2 -3.00000000000 =?= -3.00000000000\n");
    }
}

TEST_F(EditedTest, NumericFields) {
    // Fields are right-justified, and stars fill one that is too narrow: 1234.5 under F15.11 needs
    // 4+1+11 = 16 places. The zero before the point is given up first, so -0.5 fits F13.11 as
    // -.50000000000 but not F12.11. Rounding comes before the width check: 9.96 becomes 10.0,
    // which fits F4.1 and not F3.1. A value that rounds to zero loses its minus sign.
    const struct {
        const char *format;
        bool integer;
        // A double holds each int32_t exactly, so the cast back for integer rows loses nothing,
        // not even for INT_MIN.
        double value;
        std::string want;
    } rows[] = {
        {"(I3)", true, 0, "  0"},
        {"(I3)", true, -5, " -5"},
        {"(I3)", true, -55, "-55"},
        {"(I3)", true, -100, "***"},
        {"(I3)", true, 1000, "***"},
        {"(I12)", true, INT_MIN, " -2147483648"},
        {"(F15.11)", false, 0.5, "  0.50000000000"},
        {"(F15.11)", false, -0.5, " -0.50000000000"},
        {"(F15.11)", false, -0.0, "  0.00000000000"},
        {"(F15.11)", false, -1e-13, "  0.00000000000"},
        {"(F15.11)", false, 1234.5, "***************"},
        {"(F13.11)", false, 0.5, "0.50000000000"},
        {"(F13.11)", false, -0.5, "-.50000000000"},
        {"(F12.11)", false, 0.5, ".50000000000"},
        {"(F12.11)", false, -0.5, "************"},
        {"(F11.11)", false, 0.5, "***********"},
        {"(F4.1)", false, 9.96, "10.0"},
        {"(F3.1)", false, 9.96, "***"},
        {"(F3)", false, 2.5, " 2."},
        {"(F2)", false, -0.4, "0."},
        {"(F5.1)", false, -0.04, "  0.0"},
        {"(F6.3)", false, 1e300, "******"},
        {"(F1.0)", false, 0.5, "*"},  // a field shows at least one digit
        {"(F2.0)", false, 0.5, "0."},
        {"(F6.2)", false, std::numeric_limits<double>::infinity(), "   Inf"},
        {"(F10.2)", false, -std::numeric_limits<double>::infinity(), " -Infinity"},
        {"(SP,F5.1)", false, std::numeric_limits<double>::quiet_NaN(), "  NaN"},
    };
    open_unit();
    for (const auto &row : rows) {
        if (row.integer)
            write(row.format, static_cast<int32_t>(row.value));
        else
            write(row.format, row.value);
    }
    const std::vector<std::string> got = lines(written());
    // Must stop the test on a mismatch, since the loop below uses the index of got for rows too.
    ASSERT_EQ(got.size(), std::size(rows));
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i].format) + " " + std::to_string(rows[i].value));
        EXPECT_EQ(got[i], rows[i].want);
    }
}

// do_fio is given a byte count but no type. The descriptor picks integer or floating point and the
// count picks the size, so 4 bytes are an int32_t under I4 and a float under F6.2. Only 12345
// overflows its four places.
TEST_F(EditedTest, ElementLengthsDecideTheNumber) {
    static cilist list{0, unit, 0, "(5I4,F6.2,F6.2)", 0};
    int8_t i1 = -5;
    int16_t i2 = -300;
    int32_t i4 = 12345;
    int64_t i8 = -999;
    int16_t sixteen[8] = {3};  // an element of 16 bytes is taken as 16 bits
    float f4 = 1.25f;
    double f8 = -2.5;
    open_unit();
    s_wsfe(&list);
    do_fio(&one, &i1, 1);
    do_fio(&one, &i2, 2);
    do_fio(&one, &i4, 4);
    do_fio(&one, &i8, 8);
    do_fio(&one, sixteen, 16);
    do_fio(&one, &f4, 4);
    do_fio(&one, &f8, 8);
    e_wsfe();
    EXPECT_EQ(written(), "  -5-300****-999   3  1.25 -2.50\n");
}

TEST_F(EditedTest, LiteralsAndHollerith) {
    open_unit();
    // A doubled delimiter inside a literal stands for one, so four \x02 in a row print a single
    // \x02. A Hollerith count takes its characters blindly: 4H swallows 'a'b, quotes included.
    write("('it''s',\"say \"\"hi\"\"\",\x02\x02\x02\x02,4H'a'b)");
    write("(2HI=,I2,'''')", int32_t{7});
    EXPECT_EQ(written(), "it'ssay \"hi\"\x02'a'b\nI= 7'\n");
}

// Items left over at the closing parenthesis start a new record, and a format that runs out of
// items stops at the next descriptor needing one. So (2(I1,'.'),'|') with 1, 2, 3 gives 1.2.| and
// then, repeating from the group, 3. without the bar. A colon stops earlier, before the literals
// behind it. Text after the final parenthesis is ignored.
TEST_F(EditedTest, RecordsOfAStatement) {
    const struct {
        const char *format;
        std::vector<int32_t> items;
        std::string want;
    } rows[] = {
        {"(I3)", {1, 2, 3}, "  1\n  2\n  3\n"},
        {"(I3,'x')", {1}, "  1x\n"},
        {"(I3,5X)", {1}, "  1\n"},
        {"(1X,I1)", {7}, " 7\n"},
        {"(I2/I2)", {1, 2}, " 1\n 2\n"},
        {"(I2,/)", {1}, " 1\n\n"},
        {"(I2,:,'x')", {1}, " 1\n"},
        {"(I2,:,'x')", {1, 2}, " 1x\n 2\n"},
        {"('a')", {}, "a\n"},
        {"(I2)", {}, "\n"},
        {"(2I2,'|')", {1}, " 1\n"},
        {"(2(I1,'.'),'|')", {1, 2, 3}, "1.2.|\n3.\n"},
        // reversion goes back to the last group at nesting level 2
        {"(I1,2(I2),(' <',I1))", {1, 2, 3, 4, 5, 6}, "1 2 3 <4\n <5\n <6\n"},
        {"(I1,(I2),'|')", {1, 2, 3}, "1 2|\n 3|\n"},
        {"(I0,I2)", {1, 2}, "1 2\n"},
        {"(I3)junk(", {7}, "  7\n"},
        {"(2(2(2(2(2(2(2(2(I1)))))))))", {1, 2, 3}, "123\n"},
    };
    open_unit();
    std::string want;
    for (const auto &row : rows) {
        static cilist list;
        // Assigned on each pass because a static's initializer would run only once and keep the
        // first row's format.
        list = cilist{0, unit, 0, row.format, 0};
        s_wsfe(&list);
        for (int32_t v : row.items) item(v);
        e_wsfe();
        want += row.want;
    }
    EXPECT_EQ(written(), want);
}

// Columns count from 1 and moves erase nothing: after abcdef, T3 puts XY over cd. TL9 stops at
// column 1, so TR2 then leads to column 3. Blanks appear only when something is written beyond the
// old end, which is why a trailing 5X leaves abc as it is.
TEST_F(EditedTest, MovesOverwriteAndPad) {
    const struct {
        const char *format;
        std::string want;
    } rows[] = {
        {"('abcdef',T3,'XY')", "abXYef"},        {"('abcdef',TL4,'XY')", "abXYef"},
        {"('abc',TR2,'d')", "abc  d"},           {"('abc',T6,'d')", "abc  d"},
        {"('abcdef',T2,'X',TR1,'Y')", "aXcYef"}, {"('abcdef',T2,'X',T9,'Y')", "aXcdef  Y"},
        {"('abcdef',TL9,TR2,'X')", "abXdef"},    {"('abc',5X)", "abc"},
    };
    open_unit();
    for (const auto &row : rows) write(row.format);
    // Unlike a move, the padding of a numeric field does overwrite: I2 replaces ab with a blank
    // and 7.
    write("('abcdef',T1,I2)", int32_t{7});
    const std::vector<std::string> got = lines(written());
    ASSERT_EQ(got.size(), std::size(rows) + 1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].format);
        EXPECT_EQ(got[i], rows[i].want);
    }
    EXPECT_EQ(got.back(), " 7cdef");
}

TEST_F(EditedTest, SignAndScale) {
    open_unit();
    write("(SP,F6.2,I3,SS,F6.2,I2)", 1.5, int32_t{7}, 1.5, int32_t{7});
    // The forced plus sign costs +0.500 its zero, as only five places are there; S takes the sign
    // away and the zero returns.
    write("(SP,F5.3,S,F5.3)", 0.5, 0.5);
    // The scale factor multiplies by a power of ten: 1.5 prints as 150.00 under 2P and as 0.150
    // under -1P.
    write("(2P,F8.2,-1P,F6.3,0P,F5.1)", 1.5, 1.5, 1.5);
    write("(F6.2,I2)", 1.5, int32_t{7});  // the next statement starts without them
    EXPECT_EQ(written(), " +1.50 +7  1.50 7\n+.5000.500\n  150.00 0.150  1.5\n  1.50 7\n");
}

// Records of every length around the sizes that the channel copies in a different way
// each reach the file whole.
TEST_F(EditedTest, RecordsOfEveryShortLength) {
    open_unit();
    std::string want;
    for (std::size_t length = 0; length <= 40; ++length) {
        std::string text;
        // The first letter moves on with the length (b, then cd, then def), so bytes left from the
        // previous record or copied from a wrong offset would show.
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + (length + i) % 26);
        write("(A)", text);
        want += text + "\n";
    }
    EXPECT_EQ(written(), want);
}

// An open record is continued by the next statement: b and c share a line. The slash has already
// closed the line with a, so $ affects only the last record.
TEST_F(EditedTest, DollarLeavesTheLastRecordOpen) {
    open_unit();
    write("('a',/,'b',$)");
    write("('c')");
    write("($,I1)", int32_t{5});  // the $ before the last item: the end still leaves it open
    write("('d')");
    EXPECT_EQ(written(), "a\nbc\n5d\n");
}

TEST_F(EditedTest, StartErrorsComeBackWithErrSet) {
    // the implicit connection of unit 33 fails: its default file cannot be created
    recio_test::block_file_name(dir() / "vokt.33");
    // Unit 26 is connected unformatted, so the formatted read in the table is refused with 102.
    olist unformatted{0, 26, "raw.bin", 7, "unknown", nullptr, "unformatted", 0, nullptr};
    ASSERT_EQ(f_open(&unformatted), 0);
    const struct {
        int32_t unit;
        const char *format;
        bool reading;
        int32_t code;
    } rows[] = {
        {100, "(I3)", false, 101},
        {-1, "(I3)", true, 101},
        {33, "(I3)", false, 114},
        {26, "(I3)", true, 102},
        {5, "(I3)", false, 127},  // standard input cannot be written
        {6, "(A)", true, 126},    // nor standard output read
        {25, "(I)", false, 100},
        {25, "('abc)", true, 100},
        {25, "((((((((((I3))))))))))", false, 100},
        {25, nullptr, false, 100},
    };
    open_unit();
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.unit) + " " +
                     (row.format == nullptr ? "none" : row.format));
        static cilist list;
        // The leading 1 asks for error codes to be returned; the death tests pass 0 there and the
        // process ends instead.
        list = cilist{1, row.unit, 1, row.format, 0};
        // Cleared so that a code left by the row before cannot satisfy the errno check.
        errno = 0;
        EXPECT_EQ(row.reading ? s_rsfe(&list) : s_wsfe(&list), row.code);
        EXPECT_EQ(errno, row.code);
        EXPECT_EQ(recio::f__init, 1);
        int32_t k = 1;
        EXPECT_EQ(do_fio(&one, &k, 4), row.code);  // items after a failed start transfer nothing
    }
    cllist c{1, 26, nullptr};
    f_clos(&c);
}

// With no OPEN, the first write connects unit 31 to the default file vokt.31. The unit is closed
// before the file is read, so the record cannot still be waiting in a buffer.
TEST_F(EditedTest, ImplicitConnectionOnFirstRecord) {
    static cilist list{0, 31, 0, "(I3)", 0};
    int32_t v = 42;
    s_wsfe(&list);
    do_fio(&one, &v, 4);
    e_wsfe();
    cllist c{0, 31, nullptr};
    f_clos(&c);
    EXPECT_EQ(read_text("vokt.31"), " 42\n");
}

}  // namespace
