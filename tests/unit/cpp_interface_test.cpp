// recio.hpp: each call is the C protocol's statement with the same items, byte for
// byte; failures come back as a status.
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "layer_fixture.h"
#include "recio.h"
#include "recio.hpp"

namespace {

using recio_test::LayerTest;

// One item of a C protocol statement: count elements of length bytes, with the type
// code a free-format item gives.
struct c_item {
    // Only do_lio receives this code; items for an edited write set it to 0, since do_fio is given
    // just count, address and length.
    int32_t type;
    int32_t count;
    const void *address;
    int32_t length;
};

// Divides the object's size over count, so a std::complex<float> with count 2 becomes two elements
// of 8 / 2 = 4 bytes, while count 1 keeps it one 8-byte element. The item only points at v, so v
// must live until the statement has run.
template <class T>
c_item c_value(int32_t type, const T &v, int32_t count = 1) {
    return {type, count, &v, static_cast<int32_t>(sizeof v) / count};
}
// The length comes from the view, so a literal goes without its terminating null: "literal" is 7
// bytes. The bytes are not copied and must outlive the item.
c_item c_text(std::string_view s) {
    return {RECIO_TYPE_TEXT, 1, s.data(), static_cast<int32_t>(s.size())};
}

// Hands the items over in order and stops at the first nonzero code, so later items are not
// offered to a statement that has already failed.
int32_t c_items(bool edited, std::initializer_list<c_item> items) {
    for (const c_item &i : items) {
        // The item calls take a pointer to non-const. Casting const away is acceptable here
        // because both callers are writes, where the item is the source.
        void *address = const_cast<void *>(i.address);
        const int32_t rc = edited ? do_fio(&i.count, address, i.length)
                                  : do_lio(&i.type, &i.count, address, i.length);
        if (rc != 0) return rc;
    }
    return 0;
}

// The C protocol's edited or free-format write on a unit.
int32_t c_write(int32_t unit, const char *format, std::initializer_list<c_item> items) {
    // A null format selects the free-format calls throughout: start, items and end must all be of
    // the same kind. The last member is the record number, 0 for these sequential writes.
    cilist l{1, unit, 1, format, 0};
    int32_t rc = format ? s_wsfe(&l) : s_wsle(&l);
    if (rc == 0) rc = c_items(format != nullptr, items);
    // The end call is made even when the start or an item failed, and the earlier code takes
    // precedence over what it returns.
    const int32_t end = format ? e_wsfe() : e_wsle();
    return rc != 0 ? rc : end;
}

// The same on an internal file.
int32_t c_write(std::span<char> area, int32_t reclen, const char *format,
                std::initializer_list<c_item> items) {
    // The record count is derived from the area: 24 characters with reclen 12 give 2 records. The
    // division means reclen must not be zero, and a remainder shorter than a record is left out.
    icilist l{1, area.data(), 1, format, reclen, static_cast<int32_t>(area.size()) / reclen};
    int32_t rc = format ? s_wsfi(&l) : s_wsli(&l);
    if (rc == 0) rc = c_items(format != nullptr, items);
    const int32_t end = format ? e_wsfi() : e_wsli();
    return rc != 0 ? rc : end;
}

class CppInterfaceTest : public LayerTest {
protected:
    // Connects unit to name.
    static void connect(int unit, std::string_view name) {
        // "replace" lets the same file name be used again by each case without the previous
        // content showing through. ASSERT_EQ returns from this helper only, so the calling test
        // carries on after a failure here.
        ASSERT_EQ(recio::open({.unit = unit, .file = name, .status = "replace"}).code(), 0);
    }
    // Closes the unit before reading so that the file is complete on disk. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    std::string file_of(int unit, const std::string &name) {
        EXPECT_EQ(recio::close(unit).code(), 0);
        return read_text(name);
    }
};

