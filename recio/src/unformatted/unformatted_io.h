// Unformatted records: raw bytes of the program's variables. A sequential record
// carries its length as 4 bytes (or 8) before and after its data, in the file's byte
// order, the layout compilers of the language write by default; a direct record is
// the unit's recl bytes, padded with zero bytes, without markers. A record longer than
// the unit's subrecord limit is a run of subrecords: a negative leading marker says
// another subrecord follows, a negative trailing one that this one continues another.
#pragma once

#include <cstddef>
#include <cstdint>

#include "channels/record_markers.h"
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

// Reverses the bytes of each of count elements of length bytes at data, in place.
void swap_elements(char *data, int64_t count, int32_t length);

}  // namespace recio
