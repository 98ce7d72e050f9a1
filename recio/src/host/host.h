// The few calls that differ by host (POSIX, Windows). Everything else in the layer is
// plain standard C++. Files are reached through descriptors the layer owns; the console
// units stay on the C library's standard streams, so their records interleave with a
// program's own printf.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>

// A thread-local variable of the layer that is read on every call: on ELF hosts it lies
// in the initial thread-local block, so that reading it is one load without a call,
// in a shared library too. Windows keeps its own model.
#if defined(__ELF__)
#define RECIO_INITIAL_EXEC_TLS __attribute__((tls_model("initial-exec")))
#else
#define RECIO_INITIAL_EXEC_TLS
#endif

namespace recio::host {

// The line end written after a record: CR LF on Windows, LF on POSIX.
#if defined(_WIN32)
inline constexpr char line_end[] = "\r\n";
#else
inline constexpr char line_end[] = "\n";
#endif
inline constexpr std::size_t line_end_length = sizeof line_end - 1;

// Failures that tests make the calls below report, since a temporary directory cannot
// produce them. Everything is off unless a test turns it on.
struct failure_injection {
    int truncate_errno = 0;       // truncate_file fails with this error number when nonzero
    int failing_allocations = 0;  // this many next calls of allocate find no memory
    int write_errno = 0;          // write_bytes fails with this error number ...
    int writes_before_failure = 0;  // ... after this many more calls succeed
    int read_errno = 0;           // read_bytes fails with this error number ...
    int reads_before_failure = 0;   // ... after this many more calls succeed
};
inline constinit failure_injection inject{};

// True when an injected failure is due now (errno then holds it): after calls_before
// more calls have succeeded. Plain integers only, so a signal handler may ask.
inline bool injected_failure(int error_number, int &calls_before) {
    if (error_number == 0) [[likely]]
        return false;
    if (calls_before > 0) {
        --calls_before;
        return false;
    }
    errno = error_number;
    return true;
}

// A block of size bytes, or nullptr (errno ENOMEM) when no memory is left.
void *allocate(std::size_t size);

// Frees a block from allocate; nullptr is ignored.
void release(void *block);

// How a file is opened. Every file is opened byte-exact (binary): line ends are the
// record channel's business.
enum class open_mode {
    read_write,      // existing file, for reading and writing, from its first byte
    read_only,       // existing file, for reading
    write_only,      // existing file, for writing, from its first byte
    write_truncate,  // created or emptied, for writing only
};

// Opens name; returns a descriptor, or -1 with errno set.
int open_file(const char *name, open_mode mode);

// Closes a descriptor; 0, or -1 with errno set.
int close_file(int fd);

// Reads up to size bytes; the count read (0 at end of file), or -1 with errno set.
// An interrupted call is retried.
long read_bytes(int fd, char *buffer, std::size_t size);

// Writes all size bytes; 0, or -1 with errno set. An interrupted or partial write is
// continued. Safe to call from a signal handler.
int write_bytes(int fd, const char *bytes, std::size_t size);

// Moves the descriptor to offset from the start; the new offset, or -1.
int64_t seek_to(int fd, int64_t offset);

// The size of the descriptor's file, or -1.
int64_t file_size(int fd);

// Cuts the file at size, in place: the bytes before it are never at risk. 0, or -1.
int truncate_file(int fd, int64_t size);

// True when the descriptor's file can be positioned: false for a pipe, a FIFO, a socket
// or a terminal.
bool can_seek(int fd);
bool can_seek(FILE *stream);

// True when the descriptor / stream is a terminal.
bool is_terminal(int fd);
bool is_terminal(FILE *stream);

// What tells one file from another, whatever name reaches it: the device and the file's
// index on it (POSIX: st_dev and st_ino; Windows: the volume serial number and the
// file index).
struct file_identity {
    uint64_t device = 0;
    uint64_t index = 0;
    bool operator==(const file_identity &) const = default;
};

// The identity of the file open on fd, or of the file of that name; false when there
// is no such file or the host cannot tell.
bool identify_file(int fd, file_identity &identity);
bool identify_file(const char *name, file_identity &identity);

// True when a file of that name exists; otherwise errno tells why not.
bool file_exists(const char *name);

// Removes a file; 0, or -1.
int remove_file(const char *name);

// Opens the console input device that PAUSE reads when standard input is not a
// terminal ("/dev/tty" on POSIX, "con" on Windows), or nullptr.
FILE *open_console();

// Creates a new empty scratch file exclusively under an unpredictable name in the
// temporary directory. Writes its name (zero-terminated) into name (capacity bytes)
// and returns a descriptor open for reading and writing, or -1 (errno set;
// ENAMETOOLONG when the name does not fit).
int create_scratch(char *name, std::size_t capacity);

// Reads one character from a C stream without taking its lock (the console channel's
// input); a CR right before a line end is left for the caller to fold.
int get_char(FILE *stream);

// From a signal handler: hands what a C stream holds to the host, unless another
// thread holds the stream's lock (that thread may be waiting for this one).
void flush_stream_from_signal(FILE *stream);

// From a signal handler: has handler called after seconds, even while this thread waits
// in a write (POSIX: SIGALRM); 0 seconds cancels. Does nothing on Windows, which has no
// such timer.
void arm_signal_timeout(unsigned seconds, void (*handler)(int));

// Makes sure descriptors 0, 1 and 2 are open (on the null device when closed), so that
// no file the layer opens can take their place.
void guard_standard_descriptors();

}  // namespace recio::host
