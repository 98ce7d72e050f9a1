// Arrays of the program and its subprograms: indexed from 1, stored column by column.
#pragma once

#include <cstddef>
#include <cstdint>

namespace exer2 {

// Element (row, column) of an array with the given leading dimension, indices from 1.
template <class T>
inline T &element(T *array, int32_t leading, int32_t row, int32_t column) {
    return array[(static_cast<std::ptrdiff_t>(column) - 1) * leading + (row - 1)];
}

}  // namespace exer2
