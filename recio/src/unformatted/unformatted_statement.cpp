// Unformatted statements. A write collects its record in the output record buffer and
// hands it to the channel whole at its end (a long one goes as its items come, its
// markers set at the end); a read takes its whole record into memory at its start, so
// the end has nothing left to pass over, unless the record is of subrecords or long:
// then its items take their bytes from the file and the end passes over the rest.
#include <cstring>
#include <utility>

#include "channels/channel.h"
#include "channels/record_limit.h"
#include "statement/errors.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"
#include "statement/transfer_start.h"
#include "unformatted/unformatted_io.h"
#include "units/direct_access.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

namespace {

// Whether the unit's markers are most significant byte first.
bool big_markers(const unit &u) { return host_little_endian() == u.swap; }

// The unit's subrecord limit.
int64_t subrecord_limit(const unit &u) {
    const int64_t limit = u.subrecord > 0 ? u.subrecord : default_subrecord;
    return u.marker == 4 && limit > default_subrecord ? default_subrecord : limit;
}


bool turned_length(int32_t length) { return length == 2 || length == 4 || length == 8 || length == 16; }

// Copies count elements of length bytes, each reversed on the way: one pass over them.
void copy_turned(char *to, const char *from, int64_t count, int32_t length) {
    switch (length) {
    case 4:
        for (int64_t i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, from + 4 * i, 4);
            v = (v >> 24) | ((v >> 8) & 0xff00U) | ((v << 8) & 0xff0000U) | (v << 24);
            std::memcpy(to + 4 * i, &v, 4);
        }
        break;
    case 8:
        for (int64_t i = 0; i < count; ++i) {
            uint64_t v;
            std::memcpy(&v, from + 8 * i, 8);
            v = ((v & 0x00000000000000ffULL) << 56) | ((v & 0x000000000000ff00ULL) << 40) |
                ((v & 0x0000000000ff0000ULL) << 24) | ((v & 0x00000000ff000000ULL) << 8) |
                ((v & 0x000000ff00000000ULL) >> 8) | ((v & 0x0000ff0000000000ULL) >> 24) |
                ((v & 0x00ff000000000000ULL) >> 40) | ((v & 0xff00000000000000ULL) >> 56);
            std::memcpy(to + 8 * i, &v, 8);
        }
        break;
    default:
        std::memcpy(to, from, static_cast<std::size_t>(count * length));
        swap_elements(to, count, length);
        break;
    }
}

// Copies size bytes of elements of length bytes, turned where the unit converts.
void copy_elements(char *to, const char *from, int64_t size, int32_t length, bool swap) {
    if (swap && turned_length(length))
        copy_turned(to, from, size / length, length);
    else
        std::memcpy(to, from, static_cast<std::size_t>(size));
}

// put_bytes of elements, turned on the way where the unit converts.
int32_t put_elements(statement_record &stmt, const char *from, int32_t size, int32_t length, bool swap) {
    if (!swap || !turned_length(length)) return put_bytes(stmt, from, size);
    if (size > record_limit - stmt.f__recpos) return record_limit_error;
    if (size > stmt.out.f__buflen - stmt.f__recpos)
        if (int32_t rc = f__bufadj(stmt, stmt.f__recpos + size - 1, stmt.out.f__buflen)) return rc;
    copy_turned(stmt.out.f__buf + stmt.f__recpos, from, size / length, length);
    stmt.f__recpos += size;
    return 0;
}

// Bytes an unformatted write holds before it hands them to the file.
constexpr int32_t spill_size = record_limit;

int32_t write_marker(unit &u, int64_t value) {
    char marker[8];
    put_marker_value(marker, value, u.marker, big_markers(u));
    return write_record(u.stream, marker, static_cast<std::size_t>(u.marker), false);
}

// Sets the marker at offset at, and comes back to where the writing was.
int32_t set_marker(unit &u, int64_t at, int64_t value) {
    const int64_t end = channel_position(u.stream);
    if (int32_t rc = channel_seek(u.stream, at)) return rc;
    if (int32_t rc = write_marker(u, value)) return rc;
    return channel_seek(u.stream, end);
}

