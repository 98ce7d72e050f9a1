// The few calls that differ by host. Everything else in the layer is plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace recio::platform {

// Failures that tests make the host calls below report, since a temporary directory
// cannot produce them. Everything is off unless a test turns it on.
struct failure_injection {
    int truncate_errno = 0;       // truncate_at fails with this error number when nonzero
    int failing_allocations = 0;  // this many next calls of allocate find no memory
};
inline constinit failure_injection inject{};

// A block of size bytes, or nullptr (errno ENOMEM) when no memory is left.
void *allocate(std::size_t size);

// Frees a block from allocate; nullptr is ignored.
void release(void *block);

// True when the stream is a terminal.
bool is_terminal(FILE *stream);

// True when a file of that name exists; otherwise errno tells why not.
bool file_exists(const char *name);

// Opens the console input device that PAUSE reads when standard input is not a terminal.
FILE *open_console();

// Cuts the stream's file at offset, in place: the bytes before it are never at risk.
// The stream stays open and is positioned at offset. Returns 0, or -1 on failure.
int truncate_at(FILE *stream, long offset);

// Creates a new empty scratch file exclusively under an unpredictable name in the
// temporary directory. Writes its name (zero-terminated) into name (capacity bytes)
// and returns the stream opened for update, or nullptr (errno set; ENAMETOOLONG when
// the name does not fit).
FILE *create_scratch(char *name, std::size_t capacity);

// Reads one character without taking the stream's lock.
inline int get_char(FILE *stream) {
#if defined(_WIN32)
    return _getc_nolock(stream);
#else
    return getc_unlocked(stream);
#endif
}

// Reads one character; a CR right before a line end is part of the line end.
inline int read_char(FILE *stream) {
    int c = get_char(stream);
    if (c != '\r') return c;
    int next = get_char(stream);
    if (next == '\n') return '\n';
    if (next != EOF) ungetc(next, stream);
    return '\r';
}

// As read_char; crlf becomes true when the line end it returns was a CR LF, whose CR is
// then no longer in the stream (a stream that folds line ends itself leaves it false).
inline int read_char(FILE *stream, bool &crlf) {
    int c = get_char(stream);
    if (c != '\r') return c;
    int next = get_char(stream);
    if (next == '\n') {
        crlf = true;
        return '\n';
    }
    if (next != EOF) ungetc(next, stream);
    return '\r';
}

// The stream's next line when it lies whole in the stream's buffer and has no CR before
// its line end: it is consumed but stays in place, valid until the next read of the
// stream. Sets *length (line end included) and *limit, the end of the bytes that may be
// read from the line's start on. nullptr, with nothing consumed, for any other line.
const char *buffered_line(FILE *stream, std::size_t *length, const char **limit);

// Reads one line, through its line end, into *buffer (allocated or grown as needed to
// *capacity bytes) and puts a zero byte after it; a CR right before the line end is
// part of the line end. Returns the line's length, or -1 at end of file, on a read
// error or when no memory is left.
long read_line(FILE *stream, char **buffer, std::size_t *capacity);

}  // namespace recio::platform
