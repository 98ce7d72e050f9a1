// An unsigned integer is no item.
#include "recio.hpp"
// expect: this type is no item
recio::status f(unsigned n) { return recio::write(6, recio::list, n); }
