// Input fields of the data edits: the measured cases, the boundaries, and the host's
// strtod and strtof as oracles for the reals.
#include "text/edit_input.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "edit_cases.h"
#include "text/plain_fields.h"

namespace {

using recio::syl_kind;

// Used for the integer items only; read_field handles logicals and reals before it gets here.
int32_t item_size(const std::string &item) {
    return item == "int8" ? 1 : item == "int16" ? 2 : item == "int64" ? 8 : 4;
}

// Reads the record text under the edit as the walk does: the field cut at w, the line's
// end or a comma. Gives the value as the tsv spells it, or "ERROR".
std::string read_field(const edit_cases::edit &e, const std::string &item, const std::string &text) {
    // p1 is the field width and p2, used below, the count of implied decimals. The cut leaves out
    // a comma that ends the field early, so the readers never see it.
    const recio::field_extent cut = recio::cut_field(text.data(), static_cast<int64_t>(text.size()), e.op.p1);
    const std::string_view field(text.data(), static_cast<std::size_t>(cut.length));
    char shown[64];
    int32_t rc = 0;
    if (item == "logical") {
        bool value = false;
        rc = recio::read_L(field, value);
        std::snprintf(shown, sizeof shown, "%s", value ? "T" : "F");
    } else if (item == "double") {
        double value = 0;
        // The type of value selects the double or the float reader, so the float branch below does
        // not pass through a double.
        rc = recio::read_real(field, e.op.p2, e.k, e.blank_zero, value);
        std::snprintf(shown, sizeof shown, "%.17g", value);
    } else if (item == "float") {
        float value = 0;
        rc = recio::read_real(field, e.op.p2, e.k, e.blank_zero, value);
        std::snprintf(shown, sizeof shown, "%.9g", static_cast<double>(value));
    } else {
        int64_t value = 0;
        rc = recio::read_integer_edit(e.op, field, item_size(item), e.blank_zero, value);
        std::snprintf(shown, sizeof shown, "%lld", static_cast<long long>(value));
    }
    // The text was formatted whatever the code was; on an error it is dropped.
    return rc != 0 ? "ERROR" : shown;
}

TEST(EditInput, MeasuredCases) {
    const std::vector<edit_cases::row> rows = edit_cases::load("in");
    // Guards against a data file that is missing or cut short, with which the loop would prove
    // little or nothing.
    ASSERT_GT(rows.size(), 50u) << RECIO_EDIT_CASES;
    for (const edit_cases::row &row : rows) {
        SCOPED_TRACE(row.text());
        edit_cases::edit e;
        ASSERT_TRUE(edit_cases::parse(row.format, e));
        EXPECT_EQ(read_field(e, row.item, edit_cases::bracketed(row.input)), row.output);
    }
}

// length counts the characters of the field and advance how far the record position moves. They
// differ when a comma ends the field early: "1,2" at width 5 gives a field of 1 and a move of 2,
// and ",5" an empty field and a move of 1.
TEST(EditInput, CutField) {
    struct row {
        const char *line;
        int32_t w;
        int32_t length, advance;
    } rows[] = {
        {"12345", 3, 3, 3}, {"12", 5, 2, 2}, {"1,2", 5, 1, 2}, {",5", 5, 0, 1},
        {"123,", 3, 3, 3},  // the comma after a full field belongs to the next one
        {"", 4, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string(r.line) + " w" + std::to_string(r.w));
        const std::string line = r.line;
        const recio::field_extent cut =
            recio::cut_field(line.data(), static_cast<int64_t>(line.size()), r.w);
        EXPECT_EQ(cut.length, r.length);
        EXPECT_EQ(cut.advance, r.advance);
    }
}

// Size is the element's length in bytes. Decimal fields are checked against the signed range, but
// Z and O fields give a bit pattern: FF fills one byte and reads as -1, while 100 needs a ninth
// bit and is refused. A minus acts on the pattern's signed value, so -FF gives 1 and -80 wraps
// back to -128. Leading zeros never count against the size. In octal, a 1 with 21 zeros is 2^63,
// the top bit alone, and a 2 with 21 zeros is 2^64, one bit too many.
TEST(EditInput, IntegerRanges) {
    struct row {
        syl_kind kind;
        const char *field;
        int32_t size;
        bool blank_zero;
        int32_t rc;
        int64_t value;
    } rows[] = {
        {syl_kind::I, "127", 1, false, 0, 127},
        {syl_kind::I, "128", 1, false, 115, 0},
        {syl_kind::I, "-128", 1, false, 0, -128},
        {syl_kind::I, "-129", 1, false, 115, 0},
        {syl_kind::I, "-32768", 2, false, 0, -32768},
        {syl_kind::I, "32768", 2, false, 115, 0},
        {syl_kind::I, "2147483647", 4, false, 0, INT32_MAX},
        {syl_kind::I, "2147483648", 4, false, 115, 0},
        {syl_kind::I, "-9223372036854775808", 8, false, 0, INT64_MIN},
        {syl_kind::I, "99999999999999999999999", 8, false, 115, 0},
        {syl_kind::I, "00000000000000000000000042", 8, false, 0, 42},
        {syl_kind::I, "+", 4, false, 115, 0},  // a sign is not a number
        {syl_kind::I, " - ", 4, true, 0, 0},   // under BZ the blank after it is a zero
        {syl_kind::I, "1\t", 4, false, 115, 0},  // a tab is not a blank
        {syl_kind::IM, "12", 4, false, 0, 12},
        {syl_kind::Z, "FF", 1, false, 0, -1},
        {syl_kind::Z, "100", 1, false, 115, 0},
        {syl_kind::Z, "-FF", 1, false, 0, 1},  // a minus negates the pattern
        {syl_kind::Z, "-80", 1, false, 0, -128},
        {syl_kind::ZM, "8000", 2, false, 0, -32768},
        {syl_kind::Z, "0000000000000000000000FFFFFFFFFFFFFFFF", 8, false, 0, -1},
        {syl_kind::Z, "1FFFFFFFFFFFFFFFF", 8, false, 115, 0},
        {syl_kind::Z, "g", 4, false, 115, 0},
        {syl_kind::O, "377", 1, false, 0, -1},
        {syl_kind::O, "400", 1, false, 115, 0},
        {syl_kind::OM, "177777", 2, false, 0, -1},
        {syl_kind::O, "2000000000000000000000", 8, false, 115, 0},
        {syl_kind::O, "1000000000000000000000", 8, false, 0, INT64_MIN},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string(r.field) + " size " + std::to_string(r.size));
        // Rows that fail expect 0 as well, which shows that a refused field stores nothing.
        int64_t value = 0;
        const int32_t rc = recio::read_integer_edit({r.kind, 40, 0, 0}, r.field, r.size,
                                                    r.blank_zero, value);
        EXPECT_EQ(rc, r.rc);
        EXPECT_EQ(value, r.value);
    }
}

