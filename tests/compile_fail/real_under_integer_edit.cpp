// A double meets I.
#include "recio.hpp"
// expect: item_type_not_taken_by_its_data_edit 2
recio::status f(double x) { return recio::write(6, "(I12)", x); }
