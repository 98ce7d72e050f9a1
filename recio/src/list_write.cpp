// The common start of free-format statements and free-format output.
#include <cerrno>
#include <cstring>

#include "errors.h"
#include "list_io.h"
#include "number_text.h"
#include "record_buffer.h"
#include "units.h"

namespace recio {

int32_t c_le(cilist *a) {
    ensure_idle_init();
    f__init = init_done | init_busy;
    f__fmtbuf = "list io";
    f__fmtlen = 7;
    if (a->unit < 0 || a->unit >= unit_count) return illegal_unit(a->err, a->unit, "stler");
    f__curunit = &f__units[a->unit];
    // The line starts empty, whatever an edited statement that failed left behind.
    f__recpos = 0;
    f__hiwater = 0;
    f__cursor = 0;
    f__elist = a;
    if (f__curunit->stream == nullptr && fk_open(3, 5, a->unit) != 0)
        return error_rule(a->err, 114, "lio");
    f__cf = f__curunit->stream;
    if (!f__curunit->formatted) return error_rule(a->err, 102, "lio");
    return 0;
}

int32_t s_wsle(cilist *a) {
    if (int32_t rc = c_le(a)) return rc;
    f__reading = false;
    f__sequential = true;
    f__formatted = true;
    f__external = true;
    f__putn = x_putc;
    f__lioproc = l_write;
    L_len = L_len_default;
    f__donewrec = x_wSL;
    if (f__curunit->last_op != 1 && f__nowwriting(f__curunit) != 0)
        return error_rule(a->err, errno, "list output start");
    f__cf = f__curunit->stream;
    return 0;
}

// The items go into the record buffer as whole texts (put_bytes), which stores
// exactly what f__putn = x_putc would store character by character.
namespace {

// Ends the current line if it holds any character: a line break never writes an empty line.
void donewrec() {
    if (f__recpos > 0) f__donewrec();
}

void lwrt_I(int64_t n) {
    char buffer[64];
    int32_t digits;
    bool negative;
    char *text = f__icvt(n, digits, negative, 10, buffer);
    // Only the digits count for the break, not the blank and the sign before them.
    if (f__recpos + digits >= L_len) donewrec();
    if (negative) *--text = '-';
    *--text = ' ';
    put_bytes(text, static_cast<int32_t>(buffer + sizeof buffer - text));
}

void lwrt_F(double x) {
    char text[l_g_max];
    const int32_t length = l_g(text, x);
    if (f__recpos + length >= L_len) donewrec();
    put_bytes(text, length);
}

void lwrt_A(const char *text, int32_t length) {
    if (length < 0) length = 0;
    if (int64_t{f__recpos} + length >= L_len) donewrec();  // a huge length must not overflow
    if (f__recpos == 0) put_bytes(" ", 1);
    put_bytes(text, length);
}

}  // namespace

int32_t l_write(int32_t count, char *address, int32_t length, int32_t type) {
    for (int32_t i = 0; i < count; ++i, address += length) {
        switch (type) {
        case RECIO_TYPE_INTEGER: {
            int32_t value;
            std::memcpy(&value, address, sizeof value);
            lwrt_I(value);
            break;
        }
        case RECIO_TYPE_DOUBLE: {
            double value;
            std::memcpy(&value, address, sizeof value);
            lwrt_F(value);
            break;
        }
        case RECIO_TYPE_TEXT:
            lwrt_A(address, length);
            break;
        default:
            break;
        }
    }
    return 0;
}

int32_t e_wsle() {
    f__init = init_done;
    const int32_t rc = f__putbuf('\n');
    f__recpos = 0;
    return rc;
}

int32_t do_lio(const int32_t *type, const int32_t *count, void *address, int32_t length) {
    if (f__lioproc == nullptr) return 0;  // no statement has started yet
    return f__lioproc(*count, static_cast<char *>(address), length, *type);
}

}  // namespace recio
