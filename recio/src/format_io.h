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

// The edits behind the direction hooks. A data edit returns 0, -1 for end of file or
// an error code; any other edit returns 0 or an error code.
int32_t w_ed(const syl &op, char *address, int32_t length);
int32_t w_ned(const syl &op);
int xw_end();
int xw_rev();
int32_t rd_ed(const syl &op, char *address, int32_t length);
int32_t rd_ned(const syl &op);
int x_getc();
int x_endp();
int x_rev();

}  // namespace recio
