// Text as this host writes it: the expected bytes of a file or stream the layer wrote.
#pragma once

#include <cstddef>
#include <string>

namespace recio_test {

// The host's line end: CR LF on Windows, LF on POSIX.
#if defined(_WIN32)
inline constexpr const char *host_line_end = "\r\n";
#else
inline constexpr const char *host_line_end = "\n";
#endif

// text with each LF written as the host's line end: CR LF on Windows.
inline std::string host_text(const std::string &text) {
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        if (c == '\n') result += host_line_end;
        else result += c;
    }
    return result;
}

// The inverse of host_text: bytes this host wrote as text, each host line end read
// back as LF. On Windows an LF without its CR is no line end the host writes: it shows
// as "<LF without CR>", so that a comparison with the LF text still fails on it.
inline std::string from_host_text(const std::string &bytes) {
#if defined(_WIN32)
    std::string result;
    result.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) result += "<LF without CR>";
        result += bytes[i];
    }
    return result;
#else
    return bytes;
#endif
}

}  // namespace recio_test
