// do_fio_typed: an edited item with its type; the data edit must take the type and the
// length must be the type's, or the item is 117 and does not move.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "layer_fixture.h"
#include "recio.h"

namespace {

using recio_test::LayerTest;

// Sends items through do_fio_typed and checks both the code that comes back and what reaches the
// record or the variable. Output cases share write_typed, which runs a whole internal write for
// one element; read cases spell out their start, item and end calls, first on an internal record
// and then on a connected unit. Each statement is ended even after its item was refused, so that
// the next one can start.
class TypedFioTest : public LayerTest {};

// One element of type under format, written to an internal record of 16 characters.
int32_t write_typed(const char *format, int32_t type, const void *element, int32_t length,
                    std::string *record = nullptr) {
    // The dots show what the layer fills: a blank in the expected record was put there by the
    // statement, since the buffer held none.
    char area[16];
    std::memset(area, '.', sizeof area);
    icilist l{1, area, 1, format, 16, 1};
    const int32_t one = 1;
    int32_t rc = s_wsfi(&l);
    if (rc == 0) rc = do_fio_typed(&type, &one, const_cast<void *>(element), length);
    // The end call runs whatever happened before it, and its own code counts only if the start and
    // the item both gave 0.
    const int32_t end = e_wsfi();
    if (record) *record = std::string(area, 16);
    return rc != 0 ? rc : end;
}

TEST_F(TypedFioTest, EachEditTakesTheTypesOfItsTable) {
    const int32_t i = 7;
    const int8_t i1 = 7;
    const double d = 7;
    const float r = 7;
    const float c[2] = {7, 8};
    const int32_t l = 1;
    const int8_t l1 = 1;
    const char t[3] = {'a', 'b', 'c'};
    struct item {
        int32_t type;
        const void *address;
        int32_t length;
    };
    // A complex item is one element of 8 bytes, both floats of c together, while the length of a
    // text item is its number of characters.
    const item integer{RECIO_TYPE_INTEGER, &i, 4}, integer1{RECIO_TYPE_INTEGER1, &i1, 1},
        real{RECIO_TYPE_REAL, &r, 4}, dbl{RECIO_TYPE_DOUBLE, &d, 8}, cplx{RECIO_TYPE_COMPLEX, c, 8},
        logical{RECIO_TYPE_LOGICAL, &l, 4}, logical1{RECIO_TYPE_LOGICAL1, &l1, 1}, text{RECIO_TYPE_TEXT, t, 3};
    // A complex value uses up two edits, one for each part. So (2F4.1) takes it, but under
    // (F4.1,I3) the first part passes and the second meets an integer edit, which gives 117. B, O
    // and Z appear here with integer, logical and real items, all accepted.
    const struct {
        const char *format;
        item what;
        int32_t code;
    } cases[] = {
        {"(I3)", integer, 0},     {"(B4)", integer1, 0},     {"(I3)", real, 117},
        {"(I3)", logical, 117},   {"(I3)", text, 117},       {"(F4.1)", real, 0},
        {"(E9.2)", dbl, 0},       {"(2F4.1)", cplx, 0},      {"(F4.1,I3)", cplx, 117},
        {"(ES9.2)", integer, 117}, {"(D9.2)", logical, 117}, {"(L2)", logical, 0},
        {"(L2)", logical1, 0},    {"(L2)", integer, 117},    {"(A)", text, 0},
        {"(A2)", integer, 117},   {"(Z8)", real, 0},         {"(O4)", logical, 0},
        {"(Z2)", integer1, 0},    {"(G5)", integer, 0},      {"(G5)", logical, 0},
        {"(G5)", text, 0},        {"(G9.2)", dbl, 0},        {"(G0)", integer, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.format) + " type " + std::to_string(k.what.type));
        EXPECT_EQ(write_typed(k.format, k.what.type, k.what.address, k.what.length), k.code);
    }
}

TEST_F(TypedFioTest, GIsTheEditOfTheType) {
    const int32_t i = -12;
    const int32_t t = 1;
    std::string record;
    // The width is 5, so -12 gets two blanks before it, and the other 11 of the 16 characters are
    // blank. With G0 below the field is just the three characters of the value.
    ASSERT_EQ(write_typed("(G5)", RECIO_TYPE_INTEGER, &i, 4, &record), 0);
    EXPECT_EQ(record, "  -12           ");
    ASSERT_EQ(write_typed("(G0)", RECIO_TYPE_INTEGER, &i, 4, &record), 0);
    EXPECT_EQ(record, "-12             ");
    ASSERT_EQ(write_typed("(G3)", RECIO_TYPE_LOGICAL, &t, 4, &record), 0);
    EXPECT_EQ(record, "  T             ");
    // Text shorter than its field goes to the right: two blanks, then ab, in a width of 4.
    ASSERT_EQ(write_typed("(G4)", RECIO_TYPE_TEXT, "ab", 2, &record), 0);
    EXPECT_EQ(record, "  ab            ");
}

