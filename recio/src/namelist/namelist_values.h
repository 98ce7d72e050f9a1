// Where the values of a namelist variable end, for the free-format item operation that
// reads them.
#pragma once


namespace recio {

// True when the character at p (before end), where a value would start, ends the
// values of a namelist item instead: a comment's "!", "&", "$", or a name that starts
// an assignment. The cursor's place goes by value, so that the cursor stays in registers.
bool namelist_values_end(const char *p, const char *end);

}  // namespace recio