// One write expressed twice, once through each interface. Both callbacks take the unit as an
// argument so that the two results go to separate files.
struct write_case {
    const char *name;
    std::function<recio::status(int unit)> cpp;
    std::function<int32_t(int32_t unit)> c;
};

const int8_t i1 = -8;
const int16_t i2 = 1600;
const int32_t i4 = -32;
// Larger than 2147483647, so narrowing to 32 bits anywhere on the way would change the digits
// written.
const int64_t i8 = 6400000000;
const float r4 = 2.5f;
// Exactly representable in binary and complete in three decimals, so F8.3 writes it and reads it
// back as the equal double.
const double r8 = -0.125;
const std::complex<float> c8{1.5f, -2.0f};
const std::complex<double> c16{0.25, 4.0};
const bool yes = true;
// What the C side passes for yes: a bool travels as a single byte holding 1.
const int8_t yes_byte = 1;
const recio::logical no{0};
const std::string text = "text";
const std::array<int32_t, 3> three{1, 22, 333};
const double pair[2] = {1.0, 2.0};
const std::vector<int16_t> shorts{7, -7};
const std::array<std::string_view, 2> words{"ab", "cde"};

TEST_F(CppInterfaceTest, WritesWhatTheCProtocolWritesForTheSameItems) {
    const write_case cases[] = {
        {"integers of each size",
         [](int u) { return recio::write(u, "(I4,I6,I5,I12)", i1, i2, i4, i8); },
         [](int32_t u) {
             // The zeros are fillers for the type. The lengths 1, 2, 4 and 8 that c_value takes
             // from the variables are what tells the integers apart here.
             return c_write(u, "(I4,I6,I5,I12)",
                            {c_value(0, i1), c_value(0, i2), c_value(0, i4), c_value(0, i8)});
         }},
        {"reals and complexes",
         [](int u) { return recio::write(u, "(F6.2,E12.4,4F7.3)", r4, r8, c8, c16); },
         [](int32_t u) {
             // Under a format each complex is two reals and uses up two edits: c8 goes as 2
             // elements of 4 bytes, c16 as 2 of 8, which together fill 4F7.3.
             return c_write(u, "(F6.2,E12.4,4F7.3)",
                            {c_value(0, r4), c_value(0, r8), c_value(0, c8, 2), c_value(0, c16, 2)});
         }},
        {"logicals", [](int u) { return recio::write(u, "(L2,L3)", yes, no); },
         [](int32_t u) { return c_write(u, "(L2,L3)", {c_value(0, yes_byte), c_value(0, no)}); }},
        {"texts of each kind",
         [](int u) {
             // The array has no terminating null on purpose. Passed as a span it is written whole,
             // "xyz"; passed as a plain char array it loses its last element, as a literal would,
             // and "xy" is written.
             char area[3] = {'x', 'y', 'z'};
             return recio::write(u, "(A,1X,A,1X,A3,A,A)", std::string_view("view"), "literal",
                                 text, std::span<const char>(area), area);
         },
         [](int32_t u) {
             return c_write(u, "(A,1X,A,1X,A3,A,A)",
                            {c_text("view"), c_text("literal"), c_text(text), c_text("xyz"), c_text("xy")});
         }},
        {"arrays, spans and vectors",
         [](int u) {
             // Containers of numbers spread over as many edits as they have elements, whether the
             // extent is fixed, as in three and pair, or known only at run time, as in shorts.
             return recio::write(u, "(3I4,2F5.1,2I3,2A4)", three, pair, std::span(shorts), words);
         },
         [](int32_t u) {
             // Numeric arrays go as one item with a count and the length of one element. The texts
             // in words differ in length, 2 and 3, so each needs an item of its own.
             return c_write(u, "(3I4,2F5.1,2I3,2A4)",
                            {{0, 3, three.data(), 4}, {0, 2, pair, 8}, {0, 2, shorts.data(), 2},
                             c_text(words[0]), c_text(words[1])});
         }},
        {"through groups and reversion",
         [](int u) { return recio::write(u, "(I3,2(1X,F4.1),(/A,L2))", i4, r4, r8, text, yes, "t", no); },
         [](int32_t u) {
             // Seven items meet five data edits: I3 takes i4, the repeated group takes r4 and r8,
             // and the last group takes text and yes. "t" and no are left over, so control reverts
             // to (/A,L2) and uses that group again.
             return c_write(u, "(I3,2(1X,F4.1),(/A,L2))",
                            {c_value(0, i4), c_value(0, r4), c_value(0, r8), c_text(text),
                             c_value(0, yes_byte), c_text("t"), c_value(0, no)});
         }},
        {"G as the edit of each type",
         [](int u) { return recio::write(u, "(G5,G3,G4,G8.2,G0,G0)", i4, yes, text, r8, i2, "z"); },
         [](int32_t u) {
             return c_write(u, "(I5,L3,A4,G8.2,I0,A)",
                            {c_value(0, i4), c_value(0, yes_byte), c_text(text), c_value(0, r8),
                             c_value(0, i2), c_text("z")});
         }},
        {"O and Z take any type",
         [](int u) { return recio::write(u, "(Z9,O12,Z3)", r4, i4, "a"); },
         [](int32_t u) { return c_write(u, "(Z9,O12,Z3)", {c_value(0, r4), c_value(0, i4), c_text("a")}); }},
        {"a run-time format",
         [](int u) { return recio::write(u, recio::runtime_format{std::string("(I3,A2)")}, i4, "ok"); },
         [](int32_t u) { return c_write(u, "(I3,A2)", {c_value(0, i4), c_text("ok")}); }},
        {"free format",
         [](int u) { return recio::write(u, recio::list, i1, i8, r4, r8, c16, yes, no, text, three); },
         [](int32_t u) {
             // In free format the type codes count, and a complex is one item of 16 bytes with its
             // own type rather than two reals as under a format. The array is still one item, with
             // count 3.
             return c_write(u, nullptr,
                            {c_value(RECIO_TYPE_INTEGER1, i1), c_value(RECIO_TYPE_INTEGER8, i8),
                             c_value(RECIO_TYPE_REAL, r4), c_value(RECIO_TYPE_DOUBLE, r8),
                             c_value(RECIO_TYPE_DOUBLE_COMPLEX, c16), c_value(RECIO_TYPE_LOGICAL1, yes_byte),
                             c_value(RECIO_TYPE_LOGICAL, no), c_text(text),
                             {RECIO_TYPE_INTEGER, 3, three.data(), 4}});
         }},
    };
    // Both files are created afresh on every pass, so a difference belongs to the case named in
    // the trace.
    for (const write_case &w : cases) {
        SCOPED_TRACE(w.name);
        connect(21, "cpp.txt");
        connect(22, "c.txt");
        EXPECT_EQ(w.cpp(21).code(), 0);
        EXPECT_EQ(w.c(22), 0);
        const std::string written = file_of(21, "cpp.txt");
        EXPECT_EQ(written, file_of(22, "c.txt"));
        // Two empty files would also compare equal; this makes sure that something was written.
        EXPECT_NE(written, "");
    }
}

