// Items for a format that has no data edit.
#include "recio.hpp"
// expect: items_for_a_format_without_data_edits 1
recio::status f(int n) { return recio::write(6, "('total',1X)", n); }