// Hands the bytes the buffer holds of the record in progress to the file.
int32_t spill(statement_record &stmt, unit &u) {
    char *data = stmt.out.f__buf;
    int64_t left = stmt.f__recpos;
    stmt.f__recpos = 0;
    if (u.stream.keeps_length)
        return left > 0 ? write_record(u.stream, data, static_cast<std::size_t>(left), false) : 0;
    if (!stmt.spilling.spilled) {
        if (u.stream.kind != channel_kind::file || !channel_can_seek(u.stream)) return record_limit_error;
        const int64_t at = channel_position(u.stream);
        stmt.spilling = long_record{true, at, at, 0, false};
        std::memset(data, 0, static_cast<std::size_t>(u.marker));  // the head, set at the end
        if (int32_t rc = write_record(u.stream, data, static_cast<std::size_t>(u.marker), false)) return rc;
        data += u.marker;
        left -= u.marker;
    }
    const int64_t limit = subrecord_limit(u);
    while (left > 0) {
        if (stmt.spilling.done == limit) {
            // More comes: the full subrecord has another after it.
            if (int32_t rc = set_marker(u, stmt.spilling.head, -limit)) return rc;
            if (int32_t rc = write_marker(u, stmt.spilling.continued ? -limit : limit)) return rc;
            stmt.spilling.head = channel_position(u.stream);
            stmt.spilling.done = 0;
            stmt.spilling.continued = true;
            if (int32_t rc = write_marker(u, 0)) return rc;
        }
        const int64_t piece = left < limit - stmt.spilling.done ? left : limit - stmt.spilling.done;
        if (int32_t rc = write_record(u.stream, data, static_cast<std::size_t>(piece), false)) return rc;
        data += piece;
        left -= piece;
        stmt.spilling.done += piece;
    }
    return 0;
}

// The end of a spilled record: the rest, then the last subrecord's markers.
int32_t finish_spilled(statement_record &stmt, unit &u) {
    if (int32_t rc = spill(stmt, u)) return rc;
    stmt.spilling.spilled = false;
    const int64_t n = stmt.spilling.done;
    if (int32_t rc = set_marker(u, stmt.spilling.head, n)) return rc;
    return write_marker(u, stmt.spilling.continued ? -n : n);
}

// A spilled record that fails is cut off the file: nothing of it stays.
void drop_spilled(statement_record &stmt, unit &u) {
    if (!stmt.spilling.spilled) return;
    stmt.spilling.spilled = false;
    if (channel_seek(u.stream, stmt.spilling.first_head) == 0) channel_cut(u.stream);
}

// A write item that the buffer cannot hold: the buffer goes to the file as it fills,
// in whole elements where they are turned.
int32_t put_long_item(statement_record &stmt, unit &u, const char *from, int64_t size, int32_t length) {
    const int32_t step = u.swap && turned_length(length) ? length : 1;
    while (size > 0) {
        int64_t piece = spill_size - stmt.f__recpos;
        if (piece > size) piece = size;
        piece -= piece % step;
        if (piece == 0) {
            if (int32_t rc = spill(stmt, u)) return rc;
            continue;
        }
        if (int32_t rc = put_elements(stmt, from, static_cast<int32_t>(piece), step, step > 1)) return rc;
        from += piece;
        size -= piece;
    }
    return 0;
}

