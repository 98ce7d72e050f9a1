// Namelist input: the search for the group, its assignments, and the values, which the
// free-format item operation reads.
#include "free_format/list_io.h"
#include "free_format/list_scan.h"
#include "namelist/namelist_grammar.h"
#include "namelist/namelist_io.h"
#include "namelist/namelist_values.h"
#include "statement/errors.h"
#include "statement/input_record.h"

namespace recio {

namespace {

constexpr const char *context = "namelist read";
constexpr int32_t no_end_record = 120;
constexpr int32_t too_many_values = 121;

// The flags of the statement being read.
struct read_flags {
    int32_t err;
    int32_t end;
};

// Passes over blanks, line ends and comments; gives the next other character, left
// to be read, or EOF.
int next_significant(line_cursor &in) {
    for (;;) {
        int c = in.get();
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (c == '!') {
            do c = in.get();
            while (c != '\n' && c != EOF);
            if (c == EOF) return EOF;
            continue;
        }
        in.unget(c);
        return c;
    }
}

// Passes over the rest of a group up to its end, texts and comments included: false
// when the file ends first.
bool pass_over_group(line_cursor &in) {
    int quote = 0;
    for (;;) {
        const int c = in.get();
        if (c == EOF) return false;
        if (quote != 0) {
            if (c == quote || c == '\n') quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '!') {
            int d;
            do d = in.get();
            while (d != '\n' && d != EOF);
            if (d == EOF) return false;
        } else if (c == '/') {
            return true;
        } else if (c == '&' || c == '$') {
            const char *at = in.position() - 1;
            if (const std::size_t n = group_end_at(at, in.end())) {
                in.move_to(at + n);
                return true;
            }
        }
    }
}

// True when c (at the cursor) ends a variable's values: the file's or the group's end,
// an '&' or '$', or the next assignment.
bool values_end(line_cursor &in, int c) {
    if (c == EOF || c == '/') return true;
    if (c == '&' || c == '$') return true;  // the group's end, or a group that is not
    return is_name_start(c) && starts_assignment(in.position(), in.end());
}

// A failure the namelist grammar found: the error rule, then (with err set) the rest
// of the group is passed over.
int32_t fail(statement_record &stmt, line_cursor &in, int32_t code, const read_flags &flags) {
    in.sync();
    error_rule(stmt, flags.err, code, context);
    pass_over_group(in);
    in.sync();
    return code;
}

// The failure of a value that the free-format read has ruled on already.
int32_t value_failed(statement_record &stmt, line_cursor &in, int32_t code, const read_flags &flags) {
    if (code == -1) return fail(stmt, in, no_end_record, flags);  // end of file inside a value
    pass_over_group(in);
    in.sync();
    return code;
}

// End of file inside the group, or a record that could not be read.
int32_t ended(statement_record &stmt, line_cursor &in, const read_flags &flags) {
    in.sync();
    const int32_t code = read_failure(stmt);
    return error_rule(stmt, flags.err, code > 0 ? code : no_end_record, context);
}

// Reads count elements of length bytes, back to back from address, stopping where the
// values end (ended set): 0 or the code returned. A slash that ends the group is taken
// too (f__lquit).
int32_t read_run(statement_record &stmt, line_cursor &in, char *address, int64_t count, int32_t length, int32_t type,
                 const read_flags &flags, bool &ended) {
    while (count > 0) {
        stmt.l_stopped = -1;
        in.sync();
        const int32_t rc = l_read(stmt, static_cast<int32_t>(count), address, length, type);
        in = line_cursor(stmt);
        if (rc != 0) return value_failed(stmt, in, rc, flags);
        if (stmt.f__lquit) {
            ended = true;
            return 0;
        }
        if (stmt.l_stopped < 0) return 0;
        count -= stmt.l_stopped;
        address += static_cast<int64_t>(stmt.l_stopped) * length;
        // Stopped at a comment, which is passed over, or where the values end.
        if (values_end(in, next_significant(in))) {
            ended = true;
            return 0;
        }
    }
    return 0;
}

// Reads the values of the elements d designates, stopping where they end.
int32_t read_values(statement_record &stmt, line_cursor &in, const recio_nlvar &v, const designator &d, const read_flags &flags) {
    stmt.f__lcount = 0;
    stmt.f__ltype = 0;
    char *const base = static_cast<char *>(v.address);
    bool ended = false;
    if (!d.section && d.char_length == (v.type == RECIO_TYPE_TEXT ? v.length : 0)) {
        // Whole elements one after the other: one item.
        if (int32_t rc = read_run(stmt, in, base + d.first * v.length, d.count, v.length, v.type, flags, ended))
            return rc;
    } else {
        const int32_t length = v.type == RECIO_TYPE_TEXT ? d.char_length : v.length;
        element_walk walk(d, v);
        int64_t element;
        while (!ended && walk.next(element))
            if (int32_t rc = read_run(stmt, in, base + element * v.length + d.char_first, 1, length, v.type, flags, ended))
                return rc;
    }
    if (ended) return 0;
    if (stmt.f__lcount > 0) return fail(stmt, in, too_many_values, flags);
    int c;
    const int separator = decimal_comma_of(stmt.f__curunit->modes.real_modes) ? ';' : ',';
    while ((c = next_significant(in)) == separator) in.get();  // null values past the last element
    if (!values_end(in, c)) return fail(stmt, in, too_many_values, flags);
    return 0;
}

// Finds the group's header: 0 with the cursor after its name, or the code returned.
int32_t find_group(statement_record &stmt, const recio_namelist &group, const read_flags &flags) {
    for (;;) {
        if (!next_line(stmt)) {
            const int32_t code = read_failure(stmt);
            return error_rule(stmt, code > 0 ? flags.err : flags.end, code, context);
        }
        const char *line = stmt.l_line;
        const header_scan h = scan_group_header(line, line + stmt.l_line_length, group.name);
        if (h.kind == header_kind::none) continue;
        stmt.l_line_at = h.after;
        if (h.kind == header_kind::this_group) return 0;
        if (h.kind == header_kind::bad_name) return error_rule(stmt, flags.err, 118, context);
        line_cursor in(stmt);
        if (!pass_over_group(in)) {
            in.sync();
            const int32_t code = read_failure(stmt);
            return error_rule(stmt, code > 0 ? flags.err : flags.end, code, context);
        }
        in.sync();
        stmt.l_line_at = stmt.l_line_length;  // the rest of its record goes with it
    }
}

}  // namespace

bool namelist_values_end(const char *p, const char *end) {
    if (p == end) return false;
    const int c = static_cast<unsigned char>(*p);
    return c == '!' || c == '&' || c == '$' || (is_name_start(c) && starts_assignment(p, end));
}

int32_t read_group(statement_record &stmt, const recio_namelist &group, int32_t err, int32_t end) {
    const read_flags flags{err, end};
    cilist *const list = stmt.f__elist;
    // The control list the value reads consult: the statement's err, and end set, so
    // that end of file inside a value comes back here, where it is no end record.
    cilist value_list{err, 0, 1, nullptr, 0};
    stmt.f__elist = &value_list;
    stmt.f__lquit = false;
    stmt.l_namelist = true;
    int32_t rc = find_group(stmt, group, flags);
    if (rc == 0) {
        line_cursor in(stmt);
        for (;;) {
            const int c = next_significant(in);
            if (c == EOF) {
                rc = ended(stmt, in, flags);
                break;
            }
            if (const std::size_t n = group_end_at(in.position(), in.end())) {
                in.move_to(in.position() + n);
                in.sync();
                break;
            }
            if (!is_name_start(c)) {
                rc = fail(stmt, in, c == '&' || c == '$' ? no_end_record : 112, flags);
                break;
            }
            designator d;
            const designator_scan s = scan_designator(in.position(), in.end(), group, d);
            if (s.code != 0) {
                rc = fail(stmt, in, s.code, flags);
                break;
            }
            in.move_to(in.position() + s.after);
            if ((rc = read_values(stmt, in, group.vars[d.var], d, flags)) != 0) break;
            if (stmt.f__lquit) {  // the slash after the values ended the group
                in.sync();
                break;
            }
        }
    }
    stmt.f__elist = list;
    stmt.l_namelist = false;
    stmt.l_stopped = -1;
    return rc;
}

}  // namespace recio
