// Edited statements: starts, the walk over the operation list, ends.
#include "format_io.h"

namespace recio {

// Not built yet.
int32_t s_wsfe(cilist *) { return 0; }
int32_t s_rsfe(cilist *) { return 0; }
int32_t do_fio(const int32_t *, void *, int32_t) { return 0; }
int32_t e_wsfe() { f__init = init_done; return 0; }
int32_t e_rsfe() { f__init = init_done; return 0; }
int xrd_SL() { return 1; }

}  // namespace recio