TEST_F(TypedFioTest, LengthMustBeTheTypesSize) {
    const double d = 1;
    const int64_t i = 1;
    EXPECT_EQ(write_typed("(F4.1)", RECIO_TYPE_REAL, &d, 8), 117);     // a double given as float
    EXPECT_EQ(write_typed("(F4.1)", RECIO_TYPE_DOUBLE, &d, 4), 117);
    EXPECT_EQ(write_typed("(I4)", RECIO_TYPE_INTEGER, &i, 8), 117);
    EXPECT_EQ(write_typed("(2F4.1)", RECIO_TYPE_COMPLEX, &d, 4), 117);  // both parts' size
    EXPECT_EQ(write_typed("(I4)", 99, &i, 8), 117);                     // no type
    // The variable and length that were refused as INTEGER pass as INTEGER8, so it is the pairing
    // of type and length that decides.
    EXPECT_EQ(write_typed("(I4)", RECIO_TYPE_INTEGER8, &i, 8), 0);
}

// A read into the wrong type stores nothing, planned read or walked.
TEST_F(TypedFioTest, AnItemTheEditDoesNotTakeIsNotStored) {
    // The first format has numeric edits alone; the A1 in the second makes it a mixed one, though
    // the statement ends before any item reaches it.
    for (const char *format : {"(F5.1)", "(F5.1,A1)"}) {
        SCOPED_TRACE(format);
        char area[] = "  1.5";
        // Only the first element is handed over. The second must keep its -1, which shows that no
        // more than four bytes were stored.
        float neighbour[2] = {-1, -1};
        int32_t n = -1;
        const int32_t one = 1;
        const int32_t integer = RECIO_TYPE_INTEGER;
        const int32_t real = RECIO_TYPE_REAL;
        icilist l{1, area, 1, format, 5, 1};
        ASSERT_EQ(s_rsfi(&l), 0);
        EXPECT_EQ(do_fio_typed(&integer, &one, &n, 4), 117);
        // The end call reports the code of the refused item again instead of 0.
        EXPECT_EQ(e_rsfi(), 117);
        EXPECT_EQ(n, -1);
        // The same list starts a new statement on the same five characters, so the refusal before
        // it must leave nothing behind.
        ASSERT_EQ(s_rsfi(&l), 0);
        EXPECT_EQ(do_fio_typed(&real, &one, neighbour, 4), 0);
        EXPECT_EQ(e_rsfi(), 0);
        EXPECT_EQ(neighbour[0], 1.5f);
        EXPECT_EQ(neighbour[1], -1.0f);
    }
}

// The same on a unit, where a read of numeric edits alone follows a read plan.
TEST_F(TypedFioTest, PlannedReadsCheckTheTypeToo) {
    // I5 takes the first five characters of a line and F5.1 the next five: "   12" gives 12 and "
    // 2.5" gives 2.5.
    write_file("in.txt", "   12  2.5\n   13  3.5\n");
    olist o{1, 20, "in.txt", 6, "old", nullptr, nullptr, 0, nullptr};
    ASSERT_EQ(f_open(&o), 0);
    cilist l{1, 20, 1, "(I5,F5.1)", 0};
    const int32_t one = 1, integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_REAL;
    int32_t n = 0;
    float x = 0;
    ASSERT_EQ(s_rsfe(&l), 0);
    EXPECT_EQ(do_fio_typed(&integer, &one, &n, 4), 0);
    EXPECT_EQ(do_fio_typed(&real, &one, &x, 4), 0);
    EXPECT_EQ(e_rsfe(), 0);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(x, 2.5f);
    ASSERT_EQ(s_rsfe(&l), 0);
    // The second line offers 13 to a real item under I5. Had it been stored, x would no longer be
    // the 2.5 of the first line.
    EXPECT_EQ(do_fio_typed(&real, &one, &x, 4), 117);
    EXPECT_EQ(e_rsfe(), 117);
    EXPECT_EQ(x, 2.5f);
    cllist c{1, 20, nullptr};
    EXPECT_EQ(f_clos(&c), 0);
}

}  // namespace
