// Namelist statements as whole statements: every item type code written and read back,
// and the start, busy and after-failure rules every statement keeps.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "internal_file_support.h"
#include "layer_fixture.h"
#include "namelist_support.h"
#include "recio.h"

namespace {

using namespace recio_test;
using namespace recio_test::namelist;

class NamelistStatementTest : public LayerTest {};

// A variable of each type code: two elements each, their bytes side by side.
struct every_type {
    // The integer arrays hold the smallest and the largest value of their type, so a sign or width
    // mistake in either direction changes the bytes.
    int8_t i1[2] = {-128, 127};
    int16_t i2[2] = {-32768, 32767};
    int32_t i4[2] = {-2147483647 - 1, 2147483647};
    int64_t i8[2] = {INT64_MIN, INT64_MAX};
    float r4[2] = {1.0f / 3.0f, -3.4e38f};
    // The round trip is compared byte by byte, so the doubles have short decimal forms, such as
    // 0.1 or 0.142857143, that a limited number of written digits can give in full.
    double r8[2] = {0.1, -2.5e-300};
    float c8[4] = {1.5f, -0.25f, 1e-30f, 7.0f};
    double c16[4] = {0.142857143, -1e300, 0.5, 3.0};
    // The logicals are 0 or 1 only, because the bytes must match after the read and not just the
    // truth value.
    int8_t l1[2] = {1, 0};
    int16_t l2[2] = {0, 1};
    int32_t l4[2] = {1, 1};
    // Two elements of five characters without a terminator. The first holds both quotes and ends
    // in a blank; the second starts with a slash, an exclamation mark and an ampersand, which mean
    // something to the grammar outside quotes.
    char tx[10] = {'a', '\'', 'b', '"', ' ', '/', '!', '&', 'x', 'y'};
    const int32_t two[1] = {2};
    // The fourth column is the size of one element in bytes, so a complex entry counts both of its
    // parts: 8 for two floats, 16 for two doubles. The entries point into this object, which has
    // to outlive them.
    std::vector<recio_nlvar> vars() {
        return {{"i1", i1, RECIO_TYPE_INTEGER1, 1, 1, nullptr, two},
                {"i2", i2, RECIO_TYPE_INTEGER2, 2, 1, nullptr, two},
                {"i4", i4, RECIO_TYPE_INTEGER, 4, 1, nullptr, two},
                {"i8", i8, RECIO_TYPE_INTEGER8, 8, 1, nullptr, two},
                {"r4", r4, RECIO_TYPE_REAL, 4, 1, nullptr, two},
                {"r8", r8, RECIO_TYPE_DOUBLE, 8, 1, nullptr, two},
                {"c8", c8, RECIO_TYPE_COMPLEX, 8, 1, nullptr, two},
                {"c16", c16, RECIO_TYPE_DOUBLE_COMPLEX, 16, 1, nullptr, two},
                {"l1", l1, RECIO_TYPE_LOGICAL1, 1, 1, nullptr, two},
                {"l2", l2, RECIO_TYPE_LOGICAL2, 2, 1, nullptr, two},
                {"l4", l4, RECIO_TYPE_LOGICAL, 4, 1, nullptr, two},
                {"tx", tx, RECIO_TYPE_TEXT, 5, 1, nullptr, two}};
    }
};

TEST_F(NamelistStatementTest, EveryTypeCodeReadsBackWhatWasWritten) {
    every_type out;
    const std::vector<recio_nlvar> out_vars = out.vars();
    const recio_namelist g = group("types", out_vars);
    internal::guarded_area area(80, 20, ' ');
    icilist list = area.list(nullptr);
    // The same list serves for the write and the read. An internal file starts again at its first
    // record with each statement, so nothing has to be rewound.
    ASSERT_EQ(s_wsni(&list, &g), 0);
    every_type in;
    const std::vector<recio_nlvar> in_vars = in.vars();
    // A new every_type already holds the expected values, so without this clearing the test would
    // pass even if the read stored nothing. Twice the element length covers both elements.
    for (const recio_nlvar &v : in_vars) std::memset(v.address, 0, static_cast<std::size_t>(2 * v.length));
    const recio_namelist g2 = group("types", in_vars);
    ASSERT_EQ(s_rsni(&list, &g2), 0) << area.records();
    for (std::size_t k = 0; k < out_vars.size(); ++k) {
        SCOPED_TRACE(out_vars[k].name);
        const auto bytes = static_cast<std::size_t>(2 * out_vars[k].length);
        // The strings are built with an explicit length because the values contain zero bytes, at
        // which a plain C string would stop.
        EXPECT_EQ(std::string(static_cast<const char *>(in_vars[k].address), bytes),
                  std::string(static_cast<const char *>(out_vars[k].address), bytes));
    }
    EXPECT_TRUE(area.guards_intact());
}

// Each group breaks one rule: a length that does not match the type (8 for a 4-byte integer, 4 for
// a double), an unknown type code, a null name, a null address, rank 8, an array without extents,
// and a negative extent.
TEST_F(NamelistStatementTest, CallsThatDoNotFitAre117) {
    int32_t i = 0;
    double d = 0;
    const int32_t bad_extent[1] = {-1};
    const std::vector<std::vector<recio_nlvar>> groups{
        {{"i", &i, RECIO_TYPE_INTEGER, 8, 0, nullptr, nullptr}},
        {{"i", &i, 99, 4, 0, nullptr, nullptr}},
        {{nullptr, &i, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr}},
        {{"i", nullptr, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr}},
        {{"i", &i, RECIO_TYPE_INTEGER, 4, 8, nullptr, nullptr}},
        {{"i", &i, RECIO_TYPE_INTEGER, 4, 1, nullptr, nullptr}},
        {{"i", &i, RECIO_TYPE_INTEGER, 4, 1, nullptr, bad_extent}},
        {{"d", &d, RECIO_TYPE_DOUBLE, 4, 0, nullptr, nullptr}},
    };
    internal::guarded_area area(20, 4, ' ');
    // The text is good input for a group g with an integer i, so the 117 from a read comes from
    // the descriptor and not from the text.
    area.set_records("&g i=1 /");
    for (std::size_t k = 0; k < groups.size(); ++k) {
        SCOPED_TRACE(k);
        const recio_namelist g = group("g", groups[k]);
        icilist list = area.list(nullptr, 1, 1);
        errno = 0;
        EXPECT_EQ(s_wsni(&list, &g), 117);
        EXPECT_EQ(errno, 117);
        EXPECT_EQ(s_rsni(&list, &g), 117);
    }
    icilist list = area.list(nullptr, 1, 1);
    EXPECT_EQ(s_rsni(&list, nullptr), 117);
    cilist unit_list{1, 21, 1, nullptr, 0};
    EXPECT_EQ(s_wsne(&unit_list, nullptr), 117);
    // Without a list there is no err flag to consult, and the call must still return 117 instead
    // of aborting.
    EXPECT_EQ(s_wsne(nullptr, nullptr), 117);
    EXPECT_EQ(s_rsne(nullptr, nullptr), 117);
    // Each call was a whole statement: none is left in progress.
    EXPECT_EQ(e_wsle(), 109);
    EXPECT_EQ(e_rsli(), 109);
}

// Each start is refused for a different reason and has err set, so the code comes back: a unit
// number out of range, a direct access unit, an unformatted unit, and an internal file without an
// address.
TEST_F(NamelistStatementTest, StartsKeepTheRulesOfFreeFormatStarts) {
    int32_t i = 0;
    const std::vector<recio_nlvar> vars{scalar("i", i)};
    const recio_namelist g = group("g", vars);
    cilist bad_unit{1, 100, 1, nullptr, 0};
    EXPECT_EQ(s_wsne(&bad_unit, &g), 101);
    EXPECT_EQ(s_rsne(&bad_unit, &g), 101);
    olist direct{1, 31, "d", 1, nullptr, "direct", "formatted", 10, nullptr};
    ASSERT_EQ(f_open(&direct), 0);
    cilist on_direct{1, 31, 1, nullptr, 0};
    EXPECT_EQ(s_wsne(&on_direct, &g), 105);
    olist raw{1, 32, "u", 1, nullptr, nullptr, "unformatted", 0, nullptr};
    ASSERT_EQ(f_open(&raw), 0);
    cilist on_raw{1, 32, 1, nullptr, 0};
    EXPECT_EQ(s_rsne(&on_raw, &g), 102);
    internal::guarded_area area(10, 1, ' ');
    icilist no_area{1, nullptr, 1, nullptr, 10, 1};
    EXPECT_EQ(s_wsni(&no_area, &g), 123);
    // A group too long for its internal file: off the end of the record.
    icilist small = area.list(nullptr, 1, 1);
    // The area is a single record of 10 characters, so the output runs out of room. The guard
    // check afterwards shows that nothing was stored beyond the area.
    EXPECT_EQ(s_wsni(&small, &g), 110);
    EXPECT_TRUE(area.guards_intact());
    // A unit at its end after a read passes nothing: end of file at the start.
    olist file{1, 33, "f", 1, nullptr, nullptr, nullptr, 0, nullptr};
    ASSERT_EQ(f_open(&file), 0);
    cilist on_file{1, 33, 1, nullptr, 0};
    // The file was just created and is empty. The read is repeated to show that the first end of
    // file leaves the unit able to report the same again, and e_rsle then finds no statement in
    // progress.
    EXPECT_EQ(s_rsne(&on_file, &g), -1);
    EXPECT_EQ(s_rsne(&on_file, &g), -1);
    EXPECT_EQ(e_rsle(), 109);
}

}  // namespace
