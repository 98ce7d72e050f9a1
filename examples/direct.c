/* Direct access: numbered records of a fixed length, written and read in any order.
 * Writes records 1 and 3 of a table, then reads records 1 to 4 back: record 2 was never
 * written (a hole) and record 4 lies beyond the end of the file. */
#include <stdlib.h>
#include <string.h>

#include "recio.h"

static const int32_t one = 1;
static const int32_t text_type = RECIO_TYPE_TEXT;

/* Writes one free-format record to standard output (unit 6): two texts. */
static void show(const char *label, const char *text, int32_t length) {
    cilist out = {0, 6, 0, NULL, 0};
    s_wsle(&out);
    do_lio(&text_type, &one, (void *)label, (int32_t)strlen(label));
    do_lio(&text_type, &one, (void *)text, length);
    e_wsle();
}

void recio_main_program(void) {
    /* Records of 16 bytes: record n lies at byte (n-1)*16. */
    static const char name[] = "table.dat";
    olist open_list = {0, 10, name, (int32_t)strlen(name), "replace", "direct", "formatted", 16, NULL};
    f_open(&open_list);

    const int32_t numbers[] = {3, 1};
    for (int i = 0; i < 2; ++i) {
        int32_t n = numbers[i];
        cilist write = {0, 10, 0, "('entry',I3)", n}; /* rec: the record number */
        s_wdfe(&write);
        do_fio(&one, &n, sizeof n);
        e_wdfe(); /* the record is padded with blanks to 16 bytes */
    }

    for (int32_t rec = 1; rec <= 4; ++rec) {
        char line[16];
        memset(line, '.', sizeof line);
        /* err and end set: the codes come back. The start of a read past the end of the
         * file succeeds; its first item meets the end of the file and returns -1. */
        cilist read = {1, 10, 1, "(A)", rec};
        int32_t rc = s_rdfe(&read);
        if (rc == 0) rc = do_fio(&one, line, sizeof line);
        if (rc == 0) rc = e_rdfe();
        if (rc == -1) {
            show("beyond the end:", "end of file", 11);
        } else if (rc != 0) {
            show("error:", recio_message(rc), (int32_t)strlen(recio_message(rc)));
        } else if (line[0] == '\0') {
            show("never written:", "zero bytes", 10); /* a hole reads as the file holds it */
        } else {
            show("record:", line, sizeof line);
        }
    }

    cllist close_list = {0, 10, "delete"};
    f_clos(&close_list);
}
