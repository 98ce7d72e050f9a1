// The practical limits that the layer's record statements are measured against, beside
// the statements themselves: the same records built with std::to_chars in a 1 MiB
// buffer written by one write per MiB, and read back from a file read whole with
// std::from_chars. Edited output of (1X,I8,F15.11) has its own limit: to_chars in
// fixed form into the same buffer. Only the public interface is used here.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "recio.h"

namespace {

using recio_bench::fixed_value;
using recio_bench::sample;
using recio_bench::scratch_file;
using recio_bench::rewind_every;
using recio_bench::value_index;
using recio_bench::write_edited_record;
using recio_bench::write_list_record;
using recio_bench::values;

constexpr std::size_t mib = 1 << 20;

// Records collected in a 1 MiB buffer, written by one write per MiB.
class mib_writer {
public:
    explicit mib_writer(const std::string &path)
        : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)), buffer_(mib) {}
    ~mib_writer() {
        flush();
        close(fd_);
    }
    // Room for one record of at most 128 bytes.
    char *room() {
        if (used_ + 128 > mib) flush();
        return buffer_.data() + used_;
    }
    void commit(const char *end) { used_ = static_cast<std::size_t>(end - buffer_.data()); }

private:
    void flush() {
        if (write(fd_, buffer_.data(), used_) < 0) std::abort();
        used_ = 0;
        if (++writes_ % 64 == 0) lseek(fd_, 0, SEEK_SET);
    }
    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    int64_t writes_ = 0;
};

void free_format_write_limit(benchmark::State &state) {
    const values &v = sample();
    mib_writer out(scratch_file("lim-ff"));
    int64_t n = 0;
    for (auto _ : state) {
        const std::size_t i = value_index(n++);
        char *p = out.room();
        char *const end = p + 128;
        *p++ = ' ';
        p = std::to_chars(p, end, v.integers[i]).ptr;
        *p++ = ' ';
        *p++ = ' ';
        p = std::to_chars(p, end, v.doubles[i], std::chars_format::general, 9).ptr;
        *p++ = '\n';
        out.commit(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(free_format_write_limit);

void edited_write_through_recio(benchmark::State &state) {
    f_init();
    const values &v = sample();
    const std::string path = scratch_file("lim-ed");
    olist open{0, 32, path.c_str(), static_cast<int32_t>(path.size()), "replace", nullptr,
               nullptr, 0, nullptr};
    f_open(&open);
    static cilist list{0, 32, 0, "(1X,I8,F15.11)", 0};
    static alist rewind_list{0, 32};
    int64_t n = 0;
    for (auto _ : state) {
        const std::size_t i = value_index(n);
        int32_t k = v.integers[i];
        double x = fixed_value(i);
        write_edited_record(&list, k, x);
        if (++n % rewind_every == 0) f_rew(&rewind_list);
    }
    cllist close{0, 32, nullptr};
    f_clos(&close);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(edited_write_through_recio);

// Right-aligns the text [begin, end) in a field of width characters at out.
char *right_aligned(char *out, const char *begin, const char *end, std::ptrdiff_t width) {
    const std::ptrdiff_t length = end - begin;
    std::memset(out, ' ', static_cast<std::size_t>(width - length));
    std::memcpy(out + width - length, begin, static_cast<std::size_t>(length));
    return out + width;
}

void edited_write_limit(benchmark::State &state) {
    const values &v = sample();
    mib_writer out(scratch_file("lim-el"));
    int64_t n = 0;
    char text[64];
    for (auto _ : state) {
        const std::size_t i = value_index(n++);
        char *p = out.room();
        *p++ = ' ';
        char *t = std::to_chars(text, text + sizeof text, v.integers[i]).ptr;
        p = right_aligned(p, text, t, 8);
        t = std::to_chars(text, text + sizeof text, fixed_value(i), std::chars_format::fixed, 11).ptr;
        p = right_aligned(p, text, t, 15);
        *p++ = '\n';
        out.commit(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(edited_write_limit);

// The bytes of a file of free-format records written by the layer.
const std::string &records_file() {
    static const std::string path = [] {
        f_init();
        const values &v = sample();
        std::string name = scratch_file("lim-r");
        olist open{0, 33, name.c_str(), static_cast<int32_t>(name.size()), "replace", nullptr,
                   nullptr, 0, nullptr};
        f_open(&open);
        static cilist list{0, 33, 0, nullptr, 0};
        for (int64_t n = 0; n < rewind_every; ++n) {
            const std::size_t i = value_index(n);
            int32_t k = v.integers[i];
            double x = v.doubles[i];
            write_list_record(&list, k, x);
        }
        cllist close{0, 33, nullptr};
        f_clos(&close);
        return name;
    }();
    return path;
}

// Reads the whole file at once, then converts every record with from_chars.
void free_format_read_limit(benchmark::State &state) {
    const std::string &path = records_file();
    std::string bytes;
    const char *p = nullptr;
    const char *end = nullptr;
    int32_t k = 0;
    double x = 0;
    for (auto _ : state) {
        if (p == end) {
            FILE *f = std::fopen(path.c_str(), "rb");
            std::fseek(f, 0, SEEK_END);
            bytes.resize(static_cast<std::size_t>(std::ftell(f)));
            std::rewind(f);
            if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
            std::fclose(f);
            p = bytes.data();
            end = p + bytes.size();
        }
        while (*p == ' ') ++p;
        p = std::from_chars(p, end, k).ptr;
        while (*p == ' ') ++p;
        p = std::from_chars(p, end, x).ptr;
        // A double such as 1.E-005 has a point before its exponent; from_chars stops there.
        while (*p != '\n') ++p;
        ++p;
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(x);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(free_format_read_limit);

}  // namespace
