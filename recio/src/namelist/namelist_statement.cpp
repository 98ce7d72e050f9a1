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

// A start that failed: the statement is over, and its code comes back.
int32_t start_failed(statement_record &stmt, int32_t rc) {
    stmt.in_statement = false;
    return rc;
}

int32_t write_statement(statement_record &stmt, const recio_namelist *group, bool external, const char *end_context) {
    const int32_t err = stmt.f__elist->err;
    int32_t rc = group == nullptr ? bad_call_error : check_group(*group);
    if (rc == 0) rc = write_group(stmt, *group);
    if (rc != 0) error_rule(stmt, err, rc, rc == 113 ? buffer_failure_context : output_context);
    return end_list_write(stmt, external, end_context);
}

int32_t read_statement(statement_record &stmt, const recio_namelist *group, const char *end_context) {
    const statement_end_guard release_unit(stmt);
    const int32_t err = stmt.f__elist->err;
    const int32_t end = stmt.f__elist->end;
    // A failure passes over the rest of the group, not the record: no list read's recovery.
    stmt.kind = statement_kind::none;
    int32_t rc = group == nullptr ? bad_call_error : check_group(*group);
    if (rc != 0) {
        error_rule(stmt, err, rc, "namelist read");
    } else {
        rc = read_group(stmt, *group, err, end);
    }
    stmt.in_statement = false;
    f__init = init_done;
    if (rc == 0 && !stmt.f__curunit->at_end) {
        // The rest of the record after the group's end is passed over.
        const int32_t skipped = skip_line(stmt);
        if (skipped > 0) return error_rule(stmt, err, skipped, end_context);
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
    if (int32_t rc = s_wsle(stmt, a, namelist_text)) return start_failed(stmt, rc);
    return write_statement(stmt, group, true, "s_wsne");
}

int32_t s_wsni(icilist *a, const recio_namelist *group, statement_record &stmt) {
    if (int32_t rc = s_wsli(stmt, a, namelist_text)) return start_failed(stmt, rc);
    return write_statement(stmt, group, false, "s_wsni");
}

int32_t s_rsne(cilist *a, const recio_namelist *group, statement_record &stmt) {
    if (int32_t rc = s_rsle(stmt, a, namelist_text)) return start_failed(stmt, rc);
    return read_statement(stmt, group, "namelist read");
}

int32_t s_rsni(icilist *a, const recio_namelist *group, statement_record &stmt) {
    if (int32_t rc = s_rsli(stmt, a, namelist_text)) return start_failed(stmt, rc);
    return read_statement(stmt, group, "namelist read");
}

}  // namespace recio
