// Free-format statements over every item type: the fields written, values read back,
// and the input forms of logical values, complex values and texts.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "layer_fixture.h"
#include "list_statement.h"
#include "recio.h"

namespace {

using namespace recio_test;
using recio_test::output::item;

// Packs the value's own bytes as one item. The size of T becomes the element length given to
// do_lio, so T has to match the type code: int8_t{-128} yields one byte for RECIO_TYPE_INTEGER1,
// where a plain -128 would yield four.
template <class T>
item of(int32_t type, T value) {
    return {type, std::string(reinterpret_cast<const char *>(&value), sizeof value)};
}
// Lays the real part directly before the imaginary part in one element: 8 bytes for two floats, 16
// for two doubles. Both arguments must have the same type, or T cannot be deduced.
template <class T>
item pair(int32_t type, T re, T im) {
    const T parts[2] = {re, im};
    return {type, std::string(reinterpret_cast<const char *>(parts), sizeof parts)};
}

// The tests write to this unit without opening it and find the output in "vokt.21", so a change of
// the number must be carried into those file names too.
constexpr int32_t unit = 21;

// Adds to the layer fixture one unit that serves both directions. A test that has written to the
// unit calls close_unit before open_input, which does not close an earlier connection itself.
class ListTypesTest : public LayerTest {
protected:
    // Connects the unit to "in.txt" holding bytes.
    void open_input(const std::string &bytes) {
        write_file("in.txt", bytes);
        static olist o{};
        o = olist{1, unit, "in.txt", 6, "old", nullptr, nullptr, 0, nullptr};
        ASSERT_EQ(f_open(&o), 0);
    }
    static void close_unit() {
        static cllist c{};
        c = cllist{1, unit, nullptr};
        f_clos(&c);
    }
    // One read statement with err and end set, each target's bytes handed over as they
    // are (their sizes give the element lengths); the first nonzero code, or e_rsle's.
    static int32_t read_statement(std::vector<item> &targets) {
        static cilist c{};
        c = cilist{1, unit, 1, nullptr, 0};
        static const int32_t one = 1;
        if (int32_t rc = s_rsle(&c)) return rc;
        // Values are stored straight into each string's bytes, so every target must already have
        // its full element size; the strings never grow here.
        for (item &t : targets)
            if (int32_t rc =
                    do_lio(&t.type, &one, t.bytes.data(), static_cast<int32_t>(t.bytes.size())))
                return rc;
        return e_rsle();
    }
};

// Each write statement gives one record. The float 0.1f is really 0.10000000149..., which to 9
// significant digits is 0.100000001, and the logical value -1 shows that T does not depend on the
// stored value being 1.
TEST_F(ListTypesTest, EveryTypeIsWrittenInItsForm) {
    output::write_statement(
        unit, {of(RECIO_TYPE_INTEGER1, int8_t{-128}), of(RECIO_TYPE_INTEGER2, int16_t{-32768}),
               of(RECIO_TYPE_INTEGER8, std::numeric_limits<int64_t>::min()),
               of(RECIO_TYPE_REAL, 0.1f), of(RECIO_TYPE_LOGICAL1, int8_t{1}),
               of(RECIO_TYPE_LOGICAL2, int16_t{0}), of(RECIO_TYPE_LOGICAL, int32_t{-1})});
    output::write_statement(unit, {pair(RECIO_TYPE_COMPLEX, 1.5f, -2.0f),
                                   pair(RECIO_TYPE_DOUBLE_COMPLEX, -0.25, 1e300)});
    // The file is compared after the close, when the output is complete in it.
    close_unit();
    EXPECT_EQ(read_text("vokt.21"),
              " -128 -32768 -9223372036854775808  0.100000001 T F T\n"
              " (1.5,-2.) (-0.25,1.E+300)\n");
}

// One value takes 27 characters with its leading blank. Two fill 54; a third would bring the line
// to 81, so it moves to the next line whole, not broken at its comma.
TEST_F(ListTypesTest, AComplexValueIsNeverSplitOverTwoLines) {
    std::vector<item> items(3, pair(RECIO_TYPE_DOUBLE_COMPLEX, -1.0 / 3, 2.0 / 3));
    output::write_statement(unit, items);
    close_unit();
    const std::string one = " (-0.333333333,0.666666667)";
    EXPECT_EQ(read_text("vokt.21"), one + one + "\n" + one + "\n");
}

TEST_F(ListTypesTest, AnyOtherTypeCodeIsAnErrorInBothDirections) {
    for (const int32_t type : {0, 1, 10, 15, -3}) {
        SCOPED_TRACE(type);
        static cilist list;
        list = cilist{1, unit, 1, nullptr, 0};
        static const int32_t one = 1;
        int32_t value = 0;
        ASSERT_EQ(s_wsle(&list), 0);
        // Cleared first, so that the 117 found below comes from this call and not from the
        // previous type code.
        errno = 0;
        EXPECT_EQ(do_lio(&type, &one, &value, 4), 117);
        EXPECT_EQ(errno, 117);
        close_unit();
        open_input("5\n");
        ASSERT_EQ(s_rsle(&list), 0);
        EXPECT_EQ(do_lio(&type, &one, &value, 4), 117);
        // The record offers a 5, so the unchanged 0 shows that the type code was refused before
        // anything was stored.
        EXPECT_EQ(value, 0);
        close_unit();
    }
}

TEST_F(ListTypesTest, EveryTypeReadsBackWhatWasWritten) {
    const float f = std::bit_cast<float>(0x3f9d70a4u);  // 1.23f: 9 digits name it exactly
    // Values must survive the written form to compare equal. The doubles need no more than 9
    // digits, and the logical values are 0 or 1 because T reads back as 1: a -1 would be written
    // as T and come back different.
    const std::vector<item> values = {
        output::text("it's"),
        of(RECIO_TYPE_INTEGER1, int8_t{-128}),
        of(RECIO_TYPE_INTEGER1, int8_t{127}),
        of(RECIO_TYPE_INTEGER2, int16_t{-32768}),
        of(RECIO_TYPE_INTEGER2, int16_t{32767}),
        of(RECIO_TYPE_INTEGER, INT32_MIN),
        of(RECIO_TYPE_INTEGER8, std::numeric_limits<int64_t>::min()),
        of(RECIO_TYPE_INTEGER8, std::numeric_limits<int64_t>::max()),
        of(RECIO_TYPE_REAL, f),
        of(RECIO_TYPE_REAL, std::numeric_limits<float>::denorm_min()),
        of(RECIO_TYPE_REAL, -std::numeric_limits<float>::max()),
        of(RECIO_TYPE_DOUBLE, -0.1),
        pair(RECIO_TYPE_COMPLEX, f, -f),
        pair(RECIO_TYPE_DOUBLE_COMPLEX, 1e-300, -0.25),
        of(RECIO_TYPE_LOGICAL, int32_t{1}),
        of(RECIO_TYPE_LOGICAL1, int8_t{0}),
        of(RECIO_TYPE_LOGICAL2, int16_t{1}),
    };
    output::write_statement(unit, values);
    close_unit();
    const std::string written = read_file("vokt.21");
    open_input(written);
    std::vector<item> targets = values;
    // Sizes stay, contents go: no expected value consists of 0x55 bytes, so a target the read
    // skipped fails the comparison.
    for (item &t : targets) t.bytes.assign(t.bytes.size(), '\x55');
    // A double keeps 9 digits. A text is written as it is, without a blank before it
    // except at the start of a line; it reads back as undelimited text.
    EXPECT_EQ(read_statement(targets), 0) << written;
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(targets[i].bytes, values[i].bytes) << written;
    }
}

