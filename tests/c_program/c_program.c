/* A C11 program with its own main: runs the start-up sequence itself, then OPENs,
 * writes through the unit's file, REWINDs and CLOSEs a file, and STOPs with a message. */
#include <stdlib.h>
#include <string.h>

#include "recio.h"

int main(int argc, char **argv) {
    f_setarg(argc, argv);
    f_setsig();
    f_init();
    atexit(f_exit);

    static const char name[] = "c_program.txt";
    olist open_list = {0, 30, name, (int32_t)strlen(name), "unknown", NULL, NULL, 0, NULL};
    if (f_open(&open_list) != 0) return 2;

    static cilist write_list = {0, 30, 0, NULL, 0};
    static const char text[] = "written from C";
    static const int32_t text_type = RECIO_TYPE_TEXT, one = 1;
    s_wsle(&write_list);
    do_lio(&text_type, &one, (void *)text, (int32_t)strlen(text));
    e_wsle();

    alist rewind_list = {0, 30};
    if (f_rew(&rewind_list) != 0) return 3;
    cllist close_list = {0, 30, NULL};
    if (f_clos(&close_list) != 0) return 4;

    static const char message[] = "from C";
    s_stop(message, (int32_t)strlen(message));
}
