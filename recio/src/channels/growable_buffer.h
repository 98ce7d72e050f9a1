// A byte area that only grows and is kept from statement to statement, so that a
// record or a text costs no allocation once the area is large enough.
#pragma once

#include <cstddef>
#include <cstring>

#include "host/host.h"

namespace recio {

struct growable_buffer {
    char *data = nullptr;
    std::size_t capacity = 0;

    // Makes room for size bytes, keeping the first kept ones: the capacity doubles,
    // from first when there is none yet, until it holds them. False, with the area
    // unchanged, when no memory is left.
    bool reserve(std::size_t size, std::size_t kept, std::size_t first) {
        if (size <= capacity) return true;
        std::size_t grown_capacity = capacity == 0 ? first : capacity;
        while (grown_capacity < size) grown_capacity *= 2;
        auto *grown = static_cast<char *>(host::allocate(grown_capacity));
        if (grown == nullptr) return false;
        if (kept > 0) std::memcpy(grown, data, kept);
        host::release(data);
        data = grown;
        capacity = grown_capacity;
        return true;
    }
};

}  // namespace recio
