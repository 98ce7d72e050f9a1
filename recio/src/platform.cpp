#include "platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace recio::platform {

bool is_terminal(FILE *stream) { return isatty(fileno(stream)) != 0; }

bool file_exists(const char *name) { return access(name, F_OK) == 0; }

FILE *open_console() { return std::fopen("/dev/tty", "r"); }

int truncate_at(FILE *stream, long offset) {
    if (std::fflush(stream) != 0) return -1;
    if (ftruncate(fileno(stream), static_cast<off_t>(offset)) != 0) return -1;
    return std::fseek(stream, offset, SEEK_SET);
}

FILE *create_scratch(char *name, std::size_t capacity) {
    const char *dir = std::getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0') dir = "/tmp";
    int length = std::snprintf(name, capacity, "%s/recio.XXXXXX", dir);
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    int fd = mkstemp(name);
    if (fd < 0) return nullptr;
    FILE *stream = fdopen(fd, "r+");
    if (stream == nullptr) {
        int saved = errno;
        close(fd);
        unlink(name);
        errno = saved;
    }
    return stream;
}

long read_line(FILE *stream, char **buffer, std::size_t *capacity) {
    ssize_t length = getline(buffer, capacity, stream);
    if (length >= 2 && (*buffer)[length - 1] == '\n' && (*buffer)[length - 2] == '\r') {
        (*buffer)[length - 2] = '\n';
        --length;
    }
    return static_cast<long>(length);
}

}  // namespace recio::platform
