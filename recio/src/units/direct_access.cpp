#include "units/direct_access.h"

#include "statement/errors.h"
#include "statement/statement.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

failure check_direct_unit(statement_record &stmt, cilist *a, bool formatted, const char *context) {
    lock_statement_unit(stmt, a->unit);  // before the check: a chosen number may close
    if (!valid_unit(a->unit)) return refused_unit(a->unit, "startio");
    unit &u = unit_at(a->unit);
    stmt.f__curunit = &u;
    stmt.f__elist = a;
    if (!u.connected() && fk_open(stmt, 4, formatted ? 5 : 6, a->unit) != 0)
        return fail(114, context);
    if (u.formatted != formatted) return fail(formatted ? 102 : 103, context);
    if (u.recl <= 0) return fail(104, context);
    if (a->rec <= 0) return fail(130, context);
    return {};
}

int32_t seek_record(unit &u, int32_t rec) {
    const int64_t at = int64_t{rec - 1} * u.recl;
    // A read on from the record just taken keeps the bytes read ahead.
    if (channel_position(u.stream) == at) return 0;
    return channel_seek(u.stream, at);
}

}  // namespace recio
