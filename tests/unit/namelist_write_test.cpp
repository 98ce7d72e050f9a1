// Namelist output through units and internal files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "internal_file_support.h"
#include "layer_fixture.h"
#include "namelist_support.h"
#include "recio.h"

namespace {

using namespace recio_test;
using namespace recio_test::namelist;

// Writes namelist groups to unit 21 with s_wsne and to an area in memory with s_wsni, then
// compares the whole output with exact text. Variables, descriptors and group are named locals
// built in that order, since each points into the one before. The unit tests close the unit before
// they read its file back.
class NamelistWriteTest : public LayerTest {};

TEST_F(NamelistWriteTest, GroupLayoutOnAUnit) {
    int32_t i = 7;
    double x[2] = {1.5, 2.5};
    std::string s = "it's";
    int32_t l = 1;
    const std::vector<int32_t> two{2};
    const std::vector<recio_nlvar> vars{scalar("i", i), array("x", x, RECIO_TYPE_DOUBLE, 8, two),
                                        text("s", s), logical("l", l)};
    const recio_namelist g = group("group", vars);
    cilist list{0, 21, 0, nullptr, 0};
    ASSERT_EQ(s_wsne(&list, &g), 0);
    cllist close{0, 21, nullptr};
    f_clos(&close);
    // Names come out in upper case, the apostrophe inside the text is doubled, and a logical of 1
    // is written as T.
    EXPECT_EQ(read_text("vokt.21"), " &GROUP\n I= 7,\n X=  1.5,  2.5,\n S='it''s',\n L= T,\n /\n");
}

TEST_F(NamelistWriteTest, ValuesContinueWhereFreeFormatBreaksTheLine) {
    int32_t v[16];
    for (int32_t k = 0; k < 16; ++k) v[k] = 1000000 + k;
    const std::vector<int32_t> sixteen{16}, two{2};
    std::string t = std::string(40, 'a') + std::string(40, 'b');
    const std::vector<recio_nlvar> vars{array("v", v, RECIO_TYPE_INTEGER, 4, sixteen),
                                        array("t", t.data(), RECIO_TYPE_TEXT, 40, two)};
    const recio_namelist g = group("g", vars);
    cilist list{0, 21, 0, nullptr, 0};
    ASSERT_EQ(s_wsne(&list, &g), 0);
    cllist close{0, 21, nullptr};
    f_clos(&close);
    // Eight values of a blank, seven digits and a comma follow " V=" on a line of 80
    // characters: the ninth goes on the next record; the second text, between its
    // apostrophes, does not fit after the first.
    std::string want = " &G\n V=";
    // The first line takes 3 + 8 * 9 = 75 characters; a ninth value would end at 84.
    for (int32_t k = 0; k < 16; ++k) {
        if (k == 8) want += "\n";
        want += " " + std::to_string(1000000 + k) + ",";
    }
    // The first text ends at 4 + 40 + 2 = 46; the second needs 44 more, which makes 90.
    want += "\n T='" + std::string(40, 'a') + "',\n '" + std::string(40, 'b') + "',\n /\n";
    EXPECT_EQ(read_text("vokt.21"), want);
}

TEST_F(NamelistWriteTest, GroupLayoutOnAnInternalFile) {
    int32_t i = -12;
    std::string s = "ab";
    const std::vector<recio_nlvar> vars{scalar("Count", i), text("s", s)};
    const recio_namelist g = group("Nl", vars);
    internal::guarded_area area(12, 4);
    icilist list = area.list(nullptr);
    ASSERT_EQ(s_wsni(&list, &g), 0);
    // The COUNT record is exactly 12 characters, comma included, so it fills its record with no
    // room to spare; the other three are padded with blanks.
    EXPECT_EQ(area.records(), " &NL        "
                              " COUNT= -12,"
                              " S='ab',    "
                              " /          ");
    EXPECT_TRUE(area.guards_intact());
}

}  // namespace
