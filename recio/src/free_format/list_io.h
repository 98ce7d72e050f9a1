// Free-format statements: starts, items and ends of free-format writes and reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio.h"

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

// The item operations: 0 or a code for the error rule (l_read applies it itself).
int32_t l_write(statement_record &stmt, int32_t count, char *address, int32_t length, int32_t type);
int32_t l_read(statement_record &stmt, int32_t count, char *address, int32_t length, int32_t type);

}  // namespace recio
