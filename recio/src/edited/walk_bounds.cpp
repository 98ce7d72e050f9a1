#include "edited/walk_bounds.h"

#include "channels/record_limit.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"

namespace recio {

void begin_group(statement_record &stmt) { stmt.pass_has_delta[stmt.f__rp + 1] = false; }

int32_t fold_idle_pass(statement_record &stmt) {
    const int32_t rp = stmt.f__rp;
    int32_t &left = stmt.f__cnt[stmt.f__cp];
    if (stmt.f__progress != stmt.pass_progress[rp] || stmt.f__recpos != stmt.pass_recpos[rp]) {
        stmt.pass_has_delta[rp] = false;
        return 0;
    }
    // Within a pass that transfers nothing only moves and settings act; settings
    // repeat themselves, and a pass that leaves the cursor where it was is a fixed point.
    const int32_t delta = stmt.f__cursor - stmt.pass_cursor[rp];
    if (delta == 0) {
        left = 0;
        return 0;
    }
    // A move to the right that repeats twice alike has left every clamp of a move left
    // behind, so it repeats alike to the end. A move left is bounded by the record start.
    if (delta < 0 || !stmt.pass_has_delta[rp] || stmt.pass_delta[rp] != delta) {
        stmt.pass_delta[rp] = delta;
        stmt.pass_has_delta[rp] = true;
        return 0;
    }
    const int64_t cursor = int64_t{stmt.f__cursor} + int64_t{left} * delta;
    if (stmt.f__recpos + cursor > record_limit && stmt.f__recpos + cursor > statement_record_limit(stmt))
        return record_limit_error;
    stmt.f__cursor = static_cast<int32_t>(cursor);
    left = 0;
    return 0;
}

}  // namespace recio
