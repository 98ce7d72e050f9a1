/* Writes a free-format and an edited record to a file, rewinds it and reads both back,
 * then shows what came back on standard output (unit 6). The program entry of recio::main
 * runs the start-up and calls recio_main_program. */
#include <stdlib.h>
#include <string.h>

#include "recio.h"

static const int32_t one = 1;
static const int32_t integer_type = RECIO_TYPE_INTEGER;
static const int32_t double_type = RECIO_TYPE_DOUBLE;
static const int32_t text_type = RECIO_TYPE_TEXT;

/* Writes one free-format record to standard output: a label and a value. */
static void show(const char *label, const int32_t *type, void *value, int32_t length) {
    cilist out = {0, 6, 0, NULL, 0};
    s_wsle(&out);
    do_lio(&text_type, &one, (void *)label, (int32_t)strlen(label));
    do_lio(type, &one, value, length);
    e_wsle();
}

void recio_main_program(void) {
    /* OPEN unit 10 on records.txt, emptied if it exists. */
    static const char name[] = "records.txt";
    olist open_list = {0, 10, name, (int32_t)strlen(name), "replace", NULL, NULL, 0, NULL};
    f_open(&open_list);

    /* A free-format record: an integer and a double, laid out by the layer. */
    int32_t count = 42;
    double width = 2.5;
    cilist list_write = {0, 10, 0, NULL, 0};
    s_wsle(&list_write);
    do_lio(&integer_type, &one, &count, sizeof count);
    do_lio(&double_type, &one, &width, sizeof width);
    e_wsle();

    /* An edited record: literals and the values under I and F edits. */
    cilist edited_write = {0, 10, 0, "('count=',I4,2X,'width=',F6.2)", 0};
    s_wsfe(&edited_write);
    do_fio(&one, &count, sizeof count);
    do_fio(&one, &width, sizeof width);
    e_wsfe();

    /* REWIND, then read the two records back. */
    alist rewind_list = {0, 10};
    f_rew(&rewind_list);

    int32_t count_read = 0;
    double width_read = 0;
    cilist list_read = {0, 10, 0, NULL, 0};
    s_rsle(&list_read);
    do_lio(&integer_type, &one, &count_read, sizeof count_read);
    do_lio(&double_type, &one, &width_read, sizeof width_read);
    e_rsle();

    char line[24]; /* A fills it and pads it with blanks */
    cilist edited_read = {0, 10, 0, "(A)", 0};
    s_rsfe(&edited_read);
    do_fio(&one, line, sizeof line);
    e_rsfe();

    /* A third read meets the end of the file: with end set, -1 comes back instead of a
     * fatal report. After a nonzero code the statement is over. */
    int32_t extra = 0;
    cilist past_end = {1, 10, 1, NULL, 0};
    int32_t rc = s_rsle(&past_end);
    if (rc == 0) rc = do_lio(&integer_type, &one, &extra, sizeof extra);
    if (rc == 0) rc = e_rsle();

    /* CLOSE and delete the file. */
    cllist close_list = {0, 10, "delete"};
    f_clos(&close_list);

    show("count:", &integer_type, &count_read, sizeof count_read);
    show("width:", &double_type, &width_read, sizeof width_read);
    show("edited:", &text_type, line, sizeof line);
    show("third read:", &text_type, (void *)recio_message(rc), (int32_t)strlen(recio_message(rc)));
    if (count_read != count || width_read != width || rc != -1) exit(1);
}
