// The second pass of the group takes an integer under L.
#include "recio.hpp"
// expect: item_type_not_taken_by_its_data_edit 10
recio::status f(int a, bool b, int c) { return recio::write(6, "(I3,2(1X,L1))", a, b, c); }
