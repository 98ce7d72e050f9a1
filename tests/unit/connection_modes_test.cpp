// The connection modes a unit takes at OPEN beyond the edited statements' defaults:
// PAD, DELIM, the decimal comma in free format and namelist, and a sequential unit's
// longest record.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "file_kinds_fixture.h"
#include "host_text.h"

namespace {

using recio_test::FileKindsTest;
using recio_test::host_text;

class ConnectionModesTest : public FileKindsTest {
protected:
    // Connects unit to name with the given modes (nullptr: the default).
    static int32_t open_with(int32_t unit, const char *name, const char *pad, const char *delim,
                             const char *decimal, int32_t recl = 0) {
        recio_open o{};
        o.size = sizeof o;
        o.err = 1;
        o.unit = unit;
        o.file = name;
        o.filelen = static_cast<int32_t>(std::strlen(name));
        o.pad = pad;
        o.delim = delim;
        o.decimal = decimal;
        o.recl = recl;
        return recio_open_unit(&o);
    }
};

// PAD="no": a data edit that needs characters past the record's end is 133, whatever
// item takes it; a comma ending a field early, and moves past the end, need none.
// PAD="yes" reads the same records as blanks.
TEST_F(ConnectionModesTest, PadNoRefusesFieldsPastTheRecordsEnd) {
    const struct {
        const char *format;
        const char *record;
        bool text;       // the item is 5 characters, else a 4-byte integer
        int32_t pad_no;  // the statement's code under PAD="no" ...
        int32_t pad_yes; // ... and under PAD="yes"
    } cases[] = {
        {"(I4)", "12", false, 133, 0},
        {"(I2)", "12", false, 0, 0},
        {"(T4,I2)", "12,4", false, 133, 0},
        {"(I4)", "1,", false, 0, 0},
        {"(2X,I4)", "  ", false, 133, 0},
        {"(I2,5X)", "12", false, 0, 0},
        {"(I2,T10)", "12", false, 0, 0},
        {"(F6.2)", "1.5", false, 133, 0},
        {"(A5)", "ab", true, 133, 0},
        {"(A)", "abcd", true, 133, 0},
        {"(A)", "abcde", true, 0, 0},
        {"(A7)", "ab", true, 133, 0},  // the record ends among the characters passed over
        {"(A7)", "abcdef", true, 133, 0},
        {"(L3)", "T", false, 133, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " on \"" + c.record + "\"");
        write_file("pad.txt", std::string(c.record) + "\n");
        for (const bool no : {true, false}) {
            ASSERT_EQ(open_with(21, "pad.txt", no ? "NO" : "yes", nullptr, nullptr), 0);
            cilist list{1, 21, 1, c.format, 0};
            const int32_t one = 1;
            char text[5];
            int32_t value = 0;
            int32_t rc = s_rsfe(&list);
            if (rc == 0) rc = c.text ? do_fio(&one, text, 5) : do_fio(&one, &value, 4);
            const int32_t end = e_rsfe();
            if (rc == 0) rc = end;
            EXPECT_EQ(rc, no ? c.pad_no : c.pad_yes) << (no ? "pad no" : "pad yes");
            ASSERT_EQ(close_unit(21), 0);
        }
    }
}

// The next statement after a refused field reads the next record.
TEST_F(ConnectionModesTest, PadNoFailureLeavesTheNextRecordToTheNextRead) {
    write_file("pad.txt", "12\n345\n");
    ASSERT_EQ(open_with(21, "pad.txt", "no", nullptr, nullptr), 0);
    const int32_t one = 1;
    int32_t value = 0;
    cilist list{1, 21, 1, "(I3)", 0};
    ASSERT_EQ(s_rsfe(&list), 0);
    EXPECT_EQ(do_fio(&one, &value, 4), 133);
    EXPECT_EQ(e_rsfe(), 133);
    ASSERT_EQ(s_rsfe(&list), 0);
    EXPECT_EQ(do_fio(&one, &value, 4), 0);
    EXPECT_EQ(e_rsfe(), 0);
    EXPECT_EQ(value, 345);
}

// DELIM: free format writes texts bare unless the unit gives delimiters; namelist
// output keeps its apostrophes unless the unit gives quotes or none. A delimiter
// inside a text is doubled.
TEST_F(ConnectionModesTest, DelimSetsHowFreeFormatAndNamelistOutputDelimitTexts) {
    const struct {
        const char *delim;
        const char *list_line;
        const char *namelist_text;
    } cases[] = {
        {nullptr, " abit's 42x\"y", "'it''s'"},
        {"none", " abit's 42x\"y", "it's"},
        {"Apostrophe", " 'ab' 'it''s' 42 'x\"y'", "'it''s'"},
        {"quote", " \"ab\" \"it's\" 42 \"x\"\"y\"", "\"it's\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delim != nullptr ? c.delim : "(not given)");
        ASSERT_EQ(open_with(22, "delim.txt", nullptr, c.delim, nullptr), 0);
        cilist list{1, 22, 0, nullptr, 0};
        const int32_t one = 1, text = RECIO_TYPE_TEXT, integer = RECIO_TYPE_INTEGER;
        char ab[] = "ab", its[] = "it's", xy[] = "x\"y";
        int32_t i = 42;
        ASSERT_EQ(s_wsle(&list), 0);
        do_lio(&text, &one, ab, 2);
        do_lio(&text, &one, its, 4);
        do_lio(&integer, &one, &i, 4);
        do_lio(&text, &one, xy, 3);
        ASSERT_EQ(e_wsle(), 0);
        const recio_nlvar vars[] = {{"i", &i, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
                                    {"c", its, RECIO_TYPE_TEXT, 4, 0, nullptr, nullptr}};
        const recio_namelist group{"g", vars, 2};
        ASSERT_EQ(s_wsne(&list, &group), 0);
        ASSERT_EQ(close_unit(22), 0);
        EXPECT_EQ(read_text("delim.txt"), std::string(c.list_line) + "\n &G\n I= 42,\n C=" +
                                              c.namelist_text + ",\n /\n");
    }
}

// Reads one free-format record of items given by type letters (d double, i integer, z
// double complex, l logical, a four characters) from unit, and shows what they hold
// afterwards (or the code of the statement); an item the record leaves alone shows its
// start value.
std::string read_items(int32_t unit, const char *types) {
    cilist list{1, unit, 1, nullptr, 0};
    int32_t rc = s_rsle(&list);
    std::string shown;
    const int32_t one = 1;
    for (const char *t = types; *t != '\0' && rc == 0; ++t) {
        char text[64];
        double d = -9, z[2] = {-9, -9};
        int32_t i = -9, l = -9;
        char a[4] = {'-', '-', '-', '-'};
        const int32_t code = *t == 'd'   ? int32_t{RECIO_TYPE_DOUBLE}
                             : *t == 'i' ? int32_t{RECIO_TYPE_INTEGER}
                             : *t == 'z' ? int32_t{RECIO_TYPE_DOUBLE_COMPLEX}
                             : *t == 'l' ? int32_t{RECIO_TYPE_LOGICAL}
                                         : int32_t{RECIO_TYPE_TEXT};
        void *address = *t == 'd' ? static_cast<void *>(&d) : *t == 'i' ? static_cast<void *>(&i)
                        : *t == 'z' ? static_cast<void *>(z) : *t == 'l' ? static_cast<void *>(&l)
                                    : static_cast<void *>(a);
        const int32_t length = *t == 'd' ? 8 : *t == 'z' ? 16 : 4;
        rc = do_lio(&code, &one, address, length);
        if (*t == 'd') std::snprintf(text, sizeof text, "%g", d);
        if (*t == 'i') std::snprintf(text, sizeof text, "%d", static_cast<int>(i));
        if (*t == 'z') std::snprintf(text, sizeof text, "(%g,%g)", z[0], z[1]);
        if (*t == 'l') std::snprintf(text, sizeof text, "%d", static_cast<int>(l));
        if (*t == 'a') std::snprintf(text, sizeof text, "[%.4s]", a);
        shown += (shown.empty() ? "" : " ") + std::string(text);
    }
    const int32_t end = e_rsle();
    if (rc == 0) rc = end;
    return rc == 0 ? shown : "code " + std::to_string(rc);
}

// DECIMAL="comma": free format and namelist write a decimal comma, and a semicolon
// where they would write a comma (between a complex value's parts, after namelist
// values).
TEST_F(ConnectionModesTest, DecimalCommaInFreeFormatAndNamelistOutput) {
    ASSERT_EQ(open_with(23, "comma.txt", nullptr, nullptr, "comma"), 0);
    cilist list{1, 23, 0, nullptr, 0};
    int32_t i = 42, t = 1;
    double x = 1.5, z[2] = {1.25, -2.5};
    float f = 0.1f;
    char ab[] = "ab";
    const int32_t one = 1, integer = RECIO_TYPE_INTEGER, real8 = RECIO_TYPE_DOUBLE, real4 = RECIO_TYPE_REAL,
                  complex = RECIO_TYPE_DOUBLE_COMPLEX, logical = RECIO_TYPE_LOGICAL, text = RECIO_TYPE_TEXT;
    ASSERT_EQ(s_wsle(&list), 0);
    do_lio(&integer, &one, &i, 4);
    do_lio(&real8, &one, &x, 8);
    do_lio(&complex, &one, z, 16);
    do_lio(&logical, &one, &t, 4);
    do_lio(&text, &one, ab, 2);
    do_lio(&real4, &one, &f, 4);
    ASSERT_EQ(e_wsle(), 0);
    const recio_nlvar vars[] = {{"i", &i, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
                                {"x", z, RECIO_TYPE_DOUBLE, 8, 1, nullptr, &one},
                                {"c", ab, RECIO_TYPE_TEXT, 2, 0, nullptr, nullptr}};
    const recio_namelist group{"g", vars, 3};
    ASSERT_EQ(s_wsne(&list, &group), 0);
    ASSERT_EQ(close_unit(23), 0);
    EXPECT_EQ(read_text("comma.txt"),
              " 42  1,5 (1,25;-2,5) Tab  0,100000001\n &G\n I= 42;\n X=  1,25;\n C='ab';\n /\n");
}

// DECIMAL="comma" input: a comma (or a point) is the decimal mark and the semicolon
// the separator, for every kind of value, null values and repeat counts included.
TEST_F(ConnectionModesTest, DecimalCommaInFreeFormatInput) {
    const struct {
        const char *record;
        const char *types;
        const char *want;
    } cases[] = {
        {"1,5;2;2,5", "did", "1.5 2 2.5"},
        {"1,5 2 2,5", "dd", "1.5 2"},
        {"1.5;2;2.5", "did", "1.5 2 2.5"},
        {"1,5;;2,5", "did", "1.5 -9 2.5"},
        {"1,5 2*4", "did", "1.5 4 4"},
        {"2,5e1;3;-1,25E-1/", "did", "25 3 -0.125"},
        {"(1,5;2,5) 7", "zi", "(1.5,2.5) 7"},
        {"( 1 ; -0,5 );T", "zl", "(1,-0.5) 1"},
        {"ab;cd ef", "aaa", "[ab  ] [cd  ] [ef  ]"},
        {"'a;b';\"c,d\"", "aa", "[a;b ] [c,d ]"},
        {"2*,5;;", "ddd", "0.5 0.5 -9"},
        {"1,5,2", "di", "code 115"},  // after the value, a decimal comma cannot start an integer
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.record);
        write_file("comma.txt", std::string(c.record) + "\n");
        ASSERT_EQ(open_with(24, "comma.txt", nullptr, nullptr, "comma"), 0);
        EXPECT_EQ(read_items(24, c.types), c.want);
        ASSERT_EQ(close_unit(24), 0);
    }
    // A namelist group: its values too.
    write_file("comma.txt", "&g i=3; x=2,5; c='q;r'/\n");
    ASSERT_EQ(open_with(24, "comma.txt", nullptr, nullptr, "comma"), 0);
    int32_t i = 0, one = 1;
    double x = 0;
    char c[4] = {};
    const recio_nlvar vars[] = {{"i", &i, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
                                {"x", &x, RECIO_TYPE_DOUBLE, 8, 1, nullptr, &one},
                                {"c", c, RECIO_TYPE_TEXT, 4, 0, nullptr, nullptr}};
    const recio_namelist group{"g", vars, 3};
    cilist list{1, 24, 1, nullptr, 0};
    ASSERT_EQ(s_rsne(&list, &group), 0);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(x, 2.5);
    EXPECT_EQ(std::string(c, 4), "q;r ");
}

// Under the decimal comma, records go both ways between the layer and a program that
// gfortran builds, free format and namelist.
constexpr const char *comma_peer = R"(program peer
  integer :: i
  double precision :: x
  complex(8) :: z
  logical :: l
  character(len=2) :: c
  namelist /g/ i, x, c
  open(10, file='peer.txt', status='replace', decimal='comma')
  write(10,*) 'ab', 42, 1.5d0, (1.25d0,-2.5d0), .true.
  i = 7; x = -0.125d0; c = 'q;'
  write(10,nml=g)
  close(10)
  open(11, file='layer.txt', status='old', decimal='comma')
  read(11,*) c, i, x, z, l
  open(12, file='seen.txt', status='replace')
  write(12,'(A,1X,I0,3(1X,F6.3),1X,L1)') c, i, x, z, l
  read(11,nml=g)
  write(12,'(I0,1X,F6.3,1X,A)') i, x, c
  close(12)
end program
)";

TEST_F(ConnectionModesTest, DecimalCommaRecordsGoBothWaysWithGfortran) {
    if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on this machine";
    ASSERT_EQ(open_with(25, "layer.txt", nullptr, nullptr, "comma"), 0);
    int32_t i = 42, t = 1;
    double x = 1.5, z[2] = {1.25, -2.5};
    char c[2] = {'a', 'b'};
    const int32_t one = 1, integer = RECIO_TYPE_INTEGER, real8 = RECIO_TYPE_DOUBLE,
                  complex = RECIO_TYPE_DOUBLE_COMPLEX, logical = RECIO_TYPE_LOGICAL, text = RECIO_TYPE_TEXT;
    const recio_nlvar vars[] = {{"i", &i, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
                                {"x", &x, RECIO_TYPE_DOUBLE, 8, 0, nullptr, nullptr},
                                {"c", c, RECIO_TYPE_TEXT, 2, 0, nullptr, nullptr}};
    const recio_namelist group{"g", vars, 3};
    cilist out{1, 25, 0, nullptr, 0};
    ASSERT_EQ(s_wsle(&out), 0);
    do_lio(&text, &one, c, 2);
    do_lio(&integer, &one, &i, 4);
    do_lio(&real8, &one, &x, 8);
    do_lio(&complex, &one, z, 16);
    do_lio(&logical, &one, &t, 4);
    ASSERT_EQ(e_wsle(), 0);
    i = 5;
    x = 0.375;
    c[0] = 'z';
    c[1] = ';';
    ASSERT_EQ(s_wsne(&out, &group), 0);
    ASSERT_EQ(close_unit(25), 0);
    write_file("peer.f90", comma_peer);
    ASSERT_EQ(std::system("gfortran -o peer peer.f90 > /dev/null 2>&1 && ./peer"), 0);
    EXPECT_EQ(read_file("seen.txt"), "ab 42  1.500  1.250 -2.500 T\n5  0.375 z;\n");

    ASSERT_EQ(open_with(26, "peer.txt", nullptr, nullptr, "comma"), 0);
    EXPECT_EQ(read_items(26, "aidzl"), "[ab  ] 42 1.5 (1.25,-2.5) 1");
    cilist in{1, 26, 1, nullptr, 0};
    ASSERT_EQ(s_rsne(&in, &group), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(x, -0.125);
    EXPECT_EQ(std::string(c, 2), "q;");
}

// Writes one record of text under (A) on unit.
int32_t write_text(int32_t unit, std::string text) {
    cilist list{1, unit, 0, "(A)", 0};
    const int32_t one = 1;
    int32_t rc = s_wsfe(&list);
    if (rc == 0) rc = do_fio(&one, text.data(), static_cast<int32_t>(text.size()));
    const int32_t end = e_wsfe();
    return rc != 0 ? rc : end;
}

// Reads one record of length characters under (A) into text; the statement's code.
int32_t read_text_record(int32_t unit, std::string &text, std::size_t length) {
    cilist list{1, unit, 1, "(A)", 0};
    const int32_t one = 1;
    text.assign(length, '?');
    int32_t rc = s_rsfe(&list);
    if (rc == 0) rc = do_fio(&one, text.data(), static_cast<int32_t>(length));
    const int32_t end = e_rsfe();
    return rc != 0 ? rc : end;
}

// A sequential formatted unit's recl is its longest record, written or read (110 past
// it, the record not written, a longer input record passed over), shorter or longer
// than the layer's record limit of 2^18 characters, up to 2^30.
TEST_F(ConnectionModesTest, RecordLengthIsTheLongestRecordOfASequentialUnit) {
    ASSERT_EQ(open_with(27, "short.txt", nullptr, nullptr, nullptr, 6), 0);
    EXPECT_EQ(write_text(27, "abcdef"), 0);
    EXPECT_EQ(write_text(27, "abcdefg"), 110);
    cilist list{1, 27, 0, nullptr, 0};
    const int32_t five = 5, integer = RECIO_TYPE_INTEGER;
    int32_t values[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(s_wsle(&list), 0);
    ASSERT_EQ(do_lio(&integer, &five, values, 4), 0);
    ASSERT_EQ(e_wsle(), 0);
    ASSERT_EQ(close_unit(27), 0);
    EXPECT_EQ(read_text("short.txt"), "abcdef\n 1 2 3\n 4 5\n");  // free format keeps to it too

    write_file("short.txt", "abcdefgh\nab\n");
    ASSERT_EQ(open_with(27, "short.txt", nullptr, nullptr, nullptr, 6), 0);
    std::string text;
    EXPECT_EQ(read_text_record(27, text, 2), 110);
    EXPECT_EQ(read_text_record(27, text, 2), 0);
    EXPECT_EQ(text, "ab");
    ASSERT_EQ(close_unit(27), 0);

    // Past the record limit: refused by default, whole under a recl that holds it.
    const std::string long_record = pattern(300000, 3);
    std::string printable = long_record;
    for (char &c : printable) c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
    ASSERT_EQ(open_with(28, "long.txt", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(write_text(28, printable), 110);
    ASSERT_EQ(close_unit(28), 0);
    ASSERT_EQ(open_with(28, "long.txt", nullptr, nullptr, nullptr, 300000), 0);
    EXPECT_EQ(write_text(28, printable), 0);
    ASSERT_EQ(rewind(28), 0);
    EXPECT_EQ(read_text_record(28, text, 300000), 0);
    EXPECT_EQ(text, printable);
    ASSERT_EQ(close_unit(28), 0);
    ASSERT_EQ(open_with(28, "long.txt", nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(read_text_record(28, text, 300000), 110);
    ASSERT_EQ(close_unit(28), 0);

    EXPECT_EQ(open_with(29, "huge.txt", nullptr, nullptr, nullptr, (1 << 30) + 1), EINVAL);
    EXPECT_EQ(open_with(29, "huge.txt", nullptr, nullptr, nullptr, 1 << 30), 0);
}

}  // namespace

// A line end of CR LF is no part of the record: a record of just the longest length
// reads whole whatever its line end, whether it lies in the read buffer or reaches past
// it, and one character more is 110.
TEST_F(ConnectionModesTest, TheLongestRecordReadsWholeBeforeACarriageReturn) {
    for (const int32_t longest : {20, 300000}) {
        for (const char *line_end : {"\n", "\r\n"}) {
            SCOPED_TRACE(std::to_string(longest) + (line_end[0] == '\r' ? " CR LF" : " LF"));
            const std::string fits(static_cast<std::size_t>(longest), 'x');
            write_file("ends.txt", fits + line_end + fits + "y" + line_end + "z" + line_end);
            ASSERT_EQ(open_with(27, "ends.txt", nullptr, nullptr, nullptr, longest), 0);
            std::string text;
            EXPECT_EQ(read_text_record(27, text, longest), 0);
            EXPECT_EQ(text, fits);
            EXPECT_EQ(read_text_record(27, text, longest), 110);
            EXPECT_EQ(read_text_record(27, text, 1), 0);
            EXPECT_EQ(text, "z");
            ASSERT_EQ(close_unit(27), 0);
        }
    }
}
