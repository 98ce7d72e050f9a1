// Integer digits and the free-format double text.
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using recio::integer_digits;
using recio::l_g;

std::string render(double x) {
    char buffer[recio::l_g_buffer];  // exactly the promised room
    const int32_t length = l_g(buffer, x);
    EXPECT_LE(length, recio::l_g_max);
    return {buffer, static_cast<std::size_t>(length)};
}

double from_bits(uint64_t bits) { return std::bit_cast<double>(bits); }

TEST(IntegerDigits, MagnitudeSignAndCount) {
    struct row {
        int64_t value;
        int32_t base;
        std::string digits;
        bool negative;
    };
    const std::vector<row> rows = {
        {0, 10, "0", false},
        {7, 10, "7", false},
        {10, 10, "10", false},
        {-99, 10, "99", true},
        {100, 10, "100", false},
        // Digits are made eight at a time: the edges of a group, and a lone leading digit.
        {99999999, 10, "99999999", false},
        {100000000, 10, "100000000", false},
        {-123456789, 10, "123456789", true},
        {1000000007, 10, "1000000007", false},
        {9999999999999999, 10, "9999999999999999", false},
        {10000000000000000, 10, "10000000000000000", false},
        {-12345678901234567, 10, "12345678901234567", true},
        {-2147483648LL, 10, "2147483648", true},
        {INT64_MAX, 10, "9223372036854775807", false},
        {INT64_MIN, 10, "9223372036854775808", true},
        {255, 16, "ff", false},
        {-5, 2, "101", true},
        {INT64_MIN, 2, "1" + std::string(63, '0'), true},  // fills the whole buffer
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.value);
        char buffer[64];
        int32_t count = -1;
        bool negative = !r.negative;
        const char *digits = integer_digits(r.value, count, negative, r.base, buffer + sizeof buffer);
        EXPECT_EQ(std::string(digits, static_cast<std::size_t>(count)), r.digits);
        EXPECT_EQ(digits + count, buffer + sizeof buffer);
        EXPECT_EQ(negative, r.negative);
    }
}

// Every digit count, the edges of each, and values between: the word holds what "%8u"
// prints, the first character lowest.
TEST(IntegerDigits, RightAlignedInAWord) {
    std::vector<uint32_t> values = {0};
    for (uint32_t power = 1; power <= 10000000; power *= 10)
        values.insert(values.end(), {power - 1, power, power + 1, 2 * power, 9 * power + 9});
    values.push_back(99999999);
    std::mt19937 random(20270104);
    for (int i = 0; i < 10000; ++i) values.push_back(static_cast<uint32_t>(random() % 100000000));
    for (uint32_t value : values) {
        SCOPED_TRACE(value);
        int32_t count = -1;
        const uint64_t word = recio::right_aligned_digits(value, count);
        char got[9] = {};
        for (int i = 0; i < 8; ++i) got[i] = static_cast<char>(word >> (8 * i));
        char want[16];
        std::snprintf(want, sizeof want, "%8u", static_cast<unsigned>(value));
        EXPECT_EQ(std::string(got), std::string(want));
        EXPECT_EQ(count, static_cast<int32_t>(std::to_string(value).size()));
    }
}

TEST(DoubleText, RoundingFormsAndSpecialValues) {
    struct row {
        double value;
        const char *text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<row> rows = {
        // Rounding to nine digits can move the value into the other form.
        {999999999.6, "  1.E+009"},
        {99999999.95, "  100000000."},
        {0.00009999999996, "  0.0001"},
        {0.000099999999949, "  9.99999999E-005"},
        // The last exponents of the fixed form and the first of the exponent form.
        {999999999.0, "  999999999."},
        {123456789.0, "  123456789."},
        {1234567890.0, "  1.23456789E+009"},
        {0.0001, "  0.0001"},
        {0.000123456789, "  0.000123456789"},
        {0.00001, "  1.E-005"},
        {-0.0000123, " -1.23E-005"},
        // Zeros, signs, the widest texts and three-digit exponents.
        {from_bits(0x8000000000000000u), "  0."},
        {-1.5, " -1.5"},
        {-1.23456789e-300, " -1.23456789E-300"},
        {DBL_MAX, "  1.79769313E+308"},
        {DBL_MIN, "  2.22507386E-308"},
        {from_bits(1), "  4.94065646E-324"},
        {1e100, "  1.E+100"},
        {1e-100, "  1.E-100"},
        // Ties go to the even digit.
        {1234567885.0, "  1.23456788E+009"},
        {1234567895.0, "  1.2345679E+009"},
        // Infinities and NaNs: the sign character, then the name.
        {inf, "  INF"},
        {-inf, " -INF"},
        {std::numeric_limits<double>::quiet_NaN(), "  NAN"},
        {from_bits(0xfff8000000000000u), "  NAN"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(render(r.value), r.text);
    }
}

// The text that "%.9G" of the host gives, with the exponent widened to a sign and
// three digits and the point inserted or appended where it is missing.
std::string oracle(double x) {
    std::string out = x < 0 ? " -" : "  ";
    x = std::fabs(x);
    if (x == 0) return out + "0.";
    char printed[64];
    std::snprintf(printed, sizeof printed, "%.9G", x);
    std::string t = printed;
    if (const auto e = t.find('E'); e != std::string::npos) {
        std::string digits = t.substr(e + 2);
        while (digits.size() < 3) digits.insert(0, "0");
        t = t.substr(0, e + 2) + digits;
    }
    const auto first = t.find_first_of(".E");
    if (first == std::string::npos)
        t += '.';
    else if (t[first] == 'E')
        t.insert(first, ".");
    return out + t;
}

// Values on both sides of every place where the form or the digit count changes.
std::vector<double> boundary_values() {
    std::vector<double> values = {DBL_MAX, DBL_MIN, from_bits(1), from_bits(0x000fffffffffffffu)};
    for (int k = -310; k <= 310; ++k) {
        for (const char *mantissa : {"1", "9.999999995", "9.9999999949999", "5", "1.000000005"}) {
            const double centre = std::strtod((std::string(mantissa) + "e" + std::to_string(k)).c_str(), nullptr);
            if (!std::isfinite(centre) || centre == 0) continue;
            double below = centre, above = centre;
            for (int step = 0; step < 3; ++step) {
                below = std::nextafter(below, 0.0);
                above = std::nextafter(above, DBL_MAX);
                values.insert(values.end(), {below, above});
            }
            values.push_back(centre);
        }
    }
    return values;
}

TEST(DoubleText, AgreesWithPrintfNineDigits) {
    std::vector<double> values = boundary_values();
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 100000; ++i) {
        const double any = from_bits(random());  // every exponent equally likely
        if (std::isfinite(any)) values.push_back(any);
        // Mostly the fixed form and its neighbours.
        const int exponent = static_cast<int>(random() % 60) - 25;
        values.push_back(std::ldexp(std::bit_cast<double>((random() >> 12) | 0x3ff0000000000000u), exponent) *
                         (random() % 2 ? -1 : 1));
    }
    int failures = 0;
    for (double x : values) {
        const std::string want = oracle(x);
        const std::string got = render(x);
        if (got == want) continue;
        EXPECT_EQ(got, want) << "bits 0x" << std::hex << std::bit_cast<uint64_t>(x);
        if (++failures == 10) break;
    }
}

}  // namespace
