// Free-format statements: starts, items and ends of free-format writes and reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio.h"
#include "statement/statement.h"
#include "text/real_rounding.h"

namespace recio {

struct statement_record;

// The common start of free-format statements: the statement's flags, unit check,
// implicit connection. shown is the format text that a fatal report shows for it.
int32_t c_le(statement_record &stmt, cilist *list, bool reading, std::string_view shown = "list io");

int32_t s_wsle(statement_record &stmt, cilist *list, std::string_view shown = "list io");
int32_t e_wsle(statement_record &stmt);
int32_t s_rsle(statement_record &stmt, cilist *list, std::string_view shown = "list io");
int32_t e_rsle(statement_record &stmt);
int32_t do_lio(const int32_t *type, const int32_t *count, void *address, int32_t length, statement_record &stmt);

// The ends of free-format writes and reads, called as the end operation context on a
// unit (external) or an internal file. An end after a failure does nothing more and
// returns the failure's code; an end of another kind than the statement is refused
// (refuse_other_kind).
int32_t end_list_write(statement_record &stmt, bool external, const char *context);
int32_t end_list_read(statement_record &stmt, bool external, const char *context);

// The statement's unit was opened with DECIMAL="comma": free format and namelist write
// and read a decimal comma and separate values with semicolons where they would with
// commas.
inline bool list_decimal_comma(const statement_record &stmt) {
    return decimal_comma_of(stmt.f__curunit->modes.real_modes);
}

// A text between delimiters ('\'' or '"'), each delimiter inside it doubled: the
// characters it takes, and putting them into the record.
int64_t delimited_width(const char *text, int32_t length, char delimiter);
int32_t put_delimited(statement_record &stmt, const char *text, int32_t length, char delimiter);

// The item operations: 0 or a code for the error rule (l_read applies it itself).
int32_t l_write(statement_record &stmt, int32_t count, char *address, int32_t length, int32_t type);
int32_t l_read(statement_record &stmt, int32_t count, char *address, int32_t length, int32_t type);

}  // namespace recio
