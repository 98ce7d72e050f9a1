// A pointer is no item.
#include "recio.hpp"
// expect: this type is no item
recio::status f(const int *p) { return recio::write(6, "(I5)", p); }
