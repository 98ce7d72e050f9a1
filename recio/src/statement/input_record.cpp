// The current input record of a statement: the next one from the unit's channel, and
// the pass over the rest of it. Free-format, edited, internal and direct reads share it.
#include "statement/input_record.h"

#include "channels/record_limit.h"
#include "statement/statement.h"
#include "units/direct_access.h"

namespace recio {

namespace {

// The line a statement stands in after a record that could not be read: only its line
// end is left, so the statement's end passes over nothing more. The zero bytes after it
// are there for scanners that read whole words.
constexpr char failed_record[16] = {'\n'};

}  // namespace

bool next_line(statement_record &stmt) {
    stmt.l_line_at = stmt.l_line_length = 0;
    if (stmt.f__curunit->at_end) return false;
    record_view record;
    // A direct record has the unit's length and no line end.
    channel &ch = statement_channel(stmt);
    const auto recl = static_cast<std::size_t>(stmt.f__curunit->recl);
    const int32_t rc = direct_records(stmt)                   ? read_fixed_record(ch, stmt.areas, recl, record)
                       : read_buffered_record(ch, record) ? 0
                                                          : read_record(ch, stmt.areas, record);
    if (rc == 0) {
        stmt.l_line = record.data;
        stmt.l_line_length = record.length + (record.terminated ? 1 : 0);
        stmt.l_line_limit = record.limit;
        return true;
    }
    if (rc < 0) {
        stmt.f__curunit->at_end = true;
        stmt.l_eof = true;
    } else {
        stmt.l_read_error = rc;
        stmt.l_line = failed_record;
        stmt.l_line_length = 1;
        stmt.l_line_limit = failed_record + sizeof failed_record;
    }
    return false;
}

int32_t read_failure(statement_record &stmt) {
    const int32_t code = stmt.l_read_error;
    stmt.l_read_error = 0;
    return code != 0 ? code : -1;
}

int32_t skip_line(statement_record &stmt) {
    for (;;) {
        if (stmt.l_line_at < stmt.l_line_length) {
            const bool ended = stmt.l_line[stmt.l_line_length - 1] == '\n';
            stmt.l_line_at = stmt.l_line_length;
            if (ended) return 0;
        }
        if (!next_line(stmt)) {
            // A record past the limit has been passed over by its channel: none of its
            // characters is needed here.
            if (stmt.l_read_error == record_limit_error) {
                stmt.l_read_error = 0;
                continue;
            }
            return read_failure(stmt);
        }
    }
}

}  // namespace recio
