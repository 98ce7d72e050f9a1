// The message table, the error rule and the fatal report.
#pragma once

#include <cstdint>

namespace recio {

struct statement_record;

constexpr int32_t first_layer_error = 100;
constexpr int32_t last_layer_error = 133;

// Texts of the layer's error codes 100..133, indexed by code - 100.
extern const char *const F_err[last_layer_error - first_layer_error + 1];

// Writes the fatal report for code under context, closes every unit and aborts.
[[noreturn]] void f__fatal(statement_record &stmt, int32_t code, const char *context);

// The error rule: with flag 0 the failure is fatal; otherwise the statement ends,
// errno is set to code and code comes back.
int32_t error_rule(statement_record &stmt, int32_t flag, int32_t code, const char *context);

// The error code of an item or end operation called with no statement in progress:
// it does nothing else.
constexpr int32_t no_statement_error = 109;

// Refuses an operation called while a statement is in progress (error 131): fatal with
// flag 0; otherwise errno is set and 131 comes back, and the statement in progress
// goes on untouched.
int32_t refuse_during_statement(statement_record &stmt, int32_t flag, const char *context);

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
// (there is no err flag to consult) and returned by its items and end.
int32_t start_without_list(statement_record &stmt);

// The error rule for error 101, an illegal unit number: a fatal report names that
// number in its unit line, since there is no unit record behind it.
int32_t illegal_unit(statement_record &stmt, int32_t flag, int32_t unit_number, const char *context);

// The error rule for item transfers: before a code comes back, the statement ends as
// its kind ends after a failure (end_after_failure).
int32_t err__fl(statement_record &stmt, int32_t flag, int32_t code, const char *context);

// What a statement does when an item fails with the error returned: a read passes over
// the rest of its record; a write drops the record it was making, so that nothing of
// it is written.
void end_after_failure(statement_record &stmt);

// Writes text and a newline to standard error, then ends the process: with kill set
// through f_exit and abort (SIGABRT), otherwise with exit status 1.
[[noreturn]] void sig_die(statement_record &stmt, const char *text, bool kill);

}  // namespace recio
