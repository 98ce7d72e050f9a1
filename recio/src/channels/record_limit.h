// The longest record the layer writes or reads. A field, move or position beyond it,
// and an input record longer than it, is error 110 ("off end of record") at once, so
// hostile counts and endless lines cost neither time nor memory.
#pragma once

#include <cstdint>

namespace recio {

// Characters of a record, its line end not counted.
constexpr int32_t record_limit = 1 << 18;

// The longest record a sequential formatted unit takes as its RECL.
constexpr int32_t longest_record_max = 1 << 30;

// The error of a record that would pass the limit.
constexpr int32_t record_limit_error = 110;

}  // namespace recio
