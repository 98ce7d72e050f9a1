// A char alone is no item.
#include "recio.hpp"
// expect: this type is no item
recio::status f(char c) { return recio::write(6, "(A)", c); }
