// The host calls on POSIX.
#if !defined(_WIN32)

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "host.h"

namespace recio::host {

// Carries out the layer's file operations as POSIX system calls and reports failures through
// return values and errno. Opening, reading, writing and truncating repeat a call that a signal
// interrupted. Reading, writing and truncating consult the shared inject record first, so a test's
// failure reaches the caller just as a real one would. The stream overloads of can_seek and
// is_terminal ask about the descriptor beneath the stream.
int open_file(const char *name, open_mode mode) {
    int flags = O_CLOEXEC;
    switch (mode) {
        case open_mode::read_write: flags |= O_RDWR; break;
        case open_mode::read_only: flags |= O_RDONLY; break;
        case open_mode::write_only: flags |= O_WRONLY; break;
        case open_mode::write_truncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    }
    int fd;
    do fd = ::open(name, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Not retried on EINTR, unlike the calls around it: Linux has already freed the number by then,
// and a second close could hit a file another thread has just opened.
int close_file(int fd) { return ::close(fd); }

long read_bytes(int fd, char *buffer, std::size_t size) {
    if (injected_failure(inject.read_errno, inject.reads_before_failure)) [[unlikely]]
        return -1;
    ssize_t n;
    // Only an interruption repeats the read; a short count goes back to the caller as it is.
    do n = ::read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return static_cast<long>(n);
}

int write_bytes(int fd, const char *bytes, std::size_t size) {
    // Plain integer fields and system calls only: a signal handler may call this.
    if (injected_failure(inject.write_errno, inject.writes_before_failure)) [[unlikely]]
        return -1;
    // If 4 of 10 bytes are taken, the next round writes the remaining 6 from bytes + 4. On a
    // failure, the bytes already taken stay written and their count is not reported.
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int64_t seek_to(int fd, int64_t offset) { return ::lseek(fd, static_cast<off_t>(offset), SEEK_SET); }

int64_t file_size(int fd) {
    struct stat status;
    if (::fstat(fd, &status) != 0) return -1;
    return status.st_size;
}

int truncate_file(int fd, int64_t size) {
    if (inject.truncate_errno != 0) [[unlikely]] {
        errno = inject.truncate_errno;
        return -1;
    }
    int result;
    do result = ::ftruncate(fd, static_cast<off_t>(size));
    while (result != 0 && errno == EINTR);
    return result;
}

// Moving by 0 from the current position changes nothing, but fails on a pipe or socket.
bool can_seek(int fd) { return ::lseek(fd, 0, SEEK_CUR) >= 0; }

bool can_seek(FILE *stream) { return can_seek(fileno(stream)); }

bool is_terminal(int fd) { return ::isatty(fd) != 0; }

bool is_terminal(FILE *stream) { return is_terminal(fileno(stream)); }

static file_identity identity_of(const struct stat &status) {
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

bool identify_file(int fd, file_identity &identity) {
    struct stat status;
    if (::fstat(fd, &status) != 0) return false;
    identity = identity_of(status);
    return true;
}

bool identify_file(const char *name, file_identity &identity) {
    struct stat status;
    // stat follows symbolic links, so a link and its target get the same identity.
    if (::stat(name, &status) != 0) return false;
    identity = identity_of(status);
    return true;
}

bool file_exists(const char *name) { return ::access(name, F_OK) == 0; }

int remove_file(const char *name) { return ::unlink(name); }

FILE *open_console() { return std::fopen("/dev/tty", "r"); }

int create_scratch(char *name, std::size_t capacity) {
    const char *dir = std::getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0') dir = "/tmp";
    int length = std::snprintf(name, capacity, "%s/recio.XXXXXX", dir);
    // snprintf returns the length the whole name needs, without the zero byte: "/tmp/recio.XXXXXX"
    // has 17 characters, so a capacity of 17 is refused and 18 is enough.
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Replaces the six X in name itself, so the caller's buffer then holds the real file name.
    return ::mkostemp(name, O_CLOEXEC);
}

int get_char(FILE *stream) { return getc_unlocked(stream); }

void flush_stream_from_signal(FILE *stream) {
    // The lock is recursive: the thread the signal interrupted gets it at once.
    if (::ftrylockfile(stream) != 0) return;
    std::fflush(stream);
    ::funlockfile(stream);
}

void arm_signal_timeout(unsigned seconds, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // a write it interrupts is not restarted
    // The handler must be in place before the alarm is set, because an unhandled SIGALRM ends the
    // process.
    if (::sigaction(SIGALRM, &action, nullptr) == 0) ::alarm(seconds);
}

void guard_standard_descriptors() {
    // Going upward matters: once the lower descriptors are open, the lowest free number is fd
    // itself.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open takes the lowest free descriptor: this one.
        int null = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) ::close(null);
    }
}

}  // namespace recio::host

#endif  // !_WIN32
