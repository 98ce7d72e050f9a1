// Edited input elements stored from plain fields. Inline: they are the inner steps of
// nearly every input item.
#pragma once

#include <cstdint>
#include <cstring>

#include "edited/format_parse.h"
#include "text/elements.h"
#include "text/plain_fields.h"

namespace recio {

// Stores value into an integer element of its length (any other length as 16 bits).
inline void store_integer_element(char *address, int32_t length, int64_t value) {
    store_integer(address, edited_integer_size(length), value);
}

// Converts into a real element of its length with convert (true on success), storing
// it only then: a float element gets its own conversion, rounded once from the digits
// and never through a double.
template <class Convert>
[[gnu::always_inline]] inline bool store_real_element(char *address, int32_t length,
                                                      Convert convert) {
    if (length == 4) {
        float x;
        if (!convert(x)) return false;
        std::memcpy(address, &x, sizeof x);
    } else {
        double x;
        if (!convert(x)) return false;
        std::memcpy(address, &x, sizeof x);
    }
    return true;
}

// Reads a field of w characters at at of blanks, a sign and digits (and a point for a
// real) at once under edit op with d digits and scale factor scale, without cutting it
// first: such a field holds no comma. False for every other field and for edits other
// than I to GE: ES and EN read their plain fields as E (see plain_edit).
[[gnu::always_inline]] inline bool read_plain_field(syl_kind op, int32_t d, char *address,
                                                    int32_t length, const char *at, int32_t w,
                                                    int32_t scale) {
    switch (op) {
    case syl_kind::I:
    case syl_kind::IM: {
        int64_t value;
        if (length == 4) {  // the usual element, with its range known here
            if (!read_plain_integer(at, w, 4, value)) return false;
            const auto v = static_cast<int32_t>(value);
            std::memcpy(address, &v, sizeof v);
            return true;
        }
        if (!read_plain_integer(at, w, edited_integer_size(length), value)) return false;
        store_integer_element(address, length, value);
        return true;
    }
    case syl_kind::F:
    case syl_kind::E:
    case syl_kind::EE:
    case syl_kind::D:
    case syl_kind::G:
    case syl_kind::GE:
        if (length == 4) {
            float x;
            if (!read_plain_real(at, w, d, scale, x)) return false;
            std::memcpy(address, &x, sizeof x);
        } else {
            double x;
            if (!read_plain_real(at, w, d, scale, x)) return false;
            std::memcpy(address, &x, sizeof x);
        }
        return true;
    default:
        return false;
    }
}

// read_plain_field's usual fields, decided without a call: the element stored (value),
// a field that read_plain_field refuses (not_plain), or undecided, where it must read.
[[gnu::always_inline]] inline plain_decision plain_field_at_once(syl_kind op, char *address,
                                                                 int32_t length, const char *at,
                                                                 int32_t w, int32_t scale) {
    switch (op) {
    case syl_kind::I:
    case syl_kind::IM: {
        int64_t value;
        if (length == 4) {  // the usual element, with its range known here
            const plain_decision r = plain_integer_at_once(at, w, 4, value);
            if (r == plain_decision::value) {
                const auto v = static_cast<int32_t>(value);
                std::memcpy(address, &v, sizeof v);
            }
            return r;
        }
        const plain_decision r = plain_integer_at_once(at, w, edited_integer_size(length), value);
        if (r == plain_decision::value) store_integer_element(address, length, value);
        return r;
    }
    case syl_kind::F:
    case syl_kind::E:
    case syl_kind::EE:
    case syl_kind::D:
    case syl_kind::G:
    case syl_kind::GE:
        if (length == 4) {
            float x;
            const plain_decision r = plain_real_at_once(at, w, scale, x);
            if (r == plain_decision::value) std::memcpy(address, &x, sizeof x);
            return r;
        } else {
            double x;
            const plain_decision r = plain_real_at_once(at, w, scale, x);
            if (r == plain_decision::value) std::memcpy(address, &x, sizeof x);
            return r;
        }
    default:
        return plain_decision::not_plain;
    }
}

// The edit whose plain field an edit reads as: E for ES and EN, which read as E does,
// else the edit itself.
constexpr syl_kind plain_edit(syl_kind op) {
    return op >= syl_kind::ES && op <= syl_kind::ENE ? syl_kind::E : op;
}

}  // namespace recio
