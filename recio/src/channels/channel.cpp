#include "channels/channel.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include "channels/growable_buffer.h"
#include "channels/host_errors.h"
#include "channels/record_limit.h"
#include "host/host.h"

namespace recio {

namespace {

// Bytes of a record past the limit that one read passes over at most: a longer one (an
// endless one) is passed over further by the next read, so every read ends.
constexpr std::size_t pass_over_run = std::size_t{256} * record_limit;

constexpr std::size_t line_first_size = 256;  // the collected line's first capacity

// Makes room for more bytes after the collected ones; false when no memory is left.
bool reserve_line(line_area &input_line, std::size_t more) {
    return input_line.reserve(input_line.length + more + 1 + word_slack, input_line.length, line_first_size);
}

// Adds bytes to the collected line: 0, 113 when no memory is left, or 110 when the
// line would pass the channel's longest record and a CR that may end it (memory stays
// bounded whatever the input).
int32_t append_line(const channel &ch, line_area &input_line, const char *bytes, std::size_t length) {
    const std::size_t most = std::size_t{ch.longest} + 1;
    if (input_line.length > most || length > most - input_line.length) return record_limit_error;
    if (!reserve_line(input_line, length)) return 113;
    if (length > 0) std::memcpy(input_line.data + input_line.length, bytes, length);
    input_line.length += length;
    return 0;
}

// Makes the length bytes at data, which have room for a sentinel and word_slack bytes
// after them, a record: the sentinel ('\n' when a line end ended it, else a zero byte)
// and zero bytes follow it.
void hold_in_memory(char *data, std::size_t length, bool terminated, record_view &record) {
    data[length] = terminated ? '\n' : '\0';
    std::memset(data + length + 1, 0, word_slack);
    record.data = data;
    record.length = length;
    record.terminated = terminated;
    record.limit = data + length + 1 + word_slack;
}

// Describes the collected line as a record: a CR before its line end goes, the
// sentinel and zero bytes follow it. A line longer than the longest record without its
// CR is 110; it has been read whole, so the next read gets the next record.
int32_t finish_line(const channel &ch, line_area &input_line, record_view &record, bool terminated) {
    std::size_t length = input_line.length;
    if (terminated && length > 0 && input_line.data[length - 1] == '\r') --length;
    if (length > ch.longest) return record_limit_error;
    if (!reserve_line(input_line, 0)) return 113;
    hold_in_memory(input_line.data, length, terminated, record);
    return 0;
}

int32_t host_error() { return host_error_code(); }

// Calls the layer has in progress on a console stream: a signal handler then leaves
// the console streams alone, since the C library is in the middle of changing one.
constinit std::atomic<int> console_calls{0};

// Marks a call on a console stream for the lifetime of the object.
class console_call {
public:
    console_call() {
        console_calls.fetch_add(1, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ~console_call() {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        console_calls.fetch_sub(1, std::memory_order_relaxed);
    }
    console_call(const console_call &) = delete;
    console_call &operator=(const console_call &) = delete;
};

void publish(channel &ch) { recio::publish(ch, ch.kind == channel_kind::file && ch.writing); }

// Passes over the rest of a console record past the limit, its line end included: 0
// once it is passed over or the stream has ended; 110 when the run ends first, or the
// host's error number, the pass then still due.
int32_t pass_over_console_record(channel &ch) {
    ch.passing_over = true;
    errno = 0;
    for (std::size_t passed = 0; passed < pass_over_run; ++passed) {
        const int c = host::get_char(ch.stream);
        if (c == EOF && std::ferror(ch.stream)) {
            const int32_t code = host_error();
            std::clearerr(ch.stream);
            return code;
        }
        if (c == '\n' || c == EOF) {
            ch.passing_over = false;
            return 0;
        }
    }
    return record_limit_error;
}

int32_t read_console_record(line_area &input_line, channel &ch, record_view &record) {
    if (ch.passing_over)
        if (int32_t rc = pass_over_console_record(ch)) return rc;
    input_line.length = 0;
    errno = 0;
    for (;;) {
        const int c = host::get_char(ch.stream);
        if (c == '\n') return finish_line(ch, input_line, record, true);
        if (c == EOF) {
            if (std::ferror(ch.stream)) {
                const int32_t code = host_error();
                std::clearerr(ch.stream);
                return code;
            }
            if (input_line.length == 0) return -1;
            return finish_line(ch, input_line, record, false);
        }
        const char byte = static_cast<char>(c);
        if (int32_t rc = append_line(ch, input_line, &byte, 1)) {
            if (rc == record_limit_error) pass_over_console_record(ch);
            return rc;
        }
    }
}

// Ends the output in the buffer and makes it a read buffer at the same position.
int32_t start_reading(channel &ch) {
    if (int32_t rc = flush_channel(ch)) return rc;
    ch.writing = false;
    ch.passing_over = false;  // output has taken the place of what was to be passed over
    publish(ch);
    return 0;
}

// Passes over the rest of a file channel's record past the limit from the buffer's first
// unread byte, its line end included: 0 once it is passed over or the file has ended;
// 110 when the run ends first, or the host's error number, the buffer then empty and
// the pass still due.
int32_t pass_over_file_record(channel &ch) {
    ch.passing_over = true;
    for (std::size_t passed = 0;;) {
        const auto *nl = static_cast<const char *>(
            std::memchr(ch.buffer + ch.begin, '\n', ch.end - ch.begin));
        if (nl != nullptr) {
            ch.begin = static_cast<std::size_t>(nl - ch.buffer) + 1;
            ch.passing_over = false;
            return 0;
        }
        passed += ch.end - ch.begin;
        ch.buffer_offset += static_cast<int64_t>(ch.end);
        ch.begin = ch.end = 0;
        if (passed >= pass_over_run) return record_limit_error;
        errno = 0;
        const long n = host::read_bytes(ch.fd, ch.buffer, channel_buffer_size);
        if (n < 0) return host_error();
        if (n == 0) {
            ch.passing_over = false;
            return 0;
        }
        ch.end = static_cast<std::size_t>(n);
    }
}

// Collects a record that reaches past the buffer, reading on until its line end.
int32_t read_long_record(line_area &input_line, channel &ch, record_view &record, bool at_eof) {
    input_line.length = 0;
    for (;;) {
        if (ch.begin < ch.end) {
            const auto *nl = static_cast<const char *>(
                std::memchr(ch.buffer + ch.begin, '\n', ch.end - ch.begin));
            const std::size_t stop = nl != nullptr ? static_cast<std::size_t>(nl - ch.buffer) : ch.end;
            if (int32_t rc = append_line(ch, input_line, ch.buffer + ch.begin, stop - ch.begin)) {
                if (rc == record_limit_error) pass_over_file_record(ch);
                return rc;
            }
            if (nl != nullptr) {
                ch.begin = stop + 1;
                return finish_line(ch, input_line, record, true);
            }
            ch.begin = ch.end;
        }
        if (at_eof) return input_line.length == 0 ? -1 : finish_line(ch, input_line, record, false);
        ch.buffer_offset += static_cast<int64_t>(ch.end);
        ch.begin = ch.end = 0;
        const long n = host::read_bytes(ch.fd, ch.buffer, channel_buffer_size);
        if (n < 0) {
            // The bytes before a failed read are a record; the failure comes with the next.
            if (input_line.length == 0) return host_error();
            return finish_line(ch, input_line, record, false);
        }
        if (n == 0) at_eof = true;
        ch.end = static_cast<std::size_t>(n);
    }
}

// Hands over the next record of an area: its characters are copied, so that the
// line end and the zero bytes the scanners rely on follow it.
int32_t read_memory_record(line_area &input_line, channel &ch, record_view &record) {
    if (ch.begin >= ch.end) return -1;
    const std::size_t length = ch.record_length;
    input_line.length = 0;
    if (int32_t rc = copy_record(input_line, line_first_size, ch.area + ch.begin, length, record)) return rc;
    ch.begin += length;
    return 0;
}

}  // namespace

int32_t copy_record(growable_buffer &area, std::size_t first, const char *bytes, std::size_t length,
                    record_view &record) {
    if (!area.reserve(length + 1 + word_slack, 0, first)) return 113;
    if (length > 0) std::memcpy(area.data, bytes, length);
    hold_in_memory(area.data, length, true, record);
    return 0;
}

void connect_console(channel &ch, FILE *stream) {
    ch = channel{};
    ch.kind = channel_kind::console;
    ch.stream = stream;
}

int32_t connect_file(channel &ch, int fd) {
    // The buffer keeps room for a word read past its last byte.
    auto *buffer = static_cast<char *>(host::allocate(channel_buffer_size + word_slack));
    if (buffer == nullptr) {
        host::close_file(fd);
        return 113;
    }
    ch = channel{};
    ch.kind = channel_kind::file;
    ch.fd = fd;
    ch.buffer = buffer;
    publish(ch);
    return 0;
}

int32_t close_channel(channel &ch) {
    int32_t rc = 0;
    if (ch.kind == channel_kind::file) {
        rc = flush_channel(ch);
        publish(ch, false);  // the descriptor and the buffer are about to go
        if (host::close_file(ch.fd) != 0 && rc == 0) rc = host_error();
        host::release(ch.buffer);
    }
    ch = channel{};
    return rc;
}

int32_t read_record(channel &ch, read_areas &areas, record_view &record) {
    line_area &input_line = areas.line;
    if (ch.kind == channel_kind::console) return read_console_record(input_line, ch, record);
    if (ch.kind == channel_kind::memory) return read_memory_record(input_line, ch, record);
    if (ch.writing)
        if (int32_t rc = start_reading(ch)) return rc;
    if (ch.passing_over)
        if (int32_t rc = pass_over_file_record(ch)) return rc;
    ch.record_start = ch.buffer_offset + static_cast<int64_t>(ch.begin);
    for (;;) {
        if (read_buffered_record(ch, record)) return 0;
        char *first = ch.buffer + ch.begin;
        if (ch.begin == 0 && ch.end == channel_buffer_size) return read_long_record(input_line, ch, record, false);
        // Move the start of the record to the front and read on behind it.
        const std::size_t kept = ch.end - ch.begin;
        if (ch.begin > 0 && kept > 0) std::memmove(ch.buffer, first, kept);
        ch.buffer_offset += static_cast<int64_t>(ch.begin);
        ch.begin = 0;
        ch.end = kept;
        const long n = host::read_bytes(ch.fd, ch.buffer + kept, channel_buffer_size - kept);
        if (n < 0 && kept == 0) return host_error();
        // The bytes before a failed read are a record; the failure comes with the next.
        if (n <= 0) return read_long_record(input_line, ch, record, true);
        ch.end += static_cast<std::size_t>(n);
    }
}

int32_t write_record(channel &ch, char *data, std::size_t length, bool line_end) {
    if (ch.kind == channel_kind::console) {
        if (line_end) data[length++] = '\n';  // the text stream writes its own line end
        const console_call in_progress;
        if (length > 0 && std::fwrite(data, 1, length, ch.stream) != length) return host_error();
        return 0;
    }
    if (line_end && write_buffered_record(ch, data, length)) return 0;
    if (!ch.writing) {
        // Output goes where reading stopped, not where the read-ahead ended.
        const int64_t at = ch.buffer_offset + static_cast<int64_t>(ch.begin);
        if (ch.end > 0 && host::seek_to(ch.fd, at) < 0) return host_error();
        ch.buffer_offset = at;
        ch.begin = ch.end = 0;
        ch.writing = true;
        publish(ch);
    }
    ch.record_start = ch.buffer_offset + static_cast<int64_t>(ch.end);
    const std::size_t total = length + (line_end ? host::line_end_length : 0);
    if (total > channel_buffer_size - ch.end) {
        if (int32_t rc = flush_channel(ch)) return rc;
        if (total > channel_buffer_size) {
            if (host::write_bytes(ch.fd, data, length) != 0) return host_error();
            if (line_end && host::write_bytes(ch.fd, host::line_end, host::line_end_length) != 0)
                return host_error();
            ch.buffer_offset += static_cast<int64_t>(total);
            publish(ch);
            return 0;
        }
    }
    if (length > 0) std::memcpy(ch.buffer + ch.end, data, length);
    ch.end += length;
    if (line_end) {
        std::memcpy(ch.buffer + ch.end, host::line_end, host::line_end_length);
        ch.end += host::line_end_length;
    }
    publish(ch);  // only now is the record complete
    return 0;
}

int32_t write_fixed_file_record(channel &ch, char *data, std::size_t length, std::size_t record_length) {
    if (length > record_length) return record_limit_error;
    std::memset(data + length, ' ', record_length - length);
    return write_record(ch, data, record_length, false);
}

[[gnu::noinline]] void place_long_record(char *record, const char *data, std::size_t length,
                                         std::size_t fill) {
    std::memcpy(record, data, length);
    std::memset(record + length, ' ', fill);
}

void place_in_next_record(channel &ch, const char *data, std::size_t length) {
    if (ch.kind != channel_kind::memory || ch.begin >= ch.end || length == 0) return;
    std::memcpy(ch.area + ch.begin, data, length < ch.record_length ? length : ch.record_length);
}

int32_t flush_channel(channel &ch) {
    if (ch.kind != channel_kind::file || !ch.writing || ch.end == 0) return 0;
    // The view keeps the bytes pending until they are written: a signal meanwhile
    // writes them again at the same offset.
    const std::size_t pending = ch.end;
    const int failed = host::write_bytes(ch.fd, ch.buffer, pending);
    const int32_t rc = failed != 0 ? host_error() : 0;
    ch.end = 0;
    ch.buffer_offset += static_cast<int64_t>(pending);
    publish(ch);
    return rc;
}

int64_t channel_position(const channel &ch) {
    if (ch.kind != channel_kind::file) return -1;
    return ch.buffer_offset + static_cast<int64_t>(ch.writing ? ch.end : ch.begin);
}

int64_t channel_size(channel &ch) {
    if (ch.kind != channel_kind::file) return -1;
    const int64_t size = host::file_size(ch.fd);
    const int64_t position = channel_position(ch);
    return size > position ? size : position;
}

int32_t channel_seek(channel &ch, int64_t offset) {
    ch.passing_over = false;
    if (ch.kind == channel_kind::console) {
        const console_call in_progress;
        std::rewind(ch.stream);
        return 0;
    }
    if (ch.kind != channel_kind::file) return 0;
    if (int32_t rc = flush_channel(ch)) return rc;
    if (host::seek_to(ch.fd, offset) < 0) return host_error();
    ch.buffer_offset = offset;
    ch.begin = ch.end = 0;
    ch.writing = false;
    publish(ch);
    return 0;
}

int32_t channel_cut(channel &ch) {
    if (ch.kind != channel_kind::file) return 0;
    const int64_t at = channel_position(ch);
    if (int32_t rc = flush_channel(ch)) return rc;
    if (host::truncate_file(ch.fd, at) != 0) return host_error();
    return channel_seek(ch, at);
}

int32_t channel_reopen(channel &ch, int fd, bool at_start) {
    const int64_t at = at_start ? 0 : channel_position(ch);
    const int32_t rc = flush_channel(ch);
    publish(ch, false);
    host::close_file(ch.fd);
    ch.fd = fd;
    ch.buffer_offset = at;
    ch.begin = ch.end = 0;
    ch.writing = false;
    ch.passing_over = false;
    publish(ch);
    if (at > 0 && host::seek_to(fd, at) < 0) return host_error();
    return rc;
}

void cut_at_last_record(const channel &ch) {
    if (ch.kind != channel_kind::file) return;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const signal_view &v = ch.view[ch.view_index];
    if (!v.writing || v.fd < 0) return;
    if (host::seek_to(v.fd, v.offset) < 0) return;  // a pipe: nothing can be cut
    if (v.pending > 0 && host::write_bytes(v.fd, v.buffer, v.pending) != 0) return;
    // A file that already ends there is not cut again: the handler does only what it must.
    const int64_t cut = v.offset + static_cast<int64_t>(v.pending);
    if (!v.keeps_length && host::file_size(v.fd) != cut) host::truncate_file(v.fd, cut);
}

int flush_console_stream(FILE *stream) {
    const console_call in_progress;
    return std::fflush(stream);
}

void flush_console_from_signal() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (console_calls.load(std::memory_order_relaxed) != 0) return;
    host::flush_stream_from_signal(stdout);
    host::flush_stream_from_signal(stderr);
}

bool channel_can_seek(const channel &ch) {
    switch (ch.kind) {
    case channel_kind::console:
        return host::can_seek(ch.stream);
    case channel_kind::file:
        return host::can_seek(ch.fd);
    default:
        return false;
    }
}

bool channel_is_terminal(const channel &ch) {
    switch (ch.kind) {
    case channel_kind::console:
        return host::is_terminal(ch.stream);
    case channel_kind::file:
        return host::is_terminal(ch.fd);
    default:
        return false;
    }
}

}  // namespace recio
