// Free-format input: the read start, the item operation and the read end.
#include <cerrno>
#include <cstring>

#include "errors.h"
#include "list_io.h"
#include "list_scan.h"
#include "list_scan_common.h"
#include "platform.h"
#include "units.h"

namespace recio {

namespace {

// Passes over the rest of the current line, its line end included: 0, or -1 when end
// of file (or a read error) came first.
int skip_line() {
    for (;;) {
        if (l_line_at < l_line_length) {
            bool ended = l_line[l_line_length - 1] == '\n';
            l_line_at = l_line_length;
            if (ended) return 0;
        }
        if (!next_line()) return -1;
    }
}

// Stores the current value into one target: an integer target gets it truncated toward
// zero, or the most negative integer when that lies outside the 32-bit range.
void store_value(char *address, int32_t type) {
    if (type == RECIO_TYPE_INTEGER) {
        double x = f__lx;
        int32_t value = (x > -2147483649.0 && x < 2147483648.0) ? static_cast<int32_t>(x)
                                                                 : INT32_MIN;
        std::memcpy(address, &value, sizeof value);
    } else {
        std::memcpy(address, &f__lx, sizeof f__lx);
    }
}

}  // namespace

bool next_line() {
    l_line_at = l_line_length = 0;
    if (f__curunit->at_end) return false;
    const char *limit;
    if (const char *line = platform::buffered_line(f__cf, &l_line_length, &limit)) {
        l_line = line;
        l_line_limit = limit;
        return true;
    }
    const std::size_t capacity = l_line_buffer_capacity;
    errno = 0;  // so that a failed read reports its own cause, not an older one
    long length = platform::read_line(f__cf, &l_line_buffer, &l_line_buffer_capacity);
    l_line = l_line_limit = l_line_buffer;
    if (length > 0) {
        l_line_length = static_cast<std::size_t>(length);
        l_line_limit = l_line_buffer + l_line_buffer_capacity;
        // The scanner reads whole words up to the buffer's end: the bytes after the
        // line's zero byte are never left undefined.
        if (l_line_buffer_capacity != capacity)
            std::memset(l_line_buffer + length, 0, l_line_buffer_capacity - l_line_length);
        return true;
    }
    if (std::feof(f__cf)) {
        f__curunit->at_end = true;
        l_eof = true;
    } else {
        l_read_error = errno != 0 ? errno : EIO;
    }
    return false;
}

int32_t s_rsle(cilist *a) {
    f__reading = true;
    f__sequential = true;
    f__formatted = true;
    f__external = true;
    if (int32_t rc = c_le(a)) return rc;
    f__lioproc = l_read;
    f__lquit = false;
    f__lcount = 0;
    l_eof = false;
    if (f__curunit->last_op != 0 && f__nowreading(f__curunit) != 0)
        return error_rule(a->err, errno, "read start");
    f__cf = f__curunit->stream;
    if (f__curunit->at_end) return error_rule(a->end, -1, "read start");
    l_getc = t_getc;
    l_ungetc = t_ungetc;
    l_line = l_line_limit = l_line_buffer;  // no line yet
    l_line_at = l_line_length = 0;
    l_read_error = 0;
    f__doend = skip_line;  // after an error the rest of the line is passed over
    return 0;
}

int32_t l_read(int32_t count, char *address, int32_t length, int32_t type) {
    if (type != RECIO_TYPE_INTEGER && type != RECIO_TYPE_DOUBLE)
        return err__fl(f__elist->err, 117, "list in");
    const bool integer_mode = type == RECIO_TYPE_INTEGER;
    line_cursor in;
    for (int32_t i = 0; i < count; ++i, address += length) {
        if (f__lquit) break;
        if (l_eof) {
            in.sync();
            return error_rule(f__elist->end, -1, "list in");
        }
        bool scan = true;     // the value is still to be scanned
        bool separator = true;  // a separator after the value is still to be passed
        if (f__lcount == 0) {
            f__ltype = 0;
            int c;
            do c = in.get();
            while (c == ' ' || c == '\t' || c == '\n');
            if (c == '/') {
                f__lquit = true;
                scan = separator = false;
            } else if (c == ',') {
                f__lcount = 1;  // a null value
                scan = separator = false;
            } else if (c == EOF) {
                in.sync();
                return error_rule(f__elist->end, -1, "list in");
            } else {
                in.unget(c);
                // Most values are plain numbers, read straight from the line.
                if (const char *after = scan_common_value(in.position(), in.end(), in.limit(),
                                                          integer_mode, f__lx)) {
                    in.move_to(after);
                    f__lcount = 1;
                    f__ltype = 3;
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
            if (c != ',' || f__lcount > 1) in.unget(c);
        }
        if (f__lquit) break;
        if (l_read_error != 0) {
            int32_t code = l_read_error;
            l_read_error = 0;
            std::clearerr(f__cf);
            in.sync();
            return err__fl(f__elist->err, code, "list in");
        }
        if (f__ltype != 0) store_value(address, type);
        if (f__lcount > 0) --f__lcount;
    }
    in.sync();
    return 0;
}

int32_t e_rsle() {
    f__init = init_done;
    if (f__curunit == nullptr || f__curunit->at_end) return 0;
    return skip_line();
}

}  // namespace recio
