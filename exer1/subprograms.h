// The subprograms of exer1, called with every argument by reference.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Advances the pseudo-random state *idum and returns the next number, 0 < result < 1.
double ranz(int32_t *idum);

// *ys and *yc become the sine and the cosine of *xin (radians).
void winkel(const double *xin, double *ys, double *yc);

#ifdef __cplusplus
}
#endif