// One read of a record into targets of one type: the values shown, or the code.
struct input_case {
    const char *record;
    int32_t type;
    int32_t length;  // bytes of each target
    int32_t count;
    const char *want;  // the targets' values, each followed by "|"; or "ERROR n"
};

// Renders one element for comparison with input_case::want. Real and complex types copy a size
// fixed by the type, so bytes must hold that much whatever length says; the integer and logical
// types are decoded by length, which has to be 1, 2, 4 or 8.
std::string shown(int32_t type, const char *bytes, int32_t length) {
    char text[80];
    switch (type) {
    case RECIO_TYPE_REAL: {
        float x;
        std::memcpy(&x, bytes, sizeof x);
        // Hexadecimal form shows the float exactly. The halfway case relies on it: rounding first
        // to double and then to float would give 0x1.000004p+0 instead of 0x1.000002p+0.
        std::snprintf(text, sizeof text, "%a", static_cast<double>(x));
        return text;
    }
    case RECIO_TYPE_COMPLEX: {
        float x[2];
        std::memcpy(x, bytes, sizeof x);
        std::snprintf(text, sizeof text, "(%g,%g)", static_cast<double>(x[0]),
                      static_cast<double>(x[1]));
        return text;
    }
    case RECIO_TYPE_DOUBLE_COMPLEX: {
        double x[2];
        std::memcpy(x, bytes, sizeof x);
        std::snprintf(text, sizeof text, "(%.17g,%.17g)", x[0], x[1]);
        return text;
    }
    case RECIO_TYPE_TEXT:
        return std::string(bytes, static_cast<std::size_t>(length));
    default: {
        int64_t v = 0;
        if (length == 1) v = static_cast<int8_t>(bytes[0]);
        // The low byte comes first: bytes 00 80 make 0x8000, which is -32768 as int16_t.
        if (length == 2)
            v = static_cast<int16_t>(static_cast<uint16_t>(
                static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8));
        if (length == 4)
            v = static_cast<int32_t>(
                std::bit_cast<uint32_t>(*reinterpret_cast<const float *>(bytes)));
        if (length == 8) std::memcpy(&v, bytes, sizeof v);
        // Only a stored 1 shows as T. Any other nonzero value shows as its number, so the cases
        // also pin down what is stored for true.
        if (type == RECIO_TYPE_LOGICAL || type == RECIO_TYPE_LOGICAL1 ||
            type == RECIO_TYPE_LOGICAL2)
            return v == 0 ? "F" : v == 1 ? "T" : std::to_string(v);
        return std::to_string(v);
    }
    }
}

