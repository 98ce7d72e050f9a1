// Output fields of the data edits: the measured cases, the boundaries, and the host's
// printf as an oracle for the digits of E and F.
#include "text/edit_output.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "edit_cases.h"

namespace {

using recio::syl;
using recio::syl_kind;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The field an edit writes for an item of the tsv's kinds, in a buffer exactly w long.
std::string field(const edit_cases::edit &e, const std::string &item, const std::string &input) {
    std::vector<char> out(static_cast<std::size_t>(e.op.p1) + 1, '#');
    int32_t n = 0;
    const bool integer_edit = e.op.op == syl_kind::I || e.op.op == syl_kind::IM ||
                              e.op.op == syl_kind::O || e.op.op == syl_kind::OM ||
                              e.op.op == syl_kind::Z || e.op.op == syl_kind::ZM;
    if (item == "logical") {
        n = recio::edit_L(out.data(), e.op.p1, input == "T");
    } else if (item == "double" || item == "float") {
        const double x = std::strtod(input.c_str(), nullptr);
        const auto f = static_cast<float>(x);
        if (integer_edit) {
            const int64_t bits = item == "float" ? std::bit_cast<int32_t>(f)
                                                 : std::bit_cast<int64_t>(x);
            n = recio::write_integer_edit(out.data(), e.op, bits, item == "float" ? 4 : 8, e.plus);
        } else if (item == "float") {
            n = recio::write_real_edit(out.data(), e.op, f, e.k, e.plus);
        } else {
            n = recio::write_real_edit(out.data(), e.op, x, e.k, e.plus);
        }
    } else {
        const int32_t size = item == "int8" ? 1 : item == "int16" ? 2 : item == "int64" ? 8 : 4;
        n = recio::write_integer_edit(out.data(), e.op, std::strtoll(input.c_str(), nullptr, 10),
                                      size, e.plus);
    }
    EXPECT_EQ(n, e.op.p1);
    EXPECT_EQ(out[static_cast<std::size_t>(e.op.p1)], '#') << "wrote beyond w";
    return {out.data(), static_cast<std::size_t>(n)};
}

TEST(EditOutput, MeasuredCases) {
    const std::vector<edit_cases::row> rows = edit_cases::load("out");
    ASSERT_GT(rows.size(), 100u) << RECIO_EDIT_CASES;
    for (const edit_cases::row &row : rows) {
        SCOPED_TRACE(row.text());
        edit_cases::edit e;
        ASSERT_TRUE(edit_cases::parse(row.format, e));
        EXPECT_EQ(field(e, row.item, row.input), edit_cases::layer_field(row));
    }
}

struct real_case {
    syl op;
    int32_t k;
    bool plus;
    double x;
    const char *want;
};

std::string real_field(const real_case &c) {
    std::vector<char> out(static_cast<std::size_t>(c.op.p1));
    const int32_t n = recio::write_real_edit(out.data(), c.op, c.x, c.k, c.plus);
    return {out.data(), static_cast<std::size_t>(n)};
}

TEST(EditOutput, RealBoundaries) {
    const syl E10_2{syl_kind::E, 10, 2, 0}, D10_2{syl_kind::D, 10, 2, 0};
    const syl G10_2{syl_kind::G, 10, 2, 0}, G10_3{syl_kind::G, 10, 3, 0};
    const syl E12_4{syl_kind::E, 12, 4, 0}, E10_0{syl_kind::E, 10, 0, 0};
    const real_case cases[] = {
        // Ties to even on the exact value; 0.375 and 0.125 are exact.
        {E10_2, 0, false, 0.125, "  0.12E+00"},
        {E10_2, 0, false, 0.375, "  0.38E+00"},
        {D10_2, 0, false, -0.125, " -0.12D+00"},
        {G10_2, 0, false, 0.125, "  0.12    "},
        {{syl_kind::G, 10, 1, 0}, 0, false, 0.25, "   0.2    "},
        {{syl_kind::G, 10, 1, 0}, 0, false, 0.35, "   0.3    "},  // 0.35 lies below the tie
        // G switches to E below 0.1 and from 10^d on, after rounding.
        {G10_3, 0, false, 0.09996, " 0.100    "},  // rounds up to 0.100
        {G10_3, 0, false, 0.0999, " 0.999E-01"},
        {G10_3, 0, false, 999.4, "  999.    "},
        {G10_3, 0, false, 999.5, " 0.100E+04"},
        {G10_3, 0, false, 0.0, "  0.00    "},
        {G10_3, 0, false, -0.0, "  0.00    "},
        {{syl_kind::G, 10, 0, 0}, 1, false, 5.0, "    5.E+00"},  // Gw.0 is Ew.0
        {{syl_kind::G, 10, 0, 0}, 0, false, 5.0, "**********"},
        // Three-digit exponents drop the letter; beyond 999 no Ew.d fits.
        {E12_4, 0, false, 1e100, "  0.1000+101"},
        {E12_4, 0, false, 1e-100, "  0.1000E-99"},
        {E12_4, 0, false, 1e-101, "  0.1000-100"},
        {{syl_kind::E, 30, 20, 0}, -19, false, 1e300, "    0.00000000000000000001+320"},
        // Ew.dEe: e digits exactly, asterisks when the exponent needs more.
        {{syl_kind::EE, 12, 4, 1}, 0, false, 1.5, "   0.1500E+1"},
        {{syl_kind::EE, 12, 4, 1}, 0, false, 1e8, "   0.1000E+9"},
        {{syl_kind::EE, 12, 4, 1}, 0, false, 1e9, "************"},
        {{syl_kind::EE, 13, 4, 4}, 0, true, 1e-10, "+0.1000E-0009"},
        {{syl_kind::EE, 8, 4, 0}, 0, false, 1.0, "********"},
        // kP in range: -d < k <= 0 or 0 < k < d+2; Ew.0 only at 1P.
        {E12_4, -4, false, 1.5, "************"},
        {E12_4, 6, false, 1.5, "************"},
        {E10_0, 0, false, 9.5, "**********"},
        {E10_0, 2, false, 9.5, "**********"},
        {E12_4, 1, false, 0.0, "  0.0000E+00"},
        {E12_4, 5, false, 99998.5, "  99998.E+00"},
        {E12_4, 5, false, 99999.5, "  10000.E+01"},  // ties to even in the last digit shown
        // Zero and the sign: no negative zero in any edit, a plus under SP.
        {E12_4, 0, false, -0.0, "  0.0000E+00"},
        {E12_4, 0, true, 0.0, " +0.0000E+00"},
        {{syl_kind::F, 5, 1, 0}, 0, true, -0.04, " +0.0"},
        // A field always shows a digit.
        {{syl_kind::F, 1, 0, 0}, 0, false, 0.5, "*"},
        {{syl_kind::F, 1, 0, 0}, 0, false, 1.5, "*"},
        {{syl_kind::F, 2, 1, 0}, 0, false, 0.04, ".0"},
        {{syl_kind::F, 2, 0, 0}, 0, false, -0.4, "0."},
        {{syl_kind::F, 4, 1, 0}, 0, false, 9.96, "10.0"},
        // F multiplies by 10^k; a value carried beyond the doubles cannot be shown.
        {{syl_kind::F, 8, 2, 0}, 2, false, 1.5, "  150.00"},
        {{syl_kind::F, 8, 2, 0}, -2, false, 1.5, "    0.02"},
        {{syl_kind::F, 20, 2, 0}, 2, false, 1e308, "********************"},
        // Infinity and NaN in every real edit, d, e and k ignored.
        {{syl_kind::F, 8, 2, 0}, 0, false, inf, "Infinity"},
        {{syl_kind::F, 8, 2, 0}, 0, true, inf, "    +Inf"},
        {{syl_kind::D, 9, 0, 0}, 0, false, -inf, "-Infinity"},
        {{syl_kind::EE, 2, 1, 2}, 0, false, inf, "**"},
        {{syl_kind::GE, 3, 1, 2}, 0, false, inf, "Inf"},
        {{syl_kind::G, 3, 1, 0}, 0, true, nan, "NaN"},
        {{syl_kind::F, 5, 1, 0}, 0, true, -nan, "  NaN"},
        {{syl_kind::E, 2, 1, 0}, 0, false, nan, "**"},
        {{syl_kind::E, 10, 0, 0}, 0, false, nan, "       NaN"},
        // Decimals far beyond the field, on zero and on a value: asterisks, no overflow.
        {{syl_kind::F, 5, INT32_MAX, 0}, 0, false, 0.0, "*****"},
        {{syl_kind::F, 5, INT32_MAX, 0}, 0, false, -1.5, "*****"},
        {{syl_kind::E, 5, INT32_MAX, 0}, 0, false, 0.0, "*****"},
        {{syl_kind::G, 5, INT32_MAX, 0}, 0, false, 0.0, "*****"},
    };
    for (const real_case &c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.op.op)) + " w" + std::to_string(c.op.p1) +
                     " d" + std::to_string(c.op.p2) + " k" + std::to_string(c.k) + " " +
                     std::to_string(c.x));
        EXPECT_EQ(real_field(c), c.want);
    }
}

