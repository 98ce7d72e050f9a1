// Free-format input of the values that are not plain numbers: logical values, complex
// values and texts, each after an optional repeat count.
#pragma once

#include <cstdint>

#include "free_format/list_scan.h"

namespace recio {

struct statement_record;

// Kinds of the current value in f__ltype (nonzero: a value is present).
constexpr int32_t value_number = 3;
constexpr int32_t value_complex = 6;
constexpr int32_t value_logical = 8;
constexpr int32_t value_text = 9;

// Each scans one value of its kind (or a null value) into f__lx, f__ltype, f__lcount
// and the statement's l_text, after an optional repeat count, leaving the cursor after it; a pending
// repeated value (f__lcount > 0) is taken as it is. 0, or the code of the failure
// after the error rule. A single complex value has float parts.
int32_t scan_logical(statement_record &stmt, line_cursor &in);
int32_t scan_complex(statement_record &stmt, line_cursor &in, bool single);
int32_t scan_text(statement_record &stmt, line_cursor &in);

}  // namespace recio
