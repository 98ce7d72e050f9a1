#include "host/host.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace recio::host {

// Counts down an injected failure: true when this call is the one that fails.
static bool injected_failure(int error_number, int &calls_before) {
    if (error_number == 0) [[likely]]
        return false;
    if (calls_before > 0) {
        --calls_before;
        return false;
    }
    errno = error_number;
    return true;
}

void *allocate(std::size_t size) {
    if (inject.failing_allocations > 0) [[unlikely]] {
        --inject.failing_allocations;
        errno = ENOMEM;
        return nullptr;
    }
    return std::malloc(size);
}

void release(void *block) { std::free(block); }

int open_file(const char *name, open_mode mode) {
    int flags = O_CLOEXEC;
    switch (mode) {
    case open_mode::read_write:
        flags |= O_RDWR;
        break;
    case open_mode::read_only:
        flags |= O_RDONLY;
        break;
    case open_mode::write_truncate:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    }
    int fd;
    do fd = ::open(name, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int close_file(int fd) { return ::close(fd); }

long read_bytes(int fd, char *buffer, std::size_t size) {
    if (injected_failure(inject.read_errno, inject.reads_before_failure)) [[unlikely]]
        return -1;
    ssize_t n;
    do n = ::read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

int write_bytes(int fd, const char *bytes, std::size_t size) {
    if (injected_failure(inject.write_errno, inject.writes_before_failure)) [[unlikely]]
        return -1;
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int64_t seek_to(int fd, int64_t offset) {
    return static_cast<int64_t>(::lseek(fd, static_cast<off_t>(offset), SEEK_SET));
}

int64_t file_size(int fd) {
    struct stat s;
    if (::fstat(fd, &s) != 0) return -1;
    return static_cast<int64_t>(s.st_size);
}

int truncate_file(int fd, int64_t size) {
    if (inject.truncate_errno != 0) [[unlikely]] {
        errno = inject.truncate_errno;
        return -1;
    }
    int rc;
    do rc = ::ftruncate(fd, static_cast<off_t>(size));
    while (rc != 0 && errno == EINTR);
    return rc;
}

bool is_terminal(int fd) { return ::isatty(fd) != 0; }

bool is_terminal(FILE *stream) { return ::isatty(fileno(stream)) != 0; }

bool file_exists(const char *name) { return ::access(name, F_OK) == 0; }

int remove_file(const char *name) { return ::unlink(name); }

FILE *open_console() { return std::fopen("/dev/tty", "r"); }

int create_scratch(char *name, std::size_t capacity) {
    const char *dir = std::getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0') dir = "/tmp";
    const int length = std::snprintf(name, capacity, "%s/recio.XXXXXX", dir);
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return ::mkstemp(name);
}

int get_char(FILE *stream) { return getc_unlocked(stream); }

void guard_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor, which is this one.
        const int null_fd = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null_fd >= 0 && null_fd != fd) ::close(null_fd);
    }
}

}  // namespace recio::host