TEST_F(CppInterfaceTest, WritesInternalFilesAsTheCProtocol) {
    char cpp[24], c[24];
    // Both areas start with the same visible filler, so a difference in blank padding or in which
    // bytes are touched shows up when all 24 are compared.
    std::memset(cpp, '#', sizeof cpp);
    std::memset(c, '#', sizeof c);
    EXPECT_EQ(recio::write(recio::internal_file{cpp, 12}, "(I5/F6.2)", i4, r8).code(), 0);
    EXPECT_EQ(c_write(c, 12, "(I5/F6.2)", {c_value(0, i4), c_value(0, r8)}), 0);
    EXPECT_EQ(std::string(cpp, 24), std::string(c, 24));
    // Written over the result of the edited write, which has just been found equal in both areas,
    // so the two sides again start from the same bytes.
    EXPECT_EQ(recio::write(recio::internal_file{cpp, 12}, recio::list, i4, text).code(), 0);
    EXPECT_EQ(c_write(c, 12, nullptr, {c_value(RECIO_TYPE_INTEGER, i4), c_text(text)}), 0);
    EXPECT_EQ(std::string(cpp, 24), std::string(c, 24));
}

TEST_F(CppInterfaceTest, ReadsEveryItemKind) {
    int8_t a = 0;
    int16_t b = 0;
    int64_t d = 0;
    float x = 0;
    std::complex<double> z;
    bool t = false;
    // Starts nonzero so that the 0 expected later can only come from the F in the record.
    recio::logical f{7};
    // For input a char array takes characters in all its elements, so A3 fills the three of them
    // and no null is added; the checks therefore build a string of explicit length.
    char word[3];
    // Sized before the read to the four characters that A4 delivers.
    std::string line(4, ' ');
    std::array<int32_t, 3> v{};
    // Each piece is as wide as its edit: "-3" for I2, " 99" for I3, 13 characters for I13, " 2.5"
    // for F4.1, two of five for 2F5.1, two of two for the logicals, a blank skipped by 1X before
    // "abc", then "defg" and three of two for 3I2.
    const std::string record = std::string("-3") + " 99" + " 123456789012" + " 2.5" + "  1.0" + " -2.0" +
                               " T" + " F" + " abc" + "defg" + " 1 2 3";
    ASSERT_EQ(recio::read(record,
                          "(I2,I3,I13,F4.1,2F5.1,L2,L2,1X,A3,A4,3I2)", a, b, d, x, z, t, f, word, line, v)
                  .code(),
              0);
    EXPECT_EQ(a, -3);
    EXPECT_EQ(b, 99);
    EXPECT_EQ(d, 123456789012);
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(z, std::complex<double>(1.0, -2.0));
    EXPECT_TRUE(t);
    EXPECT_EQ(f.value, 0);
    EXPECT_EQ(std::string(word, 3), "abc");
    EXPECT_EQ(line, "defg");
    EXPECT_EQ(v, (std::array<int32_t, 3>{1, 2, 3}));

    // Free format, and a record of an internal file of two.
    char area[] = "12 T 'it' 3.5 /   ";
    int32_t n = 0;
    std::vector<double> y(2);
    std::span<double> ys(y);
    // The 18 characters, without the literal's null, are two records of 9: "12 T 'it'" and " 3.5 /
    // ". The list continues into the second, where the slash ends it, so y[1] keeps its 0.0. The
    // two-character 'it' is padded with a blank to fill word.
    ASSERT_EQ(recio::read(recio::internal_file{std::span<char>(area, 18), 9}, recio::list, n, t, word, ys)
                  .code(),
              0);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(std::string(word, 3), "it ");
    EXPECT_EQ(y, (std::vector<double>{3.5, 0.0}));  // a record without values leaves the rest
}

