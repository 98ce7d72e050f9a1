// Internal files: statements on the records of a program's own character area, read
// and written through a memory channel of a unit that is in no table.
#pragma once

#include <cstdint>
#include <string_view>

#include "recio.h"
#include "statement/errors.h"
#include "recio/format_program.h"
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
// Under a format compiled ahead from the control list's text.
int32_t s_wsfi_compiled(icilist *list, const recio_compiled_format *program, statement_record &stmt);
int32_t s_rsfi_compiled(icilist *list, const recio_compiled_format *program, statement_record &stmt);
// Under the control list's text as a literal: a text that never changes.
int32_t s_wsfi_literal(icilist *list, uint64_t fingerprint, statement_record &stmt);
int32_t s_rsfi_literal(icilist *list, uint64_t fingerprint, statement_record &stmt);
// shown: the format text that a fatal report shows for the statement.
int32_t s_wsli(statement_record &stmt, icilist *list, std::string_view shown = "list io");
// The start of s_wsli (reading false) and s_rsli, which a namelist statement shares:
// what failed comes back for the start operation to conclude.
failure start_internal_list(statement_record &stmt, icilist *list, bool reading, std::string_view shown);
int32_t e_wsli(statement_record &stmt);
int32_t s_rsli(statement_record &stmt, icilist *list, std::string_view shown = "list io");
int32_t e_rsli(statement_record &stmt);

}  // namespace recio
