// Namelist statements: a group of named variables written or read as one statement.
#pragma once

#include <cstdint>

#include "recio.h"

namespace recio {

struct statement_record;

// The format text a fatal report shows for a namelist statement.
inline constexpr const char namelist_text[] = "namelist io";

int32_t s_wsne(cilist *list, const recio_namelist *group, statement_record &stmt);
int32_t s_rsne(cilist *list, const recio_namelist *group, statement_record &stmt);
int32_t s_wsni(icilist *list, const recio_namelist *group, statement_record &stmt);
int32_t s_rsni(icilist *list, const recio_namelist *group, statement_record &stmt);

// 0, or 117 when a variable's type code, length, rank or extents cannot be, or its name
// or address is missing; 118 when the group's name is not a name.
int32_t check_group(const recio_namelist &group);

// Writes the group's records into the free-format statement in progress, all but the
// last, " /", which the statement's end writes. 0 or the code of the failure.
int32_t write_group(statement_record &stmt, const recio_namelist &group);

// Reads the group from the free-format read in progress (its kind already none, so a
// failure passes over nothing), applying the error rule to every failure with the
// statement's flags err and end. 0 or the code returned.
int32_t read_group(statement_record &stmt, const recio_namelist &group, int32_t err, int32_t end);

}  // namespace recio
