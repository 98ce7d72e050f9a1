// The newer edits through statements: minimal widths, B, ES, EN, rounding modes and the
// decimal comma, on file units, internal files and direct records.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "edited_fixture.h"

namespace {

using recio_test::EditedTest;

class NewerEditsTest : public EditedTest {
protected:
    // Reads one record of unit 25 under format into an int32 and a double; do_fio's
    // first nonzero code, else e_rsfe's.
    static int32_t read_pair(const char *format, int32_t &i, double &x) {
        static cilist list;
        list = cilist{1, unit, 1, format, 0};
        if (int32_t rc = s_rsfe(&list)) return rc;
        if (int32_t rc = item(i)) return rc;
        if (int32_t rc = item(x)) return rc;
        return e_rsfe();
    }
};

// A zero width and B once shifted every later item onto the wrong edit.
TEST_F(NewerEditsTest, AZeroWidthOrBKeepsTheItemsOnTheirEdits) {
    open_unit();
    write("(I0,F8.2)", int32_t{42}, 1.5);
    write("(I5,G0)", int32_t{7}, 1.5);
    write("(I5,F0.2)", int32_t{7}, -1.5);
    write("(B8,F8.2)", int32_t{5}, 1.5);
    write("(2(B0,1X),I0)", int32_t{5}, int32_t{2}, int32_t{-3});
    EXPECT_EQ(written(),
              "42    1.50\n"
              "    71.5000000000000000\n"
              "    7-1.50\n"
              "     101    1.50\n"
              "101 10 -3\n");
}

// ES and EN where the rounding carries into the next decade, within a group of three and
// across one, with no decimals, beyond the decades the fast conversion knows, and zero.
TEST_F(NewerEditsTest, ScientificAndEngineeringFieldsAtTheirCarries) {
    const struct {
        const char *format;
        double value;
        const char *field;
    } rows[] = {
        {"(EN9.0)", 9.6, "  10.E+00"},         {"(EN9.0)", 99.6, " 100.E+00"},
        {"(EN9.0)", 999.6, "   1.E+03"},       {"(EN12.3)", 9.9996, "  10.000E+00"},
        {"(EN12.3)", 1.5e-39, "   1.500E-39"}, {"(ES9.0)", 9.6, "   1.E+01"},
        {"(ES12.3)", 9.9996e-40, "   1.000E-39"}, {"(EN12.3E3)", -0.00123, " -1.230E-003"},
        {"(ES8.3)", 1.5, "********"},          {"(EN10.2)", 0.0, "  0.00E+00"},
    };
    open_unit();
    std::string want;
    for (const auto &row : rows) {
        write(row.format, row.value);
        want += std::string(row.field) + "\n";
    }
    EXPECT_EQ(written(), want);
}

TEST_F(NewerEditsTest, BReadsBinaryDigitsAndAZeroWidthIsRefusedOnInput) {
    open_unit("     101    1.50\n42    1.50\n");
    int32_t i = 0;
    double x = 0;
    EXPECT_EQ(read_pair("(B8,F8.2)", i, x), 0);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(read_pair("(I0,F8.2)", i, x), 100);
    close_unit();
    for (const char *format : {"(I5,F0.2)", "(I5,G0)", "(B0,F8.2)", "(Z0.2,F8.2)", "(I5,G0.3)"}) {
        SCOPED_TRACE(format);
        open_unit("    7    1.50\n");
        EXPECT_EQ(read_pair(format, i, x), 100);
        close_unit();
    }
}

// The conversion from decimal text rounds the exact decimal as the mode says: ties of
// RC away from zero, RD and RU toward their infinities, RZ toward zero.
TEST_F(NewerEditsTest, RoundingModesOnInput) {
    const double tenth = 0.1;  // just above one tenth
    const double below = std::nextafter(tenth, 0.0);
    const struct {
        const char *format;
        const char *text;
        double want;
    } rows[] = {
        {"(RN,F9.1)", "0.1", tenth},
        {"(RD,F9.1)", "0.1", below},
        {"(RU,F9.1)", "0.1", tenth},
        {"(RZ,F9.1)", "-0.1", -below},
        {"(RD,F9.1)", "-0.1", -tenth},
        {"(RU,E9.1)", "-1.E-1", -below},
        {"(RD,F9.0)", "0.5", 0.5},  // exact: every mode agrees
        {"(RN,F20.0)", "9007199254740993", 9007199254740992.0},  // a tie: even
        {"(RC,F20.0)", "9007199254740993", 9007199254740994.0},  // a tie: away
        {"(RC,F20.0)", "-9007199254740993", -9007199254740994.0},
        {"(RZ,ES9.2)", "1E400", std::numeric_limits<double>::max()},
        {"(RU,EN9.2)", "1E400", std::numeric_limits<double>::infinity()},
        {"(RU,F9.2)", "1E-400", std::numeric_limits<double>::denorm_min()},
        {"(RD,F9.2)", "1E-400", 0.0},
        {"(RU,RN,F9.1)", "0.1", tenth},  // the last mode holds
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.format) + " " + row.text);
        double x = -1;
        static cilist list;
        std::string text = row.text;
        open_unit(text + "\n");
        list = cilist{1, unit, 1, row.format, 0};
        EXPECT_EQ(s_rsfe(&list), 0);
        EXPECT_EQ(item(x), 0);
        EXPECT_EQ(e_rsfe(), 0);
        EXPECT_EQ(x, row.want);
        close_unit();
    }
    // a float element rounds to its own precision: 2^24 + 1 lies between two floats
    const struct {
        const char *format;
        float want;
    } singles[] = {{"(RN,F9.0)", 16777216.0f}, {"(RC,F9.0)", 16777218.0f},
                   {"(RZ,F9.0)", 16777216.0f}, {"(RU,F9.0)", 16777218.0f}};
    for (const auto &row : singles) {
        SCOPED_TRACE(row.format);
        float x = -1;
        static cilist list;
        open_unit("16777217\n");
        list = cilist{1, unit, 1, row.format, 0};
        EXPECT_EQ(s_rsfe(&list), 0);
        EXPECT_EQ(do_fio(&one, &x, 4), 0);
        EXPECT_EQ(e_rsfe(), 0);
        EXPECT_EQ(x, row.want);
        close_unit();
    }
}

