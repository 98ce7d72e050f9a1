/*
 * Wraps the host calls for memory, files and line reading; allocate and truncate_at check for an
 * injected failure before the real call. Line input has two routes. buffered_line lends a line in
 * place from the stream's own buffer; when it returns nullptr it has consumed nothing, so
 * read_line can still copy that same line and fold its CR LF. Without glibc only the copying route
 * yields lines.
 */
#include "platform.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace recio::platform {

void *allocate(std::size_t size) {
    if (inject.failing_allocations > 0) [[unlikely]] {
        --inject.failing_allocations;
        errno = ENOMEM;
        return nullptr;
    }
    return std::malloc(size);
}

void release(void *block) { std::free(block); }

bool is_terminal(FILE *stream) { return isatty(fileno(stream)) != 0; }

bool file_exists(const char *name) { return access(name, F_OK) == 0; }

#if defined(_WIN32)
FILE *open_console() { return std::fopen("con", "r"); }
#else
FILE *open_console() { return std::fopen("/dev/tty", "r"); }
#endif

int truncate_at(FILE *stream, long offset) {
    // Pending output has to reach the file before the cut; written later, it could land past the
    // new end and lengthen the file again.
    if (std::fflush(stream) != 0) return -1;
    if (inject.truncate_errno != 0) [[unlikely]] {
        errno = inject.truncate_errno;
        return -1;
    }
    if (ftruncate(fileno(stream), static_cast<off_t>(offset)) != 0) return -1;
    // ftruncate leaves the file position where it was, so the stream is moved to the new end
    // explicitly.
    return std::fseek(stream, offset, SEEK_SET);
}

FILE *create_scratch(char *name, std::size_t capacity) {
    const char *dir = std::getenv("TMPDIR");
    if (dir == nullptr || *dir == '\0') dir = "/tmp";
    int length = std::snprintf(name, capacity, "%s/recio.XXXXXX", dir);
    // snprintf returns the length the whole name needs, without its zero byte, so a result equal
    // to capacity already means the name was cut short.
    if (length < 0 || static_cast<std::size_t>(length) >= capacity) {
        errno = ENAMETOOLONG;
        return nullptr;
    }
    int fd = mkstemp(name);
    if (fd < 0) return nullptr;
    FILE *stream = fdopen(fd, "r+");
    if (stream == nullptr) {
        // close and unlink may change errno, so the cause of the fdopen failure is kept across
        // them.
        int saved = errno;
        close(fd);
        unlink(name);
        errno = saved;
    }
    return stream;
}

const char *buffered_line(FILE *stream, std::size_t *length, const char **limit) {
#if defined(__GLIBC__)
    // The stream's buffer as this C library's own getc_unlocked reads it: without the
    // stream's lock, which costs more than the scan of a short line.
    const char *begin = stream->_IO_read_ptr;
    const char *buffered_end = stream->_IO_read_end;
    if (buffered_end <= begin) return nullptr;
    const auto *end = static_cast<const char *>(
        std::memchr(begin, '\n', static_cast<std::size_t>(buffered_end - begin)));
    // Folding a CR LF means changing the text, which a line lent in place does not allow;
    // read_line does it in its own copy.
    if (end == nullptr || (end > begin && end[-1] == '\r')) return nullptr;
    *length = static_cast<std::size_t>(end - begin) + 1;
    *limit = buffered_end;
    stream->_IO_read_ptr += *length;
    return begin;
#else
    (void)stream;
    (void)length;
    (void)limit;
    return nullptr;
#endif
}

#if defined(_WIN32)
// getline for a C library that lacks it: the line with its line end, zero-terminated.
static long read_whole_line(FILE *stream, char **buffer, std::size_t *capacity) {
    std::size_t length = 0;
    for (;;) {
        int c = get_char(stream);
        if (c == EOF) {
            // A last line without a line end is still returned; only end of file with nothing
            // read, or a read error, gives -1.
            if (length == 0 || std::ferror(stream)) return -1;
            break;
        }
        // Room is needed for this character and for the zero byte after the line.
        if (length + 2 > *capacity) {
            std::size_t grown = *capacity < 64 ? 128 : *capacity * 2;
            auto *bigger = static_cast<char *>(std::realloc(*buffer, grown));
            if (bigger == nullptr) return -1;
            *buffer = bigger;
            *capacity = grown;
        }
        (*buffer)[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    (*buffer)[length] = '\0';
    return static_cast<long>(length);
}
#endif

long read_line(FILE *stream, char **buffer, std::size_t *capacity) {
#if defined(__GLIBC__)
    // A line that lies whole in the stream's buffer is taken from there, the way this
    // C library's own getc_unlocked takes its bytes: without the stream's lock, which
    // costs more than the copy of a short line.
    const char *begin = stream->_IO_read_ptr;
    if (stream->_IO_read_end > begin) {
        const auto buffered = static_cast<std::size_t>(stream->_IO_read_end - begin);
        if (const void *end = std::memchr(begin, '\n', buffered)) {
            std::size_t length = static_cast<std::size_t>(static_cast<const char *>(end) - begin) + 1;
            // Strictly less, to leave room for the zero byte. A capacity of 0, before any buffer
            // exists, fails this test too, and the line goes to getline, which allocates.
            if (length < *capacity) {
                std::memcpy(*buffer, begin, length);
                stream->_IO_read_ptr += length;
                if (length >= 2 && (*buffer)[length - 2] == '\r') {
                    (*buffer)[length - 2] = '\n';
                    --length;
                }
                (*buffer)[length] = '\0';
                return static_cast<long>(length);
            }
        }
    }
#endif
#if defined(_WIN32)
    long length = read_whole_line(stream, buffer, capacity);
#else
    ssize_t length = getline(buffer, capacity, stream);
#endif
    // A failed read has length -1, fails this test and is returned unchanged.
    if (length >= 2 && (*buffer)[length - 1] == '\n' && (*buffer)[length - 2] == '\r') {
        (*buffer)[length - 2] = '\n';
        (*buffer)[--length] = '\0';
    }
    return static_cast<long>(length);
}

}  // namespace recio::platform
