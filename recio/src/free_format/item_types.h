// The item types of free-format statements: what a do_lio type code stands for, and
// the integer elements' values in memory.
#pragma once

#include <cstdint>
#include <cstring>

#include "recio.h"

namespace recio {

enum class item_kind : uint8_t { integer, real, complex, logical, text };

struct item_type {
    item_kind kind = item_kind::integer;
    int32_t size = 4;  // bytes of an integer or a logical; of one part of a real value
};

// The item type of a do_lio type code; false for a code that stands for none.
constexpr bool item_type_of(int32_t code, item_type &t) {
    switch (code) {
    case RECIO_TYPE_INTEGER1:
        t = {item_kind::integer, 1};
        return true;
    case RECIO_TYPE_INTEGER2:
        t = {item_kind::integer, 2};
        return true;
    case RECIO_TYPE_INTEGER:
        t = {item_kind::integer, 4};
        return true;
    case RECIO_TYPE_INTEGER8:
        t = {item_kind::integer, 8};
        return true;
    case RECIO_TYPE_REAL:
        t = {item_kind::real, 4};
        return true;
    case RECIO_TYPE_DOUBLE:
        t = {item_kind::real, 8};
        return true;
    case RECIO_TYPE_COMPLEX:
        t = {item_kind::complex, 4};
        return true;
    case RECIO_TYPE_DOUBLE_COMPLEX:
        t = {item_kind::complex, 8};
        return true;
    case RECIO_TYPE_LOGICAL1:
        t = {item_kind::logical, 1};
        return true;
    case RECIO_TYPE_LOGICAL2:
        t = {item_kind::logical, 2};
        return true;
    case RECIO_TYPE_LOGICAL:
        t = {item_kind::logical, 4};
        return true;
    case RECIO_TYPE_TEXT:
        t = {item_kind::text, 0};
        return true;
    default:
        return false;
    }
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
