// Edited direct access: record n of a unit opened with recl characters lies at byte
// (n-1)*recl and holds exactly recl characters, no line end. The statements walk their
// format as sequential ones do; only where a record goes differs.
#include "edited/format_io.h"
#include "statement/errors.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"
#include "statement/transfer_start.h"
#include "units/direct_access.h"
#include "units/units.h"

namespace recio {

namespace {

// The start shared by both directions: unit checks, then the walk's own start, then
// the move to the record; a write makes its record in a buffer of recl characters.
int32_t start_direct(statement_record &stmt, cilist *a, bool reading) {
    begin_transfer(stmt);
    if (a == nullptr) [[unlikely]]
        return start_without_list(stmt);
    stmt.f__reading = reading;
    stmt.f__sequential = false;
    stmt.f__formatted = true;
    stmt.f__external = true;
    if (int32_t rc = check_unit(stmt, a, file_access::direct, file_form::formatted, "dfe")) return rc;
    unit &u = unit_at(a->unit);
    u.at_end = false;  // a direct unit has no end of file to stay at
    if (int32_t rc = start_edited(stmt, a, reading, false)) return rc;
    if (int32_t rc = seek_record(u, a->rec)) return error_rule(stmt, a->err, rc, "dfe");
    if (!reading)
        if (int32_t rc = hold_fixed_records(stmt, u.recl, u.recl))
            return error_rule(stmt, a->err, rc, rc == 113 ? buffer_failure_context : "dfe");
    return 0;
}

}  // namespace

int32_t s_wdfe(cilist *a, statement_record &stmt) { return start_direct(stmt, a, false); }
int32_t s_rdfe(cilist *a, statement_record &stmt) { return start_direct(stmt, a, true); }
int32_t e_wdfe(statement_record &stmt) { return end_edited(stmt, false, false, true, "e_wdfe"); }
int32_t e_rdfe(statement_record &stmt) { return end_edited(stmt, true, false, true, "e_rdfe"); }

}  // namespace recio
