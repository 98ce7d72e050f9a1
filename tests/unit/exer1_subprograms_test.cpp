// exer1's pseudo-random generator: state sequences and numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "subprograms.h"

namespace {

// The states from a start: k = 2 and 3 both start at 3, k = 9 at 9; the 32-bit
// product wraps around, and a negative one keeps its low 31 bits.
TEST(Ranz, StateSequences) {
    struct Row {
        int32_t start;
        std::vector<int32_t> states;
    } rows[] = {
        {1, {16807}},
        {3, {50421, 847425747, 572976293}},
        {9, {151263, 394793593, 1718928879, 2087636457, 1318091775, 1874633305, 1229357327,
             868417481, 1193731359}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.start);
        int32_t state = row.start;
        for (int32_t want : row.states) {
            double z = ranz(&state);
            EXPECT_EQ(state, want);
            EXPECT_GT(z, 0.0);
            EXPECT_LT(z, 1.0);
        }
    }
}

TEST(Ranz, NumbersAreExact) {
    int32_t state = 3;
    const double want[] = {2.3479107398879998E-05, 0.39461335805297615, 0.26681287400803505};
    for (double w : want) EXPECT_EQ(ranz(&state), w);
}

}  // namespace