// d places are implied when the field has no point, and k divides by a power of ten when it has no
// exponent. For "15" with d 1 and k -1 the two cancel: 15 / 10 * 10 is 15. An exponent of 9999 is
// still accepted and overflows to infinity, but 10000 is an error. The last row needs its many
// leading zeros and its exponent combined before any range check, since 10^-39 * 10^39 is 1.
TEST(EditInput, RealForms) {
    struct row {
        const char *field;
        int32_t d, k;
        bool blank_zero;
        int32_t rc;
        double value;
    } rows[] = {
        {"+", 2, 0, false, 0, 0.0},
        {"-.", 2, 0, false, 0, -0.0},
        {"   ", 2, 0, true, 0, 0.0},
        {".E1", 2, 0, false, 0, 0.0},  // an exponent with no mantissa reads as zero
        {"1E", 2, 0, false, 115, 0},
        {"1E+", 2, 0, false, 115, 0},
        {"1E  ", 2, 0, false, 115, 0},
        {"1E+ ", 0, 0, true, 0, 1.0},  // under BZ the blank after the sign is a zero
        {"1.5E9999", 0, 0, false, 0, HUGE_VAL},
        {"1.5E-9999", 0, 0, false, 0, 0.0},
        {"1.5E10000", 0, 0, false, 115, 0},
        {"1.5E1.", 0, 0, false, 115, 0},
        {"1.5\t", 0, 0, false, 115, 0},
        {"nan", 0, 0, false, 0, NAN},
        {" -NaN(0x7) ", 0, 0, false, 0, NAN},
        {"nan(", 0, 0, false, 115, 0},
        {"+inFINity ", 0, 0, false, 0, HUGE_VAL},
        {"infinityx", 0, 0, false, 115, 0},
        {"in", 0, 0, false, 115, 0},
        {"1.5q-1", 0, 0, false, 0, 0.15},
        {"1.5d+1", 0, 5, false, 0, 15.0},  // an exponent cancels kP
        {"15", 1, -1, false, 0, 15.0},     // -1P multiplies by 10
        {"0.000000000000000000000000000000000000001e39", 0, 0, false, 0, 1.0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::string(r.field).substr(0, 40) + " d" + std::to_string(r.d) + " k" +
                     std::to_string(r.k));
        // A value that no row expects, so a store made on an error shows up.
        double value = 12345;
        const int32_t rc = recio::read_real(r.field, r.d, r.k, r.blank_zero, value);
        EXPECT_EQ(rc, r.rc);
        if (rc != 0) {
            EXPECT_EQ(value, 12345) << "stored on an error";
        } else if (std::isnan(r.value)) {
            EXPECT_TRUE(std::isnan(value)) << value;
        } else {
            // Bits are compared because == takes -0.0 and 0.0 as equal, and the "-." row must keep
            // its sign. NaN goes to the branch above, as it equals nothing.
            EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(r.value)) << value;
        }
    }
}

