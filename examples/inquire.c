/* INQUIRE: what the layer knows of a file by its name and of a unit by its number. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recio.h"

static const int32_t one = 1;
static const int32_t text_type = RECIO_TYPE_TEXT;
static const int32_t integer_type = RECIO_TYPE_INTEGER;

/* Writes one free-format record to standard output (unit 6): a label and an integer. */
static void show(const char *label, int32_t value) {
    cilist out = {0, 6, 0, NULL, 0};
    s_wsle(&out);
    do_lio(&text_type, &one, (void *)label, (int32_t)strlen(label));
    do_lio(&integer_type, &one, &value, sizeof value);
    e_wsle();
}

/* The same with a text answer, as INQUIRE filled it: padded with blanks. */
static void show_text(const char *label, const char *text, int32_t length) {
    cilist out = {0, 6, 0, NULL, 0};
    s_wsle(&out);
    do_lio(&text_type, &one, (void *)label, (int32_t)strlen(label));
    do_lio(&text_type, &one, (void *)text, length);
    e_wsle();
}

void recio_main_program(void) {
    static const char name[] = "inquired.dat";
    remove(name);

    /* By name, before the file exists: every answer pointer may be NULL. */
    int32_t exist = -1, opened = -1;
    inlist by_name = {0};
    by_name.file = name;
    by_name.filelen = (int32_t)strlen(name);
    by_name.exist = &exist;
    by_name.opened = &opened;
    f_inqu(&by_name);
    show("exists before OPEN:", exist);

    olist open_list = {0, 12, name, (int32_t)strlen(name), "new", "direct", NULL, 32, NULL};
    f_open(&open_list);

    /* By unit: the connection's properties; texts are filled like character variables. */
    char access[10], form[12];
    int32_t recl = 0, nextrec = 0;
    inlist by_unit = {0};
    by_unit.unit = 12;
    by_unit.opened = &opened;
    by_unit.access = access;
    by_unit.accesslen = sizeof access;
    by_unit.form = form;
    by_unit.formlen = sizeof form;
    by_unit.recl = &recl;
    by_unit.nextrec = &nextrec;
    f_inqu(&by_unit);
    show("unit 12 opened:", opened);
    show_text("access:", access, sizeof access);
    show_text("form:", form, sizeof form);
    show("recl:", recl);
    show("next record:", nextrec);

    f_inqu(&by_name);
    show("exists after OPEN:", exist);

    cllist close_list = {0, 12, "delete"};
    f_clos(&close_list);
    if (recl != 32 || nextrec != 1) exit(1);
}
