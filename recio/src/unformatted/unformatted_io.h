// Unformatted records: raw bytes of the program's variables. A sequential record
// carries its length as 4 bytes (or 8) before and after its data, in the file's byte
// order, the layout compilers of the language write by default; a direct record is
// the unit's recl bytes, padded with zero bytes, without markers. A record longer than
// the unit's subrecord limit is a run of subrecords: a negative leading marker says
// another subrecord follows, a negative trailing one that this one continues another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "recio.h"

namespace recio {

struct statement_record;

int32_t s_wsue(cilist *list, statement_record &stmt);
int32_t e_wsue(statement_record &stmt);
int32_t s_rsue(cilist *list, statement_record &stmt);
int32_t e_rsue(statement_record &stmt);
int32_t s_wdue(cilist *list, statement_record &stmt);
int32_t e_wdue(statement_record &stmt);
int32_t s_rdue(cilist *list, statement_record &stmt);
int32_t e_rdue(statement_record &stmt);
int32_t do_uio(const int32_t *count, void *address, int32_t length, statement_record &stmt);

// Bytes of a sequential record's length marker, unless the unit says 8.
constexpr int32_t record_marker_size = 4;

// The longest subrecord unless OPEN gives another limit.
constexpr int64_t default_subrecord = 2147483639;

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

// Reverses the bytes of each of count elements of length bytes at data, in place.
void swap_elements(char *data, int64_t count, int32_t length);

}  // namespace recio