// Blanks may lead, then one point at most, then T or F in either case; whatever follows the letter
// is ignored, as in ".Tx". A field without the letter is error 116, blank and empty ones included.
TEST(EditInput, Logicals) {
    struct row {
        const char *field;
        int32_t rc;
        bool value;
    } rows[] = {
        {"T", 0, true},      {" .f", 0, false}, {"true", 0, true}, {".Tx", 0, true},
        {"", 116, false},    {"   ", 116, false}, {".", 116, false}, {"..T", 116, false},
        {"\tT", 116, false}, {"1", 116, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.field);
        bool value = false;
        EXPECT_EQ(recio::read_L(r.field, value), r.rc);
        EXPECT_EQ(value, r.value);
    }
}

// The exact decimal text of the midpoint of two neighbouring doubles rounds to the even
// one; a last digit 1 far beyond the kept digits puts it above, and it rounds up.
TEST(EditInput, TiesAndDigitsBeyondTheKeptOnes) {
    // The pairs cover zero and the smallest subnormal, another subnormal, a plain value, a step up
    // to a power of two, and the top of the range, where the upper neighbour is DBL_MAX itself.
    const double lows[] = {0.0, std::numeric_limits<double>::denorm_min(), 0x1.8p-1060, 1.0,
                           0x1.fffffffffffffp+1023 / 2, std::nextafter(DBL_MAX, 0.0)};
    for (double low : lows) {
        const double high = std::nextafter(low, HUGE_VAL);
        // The cast comes before the sum: in double the sum would lose the half step, and for the
        // last pair it would overflow.
        const long double mid = (static_cast<long double>(low) + high) / 2;
        std::vector<char> text(1200);
        const int n = std::snprintf(text.data(), text.size(), "%.1000Le", mid);
        std::string tie(text.data(), static_cast<std::size_t>(n));
        // Skips hosts whose long double is no wider than a double, where the midpoint has already
        // been rounded to one of the neighbours.
        if (std::strtold(tie.c_str(), nullptr) != mid || static_cast<double>(mid) == mid)
            GTEST_SKIP() << "long double holds no midpoint of doubles on this host";
        SCOPED_TRACE(tie.substr(0, 30));
        // Neighbouring doubles have consecutive bit patterns, so exactly one of the two ends in a
        // 0 bit. For 0.0 and the smallest subnormal that is 0.0, so the tie goes down; for the
        // next pair it goes up.
        const double even = (std::bit_cast<uint64_t>(low) & 1) == 0 ? low : high;
        double value = 0;
        ASSERT_EQ(recio::read_real(tie, 0, 0, false, value), 0);
        EXPECT_EQ(value, even);
        std::string above = tie;
        // The exact expansion ends well before this digit, so a zero is replaced and the text
        // rises just above the midpoint. A reader that dropped far digits without noting that they
        // were nonzero would still see a tie.
        above[above.find('e') - 1] = '1';  // the 1001st significant digit
        ASSERT_EQ(recio::read_real(above, 0, 0, false, value), 0);
        EXPECT_EQ(value, high);
    }
}

