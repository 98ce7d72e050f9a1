// Free-format input: the read start, the item operation and the read end.
#include <cerrno>
#include <cstring>

#include "errors.h"
#include "list_io.h"
#include "list_scan.h"
#include "platform.h"
#include "units.h"

namespace recio {

namespace {

// Reads up to and including the next line end: 0, or -1 when end of file came first.
int skip_line() {
    int c;
    do c = t_getc();
    while (c != '\n' && c != EOF);
    return c == EOF ? -1 : 0;
}

// Gives a character that the scanner pushed back to the stream itself, for a
// statement that ends by an error without passing over the rest of its line.
void return_pushed() {
    if (l_pushed != no_char) std::ungetc(l_pushed, f__cf);
    l_pushed = no_char;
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

void note_end_of_file() {
    if (std::feof(f__cf)) {
        f__curunit->at_end = true;
        l_eof = true;
    }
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
    l_pushed = no_char;
    f__doend = skip_line;  // after an error the rest of the line is passed over
    return 0;
}

int32_t l_read(int32_t count, char *address, int32_t length, int32_t type) {
    if (type != RECIO_TYPE_INTEGER && type != RECIO_TYPE_DOUBLE) {
        return_pushed();
        return error_rule(f__elist->err, 117, "list in");
    }
    for (int32_t i = 0; i < count; ++i, address += length) {
        if (f__lquit) return 0;
        if (l_eof) return error_rule(f__elist->end, -1, "list in");
        bool scan = true;
        if (f__lcount == 0) {
            f__ltype = 0;
            for (;;) {
                int c = t_getc();
                char_class k = l_class(c);
                if (k == class_blank || k == class_line_end) continue;
                if (k == class_eof) return error_rule(f__elist->end, -1, "list in");
                if (k == class_slash) {
                    f__lquit = true;
                    scan = false;
                } else if (k == class_comma) {
                    f__lcount = 1;  // a null value
                    scan = false;
                } else {
                    t_ungetc(c);
                }
                break;
            }
        }
        if (scan) {
            if (int32_t rc = l_R(false, type == RECIO_TYPE_INTEGER)) return rc;
            // Blanks and tabs after the value, then one comma as its separator; a line
            // end stays for the next element or the read end.
            int c;
            do c = t_getc();
            while (l_class(c) == class_blank);
            if (c != ',' || f__lcount > 1) t_ungetc(c);
        }
        if (f__lquit) return 0;
        if (std::ferror(f__cf)) {
            int32_t code = errno;
            std::clearerr(f__cf);
            return err__fl(f__elist->err, code, "list in");
        }
        if (f__ltype != 0) store_value(address, type);
        if (f__lcount > 0) --f__lcount;
    }
    return 0;
}

int32_t e_rsle() {
    f__init = init_done;
    if (f__curunit == nullptr || f__curunit->at_end) return 0;
    return skip_line();
}

}  // namespace recio
