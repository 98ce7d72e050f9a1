// A read cannot store into a view.
#include <string_view>
#include "recio.hpp"
// expect: this type is no item
recio::status f(std::string_view &s) { return recio::read(5, recio::list, s); }
