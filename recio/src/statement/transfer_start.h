// How every data transfer statement starts, and the check of its unit.
#pragma once

#include <cstdint>

#include "recio.h"
#include "statement/errors.h"
#include "statement/statement.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

// How every data transfer statement begins: the layer started and marked busy, the
// statement made whole, in progress and not failed, of no kind until its own start has
// succeeded (so that its items and end transfer nothing before).
inline void begin_transfer(statement_record &stmt) {
    if (f__init != init_done) ensure_idle_init(stmt);  // reports 131 when a statement is busy
    f__init = init_done | init_busy;
    reset_statement(stmt);
    stmt.in_statement = true;
}

// Makes the control list's unit the statement's, after checking it: a valid number
// (101, reported under number_context), connected (an unconnected one is connected to
// its default file, else 114), of the statement's form (102 or 103), and of its access
// (105 for a sequential statement on a direct unit; 104 for a direct one on a
// sequential unit, 130 for a record number below 1). The others are reported under
// context. 0, or the error rule's code.
[[gnu::always_inline]] inline int32_t check_unit(statement_record &stmt, cilist *a, file_access access,
                                                 file_form form, const char *context,
                                                 const char *number_context = "startio") {
    // valid_unit and unit_at in one look-up of the slot.
    const int32_t slot = unit_slot(a->unit);
    if (slot >= 0) lock_unit_slot(stmt, slot);  // before the check: a chosen number may close
    if (slot < 0 || (slot >= unit_count && !f__units[slot].connected())) [[unlikely]]
        return illegal_unit(stmt, a->err, a->unit, number_context);
    unit &u = f__units[slot];
    stmt.f__curunit = &u;
    stmt.f__elist = a;
    if (!u.connected() && fk_open(stmt, access, form, a->unit) != 0) return error_rule(stmt, a->err, 114, context);
    const bool formatted = form == file_form::formatted;
    if (u.formatted != formatted) return error_rule(stmt, a->err, formatted ? 102 : 103, context);
    if (access == file_access::sequential) {
        if (u.recl > 0) return error_rule(stmt, a->err, 105, context);
    } else {
        if (u.recl <= 0) return error_rule(stmt, a->err, 104, context);
        if (a->rec <= 0) return error_rule(stmt, a->err, 130, context);
    }
    return 0;
}

}  // namespace recio
