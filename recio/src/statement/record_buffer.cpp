#include "statement/record_buffer.h"

#include <algorithm>

#include "channels/record_limit.h"
#include "host/host.h"

namespace recio {

// Kept out of line: the callers' common paths then save no registers for it.
[[gnu::noinline]] int32_t f__bufadj(statement_record &stmt, int32_t needed, int32_t used) {
    if (stmt.out.held_buflen != 0) return record_limit_error;  // a fixed-length record never grows
    // Index limit holds a longest record's line end; the buffer never passes it.
    const int32_t limit = std::max(statement_record_limit(stmt), record_limit);
    if (needed > limit + 1) return record_limit_error;
    int32_t capacity = stmt.out.f__buf == stmt.out.fixed ? 1024 : stmt.out.f__buflen;
    char *grown = nullptr;
    while (capacity <= needed && capacity <= INT32_MAX / 2) capacity *= 2;
    if (capacity > limit + 2) capacity = limit + 2;  // still more than needed
    if (capacity > needed) grown = static_cast<char *>(host::allocate(static_cast<std::size_t>(capacity)));
    if (grown == nullptr) return 113;
    std::memcpy(grown, stmt.out.f__buf, static_cast<std::size_t>(used));
    if (stmt.out.f__buf != stmt.out.fixed) host::release(stmt.out.f__buf);
    stmt.out.f__buf = grown;
    stmt.out.f__buflen = capacity;
    return 0;
}

int32_t x_putc(statement_record &stmt, int c) {
    if (stmt.f__recpos >= record_limit && stmt.f__recpos >= statement_record_limit(stmt)) return record_limit_error;
    if (stmt.f__recpos >= stmt.out.f__buflen)
        if (int32_t rc = f__bufadj(stmt, stmt.f__recpos, stmt.out.f__buflen)) return rc;
    stmt.out.f__buf[stmt.f__recpos++] = static_cast<char>(c);
    return 0;
}

int32_t put_repeated(statement_record &stmt, char c, int64_t count) {
    if (count <= 0) return 0;
    if (count > int64_t{record_limit} - stmt.f__recpos &&
        count > int64_t{statement_record_limit(stmt)} - stmt.f__recpos)
        return record_limit_error;
    const auto n = static_cast<int32_t>(count);
    if (n > stmt.out.f__buflen - stmt.f__recpos)
        if (int32_t rc = f__bufadj(stmt, stmt.f__recpos + n - 1, stmt.out.f__buflen)) return rc;
    char *const at = stmt.out.f__buf + stmt.f__recpos;
    if (n <= 8) {  // a few, as a move of 1X leaves: cheaper than the call
        for (int32_t i = 0; i < n; ++i) at[i] = c;
    } else {
        std::memset(at, c, static_cast<std::size_t>(n));
    }
    stmt.f__recpos += n;
    return 0;
}

int32_t f__putbuf(statement_record &stmt, int c) {
    if (stmt.f__hiwater > stmt.f__recpos) stmt.f__recpos = stmt.f__hiwater;
    if (c != 0 && put_line_at_once(stmt)) return 0;
    const int32_t length = stmt.f__recpos;
    output_record &out = stmt.out;
    if (out.held_buflen != 0) {
        channel &ch = statement_channel(stmt);
        const auto record_length = static_cast<std::size_t>(out.fixed_length);
        if (ch.kind != channel_kind::memory)
            return write_fixed_file_record(ch, out.f__buf, static_cast<std::size_t>(length), record_length);
        return put_area_record(stmt);
    }
    // A record longer than its unit's RECL is not written.
    if (length > stmt.f__curunit->longest) [[unlikely]]
        return record_limit_error;
    // One byte more than the line: a console record goes out with its line end in one call.
    if (length + 1 >= stmt.out.f__buflen)
        if (int32_t rc = f__bufadj(stmt, length + 1, length)) return rc;
    return write_record(statement_channel(stmt), stmt.out.f__buf, static_cast<std::size_t>(length), c != 0);
}

int32_t x_wSL(statement_record &stmt) {
    const int32_t rc = f__putbuf(stmt, '\n');
    stmt.f__cursor = 0;
    stmt.f__recpos = 0;
    stmt.f__hiwater = 0;
    return rc;
}

void keep_failed_record(statement_record &stmt) {
    if (stmt.out.held_buflen == 0 || stmt.f__reading) return;
    if (stmt.kind != statement_kind::edited && stmt.kind != statement_kind::list) return;
    const int32_t length = stmt.f__hiwater > stmt.f__recpos ? stmt.f__hiwater : stmt.f__recpos;
    if (length > 0) place_in_next_record(statement_channel(stmt), stmt.out.f__buf, static_cast<std::size_t>(length));
}

void release_output_buffer(statement_record &stmt) {
    release_fixed_records(stmt);
    if (stmt.out.f__buf != stmt.out.fixed) host::release(stmt.out.f__buf);
    stmt.out.f__buf = stmt.out.fixed;
    stmt.out.f__buflen = fixed_buffer_size;
}

}  // namespace recio
