// Free-format input of the values that are not plain numbers: logical values, complex
// values and texts, each after an optional repeat count.
#pragma once

#include <cstdint>

#include "channels/growable_buffer.h"
#include "free_format/list_scan.h"

namespace recio {

// Kinds of the current value in f__ltype (nonzero: a value is present).
constexpr int32_t value_number = 3;
constexpr int32_t value_complex = 6;
constexpr int32_t value_logical = 8;
constexpr int32_t value_text = 9;

// The text of the latest text value. Its area is kept from statement to statement
// and only grows, so a text costs no allocation once the area is large enough.
struct list_text_area : growable_buffer {
    int32_t length = 0;
};
inline constinit list_text_area l_text{};

// Each scans one value of its kind (or a null value) into f__lx, f__ltype, f__lcount
// and l_text, after an optional repeat count, leaving the cursor after it; a pending
// repeated value (f__lcount > 0) is taken as it is. 0, or the code of the failure
// after the error rule. A single complex value has float parts.
int32_t scan_logical(line_cursor &in);
int32_t scan_complex(line_cursor &in, bool single);
int32_t scan_text(line_cursor &in);

}  // namespace recio
