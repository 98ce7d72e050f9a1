// recio.hpp's open_options: the connection of the newer standard, field by field onto
// recio_open_unit.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "layer_fixture.h"
#include "recio.h"
#include "recio.hpp"

namespace {

using recio_test::LayerTest;

// Opens units through recio::open_options and judges the fields by what later statements return
// and by the bytes left in the file. The first test holds its unit in a unit_file, which closes it
// at the end of the scope; the second opens units by number and closes them itself. That test also
// writes with s_wsue, do_uio and e_wsue to a unit opened here, so both interfaces work on the same
// units.
class CppOpenOptionsTest : public LayerTest {};

// Designated initialisers in declaration order: the fields of the first connections,
// then the newer ones, in this order.
constexpr recio::open_options every_field{.unit = 1, .file = "f", .status = "old", .access = "stream",
                                          .form = "unformatted", .recl = 0, .blank = "zero",
                                          .newunit = nullptr, .position = "append", .action = "read",
                                          .decimal = "comma", .round = "up", .sign = "plus", .pad = "no",
                                          .delim = "quote", .convert = "swap", .marker = 8, .subrecord = 16};

TEST_F(CppOpenOptionsTest, ChosenUnitOwnedByUnitFileWithTheUnitsModes) {
    int chosen = 0;
    recio::status s;
    {
        recio::unit_file f = recio::unit_file::open(
            {.file = "chosen.txt", .status = "replace", .newunit = &chosen, .decimal = "comma", .delim = "quote"}, s);
        ASSERT_TRUE(s.ok()) << s.message();
        EXPECT_LT(chosen, 0);
        EXPECT_EQ(f.number(), chosen);
        EXPECT_TRUE(f.is_open());
        EXPECT_TRUE(recio::write(f.number(), recio::list, "a\"b", 1.5).ok());
    }  // closed here
    // The quote delimiter encloses the item and doubles the quote inside it, so a"b is written as
    // "a""b", and the decimal comma turns 1.5 into 1,5.
    EXPECT_EQ(read_text("chosen.txt"), " \"a\"\"b\"  1,5\n");
    EXPECT_EQ(recio::write(chosen, recio::list, 1).code(), 101);  // no longer connected
}

TEST_F(CppOpenOptionsTest, ActionPadConvertAndMarkerReachTheUnit) {
    write_file("in.txt", "12\n");
    ASSERT_TRUE(recio::open({.unit = 30, .file = "in.txt", .status = "old", .action = "read", .pad = "no"}).ok());
    int i = 0;
    // I4 asks for four characters and the record "12" has two. With pad "no" that is an error
    // instead of a field filled with blanks.
    EXPECT_EQ(recio::read(30, "(I4)", i).code(), 133);
    EXPECT_EQ(recio::write(30, "(I4)", 1).code(), 127);
    ASSERT_TRUE(recio::close(30).ok());

    ASSERT_TRUE(recio::open({.unit = 31, .file = "big.bin", .status = "replace", .form = "unformatted",
                             .convert = "big_endian", .marker = 8})
                    .ok());
    cilist out{1, 31, 0, nullptr, 0};
    int32_t value = 42;
    const int32_t one = 1;
    ASSERT_EQ(s_wsue(&out), 0);
    ASSERT_EQ(do_uio(&one, &value, 4), 0);
    ASSERT_EQ(e_wsue(), 0);
    ASSERT_TRUE(recio::close(31).ok());
    // The marker is the payload length, 4, as eight big-endian bytes before and after the data.
    // The explicit size keeps the zero bytes, at which a plain C string would end.
    const std::string marker("\0\0\0\0\0\0\0\4", 8);
    EXPECT_EQ(read_file("big.bin"), marker + std::string("\0\0\0\x2a", 4) + marker);

    EXPECT_EQ(recio::open({.unit = 32, .file = "x.txt", .round = "sideways"}).code(), EINVAL);
}

}  // namespace
