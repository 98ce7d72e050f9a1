// Free-format input: the records of the unit and the item operation.
#include <cstring>

#include "free_format/list_io.h"
#include "free_format/list_scan.h"
#include "statement/errors.h"
#include "text/decimal_scan.h"
#include "units/direct_access.h"

namespace recio {

namespace {

// The most negative integer of a target that a value outside its range becomes.
int64_t integer_of(const list_value &value, int64_t least, int64_t most) {
    if (value.is_integer) {
        if (value.overflow || value.integer < least || value.integer > most) return least;
        return value.integer;
    }
    // A real value is truncated toward zero.
    const double x = value.part[0];
    if (x > static_cast<double>(least) - 1.0 && x < static_cast<double>(most) + 1.0)
        return static_cast<int64_t>(x);
    return least;
}

double real_of(const list_value &value) {
    if (value.is_integer && !value.overflow) return static_cast<double>(value.integer);
    return value.part[0];
}

// Stores the current value into one target of its type.
void store_value(char *address, int32_t type) {
    if (type == RECIO_TYPE_INTEGER) {
        const auto v = static_cast<int32_t>(integer_of(stmt.f__lx, INT32_MIN, INT32_MAX));
        std::memcpy(address, &v, sizeof v);
    } else {
        const double v = real_of(stmt.f__lx);
        std::memcpy(address, &v, sizeof v);
    }
}

}  // namespace

bool next_line() {
    stmt.l_line_at = stmt.l_line_length = 0;
    if (stmt.f__curunit->at_end) return false;
    record_view record;
    // A direct record has the unit's length and no line end.
    const int32_t rc = direct_records()
                           ? read_fixed_record(statement_channel(),
                                               static_cast<std::size_t>(stmt.f__curunit->recl), record)
                           : read_record(statement_channel(), record);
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
    }
    return false;
}

int skip_line() {
    for (;;) {
        if (stmt.l_line_at < stmt.l_line_length) {
            const bool ended = stmt.l_line[stmt.l_line_length - 1] == '\n';
            stmt.l_line_at = stmt.l_line_length;
            if (ended) return 0;
        }
        if (!next_line()) return -1;
    }
}

int32_t l_read(int32_t count, char *address, int32_t length, int32_t type) {
    if (type != RECIO_TYPE_INTEGER && type != RECIO_TYPE_DOUBLE)
        return err__fl(stmt.f__elist->err, 117, "list in");
    const bool integer_mode = type == RECIO_TYPE_INTEGER;
    line_cursor in;
    for (int32_t i = 0; i < count; ++i, address += length) {
        if (stmt.f__lquit) break;
        if (stmt.l_eof) {
            in.sync();
            return error_rule(stmt.f__elist->end, -1, "list in");
        }
        bool scan = true;       // the value is still to be scanned
        bool separator = true;  // a separator after the value is still to be passed
        if (stmt.f__lcount == 0) {
            stmt.f__ltype = 0;
            int c;
            do c = in.get();
            while (c == ' ' || c == '\t' || c == '\n');
            if (c == '/') {
                stmt.f__lquit = true;
                scan = separator = false;
            } else if (c == ',') {
                stmt.f__lcount = 1;  // a null value
                scan = separator = false;
            } else if (c == EOF) {
                in.sync();
                return error_rule(stmt.f__elist->end, -1, "list in");
            } else {
                in.unget(c);
                // Most values are plain numbers, read straight from the line.
                list_value &value = stmt.f__lx;
                if (const char *after = scan_common_value(in.position(), in.end(), in.limit(),
                                                          integer_mode, value.part[0], value.integer)) {
                    value.is_integer = integer_mode;
                    value.overflow = false;
                    in.move_to(after);
                    stmt.f__lcount = 1;
                    stmt.f__ltype = 3;
                    scan = false;
                }
            }
        }
        if (scan) {
            line_cursor general = in;  // a copy: in never escapes, so it stays in registers
            const int32_t rc = scan_value(general, false, integer_mode);
            in = general;
            if (rc != 0) return rc;
        }
        if (separator) {
            // Blanks and tabs after the value, then one comma as its separator; a line
            // end stays for the next element or the read end.
            int c;
            do c = in.get();
            while (c == ' ' || c == '\t');
            if (c != ',' || stmt.f__lcount > 1) in.unget(c);
        }
        if (stmt.f__lquit) break;
        if (stmt.l_read_error != 0) {
            const int32_t code = stmt.l_read_error;
            stmt.l_read_error = 0;
            in.sync();
            return err__fl(stmt.f__elist->err, code, "list in");
        }
        if (stmt.f__ltype != 0) store_value(address, type);
        if (stmt.f__lcount > 0) --stmt.f__lcount;
    }
    in.sync();
    return 0;
}

}  // namespace recio
