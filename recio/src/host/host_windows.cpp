// The host calls on Windows (MinGW-w64, msvcrt): descriptors of the C runtime, opened
// binary, so that offsets are bytes and line ends are the record channel's business.
#if defined(_WIN32)

#define _CRT_RAND_S  // rand_s: random bits from the system, for scratch names
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "host.h"

namespace recio::host {

int open_file(const char *name, open_mode mode) {
    int flags = _O_BINARY | _O_NOINHERIT;
    switch (mode) {
        case open_mode::read_write: flags |= _O_RDWR; break;
        case open_mode::read_only: flags |= _O_RDONLY; break;
        case open_mode::write_only: flags |= _O_WRONLY; break;
        case open_mode::write_truncate: flags |= _O_WRONLY | _O_CREAT | _O_TRUNC; break;
    }
    return _open(name, flags, _S_IREAD | _S_IWRITE);
}

int close_file(int fd) { return _close(fd); }

long read_bytes(int fd, char *buffer, std::size_t size) {
    if (injected_failure(inject.read_errno, inject.reads_before_failure)) [[unlikely]]
        return -1;
    // _read counts in unsigned int.
    auto count = static_cast<unsigned>(size < INT_MAX ? size : INT_MAX);
    return _read(fd, buffer, count);
}

int write_bytes(int fd, const char *bytes, std::size_t size) {
    // Plain integer fields and the runtime's write only: a signal handler may call this.
    if (injected_failure(inject.write_errno, inject.writes_before_failure)) [[unlikely]]
        return -1;
    while (size > 0) {
        auto count = static_cast<unsigned>(size < INT_MAX ? size : INT_MAX);
        int n = _write(fd, bytes, count);
        if (n < 0) return -1;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int64_t seek_to(int fd, int64_t offset) { return _lseeki64(fd, offset, SEEK_SET); }

int64_t file_size(int fd) { return _filelengthi64(fd); }

int truncate_file(int fd, int64_t size) {
    if (inject.truncate_errno != 0) [[unlikely]] {
        errno = inject.truncate_errno;
        return -1;
    }
    // _chsize_s returns its error number instead of setting errno.
    if (errno_t error = _chsize_s(fd, size); error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

// A pipe answers a seek with success on Windows: only a disk file can be positioned.
bool can_seek(int fd) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}

bool can_seek(FILE *stream) { return can_seek(_fileno(stream)); }

bool is_terminal(int fd) { return _isatty(fd) != 0; }

bool is_terminal(FILE *stream) { return is_terminal(_fileno(stream)); }

static bool identify_handle(HANDLE handle, file_identity &identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info)) return false;
    identity.device = info.dwVolumeSerialNumber;
    identity.index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

bool identify_file(int fd, file_identity &identity) {
    return identify_handle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), identity);
}

bool identify_file(const char *name, file_identity &identity) {
    // No access asked: the file's information is read even when another holds it.
    HANDLE handle = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = identify_handle(handle, identity);
    CloseHandle(handle);
    return known;
}

bool file_exists(const char *name) { return _access(name, 0) == 0; }

int remove_file(const char *name) { return _unlink(name); }

FILE *open_console() { return std::fopen("con", "r"); }

int create_scratch(char *name, std::size_t capacity) {
    char dir[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof dir, dir);  // ends with a backslash
    if (length == 0 || length > MAX_PATH) {
        errno = ENOENT;
        return -1;
    }
    // No mkstemp here: a random name, created only when it is new.
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned high = 0, low = 0;
        if (rand_s(&high) != 0 || rand_s(&low) != 0) {
            errno = EIO;
            return -1;
        }
        int n = std::snprintf(name, capacity, "%srecio.%08x%08x", dir, high, low);
        if (n < 0 || static_cast<std::size_t>(n) >= capacity) {
            errno = ENAMETOOLONG;
            return -1;
        }
        int fd = _open(name, _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                       _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

int get_char(FILE *stream) { return _getc_nolock(stream); }

// Windows runs a console interrupt's handler on a thread of its own while the program's
// thread goes on, so a lock that thread holds is let go: waiting for it cannot hang.
void flush_stream_from_signal(FILE *stream) { std::fflush(stream); }

void arm_signal_timeout(unsigned, void (*)(int)) {}

void guard_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (_get_osfhandle(fd) >= 0) continue;
        int null = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
        if (null < 0) continue;
        if (null != fd) {
            _dup2(null, fd);
            _close(null);
        }
    }
}

}  // namespace recio::host

#endif  // _WIN32