// DC writes a comma for the point and reads one; a semicolon then ends a field early,
// and DP and the next statement go back to the point.
TEST_F(NewerEditsTest, DecimalCommaBothWays) {
    open_unit();
    write("(DC,F8.2,G0,1X,ES10.2,1X,I0,DP,F5.1)", 1.5, 1.5, -250.0, int32_t{7}, 2.5);
    write("(F5.1)", 2.5);
    EXPECT_EQ(written(), "    1,501,5000000000000000  -2,50E+02 7  2.5\n  2.5\n");
    open_unit("1,5;2.5;3;   4,25\n");
    double a = 0, b = 0, c = 0, d = 0;
    static cilist list;
    list = cilist{1, unit, 1, "(DC,4F9.1)", 0};
    EXPECT_EQ(s_rsfe(&list), 0);
    EXPECT_EQ(item(a), 0);
    EXPECT_EQ(item(b), 0);
    EXPECT_EQ(item(c), 0);
    EXPECT_EQ(item(d), 0);
    EXPECT_EQ(e_rsfe(), 0);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, 2.5);
    EXPECT_EQ(c, 0.3);  // no point: the last digit is a decimal
    EXPECT_EQ(d, 4.25);
}

// Minimal fields and the scientific edits at the extremes of their digits: the lengths
// the values need, nothing written beyond them.
TEST_F(NewerEditsTest, ExtremeDigitCounts) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *format;
        double value;
        std::size_t length;  // of the record
        const char *start;   // of the record
    } rows[] = {
        {"(F0.1000)", 1e300, 301 + 1 + 1000, "1000000000000000052504760255204420248704"},
        {"(F0.1000)", -1e-300, 1 + 1 + 1000, "-.000"},
        {"(RU,F0.400)", 5e-324, 1 + 400, ".000"},
        {"(G0.900)", 1e-300, 1 + 720 + 5, ".10000000000000000250"},  // 720 digits at most
        {"(I0.500)", -1, 501, "-0000"},
        {"(SP,F0.0)", inf, 4, "+Inf"},
        {"(G0)", -inf, 4, "-Inf"},
        {"(ES900.800)", 1.5, 900, "  "},
        {"(RD,EN900.800)", -1.5, 900, "  "},
        {"(ES7.800)", 1.5, 7, "*******"},
    };
    open_unit();
    for (const auto &row : rows) write(row.format, row.value);
    int32_t mask = -1;
    write("(B0)", mask);
    std::istringstream got(written());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.format);
        std::string line;
        std::getline(got, line);
        EXPECT_EQ(line.size(), row.length);
        EXPECT_EQ(line.substr(0, std::strlen(row.start)), row.start);
    }
    std::string line;
    std::getline(got, line);
    EXPECT_EQ(line, std::string(32, '1'));
}


// An internal write of items under format into a record of reclen characters: the record
// and the byte after it, or the first nonzero code.
template <class... Items>
std::string internal_write(const char *format, int32_t reclen, Items... items) {
    char area[64];
    std::memset(area, '#', sizeof area);
    icilist list{1, area, 0, format, reclen, 1};
    const int32_t one = 1;
    int32_t rc = s_wsfi(&list);
    ((rc = rc != 0 ? rc : do_fio(&one, &items, static_cast<int32_t>(sizeof items))), ...);
    if (rc == 0) rc = e_wsfi();
    if (rc != 0) return "code " + std::to_string(rc);
    return std::string(area, static_cast<std::size_t>(reclen) + 1);
}

