// Every data edit through edited statements on a file unit: element sizes, the scale
// factor and sign controls over a statement, and the fields of input records.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "edited_fixture.h"

namespace {

using recio_test::EditedTest;

// Sends elements of different sizes through formatted statements on unit 25 and compares either
// the text of the file or the values read from it. A statement is a start, one do_fio for each
// group of items, and an end, in that order. The edit learns the size of an element from the
// length passed to do_fio, so the same I, Z or F edit has to handle several types. Error tests
// rely on err and end being set, which turns failures into return codes.
class FormatEditsTest : public EditedTest {
protected:
    // Starts an edited read of unit 25 with err and end set.
    static int32_t start_read(const char *format) {
        // Static, so the list outlives this call and is still there for the do_fio calls and the
        // end of the statement.
        static cilist list;
        list = cilist{1, unit, 1, format, 0};
        return s_rsfe(&list);
    }
    template <class T>
    static int32_t get(T &v) {
        // do_fio transfers in the direction of the statement in progress, so the same helper also
        // passes values to a write.
        return do_fio(&one, &v, static_cast<int32_t>(sizeof v));
    }
};

TEST_F(FormatEditsTest, ElementSizesUnderEveryEdit) {
    open_unit();
    static cilist list{0, unit, 0, "(Z3,1X,O6,1X,Z8,1X,Z16/I4,I7,I20/Z8,1X,Z16,L2,L2,E16.9,2F5.1)",
                       0};
    int8_t i1 = -1;
    int16_t i2 = -1;
    int32_t i4 = -1;
    int64_t i8 = -1;
    float f = 1.5f;
    double d = 1.5;
    int8_t t = 1;
    int64_t fl = 0;
    float tenth = 0.1f;
    double complex[2] = {0.25, -2.0};  // ties go to even
    const int32_t two = 2;
    ASSERT_EQ(s_wsfe(&list), 0);
    get(i1), get(i2), get(i4), get(i8);
    // The first record must have been edited from the old values by now. The minimums check that
    // the sign is kept and that negating the value does not overflow.
    i1 = -128, i2 = -32768, i8 = std::numeric_limits<int64_t>::min();
    get(i1), get(i2), get(i8);
    get(f), get(d), get(t), get(fl), get(tenth);
    do_fio(&two, complex, 8);  // a complex value is two reals
    EXPECT_EQ(e_wsfe(), 0);
    EXPECT_EQ(written(),
              " FF 177777 FFFFFFFF FFFFFFFFFFFFFFFF\n"
              "-128 -32768-9223372036854775808\n"
              "3FC00000 3FF8000000000000 T F 0.100000001E+00  0.2 -2.0\n");
}

TEST_F(FormatEditsTest, ScaleFactorAndSignLastForTheStatement) {
    open_unit();
    write("(2P,E12.4,F8.2,SP,G10.3,0P,E10.3)", 1.5, 1.5, 1.5, 1.5);
    write("(F8.2,E10.3)", 1.5, 1.5);  // a new statement starts without them
    // With 2P, E12.4 puts two digits before the point and lowers the exponent to match: 1.5
    // becomes 15.000E-01. F8.2 shows 1.5 times 100, and G10.3, which picks the fixed form here,
    // ignores the factor. 0P clears the factor but leaves SP in force, hence +0.150E+01.
    EXPECT_EQ(written(), "  15.000E-01  150.00 +1.50    +0.150E+01\n    1.50 0.150E+01\n");
}

TEST_F(FormatEditsTest, FieldsOfAnInputRecord) {
    // A comma ends a field; the line end cuts one short and leaves the next empty.
    open_unit("1,2\n123,-4\n  7\n   15000   1.5E0\n");
    int32_t a = -1, b = -1;
    double x = -1, y = -1;
    ASSERT_EQ(start_read("(2I5/F5.2,I3/I5,I5/2P,F8.2,F8.2)"), 0);
    EXPECT_EQ(get(a), 0);
    EXPECT_EQ(get(b), 0);
    EXPECT_EQ(a * 10 + b, 12);
    EXPECT_EQ(get(x), 0);
    EXPECT_EQ(get(a), 0);
    // The field is "123" without a point, so F5.2 places one two digits from the right.
    EXPECT_EQ(x, 1.23);
    EXPECT_EQ(a, -4);
    EXPECT_EQ(get(a), 0);
    EXPECT_EQ(get(b), 0);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(get(x), 0);  // kP divides a value without an exponent
    EXPECT_EQ(get(y), 0);  // and leaves one with an exponent alone
    // "15000" becomes 150.00 through F8.2 and then 1.5 through 2P.
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 1.5);
    EXPECT_EQ(e_rsfe(), 0);
}

