// Result codes of host failures. A host error number 1..99 is its own code; a larger one
// would read as one of the layer's codes 100..133, so it comes as 1000 + the number, up
// to the code 9999.
#pragma once

#include <cerrno>
#include <cstdint>

namespace recio {

constexpr int32_t host_code_offset = 1000;
constexpr int32_t last_host_code = 9999;

// The result code of host error number n; EIO's for none (n <= 0) and for a number
// beyond the codes.
constexpr int32_t host_error_code(int n) {
    if (n <= 0 || n > last_host_code - host_code_offset) n = EIO;
    return n < 100 ? n : host_code_offset + n;
}

// The result code of the host's last failure, as errno tells it.
inline int32_t host_error_code() { return host_error_code(errno); }

// The host error number behind a result code, or 0 when code is not a host failure's.
constexpr int host_error_number(int32_t code) {
    if (code >= 1 && code < 100) return code;
    if (code >= host_code_offset + 100 && code <= last_host_code) return code - host_code_offset;
    return 0;
}

}  // namespace recio
