// A read stores into its items: a const one cannot take a value.
#include "recio.hpp"
// expect: none can be const
recio::status f(const int &n) { return recio::read(5, "(I5)", n); }
