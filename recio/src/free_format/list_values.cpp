#include "free_format/list_values.h"

#include <cstring>
#include <string_view>

#include "statement/errors.h"
#include "text/decimal_scan.h"
#include "text/edit_input.h"

namespace recio {

namespace {

constexpr int32_t number_text_max = 400;  // characters of one part of a complex value

bool decimal_comma(const statement_record &stmt) { return decimal_comma_of(stmt.f__curunit->modes.real_modes); }

// A character that ends a value: a blank, a line end, the value separator (a comma, a
// semicolon under the decimal comma), a slash or the end of the file.
bool is_separator(const statement_record &stmt, int c) {
    const char_class k = l_class(c, decimal_comma(stmt));
    return k == class_blank || k == class_line_end || k == class_comma || k == class_slash ||
           k == class_eof;
}

int32_t fail(statement_record &stmt, line_cursor &in, int c, int32_t code, const char *context) {
    in.unget(c);
    in.sync();
    return err__fl(stmt, stmt.f__elist->err, code, context);
}

// End of file (or a failed read) inside a value.
int32_t ended(statement_record &stmt, line_cursor &in) {
    in.sync();
    if (const int32_t code = stmt.l_read_error) {
        stmt.l_read_error = 0;
        return err__fl(stmt, stmt.f__elist->err, code, "list in");
    }
    return error_rule(stmt, stmt.f__elist->end, -1, "list in");
}

// Starts a value: takes a repeat count (digits and a star) from the line and reports
// whether a value follows, or a null value (a separator after the star) does.
bool start_value(statement_record &stmt, line_cursor &in) {
    stmt.f__lcount = 1;
    stmt.f__ltype = 0;
    const char *p = in.position();
    const char *const end = in.end();
    const char *q = p;
    while (q < end && is_digit(static_cast<unsigned char>(*q))) ++q;
    if (q == p || q == end || *q != '*') return true;
    stmt.f__lcount = repeat_count(p, static_cast<std::size_t>(q - p));
    in.move_to(q + 1);
    const int c = in.get();
    in.unget(c);
    return !is_separator(stmt, c);
}

// Grows the text area to hold one more character: false when no memory is left.
bool text_room(statement_record &stmt) {
    list_text_area &text = stmt.l_text;
    const auto length = static_cast<std::size_t>(text.length);
    if (length < text.capacity) return true;
    if (text.capacity > INT32_MAX / 2) return false;  // the length stays an int32_t
    return text.reserve(length + 1, length, 256);
}

// Passes over blanks, tabs and line ends; gives the next other character.
int next_nonblank(line_cursor &in) {
    int c;
    do c = in.get();
    while (c == ' ' || c == '\t' || c == '\n');
    return c;
}

// One part of a complex value: a number up to a blank, a line end, the separator of its
// parts (a comma, or a semicolon under the decimal comma) or ')'.
int32_t scan_part(statement_record &stmt, line_cursor &in, bool single, double &part) {
    char text[number_text_max];
    int32_t length = 0;
    const bool comma = decimal_comma(stmt);
    const int parts_separator = comma ? ';' : ',';
    int c = next_nonblank(in);
    if (c == EOF) return ended(stmt, in);
    for (; c != EOF && c != parts_separator && c != ')' && !is_separator(stmt, c); c = in.get()) {
        if (length == number_text_max) return fail(stmt, in, c, 112, "complex value");
        text[length++] = static_cast<char>(c);
    }
    in.unget(c);
    const std::string_view field(text, static_cast<std::size_t>(length));
    int32_t rc = length == 0 ? 112 : 0;
    const real_input_modes modes{comma, real_rounding::nearest};
    if (rc == 0 && single) {
        float x;
        rc = read_real(field, 0, 0, false, x, modes);
        part = x;
    } else if (rc == 0) {
        rc = read_real(field, 0, 0, false, part, modes);
    }
    if (rc != 0) {
        in.sync();
        return err__fl(stmt, stmt.f__elist->err, 112, "complex value");
    }
    return 0;
}

}  // namespace

int32_t scan_logical(statement_record &stmt, line_cursor &in) {
    if (stmt.f__lcount > 0) return 0;
    if (!start_value(stmt, in)) return 0;
    int c = in.get();
    if (c == '.') c = in.get();
    if (c != 'T' && c != 't' && c != 'F' && c != 'f') return fail(stmt, in, c, 116, "logical value");
    stmt.f__lx.integer = c == 'T' || c == 't';
    // The rest of the value (".TRUE.", "false") is passed over.
    do c = in.get();
    while (!is_separator(stmt, c));
    in.unget(c);
    stmt.f__ltype = value_logical;
    return 0;
}

int32_t scan_complex(statement_record &stmt, line_cursor &in, bool single) {
    if (stmt.f__lcount > 0) return 0;
    if (!start_value(stmt, in)) return 0;
    int c = in.get();
    if (c != '(') return fail(stmt, in, c, 112, "complex value");
    for (int part = 0; part < 2; ++part) {
        if (int32_t rc = scan_part(stmt, in, single, stmt.f__lx.part[part])) return rc;
        c = next_nonblank(in);
        if (c == EOF) return ended(stmt, in);
        if (c != (part == 0 ? (decimal_comma(stmt) ? ';' : ',') : ')')) return fail(stmt, in, c, 112, "complex value");
    }
    stmt.f__ltype = value_complex;
    return 0;
}

int32_t scan_text(statement_record &stmt, line_cursor &in) {
    if (stmt.f__lcount > 0) return 0;
    if (!start_value(stmt, in)) return 0;
    stmt.l_text.length = 0;
    int c = in.get();
    if (c == '\'' || c == '"') {
        // A delimited text runs on over line ends, which it does not hold; a doubled
        // delimiter stands for one.
        const int delimiter = c;
        for (;;) {
            c = in.get();
            if (c == EOF) return ended(stmt, in);
            if (c == '\n') continue;
            if (c == delimiter) {
                c = in.get();
                if (c != delimiter) {
                    in.unget(c);
                    break;
                }
            }
            if (!text_room(stmt)) return fail(stmt, in, EOF, 113, "list in");
            stmt.l_text.data[stmt.l_text.length++] = static_cast<char>(c);
        }
    } else {
        for (; !is_separator(stmt, c); c = in.get()) {
            if (!text_room(stmt)) return fail(stmt, in, c, 113, "list in");
            stmt.l_text.data[stmt.l_text.length++] = static_cast<char>(c);
        }
        in.unget(c);
    }
    stmt.f__ltype = value_text;
    return 0;
}

}  // namespace recio
