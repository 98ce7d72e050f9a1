// Lines of a file through a buffer refilled by fread: the reading part of the limits
// that the benchmarks set beside the layer's reads.
#pragma once

#include <cstdio>
#include <cstring>
#include <utility>

namespace recio_bench {

// The last line of the file ends with its "\n".
class line_buffer {
public:
    explicit line_buffer(FILE *f) : f_(f) {}

    // The next line without its line end; from the first line again after the last.
    std::pair<const char *, const char *> next() {
        const char *end = static_cast<const char *>(
            std::memchr(at_, '\n', static_cast<std::size_t>(limit_ - at_)));
        if (end == nullptr) {
            std::size_t kept = static_cast<std::size_t>(limit_ - at_);
            std::memmove(data_, at_, kept);
            std::size_t got = std::fread(data_ + kept, 1, sizeof data_ - kept, f_);
            if (got == 0) {
                std::rewind(f_);
                got = std::fread(data_, 1, sizeof data_, f_);
                kept = 0;
            }
            at_ = data_;
            limit_ = data_ + kept + got;
            end = static_cast<const char *>(
                std::memchr(at_, '\n', static_cast<std::size_t>(limit_ - at_)));
        }
        const char *begin = at_;
        at_ = end + 1;
        return {begin, end};
    }

private:
    FILE *f_;
    char data_[1 << 16];
    const char *at_ = data_;
    const char *limit_ = data_;
};

}  // namespace recio_bench
