// The item operations of the programs' statements: each value is handed over by
// reference, one element at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recio.h"

namespace program_items {

inline const int32_t item_integer = RECIO_TYPE_INTEGER;
inline const int32_t item_double = RECIO_TYPE_DOUBLE;
inline const int32_t item_text = RECIO_TYPE_TEXT;
inline const int32_t item_one = 1;

// Characters of a text held in a literal, without its terminating zero.
template <std::size_t N>
constexpr int32_t text_length(const char (&)[N]) {
    return static_cast<int32_t>(N - 1);
}

// The layer only reads the items of a write, so handing over a const value is safe.
inline void put_integer(const int32_t &value) {
    do_lio(&item_integer, &item_one, const_cast<int32_t *>(&value), sizeof value);
}

inline void put_double(const double &value) {
    do_lio(&item_double, &item_one, const_cast<double *>(&value), sizeof value);
}

inline void put_text(const char *text, int32_t length) {
    do_lio(&item_text, &item_one, const_cast<char *>(text), length);
}

// Items of a free-format read: the layer stores the value into the variable.
inline void get_integer(int32_t &target) {
    do_lio(&item_integer, &item_one, &target, sizeof target);
}

inline void get_double(double &target) { do_lio(&item_double, &item_one, &target, sizeof target); }

// Items of an edited statement: the format's data descriptor decides how they are taken.
inline void edit_integer(int32_t &value) { do_fio(&item_one, &value, sizeof value); }

inline void edit_double(double &value) { do_fio(&item_one, &value, sizeof value); }

inline void edit_text(char *text, int32_t length) { do_fio(&item_one, text, length); }

// A text literal as one item of exactly its characters.
template <std::size_t N>
inline void put_literal(const char (&text)[N]) {
    put_text(text, text_length(text));
}

}  // namespace program_items