TEST_F(CppInterfaceTest, ReadsUnitsWrittenByWrite) {
    connect(21, "data.txt");
    ASSERT_EQ(recio::write(21, "(I4,F8.3)", i4, r8).code(), 0);
    ASSERT_EQ(recio::write(21, recio::list, text, c8).code(), 0);
    ASSERT_EQ(recio::rewind(21).code(), 0);
    int32_t n = 0;
    double x = 0;
    std::string s(4, ' ');
    std::complex<float> c;
    ASSERT_EQ(recio::read(21, "(I4,F8.3)", n, x).code(), 0);
    // Reads the free-format record by position: a leading blank, the four characters of text, then
    // the separator.
    ASSERT_EQ(recio::read(21, recio::runtime_format{"(1X,A4,1X)"}, s).code(), 0);
    EXPECT_EQ(n, i4);
    EXPECT_EQ(x, r8);
    EXPECT_EQ(s, text);
    // Steps back over the record just read, so the same record is read again, this time in free
    // format and including the complex.
    ASSERT_EQ(recio::backspace(21).code(), 0);
    ASSERT_EQ(recio::read(21, recio::list, s, c).code(), 0);
    EXPECT_EQ(c, c8);
    EXPECT_TRUE(recio::read(21, recio::list, n).eof());
    ASSERT_EQ(recio::rewind(21).code(), 0);
    ASSERT_EQ(recio::read(21, "(I4)", n).code(), 0);
    // The position is after the first record, so ENDFILE cuts off the second. What remains is "
    // -32" from I4 followed by "  -0.125" from F8.3.
    ASSERT_EQ(recio::endfile(21).code(), 0);
    EXPECT_EQ(recio::close(21).code(), 0);
    EXPECT_EQ(read_text("data.txt"), " -32  -0.125\n");
}