// A float read from a decimal text just above the midpoint of two floats whose lower one
// is even: through a double the text would round to the midpoint, then down to even.
TEST(EditInput, FloatIsNotRoundedTwice) {
    std::mt19937 random(7);
    int checked = 0;
    while (checked < 1000) {
        // Clearing the last bit makes the lower float the even one, and the bound on the pattern
        // keeps its upper neighbour finite.
        const float low = std::bit_cast<float>(static_cast<uint32_t>(random() % 0x7F000000u) & ~1u);
        // Zero and subnormals are drawn again without being counted, so 1000 normal values are
        // checked.
        if (!std::isnormal(low)) continue;
        // A midpoint of two floats needs one bit more than a float holds, so a double has it
        // exactly.
        const double mid = (static_cast<double>(low) +
                            static_cast<double>(std::nextafter(low, HUGE_VALF))) / 2;
        char text[300];
        const int n = std::snprintf(text, sizeof text, "%.200e", mid);  // exact
        std::string s(text, static_cast<std::size_t>(n));
        const std::size_t e = s.find('e');
        s.insert(e, "1");  // just above the midpoint
        float value = 0;
        ASSERT_EQ(recio::read_real(s, 0, 0, false, value), 0);
        EXPECT_EQ(value, std::nextafter(low, HUGE_VALF)) << s;
        // Confirms that each text is a real trap: strtod drops the far digit and gives the
        // midpoint, and the cast then ties down to low. Without this check the test could pass on
        // texts that both ways read alike.
        EXPECT_EQ(static_cast<float>(std::strtod(s.c_str(), nullptr)), low) << "no double rounding here";
        ++checked;
    }
}

// Rounds for each of the three random tests below; their generators have fixed seeds, so a failure
// comes back on the next run.
constexpr int oracle_count = 100000;

TEST(EditInput, RealsAgreeWithStrtodAndStrtof) {
    std::mt19937_64 random(99);
    for (int i = 0; i < oracle_count; ++i) {
        // Random digits at random places: E, F and bare forms, up to 30 digits.
        char text[96];
        const int digits = 1 + static_cast<int>(random() % 30);
        int n = 0;
        if (random() % 2) text[n++] = '-';
        // The point may fall at digits, a place the loop never reaches, so some fields have no
        // point at all.
        const int point = static_cast<int>(random() % static_cast<uint64_t>(digits + 1));
        for (int j = 0; j < digits; ++j) {
            if (j == point) text[n++] = '.';
            text[n++] = static_cast<char>('0' + random() % 10);
        }
        // Two fields in three get an exponent from -350 to 349, enough to overflow and underflow
        // both types; those fields must still return 0 and agree with the host.
        if (random() % 3 != 0)
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "e%d",
                               static_cast<int>(random() % 700) - 350);
        text[n] = '\0';
        const std::string_view field(text, static_cast<std::size_t>(n));
        double x = 0;
        float f = 0;
        ASSERT_EQ(recio::read_real(field, 0, 0, false, x), 0) << text;
        ASSERT_EQ(recio::read_real(field, 0, 0, false, f), 0) << text;
        // Compared as bits, so that the sign of a zero or of an underflowed value counts.
        EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(std::strtod(text, nullptr))) << text;
        EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(std::strtof(text, nullptr))) << text;
    }
}