// The start of every unformatted statement, up to the switch of direction.
int32_t start_unformatted(statement_record &stmt, cilist *a, bool reading, bool sequential) {
    begin_transfer(stmt);
    if (a == nullptr) [[unlikely]]
        return start_without_list(stmt);
    stmt.f__reading = reading;
    stmt.f__sequential = sequential;
    stmt.f__formatted = false;
    stmt.f__external = true;
    stmt.f__fmtbuf = nullptr;
    stmt.f__elist = a;
    stmt.f__recpos = 0;
    stmt.f__hiwater = 0;
    stmt.f__cursor = 0;
    const int32_t checked = sequential ? check_unit(stmt, a, file_access::sequential, file_form::unformatted, "sue")
                                       : check_unit(stmt, a, file_access::direct, file_form::unformatted, "due");
    if (checked != 0) return checked;
    unit &u = *stmt.f__curunit;
    if (reading) {
        if (u.last_op != last_operation::read)
            if (int32_t rc = f__nowreading(&u)) return error_rule(stmt, a->err, rc, "read start");
    } else if (u.last_op != last_operation::written) {
        if (int32_t rc = f__nowwriting(&u)) return error_rule(stmt, a->err, rc, "write start");
    }
    return 0;
}

// Makes length bytes at data the record that the items read.
void hold_record(statement_record &stmt, const char *data, std::size_t length) {
    stmt.l_line = data;
    stmt.l_line_length = length;
    stmt.l_line_at = 0;
    stmt.kind = statement_kind::unformatted;
}

// A record cut short by the end of the file ends the reading there: end of file.
int32_t take_failed(statement_record &stmt, cilist *a, unit &u, int32_t rc, const char *context) {
    if (rc > 0) return error_rule(stmt, a->err, rc, context);
    u.at_end = true;
    return error_rule(stmt, a->end, -1, context);
}

// True when an end of this direction and access must refuse the statement in
// progress: it is of another kind, and has not failed.
bool other_kind(statement_record &stmt, bool reading, bool sequential) {
    return stmt.kind != statement_kind::none &&
           !statement_is(stmt, statement_kind::unformatted, reading, sequential, true);
}

// The end of every statement after a failure (its code again), and of reads.
int32_t end_quietly(statement_record &stmt) {
    f__init = init_done;
    stmt.in_statement = false;
    const bool failed = stmt.kind != statement_kind::unformatted;
    stmt.kind = statement_kind::none;
    return failed ? stmt.failed_code : 0;
}

}  // namespace

namespace {

// A stream statement starts at byte rec (POS=), when given, else where the last ended.
int32_t stream_start(statement_record &stmt, cilist *a, unit &u) {
    if (a->rec > 0)
        if (int32_t rc = channel_seek(u.stream, int64_t{a->rec} - 1)) return error_rule(stmt, a->err, rc, "stream");
    stmt.f__recpos = 0;
    stmt.l_line = nullptr;
    stmt.l_line_length = stmt.l_line_at = 0;
    stmt.kind = statement_kind::unformatted;
    return 0;
}

}  // namespace

int32_t s_wsue(cilist *a, statement_record &stmt) {
    stmt.spilling.spilled = false;
    if (int32_t rc = start_unformatted(stmt, a, false, true)) return rc;
    if (stmt.f__curunit->stream.keeps_length) return stream_start(stmt, a, *stmt.f__curunit);
    stmt.f__recpos = stmt.f__curunit->marker;  // room for the leading marker
    stmt.kind = statement_kind::unformatted;
    return 0;
}

int32_t s_wdue(cilist *a, statement_record &stmt) {
    if (int32_t rc = start_unformatted(stmt, a, false, false)) return rc;
    stmt.kind = statement_kind::unformatted;
    return 0;
}

