// The rounding of exer2's product matrix: one half added, then truncated to 32 bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "rounding.h"

namespace {

TEST(Exer2Rounding, AddsOneHalfAndTruncatesTowardZero) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double value;
        int32_t want;
    };
    const Row rows[] = {
        {0.5, 1},
        {0.4999, 0},
        {0.49999999999999994, 1},  // the sum rounds to 1.0 before the truncation
        {-0.3, 0},
        {-0.7, 0},  // negative values are not rounded to nearest
        {-1.6, -1},
        {2147483646.5, 2147483647},
        {-2147483648.5, INT32_MIN},
        {-2147483649.0, INT32_MIN},  // sum -2147483648.5 truncates into the range
        // Outside the range, and a NaN, give the most negative value.
        {2147483647.5, INT32_MIN},
        {-2147483649.5, INT32_MIN},
        {1e300, INT32_MIN},
        {-inf, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << std::hexfloat << row.value);
        EXPECT_EQ(exer2::round_entry(row.value), row.want);
    }
}

}  // namespace
