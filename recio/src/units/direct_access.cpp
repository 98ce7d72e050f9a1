#include "units/direct_access.h"

#include "statement/errors.h"
#include "statement/statement.h"
#include "units/units.h"

namespace recio {

int32_t check_direct_unit(statement_record &stmt, cilist *a, bool formatted, const char *context) {
    if (!valid_unit(a->unit)) return illegal_unit(stmt, a->err, a->unit, "startio");
    unit &u = unit_at(a->unit);
    stmt.f__curunit = &u;
    stmt.f__elist = a;
    if (!u.connected() && fk_open(stmt, 4, formatted ? 5 : 6, a->unit) != 0)
        return error_rule(stmt, a->err, 114, context);
    if (u.formatted != formatted) return error_rule(stmt, a->err, formatted ? 102 : 103, context);
    if (u.recl <= 0) return error_rule(stmt, a->err, 104, context);
    if (a->rec <= 0) return error_rule(stmt, a->err, 130, context);
    return 0;
}

int32_t seek_record(unit &u, int32_t rec) {
    const int64_t at = int64_t{rec - 1} * u.recl;
    // A read on from the record just taken keeps the bytes read ahead.
    if (channel_position(u.stream) == at) return 0;
    return channel_seek(u.stream, at);
}

}  // namespace recio