namespace {

// Reads the leading marker of the next subrecord into value.
int32_t take_marker(statement_record &stmt, unit &u, int64_t &value) {
    const char *data;
    std::size_t got;
    if (int32_t rc = take_bytes(u.stream, stmt.areas, u.marker, data, got)) return rc;
    value = get_marker_value(data, u.marker, big_markers(u));
    return 0;
}

// A length (with its trailing marker) that the rest of the file cannot hold, known at
// once where the file has a size (from a pipe the bytes are read as they come).
bool beyond_file(const unit &u, uint64_t length) {
    const int64_t left = length > channel_buffer_size ? bytes_left(u.stream) : -1;
    return left >= 0 && length + static_cast<uint64_t>(u.marker) > static_cast<uint64_t>(left);
}

// A length the file cannot hold, or one that memory cannot.
bool impossible_length(const unit &u, uint64_t length) {
    return length > static_cast<uint64_t>(INT32_MAX) - 16 || beyond_file(u, length);
}

// A record of subrecords, or one longer than this, is read as its items come, straight
// into the program's variables: it is never held whole, so it may have any length.
constexpr int64_t streamed_length = int64_t{1} << 24;


// Takes the trailing marker of the current subrecord and, where another follows, the
// leading marker of the next one: 0, -1 at the end of the file, or an error number.
int32_t next_subrecord(statement_record &stmt, unit &u) {
    const char *data;
    std::size_t got;
    const std::size_t m = u.marker;
    if (int32_t rc = take_bytes(u.stream, stmt.areas, stmt.streaming.more ? 2 * m : m, data, got)) return rc;
    if (stmt.streaming.more) {
        const int64_t value = get_marker_value(data + m, u.marker, big_markers(u));
        stmt.streaming.left = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        stmt.streaming.more = value < 0;
    } else {
        stmt.streaming.active = false;
    }
    return 0;
}

// Passes over what the streamed record still holds, its markers included: 0, -1 at the
// end of the file, or an error number; the record is done with either way.
int32_t pass_over_streamed(statement_record &stmt, unit &u) {
    int32_t rc = 0;
    while (stmt.streaming.active && rc == 0) {
        if (stmt.streaming.left > channel_buffer_size && channel_can_seek(u.stream)) {
            rc = channel_seek(u.stream, channel_position(u.stream) + static_cast<int64_t>(stmt.streaming.left));
            stmt.streaming.left = 0;
        }
        while (stmt.streaming.left > 0 && rc == 0) {
            const std::size_t step = stmt.streaming.left < channel_buffer_size ? static_cast<std::size_t>(stmt.streaming.left)
                                                                          : channel_buffer_size;
            const char *data;
            std::size_t got;
            rc = take_bytes(u.stream, stmt.areas, step, data, got);
            stmt.streaming.left -= got;
        }
        if (rc == 0) rc = next_subrecord(stmt, u);
    }
    stmt.streaming.active = false;
    u.stream.record_start = stmt.streaming.start;
    if (rc < 0) u.at_end = true;
    return rc;
}

// The failure of a streamed item: the record is given up, the unit left at its end of
// file (-1) or where the failure left it.
int32_t streamed_failure(statement_record &stmt, unit &u, int32_t rc, const char *context) {
    stmt.streaming.active = false;
    if (rc < 0) u.at_end = true;
    return rc < 0 ? err__fl(stmt, stmt.f__elist->end, -1, context) : err__fl(stmt, stmt.f__elist->err, rc, context);
}

// A read item of a streamed record: size bytes into to, from as many subrecords as
// they lie in, then turned where the unit converts.
int32_t streamed_item(statement_record &stmt, char *to, int64_t count, int32_t length, const char *context) {
    unit &u = *stmt.f__curunit;
    char *const first = to;
    auto want = static_cast<uint64_t>(count * length);
    while (want > 0) {
        if (stmt.streaming.left == 0) {
            if (!stmt.streaming.more) {  // past the record: the unit is left at the next one
                const int32_t rc = pass_over_streamed(stmt, u);
                return streamed_failure(stmt, u, rc != 0 ? rc : 110, context);
            }
            if (int32_t rc = next_subrecord(stmt, u)) return streamed_failure(stmt, u, rc, context);
            continue;
        }
        const std::size_t step = static_cast<std::size_t>(want < stmt.streaming.left ? want : stmt.streaming.left);
        std::size_t got;
        if (int32_t rc = take_bytes_into(u.stream, to, step, got)) return streamed_failure(stmt, u, rc, context);
        to += step;
        want -= step;
        stmt.streaming.left -= step;
    }
    if (u.swap) swap_elements(first, count, length);
    return 0;
}

}  // namespace

