// A format text the layer refuses: the outermost group is not closed.
#include "recio.hpp"
// expect: text_the_layer_refuses 4
recio::status f(int n) { return recio::write(6, "(I5", n); }
