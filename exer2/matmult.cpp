// Matrix product.
#include "column_major.h"
#include "linear_algebra.h"
#include "record_items.h"

using exer2::element;

static const char heading[] = "Matrix Multiplication";
static_assert(program_items::text_length(heading) == 21);

void matmult(const int32_t *nrow, const int32_t *ncol, const double *a, const double *b,
             double *c) {
    static cilist io_1{0, 6, 0, nullptr, 0};
    const int32_t rows = *nrow;
    const int32_t columns = *ncol;

    s_wsle(&io_1);
    program_items::put_literal(heading);
    e_wsle();

    // Filled row by row; each sum runs over ascending k and is stored after every term.
    for (int32_t i = 1; i <= rows; ++i) {
        for (int32_t j = 1; j <= columns; ++j) {
            element(c, rows, i, j) = 0.0;
            for (int32_t k = 1; k <= columns; ++k)
                element(c, rows, i, j) =
                    element(c, rows, i, j) + element(a, rows, i, k) * element(b, rows, k, j);
        }
    }
}
