// Free-format output: each item becomes a whole text in the record buffer
// (put_bytes), exactly what putting it character by character would store.
#include <cstring>

#include "free_format/item_types.h"
#include "free_format/list_io.h"
#include "statement/record_buffer.h"
#include "text/number_text.h"

namespace recio {

namespace {

// Ends the current line if it holds any character: a line break never writes an empty line.
int32_t donewrec(statement_record &stmt) {
    if (stmt.f__recpos > 0) return x_wSL(stmt);
    return 0;
}

int32_t lwrt_I(statement_record &stmt, int64_t n) {
    char buffer[64 + short_text_max];  // the digits end at 64; put_short reads on
    const bool negative = n < 0;
    char *text = decimal_text(buffer + 64,
                              negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
    const auto digits = static_cast<int32_t>(buffer + 64 - text);
    // Only the digits count for the break, not the blank and the sign before them; an
    // internal record has nothing past its end, so there the sign counts too.
    const int32_t counted = digits + (negative && !stmt.f__external ? 1 : 0);
    if (stmt.f__recpos + counted >= stmt.L_len)
        if (int32_t rc = donewrec(stmt)) return rc;
    if (negative) *--text = '-';
    *--text = ' ';
    return put_short(stmt, text, static_cast<int32_t>(buffer + 64 - text));
}

// Makes the point of a number text a decimal comma.
void comma_for_point(char *text, int32_t length) {
    if (void *point = std::memchr(text, '.', static_cast<std::size_t>(length))) *static_cast<char *>(point) = ',';
}

int32_t lwrt_F(statement_record &stmt, double x) {
    char text[short_text_max];  // what l_g writes, and what put_short reads on
    static_assert(l_g_buffer <= short_text_max);
    const int32_t length = l_g(text, x);
    if (list_decimal_comma(stmt)) [[unlikely]]
        comma_for_point(text, length);
    if (stmt.f__recpos + length >= stmt.L_len)
        if (int32_t rc = donewrec(stmt)) return rc;
    return put_short(stmt, text, length);
}

// A blank and T or F.
int32_t lwrt_L(statement_record &stmt, bool value) {
    if (stmt.f__recpos + 2 >= stmt.L_len)
        if (int32_t rc = donewrec(stmt)) return rc;
    return put_bytes(stmt, value ? " T" : " F", 2);
}

// Appends the number text of x without its leading blanks.
char *put_part(char *p, double x, bool comma) {
    char text[l_g_buffer];
    const int32_t length = l_g(text, x);
    if (comma) comma_for_point(text, length);
    int32_t skip = 0;
    while (skip < length && text[skip] == ' ') ++skip;
    std::memcpy(p, text + skip, static_cast<std::size_t>(length - skip));
    return p + (length - skip);
}

// A blank, then (re,im): one item, kept whole on one line.
int32_t lwrt_C(statement_record &stmt, double re, double im) {
    char text[2 * l_g_max + 4];
    char *p = text;
    const bool comma = list_decimal_comma(stmt);
    *p++ = ' ';
    *p++ = '(';
    p = put_part(p, re, comma);
    *p++ = comma ? ';' : ',';
    p = put_part(p, im, comma);
    *p++ = ')';
    const auto length = static_cast<int32_t>(p - text);
    if (stmt.f__recpos + length >= stmt.L_len)
        if (int32_t rc = donewrec(stmt)) return rc;
    return put_bytes(stmt, text, length);
}

// A blank and the text between the unit's delimiters, kept whole on one line.
[[gnu::noinline]] int32_t lwrt_delimited(statement_record &stmt, const char *text, int32_t length, char delimiter) {
    if (stmt.f__recpos + 1 + delimited_width(text, length, delimiter) >= stmt.L_len)
        if (int32_t rc = donewrec(stmt)) return rc;
    if (int32_t rc = put_bytes(stmt, " ", 1)) return rc;
    return put_delimited(stmt, text, length, delimiter);
}

int32_t lwrt_A(statement_record &stmt, const char *text, int32_t length) {
    if (length < 0) length = 0;
    if (const uint8_t delim = stmt.f__curunit->modes.delim; delim == delim_apostrophe || delim == delim_quote)
        return lwrt_delimited(stmt, text, length, delim == delim_quote ? '"' : '\'');
    if (int64_t{stmt.f__recpos} + length >= stmt.L_len)  // a huge length must not overflow
        if (int32_t rc = donewrec(stmt)) return rc;
    if (stmt.f__recpos == 0)
        if (int32_t rc = put_bytes(stmt, " ", 1)) return rc;
    return put_bytes(stmt, text, length);
}

}  // namespace

int64_t delimited_width(const char *text, int32_t length, char delimiter) {
    int64_t width = 2 + int64_t{length};
    for (int32_t i = 0; i < length; ++i) width += text[i] == delimiter;
    return width;
}

int32_t put_delimited(statement_record &stmt, const char *text, int32_t length, char delimiter) {
    if (int32_t rc = x_putc(stmt, delimiter)) return rc;
    int32_t run = 0;  // characters up to and with the latest delimiter go out together
    for (int32_t i = 0; i < length; ++i)
        if (text[i] == delimiter) {
            if (int32_t rc = put_bytes(stmt, text + run, i + 1 - run)) return rc;
            if (int32_t rc = x_putc(stmt, delimiter)) return rc;
            run = i + 1;
        }
    if (int32_t rc = put_bytes(stmt, text + run, length - run)) return rc;
    return x_putc(stmt, delimiter);
}

namespace {

// The items of any type and count, one after another.
[[gnu::noinline]] int32_t write_items(statement_record &stmt, int32_t count, char *address,
                                      int32_t length, int32_t type) {
    item_type t;
    if (!item_type_of(type, t)) return 117;
    for (int32_t i = 0; i < count; ++i, address += length) {
        int32_t rc = 0;
        switch (t.kind) {
        case item_kind::integer:
            rc = lwrt_I(stmt, load_integer(address, t.size));
            break;
        case item_kind::real:
            rc = lwrt_F(stmt, load_real(address, t.size));  // a float's 9 digits read back exactly
            break;
        case item_kind::complex:
            rc = lwrt_C(stmt, load_real(address, t.size), load_real(address + t.size, t.size));
            break;
        case item_kind::logical:
            rc = lwrt_L(stmt, load_integer(address, t.size) != 0);
            break;
        case item_kind::text:
            rc = lwrt_A(stmt, address, length);
            break;
        }
        if (rc != 0) return rc;
    }
    return 0;
}

}  // namespace

int32_t l_write(statement_record &stmt, int32_t count, char *address, int32_t length,
                int32_t type) {
    // The usual items, one integer or one double, at once; the rest on their own, so
    // that these take no frame of theirs.
    if (count == 1) {
        if (type == RECIO_TYPE_INTEGER) return lwrt_I(stmt, load_integer(address, 4));
        if (type == RECIO_TYPE_DOUBLE) return lwrt_F(stmt, load_real(address, 8));
    }
    return write_items(stmt, count, address, length, type);
}

}  // namespace recio
