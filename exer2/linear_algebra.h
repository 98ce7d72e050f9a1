// The numeric subprograms of exer2. Every argument is passed by reference; arrays are
// indexed from 1, stored column by column, with the leading dimension given by the order.
#pragma once

#include <cstdint>

// Solves a*x = b and inverts a by Gauss-Jordan elimination without pivot search,
// writing a trace to unit 6. a holds the reduced matrix on return (pivots on the
// diagonal); ainv the inverse; xvec the solution. A zero pivot is not detected.
void gaussjo(const int32_t *n, double *a, double *ainv, const double *b, double *xvec);

// c = a*b for nrow x ncol arrays of leading dimension nrow (ncol <= nrow), after a
// heading record on unit 6. c must not share storage with a or b.
void matmult(const int32_t *nrow, const int32_t *ncol, const double *a, const double *b, double *c);
