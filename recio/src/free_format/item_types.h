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

// True when length is the length of an element of type code: its size for a number or
// a logical, both parts' for a complex, any length from 0 for a text. False for a code
// that stands for no type.
constexpr bool item_length_fits(int32_t code, int32_t length) {
    item_type t;
    if (!item_type_of(code, t)) return false;
    switch (t.kind) {
    case item_kind::text:
        return length >= 0;
    case item_kind::complex:
        return length == 2 * t.size;
    default:
        return length == t.size;
    }
}

}  // namespace recio
