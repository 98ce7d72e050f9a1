/* Prints the header's version and the text of a result code; C11 only. */
#include <stdio.h>

#include "recio.h"

int main(void) {
    printf("%d.%d.%d %s\n", RECIO_VERSION_MAJOR, RECIO_VERSION_MINOR, RECIO_VERSION_PATCH,
           recio_message(112));
    return 0;
}
