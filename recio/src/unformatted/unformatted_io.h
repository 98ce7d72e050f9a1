// Unformatted records: raw bytes of the program's variables. A sequential record
// carries its length as 4 little-endian bytes before and after its data, the layout
// compilers of the language write by default; a direct record is the unit's recl
// bytes, padded with zero bytes, without markers.
#pragma once

#include <cstdint>

#include "recio.h"

namespace recio {

int32_t s_wsue(cilist *list);
int32_t e_wsue();
int32_t s_rsue(cilist *list);
int32_t e_rsue();
int32_t s_wdue(cilist *list);
int32_t e_wdue();
int32_t s_rdue(cilist *list);
int32_t e_rdue();
int32_t do_uio(const int32_t *count, void *address, int32_t length);

// Bytes of a sequential record's length marker.
constexpr int32_t record_marker_size = 4;

}  // namespace recio