TEST(EditInput, ExactTextsOfRandomDoublesReadBack) {
    std::mt19937_64 random(100);
    for (int i = 0; i < oracle_count; ++i) {
        double v;
        // Random bits reach every exponent, subnormals included; infinities and NaNs are drawn
        // again.
        do v = std::bit_cast<double>(random());
        while (!std::isfinite(v));
        char text[40];
        // One digit before the point and 17 after it make 18, and 17 already identify a double.
        const int n = std::snprintf(text, sizeof text, "%.17E", v);
        double x = 0;
        // The d of 5 and k of 3 must change nothing: the text has a point, which overrides d, and
        // an exponent, which cancels k.
        ASSERT_EQ(recio::read_real(std::string_view(text, static_cast<std::size_t>(n)), 5, 3, false, x), 0);
        EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(v)) << text;
    }
}

// False means that the short path declines the field, not that the field is wrong; value then
// carries no result to check.
bool plain_integer(std::string_view field, int32_t size, int64_t &value) {
    const auto n = static_cast<int32_t>(field.size());
    return recio::read_plain_integer(field.data(), n, size, value);
}

bool plain_real(std::string_view field, int32_t d, int32_t k, double &value) {
    const auto n = static_cast<int32_t>(field.size());
    return recio::read_plain_real(field.data(), n, d, k, value);
}

