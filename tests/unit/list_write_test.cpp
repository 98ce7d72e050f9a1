// Free-format output statements written to units in process.
#include <gtest/gtest.h>


#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "layer_fixture.h"
#include "list_statement.h"
#include "recio.h"

namespace {

using namespace recio_test;
using namespace recio_test::output;

const double pi = std::acos(-1.0);

// n characters of a recognisable pattern, so that a lost or moved byte shows.
std::string pattern(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += static_cast<char>('a' + i % 26);
    return out;
}

std::string repeat(const std::string &s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

std::vector<item> repeat(const item &i, int n) { return std::vector<item>(n, i); }

struct record_case {
    const char *what;
    std::vector<item> items;
    std::string lines;
};

class ListWriteTest : public LayerTest {
protected:
    // Writes each case as the only statement on unit 21 and compares the whole file.
    void check(const std::vector<record_case> &cases) {
        for (const record_case &c : cases) {
            SCOPED_TRACE(c.what);
            write_statement(21, c.items);
            cllist close{0, 21, nullptr};
            f_clos(&close);
            EXPECT_EQ(read_text("vokt.21"), c.lines);
            std::remove("vokt.21");
        }
    }
};

TEST_F(ListWriteTest, WorkedExamplesWriteTheirLines) {
    const std::string ten = repeat(" 1234567", 10), two = repeat(" 1234567", 2);
    check({
        {"integer 0", {integer(0)}, " 0\n"},
        {"integer 7", {integer(7)}, " 7\n"},
        {"integer -12", {integer(-12)}, " -12\n"},
        {"most negative integer", {integer(INT32_MIN)}, " -2147483648\n"},
        {"double 0", {real(0.0)}, "  0.\n"},
        {"double -0", {real(-0.0)}, "  0.\n"},
        {"double 1", {real(1.0)}, "  1.\n"},
        {"double -3", {real(-3.0)}, " -3.\n"},
        {"double 0.5", {real(0.5)}, "  0.5\n"},
        {"double -0.25", {real(-0.25)}, " -0.25\n"},
        {"double pi", {real(pi)}, "  3.14159265\n"},
        {"double 2/3", {real(2.0 / 3.0)}, "  0.666666667\n"},
        {"double 100", {real(100.0)}, "  100.\n"},
        {"double 0.0001", {real(0.0001)}, "  0.0001\n"},
        {"double 0.00001", {real(0.00001)}, "  1.E-005\n"},
        {"double 1e-10", {real(1e-10)}, "  1.E-010\n"},
        {"double 123456789", {real(123456789.0)}, "  123456789.\n"},
        {"double 1234567890", {real(1234567890.0)}, "  1.23456789E+009\n"},
        {"double 1e9", {real(1e9)}, "  1.E+009\n"},
        {"double 1e100", {real(1e100)}, "  1.E+100\n"},
        {"text of 60", {text(pattern(60))}, " " + pattern(60) + "\n"},
        {"no item", {}, "\n"},
        {"text, integer, text",
         {text("Kontrolle: Sie haben k="), integer(5), text(" eingegeben.")},
         " Kontrolle: Sie haben k= 5 eingegeben.\n"},
        {"joined texts", {text("("), integer(1), integer(1), text(")"), real(1.0)}, " ( 1 1)  1.\n"},
        {"integers, double", {integer(1), integer(1), real(2.0)}, " 1 1  2.\n"},
        {"label and pi", {text("Pi="), real(pi)}, " Pi=  3.14159265\n"},
        {"twelve integers", repeat(integer(1234567), 12), ten + "\n" + two + "\n"},
        {"eight doubles pi", repeat(real(pi), 8),
         repeat("  3.14159265", 6) + "\n" + repeat("  3.14159265", 2) + "\n"},
        {"forty integers -1", repeat(integer(-1), 40), repeat(" -1", 27) + "\n" + repeat(" -1", 13) + "\n"},
        {"texts of 70 and 20, integer", {text(pattern(70)), text(pattern(20)), integer(12)},
         " " + pattern(70) + "\n " + pattern(20) + " 12\n"},
        {"text of 100, integer", {text(pattern(100)), integer(5)}, " " + pattern(100) + "\n 5\n"},
    });
}

TEST_F(ListWriteTest, LineLimitAndTextBytes) {
    check({
        // The break test of a double counts its whole text: 76 + 4 reaches the limit.
        {"double reaching 80", {text(pattern(75)), real(1.0)}, " " + pattern(75) + "\n  1.\n"},
        {"double ending at 79", {text(pattern(74)), real(1.0)}, " " + pattern(74) + "  1.\n"},
        // The break test of an integer counts its digits only, not the blank and the sign.
        {"integer reaching 80", {text(pattern(77)), integer(-99)}, " " + pattern(77) + "\n -99\n"},
        {"integer ending at 79", {text(pattern(76)), integer(-99)}, " " + pattern(76) + " -99\n"},
        // The break test of a text counts all its characters, trailing blanks too.
        {"text reaching 80", {text(pattern(40)), text(pattern(38) + " ")},
         " " + pattern(40) + "\n " + pattern(38) + " \n"},
        {"text ending at 79", {text(pattern(40)), text(pattern(38))},
         " " + pattern(40) + pattern(38) + "\n"},
        {"bytes unchanged",
         {text(std::string("a\0b", 3)), text("\x94\xE1 'it''s'  ")},
         std::string(" a\0b", 4) + "\x94\xE1 'it''s'  \n"},
        // Longer than the fixed area and than the first grown block.
        {"long line", {text(pattern(1500)), integer(5)}, " " + pattern(1500) + "\n 5\n"},
    });
}

TEST_F(ListWriteTest, ItemOfSeveralElementsWritesEachInTurn) {
    static cilist list{0, 21, 0, nullptr, 0};
    const int32_t integer_type = RECIO_TYPE_INTEGER, text_type = RECIO_TYPE_TEXT;
    const int32_t three = 3, two = 2;
    int32_t numbers[3] = {1, -2, 3};
    char texts[] = "abcd";
    s_wsle(&list);
    do_lio(&integer_type, &three, numbers, 4);
    do_lio(&text_type, &two, texts, 2);
    e_wsle();
    cllist close{0, 21, nullptr};
    f_clos(&close);
    EXPECT_EQ(read_text("vokt.21"), " 1 -2 3abcd\n");
}

// A text of no characters may lie nowhere; a text longer than any record buffer is
// refused as out of free space before a byte of it is read, the statement writes
// nothing more, and the layer goes on.
TEST_F(ListWriteTest, TextsOfExtremeLength) {
    static cilist list{1, 21, 0, nullptr, 0};
    const int32_t integer_type = RECIO_TYPE_INTEGER, text_type = RECIO_TYPE_TEXT, one = 1;
    int32_t number = 1;
    char byte = 'x';
    s_wsle(&list);
    do_lio(&text_type, &one, &byte, 0);
    e_wsle();
    s_wsle(&list);
    do_lio(&integer_type, &one, &number, 4);
    errno = 0;
    // Past the record limit at once, before anything is read from the text.
    EXPECT_EQ(do_lio(&text_type, &one, &byte, INT32_MAX), 110);
    EXPECT_EQ(errno, 110);
    EXPECT_EQ(recio::f__init, recio::init_done);
    e_wsle();
    write_statement(21, {integer(2)});
    cllist close{0, 21, nullptr};
    f_clos(&close);
    EXPECT_EQ(read_text("vokt.21"), " \n 1\n 2\n");
}

TEST_F(ListWriteTest, FirstRecordOnUnit21WritesOverAnOldFileFromItsStart) {
    write_file("vokt.21", repeat("an older and longer record\n", 5));
    write_statement(21, {integer(1)});
    write_statement(21, {integer(3)});
    ASSERT_NE(recio::f__units[21].name, nullptr);
    EXPECT_STREQ(recio::f__units[21].name, "vokt.21");
    cllist close{0, 21, nullptr};
    f_clos(&close);
    EXPECT_EQ(read_text("vokt.21"), " 1\n 3\n");
}

TEST_F(ListWriteTest, ConsoleUnitsWriteToStandardErrorAndOutput) {
    testing::internal::CaptureStderr();
    write_statement(0, {text("to"), integer(0)});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), " to 0\n");

    testing::internal::CaptureStdout();
    write_statement(6, {text("to"), integer(6)});
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " to 6\n");
}

TEST_F(ListWriteTest, ErrorsComeBackWhenErrIsSet) {
    olist unformatted{1, 30, "raw", 3, nullptr, nullptr, "unformatted", 0, nullptr};
    ASSERT_EQ(f_open(&unformatted), 0);
    // The implicit connection of unit 22 fails: its default file cannot be opened.
    block_file_name("vokt.22");
    struct error_case {
        int32_t unit;
        int32_t code;
    };
    for (const error_case &c : {error_case{5, 127}, error_case{100, 101}, error_case{-1, 101},
                                error_case{30, 102}, error_case{22, 114}}) {
        SCOPED_TRACE(c.unit);
        static cilist list;
        list = cilist{1, c.unit, 0, nullptr, 0};
        errno = 0;
        EXPECT_EQ(s_wsle(&list), c.code);
        EXPECT_EQ(errno, c.code);
        EXPECT_EQ(recio::f__init, recio::init_done);  // idle again
    }
    EXPECT_EQ(recio::f__units[5].stream.stream, stdin);
    EXPECT_FALSE(recio::f__units[22].connected());
}

}  // namespace
