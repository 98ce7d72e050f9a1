// The reversion goes back to the last top-level group: the second integer meets F.
#include "recio.hpp"
// expect: item_type_not_taken_by_its_data_edit 6
recio::status f(int a, double x, int b) { return recio::write(6, "(I3,(F8.2))", a, x, b); }
