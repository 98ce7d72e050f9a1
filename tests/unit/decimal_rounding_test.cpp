// The integer rounding of doubles against the host's printf, which rounds the exact
// binary value: ties that are exact in binary, values beside them, every digit count
// and scale the fast path takes, and the magnitudes where it hands over.
#include "text/decimal_rounding.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "text/fixed_text.h"

namespace {

// "%.*e" split into its digits and exponent.
std::string printf_digits(double x, int n, int &exponent) {
    char text[1200];
    std::snprintf(text, sizeof text, "%.*e", n - 1, x);
    std::string digits(1, text[0]);
    const char *e = text + (n > 1 ? n + 1 : 1);
    if (n > 1) digits.append(text + 2, static_cast<std::size_t>(n - 1));
    exponent = std::atoi(e + 1);
    return digits;
}

void expect_digits(double x, int n) {
    int want_exponent = 0;
    const std::string want = printf_digits(x, n, want_exponent);
    char buffer[800];
    int32_t exponent = 0;
    const char *const digits = recio::significant_digits(buffer, x, n, exponent);
    EXPECT_EQ(std::string(digits, static_cast<std::size_t>(n)), want) << x << " to " << n;
    EXPECT_EQ(exponent, want_exponent) << x << " to " << n;
}

void expect_fixed(double x, int precision) {
    char want[recio::fixed_text_max + 16];
    std::snprintf(want, sizeof want, "%#.*f", precision, x);
    char buffer[recio::fixed_text_max];
    const int32_t length = recio::fixed_text(buffer, x, precision);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), want)
        << x << " at " << precision;
}

TEST(DecimalRounding, TiesAndTheirNeighbours) {
    // Exact binary ties at one digit past the kept ones, both ways of even, and the
    // doubles just beside them; carries into a new digit; rounded powers of ten.
    const double ties[] = {0.5,  1.5,   2.5,    0.125,  0.375,       1.0625,     2.675,
                           9.5,  99.5,  999.5,  9.995,  0.9999999995, 1e15 + 0.5, 4503599627370495.5,
                           1e-5, 1e-10, 1e22,   1e23,   123456789.5, 0.15625};
    for (double tie : ties) {
        for (double x : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)}) {
            for (int n = 1; n <= 20; ++n) expect_digits(x, n);
            for (int precision = 0; precision <= 30; ++precision) expect_fixed(x, precision);
        }
    }
}

TEST(DecimalRounding, RandomValuesOfEveryMagnitudeTheFastPathTakes) {
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 20000; ++i) {
        // A random mantissa at a random decimal magnitude, and sometimes one with few
        // binary digits, whose decimal expansion ends early.
        const double unit = std::ldexp(static_cast<double>(random() >> 11), -53);
        double x = (1 + unit) * std::pow(10.0, static_cast<int>(random() % 80) - 35);
        if (i % 4 == 0) x = std::ldexp(static_cast<double>(random() % 4096), static_cast<int>(random() % 40) - 20);
        const int n = 1 + static_cast<int>(random() % 19);
        expect_digits(x, n);
        expect_fixed(x, static_cast<int>(random() % 31));
    }
}

TEST(DecimalRounding, HandsOverBeyondTheFastRange) {
    for (double x : {1e-300, 4.9e-324, 1e300, 1.7976931348623157e308, 2.2250738585072014e-308})
        for (int n : {1, 9, 17, 18, 40}) expect_digits(x, n);
    uint64_t value = 0;
    EXPECT_FALSE(recio::scaled_integer(1e20, 0, value));  // reaches 2^63
    EXPECT_FALSE(recio::scaled_integer(1.0, 28, value));  // 5^28 does not fit
    EXPECT_FALSE(recio::scaled_integer(0.0, INT32_MAX, value));  // whatever the value
    EXPECT_FALSE(recio::scaled_integer(std::bit_cast<double>(0x7FF0'0000'0000'0000u), 0, value));
    ASSERT_TRUE(recio::scaled_integer(0.0, 27, value));
    EXPECT_EQ(value, 0u);
    ASSERT_TRUE(recio::scaled_integer(std::ldexp(1.0, 62), 0, value));
    EXPECT_EQ(value, uint64_t{1} << 62);
    ASSERT_TRUE(recio::scaled_integer(1e-30, 27, value));  // 0.001: rounds to nothing
    EXPECT_EQ(value, 0u);
}

}  // namespace
