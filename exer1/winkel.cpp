// Sine and cosine of an angle in radians, from the math library.
#include <cmath>

#include "subprograms.h"

void winkel(const double *xin, double *ys, double *yc) {
    *ys = std::sin(*xin);
    *yc = std::cos(*xin);
}