// Each failure is the layer's code, and the statement is over: the next one runs.
TEST_F(CppInterfaceTest, FailuresComeBackAsTheLayersCodes) {
    connect(21, "out.txt");
    int32_t n = 5;
    double x = 1.5;
    char area[3];
    // Not a constant the compiler can look into, so the mismatch of L2 with a double is found when
    // the statement runs.
    const char *held = "(L2)";
    // Its extent is known only at run time: the first element fits F5.1 and the second meets I4,
    // which is where the write fails.
    std::vector<double> reals{1.0, 2.0};
    // The statements run while this array is initialized, in the order listed. Most share unit 21,
    // so each one also shows that the failure before it left the unit usable.
    const struct {
        const char *name;
        recio::status got;
        int32_t code;
    } cases[] = {
        {"a run-time format the parser refuses", recio::write(21, recio::runtime_format{"(I5"}, n), 100},
        {"a run-time format whose edit does not take the item",
         recio::write(21, recio::runtime_format{"(I5)"}, x), 117},
        {"a span of run-time extent whose edit does not take it",
         recio::write(21, "(F5.1,I4)", reals), 117},
        {"items for a format without data edits", recio::write(21, recio::runtime_format{"('a')"}, n), 100},
        {"a zero width on input", recio::read(std::string_view("5"), recio::runtime_format{"(I0)"}, n), 100},
        {"a format held in a variable", recio::write(21, held, x), 117},
        {"a format held in a std::string", recio::write(21, std::string("(I2"), n), 100},
        {"end of file", recio::read(std::string_view("5"), "(I1/I1)", n, n), -1},
        {"a unit out of range", recio::write(100, recio::list, n), 101},
        {"an internal file too short", recio::write(recio::internal_file{std::span(area), 3}, "(I5)", n), 110},
        {"an internal file of no records", recio::write(recio::internal_file{{}, 5}, "(I5)", n), 123},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got.code(), c.code);
    }
    // n is still 5: the end-of-file case can store only the 5 from its first record before it runs
    // out.
    ASSERT_EQ(recio::write(21, "(I2)", n).code(), 0);
    EXPECT_EQ(file_of(21, "out.txt"), " 5\n");  // nothing of the failed writes
}

TEST_F(CppInterfaceTest, StatusCarriesTheCodeTheMessageAndTheCategory) {
    const recio::status ok;
    const recio::status eof(-1);
    const recio::status bad(117);
    EXPECT_TRUE(ok.ok() && static_cast<bool>(ok) && !ok.eof());
    EXPECT_TRUE(eof.eof() && !eof.ok() && !static_cast<bool>(eof));
    EXPECT_STREQ(bad.message(), recio_message(117));
    EXPECT_EQ(bad.error_code().value(), 117);
    EXPECT_STREQ(bad.error_code().category().name(), "recio");
    EXPECT_EQ(bad.error_code().message(), recio_message(117));
    // Error categories are compared by address, so all statuses have to refer to the same object
    // for their error codes to compare equal.
    EXPECT_EQ(&recio::category(), &eof.error_code().category());
    // Returns quietly for code 0; an exception here would fail the test.
    ok.check();
    try {
        bad.check();
        FAIL() << "check did not throw";
    } catch (const recio::error &e) {
        EXPECT_EQ(e.status(), bad);
        EXPECT_EQ(e.code(), bad.error_code());
        EXPECT_NE(std::string(e.what()).find(recio_message(117)), std::string::npos);
    }
}

