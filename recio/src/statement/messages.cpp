#include "statement/messages.h"

#include <cstring>

#include "channels/host_errors.h"
#include "statement/errors.h"

namespace recio {

const char *message_text(int32_t code) {
    if (code >= first_layer_error && code <= last_layer_error)
        return F_err[code - first_layer_error];
    if (code == -1) return "end of file";
    if (const int number = host_error_number(code)) {
        // The same host text the fatal report prints through perror.
        const char *host = std::strerror(number);
        if (host != nullptr) return host;
    }
    return "illegal error number";
}

}  // namespace recio