TEST_F(FormatEditsTest, ElementSizesOnInput) {
    open_unit("-128FF177777FFFFFFFFFFFFFFFE .t   0.1 1.5 -2\n");
    int8_t i1 = 0, z1 = 0, l1 = 0;
    int16_t o2 = 0;
    int64_t z8 = 0;
    float f = 0;
    double complex[2] = {0, 0};
    const int32_t two = 2;
    ASSERT_EQ(start_read("(I4,Z2,O6,Z16,L3,F6.0,2F4.0)"), 0);
    get(i1), get(z1), get(o2), get(z8), get(l1), get(f);
    EXPECT_EQ(do_fio(&two, complex, 8), 0);
    EXPECT_EQ(e_rsfe(), 0);
    EXPECT_EQ(i1, -128);
    EXPECT_EQ(z1, -1);
    EXPECT_EQ(o2, -1);
    EXPECT_EQ(z8, -2);
    EXPECT_EQ(l1, 1);
    EXPECT_EQ(f, 0.1f);  // rounded once to a float
    EXPECT_EQ(complex[0], 1.5);
    // The last F4.0 field has just " -2" left before the line end.
    EXPECT_EQ(complex[1], -2.0);
}

TEST_F(FormatEditsTest, BlanksAsZerosFromTheUnitOrTheFormat) {
    write_file(work_file, "1 2  \n1 2  \n1 2  \n");
    // The last field, "zero", makes blanks inside numbers count as zeros: "1 2  " under I5 reads
    // as 10200. BN in the format turns this off, giving 12, and BZ turns it on again.
    olist o{0, unit, work_file, 8, "old", nullptr, nullptr, 0, "zero"};
    ASSERT_EQ(f_open(&o), 0);
    int32_t a = 0, b = 0, c = 0;
    ASSERT_EQ(start_read("(I5/BN,I5/BZ,I5)"), 0);
    get(a), get(b), get(c);
    EXPECT_EQ(e_rsfe(), 0);
    EXPECT_EQ(a, 10200);
    EXPECT_EQ(b, 12);
    EXPECT_EQ(c, 10200);
}

TEST_F(FormatEditsTest, ValuesOutsideTheElementAreErrors) {
    // 128 is one above the largest int8_t, 1FF needs nine bits, and 1.5 is no integer.
    for (const char *record : {"128\n", "1FF\n", "1.5\n"}) {
        SCOPED_TRACE(record);
        open_unit(record);
        int8_t v = 7;
        const char *format = record[1] == 'F' ? "(Z3)" : "(I3)";
        ASSERT_EQ(start_read(format), 0);
        EXPECT_EQ(get(v), 115);
        EXPECT_EQ(v, 7);
        close_unit();
    }
}

TEST_F(FormatEditsTest, ARecordWithoutLineEndEndsTheFileAfterItsLastCharacter) {
    open_unit("12");
    int32_t a = 0, b = 0;
    ASSERT_EQ(start_read("(2I5)"), 0);
    EXPECT_EQ(get(a), 0);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(get(b), -1);
}

TEST_F(FormatEditsTest, WrittenFieldsReadBackTheSameBits) {
    std::mt19937_64 random(10);
    open_unit();
    double doubles[200];
    int64_t integers[200];
    for (int i = 0; i < 200; ++i) {
        doubles[i] = std::bit_cast<double>(random());
        if (doubles[i] != doubles[i]) doubles[i] = 0.5;  // a NaN keeps no bits
        integers[i] = static_cast<int64_t>(random());
    }
    // 17 significant digits identify a double uniquely. Each integer field is one wider than its
    // longest value: 20 characters in decimal with the sign, 22 in octal, 16 in hexadecimal.
    static cilist list{0, unit, 0, "(E25.17,I21,O23,Z17)", 0};
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(s_wsfe(&list), 0);
        get(doubles[i]), get(integers[i]), get(integers[i]), get(integers[i]);
        ASSERT_EQ(e_wsfe(), 0);
    }
    close_unit();
    open_unit();
    for (int i = 0; i < 200; ++i) {
        double x = 0;
        int64_t n[3] = {0, 0, 0};
        ASSERT_EQ(start_read("(E25.17,I21,O23,Z17)"), 0);
        get(x), get(n[0]), get(n[1]), get(n[2]);
        ASSERT_EQ(e_rsfe(), 0);
        // Comparing bits also tells -0.0 from 0.0, which == would not.
        EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(doubles[i])) << doubles[i];
        EXPECT_EQ(n[0], integers[i]);
        EXPECT_EQ(n[1], integers[i]);
        EXPECT_EQ(n[2], integers[i]);
    }
}

}  // namespace
