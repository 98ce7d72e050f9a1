// recio.hpp's namelist groups: the group recio.h describes, written and read by the same
// statements; failures come back as a status.
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "layer_fixture.h"
#include "recio.h"
#include "recio.hpp"

namespace {

using recio_test::LayerTest;

// One variable of every kind the interface takes.
struct settings {
    int8_t i1 = -8;
    int16_t i2 = 1600;
    int32_t i4 = -32;
    int64_t i8 = 6400000000;
    float r4 = 2.5f;
    // Has more digits than a float can hold and is later compared for exact equality, so the group
    // must be written with enough digits to restore the double.
    double r8 = 0.123456789;
    std::complex<float> c8{1.5f, -2.0f};
    std::complex<double> c16{0.25, 4.0};
    bool yes = true;
    recio::logical no{0};
    // The apostrophe tests that a quote inside a text survives being written and read back.
    std::string title = "it's";
    // Five characters and a null. The group covers the five only, as the length in the hand-made
    // description shows.
    char code[6] = "ab cd";
    char letters[3] = {'x', 'y', 'z'};
    std::array<double, 3> limits{1.25, -2.5e10, 3.0};
    int32_t counts[4] = {1, 22, 333, 4444};
    float weights_area[2] = {0.5f, 0.75f};
    // Views the array of the same object. A copied settings would still point at the original's
    // array, so the tests construct each object separately.
    std::span<float> weights{weights_area};

    // The group through recio.hpp.
    auto group() {
        // The variables refer to the members, so reading into the group changes this object, and
        // the group must not outlive it. letters is wrapped in a span because it has no null and
        // all three characters count. counts and weights start at subscripts 0 and -1.
        return recio::namelist{"settings",
                               recio::var("i1", i1),
                               recio::var("i2", i2),
                               recio::var("i4", i4),
                               recio::var("i8", i8),
                               recio::var("r4", r4),
                               recio::var("r8", r8),
                               recio::var("c8", c8),
                               recio::var("c16", c16),
                               recio::var("yes", yes),
                               recio::var("no", no),
                               recio::var("title", title),
                               recio::var("code", code),
                               recio::var("letters", std::span<char>(letters)),
                               recio::var("limits", limits),
                               recio::var("counts", counts, 0),
                               recio::var("weights", weights, -1)};
    }

