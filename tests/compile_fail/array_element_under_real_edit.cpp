// The third element of the array meets F.
#include <array>
#include "recio.hpp"
// expect: item_type_not_taken_by_its_data_edit 6
recio::status f(const std::array<int, 3> &a) { return recio::write(6, "(2I5,F8.2)", a); }
