#include "units/exit_report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "channels/channel.h"
#include "statement/errors.h"

namespace recio {

void report_exit_failure(int32_t unit, const char *name, int32_t code) {
    char context[160];
    if (unit < 0)
        std::snprintf(context, sizeof context, "f_exit: standard output");
    else if (name != nullptr)
        std::snprintf(context, sizeof context, "f_exit: unit %d named %s", static_cast<int>(unit), name);
    else
        std::snprintf(context, sizeof context, "f_exit: unit %d", static_cast<int>(unit));
    if (code >= first_layer_error && code <= last_layer_error) {
        std::fprintf(stderr, "%s: %s\n", context, F_err[code - first_layer_error]);
    } else {
        errno = code;
        std::perror(context);
    }
}

void exit_after_failure() {
    flush_console_stream(stdout);
    flush_console_stream(stderr);
    std::_Exit(1);
}

}  // namespace recio
