// The third integer meets F after the repeat count of two.
#include "recio.hpp"
// expect: item_type_not_taken_by_its_data_edit 6
recio::status f(int a, int b, int c) { return recio::write(6, "(2I5,F8.3)", a, b, c); }
