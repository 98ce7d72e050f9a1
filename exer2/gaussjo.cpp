// Gauss-Jordan solver and inverter.
#include "column_major.h"
#include "linear_algebra.h"
#include "record_items.h"

using exer2::element;
using program_items::put_double;
using program_items::put_integer;
using program_items::put_literal;
using program_items::text_length;

static const char rule[] = "============================================";
static const char title[] = "subroutine: Gauss-Jordan inverse of a matrix";
static const char rows_label[] = "NO. OF ROWS";
static const char input_label[] = "YOUR Input-MATRIX - ";
static const char b_label[] = "B-Vector -";
static const char reduced_label[] = "FINAL Gauss-Jordan reduced MATRIX - ";
static const char inverse_label[] = "FINAL Gauss-Jordan INVERSE MATRIX - ";
static const char x_label[] = "xvec(i)=...";
static const char end_label[] = "  END Gauss-Jordan subroutine";
// These lengths are checked at compile time, so editing a text means editing its count as well.
static_assert(text_length(rule) == 44);
static_assert(text_length(title) == 44);
static_assert(text_length(rows_label) == 11);
static_assert(text_length(input_label) == 20);
static_assert(text_length(b_label) == 10);
static_assert(text_length(reduced_label) == 36);
static_assert(text_length(inverse_label) == 36);
static_assert(text_length(x_label) == 11);
static_assert(text_length(end_label) == 29);

// One record per row i, holding m(i, 1) ... m(i, n).
static void write_rows(cilist *list, int32_t n, const double *m) {
    // Rows are printed although storage runs by columns: for n = 2 the first record takes m[0] and
    // m[2], the second m[1] and m[3]. n is also the leading dimension, so the array must be
    // packed.
    for (int32_t i = 1; i <= n; ++i) {
        s_wsle(list);
        for (int32_t j = 1; j <= n; ++j) put_double(element(m, n, i, j));
        e_wsle();
    }
}

// One record holding v(1) ... v(n).
static void write_vector(cilist *list, int32_t n, const double *v) {
    s_wsle(list);
    for (int32_t i = 1; i <= n; ++i) put_double(v[i - 1]);
    e_wsle();
}

// One record holding one text literal.
template <std::size_t N>
static void write_text(cilist *list, const char (&text)[N]) {
    // Taking the text by reference to an array keeps its size in the type, which a plain pointer
    // would lose.
    s_wsle(list);
    put_literal(text);
    e_wsle();
}

// The row operations that reduce a to a diagonal are applied to ainv as well, and the solution is
// then the inverse times b. The caller's a is overwritten, so whoever needs the original must copy
// it first. xvec must not share storage with b, whose elements are all still needed after the
// first xvec element is set.
void gaussjo(const int32_t *n, double *a, double *ainv, const double *b, double *xvec) {
    static cilist io_1{0, 6, 0, nullptr, 0};
    static cilist io_2{0, 6, 0, nullptr, 0};
    static cilist io_3{0, 6, 0, nullptr, 0};
    static cilist io_4{0, 6, 0, nullptr, 0};
    static cilist io_5{0, 6, 0, nullptr, 0};
    static cilist io_6{0, 6, 0, nullptr, 0};
    static cilist io_7{0, 6, 0, nullptr, 0};
    static cilist io_8{0, 6, 0, nullptr, 0};
    static cilist io_9{0, 6, 0, nullptr, 0};
    static cilist io_10{0, 6, 0, nullptr, 0};
    static cilist io_11{0, 6, 0, nullptr, 0};
    static cilist io_12{0, 6, 0, nullptr, 0};
    static cilist io_13{0, 6, 0, nullptr, 0};
    static cilist io_14{0, 6, 0, nullptr, 0};
    static cilist io_15{0, 6, 0, nullptr, 0};
    static cilist io_16{0, 6, 0, nullptr, 0};
    static cilist io_17{0, 6, 0, nullptr, 0};
    static cilist io_18{0, 6, 0, nullptr, 0};
    const int32_t order = *n;

    write_text(&io_1, rule);
    write_text(&io_2, title);
    write_text(&io_3, rule);
    write_text(&io_4, rows_label);
    s_wsle(&io_5);
    put_integer(*n);
    e_wsle();
    write_text(&io_6, input_label);
    // The input has to be printed here, before the elimination changes a.
    write_rows(&io_7, order, a);
    write_text(&io_8, b_label);
    write_vector(&io_9, order, b);

    // Starting from the unit matrix, ainv collects the row operations and so ends up as the
    // inverse once its rows are divided by the pivots.
    for (int32_t i = 1; i <= order; ++i)
        for (int32_t j = 1; j <= order; ++j) element(ainv, order, i, j) = i == j ? 1.0 : 0.0;

    // No pivot search and no row exchange: row i itself stays as it is during its step.
    for (int32_t i = 1; i <= order; ++i) {
        // With rows (1, 2) and (3, 4), step 1 uses t = 3: row 2 becomes (0, -2) and its ainv row
        // (-3, 1). Step 2 uses t = 2 / -2 = -1: row 1 becomes (1, 0) and its ainv row (-2, 1).
        // Dividing row 2 by -2 later gives (1.5, -0.5).
        for (int32_t j = 1; j <= order; ++j) {
            if (j == i) continue;
            // t must be taken before the k loop, which overwrites a(j, i) when k reaches i. The
            // division requires a nonzero pivot at this step, not merely in the input.
            const double t = element(a, order, j, i) / element(a, order, i, i);
            // k covers all columns because ainv can be filled anywhere. In a, the columns before i
            // hold zero in row i, so they stay as they are.
            for (int32_t k = 1; k <= order; ++k) {
                element(a, order, j, k) = element(a, order, j, k) - t * element(a, order, i, k);
                element(ainv, order, j, k) =
                    element(ainv, order, j, k) - t * element(ainv, order, i, k);
            }
        }
    }

    // Only the inverse is normalised; a keeps its pivots on the diagonal.
    for (int32_t i = 1; i <= order; ++i)
        for (int32_t j = 1; j <= order; ++j)
            element(ainv, order, i, j) = element(ainv, order, i, j) / element(a, order, i, i);

    write_text(&io_10, reduced_label);
    write_rows(&io_11, order, a);
    write_text(&io_12, inverse_label);
    write_rows(&io_13, order, ainv);

    // For b = (2, -3) and the inverse (-2, 1), (1.5, -0.5) this gives -4 - 3 = -7 and 3 + 1.5 =
    // 4.5.
    for (int32_t i = 1; i <= order; ++i) {
        xvec[i - 1] = 0.0;
        for (int32_t j = 1; j <= order; ++j)
            xvec[i - 1] = xvec[i - 1] + element(ainv, order, i, j) * b[j - 1];
    }

    write_text(&io_14, x_label);
    write_vector(&io_15, order, xvec);
    write_text(&io_16, rule);
    write_text(&io_17, end_label);
    write_text(&io_18, rule);
}
