// Namelist output: " &GROUP", a record per variable, its values as free format writes
// them, each followed by a comma (a semicolon under the decimal comma).
#include <cstring>

#include "free_format/list_io.h"
#include "namelist/namelist_grammar.h"
#include "namelist/namelist_io.h"
#include "statement/record_buffer.h"

namespace recio {

namespace {

// Puts a name in upper case after the text before it.
int32_t put_name(statement_record &stmt, const char *before, const char *name) {
    if (int32_t rc = put_bytes(stmt, before, static_cast<int32_t>(std::strlen(before)))) return rc;
    for (; *name != '\0'; ++name) {
        const int c = static_cast<unsigned char>(*name);
        if (int32_t rc = x_putc(stmt, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c)) return rc;
    }
    return 0;
}

// A text between the unit's delimiters (apostrophes unless DELIM says otherwise), a
// delimiter doubled, or bare under DELIM="none"; after the first value of a variable it
// goes on a new record, starting with a blank, where it would pass the line.
int32_t put_text(statement_record &stmt, const char *text, int32_t length, bool first) {
    const uint8_t delim = stmt.f__curunit->modes.delim;
    const char delimiter = delim == delim_quote ? '"' : '\'';
    const int64_t width = delim == delim_none ? length : delimited_width(text, length, delimiter);
    if (!first && stmt.f__recpos + width >= stmt.L_len) {
        if (int32_t rc = x_wSL(stmt)) return rc;
        if (int32_t rc = put_bytes(stmt, " ", 1)) return rc;
    }
    if (delim == delim_none) return put_bytes(stmt, text, length);
    return put_delimited(stmt, text, length, delimiter);
}

}  // namespace

int32_t write_group(statement_record &stmt, const recio_namelist &group) {
    if (int32_t rc = put_name(stmt, " &", group.name)) return rc;
    if (int32_t rc = x_wSL(stmt)) return rc;
    for (int32_t i = 0; i < group.count; ++i) {
        const recio_nlvar &v = group.vars[i];
        if (int32_t rc = put_name(stmt, " ", v.name)) return rc;
        if (int32_t rc = x_putc(stmt, '=')) return rc;
        char *address = static_cast<char *>(v.address);
        const int64_t count = element_count(v);
        const char separator = list_decimal_comma(stmt) ? ';' : ',';
        for (int64_t e = 0; e < count; ++e, address += v.length) {
            const int32_t rc = v.type == RECIO_TYPE_TEXT ? put_text(stmt, address, v.length, e == 0)
                                                         : l_write(stmt, 1, address, v.length, v.type);
            if (rc != 0) return rc;
            if (int32_t rc2 = x_putc(stmt, separator)) return rc2;
        }
        if (int32_t rc = x_wSL(stmt)) return rc;
    }
    return put_bytes(stmt, " /", 2);
}

}  // namespace recio