int32_t s_rsue(cilist *a, statement_record &stmt) {
    stmt.streaming.active = false;
    if (int32_t rc = start_unformatted(stmt, a, true, true)) return rc;
    unit &u = *stmt.f__curunit;
    if (u.stream.keeps_length) return stream_start(stmt, a, u);
    if (u.at_end) return error_rule(stmt, a->end, -1, "read start");
    int64_t value = 0;
    if (int32_t rc = take_marker(stmt, u, value)) return take_failed(stmt, a, u, rc, "s_rsue");
    const int64_t record_start = u.stream.record_start;
    if (value < 0 || value > streamed_length) {
        const uint64_t length = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        if (beyond_file(u, length)) return take_failed(stmt, a, u, -1, "s_rsue");
        stmt.streaming = streamed_record{true, length, value < 0, record_start};
        u.stream.record_start = record_start;
        hold_record(stmt, nullptr, 0);
        return 0;
    }
    const auto length = static_cast<std::size_t>(value);
    if (impossible_length(u, static_cast<uint64_t>(value))) return take_failed(stmt, a, u, -1, "s_rsue");
    // The data and the trailing marker come in one piece.
    const char *data;
    std::size_t got;
    if (int32_t rc = take_bytes(u.stream, stmt.areas, length + u.marker, data, got))
        return take_failed(stmt, a, u, rc, "s_rsue");
    u.stream.record_start = record_start;
    hold_record(stmt, data, length);
    return 0;
}

int32_t s_rdue(cilist *a, statement_record &stmt) {
    stmt.streaming.active = false;
    if (int32_t rc = start_unformatted(stmt, a, true, false)) return rc;
    unit &u = *stmt.f__curunit;
    u.at_end = false;
    if (int32_t rc = seek_record(u, a->rec)) return error_rule(stmt, a->err, rc, "s_rdue");
    const char *data;
    std::size_t got;
    // A record beyond the end of the file is end of file, never stale bytes.
    if (int32_t rc = take_bytes(u.stream, stmt.areas, static_cast<std::size_t>(u.recl), data, got))
        return take_failed(stmt, a, u, rc, "s_rdue");
    hold_record(stmt, data, static_cast<std::size_t>(u.recl));
    return 0;
}

int32_t do_uio(const int32_t *count, void *address, int32_t length, statement_record &stmt) {
    if (!stmt.in_statement) return no_statement_error;
    if (stmt.kind != statement_kind::unformatted) return item_of_other_kind(stmt, "do_uio");
    const char *context = stmt.f__sequential ? "do_us" : "do_ud";
    if (count == nullptr || length < 0 || (address == nullptr && *count > 0)) [[unlikely]] {
        if (stmt.streaming.active) pass_over_streamed(stmt, *stmt.f__curunit);
        return err__fl(stmt, stmt.f__elist->err, bad_call_error, context);
    }
    const int64_t size = int64_t{*count} * length;
    if (size <= 0) return 0;
    if (stmt.streaming.active && stmt.f__reading) [[unlikely]]
        return streamed_item(stmt, static_cast<char *>(address), *count, length, context);
    if (stmt.f__reading && stmt.f__curunit->stream.keeps_length) {
        // A stream item takes its bytes from the file as they come.
        std::size_t got;
        if (int32_t rc = take_bytes_into(stmt.f__curunit->stream, static_cast<char *>(address),
                                         static_cast<std::size_t>(size), got))
            return rc < 0 ? err__fl(stmt, stmt.f__elist->end, -1, context) : err__fl(stmt, stmt.f__elist->err, rc, context);
        if (stmt.f__curunit->swap) swap_elements(static_cast<char *>(address), *count, length);
        return 0;
    }
    if (stmt.f__reading) {
        if (static_cast<uint64_t>(size) > stmt.l_line_length - stmt.l_line_at)
            return err__fl(stmt, stmt.f__elist->err, 110, context);
        copy_elements(static_cast<char *>(address), stmt.l_line + stmt.l_line_at, size, length,
                      stmt.f__curunit->swap);
        stmt.l_line_at += static_cast<std::size_t>(size);
        return 0;
    }
    if (stmt.f__sequential && size > spill_size - stmt.f__recpos) {
        unit &u = *stmt.f__curunit;
        if (int32_t rc = put_long_item(stmt, u, static_cast<const char *>(address), size, length)) {
            drop_spilled(stmt, u);
            return err__fl(stmt, stmt.f__elist->err, rc, context);
        }
        return 0;
    }
    if (!stmt.f__sequential && size > stmt.f__curunit->recl - stmt.f__recpos)
        return err__fl(stmt, stmt.f__elist->err, 110, context);
    if (int32_t rc = put_elements(stmt, static_cast<const char *>(address), static_cast<int32_t>(size), length,
                                  stmt.f__curunit->swap))
        return err__fl(stmt, stmt.f__elist->err, rc, buffer_failure_context);
    return 0;
}

