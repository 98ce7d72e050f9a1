// The newer edits through statements: minimal widths, B, ES, EN, rounding modes and the
// decimal comma, on file units, internal files and direct records.
#include <cstring>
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

TEST_F(NewerEditsTest, BReadsBinaryDigitsAndAZeroWidthIsRefusedOnInput) {
    open_unit("     101    1.50\n42    1.50\n");
    int32_t i = 0;
    double x = 0;
    EXPECT_EQ(read_pair("(B8,F8.2)", i, x), 0);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(read_pair("(I0,F8.2)", i, x), 100);
}

}  // namespace
