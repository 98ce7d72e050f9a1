/* Unformatted records: the values' own bytes, with a length marker before and after
 * each record. Writes three records, goes back over the last one with BACKSPACE and
 * reads it again, then rewinds and reads only the first value of the first record. */
#include <stdlib.h>
#include <string.h>

#include "recio.h"

static const int32_t one = 1;
static const int32_t integer_type = RECIO_TYPE_INTEGER;
static const int32_t double_type = RECIO_TYPE_DOUBLE;

/* Writes one free-format record to standard output (unit 6): an integer and a double. */
static void show(int32_t n, double x) {
    cilist out = {0, 6, 0, NULL, 0};
    s_wsle(&out);
    do_lio(&integer_type, &one, &n, sizeof n);
    do_lio(&double_type, &one, &x, sizeof x);
    e_wsle();
}

void recio_main_program(void) {
    static const char name[] = "values.bin";
    olist open_list = {0, 11, name, (int32_t)strlen(name), "replace", NULL, "unformatted", 0, NULL};
    f_open(&open_list);

    cilist list = {0, 11, 0, NULL, 0};
    for (int32_t n = 1; n <= 3; ++n) {
        double x = n * 0.5;
        s_wsue(&list); /* one record: 4 bytes of n, 8 of x, between two markers of 12 */
        do_uio(&one, &n, sizeof n);
        do_uio(&one, &x, sizeof x);
        e_wsue();
    }

    /* BACKSPACE first cuts the file where the writing ended, then steps back over the
     * last record through its markers. */
    alist position = {0, 11};
    f_back(&position);
    int32_t n = 0;
    double x = 0;
    s_rsue(&list);
    do_uio(&one, &n, sizeof n);
    do_uio(&one, &x, sizeof x);
    e_rsue();
    show(n, x);

    /* A read may take less than its record holds: the rest is passed over. */
    f_rew(&position);
    x = -1;
    s_rsue(&list);
    do_uio(&one, &n, sizeof n);
    e_rsue();
    show(n, x);

    cllist close_list = {0, 11, "delete"};
    f_clos(&close_list);
    if (n != 1) exit(1);
}