// The walk reads fields of blanks, a sign and digits at once: wherever that path takes
// a field, its value is the one strtod, strtof and read_I give.
TEST(EditInput, PlainFieldsAgreeWithTheGeneralPath) {
    std::mt19937_64 random(101);
    for (int i = 0; i < oracle_count; ++i) {
        char text[48];
        int n = static_cast<int>(random() % 12);  // past eight blanks too
        std::memset(text, ' ', static_cast<std::size_t>(n));
        if (random() % 2) text[n++] = random() % 2 ? '-' : '+';
        const int digits = 1 + static_cast<int>(random() % 20);
        const int point = static_cast<int>(random() % static_cast<uint64_t>(digits + 2));
        for (int j = 0; j < digits; ++j) {
            if (j == point) text[n++] = '.';
            text[n++] = static_cast<char>('0' + (j == 0 && random() % 2 ? 9 : random() % 10));
        }
        text[n] = '\0';
        SCOPED_TRACE(text);
        const std::string_view field(text, static_cast<std::size_t>(n));
        double x = 0, want_x = 0;
        float f = 0, want_f = 0;
        // d = 0 and k = 0, so a field without a point is the integer strtod sees.
        if (recio::read_plain_real(text, n, 0, 0, x)) {
            ASSERT_EQ(recio::read_real(field, 0, 0, false, want_x), 0);
            EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(want_x));
            EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(std::strtod(text, nullptr)));
        }
        if (recio::read_plain_real(text, n, 0, 0, f)) {
            ASSERT_EQ(recio::read_real(field, 0, 0, false, want_f), 0);
            EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(want_f));
        }
        for (int32_t size : {1, 2, 4, 8}) {
            int64_t value = 0, want = 0;
            if (recio::read_plain_integer(text, n, size, value)) {
                ASSERT_EQ(recio::read_I(field, size, false, want), 0);
                EXPECT_EQ(value, want) << size;
            }
        }
    }
    // The boundaries where the path hands over: the element's range, 2^53, 10^22.
    int64_t value = 0;
    EXPECT_TRUE(plain_integer("-128", 1, value));
    EXPECT_FALSE(plain_integer(" 128", 1, value));
    EXPECT_FALSE(plain_integer("-9223372036854775808", 8, value));  // 19 digits
    EXPECT_FALSE(plain_integer("1 2", 4, value));
    EXPECT_FALSE(plain_integer("1,2", 4, value));
    // Blanks go eight at a time in a field of eight or more, digits or not after them.
    EXPECT_FALSE(plain_integer("        ", 4, value));
    EXPECT_FALSE(plain_integer("         ", 4, value));
    EXPECT_FALSE(plain_integer("        x", 4, value));
    EXPECT_TRUE(plain_integer("        7", 4, value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(plain_integer("       -7", 4, value));
    EXPECT_EQ(value, -7);
    EXPECT_FALSE(plain_integer("   1   2", 4, value));
    double x = 0;
    EXPECT_TRUE(plain_real("9007199254740992", 0, 0, x));
    EXPECT_FALSE(plain_real("9007199254740993", 0, 0, x));
    EXPECT_TRUE(plain_real("1", 0, -22, x));
    EXPECT_EQ(x, 1e22);
    EXPECT_FALSE(plain_real("1", 0, -23, x));
    EXPECT_TRUE(plain_real("  -0.0", 3, 0, x));
    EXPECT_TRUE(std::signbit(x));
    EXPECT_TRUE(plain_real("  1234", 3, 0, x));
    EXPECT_EQ(x, 1.234);
    EXPECT_FALSE(plain_real("1.5e3", 0, 0, x));
    EXPECT_FALSE(plain_real("   ", 0, 0, x));
    // Blanks and digits taken a word at a time, with the rest byte by byte.
    EXPECT_FALSE(plain_real("                ", 0, 0, x));
    EXPECT_TRUE(plain_real("          -12345678.901", 0, 0, x));
    EXPECT_EQ(x, -12345678.901);
    EXPECT_TRUE(plain_integer("        7", 4, value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(plain_integer("12345678", 4, value));
    EXPECT_EQ(value, 12345678);
    EXPECT_FALSE(plain_integer("1234:678", 4, value));
    EXPECT_FALSE(plain_integer("1234/678", 4, value));
}

// Takes the field apart the fast ways and the general ways, in a record where digits lie
// on both sides of it: word by word where its length allows against byte by byte, and
// the usual fields at once against fields of any length.
void expect_fast_paths_agree(const std::string &field) {
    SCOPED_TRACE('"' + field + '"');
    const std::string record = "98765" + field + "43210";
    const char *const first = record.data() + 5, *const end = first + field.size();
    const auto n = static_cast<int32_t>(field.size());
    for (bool point_allowed : {false, true}) {
        recio::plain_number words, bytes;
        const bool by_words = recio::scan_plain(first, end, point_allowed, words);
        ASSERT_EQ(by_words, recio::scan_plain_bytes(first, end, point_allowed, bytes));
        if (by_words) {
            EXPECT_EQ(words.mantissa, bytes.mantissa);
            EXPECT_EQ(words.fraction, bytes.fraction);
            EXPECT_EQ(words.negative, bytes.negative);
        }
    }
    for (int32_t size : {1, 4, 8}) {
        int64_t fast = 0, general = 0;
        ASSERT_EQ(recio::read_plain_integer(first, n, size, fast),
                  recio::read_plain_integer_field(first, n, size, general));
        EXPECT_EQ(fast, general);
    }
    double x = 0, y = 0;
    ASSERT_EQ(recio::read_plain_real(first, n, 2, 0, x), recio::read_plain_real_field(first, n, 2, 0, y));
    EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y));
    float f = 0, g = 0;
    ASSERT_EQ(recio::read_plain_real(first, n, 2, 1, f), recio::read_plain_real_field(first, n, 2, 1, g));
    EXPECT_EQ(std::bit_cast<uint32_t>(f), std::bit_cast<uint32_t>(g));
}

// Fields of 8 to 16 characters are taken a word at a time, and the usual ones at once:
// they give what the bytes give, taken or refused, for every arrangement of blanks, a
// sign, digits and a point, and for bytes next to the digits and blanks (the high half 3
// or the low half of a digit, 128 and above).
TEST(EditInput, PlainFieldsByWordAgreeWithByteByByte) {
    for (int w = 8; w <= 17; ++w)
        for (int blanks = 0; blanks <= w; ++blanks)
            for (const char *sign : {"", "+", "-"})
                for (int point = -1; point <= w; ++point) {
                    std::string field(static_cast<std::size_t>(blanks), ' ');
                    field += sign;
                    const auto digits_from = field.size();
                    for (int i = 0; static_cast<int>(field.size()) < w; ++i)
                        field += i == point ? '.' : static_cast<char>('0' + (i * 7 + w) % 10);
                    field.resize(static_cast<std::size_t>(w));
                    expect_fast_paths_agree(field);
                    // A point among the last eight after one to eight characters is taken at once.
                    const auto at = field.find('.');
                    recio::plain_number number;
                    if (at != std::string::npos && at >= 1 && at <= 8 && field.size() - at <= 8 &&
                        (at > digits_from || at + 1 < field.size())) {
                        EXPECT_TRUE(recio::scan_point_real(field.data(), field.data() + w, number)) << field;
                    }
                }
    const char alphabet[] = {' ', ' ', '+', '-', '.', '0', '1', '5', '9', '9', '/', ':', '\0', '\t',
                             'e', 'D', '*', ',', '\x10', '\xb0', '\xb9', '\x3f', '\x19', '\x29',
                             '\x80', '\x89', '\x8a', '\xba', '\xfa', '\xff'};
    std::mt19937_64 random(7);
    for (int i = 0; i < oracle_count; ++i) {
        const auto w = 8 + static_cast<std::size_t>(random() % 9);
        std::string field(w, '7');
        // Mostly a plain field with one byte changed, so that the rare cases come up.
        const auto digits_from = static_cast<std::size_t>(random() % (w + 1));
        for (std::size_t j = 0; j < digits_from; ++j) field[j] = ' ';
        if (random() % 2 && digits_from > 0) field[digits_from - 1] = random() % 2 ? '-' : '+';
        if (random() % 2) field[static_cast<std::size_t>(random() % w)] = '.';
        for (int changes = static_cast<int>(random() % 3); changes > 0; --changes)
            field[static_cast<std::size_t>(random() % w)] = alphabet[random() % sizeof alphabet];
        expect_fast_paths_agree(field);
    }
}

// The edges of plain fields of 1 to 20 characters, as the walk reads them (d = 2, k = 0)
// beside the general conversions: taken or handed over as the table says, and where
// taken, the general conversion's value.
TEST(EditInput, PlainFieldEdgesAgreeWithTheGeneralConversion) {
    struct edge {
        const char *field;
        bool real, integer;  // taken as a double, as a 64-bit integer
    };
    const edge edges[] = {
        {"", false, false},
        {" ", false, false},
        {"        ", false, false},
        {"                ", false, false},
        {"                    ", false, false},
        {"-", false, false},
        {"       +", false, false},
        {"               -", false, false},
        {".", false, false},
        {"       .", false, false},
        {"      -.", false, false},
        {"5", true, true},
        {"      -5", true, true},
        {"     -.5", true, false},
        {"      5.", true, false},
        {".1234567", true, false},
        {"1234567.", true, false},
        {"12345678", true, true},
        {"-1234567", true, true},
        {"+.2345678", true, false},
        {"1.2.3456", false, false},
        {"  1 2345", false, false},
        {" - 12345", false, false},
        {"  -+1234", false, false},
        {"123456789012345", true, true},
        {"  -12345.6789012", true, false},
        {"1234567890123456", true, true},
        {"123456789012345.6", true, false},
        {"  9007199254740992", true, true},  // 2^53 as the mantissa, with d = 2 decimals
        {"  9007199254740993", false, true},
        {"9999999999999999", false, true},
        {"90071992547409.92", true, false},
        {"90071992547409.93", false, false},
        {"900719925474099.2", true, false},
        {"123456789012345678", false, true},  // 18 digits
        {"-123456789012345678", false, true},
        {"1234567890123456789", false, false},  // 19 digits
        {" 0000000000000000001", false, false},
        {"000000000000000001", true, true},
        {"-.00000000000000001", true, false},
        {"12345678901234567.8", false, false},
    };
    for (const edge &e : edges) {
        const std::string_view field(e.field);
        const auto n = static_cast<int32_t>(field.size());
        SCOPED_TRACE('"' + std::string(field) + '"');
        double x = 0, want_x = 0;
        EXPECT_EQ(recio::read_plain_real(field.data(), n, 2, 0, x), e.real);
        if (e.real) {
            ASSERT_EQ(recio::read_real(field, 2, 0, false, want_x), 0);
            EXPECT_EQ(std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(want_x));
        }
        int64_t value = 0, want = 0;
        EXPECT_EQ(recio::read_plain_integer(field.data(), n, 8, value), e.integer);
        if (e.integer) {
            ASSERT_EQ(recio::read_I(field, 8, false, want), 0);
            EXPECT_EQ(value, want);
        }
    }
}
}  // namespace
