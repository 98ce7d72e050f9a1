// Where a code becomes a report. Helpers (unit checks, the walk, the edits, the
// scanners, the channels) never decide what a failure does: they return a code, or a
// failure when the report needs its context, up to the operation that called them.
// Each operation of the C protocol (every start, item and end, OPEN, CLOSE, REWIND,
// ENDFILE, BACKSPACE, FLUSH, INQUIRE) hands what failed, once, at its end, to one of
// conclude, conclude_start, conclude_item and conclude_end; an item or end of another
// kind than the statement goes to refuse_other_kind. All of them are one function in
// errors.cpp, the only place that consults the err and end flags, sets errno, stores
// the statement's failed code, releases its unit lock and writes the fatal report. An
// edited item's code reaches it through edit_failed (edited/format_walk.cpp). The
// message table and the fatal report live here too.
#pragma once

#include <cstdint>

namespace recio {

struct statement_record;

// The code of a refused unit number; its report names the number.
constexpr int32_t illegal_unit_error = 101;

// The code of an operation called while a statement is in progress: the statement is
// not the operation's, so it goes on untouched.
constexpr int32_t during_statement_error = 131;

// What a helper found wrong, handed up to its operation: the code (0: nothing), the
// context the fatal report names, and for illegal_unit_error the number refused. Two
// words, so that it comes back in registers.
struct failure {
    int32_t code = 0;
    int32_t unit_number = 0;
    const char *context = nullptr;
    constexpr explicit operator bool() const { return code != 0; }
};

constexpr failure fail(int32_t code, const char *context) { return failure{code, 0, context}; }
constexpr failure refused_unit(int32_t number, const char *context) {
    return failure{illegal_unit_error, number, context};
}
constexpr failure during_statement(const char *context) { return fail(during_statement_error, context); }

// The outcome of an operation that failed, decided by the flag of its control list that
// the code calls on (end for -1, the end of a file; err for every other code): with the
// flag 0 the fatal report ends the process. Otherwise errno is set to the code and the
// code comes back; unless the operation was refused (during_statement_error), the
// statement ends: an internal write keeps what its items placed, the record buffer is
// let go of its fixed-length records, the unit lock is released, and the statement's
// later items and end return the code.
int32_t conclude(statement_record &stmt, int32_t err, int32_t end, failure f);

// conclude for the end operation of the statement in progress, under its control list.
int32_t conclude_end(statement_record &stmt, failure f);

// conclude for an item, or the end of the items, of the statement in progress: the
// flags are its control list's, and before a code comes back the statement ends as its
// kind ends after a failure (end_after_failure).
int32_t conclude_item(statement_record &stmt, failure f);

constexpr int32_t first_layer_error = 100;
constexpr int32_t last_layer_error = 133;

// Texts of the layer's error codes 100..133, indexed by code - 100.
extern const char *const F_err[last_layer_error - first_layer_error + 1];

// Writes the fatal report for code under context, closes every unit and aborts. Only
// the decision below and the paths that have no flag to consult (a start-up during a
// statement, a thread that cannot have a statement) call it.
[[noreturn]] void f__fatal(statement_record &stmt, int32_t code, const char *context);

// The error code of an item or end operation called with no statement in progress:
// it does nothing else.
constexpr int32_t no_statement_error = 109;

// An edited read on a unit opened with PAD="no" whose field needs characters past the
// end of its record.
constexpr int32_t end_of_record_error = 133;

// The code of a call that does not fit: an item or end operation of another kind than
// the statement in progress, an item without its count or its address, or with a length
// that its type code or edit cannot have, a start or operation without a control list.
constexpr int32_t bad_call_error = 117;

// What an item operation of another kind than the statement's returns: the failure's
// code when the statement has failed, otherwise refuse_other_kind's.
int32_t item_of_other_kind(statement_record &stmt, const char *context);

// Refuses an item or end operation of another kind than the statement in progress
// (bad_call_error): fatal with the statement's err flag 0; otherwise errno is set, the
// code comes back, and the statement goes on untouched.
int32_t refuse_other_kind(statement_record &stmt, const char *context);

// A start given no control list: its statement fails with bad_call_error, returned
// (there is no err flag to consult, see conclude_start) and returned by its items and end.
constexpr failure no_control_list = fail(bad_call_error, "startio");

// conclude for a start under control list a (a cilist or an icilist), or under none,
// when the code comes back since there is no flag to consult.
template <class control_list>
int32_t conclude_start(statement_record &stmt, const control_list *a, failure f) {
    return a != nullptr ? conclude(stmt, a->err, a->end, f) : conclude(stmt, 1, 1, f);
}

// What a statement does when an item fails with code: a read passes over the rest of
// its record (a free-format read, unless the code is the end of the file); a write
// drops the record it was making, so that nothing of it is written.
void end_after_failure(statement_record &stmt, int32_t code);

// Writes text and a newline to standard error, then ends the process: with kill set
// through f_exit and abort (SIGABRT), otherwise with exit status 1.
[[noreturn]] void sig_die(statement_record &stmt, const char *text, bool kill);

}  // namespace recio
