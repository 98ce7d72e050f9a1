// BACKSPACE: a sequential unit moves to the start of the record before its position.
// A formatted record is found by the line end before it, an unformatted one through
// the length marker behind it.
#include <cstring>

#include "channels/channel.h"
#include "channels/record_markers.h"
#include "statement/errors.h"
#include "statement/statement.h"
#include "units/file_queries.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

namespace {

// Bytes looked at per step of the search for a line end.
constexpr int64_t search_step = 4096;

// Reads the bytes [from, to) of the channel's file into view; 0 or an error number.
int32_t bytes_at(statement_record &stmt, channel &ch, int64_t from, int64_t to, const char *&view) {
    if (int32_t rc = channel_seek(ch, from)) return rc;
    std::size_t got;
    const int32_t rc = take_bytes(ch, stmt.areas, static_cast<std::size_t>(to - from), view, got);
    return rc < 0 ? 106 : rc;  // the file is shorter than its own position
}

// The start of the line that ends at position p (its line end included, if any).
int32_t line_start(statement_record &stmt, channel &ch, int64_t p, int64_t &start) {
    const char *view;
    if (int32_t rc = bytes_at(stmt, ch, p - 1, p, view)) return rc;
    int64_t end = view[0] == '\n' ? p - 1 : p;
    start = 0;
    while (end > 0) {
        const int64_t from = end - search_step > 0 ? end - search_step : 0;
        if (int32_t rc = bytes_at(stmt, ch, from, end, view)) return rc;
        for (int64_t i = end - from; i > 0; --i) {
            if (view[i - 1] == '\n') {
                start = from + i;
                return 0;
            }
        }
        end = from;
    }
    return 0;
}

// The start of the unformatted record that ends at position p: back over its
// subrecords while a trailing marker says its subrecord continues another.
int32_t marked_start(statement_record &stmt, const unit &u, channel &ch, int64_t p, int64_t &start) {
    const int m = u.marker;
    const bool big = host_little_endian() == u.swap;
    for (;;) {
        if (p < 2 * m) return 106;
        const char *view;
        if (int32_t rc = bytes_at(stmt, ch, p - m, p, view)) return rc;
        const int64_t value = get_marker_value(view, m, big);
        const uint64_t length = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
        if (length > static_cast<uint64_t>(p - 2 * m)) return 106;
        p -= 2 * m + static_cast<int64_t>(length);
        if (value >= 0) break;
    }
    start = p;
    return 0;
}

}  // namespace

int32_t f_back(alist *a, statement_record &stmt) {
    if (a == nullptr) return missing_list_error;
    if (f__init & init_busy) return refuse_during_statement(stmt, a->err, "I/O recursion");
    if (!valid_unit(a->unit)) return illegal_unit(stmt, a->err, a->unit, "backspace");
    unit &b = unit_at(a->unit);
    const unit_guard held(stmt, b);
    if (!b.connected()) return 0;
    stmt.f__curunit = &b;
    if (b.recl > 0) return error_rule(stmt, a->err, 104, "backspace");
    // Bytes of a stream have no records to go back over.
    if (b.stream.keeps_length) return error_rule(stmt, a->err, 106, "backspace");
    // A console unit keeps no record offsets, and a pipe cannot go back.
    if (!b.seekable || b.name == nullptr || !channel_can_seek(b.stream))
        return error_rule(stmt, a->err, 106, "backspace");
    // After end of file the unit goes back before the end, where the last record ended.
    if (b.at_end) {
        b.at_end = false;
        return 0;
    }
    const bool written = b.last_op == last_operation::written;
    if (written)
        if (int32_t rc = t_runc(stmt, a)) return rc;
    // A file written anew after a rewind is open for writing only; the search reads.
    if (!(b.rw & 1))
        if (int32_t rc = f__nowreading(&b)) return error_rule(stmt, a->err, rc, "backspace");
    const int64_t p = channel_position(b.stream);
    int64_t start = 0;
    if (p > 0) {
        const int32_t rc = b.formatted ? line_start(stmt, b.stream, p, start) : marked_start(stmt, b, b.stream, p, start);
        if (rc != 0) return error_rule(stmt, a->err, rc, "backspace");
    }
    if (int32_t rc = channel_seek(b.stream, start)) return error_rule(stmt, a->err, rc, "backspace");
    // The records behind stay: a later CLOSE must not cut the file here.
    // A unit that only writes stays refused to reads.
    if (written) b.last_op = b.action == unit_action::write ? last_operation::none_write_only : last_operation::read;
    return 0;
}

}  // namespace recio
