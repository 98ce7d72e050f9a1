// Edited statements: start, items and end of edited writes and reads.
#pragma once

#include <cstdint>

#include "state.h"

namespace recio {

int32_t s_wsfe(cilist *list);
int32_t s_rsfe(cilist *list);
int32_t do_fio(const int32_t *count, void *address, int32_t length);
int32_t e_wsfe();
int32_t e_rsfe();

// Skips to the start of the next line of the current unit; also the recovery of a
// free-format read after an error. Returns 1.
int xrd_SL();

}  // namespace recio
