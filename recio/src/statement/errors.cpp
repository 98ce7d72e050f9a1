/*
 * Turns a result code into its outcome: with flag 0 a report on standard error and an abort,
 * otherwise the code in errno and as the return value. Failures of a statement pass through
 * error_rule, which ends the statement and stores the code for its later items. Refusals of a call
 * that doesn't fit the statement in progress return a code too, but leave that statement as it
 * was. Fatal paths run through fatal_report, which writes the message and the state lines, then
 * through sig_die, which closes the units and aborts. The flag dead and the bits of f__init are
 * process-wide, so they keep a failure during the exit from starting a second full report.
 */
#include "statement/errors.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "channels/host_errors.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

// Indexed by code - 100, so the order is fixed: code 110 takes entry 10, "off end of record".
const char *const F_err[] = {
    "error in format",                        // 100
    "illegal unit number",                    // 101
    "formatted io not allowed",               // 102
    "unformatted io not allowed",             // 103
    "direct io not allowed",                  // 104
    "sequential io not allowed",              // 105
    "can't backspace file",                   // 106
    "null file name",                         // 107
    "can't stat file",                        // 108
    "unit not connected",                     // 109
    "off end of record",                      // 110
    "truncation failed in endfile",           // 111
    "incomprehensible list input",            // 112
    "out of free space",                      // 113
    "unit not connected",                     // 114
    "read unexpected character",              // 115
    "bad logical input field",                // 116
    "bad variable type",                      // 117
    "bad namelist name",                      // 118
    "variable not in namelist",               // 119
    "no end record",                          // 120
    "variable count incorrect",               // 121
    "subscript for scalar variable",          // 122
    "invalid array section",                  // 123
    "substring out of bounds",                // 124
    "subscript out of bounds",                // 125
    "can't read file",                        // 126
    "can't write file",                       // 127
    "'new' file exists",                      // 128
    "can't append to file",                   // 129
    "non-positive record number",             // 130
    "I/O started while already doing I/O",    // 131
    "Temporary file name (TMPDIR?) too long", // 132
    "end of record"                           // 133
};
// 133 - 100 + 1 = 34 texts. A new message needs last_layer_error raised with it, since the range
// checks before each lookup rely on that bound.
static_assert(sizeof F_err / sizeof F_err[0] == last_layer_error - first_layer_error + 1);

// Writes the report's first line: the context and the message of the code.
static void write_first_line(int32_t code, const char *context) {
    // Host errors are tried before the table, so a code with a host number gets the system's
    // wording.
    if (code == 0 || host_error_number(code) != 0) {
        // perror takes its text from errno, which other calls may have changed since the failure.
        errno = host_error_number(code);
        std::perror(context);
    } else if (code == -1) {
        std::fprintf(stderr, "%s: end of file\n", context);
    } else if (code >= first_layer_error && code <= last_layer_error) {
        std::fprintf(stderr, "%s: %s\n", context, F_err[code - first_layer_error]);
    } else {
        std::fprintf(stderr, "%s: illegal error number %d\n", context, static_cast<int>(code));
    }
}

// Writes the state lines; the last one is completed by sig_die's " IO". A refused
// unit number, when given, is named in place of the current unit.
static void write_state_lines(statement_record &stmt, const int32_t *refused_unit) {
    // A refused number has no unit behind it, and f__curunit may still point at another one.
    if (refused_unit != nullptr) {
        std::fprintf(stderr, "apparent state: unit %d (unnamed)\n", static_cast<int>(*refused_unit));
    } else if (stmt.f__curunit == nullptr || stmt.f__curunit == &stmt.internal_unit) {
        std::fputs("apparent state: internal I/O\n", stderr);
    } else {
        std::fprintf(stderr, "apparent state: unit %d ", static_cast<int>(unit_number(stmt.f__curunit)));
        if (stmt.f__curunit->name != nullptr)
            std::fprintf(stderr, "named %s\n", stmt.f__curunit->name);
        else
            std::fputs("(unnamed)\n", stderr);
    }
    // The precision bounds the output to f__fmtlen characters, so the format text needs no
    // terminating zero.
    if (stmt.f__fmtbuf != nullptr)
        std::fprintf(stderr, "last format: %.*s\n", static_cast<int>(stmt.f__fmtlen), stmt.f__fmtbuf);
    // Left without a newline: with sig_die's text the line reads, for example, "lately writing
    // sequential formatted external IO".
    std::fprintf(stderr, "lately %s %s %s %s", stmt.f__reading ? "reading" : "writing",
                 stmt.f__sequential ? "sequential" : "direct",
                 stmt.f__formatted ? "formatted" : "unformatted",
                 stmt.f__external ? "external" : "internal");
}

