// The rounding of the product matrix to integers.
#pragma once

#include <cstdint>

namespace exer2 {

// Adds one half and truncates toward zero to 32 bits, so non-negative values round half
// up. A sum that is a NaN or lies outside the 32-bit range gives -2147483648, the value
// the target's own conversion instruction yields.
inline int32_t round_entry(double value) {
    const double sum = value + 0.5;
    if (sum > -2147483649.0 && sum < 2147483648.0) return static_cast<int32_t>(sum);
    return INT32_MIN;
}

}  // namespace exer2