TEST_F(ListTypesTest, InputForms) {
    // Some results worth tracing: -4+1 is -4 with exponent 1, hence -40; 128 and -129 both give
    // -128 in one byte; texts are cut or filled with blanks to the target's length, and a line end
    // inside quotes adds no character, so 'ab\ncd' gives "abcd ". A null, as in "T,,F" or "2*,",
    // leaves its target alone.
    const input_case cases[] = {
        {"T F .TRUE. .false. .t tx f/\n", RECIO_TYPE_LOGICAL, 4, 7, "T|F|T|F|T|T|F|"},
        {"3*t 2*.F.\n", RECIO_TYPE_LOGICAL1, 1, 5, "T|T|T|F|F|"},
        {"T,,F\n", RECIO_TYPE_LOGICAL2, 2, 3, "T|?|F|"},
        {"2*, T\n", RECIO_TYPE_LOGICAL, 4, 3, "?|?|T|"},
        {"yes\n", RECIO_TYPE_LOGICAL, 4, 1, "ERROR 116"},
        {"(1.5, -2) ( 3 ,\n 4.5E1 ) 2*(1,2)\n", RECIO_TYPE_DOUBLE_COMPLEX, 16, 4,
         "(1.5,-2)|(3,45)|(1,2)|(1,2)|"},
        {"(\n1\n,\n2\n)\n", RECIO_TYPE_COMPLEX, 8, 1, "(1,2)|"},
        {"(1,2),,(3d0,-4+1)\n", RECIO_TYPE_DOUBLE_COMPLEX, 16, 3, "(1,2)|?|(3,-40)|"},
        {"1.5\n", RECIO_TYPE_DOUBLE_COMPLEX, 16, 1, "ERROR 112"},
        {"(1.5 2)\n", RECIO_TYPE_DOUBLE_COMPLEX, 16, 1, "ERROR 112"},
        {"'it''s' \"a\"\"b\" abc,def/\n", RECIO_TYPE_TEXT, 5, 4, "it's |a\"b  |abc  |def  |"},
        {"'ab\ncd' 'longer than five'\n", RECIO_TYPE_TEXT, 5, 2, "abcd |longe|"},
        {"2*'x' 2*yz\n", RECIO_TYPE_TEXT, 2, 4, "x |x |yz|yz|"},
        {"'never closed\n", RECIO_TYPE_TEXT, 4, 1, "ERROR -1"},
        {"127 128 -128 -129\n", RECIO_TYPE_INTEGER1, 1, 4, "127|-128|-128|-128|"},
        {"32767 32768 -32768\n", RECIO_TYPE_INTEGER2, 2, 3, "32767|-32768|-32768|"},
        {"9223372036854775807 -9223372036854775808 9223372036854775808 2*-5\n", RECIO_TYPE_INTEGER8,
         8, 5, "9223372036854775807|-9223372036854775808|-9223372036854775808|-5|-5|"},
        // The double nearest to this text lies halfway between two floats; the text does not.
        {"1.0000001788139343261718749 0.1 2*\n", RECIO_TYPE_REAL, 4, 3,
         "0x1.000002p+0|0x1.99999ap-4|?|"},
    };
    for (const input_case &c : cases) {
        SCOPED_TRACE(c.record);
        open_input(c.record);
        std::vector<item> targets(
            static_cast<std::size_t>(c.count),
            item{c.type, std::string(static_cast<std::size_t>(c.length), '?')});
        const int32_t rc = read_statement(targets);
        std::string got;
        if (rc != 0) {
            got = "ERROR " + std::to_string(rc);
        } else {
            // A target still full of '?' counts as untouched. A new case must therefore avoid
            // values made of 0x3F bytes only, such as 63 in a one-byte integer.
            for (const item &t : targets)
                got += (t.bytes == std::string(t.bytes.size(), '?')
                            ? "?"
                            : shown(c.type, t.bytes.data(), c.length)) +
                       "|";
        }
        EXPECT_EQ(got, c.want);
        close_unit();
    }
}

}  // namespace