namespace {

// Writes a record longer than the unit's subrecord limit as its subrecords, each
// leading marker but the last negative and each trailing one but the first.
int32_t write_subrecords(unit &u, char *data, int64_t length, int64_t limit) {
    const int m = u.marker;
    const bool big = big_markers(u);
    char markers[16];
    int64_t done = 0;
    put_marker_value(markers, -limit, m, big);
    if (int32_t rc = write_record(u.stream, markers, static_cast<std::size_t>(m), false)) return rc;
    while (done < length) {
        const int64_t piece = length - done < limit ? length - done : limit;
        if (int32_t rc = write_record(u.stream, data + done, static_cast<std::size_t>(piece), false)) return rc;
        put_marker_value(markers, done > 0 ? -piece : piece, m, big);
        done += piece;
        std::size_t marker_bytes = static_cast<std::size_t>(m);
        if (done < length) {
            const int64_t next = length - done < limit ? length - done : limit;
            put_marker_value(markers + m, done + next < length ? -next : next, m, big);
            marker_bytes += static_cast<std::size_t>(m);
        }
        if (int32_t rc = write_record(u.stream, markers, marker_bytes, false)) return rc;
    }
    return 0;
}

}  // namespace

int32_t e_wsue(statement_record &stmt) {
    const statement_end_guard release_unit(stmt);
    if (!stmt.in_statement) return no_statement_error;
    if (other_kind(stmt, false, true)) return refuse_other_kind(stmt, "e_wsue");
    if (stmt.kind != statement_kind::unformatted) {
        if (stmt.spilling.spilled) drop_spilled(stmt, *stmt.f__curunit);
        return end_quietly(stmt);
    }
    end_quietly(stmt);
    unit &u = *stmt.f__curunit;
    if (stmt.spilling.spilled) {
        const int32_t rc = finish_spilled(stmt, u);
        stmt.f__recpos = 0;
        if (rc != 0) {
            drop_spilled(stmt, u);
            return error_rule(stmt, stmt.f__elist->err, rc, "e_wsue");
        }
        return 0;
    }
    if (u.stream.keeps_length) {
        const int32_t rc = write_record(u.stream, stmt.out.f__buf, static_cast<std::size_t>(stmt.f__recpos), false);
        stmt.f__recpos = 0;
        return rc != 0 ? error_rule(stmt, stmt.f__elist->err, rc, "e_wsue") : 0;
    }
    const int m = u.marker;
    const int64_t length = stmt.f__recpos - m;
    const int64_t limit = subrecord_limit(u);
    if (length > limit) {
        const int32_t rc = write_subrecords(u, stmt.out.f__buf + m, length, limit);
        stmt.f__recpos = 0;
        if (rc != 0) return error_rule(stmt, stmt.f__elist->err, rc, "e_wsue");
        return 0;
    }
    char marker[16];
    put_marker_value(marker, length, m, big_markers(u));
    if (int32_t rc = put_bytes(stmt, marker, m))
        return error_rule(stmt, stmt.f__elist->err, rc, buffer_failure_context);
    std::memcpy(stmt.out.f__buf, marker, static_cast<std::size_t>(m));
    const int32_t rc = write_record(statement_channel(stmt), stmt.out.f__buf,
                                    static_cast<std::size_t>(stmt.f__recpos), false);
    stmt.f__recpos = 0;
    if (rc != 0) return error_rule(stmt, stmt.f__elist->err, rc, "e_wsue");
    return 0;
}