// I0 and F0.d lay their usual fields out at once, I0 in one word: what lies past them in
// the record stays, a record without room for the word still takes the field, and
// nothing past an internal record changes.
TEST_F(NewerEditsTest, MinimalFieldsAtOnceLeaveTheRestOfTheRecord) {
    EXPECT_EQ(internal_write("(T4,A1,T1,I0)", 12, int32_t{0x41414141}, int32_t{7}), "7  A        #");
    EXPECT_EQ(internal_write("(T8,I1,T1,I0)", 9, int32_t{5}, int32_t{-7}), "-7     5 #");
    EXPECT_EQ(internal_write("(T9,I1,T1,I0,1X,F0.1)", 11, int32_t{4}, int32_t{123}, -2.25),
              "123 -2.24  #");
    EXPECT_EQ(internal_write("(I0)", 2, int32_t{-9}), "-9#");
    EXPECT_EQ(internal_write("(1X,I0)", 4, int32_t{123}), " 123#");
    EXPECT_EQ(internal_write("(I0)", 2, int32_t{123}), "code 110");
    EXPECT_EQ(internal_write("(F0.3,1X,F0.3)", 10, -0.0004, 0.0004), ".000 .000 #");
    EXPECT_EQ(internal_write("(SP,I0,1X,F0.0)", 6, int32_t{0}, 2.5), "+0 +2.#");
}

// B reads its digits eight at a time where they come without a blank, the last few from
// the field's end: every split of a field between the two ways reads as one digit at a
// time does, with blanks, signs, a wrong digit and too many digits among them.
TEST_F(NewerEditsTest, BReadsEightDigitsAtATimeAsOneAtATime) {
    const struct {
        const char *format;
        const char *field;
        int32_t code;
        int32_t value;
    } rows[] = {
        {"(B33)", " 11111111111111111111111111111111", 0, -1},
        {"(B33)", "111111111111111111111111111111111", 115, 0},
        {"(B40)", "0000000111111111111111111111111111111111", 115, 0},
        {"(B40)", "0000000000000000000000000000000000000101", 0, 5},
        {"(B20)", "      1111 0000 1111", 0, 0xf0f},
        {"(BZ,B20)", "      1111 0000 1111", 0, 0x3c0f},
        {"(B20)", "     -00000000000101", 0, -5},
        {"(B20)", "     +10000000010101", 0, 0x2015},
        {"(B20)", "      10000020000101", 115, 0},
        {"(B20)", "     100000000200000", 115, 0},
        {"(B9)", "100000001", 0, 0x101},
        {"(B9)", "10000001 ", 0, 0x81},
        {"(B9)", "1111111 1", 0, 0xff},
        {"(B8)", "11111111", 0, 0xff},
        {"(B8)", "       1", 0, 1},
        {"(B17)", "               11", 0, 3},
        {"(B17)", "       1011011101", 0, 0x2dd},
        {"(B17)", "              1.1", 115, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.format) + " '" + row.field + "'");
        open_unit(std::string(row.field) + "\n");
        static cilist list;
        list = cilist{1, unit, 1, row.format, 0};
        int32_t value = 0;
        int32_t rc = s_rsfe(&list);
        if (rc == 0) rc = item(value);
        const int32_t end = e_rsfe();
        if (rc == 0) rc = end;
        EXPECT_EQ(rc, row.code);
        if (row.code == 0) {
            EXPECT_EQ(value, row.value);
        }
        close_unit();
    }
    // Whatever the width, B reads back what B wrote into an element of eight bytes.
    std::mt19937_64 random(23);
    const int32_t eight = 8;
    for (int round = 0; round < 300; ++round) {
        const auto bits = static_cast<int64_t>(random() >> (random() % 64));
        const int32_t w = 1 + static_cast<int32_t>(random() % 70);
        const std::string format = "(B" + std::to_string(w) + ")";
        SCOPED_TRACE(format + " " + std::to_string(bits));
        open_unit();
        static cilist out_list;
        out_list = cilist{1, unit, 0, format.c_str(), 0};
        int64_t written_value = bits;
        ASSERT_EQ(s_wsfe(&out_list), 0);
        ASSERT_EQ(do_fio(&one, &written_value, eight), 0);
        ASSERT_EQ(e_wsfe(), 0);
        const std::string text = written();
        if (text.find('*') != std::string::npos) continue;  // too narrow a field
        open_unit(text);
        static cilist in_list;
        in_list = cilist{1, unit, 1, format.c_str(), 0};
        int64_t read_value = 0;
        ASSERT_EQ(s_rsfe(&in_list), 0);
        ASSERT_EQ(do_fio(&one, &read_value, eight), 0);
        ASSERT_EQ(e_rsfe(), 0);
        EXPECT_EQ(read_value, bits);
        close_unit();
    }
}

}  // namespace
