#include "recio.h"

extern "C" void recio_main_program(void) {}
