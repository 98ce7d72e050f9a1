// Fixed-point text against the host's "%#.*f".
#include "text/fixed_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// Compares fixed_text with the host's snprintf for values at the edges of double, each at
// precisions from 0 to the largest allowed. The "#" flag keeps the decimal point at precision 0,
// so fixed_text must write "2." for 2.0. Expected digits come from the host's exact conversion, so
// ties and long expansions are checked too.
std::string oracle(double x, int precision) {
    char text[recio::fixed_text_max + 16];
    std::snprintf(text, sizeof text, "%#.*f", precision, x);
    return text;
}

TEST(FixedText, AgreesWithPrintf) {
    const double values[] = {0.0,
                             0.5,
                             2.0,
                             3.0,
                             0.125,  // halfway at two digits
                             2.5,    // halfway at none
                             9.96,
                             1234.5,
                             1e-13,
                             0.1,
                             1.0 / 3.0,
                             std::nextafter(0.5, 0.0),
                             1e22,
                             1e300,
                             DBL_MAX,
                             DBL_MIN,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::infinity()};
    for (double x : values) {
        for (int precision : {0, 1, 2, 11, 17, 30, recio::fixed_precision_max}) {
            SCOPED_TRACE(std::to_string(x) + " at " + std::to_string(precision));
            char buffer[recio::fixed_text_max];
            const int32_t n = recio::fixed_text(buffer, x, precision);
            // The string is built from the returned length, so the check does not rely on a
            // terminating null in buffer.
            EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), oracle(x, precision));
        }
    }
}

}  // namespace
