// A read checks its items too: a text meets I.
#include <string>
#include "recio.hpp"
// expect: item_type_not_taken_by_its_data_edit 2
recio::status f(std::string &s) { return recio::read(5, "(I4)", s); }
