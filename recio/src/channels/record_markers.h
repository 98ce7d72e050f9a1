// The length markers of unformatted records, in either byte order.
#pragma once

#include <cstdint>
#include <cstring>

namespace recio {

// True on a host that keeps the least significant byte first.
inline bool host_little_endian() {
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// Writes value as size (4 or 8) bytes, most significant first when big.
inline void put_marker_value(char *at, int64_t value, int size, bool big) {
    const auto bits = static_cast<uint64_t>(value);
    for (int i = 0; i < size; ++i)
        at[big ? size - 1 - i : i] = static_cast<char>((bits >> (8 * i)) & 0xffU);
}

// Reads a marker of size (4 or 8) bytes as a signed value.
inline int64_t get_marker_value(const char *at, int size, bool big) {
    uint64_t bits = 0;
    for (int i = size - 1; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(at[big ? size - 1 - i : i]);
    if (size == 4) return static_cast<int32_t>(static_cast<uint32_t>(bits));
    return static_cast<int64_t>(bits);
}

}  // namespace recio
