// Record channels: whole records in and out of a connected unit. A file channel owns
// its descriptor and a buffer over it; a console channel stays on a standard stream,
// so that its records interleave with a program's own printf. Line ends are folded
// here and only here: a record in memory never holds its line end, and a CR right
// before the line end belongs to the line end.
#pragma once

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "channels/growable_buffer.h"
#include "channels/record_limit.h"
#include "host/host.h"

namespace recio {

enum class channel_kind : uint8_t {
    none,     // the unit is unconnected
    console,  // a standard stream of the C library
    file,     // a descriptor with the channel's own buffer
    memory,   // the records of a program's own character area (an internal file)
};

// An input record in memory. data[length] is '\n' when the record ended with a line
// end and a zero byte when end of file ended it; the bytes up to limit may be read,
// so scanners may read whole words as long as they stop at the line end.
struct record_view {
    const char *data = nullptr;
    std::size_t length = 0;   // without the line end
    bool terminated = false;  // a line end ended the record
    const char *limit = nullptr;
};

// Bytes after a record's sentinel in memory that scanners may read as part of a word.
constexpr std::size_t word_slack = 8;

// Copies length bytes into area (growing it from first bytes when it has none) and
// makes them a record that a line end ended, with its sentinel and the zero bytes
// after it. 0, or 113 when no memory is left.
int32_t copy_record(growable_buffer &area, std::size_t first, const char *bytes, std::size_t length,
                    record_view &record);

// What the signal path of a file channel may write and cut: the complete records
// still in the buffer (pending bytes due at offset) and the file's cut at their end.
struct signal_view {
    int fd = -1;
    const char *buffer = nullptr;
    int64_t offset = 0;
    std::size_t pending = 0;
    bool writing = false;  // nothing is cut unless the channel was writing
    bool keeps_length = false;  // the pending bytes are written, but nothing is cut
};

struct channel {
    channel_kind kind = channel_kind::none;
    FILE *stream = nullptr;      // console: the standard stream (never owned)
    int fd = -1;                 // file: the descriptor (owned)
    char *buffer = nullptr;      // file: bytes read ahead or waiting to be written (owned)
    std::size_t begin = 0;       // reading: the first byte not yet taken
    std::size_t end = 0;         // reading: end of the bytes read; writing: end of the pending ones
    bool writing = false;        // the buffer holds output
    int64_t buffer_offset = 0;   // file offset of buffer[0]
    int64_t record_start = 0;    // file offset at which the latest record starts
    // Two views and the index of the one in force: a view is filled whole before the
    // index turns to it, so a signal handler always reads a consistent one.
    signal_view view[2]{};
    volatile std::sig_atomic_t view_index = 0;
    char *area = nullptr;        // memory: the records, back to back (never owned); begin is
    std::size_t record_length = 0;  // the offset of the next record, end that of the area's end
    // Reading: the rest of a record past the limit is still to be passed over (a file
    // channel's buffer then holds nothing unread).
    bool passing_over = false;
    // Bytes past the position stay when the channel closes or a signal ends the run:
    // a stream file is written in place.
    bool keeps_length = false;
    // Reading: the longest record taken; a longer one is 110, as one past the limit.
    uint32_t longest = record_limit;
};

// Memory in which a reader collects what does not lie whole in a channel's buffer: a
// record that reaches past it, or a console, memory or fixed-length record, so that its
// sentinel follows it; a run of raw bytes longer than the buffer. Each thread's
// statement owns its areas: they only grow, and release_read_areas frees them.
struct line_area : growable_buffer {
    std::size_t length = 0;
};
struct read_areas {
    line_area line;
    growable_buffer long_bytes;
    growable_buffer fixed_record;
};

// Frees the memory of the areas; they are empty after it.
void release_read_areas(read_areas &areas);

// Capacity of a file channel's buffer.
constexpr std::size_t channel_buffer_size = 64 * 1024;

// Connects a console channel to a standard stream.
void connect_console(channel &ch, FILE *stream);

// Connects a file channel to an open descriptor at offset 0; 0, or 113 when no memory
// is left for its buffer (the descriptor is then closed).
int32_t connect_file(channel &ch, int fd);

// Writes what is pending and disconnects; a file's descriptor is closed, a console
// stream is left open. 0, or the host's error number of a failed write or close.
int32_t close_channel(channel &ch);

// Reads the next record. 0, -1 at end of file, or the host's error number; 110 for a
// record past the limit, which is passed over up to its line end, so that the next
// read gets the next record (an endless one is passed over a bounded run at a time).
int32_t read_record(channel &ch, read_areas &areas, record_view &record);

// Reads the next record of a file channel that is reading, when the buffer holds its
// line end: true with the record as read_record gives it. False, with nothing changed,
// for every other case. Inline: most records of a file are read so.
inline bool read_buffered_record(channel &ch, record_view &record) {
    if (ch.kind != channel_kind::file || ch.writing) return false;
    char *const first = ch.buffer + ch.begin;
    auto *const nl = static_cast<char *>(std::memchr(first, '\n', ch.end - ch.begin));
    if (nl == nullptr) return false;
    std::size_t length = static_cast<std::size_t>(nl - first);
    const bool cr = length > 0 && first[length - 1] == '\r';
    if (length - (cr ? 1 : 0) > ch.longest) [[unlikely]]
        return false;  // read_record refuses it
    ch.record_start = ch.buffer_offset + static_cast<int64_t>(ch.begin);
    // The record stays in place; its CR, if any, becomes the sentinel.
    if (cr) first[--length] = '\n';
    ch.begin += static_cast<std::size_t>(nl - first) + 1;
    record.data = first;
    record.length = length;
    record.terminated = true;
    record.limit = ch.buffer + ch.end;
    return true;
}

// Hands the channel's current state to the signal path (see signal_view).
inline void publish(channel &ch, bool writing) {
    const int next = ch.view_index ^ 1;
    signal_view &v = ch.view[next];
    v.fd = ch.fd;
    v.buffer = ch.buffer;
    v.offset = ch.buffer_offset;
    v.writing = writing;
    v.pending = writing ? ch.end : 0;
    v.keeps_length = ch.keeps_length;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ch.view_index = next;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// Writes length bytes as one record, followed by the host's line end when line_end is
// set. data[length] must be writable: a console record is written with its line end in
// one call. 0, or the host's error number.
int32_t write_record(channel &ch, char *data, std::size_t length, bool line_end);

// Writes length bytes as one fixed-length record of record_length bytes, filled with
// blanks after them and without a line end: a direct unit's record at the file's
// position, filled in place (data must have room for record_length bytes). 0, 110 when
// the bytes pass the record, or the host's error number.
int32_t write_fixed_file_record(channel &ch, char *data, std::size_t length, std::size_t record_length);

// Copies n bytes, n at most 32, by two fixed-size copies that may overlap: moves in
// registers, where a call's set-up would cost more than the copy.
inline void copy_short(char *to, const char *from, std::size_t n) {
    if (n >= 16) {
        std::memcpy(to, from, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
    } else {
        for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
    }
}

// The usual case of write_record with a line end, at once: a file channel that is
// writing and has room in its buffer for the record and the line end. True when
// written; false, with nothing changed, for every other case.
inline bool write_buffered_record(channel &ch, const char *data, std::size_t length) {
    if (ch.kind != channel_kind::file || !ch.writing ||
        length + host::line_end_length > channel_buffer_size - ch.end)
        return false;
    ch.record_start = ch.buffer_offset + static_cast<int64_t>(ch.end);
    char *const at = ch.buffer + ch.end;
    if (length <= 32)
        copy_short(at, data, length);
    else
        std::memcpy(at, data, length);
    std::memcpy(at + length, host::line_end, host::line_end_length);
    ch.end += length + host::line_end_length;
    publish(ch, true);  // only now is the record complete
    return true;
}

// Puts length bytes at record and fill blanks after them, one of them more than 32:
// write_memory_record's longer records, out of line.
void place_long_record(char *record, const char *data, std::size_t length, std::size_t fill);

// write_fixed_file_record for a memory channel: the area's next record (of record_length
// bytes, the channel's). 0, or 110 when the bytes pass the record or no record is left.
inline int32_t write_memory_record(channel &ch, const char *data, std::size_t length, std::size_t record_length) {
    if (length > record_length || ch.begin >= ch.end) return 110;  // the record limit's error
    char *record = ch.area + ch.begin;
    static constexpr char blanks[33] = "                                ";
    const std::size_t fill = record_length - length;
    if (length <= 32 && fill <= 32) {
        copy_short(record, data, length);
        copy_short(record + length, blanks, fill);
    } else {
        place_long_record(record, data, length, fill);
    }
    ch.begin += record_length;
    return 0;
}

// Puts length bytes at the start of a memory channel's next record, leaving the rest of
// it and the position as they are; nothing when no record is left.
void place_in_next_record(channel &ch, const char *data, std::size_t length);

// Hands everything pending to the host; 0, or the host's error number.
int32_t flush_channel(channel &ch);

// The offset of the next byte to be read or written, or -1 for a console channel.
int64_t channel_position(const channel &ch);

// The size of a file channel's file, pending output included, or -1.
int64_t channel_size(channel &ch);

// Moves to offset (0 for a console stream, the only move it makes); 0 or an error number.
int32_t channel_seek(channel &ch, int64_t offset);

// Cuts a file channel's file at its current position, in place; 0 or an error number.
int32_t channel_cut(channel &ch);

// Puts a new descriptor on the same file in place of the old one, keeping the
// position (or moving to offset 0 when at_start); 0 or an error number.
int32_t channel_reopen(channel &ch, int fd, bool at_start);

// From a signal handler: writes the complete records a file channel holds in its
// buffer and cuts the file after the last of them, so no torn record stays. Only
// async-signal-safe calls; a descriptor that cannot seek (a pipe) gets nothing.
void cut_at_last_record(const channel &ch);

// True when the channel's file can be positioned (REWIND, BACKSPACE): never for a pipe,
// a terminal or an internal file.
bool channel_can_seek(const channel &ch);

// fflush of a console stream by the layer itself; 0, or EOF with errno set. A signal
// meanwhile leaves the stream to it (see flush_console_from_signal).
int flush_console_stream(FILE *stream);

// From a signal handler: hands what standard output and standard error hold to the
// host, so that every record written before the signal stays. Records lie whole in a
// console stream's buffer, since each goes in with one call; while the layer itself
// is inside such a call (on any console stream), or another thread holds a stream's
// lock, that stream is left as it is.
void flush_console_from_signal();

// The terminal test of the channel's descriptor or stream.
bool channel_is_terminal(const channel &ch);

// Takes the next length bytes of a file channel as they lie in the file, line ends
// included. data points at them until the next call on the channel; got tells how
// many there were before the end of the file. 0 when all were there, -1 when the file
// ended first, or the host's error number.
int32_t take_bytes(channel &ch, read_areas &areas, std::size_t length, const char *&data,
                   std::size_t &got);

// Takes the next length bytes of a file channel into to: what the buffer holds, then
// the rest straight from the file. got tells how many came; 0 when all did, -1 when
// the file ended first, or the host's error number.
int32_t take_bytes_into(channel &ch, char *to, std::size_t length, std::size_t &got);

// The bytes of a reading file channel's file after its position, or -1 where its size
// tells nothing: a pipe, a device, or an empty file.
int64_t bytes_left(const channel &ch);

// Reads the next length bytes as one record without a line end (a record of a file
// of fixed-length records): the record in memory is terminated, as a line is. 0, -1
// when the file ends before the record's last byte, or an error number.
int32_t read_fixed_record(channel &ch, read_areas &areas, std::size_t length, record_view &record);

}  // namespace recio
