/* A user's own shared library with the static layer inside: it must be position-independent. */
#include "recio.h"

const char *wrapped_message(int32_t code) { return recio_message(code); }
