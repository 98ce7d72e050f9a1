// The check of exer2's solution: strictly below the tolerance, and a NaN fails.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "equation_check.h"

namespace {

TEST(Exer2Check, HoldsOnlyStrictlyBelowTheTolerance) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double product, rhs;
        bool holds;
    };
    const Row rows[] = {
        {2.0, 2.0, true},
        {-3.0, -3.0, true},
        {1.0e-8, 0.0, false},  // a difference of exactly the tolerance fails
        {0.0, 1.0e-8, false},
        {std::nextafter(1.0e-8, 0.0), 0.0, true},
        {-std::nextafter(1.0e-8, 0.0), 0.0, true},
        {2.0 + 1.0e-7, 2.0, false},
        {nan, 2.0, false},
        {inf, inf, false},  // their difference is not a number
        {inf, 2.0, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << row.product << " against " << row.rhs);
        EXPECT_EQ(exer2::equation_holds(row.product, row.rhs), row.holds);
    }
}

}  // namespace
