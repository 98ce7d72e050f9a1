#include "internal/internal_file.h"

#include <cstring>

#include "channels/record_limit.h"
#include "edited/format_io.h"
#include "free_format/list_io.h"
#include "statement/errors.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"
#include "statement/transfer_start.h"
#include "units/units.h"

namespace recio {

namespace {

// Makes the internal unit a formatted memory channel on the area at its first record,
// as fresh as at its first use. Field by field: the unit's file parts (name, descriptor,
// buffer, signal views) are never set on this unit, so they keep their initial values.
void connect_internal_unit(statement_record &stmt, const icilist &a) {
    unit &u = stmt.internal_unit;
    u.recl = 0;
    u.seekable = true;  // a move left within the record is index arithmetic
    u.formatted = true;
    u.rw = 0;
    u.blank_zero = false;
    u.at_end = false;
    u.last_op = last_operation::read;
    u.scratch = false;
    channel &ch = u.stream;
    ch.kind = channel_kind::memory;
    ch.area = a.area;
    ch.record_length = static_cast<std::size_t>(a.reclen);
    ch.begin = 0;
    ch.end = ch.record_length * static_cast<std::size_t>(a.recnum);
    ch.writing = false;
    ch.buffer_offset = 0;
    ch.record_start = 0;
}

// The start common to all four statements: busy state, flags, and the check of the
// area; the fatal report of a failure here already names the internal state.
// shown_length: the characters of format a report shows; 0 for a format, whose parse sets it.
failure start_internal(statement_record &stmt, icilist *a, bool reading, const char *format, int32_t shown_length = 0) {
    begin_transfer(stmt);
    if (a == nullptr) [[unlikely]]
        return no_control_list;
    stmt.f__reading = reading;
    stmt.f__sequential = true;
    stmt.f__formatted = true;
    stmt.f__external = false;
    stmt.f__curunit = &stmt.internal_unit;
    stmt.f__fmtbuf = format;
    stmt.f__fmtlen = shown_length;
    stmt.internal_list = cilist{a->err, 0, a->end, a->format, 0};
    stmt.f__elist = &stmt.internal_list;
    // The positions, the walk's modes and the current line start empty: the statement
    // was made whole by begin_transfer.
    if (a->area == nullptr || a->reclen < 1 || a->recnum < 1) {
        if (format != nullptr) stmt.f__fmtlen = static_cast<int32_t>(std::strlen(format));
        return fail(bad_internal_file, "internal io");
    }
    connect_internal_unit(stmt, *a);
    return {};
}

// Output goes to the area's records through the memory channel, each one filled with
// blanks; a field past a record is 110 at once, as past a record of a direct unit.
failure hold_area_records(statement_record &stmt, const icilist &a) {
    // Characters past the record limit are refused before any reaches the buffer.
    const int32_t room = a.reclen < record_limit ? a.reclen : record_limit;
    if (int32_t rc = hold_fixed_records(stmt, a.reclen, room))
        return fail(rc, rc == 113 ? buffer_failure_context : "internal io");
    return {};
}

// An edited start under the compiled format given, or else that of the text (a literal
// when literal is set).
[[gnu::always_inline]] inline failure start_internal_edited(statement_record &stmt, icilist *a, bool reading,
                                                             const recio_compiled_format *program,
                                                             bool literal = false, uint64_t fingerprint = 0) {
    if (const failure f = start_internal(stmt, a, reading, a != nullptr ? a->format : nullptr)) return f;
    if (literal) {
        if (const failure f = start_literal_format(stmt, &stmt.internal_list, fingerprint)) return f;
    } else if (program != nullptr) {
        if (const failure f = start_compiled_format(stmt, &stmt.internal_list, program)) return f;
    } else if (const failure f = start_text_format(stmt, &stmt.internal_list)) {
        return f;
    }
    if (!reading)
        if (const failure f = hold_area_records(stmt, *a)) return f;
    stmt.kind = statement_kind::edited;
    return {};
}

// A start's outcome: 0, or its failure concluded.
[[gnu::always_inline]] inline int32_t start_outcome(statement_record &stmt, const icilist *a, failure f) {
    if (f) [[unlikely]]
        return conclude_start(stmt, a, f);
    return 0;
}

}  // namespace

int32_t s_wsfi_compiled(icilist *a, const recio_compiled_format *program, statement_record &stmt) {
    return start_outcome(stmt, a, start_internal_edited(stmt, a, false, program));
}

int32_t s_rsfi_compiled(icilist *a, const recio_compiled_format *program, statement_record &stmt) {
    return start_outcome(stmt, a, start_internal_edited(stmt, a, true, program));
}

int32_t s_wsfi_literal(icilist *a, uint64_t fingerprint, statement_record &stmt) {
    return start_outcome(stmt, a, start_internal_edited(stmt, a, false, nullptr, true, fingerprint));
}

int32_t s_rsfi_literal(icilist *a, uint64_t fingerprint, statement_record &stmt) {
    return start_outcome(stmt, a, start_internal_edited(stmt, a, true, nullptr, true, fingerprint));
}

int32_t s_wsfi(icilist *a, statement_record &stmt) {
    return start_outcome(stmt, a, start_internal_edited(stmt, a, false, nullptr));
}

int32_t s_rsfi(icilist *a, statement_record &stmt) {
    return start_outcome(stmt, a, start_internal_edited(stmt, a, true, nullptr));
}

failure start_internal_list(statement_record &stmt, icilist *a, bool reading, std::string_view shown) {
    if (const failure f = start_internal(stmt, a, reading, shown.data(), static_cast<int32_t>(shown.size()))) return f;
    if (reading) {
        stmt.f__lquit = false;
        stmt.f__lcount = 0;
        stmt.l_eof = false;
        stmt.l_read_error = 0;
    } else {
        stmt.L_len = a->reclen;  // a record is a line as long as the area's records
        if (const failure f = hold_area_records(stmt, *a)) return f;
    }
    stmt.kind = statement_kind::list;
    return {};
}

int32_t s_wsli(statement_record &stmt, icilist *a, std::string_view shown) {
    return start_outcome(stmt, a, start_internal_list(stmt, a, false, shown));
}

int32_t s_rsli(statement_record &stmt, icilist *a, std::string_view shown) {
    return start_outcome(stmt, a, start_internal_list(stmt, a, true, shown));
}

int32_t e_wsfi(statement_record &stmt) { return end_internal_write(stmt); }
int32_t e_rsfi(statement_record &stmt) { return end_internal_read(stmt); }
int32_t e_wsli(statement_record &stmt) { return end_list_write(stmt, false, "e_wsli"); }
int32_t e_rsli(statement_record &stmt) { return end_list_read(stmt, false, "e_rsli"); }

}  // namespace recio