TEST_F(CppInterfaceTest, UnitFileClosesItsUnitUnlessReleased) {
    recio::status s;
    {
        recio::unit_file f = recio::unit_file::open({.unit = 23, .file = "owned.txt", .status = "new"}, s);
        ASSERT_TRUE(s.ok());
        ASSERT_TRUE(f.is_open());
        EXPECT_EQ(f.number(), 23);
        // The move hands the unit over and leaves f not open, so only g closes unit 23 at the end
        // of the block.
        recio::unit_file g = std::move(f);
        EXPECT_FALSE(f.is_open());
        ASSERT_EQ(recio::write(g.number(), "(A)", "kept").code(), 0);
    }
    // Closed: the file is whole, and a new OPEN of the unit may name another file.
    EXPECT_EQ(read_text("owned.txt"), "kept\n");
    recio::unit_file again = recio::unit_file::open({.unit = 23, .file = "owned.txt", .status = "new"}, s);
    EXPECT_FALSE(again.is_open());
    EXPECT_NE(s.code(), 0);  // the file exists
    {
        recio::unit_file f = recio::unit_file::open({.unit = 23, .file = "released.txt"}, s);
        ASSERT_TRUE(s.ok());
        // Gives the number back and ends ownership, so the destructor leaves the unit connected
        // and the write after the block still reaches it. Closing it is then up to the caller.
        EXPECT_EQ(f.release(), 23);
    }
    EXPECT_EQ(recio::write(23, "(A)", "still open").code(), 0);
    EXPECT_EQ(recio::close(23, "delete").code(), 0);
    EXPECT_EQ(read_file("released.txt"), "");
}

TEST_F(CppInterfaceTest, OpenTakesDirectAccessAndItsRecordLength) {
    ASSERT_EQ(recio::open({.unit = 24, .file = "direct.bin", .access = "direct", .form = "formatted", .recl = 6})
                  .code(),
              0);
    // The last member selects record 2. The statement goes through the C calls, on a unit that was
    // opened through the C++ interface.
    cilist l{1, 24, 1, "(I6)", 2};
    int32_t n = 42;
    const int32_t one = 1;
    ASSERT_EQ(s_wdfe(&l), 0);
    ASSERT_EQ(do_fio(&one, &n, 4), 0);
    ASSERT_EQ(e_wdfe(), 0);
    EXPECT_EQ(recio::close(24).code(), 0);
    // Records are 6 bytes with no line ends, so record 2 starts at offset 6 and holds 42
    // right-aligned by I6.
    EXPECT_EQ(read_file("direct.bin").substr(6), "    42");
}

}  // namespace

namespace {

// The layer checks the types as items move only where the compile-time check could
// not: G meeting what is no real (by its length alone the layer takes it as a real),
// and items of run-time count.
static_assert(!recio::format_string<int32_t, double, std::string>("(I5,G12.4,A)").typed());
// The complex is matched with two F edits and the bool with L, all settled at compile time, so
// nothing is left to check while the items move.
static_assert(!recio::format_string<std::complex<float>, bool>("(2F5.1,L2)").typed());
static_assert(recio::format_string<int32_t>("(G5)").typed());
static_assert(recio::format_string<std::vector<double>>("(F5.1)").typed());
// A reference type is accepted as an item type, and the text of the format can be read in a
// constant expression.
static_assert(recio::format_string<int32_t &>("(I5)").text()[1] == 'I');

}  // namespace
