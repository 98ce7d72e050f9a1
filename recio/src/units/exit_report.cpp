#include "units/exit_report.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "channels/channel.h"
#include "channels/host_errors.h"
#include "statement/errors.h"
#include "statement/statement.h"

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
        errno = host_error_number(code);
        std::perror(context);
    }
}

void report_statement_in_progress(statement_record &stmt) {
    const char *kind = "";
    switch (stmt.kind) {
    case statement_kind::list: kind = "free-format "; break;
    case statement_kind::edited: kind = "edited "; break;
    case statement_kind::unformatted: kind = "unformatted "; break;
    case statement_kind::none: break;  // its start had not finished
    }
    const char *direction = stmt.f__reading ? "read" : "write";
    if (!stmt.f__external || stmt.f__curunit == nullptr)
        std::fprintf(stderr, "f_exit: statement in progress on an internal file (%s%s)\n", kind, direction);
    else
        std::fprintf(stderr, "f_exit: statement in progress on unit %d (%s%s)\n",
                     static_cast<int>(unit_number(stmt.f__curunit)), kind, direction);
}

void exit_after_failure() {
    flush_console_stream(stdout);
    flush_console_stream(stderr);
    std::_Exit(1);
}

}  // namespace recio
