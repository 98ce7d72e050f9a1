#include "internal/internal_file.h"

#include <cstdint>
#include <cstring>

#include "edited/format_io.h"
#include "free_format/list_io.h"
#include "statement/errors.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"
#include "units/units.h"

namespace recio {

namespace {

char *record_at(const icilist &a, int32_t index) {
    return a.area + static_cast<std::size_t>(index) * static_cast<std::size_t>(a.reclen);
}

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
    u.last_op = 0;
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
int32_t start_internal(statement_record &stmt, icilist *a, bool reading, const char *format, int32_t shown_length = 0) {
    begin_transfer(stmt);
    if (a == nullptr) [[unlikely]]
        return start_without_list(stmt);
    stmt.f__reading = reading;
    stmt.f__sequential = true;
    stmt.f__formatted = true;
    stmt.f__external = false;
    stmt.f__curunit = &stmt.internal_unit;
    stmt.f__fmtbuf = format;
    stmt.f__fmtlen = shown_length;
    stmt.internal_list = cilist{a->err, 0, a->end, a->format, 0};
    stmt.f__elist = &stmt.internal_list;
    stmt.f__svic = a;
    stmt.f__icrecord = 0;
    // Positions, moves and modes start as the zeros begin_transfer left.
    if (a->area == nullptr || a->reclen < 1 || a->recnum < 1) {
        if (format != nullptr) stmt.f__fmtlen = static_cast<int32_t>(std::strlen(format));
        return error_rule(stmt, a->err, bad_internal_file, "internal io");
    }
    connect_internal_unit(stmt, *a);  // no record read yet: begin_transfer cleared it
    return 0;
}

// Blanks over [at, at + n): the usual rest of a record, eight to sixteen characters, as
// two words that may overlap, without a call.
void fill_blanks(char *at, std::size_t n) {
    if (n >= 8 && n <= 16) {
        constexpr uint64_t blanks = 0x2020202020202020u;
        std::memcpy(at, &blanks, sizeof blanks);
        std::memcpy(at + n - 8, &blanks, sizeof blanks);
        return;
    }
    std::memset(at, ' ', n);
}

// Output goes to the first record in place.
void lend_output_buffer(statement_record &stmt, icilist *a) {
    stmt.out.lent_buf = stmt.out.f__buf;
    stmt.out.lent_buflen = stmt.out.f__buflen;
    stmt.out.f__buf = a->area;
    stmt.out.f__buflen = a->reclen;
}

}  // namespace

int32_t internal_next_record(statement_record &stmt, int32_t needed) {
    const icilist &a = *stmt.f__svic;
    if (stmt.out.f__buflen == 0) {  // the record has ended: on to the next one
        if (stmt.f__icrecord + 1 >= a.recnum) return 110;
        stmt.out.f__buf = record_at(a, ++stmt.f__icrecord);
        stmt.out.f__buflen = a.reclen;
    }
    return needed < stmt.out.f__buflen ? 0 : 110;
}

int32_t internal_record_end(statement_record &stmt) {
    if (stmt.out.f__buflen == 0)
        if (int32_t rc = internal_next_record(stmt, 0)) return rc;
    if (stmt.f__hiwater > stmt.f__recpos) stmt.f__recpos = stmt.f__hiwater;
    fill_blanks(stmt.out.f__buf + stmt.f__recpos, static_cast<std::size_t>(stmt.out.f__buflen - stmt.f__recpos));
    stmt.out.f__buflen = 0;  // the next character starts the next record
    return 0;
}

int32_t s_wsfi_compiled(icilist *a, const recio_compiled_format *program, statement_record &stmt) {
    if (int32_t rc = start_internal(stmt, a, false, a != nullptr ? a->format : nullptr)) return rc;
    if (int32_t rc = start_compiled_format(stmt, &stmt.internal_list, program)) return rc;
    lend_output_buffer(stmt, a);
    stmt.kind = statement_kind::edited;
    return 0;
}

int32_t s_rsfi_compiled(icilist *a, const recio_compiled_format *program, statement_record &stmt) {
    if (int32_t rc = start_internal(stmt, a, true, a != nullptr ? a->format : nullptr)) return rc;
    if (int32_t rc = start_compiled_format(stmt, &stmt.internal_list, program)) return rc;
    stmt.kind = statement_kind::edited;
    return 0;
}

int32_t s_wsfi(icilist *a, statement_record &stmt) {
    if (int32_t rc = start_internal(stmt, a, false, a != nullptr ? a->format : nullptr)) return rc;
    if (int32_t rc = start_text_format(stmt, &stmt.internal_list)) return rc;
    lend_output_buffer(stmt, a);
    stmt.kind = statement_kind::edited;
    return 0;
}

int32_t s_rsfi(icilist *a, statement_record &stmt) {
    if (int32_t rc = start_internal(stmt, a, true, a != nullptr ? a->format : nullptr)) return rc;
    if (int32_t rc = start_text_format(stmt, &stmt.internal_list)) return rc;
    stmt.kind = statement_kind::edited;
    return 0;
}

int32_t s_wsli(statement_record &stmt, icilist *a, std::string_view shown) {
    if (int32_t rc = start_internal(stmt, a, false, shown.data(), static_cast<int32_t>(shown.size()))) return rc;
    stmt.L_len = a->reclen;  // a record is a line as long as the area's records
    lend_output_buffer(stmt, a);
    stmt.kind = statement_kind::list;
    return 0;
}

int32_t s_rsli(statement_record &stmt, icilist *a, std::string_view shown) {
    if (int32_t rc = start_internal(stmt, a, true, shown.data(), static_cast<int32_t>(shown.size()))) return rc;
    stmt.f__lquit = false;
    stmt.f__lcount = 0;
    stmt.l_eof = false;
    stmt.l_read_error = 0;
    stmt.kind = statement_kind::list;
    return 0;
}

int32_t e_wsfi(statement_record &stmt) { return end_internal_write(stmt); }
int32_t e_rsfi(statement_record &stmt) { return end_internal_read(stmt); }
int32_t e_wsli(statement_record &stmt) { return end_list_write(stmt, false, "e_wsli"); }
int32_t e_rsli(statement_record &stmt) { return end_list_read(stmt, false, "e_rsli"); }

}  // namespace recio
