// The item types of free-format statements: what a do_lio type code stands for, and
// the integer elements' values in memory.
#pragma once

#include <cstdint>
#include <cstring>

#include "recio.h"
#include "text/elements.h"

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

// The length of an element of each type code: its size for a number or a logical, both
// parts' for a complex; -1 for a text, which may have any length from 0; 0 for a code
// that stands for no type.
constexpr int32_t element_lengths_size = 15;
inline constexpr auto element_lengths = [] {
    struct table {
        int8_t length[element_lengths_size]{};
    } t;
    for (int32_t code = 0; code < element_lengths_size; ++code) {
        item_type type;
        if (!item_type_of(code, type)) continue;
        t.length[code] = static_cast<int8_t>(type.kind == item_kind::text      ? -1
                                             : type.kind == item_kind::complex ? 2 * type.size
                                                                               : type.size);
    }
    return t;
}();

// True when length is the length of an element of type code (see element_lengths).
inline bool item_length_fits(int32_t code, int32_t length) {
    if (static_cast<uint32_t>(code) >= element_lengths_size) return false;
    const int32_t want = element_lengths.length[code];
    if (want > 0) return length == want;
    return want < 0 && length >= 0;
}

}  // namespace recio
