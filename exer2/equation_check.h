// The check of one equation against its right-hand side.
#pragma once

#include <cmath>

namespace exer2 {

// True when the row product lies strictly closer than 1.0e-8 to the right-hand side; a
// difference that is not a number fails.
inline bool equation_holds(double product, double rhs) {
    return std::fabs(product - rhs) < 1.0e-8;
}

}  // namespace exer2
