// The imaginary part of a complex meets I.
#include <complex>
#include "recio.hpp"
// expect: item_type_not_taken_by_its_data_edit 7
recio::status f(std::complex<double> z) { return recio::write(6, "(F8.2,I3)", z); }