TEST(EditOutput, WideFieldsShowTheExactExpansion) {
    // The smallest subnormal has 751 significant digits; the rest are zeros.
    const double tiny = std::numeric_limits<double>::denorm_min();
    std::vector<char> out(1200);
    const syl wide{syl_kind::E, 1200, 1000, 0};
    ASSERT_EQ(recio::write_real_edit(out.data(), wide, tiny, 1, false), 1200);
    char want[1100];
    std::snprintf(want, sizeof want, "%.1000e", tiny);
    const std::string got(out.data(), out.size());
    EXPECT_EQ(got.substr(got.size() - 1006, 1002), std::string(want, 1002));
    EXPECT_EQ(got.substr(got.size() - 4), "-324");
}

TEST(EditOutput, Integers) {
    struct row {
        syl op;
        int64_t value;
        int32_t size;
        bool plus;
        const char *want;
    } rows[] = {
        {{syl_kind::I, 4, 0, 0}, -128, 1, false, "-128"},
        {{syl_kind::I, 3, 0, 0}, -128, 1, false, "***"},
        {{syl_kind::I, 20, 0, 0}, INT64_MAX, 8, true, "+9223372036854775807"},
        // Fields of eight or more are made a word at a time up to eight characters.
        {{syl_kind::I, 8, 0, 0}, -9999999, 4, false, "-9999999"},
        {{syl_kind::I, 8, 0, 0}, 99999999, 4, false, "99999999"},
        {{syl_kind::I, 8, 0, 0}, 99999999, 4, true, "********"},
        {{syl_kind::I, 8, 0, 0}, -10000000, 4, false, "********"},
        {{syl_kind::I, 8, 0, 0}, 0, 4, false, "       0"},
        {{syl_kind::I, 8, 0, 0}, 5, 4, true, "      +5"},
        {{syl_kind::I, 12, 0, 0}, -42, 4, false, "         -42"},
        {{syl_kind::I, 16, 0, 0}, 1234567, 4, false, "         1234567"},
        {{syl_kind::I, 21, 0, 0}, -7, 4, false, "                   -7"},
        {{syl_kind::I, 9, 0, 0}, 123456789, 4, false, "123456789"},
        {{syl_kind::IM, 4, 0, 0}, 0, 4, true, "    "},
        {{syl_kind::IM, 4, 0, 0}, 3, 4, true, "  +3"},
        {{syl_kind::IM, 3, 4, 0}, 1, 4, false, "***"},
        {{syl_kind::O, 3, 0, 0}, -1, 1, false, "377"},
        {{syl_kind::O, 6, 0, 0}, -1, 2, true, "177777"},
        {{syl_kind::O, 11, 0, 0}, INT32_MIN, 4, false, "20000000000"},
        {{syl_kind::O, 22, 0, 0}, INT64_MIN, 8, false, "1000000000000000000000"},
        {{syl_kind::Z, 4, 0, 0}, -2, 2, false, "FFFE"},
        {{syl_kind::Z, 3, 0, 0}, -2, 2, false, "***"},
        {{syl_kind::Z, 16, 0, 0}, INT64_MIN, 8, false, "8000000000000000"},
        {{syl_kind::ZM, 6, 4, 0}, 0xab, 4, false, "  00AB"},
        {{syl_kind::ZM, 3, 0, 0}, 0, 8, false, "   "},
        {{syl_kind::OM, 3, 1, 0}, 0, 8, false, "  0"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.op.op)) + " " + std::to_string(r.value));
        std::vector<char> out(static_cast<std::size_t>(r.op.p1));
        const int32_t n = recio::write_integer_edit(out.data(), r.op, r.value, r.size, r.plus);
        EXPECT_EQ(std::string(out.data(), static_cast<std::size_t>(n)), r.want);
    }
}

