// Free-format input: the read start, the item operation and the value scanner.
#include "list_io.h"

namespace recio {

// Not built yet.
int32_t s_rsle(cilist *) { return 0; }
int32_t e_rsle() { f__init = init_done; return 0; }
int32_t l_read(int32_t, char *, int32_t, int32_t) { return 0; }

}  // namespace recio
