/* Namelist groups: settings written as a group to the console, and read back by name
   from an input deck held in an internal file. */
#include <stdlib.h>
#include <string.h>

#include "recio.h"

static int32_t steps = 10;
static double limits[3] = {0.5, 1.5, 2.5};
static char title[8] = "run one";
static int32_t verbose = 1;

static const int32_t three = 3;
static const recio_nlvar vars[] = {
    {"steps", &steps, RECIO_TYPE_INTEGER, 4, 0, NULL, NULL},
    {"limits", limits, RECIO_TYPE_DOUBLE, 8, 1, NULL, &three},
    {"title", title, RECIO_TYPE_TEXT, 7, 0, NULL, NULL},
    {"verbose", &verbose, RECIO_TYPE_LOGICAL, 4, 0, NULL, NULL},
};
static const recio_namelist settings = {"settings", vars, 4};

void recio_main_program(void) {
    static cilist console = {0, 6, 0, NULL, 0};
    s_wsne(&console, &settings);

    /* Records of 40 characters: another group first, passed over, then ours. */
    static char deck[4 * 40 + 1];
    const char *lines[4] = {"&other x=1 /", "&SETTINGS  ! read back by name",
                            " limits(2:3)=2*4.0, title='run two'", " steps=20 /"};
    memset(deck, ' ', 4 * 40);
    for (int i = 0; i < 4; ++i) memcpy(deck + 40 * i, lines[i], strlen(lines[i]));
    static icilist input = {1, deck, 1, NULL, 40, 4};
    if (s_rsni(&input, &settings) != 0) exit(1);
    s_wsne(&console, &settings);
    exit(0);
}
