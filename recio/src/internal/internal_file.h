// Internal files: statements on the records of a program's own character area. They
// read through a memory channel of a unit that is in no table, and write straight into
// the area: the output record buffer is lent the current record.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio.h"
#include "units/unit.h"

namespace recio {

struct statement_record;

// The error code of a control list with no area or with fewer than one record or
// character per record: "invalid array section".
constexpr int32_t bad_internal_file = 123;

int32_t s_wsfi(icilist *list, statement_record &stmt);
int32_t e_wsfi(statement_record &stmt);
int32_t s_rsfi(icilist *list, statement_record &stmt);
int32_t e_rsfi(statement_record &stmt);
// shown: the format text that a fatal report shows for the statement.
int32_t s_wsli(statement_record &stmt, icilist *list, std::string_view shown = "list io");
int32_t e_wsli(statement_record &stmt);
int32_t s_rsli(statement_record &stmt, icilist *list, std::string_view shown = "list io");
int32_t e_rsli(statement_record &stmt);

// Growth of the lent buffer: a record that has ended gives way to the next one, and
// then needed must lie within it. 0, or 110 off the end of the record or of the area.
int32_t internal_next_record(statement_record &stmt, int32_t needed);

// The end of a record of an internal write: the rest of it becomes blanks. 0, or 110
// when the record was the last one and has ended already.
int32_t internal_record_end(statement_record &stmt);

}  // namespace recio
