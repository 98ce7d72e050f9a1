// A zero width is for output only.
#include "recio.hpp"
// expect: zero_width_refused_on_input 2
recio::status f(int &n) { return recio::read(5, "(I0)", n); }
