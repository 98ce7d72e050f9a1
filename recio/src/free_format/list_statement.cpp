// Free-format statements: the common start, the starts and ends of both directions,
// and the item operation.
#include "free_format/item_types.h"
#include "free_format/list_io.h"
#include "statement/errors.h"
#include "statement/input_record.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"
#include "statement/transfer_start.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

// Starts, feeds and ends free-format reads and writes. A start has c_le fill the statement record
// and check the unit, turns the unit to the wanted direction and sets kind to list as its last
// step. While kind stays list, do_lio hands items to l_read or l_write. An end call clears
// in_statement and kind, then finishes the line. Failures travel as a failure value, empty on
// success, until a conclude_ function yields the code to return.
static_assert(list_line_default == L_len_default, "a unit starts with free format's line limit");

failure c_le(statement_record &stmt, cilist *a, bool reading, std::string_view shown) {
    begin_transfer(stmt);
    if (a == nullptr) [[unlikely]]
        return no_control_list;
    stmt.f__reading = reading;
    stmt.f__sequential = true;
    stmt.f__formatted = true;
    stmt.f__external = true;
    // Only the pointer and length of the shown text are kept here.
    stmt.f__fmtbuf = shown.data();
    stmt.f__fmtlen = static_cast<int32_t>(shown.size());
    // The line starts empty, whatever an edited statement that failed left behind.
    stmt.f__recpos = 0;
    stmt.f__hiwater = 0;
    stmt.f__cursor = 0;
    return check_unit(stmt, a, file_access::sequential, file_form::formatted, "lio", "stler");
}

failure start_list_write(statement_record &stmt, cilist *a, std::string_view shown) {
    // f__curunit is used from here on, so the unit check has to come first.
    if (const failure f = c_le(stmt, a, false, shown)) return f;
    // A unit whose RECL is shorter than a line has records of at most RECL characters.
    stmt.L_len = stmt.f__curunit->list_line;
    if (stmt.f__curunit->last_op != last_operation::written)
        if (int32_t rc = f__nowwriting(stmt.f__curunit)) return fail(rc, "list output start");
    // Set only after every step has succeeded: do_lio and the end calls take any other kind as no
    // running list statement.
    stmt.kind = statement_kind::list;
    return {};
}

int32_t s_wsle(statement_record &stmt, cilist *a, std::string_view shown) {
    const failure f = start_list_write(stmt, a, shown);
    return f ? conclude_start(stmt, a, f) : 0;
}

namespace {

// statement_is for a free-format statement, which is always sequential.
bool list_statement_is(statement_record &stmt, bool reading, bool external) {
    // All three must agree: e_wsle, for example, refuses a list read as well as a list write to an
    // internal record.
    return stmt.kind == statement_kind::list && stmt.f__reading == reading &&
           stmt.f__external == external;
}

}  // namespace

int32_t end_list_write(statement_record &stmt, bool external, const char *context) {
    const statement_end_guard release_unit(stmt);
    if (!stmt.in_statement) return no_statement_error;
    // Kind none passes this test, so that a statement that has already failed still ends below
    // with its own failed_code.
    if (stmt.kind != statement_kind::none && !list_statement_is(stmt, false, external))
        return refuse_other_kind(stmt, context);
    stmt.in_statement = false;
    f__init = init_done;
    if (stmt.kind != statement_kind::list)
        return stmt.failed_code;  // it failed: nothing more is written
    stmt.kind = statement_kind::none;
    const int32_t rc = f__putbuf(stmt, '\n');
    stmt.f__recpos = 0;
    // Runs before rc is tested, so the records are released after a failed last line too.
    if (!external) release_fixed_records(stmt);
    if (rc != 0) return conclude_end(stmt, fail(rc, rc == 113 ? buffer_failure_context : "list output"));
    return 0;
}

int32_t e_wsle(statement_record &stmt) { return end_list_write(stmt, true, "e_wsle"); }

failure start_list_read(statement_record &stmt, cilist *a, std::string_view shown) {
    if (const failure f = c_le(stmt, a, true, shown)) return f;
    stmt.f__lquit = false;
    // With no repeated value pending, the first item scans the record; a count left above 0 would
    // make scan_value return at once with the old value.
    stmt.f__lcount = 0;
    stmt.l_eof = false;
    if (stmt.f__curunit->last_op != last_operation::read)
        if (int32_t rc = f__nowreading(stmt.f__curunit)) return fail(rc, "read start");
    if (stmt.f__curunit->at_end) return fail(-1, "read start");
    stmt.l_line = stmt.l_line_limit = nullptr;  // no record yet
    // Position and length are equal, so the first character asked for makes t_getc call next_line;
    // the start itself takes no record.
    stmt.l_line_at = stmt.l_line_length = 0;
    stmt.l_read_error = 0;
    stmt.kind = statement_kind::list;
    return {};
}

int32_t s_rsle(statement_record &stmt, cilist *a, std::string_view shown) {
    const failure f = start_list_read(stmt, a, shown);
    return f ? conclude_start(stmt, a, f) : 0;
}

int32_t end_list_read(statement_record &stmt, bool external, const char *context) {
    const statement_end_guard release_unit(stmt);
    if (!stmt.in_statement) return no_statement_error;
    if (stmt.kind != statement_kind::none && !list_statement_is(stmt, true, external))
        return refuse_other_kind(stmt, context);
    stmt.in_statement = false;
    f__init = init_done;
    if (stmt.kind != statement_kind::list) return stmt.failed_code;
    stmt.kind = statement_kind::none;
    // At the end of the unit there is no rest of a line to pass over.
    if (stmt.f__curunit->at_end) return 0;
    const int32_t rc = skip_line(stmt);
    // Only positive codes go through conclude_end; a negative one is returned as it is.
    if (rc > 0) return conclude_end(stmt, fail(rc, "list in"));
    return rc;
}

int32_t e_rsle(statement_record &stmt) { return end_list_read(stmt, true, "e_rsle"); }

int32_t do_lio(const int32_t *type, const int32_t *count, void *address, int32_t length, statement_record &stmt) {
    // A free-format statement is in progress from its start to its end: one test serves.
    if (stmt.kind != statement_kind::list) [[unlikely]]
        return stmt.in_statement ? item_of_other_kind(stmt, "do_lio") : no_statement_error;
    // The pointers are tested before they are read. A null address is accepted when the count is 0
    // or less, since no item is then touched.
    if (type == nullptr || count == nullptr || (address == nullptr && *count > 0) ||
        !item_length_fits(*type, length)) [[unlikely]]
        return conclude_item(stmt, fail(bad_call_error, stmt.f__reading ? "list in" : "list output"));
    if (stmt.f__reading) {
        const failure f = l_read(stmt, *count, static_cast<char *>(address), length, *type);
        return f ? conclude_item(stmt, f) : 0;
    }
    const int32_t rc = l_write(stmt, *count, static_cast<char *>(address), length, *type);
    // l_write gives a bare code, unlike l_read, so the context is chosen here: 113 names the
    // buffer failure, other codes the list output.
    if (rc != 0) [[unlikely]]
        return conclude_item(stmt, fail(rc, rc == 113 ? buffer_failure_context : "list output"));
    return 0;
}

}  // namespace recio
