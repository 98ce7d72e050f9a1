// Keeps the walk's work bounded by what it transfers: a repeated group whose pass
// transfers nothing is folded instead of walked again.
#pragma once

#include <cstdint>

namespace recio {

// Marks the first pass of the group whose repeat count is about to be pushed.
void begin_group();

// Notes where a pass of the innermost group begins.
void begin_pass();

// At the end of a pass with repetitions left: when the pass transferred nothing and
// its move is known to repeat, the remaining passes are done at once (the count
// drops to 0). 0, or 110 when their moves would pass the record limit.
int32_t fold_idle_pass();

}  // namespace recio
