// Unformatted statements. A write collects its record in the output record buffer and
// hands it to the channel whole at its end, so a file never holds part of a record
// that the layer has written; a read takes its whole record into memory at its start,
// so the end has nothing left to pass over.
#include <cstring>

#include "channels/channel.h"
#include "statement/errors.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"
#include "unformatted/unformatted_io.h"
#include "units/direct_access.h"
#include "units/units.h"

namespace recio {

namespace {

void put_marker(char *at, uint32_t length) {
    for (int i = 0; i < record_marker_size; ++i) at[i] = static_cast<char>((length >> (8 * i)) & 0xffU);
}

uint32_t get_marker(const char *at) {
    uint32_t length = 0;
    for (int i = record_marker_size - 1; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(at[i]);
    return length;
}

// The sequential unit checks: 0 or the error rule's code.
int32_t check_sequential_unit(cilist *a) {
    if (!valid_unit(a->unit)) return illegal_unit(a->err, a->unit, "startio");
    unit &u = unit_at(a->unit);
    stmt.f__curunit = &u;
    if (!u.connected() && fk_open(3, 6, a->unit) != 0) return error_rule(a->err, 114, "sue");
    if (u.formatted) return error_rule(a->err, 103, "sue");
    if (u.recl > 0) return error_rule(a->err, 105, "sue");
    return 0;
}

// The start of every unformatted statement, up to the switch of direction.
int32_t start_unformatted(cilist *a, bool reading, bool sequential) {
    begin_transfer();
    if (a == nullptr) [[unlikely]]
        return start_without_list();
    stmt.f__reading = reading;
    stmt.f__sequential = sequential;
    stmt.f__formatted = false;
    stmt.f__external = true;
    stmt.f__fmtbuf = nullptr;
    stmt.f__elist = a;
    stmt.f__recpos = 0;
    stmt.f__hiwater = 0;
    stmt.f__cursor = 0;
    if (int32_t rc = sequential ? check_sequential_unit(a) : check_direct_unit(a, false, "due")) return rc;
    unit &u = *stmt.f__curunit;
    if (reading) {
        if (u.last_op != 0)
            if (int32_t rc = f__nowreading(&u)) return error_rule(a->err, rc, "read start");
    } else if (u.last_op != 1) {
        if (int32_t rc = f__nowwriting(&u)) return error_rule(a->err, rc, "write start");
    }
    return 0;
}

// Makes length bytes at data the record that the items read.
void hold_record(const char *data, std::size_t length) {
    stmt.l_line = data;
    stmt.l_line_length = length;
    stmt.l_line_at = 0;
    stmt.kind = statement_kind::unformatted;
}

// A record cut short by the end of the file ends the reading there: end of file.
int32_t take_failed(cilist *a, unit &u, int32_t rc, const char *context) {
    if (rc > 0) return error_rule(a->err, rc, context);
    u.at_end = true;
    return error_rule(a->end, -1, context);
}

// True when an end of this direction and access must refuse the statement in
// progress: it is of another kind, and has not failed.
bool other_kind(bool reading, bool sequential) {
    return stmt.kind != statement_kind::none &&
           !statement_is(statement_kind::unformatted, reading, sequential, true);
}

// The end of every statement after a failure (its code again), and of reads.
int32_t end_quietly() {
    f__init = init_done;
    stmt.in_statement = false;
    const bool failed = stmt.kind != statement_kind::unformatted;
    stmt.kind = statement_kind::none;
    return failed ? stmt.failed_code : 0;
}

}  // namespace

int32_t s_wsue(cilist *a) {
    if (int32_t rc = start_unformatted(a, false, true)) return rc;
    stmt.f__recpos = record_marker_size;  // room for the leading marker
    stmt.kind = statement_kind::unformatted;
    return 0;
}

int32_t s_wdue(cilist *a) {
    if (int32_t rc = start_unformatted(a, false, false)) return rc;
    stmt.kind = statement_kind::unformatted;
    return 0;
}

int32_t s_rsue(cilist *a) {
    if (int32_t rc = start_unformatted(a, true, true)) return rc;
    unit &u = *stmt.f__curunit;
    if (u.at_end) return error_rule(a->end, -1, "read start");
    const char *data;
    std::size_t got;
    if (int32_t rc = take_bytes(u.stream, record_marker_size, data, got)) return take_failed(a, u, rc, "s_rsue");
    const std::size_t length = get_marker(data);
    // A length beyond what the file still holds is a record cut short, known at once
    // where the file has a size; from a pipe the bytes are read as they come.
    const int64_t left = length > channel_buffer_size ? bytes_left(u.stream) : -1;
    if (left >= 0 && static_cast<int64_t>(length) + record_marker_size > left)
        return take_failed(a, u, -1, "s_rsue");
    // The data and the trailing marker come in one piece.
    if (int32_t rc = take_bytes(u.stream, length + record_marker_size, data, got))
        return take_failed(a, u, rc, "s_rsue");
    u.stream.record_start -= record_marker_size;
    hold_record(data, length);
    return 0;
}

int32_t s_rdue(cilist *a) {
    if (int32_t rc = start_unformatted(a, true, false)) return rc;
    unit &u = *stmt.f__curunit;
    u.at_end = false;
    if (int32_t rc = seek_record(u, a->rec)) return error_rule(a->err, rc, "s_rdue");
    const char *data;
    std::size_t got;
    // A record beyond the end of the file is end of file, never stale bytes.
    if (int32_t rc = take_bytes(u.stream, static_cast<std::size_t>(u.recl), data, got))
        return take_failed(a, u, rc, "s_rdue");
    hold_record(data, static_cast<std::size_t>(u.recl));
    return 0;
}

int32_t do_uio(const int32_t *count, void *address, int32_t length) {
    if (!stmt.in_statement) return no_statement_error;
    if (stmt.kind != statement_kind::unformatted) return item_of_other_kind("do_uio");
    const char *context = stmt.f__sequential ? "do_us" : "do_ud";
    if (count == nullptr || length < 0 || (address == nullptr && *count > 0)) [[unlikely]]
        return err__fl(stmt.f__elist->err, bad_call_error, context);
    const int64_t size = int64_t{*count} * length;
    if (size <= 0) return 0;
    if (stmt.f__reading) {
        if (static_cast<uint64_t>(size) > stmt.l_line_length - stmt.l_line_at)
            return err__fl(stmt.f__elist->err, 110, context);
        std::memcpy(address, stmt.l_line + stmt.l_line_at, static_cast<std::size_t>(size));
        stmt.l_line_at += static_cast<std::size_t>(size);
        return 0;
    }
    const int64_t limit = stmt.f__sequential ? int64_t{INT32_MAX} - 2 * record_marker_size
                                             : stmt.f__curunit->recl;
    if (size > limit - (stmt.f__sequential ? stmt.f__recpos - record_marker_size : stmt.f__recpos))
        return err__fl(stmt.f__elist->err, 110, context);
    if (int32_t rc = put_bytes(static_cast<const char *>(address), static_cast<int32_t>(size)))
        return err__fl(stmt.f__elist->err, rc, buffer_failure_context);
    return 0;
}

int32_t e_wsue() {
    if (!stmt.in_statement) return no_statement_error;
    if (other_kind(false, true)) return refuse_other_kind("e_wsue");
    if (stmt.kind != statement_kind::unformatted) return end_quietly();
    end_quietly();
    const auto length = static_cast<uint32_t>(stmt.f__recpos - record_marker_size);
    char marker[record_marker_size];
    put_marker(marker, length);
    if (int32_t rc = put_bytes(marker, record_marker_size))
        return error_rule(stmt.f__elist->err, rc, buffer_failure_context);
    put_marker(out.f__buf, length);
    const int32_t rc = write_record(statement_channel(), out.f__buf,
                                    static_cast<std::size_t>(stmt.f__recpos), false);
    stmt.f__recpos = 0;
    if (rc != 0) return error_rule(stmt.f__elist->err, rc, "e_wsue");
    return 0;
}

int32_t e_wdue() {
    if (!stmt.in_statement) return no_statement_error;
    if (other_kind(false, false)) return refuse_other_kind("e_wdue");
    if (stmt.kind != statement_kind::unformatted) return end_quietly();
    end_quietly();
    unit &u = *stmt.f__curunit;
    // A shorter record is padded with zero bytes.
    if (int32_t rc = put_repeated('\0', int64_t{u.recl} - stmt.f__recpos))
        return error_rule(stmt.f__elist->err, rc, buffer_failure_context);
    int32_t rc = seek_record(u, stmt.f__elist->rec);
    if (rc == 0) rc = write_record(u.stream, out.f__buf, static_cast<std::size_t>(u.recl), false);
    stmt.f__recpos = 0;
    if (rc != 0) return error_rule(stmt.f__elist->err, rc, "e_wdue");
    return 0;
}

namespace {

int32_t end_read(bool sequential, const char *context) {
    if (!stmt.in_statement) return no_statement_error;
    if (other_kind(true, sequential)) return refuse_other_kind(context);
    return end_quietly();
}

}  // namespace

int32_t e_rsue() { return end_read(true, "e_rsue"); }
int32_t e_rdue() { return end_read(false, "e_rdue"); }

}  // namespace recio
