// The program entry: runs the start-up sequence, then the main program unit.
#include <cstdlib>

#include "recio.h"

int main(int argc, char **argv) {
    f_setarg(argc, argv);
    f_setsig();
    f_init();
    std::atexit(f_exit);
    recio_main_program();
    return 0;
}
