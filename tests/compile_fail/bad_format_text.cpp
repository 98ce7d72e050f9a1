// A format text the layer refuses: a descriptor it does not know.
#include "recio.hpp"
// expect: text_the_layer_refuses 6
recio::status f(int n) { return recio::write(6, "(I5, K3)", n); }
