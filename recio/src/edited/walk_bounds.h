// Keeps the walk's work bounded by what it transfers: a repeated group whose pass
// transfers nothing is folded instead of walked again.
#pragma once

#include <cstdint>

#include "statement/statement.h"

namespace recio {

// Marks the first pass of the group whose repeat count is about to be pushed.
void begin_group(statement_record &stmt);

// Notes where a pass of the innermost group begins. Inline: every statement's first
// item opens a group.
inline void begin_pass(statement_record &stmt) {
    const int32_t rp = stmt.f__rp;
    stmt.pass_progress[rp] = stmt.f__progress;
    stmt.pass_recpos[rp] = stmt.f__recpos;
    stmt.pass_cursor[rp] = stmt.f__cursor;
}

// At the end of a pass with repetitions left: when the pass transferred nothing and
// its move is known to repeat, the remaining passes are done at once (the count
// drops to 0). 0, or 110 when their moves would pass the record limit.
int32_t fold_idle_pass(statement_record &stmt);

}  // namespace recio