// printf's exponent "e+XX" or "e+XXX" as an Ew.d field writes it.
std::string edited_exponent(int exponent) {
    char text[16];
    if (exponent < -99 || exponent > 99)
        std::snprintf(text, sizeof text, "%+04d", exponent);
    else
        std::snprintf(text, sizeof text, "E%+03d", exponent);
    return text;
}

double random_double(std::mt19937_64 &random) {
    for (;;) {
        const double x = std::bit_cast<double>(random());
        if (std::isfinite(x)) return x;
    }
}

constexpr int oracle_count = 100000;

TEST(EditOutput, EDigitsAgreeWithPrintf) {
    std::mt19937_64 random(20240610);
    std::vector<char> out(64);
    for (int i = 0; i < oracle_count; ++i) {
        const double x = random_double(random);
        const int d = 1 + static_cast<int>(random() % 20);
        // Under 1P the field has printf's d+1 digits and its exponent.
        char text[64];
        std::snprintf(text, sizeof text, "%.*e", d, x);
        std::string want = text;
        const std::size_t e = want.find('e');
        want = want.substr(0, e) + edited_exponent(std::atoi(text + e + 1));
        if (x == 0) want = (x == 0 && std::signbit(x) ? want.substr(1) : want);
        want.insert(0, 40 - want.size(), ' ');
        const syl op{syl_kind::E, 40, d, 0};
        ASSERT_EQ(recio::write_real_edit(out.data(), op, x, 1, false), 40);
        EXPECT_EQ(std::string(out.data(), 40), want) << std::hexfloat << x << " d=" << d;
    }
}

TEST(EditOutput, FDigitsAgreeWithPrintf) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> exponent(-12, 15);
    std::vector<char> out(64);
    for (int i = 0; i < oracle_count; ++i) {
        // Values whose digits fit the field, from tiny to large, and their negatives.
        double x = std::pow(10.0, exponent(random)) * (random() % 2 ? -1 : 1);
        if (i % 7 == 0) x = std::nearbyint(x * 8) / 8;  // exact ties for small d
        const int d = static_cast<int>(random() % 12);
        char text[64];
        std::snprintf(text, sizeof text, "%#.*f", d, x);
        std::string want = text;
        if (want[0] == '-' && want.find_first_not_of("-0.") == std::string::npos)
            want.erase(0, 1);  // never a negative zero
        want.insert(0, 40 - want.size(), ' ');
        const syl op{syl_kind::F, 40, d, 0};
        ASSERT_EQ(recio::write_real_edit(out.data(), op, x, 0, false), 40);
        EXPECT_EQ(std::string(out.data(), 40), want) << std::hexfloat << x << " d=" << d;
    }
}

}  // namespace
