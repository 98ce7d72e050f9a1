// Namelist statements: each call starts a free-format statement that shows itself as
// namelist io, writes or reads the whole group, and ends the statement.
#include "free_format/item_types.h"
#include "free_format/list_io.h"
#include "internal/internal_file.h"
#include "namelist/namelist_grammar.h"
#include "namelist/namelist_io.h"
#include "statement/errors.h"
#include "statement/input_record.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"
#include "units/unit_locks.h"

namespace recio {

namespace {

constexpr const char *output_context = "namelist output";

// A start that failed, concluded: the statement is over, and its code comes back.
template <class control_list>
int32_t start_failed(statement_record &stmt, const control_list *a, failure f) {
    const int32_t rc = conclude_start(stmt, a, f);
    stmt.in_statement = false;
    return rc;
}

// The group's records; a failure is concluded before the statement's end, which then
// writes nothing more.
int32_t write_statement(statement_record &stmt, const recio_namelist *group, bool external, const char *end_context) {
    int32_t rc = group == nullptr ? bad_call_error : check_group(*group);
    if (rc == 0) rc = write_group(stmt, *group);
    if (rc != 0) conclude_end(stmt, fail(rc, rc == 113 ? buffer_failure_context : output_context));
    return end_list_write(stmt, external, end_context);
}

int32_t read_statement(statement_record &stmt, const recio_namelist *group, const char *end_context) {
    const statement_end_guard release_unit(stmt);
    const int32_t err = stmt.f__elist->err;
    const int32_t end = stmt.f__elist->end;
    // A failure passes over the rest of the group, not the record: no list read's recovery.
    stmt.kind = statement_kind::none;
    const int32_t checked = group == nullptr ? bad_call_error : check_group(*group);
    const failure f = checked != 0 ? fail(checked, "namelist read") : read_group(stmt, *group, err, end);
    const int32_t rc = f ? conclude(stmt, err, end, f) : 0;
    stmt.in_statement = false;
    f__init = init_done;
    if (rc == 0 && !stmt.f__curunit->at_end) {
        // The rest of the record after the group's end is passed over.
        const int32_t skipped = skip_line(stmt);
        if (skipped > 0) return conclude(stmt, err, end, fail(skipped, end_context));
    }
    return rc;
}

}  // namespace

int32_t check_group(const recio_namelist &group) {
    if (group.count < 0 || (group.count > 0 && group.vars == nullptr)) return 117;
    if (!is_name(group.name)) return 118;
    for (int32_t i = 0; i < group.count; ++i) {
        const recio_nlvar &v = group.vars[i];
        if (v.name == nullptr || v.address == nullptr || !item_length_fits(v.type, v.length) ||
            v.rank < 0 || v.rank > namelist_max_rank || (v.rank > 0 && v.extent == nullptr))
            return 117;
        int64_t count = 1;
        for (int32_t k = 0; k < v.rank; ++k) {
            if (v.extent[k] < 0) return 117;
            count *= v.extent[k];
            if (count > INT32_MAX) return 117;  // no program has such an array
            if (v.lower != nullptr && (v.lower[k] < -(int32_t{1} << 30) || v.lower[k] > (int32_t{1} << 30)))
                return 117;
        }
    }
    return 0;
}

int32_t s_wsne(cilist *a, const recio_namelist *group, statement_record &stmt) {
    if (const failure f = start_list_write(stmt, a, namelist_text)) return start_failed(stmt, a, f);
    return write_statement(stmt, group, true, "s_wsne");
}

int32_t s_wsni(icilist *a, const recio_namelist *group, statement_record &stmt) {
    if (const failure f = start_internal_list(stmt, a, false, namelist_text)) return start_failed(stmt, a, f);
    return write_statement(stmt, group, false, "s_wsni");
}

int32_t s_rsne(cilist *a, const recio_namelist *group, statement_record &stmt) {
    if (const failure f = start_list_read(stmt, a, namelist_text)) return start_failed(stmt, a, f);
    return read_statement(stmt, group, "namelist read");
}

int32_t s_rsni(icilist *a, const recio_namelist *group, statement_record &stmt) {
    if (const failure f = start_internal_list(stmt, a, true, namelist_text)) return start_failed(stmt, a, f);
    return read_statement(stmt, group, "namelist read");
}

}  // namespace recio
