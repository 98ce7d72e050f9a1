// A literal without its closing delimiter.
#include "recio.hpp"
// expect: literal_without_its_closing_delimiter 10
recio::status f(int n) { return recio::write(6, "(I5,'abc)", n); }