int32_t e_wdue(statement_record &stmt) {
    const statement_end_guard release_unit(stmt);
    if (!stmt.in_statement) return no_statement_error;
    if (other_kind(stmt, false, false)) return refuse_other_kind(stmt, "e_wdue");
    if (stmt.kind != statement_kind::unformatted) return end_quietly(stmt);
    end_quietly(stmt);
    unit &u = *stmt.f__curunit;
    // A shorter record is padded with zero bytes.
    if (int32_t rc = put_repeated(stmt, '\0', int64_t{u.recl} - stmt.f__recpos))
        return error_rule(stmt, stmt.f__elist->err, rc, buffer_failure_context);
    int32_t rc = seek_record(u, stmt.f__elist->rec);
    if (rc == 0) rc = write_record(u.stream, stmt.out.f__buf, static_cast<std::size_t>(u.recl), false);
    stmt.f__recpos = 0;
    if (rc != 0) return error_rule(stmt, stmt.f__elist->err, rc, "e_wdue");
    return 0;
}

namespace {

int32_t end_read(statement_record &stmt, bool sequential, const char *context) {
    const statement_end_guard release_unit(stmt);
    if (!stmt.in_statement) return no_statement_error;
    if (other_kind(stmt, true, sequential)) return refuse_other_kind(stmt, context);
    if (stmt.streaming.active && stmt.kind == statement_kind::unformatted) {
        const int32_t rc = pass_over_streamed(stmt, *stmt.f__curunit);
        end_quietly(stmt);
        if (rc < 0) return error_rule(stmt, stmt.f__elist->end, -1, context);
        if (rc > 0) return error_rule(stmt, stmt.f__elist->err, rc, context);
        return 0;
    }
    return end_quietly(stmt);
}

}  // namespace

void swap_elements(char *data, int64_t count, int32_t length) {
    // Only the lengths of numbers are reversed: a text goes as elements of one byte.
    switch (length) {
    case 2:
        for (int64_t i = 0; i < count; ++i) std::swap(data[2 * i], data[2 * i + 1]);
        break;
    case 4:
        for (int64_t i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, data + 4 * i, 4);
            v = (v >> 24) | ((v >> 8) & 0xff00U) | ((v << 8) & 0xff0000U) | (v << 24);
            std::memcpy(data + 4 * i, &v, 4);
        }
        break;
    case 8:
        for (int64_t i = 0; i < count; ++i) {
            uint64_t v;
            std::memcpy(&v, data + 8 * i, 8);
            v = ((v & 0x00000000000000ffULL) << 56) | ((v & 0x000000000000ff00ULL) << 40) |
                ((v & 0x0000000000ff0000ULL) << 24) | ((v & 0x00000000ff000000ULL) << 8) |
                ((v & 0x000000ff00000000ULL) >> 8) | ((v & 0x0000ff0000000000ULL) >> 24) |
                ((v & 0x00ff000000000000ULL) >> 40) | ((v & 0xff00000000000000ULL) >> 56);
            std::memcpy(data + 8 * i, &v, 8);
        }
        break;
    case 16:
        for (int64_t i = 0; i < count; ++i)
            for (int j = 0; j < 8; ++j) std::swap(data[16 * i + j], data[16 * i + 15 - j]);
        break;
    default:
        break;
    }
}

int32_t e_rsue(statement_record &stmt) { return end_read(stmt, true, "e_rsue"); }
int32_t e_rdue(statement_record &stmt) { return end_read(stmt, false, "e_rdue"); }

}  // namespace recio
