// The value scanner of free-format input: character classes, the scan of one value
// and the conversion of its digits to a double.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "statement/input_record.h"
#include "statement/statement.h"

namespace recio {

// Character classes of free-format input.
enum char_class : unsigned char {
    class_other = 0,
    class_digit,
    class_sign,      // + -
    class_exponent,  // D E d e
    class_blank,     // blank and tab: skipped after a value
    class_line_end,
    class_comma,
    class_slash,
    class_eof,
};

constexpr std::array<unsigned char, 129> make_ltab() {
    std::array<unsigned char, 129> table{};
    table[0] = class_eof;
    for (int c = '0'; c <= '9'; ++c) table[c + 1] = class_digit;
    table['+' + 1] = table['-' + 1] = class_sign;
    table['D' + 1] = table['E' + 1] = table['d' + 1] = table['e' + 1] = class_exponent;
    table[' ' + 1] = table['\t' + 1] = class_blank;
    table['\n' + 1] = class_line_end;
    table[',' + 1] = class_comma;
    table['/' + 1] = class_slash;
    return table;
}

// The class of end of file (entry 0) and of each character code 0..127 (entry c + 1).
inline constexpr std::array<unsigned char, 129> f__ltab = make_ltab();

static_assert(EOF == -1, "the class table has its end-of-file entry at index 0");

// The class of a character or of EOF; a code of 128 or above belongs to no class.
inline char_class l_class(int c) {
    return c < 128 ? static_cast<char_class>(f__ltab[static_cast<std::size_t>(c + 1)]) : class_other;
}

// l_class on a unit opened with DECIMAL="comma" (comma set): there the semicolon is
// the separator, and the comma a decimal mark.
inline char_class l_class(int c, bool comma) {
    if (comma) [[unlikely]] {
        if (c == ';') return class_comma;
        if (c == ',') return class_other;
    }
    return l_class(c);
}

// Reads the next character of the statement's unit, or EOF. The unit's records are
// read whole and scanned in memory; nothing is read once the unit is at its end.
inline int t_getc(statement_record &stmt) {
    if (stmt.l_line_at < stmt.l_line_length) return static_cast<unsigned char>(stmt.l_line[stmt.l_line_at++]);
    if (!next_line(stmt)) return EOF;
    return static_cast<unsigned char>(stmt.l_line[stmt.l_line_at++]);
}

// The scanner's view of the current input line, held in locals while values are
// scanned; sync() hands the position back to the line state.
class line_cursor {
public:
    explicit line_cursor(statement_record &stmt) : stmt_(&stmt) { load(); }

    int get() {
        if (at_ < end_) return static_cast<unsigned char>(*at_++);
        sync();
        const int c = t_getc(*stmt_);  // reads the next line
        load();
        return c;
    }
    // Pushes back the character just read; EOF is not pushed back.
    void unget(int c) {
        if (c != EOF) --at_;
    }
    void sync() const { stmt_->l_line_at = static_cast<std::size_t>(at_ - stmt_->l_line); }

    const char *position() const { return at_; }
    // The line's end, where its zero byte lies, and the end of its buffer.
    const char *end() const { return end_; }
    const char *limit() const { return limit_; }
    void move_to(const char *at) { at_ = at; }

private:
    void load() {
        at_ = stmt_->l_line + stmt_->l_line_at;
        end_ = stmt_->l_line + stmt_->l_line_length;
        limit_ = stmt_->l_line_limit;
    }

    statement_record *stmt_;
    const char *at_;
    const char *end_;
    const char *limit_;
};

constexpr int32_t max_stored_digits = 40;  // significant digits kept of a value
constexpr int32_t max_exponent = 99999999;  // largest exponent field

// What scan_number finds in a record: a number, a null value, or a failure.
struct number_scan {
    int32_t code = 0;               // 0, or the failure's code (112, 115) ...
    const char *context = nullptr;  // ... and the context its report names
    const char *next = nullptr;     // the character after the value: the one that ended it
    int32_t repeat = 0;             // a repeat count before the value, or 0
    bool present = false;           // digits were scanned; otherwise a null value
    bool ran_out = false;           // the characters ran out before the value ended
    list_value value{};             // the value, when present
};

// Scans one free-format number in the characters [at, end) of a record (its line end
// included when it has one), after an optional repeat count. The after-star flag says
// that a repeat count has been read; in integer mode a point or an exponent letter is
// refused. A single value (a float target) is rounded once to a float. Under the
// decimal comma (comma set) the comma is the decimal mark and the semicolon the
// separator. Reads nothing outside [at, end) and no state: the scanner's table-driven core.
number_scan scan_number(const char *at, const char *end, bool after_star, bool integer_mode,
                        bool single = false, bool comma = false);

// Scans one value into f__lx, f__ltype and f__lcount. The after-star flag says that a
// repeat count has been read; in integer mode a point or an exponent letter is refused.
// Returns 0 or the code of the failure, after the error rule.
int32_t l_R(statement_record &stmt, bool after_star, bool integer_mode);

// l_R on the caller's cursor, which it leaves after the value; it syncs the cursor
// before any failure. A single value (a float target) is rounded once to a float.
int32_t scan_value(statement_record &stmt, line_cursor &in, bool after_star, bool integer_mode,
                   bool single = false);

}  // namespace recio
