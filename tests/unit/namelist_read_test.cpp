// Namelist input read from files: assignments by name, in any order, with subscripts,
// sections, substrings, repeat counts, nulls and comments; and every error code.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "internal_file_support.h"
#include "layer_fixture.h"
#include "namelist_support.h"
#include "recio.h"

namespace {

using namespace recio_test;
using namespace recio_test::namelist;

// The variables of the group every case reads: i, a(5), x, s (6 characters), l,
// c (complex), m(0:1,3), and t(2) of 4 characters.
struct variables {
    // The start values matter to the tests, because a variable or element that an input skips must
    // still show them afterwards.
    int32_t i = 0;
    int32_t a[5] = {0, 0, 0, 0, 0};
    double x = 0;
    // Starting with text that is not blank lets a case tell padded characters from untouched ones:
    // s(2:3)='xy' must leave a and def in place.
    std::string s = "abcdef";
    int32_t l = 0;
    float c[2] = {0, 0};
    // Stored with the first subscript fastest: m(r,c) is element r + 2 * (c - 1), so m(1,2) is
    // element 3.
    int32_t m[6] = {0, 0, 0, 0, 0, 0};
    // Two elements of four characters side by side. The different fill characters show which
    // element an assignment reached.
    std::string t = "....////";

    // These are members because the descriptors refer to extents and bounds by pointer, and so
    // they last as long as the object.
    std::vector<int32_t> five{5}, two_three{2, 3}, zero_one{0, 1}, two{2};
    // The descriptors point into this object, so it must stay alive and in place while they are
    // used. The array is called "A" here and a in the inputs, which makes every case that assigns
    // it a check of matching without regard to case.
    std::vector<recio_nlvar> vars() {
        return {scalar("i", i),
                array("A", a, RECIO_TYPE_INTEGER, 4, five),
                scalar("x", x),
                text("s", s),
                logical("l", l),
                {"c", c, RECIO_TYPE_COMPLEX, 8, 0, nullptr, nullptr},
                array("m", m, RECIO_TYPE_INTEGER, 4, two_three, &zero_one),
                array("t", t.data(), RECIO_TYPE_TEXT, 4, two)};
    }
    // What the variables hold, in one line.
    std::string shown() const {
        // The layout is relied on by with(): a part is a key, an equals sign and a value, parts
        // are separated by one blank, i comes first and t last. Changing the order or the blanks
        // here means changing with() as well.
        std::string out = "i=" + std::to_string(i) + " a=";
        for (int32_t v : a) out += std::to_string(v) + ",";
        char number[64];
        std::snprintf(number, sizeof number, " x=%.17g s=", x);
        out += number + s + " l=" + std::to_string(l);
        std::snprintf(number, sizeof number, " c=(%g,%g) m=", c[0], c[1]);
        out += number;
        for (int32_t v : m) out += std::to_string(v) + ",";
        return out + " t=" + t;
    }
};

// Taken from a fresh object, so a new start value in variables reaches the expected lines by
// itself.
const std::string untouched = variables().shown();

class NamelistReadTest : public LayerTest {
protected:
    // Reads group g from a file holding text on unit 30 with the flags given.
    int32_t read(variables &v, const std::string &text, int32_t err = 0, int32_t end = 0,
                 const char *name = "g") {
        // The file has to exist before f_open, because the open asks for an "old" one.
        write_file("in", text);
        olist open{0, 30, "in", 2, "old", nullptr, nullptr, 0, nullptr};
        EXPECT_EQ(f_open(&open), 0);
        // The group and its descriptors are used until s_rsne returns, so the vector is a named
        // local and not a temporary.
        const std::vector<recio_nlvar> vars = v.vars();
        const recio_namelist g = group(name, vars);
        cilist list{err, 30, end, nullptr, 0};
        // The unit is left connected so that a test can go on reading the same file. Callers use
        // close() before they read another text.
        return s_rsne(&list, &g);
    }
    void close() {
        cllist c{0, 30, nullptr};
        f_clos(&c);
    }
};

struct read_case {
    const char *input;
    std::string after;  // the variables' line after the read, with untouched's parts
};

// untouched with one part replaced: the text from "key=" up to the next blank.
std::string with(std::string line, const std::string &part) {
    const std::size_t eq = part.find('=');
    // The leading blank ties the key to the start of a part. The key must be one that shown()
    // prints: for any other, find gives npos, and npos + 1 is 0, which is where the i part begins.
    const std::string key = " " + part.substr(0, eq + 1);
    // The i part opens the line and has no blank before it, so its position is given directly. For
    // the other keys, the + 1 steps over the blank that was matched.
    std::size_t at = ("i=" == part.substr(0, eq + 1)) ? 0 : line.find(key) + 1;
    // The value being replaced must hold no blank, which is true of untouched. For "i=7", at is 0
    // and stop is 3, so "i=0" goes. For t, the last part, stop is npos and replace cuts the count
    // at the end of the line.
    const std::size_t stop = line.find(' ', at);
    return line.replace(at, stop - at, part);
}
std::string with(const std::vector<std::string> &parts) {
    std::string line = untouched;
    for (const std::string &p : parts) line = with(line, p);
    return line;
}

// Each row is compared with the whole line, so a store into a wrong variable or element fails as
// well as a missing one. In a(5:1:-2)=1,2,3 the values go to elements 5, 3 and 1 and leave
// 3,0,2,0,1. In a=2*,4 the two nulls pass over a(1) and a(2), and 4 lands in a(3).
TEST_F(NamelistReadTest, AssignmentsTable) {
    const std::vector<read_case> cases{
        {"&g i=7 /\n", with({"i=7"})},
        {" &G\n I = 7\n X=2.5\n/\n", with({"i=7", "x=2.5"})},
        {"$g x=1e3, i=-2 $end\n", with({"i=-2", "x=1000"})},
        {"&g I=1 &END\n", with({"i=1"})},
        {"&g\n l=.true. s='it''s' /\n", with({"s=it's  ", "l=1"})},
        {"&g s=\"ab\" l=F /", with({"s=ab    ", "l=0"})},
        {"&g a=1 2 3 4 5 /\n", with({"a=1,2,3,4,5,"})},
        {"&g a=3*9 /\n", with({"a=9,9,9,0,0,"})},
        {"&g a=1,,3 /\n", with({"a=1,0,3,0,0,"})},
        {"&g a=2*,4 /\n", with({"a=0,0,4,0,0,"})},
        {"&g a(2)=1 2 3 /\n", with({"a=0,1,2,3,0,"})},
        {"&g a(2:4)=7,8 /\n", with({"a=0,7,8,0,0,"})},
        {"&g a(1:5:2)=1,2,3 /\n", with({"a=1,0,2,0,3,"})},
        {"&g a(5:1:-2)=1,2,3 /\n", with({"a=3,0,2,0,1,"})},
        {"&g a(:)=5*1 /\n", with({"a=1,1,1,1,1,"})},
        {"&g a(4:)=6 6 /\n", with({"a=0,0,0,6,6,"})},
        {"&g m(1,2)=5 /\n", with({"m=0,0,0,5,0,0,"})},
        {"&g m(0,2)=5 6 7 /\n", with({"m=0,0,5,6,7,0,"})},
        {"&g m(:,3)=1 2 /\n", with({"m=0,0,0,0,1,2,"})},
        {"&g m(1,:)=1 2 3 /\n", with({"m=0,1,0,2,0,3,"})},
        {"&g m = 1 2 3 4 5 6 /\n", with({"m=1,2,3,4,5,6,"})},
        {"&g s(2:3)='xy' /\n", with({"s=axydef"})},
        {"&g s(5:)='xyz' /\n", with({"s=abcdxy"})},
        {"&g t(2)(2:3)='ab' t(1)='z' /\n", with({"t=z   /ab/"})},
        {"&g c=(1.5,-2) /\n", with({"c=(1.5,-2)"})},
        {"&g i=1 ! a comment, with a / in it\n x=2 /\n", with({"i=1", "x=2"})},
        {"! i=5\n&g\n! i=6\n i=3 /\n", with({"i=3"})},
        {"&g a=1, 2 ! the third comes next\n 3 ! and no more\n /\n", with({"a=1,2,3,0,0,"})},
        {"&g t(1:2)(1:2)='ab' ! one\n 'cd' /\n", with({"t=ab..cd//"})},
        {"&g s='a!b' ! a comment\n/\n", with({"s=a!b   "})},
        {"&g a=1 2\n&end\n", with({"a=1,2,0,0,0,"})},
        {"&other i=5 /\n&g i=6 /\n", with({"i=6"})},
        {"&other s='a / b'\n /\n&g i=6 /\n", with({"i=6"})},
        {"&gx i=5 /\n&g i=6 /\n", with({"i=6"})},
        {"plain text\n&g i=6/\n", with({"i=6"})},
        {"&g i=1,, /\n", with({"i=1"})},
        {"&g x=1, /\n", with({"x=1"})},
        {"&g l=T a=2*7 i=3 /\n", with({"i=3", "a=7,7,0,0,0,", "l=1"})},
        {"&g i=1\n i=2 /\n", with({"i=2"})},
        {"&g /\n", untouched},
        {"&g\n/\n", untouched},
    };
    for (const read_case &c : cases) {
        SCOPED_TRACE(c.input);
        // Values carry over from one read to the next unless they are assigned, so every case
        // needs a fresh object.
        variables v;
        EXPECT_EQ(read(v, c.input), 0);
        EXPECT_EQ(v.shown(), c.after);
        close();
    }
}

TEST_F(NamelistReadTest, EndOfFileBeforeTheGroupIsEndOfFile) {
    variables v;
    // Only end is set here, and that is enough to get -1 back instead of an abort. The group
    // called other is passed over on the way to the end of the file.
    EXPECT_EQ(read(v, "&other i=1 /\n", 0, 1), -1);
    EXPECT_EQ(errno, -1);
    close();
    EXPECT_EQ(read(v, "", 0, 1), -1);
    close();
}

TEST_F(NamelistReadTest, TheRestOfTheRecordAfterTheGroupIsPassedOver) {
    variables v;
    // The second group stands on the same record as the slash that ends the first, so it is
    // dropped with the rest of that record. The next read begins at the second record and finds
    // i=3.
    EXPECT_EQ(read(v, "&g i=1 / &g i=2 /\n&g i=3 /\n"), 0);
    EXPECT_EQ(v.i, 1);
    const std::vector<recio_nlvar> vars = v.vars();
    const recio_namelist g = group("g", vars);
    cilist list{0, 30, 0, nullptr, 0};
    EXPECT_EQ(s_rsne(&list, &g), 0);
    EXPECT_EQ(v.i, 3);
    close();
}

struct error_case {
    const char *input;
    int32_t code;
    bool at_end = false;  // the error is the file's end: no group follows
};

// Each error with err set: the code comes back, errno holds it, and the rest of the
// group is passed over, so that the next read finds the group after it.
TEST_F(NamelistReadTest, ErrorsTable) {
    // A scalar takes one value, so i=2*1 gives 121 just as i=1 2 does. Running out of file inside
    // a group is 120 and not -1, which is kept for a file that ends before the group is found.
    const std::vector<error_case> cases{
        {"&1g i=1 /\n", 118},
        {"& g i=1 /\n", 118},
        {"&g j=1 /\n", 119},
        {"&g i=1, nope=2 /\n", 119},
        {"&g i=1\n", 120, true},
        {"&g s='abc\n", 120, true},
        {"&g a=1,\n 2\n", 120, true},
        {"&g i=1 &h /\n", 120},
        {"&g i=1 2 /\n", 121},
        {"&g i=2*1 /\n", 121},
        {"&g a=1 2 3 4 5 6 /\n", 121},
        {"&g a(5)=1 2 /\n", 121},
        {"&g a(1:2)=1 2 3 /\n", 121},
        {"&g i(1)=1 /\n", 122},
        {"&g x(1:2)=1 /\n", 122},
        {"&g s(2)='a' /\n", 122},
        {"&g a(1,2)=1 /\n", 123},
        {"&g a(1:5:0)=1 /\n", 123},
        {"&g a(1:)(1:2)=1 /\n", 123},
        {"&g a(1=1 /\n", 123},
        {"&g a()=1 /\n", 123},
        {"&g a(x)=1 /\n", 123},
        {"&g s(1:3:1)='a' /\n", 123},
        {"&g s(0:2)='a' /\n", 124},
        {"&g s(2:7)='a' /\n", 124},
        {"&g t(1)(3:5)='a' /\n", 124},
        {"&g a(0)=1 /\n", 125},
        {"&g a(6)=1 /\n", 125},
        {"&g a(2:6)=1 /\n", 125},
        {"&g m(2,1)=1 /\n", 125},
        {"&g m(0,0)=1 /\n", 125},
        {"&g a(99999999999999999999)=1 /\n", 125},
        {"&g i=abc /\n", 112},
        {"&g l=7 /\n", 116},
        {"&g i 1 /\n", 112},
        {"&g 5 /\n", 112},
    };
    for (const error_case &c : cases) {
        SCOPED_TRACE(c.input);
        variables v;
        // Neighbouring rows often expect the same code, so errno is cleared to keep a value left
        // by the row before from passing.
        errno = 0;
        // The rows marked at_end are about the text running out, so no group may follow them. The
        // others get one more group, on a record of its own, for the second read to find.
        EXPECT_EQ(read(v, std::string(c.input) + (c.at_end ? "" : "&g i=42 /\n"), 1, 1), c.code);
        EXPECT_EQ(errno, c.code);
        // The second read stores into the same v. No row assigns 42, so finding it in i proves
        // that the added group was the one read.
        const std::vector<recio_nlvar> vars = v.vars();
        const recio_namelist g = group("g", vars);
        cilist list{1, 30, 1, nullptr, 0};
        // After an error the group's rest is gone: the next read takes the next group
        // (or meets the end of the file when the error was the file's end).
        const int32_t next = s_rsne(&list, &g);
        EXPECT_EQ(next, c.at_end ? -1 : 0);
        if (next == 0) {
            EXPECT_EQ(v.i, 42);
        }
        close();
    }
}

TEST_F(NamelistReadTest, InternalFileAndGroupOfAnyName) {
    int32_t i = 0;
    double x = 0;
    const std::vector<recio_nlvar> vars{scalar("Count", i), scalar("x_2", x)};
    const recio_namelist g = group("Set_1", vars);
    internal::guarded_area area(20, 3, ' ');
    // Each piece is exactly 20 characters long and fills one record, so the header, the
    // assignments and the end mark stand on separate records.
    area.set_records(std::string("$SET_1              ") + "count=3, X_2=0.25   " + "$END                ");
    icilist list = area.list(nullptr);
    EXPECT_EQ(s_rsni(&list, &g), 0);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(x, 0.25);
    icilist again = area.list(nullptr, 1, 1);
    // 14 characters and 46 blanks fill the 60 of the area, with no end mark among them. The read
    // therefore fails with 120, yet i has become 4: values are stored as they are met and are not
    // taken back on an error.
    area.set_records("&SET_1 count=4" + std::string(46, ' '));
    EXPECT_EQ(s_rsni(&again, &g), 120);
    EXPECT_EQ(i, 4);
}

TEST_F(NamelistReadTest, WrittenGroupReadsBackEqual) {
    // The smallest 32-bit value is written as a subtraction because 2147483648 by itself does not
    // fit an int.
    int32_t i = -2147483647 - 1;
    int64_t big = INT64_MAX;
    double x[3] = {0.1, -1.0 / 3.0, 6.02214076e23};
    float f = 1.0f / 3.0f;
    int32_t l[2] = {1, 0};
    // Holds both quote characters, a slash, an exclamation mark and an end mark, which would end
    // the value or the group if the output did not delimit the text properly.
    std::string s = "it's \"quoted\" / ! &end";
    const std::vector<int32_t> three{3}, two{2};
    const std::vector<recio_nlvar> out_vars{
        scalar("i", i), {"big", &big, RECIO_TYPE_INTEGER8, 8, 0, nullptr, nullptr},
        array("x", x, RECIO_TYPE_DOUBLE, 8, three), scalar("f", f),
        array("l", l, RECIO_TYPE_LOGICAL, 4, two), text("s", s)};
    const recio_namelist g = group("back", out_vars);
    cilist list{0, 30, 0, nullptr, 0};
    olist open{0, 30, "nl", 2, nullptr, nullptr, nullptr, 0, nullptr};
    ASSERT_EQ(f_open(&open), 0);
    ASSERT_EQ(s_wsne(&list, &g), 0);
    alist rewind{0, 30};
    // Writing leaves the unit after the group, so it has to go back to the start before the read
    // can find it.
    ASSERT_EQ(f_rew(&rewind), 0);
    // The receiving values differ from the written ones, with l2 the reverse of l, so a variable
    // the read missed cannot pass.
    int32_t i2 = 0, l2[2] = {0, 1};
    int64_t big2 = 0;
    double x2[3] = {};
    float f2 = 0;
    // The same length as s, because a shorter variable would cut the text and a longer one would
    // be padded with blanks.
    std::string s2(s.size(), '?');
    const std::vector<recio_nlvar> in_vars{
        scalar("i", i2), {"big", &big2, RECIO_TYPE_INTEGER8, 8, 0, nullptr, nullptr},
        array("x", x2, RECIO_TYPE_DOUBLE, 8, three), scalar("f", f2),
        array("l", l2, RECIO_TYPE_LOGICAL, 4, two), text("s", s2)};
    const recio_namelist g2 = group("back", in_vars);
    ASSERT_EQ(s_rsne(&list, &g2), 0);
    EXPECT_EQ(i2, i);
    EXPECT_EQ(big2, big);
    // The doubles are compared within a relative 1e-8, since a value such as -1.0 / 3.0 need not
    // come back to the last bit. The tolerance scales with the value: for 6.02214076e23 it is
    // about 6e15. The float f is held to exact equality.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(x2[k], x[k], std::abs(x[k]) * 1e-8);
    EXPECT_EQ(f2, f);
    EXPECT_EQ(l2[0], 1);
    EXPECT_EQ(l2[1], 0);
    EXPECT_EQ(s2, s);
}

}  // namespace