[[noreturn]] static void fatal_report(statement_record &stmt, int32_t code, const char *context,
                                      const int32_t *refused_unit) {
    write_first_line(code, context);
    // Reached when a second fatal error arises during the first report or the closing of units it
    // leads to. Only the message line is added, and the abort comes at once instead of closing
    // units again.
    if (dead) {
        std::fputs("(recio f__fatal already called, aborting.)", stderr);
        // Where standard error is buffered (Windows, when it is a file or a pipe), the
        // abort handler's own text would otherwise come first.
        std::fflush(stderr);
        std::abort();
    }
    dead = true;
    // Before initialisation is done, the report goes from the message straight to " IO".
    if (f__init & init_done) write_state_lines(stmt, refused_unit);
    unlock_statement_unit(stmt);  // the exit closes every unit, this one too
    f__init &= ~init_busy;
    sig_die(stmt, " IO", true);
}

void f__fatal(statement_record &stmt, int32_t code, const char *context) { fatal_report(stmt, code, context, nullptr); }

// The refused number appears only in the fatal report; with a nonzero flag the outcome is the same
// as for any other code.
int32_t illegal_unit(statement_record &stmt, int32_t flag, int32_t unit_number, const char *context) {
    if (flag == 0) fatal_report(stmt, 101, context, &unit_number);
    return error_rule(stmt, flag, 101, context);
}

int32_t error_rule(statement_record &stmt, int32_t flag, int32_t code, const char *context) {
    if (flag == 0) f__fatal(stmt, code, context);
    // Must come before the release and before kind is reset: it returns without placing anything
    // once held_buflen is 0 or kind is none.
    keep_failed_record(stmt);
    release_fixed_records(stmt);
    if (f__init & init_busy) unlock_statement_unit(stmt);  // not within an implicit OPEN
    f__init &= ~init_busy;
    stmt.kind = statement_kind::none;
    // With kind none, item_of_other_kind hands this code back to later items, so one failure is
    // reported the same way throughout the statement.
    stmt.failed_code = code;
    errno = code;
    return code;
}

// Changes neither stmt nor the busy bit, because both belong to the statement already running.
int32_t refuse_during_statement(statement_record &stmt, int32_t flag, const char *context) {
    if (flag == 0) f__fatal(stmt, 131, context);
    errno = 131;
    return 131;
}

// Reads the flag through f__elist, so a control list must be in force; kind and failed_code stay
// as they are.
int32_t refuse_other_kind(statement_record &stmt, const char *context) {
    if (stmt.f__elist->err == 0) f__fatal(stmt, bad_call_error, context);
    errno = bad_call_error;
    return bad_call_error;
}

int32_t item_of_other_kind(statement_record &stmt, const char *context) {
    if (stmt.kind == statement_kind::none) return stmt.failed_code;
    return refuse_other_kind(stmt, context);
}

// Passes flag 1 because there is no list to take one from, so the code always comes back to the
// caller.
int32_t start_without_list(statement_record &stmt) { return error_rule(stmt, 1, bad_call_error, "startio"); }

// For failures in the middle of a statement: what an internal write has placed is kept first, then
// end_after_failure finishes the record, and error_rule ends the statement last.
int32_t err__fl(statement_record &stmt, int32_t flag, int32_t code, const char *context) {
    if (flag == 0) f__fatal(stmt, code, context);
    keep_failed_record(stmt);
    end_after_failure(stmt);
    return error_rule(stmt, flag, code, context);
}

void sig_die(statement_record &stmt, const char *text, bool kill) {
    std::fprintf(stderr, "%s\n", text);
    // This report says what ended the statement in progress: the exit does not again.
    unlock_statement_unit(stmt);
    // Repeated here for callers that don't come through fatal_report; it has to precede both
    // exits.
    f__init &= ~init_busy;
    if (!kill) std::exit(1);
    std::fflush(stderr);
    f_exit(stmt);
    // Records already handed to standard output must not die with the process:
    // abort flushes no stream, and when it is a pipe or a file they would be lost.
    flush_console_stream(stdout);
    flush_console_stream(stderr);
    // Restores the default action, so that abort ends the process without running a SIGABRT
    // handler installed earlier.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

}  // namespace recio