    // The same group described for recio.h by hand.
    int32_t c_write(icilist &list) {
        // Lower bounds and extents are passed by address and therefore need named objects. limits
        // leaves its lower bound null, matching the var call that gives none.
        static const int32_t three = 3, four = 4, two = 2, zero = 0, minus_one = -1;
        const recio_nlvar vars[] = {
            {"i1", &i1, RECIO_TYPE_INTEGER1, 1, 0, nullptr, nullptr},
            {"i2", &i2, RECIO_TYPE_INTEGER2, 2, 0, nullptr, nullptr},
            {"i4", &i4, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
            {"i8", &i8, RECIO_TYPE_INTEGER8, 8, 0, nullptr, nullptr},
            {"r4", &r4, RECIO_TYPE_REAL, 4, 0, nullptr, nullptr},
            {"r8", &r8, RECIO_TYPE_DOUBLE, 8, 0, nullptr, nullptr},
            {"c8", &c8, RECIO_TYPE_COMPLEX, 8, 0, nullptr, nullptr},
            {"c16", &c16, RECIO_TYPE_DOUBLE_COMPLEX, 16, 0, nullptr, nullptr},
            {"yes", &yes, RECIO_TYPE_LOGICAL1, 1, 0, nullptr, nullptr},
            {"no", &no, RECIO_TYPE_LOGICAL, 4, 0, nullptr, nullptr},
            {"title", title.data(), RECIO_TYPE_TEXT, 4, 0, nullptr, nullptr},
            {"code", code, RECIO_TYPE_TEXT, 5, 0, nullptr, nullptr},
            {"letters", letters, RECIO_TYPE_TEXT, 3, 0, nullptr, nullptr},
            {"limits", limits.data(), RECIO_TYPE_DOUBLE, 8, 1, nullptr, &three},
            {"counts", counts, RECIO_TYPE_INTEGER, 4, 1, &zero, &four},
            {"weights", weights_area, RECIO_TYPE_REAL, 4, 1, &minus_one, &two},
        };
        // The 16 must equal the number of rows in vars, and the rows must keep the order used in
        // group(), or the two outputs differ. The text lengths are fixed too: title is described
        // as 4 characters.
        const recio_namelist g{"settings", vars, 16};
        // This one call is the entire statement; a namelist write has no item or end calls after
        // it.
        return s_wsni(&list, &g);
    }
};

constexpr int32_t reclen = 40;
constexpr int32_t records = 30;

class CppNamelistTest : public LayerTest {
protected:
    std::array<char, reclen * records> area{};
    // Refers to area rather than copying it, so what a test writes through file is then read from
    // area.
    recio::internal_file file{area, reclen};
};

// The C++ group writes the bytes the hand-made recio.h group writes, on an internal
// file and on a unit, and what it wrote reads back equal.
TEST_F(CppNamelistTest, WritesWhatTheCGroupWritesAndReadsItBackEqual) {
    settings s;
    ASSERT_EQ(recio::write(file, s.group()).code(), 0);
    // Zeroed like area, so the comparison can cover all 1200 bytes, including any records that
    // neither write reaches.
    std::array<char, reclen * records> c_area{};
    icilist l{1, c_area.data(), 1, nullptr, reclen, records};
    ASSERT_EQ(s.c_write(l), 0);
    EXPECT_EQ(std::string_view(area.data(), area.size()),
              std::string_view(c_area.data(), c_area.size()));
    // The name comes out in upper case after a blank and an ampersand. That makes 10 characters,
    // and blanks fill the other 30 of the record.
    EXPECT_EQ(std::string_view(area.data(), reclen), " &SETTINGS" + std::string(reclen - 10, ' '));

    ASSERT_EQ(recio::open({.unit = 21, .file = "group.txt", .status = "replace"}).code(), 0);
    ASSERT_EQ(recio::write(21, s.group()).code(), 0);
    ASSERT_EQ(recio::rewind(21).code(), 0);

    // Every variable is set to something other than its value in s, so one that the read skipped
    // cannot pass by keeping its default.
    settings back;
    back.i1 = 0;
    back.i2 = 0;
    back.i4 = 0;
    back.i8 = 0;
    back.r4 = 0;
    back.r8 = 0;
    back.c8 = {};
    back.c16 = {};
    back.yes = false;
    back.no = recio::logical{1};
    back.title = "????";
    // Copies the null as well, so that the string comparison below still finds an end after the
    // five characters are replaced.
    std::memcpy(back.code, "?????", 6);
    std::memset(back.letters, '?', 3);
    back.limits = {};
    std::memset(back.counts, 0, sizeof back.counts);
    back.weights_area[0] = back.weights_area[1] = 0;
    ASSERT_EQ(recio::read(21, back.group()).code(), 0);
    EXPECT_EQ(back.i1, s.i1);
    EXPECT_EQ(back.i2, s.i2);
    EXPECT_EQ(back.i4, s.i4);
    EXPECT_EQ(back.i8, s.i8);
    EXPECT_EQ(back.r4, s.r4);
    EXPECT_EQ(back.r8, s.r8);
    EXPECT_EQ(back.c8, s.c8);
    EXPECT_EQ(back.c16, s.c16);
    EXPECT_EQ(back.yes, s.yes);
    EXPECT_EQ(back.no, s.no);
    EXPECT_EQ(back.title, s.title);
    EXPECT_STREQ(back.code, s.code);
    EXPECT_EQ(std::string_view(back.letters, 3), "xyz");
    EXPECT_EQ(back.limits, s.limits);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(back.counts[k], s.counts[k]) << k;
    EXPECT_EQ(back.weights_area[0], 0.5f);
    EXPECT_EQ(back.weights_area[1], 0.75f);
    // The file holds a single group, so a second read finds no further one and reports end of
    // file.
    EXPECT_TRUE(recio::read(21, back.group()).eof());
    EXPECT_EQ(recio::close(21).code(), 0);
}

// An array's subscripts start at its lower bound, on input and in the bounds check.
TEST_F(CppNamelistTest, ArraysTakeTheirLowerBound) {
    std::array<int32_t, 3> a{0, 0, 0};
    int32_t b[2] = {0, 0};
    // a has subscripts 0 to 2 and b has -5 to -4, so b(-4) is b[1]. The elements not named in the
    // input keep their zeros.
    const recio::namelist g{"g", recio::var("a", a, 0), recio::var("b", b, -5)};
    EXPECT_EQ(recio::read("&g a(0)=5, a(2)=7, b(-4)=9 /", g).code(), 0);
    EXPECT_EQ(a, (std::array<int32_t, 3>{5, 0, 7}));
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 9);
    // One past the upper end of a, and below one before the lower end of b: both sides of the
    // range are checked against the declared bound.
    EXPECT_EQ(recio::read("&g a(3)=1 /", g).code(), 125);
    EXPECT_EQ(recio::read("&g b(-6)=1 /", g).code(), 125);
}

// Each failure is the layer's code under err and end, and the next statement runs.
TEST_F(CppNamelistTest, FailuresComeBackAsStatus) {
    int32_t n = 3;
    double x[2] = {0, 0};
    const recio::namelist g{"g", recio::var("n", n), recio::var("x", x)};
    // The codes separate similar mistakes: x has two elements, so a third value gives 121 but the
    // subscript 3 gives 125. A subscript on the scalar n gives 122, and a section with stride 0
    // gives 123.
    const struct {
        std::string_view input;
        int32_t code;
    } cases[] = {
        {"&other n=1 /", -1},  // end of file before the group
        {"&g m=1 /", 119},        {"&g n=1", 120},      {"&g x=1,2,3 /", 121}, {"&g n(1)=1 /", 122},
        {"&g x(2:1:0)=1 /", 123}, {"&g x(3)=1 /", 125}, {"&g n=1.5 /", 115},
    };
    for (const auto &c : cases) EXPECT_EQ(recio::read(c.input, g).code(), c.code) << c.input;

    // Building a group with an invalid name succeeds; the name is refused only when a statement
    // uses the group.
    const recio::namelist bad{"not a name", recio::var("n", n)};
    EXPECT_EQ(recio::write(file, bad).code(), 118);
    // Compared with a free-format write on the same unit instead of a fixed number: a namelist
    // write must report a bad unit just as other writes do.
    EXPECT_EQ(recio::write(99, g).code(), recio::write(99, recio::list, n).code());
    EXPECT_EQ(recio::read("&g n=4 /", g).code(), 0);
    // None of the inputs above assigns 4, so the value must come from the read that followed the
    // failures.
    EXPECT_EQ(n, 4);
}

}  // namespace
