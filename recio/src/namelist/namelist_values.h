// Where the values of a namelist variable end, for the free-format item operation that
// reads them.
#pragma once

#include "free_format/list_scan.h"

namespace recio {

// What namelist_value_start gives where a variable's values end.
constexpr int values_ended = -2;

// Given c, the first character after blanks and line ends before a value: c, or the
// first such character after the comments that begin at it; or values_ended, with the
// cursor back at c, at a name that starts an assignment or at "&" or "$".
int namelist_value_start(line_cursor &in, int c);

}  // namespace recio
