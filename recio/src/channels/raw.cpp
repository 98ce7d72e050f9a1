// Raw bytes of a file channel: records whose extent is known from their position or
// from their length markers, not from a line end.
#include <cerrno>
#include <cstring>

#include "channels/channel.h"
#include "channels/growable_buffer.h"
#include "channels/host_errors.h"
#include "host/host.h"

namespace recio {

namespace {

int32_t host_error() { return host_error_code(); }

// The first capacity of the areas here.
constexpr std::size_t first_area_size = 1024;

// Ends pending output so that the buffer reads from the same position.
int32_t to_reading(channel &ch) {
    if (!ch.writing) return 0;
    if (int32_t rc = flush_channel(ch)) return rc;
    ch.writing = false;
    ch.begin = ch.end = 0;
    return 0;
}

// Reads on until the buffer holds length bytes from begin (length fits the buffer),
// or the file ends. 0, or the host's error number.
int32_t fill(channel &ch, std::size_t length) {
    if (ch.end - ch.begin >= length) return 0;
    const std::size_t kept = ch.end - ch.begin;
    if (ch.begin > 0 && kept > 0) std::memmove(ch.buffer, ch.buffer + ch.begin, kept);
    ch.buffer_offset += static_cast<int64_t>(ch.begin);
    ch.begin = 0;
    ch.end = kept;
    while (ch.end < length) {
        errno = 0;
        const long n = host::read_bytes(ch.fd, ch.buffer + ch.end, channel_buffer_size - ch.end);
        if (n < 0) return host_error();
        if (n == 0) break;
        ch.end += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int32_t take_bytes(channel &ch, read_areas &areas, std::size_t length, const char *&data, std::size_t &got) {
    growable_buffer &long_bytes = areas.long_bytes;
    got = 0;
    data = nullptr;
    if (ch.kind != channel_kind::file) return -1;
    if (int32_t rc = to_reading(ch)) return rc;
    ch.record_start = channel_position(ch);
    if (length <= channel_buffer_size) {
        if (int32_t rc = fill(ch, length)) return rc;
        got = ch.end - ch.begin < length ? ch.end - ch.begin : length;
        data = ch.buffer + ch.begin;
        ch.begin += got;
        return got == length ? 0 : -1;
    }
    // The area grows with the bytes that come, not with the length asked for: a pipe
    // cannot tell in advance how many will.
    while (got < length) {
        if (ch.begin == ch.end) {
            ch.buffer_offset += static_cast<int64_t>(ch.end);
            ch.begin = ch.end = 0;
            errno = 0;
            const long n = host::read_bytes(ch.fd, ch.buffer, channel_buffer_size);
            if (n < 0) return host_error();
            if (n == 0) break;
            ch.end = static_cast<std::size_t>(n);
        }
        std::size_t step = ch.end - ch.begin;
        if (step > length - got) step = length - got;
        if (!long_bytes.reserve(got + step, got, first_area_size)) return 113;
        std::memcpy(long_bytes.data + got, ch.buffer + ch.begin, step);
        ch.begin += step;
        got += step;
    }
    data = long_bytes.data;
    return got == length ? 0 : -1;
}

int32_t take_bytes_into(channel &ch, char *to, std::size_t length, std::size_t &got) {
    got = 0;
    if (ch.kind != channel_kind::file) return -1;
    if (int32_t rc = to_reading(ch)) return rc;
    ch.record_start = channel_position(ch);
    if (length < channel_buffer_size) {
        if (int32_t rc = fill(ch, length)) return rc;
        got = ch.end - ch.begin < length ? ch.end - ch.begin : length;
        std::memcpy(to, ch.buffer + ch.begin, got);
        ch.begin += got;
        return got == length ? 0 : -1;
    }
    got = ch.end - ch.begin;
    std::memcpy(to, ch.buffer + ch.begin, got);
    ch.buffer_offset += static_cast<int64_t>(ch.end);
    ch.begin = ch.end = 0;
    while (got < length) {
        errno = 0;
        const long n = host::read_bytes(ch.fd, to + got, length - got);
        if (n < 0) return host_error();
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        ch.buffer_offset += n;
    }
    return got == length ? 0 : -1;
}

int64_t bytes_left(const channel &ch) {
    if (ch.kind != channel_kind::file) return -1;
    const int64_t size = host::file_size(ch.fd);
    if (size <= 0) return -1;  // a pipe or a device: its size tells nothing
    const int64_t left = size - channel_position(ch);
    return left > 0 ? left : 0;
}

int32_t read_fixed_record(channel &ch, read_areas &areas, std::size_t length, record_view &record) {
    const char *data;
    std::size_t got;
    if (int32_t rc = take_bytes(ch, areas, length, data, got)) return rc;
    // The record is copied: its sentinel must not overwrite the next record's first byte.
    return copy_record(areas.fixed_record, first_area_size, data, length, record);
}

void release_read_areas(read_areas &areas) {
    host::release(areas.line.data);
    host::release(areas.long_bytes.data);
    host::release(areas.fixed_record.data);
    areas = read_areas{};
}

}  // namespace recio
