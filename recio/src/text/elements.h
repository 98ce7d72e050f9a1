// Elements of the program's variables: integers of 1, 2, 4 or 8 bytes and reals of 4 or
// 8, read and stored through memcpy, so any alignment will do.
#pragma once

#include <cstdint>
#include <cstring>

namespace recio {

// The element size that an edit takes an integer element of length bytes as: 1, 4 and
// 8 as they are, any other length as 2.
inline int32_t edited_integer_size(int32_t length) {
    return length == 1 || length == 4 || length == 8 ? length : 2;
}

// The value of an integer element of size 1, 2, 4 or 8 bytes.
inline int64_t load_integer(const char *address, int32_t size) {
    switch (size) {
    case 1:
        return static_cast<int8_t>(*address);
    case 2: {
        int16_t v;
        std::memcpy(&v, address, sizeof v);
        return v;
    }
    case 4: {
        int32_t v;
        std::memcpy(&v, address, sizeof v);
        return v;
    }
    default: {
        int64_t v;
        std::memcpy(&v, address, sizeof v);
        return v;
    }
    }
}

// Stores value into an integer element of size 1, 2, 4 or 8 bytes, cut to its width.
inline void store_integer(char *address, int32_t size, int64_t value) {
    switch (size) {
    case 1:
        *address = static_cast<char>(value);
        break;
    case 2: {
        const auto v = static_cast<int16_t>(value);
        std::memcpy(address, &v, sizeof v);
        break;
    }
    case 4: {
        const auto v = static_cast<int32_t>(value);
        std::memcpy(address, &v, sizeof v);
        break;
    }
    default:
        std::memcpy(address, &value, sizeof value);
        break;
    }
}

// A real part of size 4 (float) or 8 (double) bytes, widened exactly.
inline double load_real(const char *address, int32_t size) {
    if (size == 4) {
        float v;
        std::memcpy(&v, address, sizeof v);
        return v;
    }
    double v;
    std::memcpy(&v, address, sizeof v);
    return v;
}

inline void store_real(char *address, int32_t size, double value) {
    if (size == 4) {
        const auto v = static_cast<float>(value);
        std::memcpy(address, &v, sizeof v);
        return;
    }
    std::memcpy(address, &value, sizeof value);
}

}  // namespace recio
