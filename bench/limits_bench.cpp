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

#include "recio.h"

namespace {

constexpr std::size_t value_count = 256;       // a power of two
constexpr int64_t records_per_round = 1 << 16;  // keeps the files small
constexpr std::size_t mib = 1 << 20;

struct values {
    std::array<int32_t, value_count> integers{};
    std::array<double, value_count> doubles{};
};

// Integers of one to seven digits and doubles of many magnitudes, both signs.
const values &sample() {
    static const values v = [] {
        values out;
        uint64_t state = 0x9e3779b97f4a7c15u;
        for (std::size_t i = 0; i < value_count; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            out.integers[i] = static_cast<int32_t>((state >> 33) % 10000000) - 5000;
            const int exponent = static_cast<int>((state >> 20) % 24) - 12;
            out.doubles[i] = std::sin(static_cast<double>(i) + 0.5) * std::pow(10.0, exponent);
        }
        return out;
    }();
    return v;
}

// Values for the fixed-point records: below 1000 in magnitude, so F15.11 holds them.
double fixed_value(std::size_t i) { return std::sin(static_cast<double>(i) + 0.5) * 100.0; }

char scratch_dir[40];

// A file in a scratch directory that is removed at exit.
std::string scratch_file(const char *name) {
    if (scratch_dir[0] == '\0') {
        std::strcpy(scratch_dir, "/tmp/recio-limits-XXXXXX");
        if (mkdtemp(scratch_dir) == nullptr) std::abort();
        std::atexit([] {
            for (const char *file : {"w", "e", "el", "l", "r"})
                std::remove((std::string(scratch_dir) + "/" + file).c_str());
            rmdir(scratch_dir);
        });
    }
    return std::string(scratch_dir) + "/" + name;
}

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
    mib_writer out(scratch_file("l"));
    int64_t n = 0;
    for (auto _ : state) {
        const std::size_t i = static_cast<std::size_t>(n++) & (value_count - 1);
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
    const std::string path = scratch_file("e");
    olist open{0, 32, path.c_str(), static_cast<int32_t>(path.size()), "replace", nullptr,
               nullptr, 0, nullptr};
    f_open(&open);
    static cilist list{0, 32, 0, "(1X,I8,F15.11)", 0};
    static alist rewind_list{0, 32};
    static const int32_t one = 1;
    int64_t n = 0;
    for (auto _ : state) {
        const std::size_t i = static_cast<std::size_t>(n) & (value_count - 1);
        int32_t k = v.integers[i];
        double x = fixed_value(i);
        s_wsfe(&list);
        do_fio(&one, &k, 4);
        do_fio(&one, &x, 8);
        e_wsfe();
        if (++n % records_per_round == 0) f_rew(&rewind_list);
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
    mib_writer out(scratch_file("el"));
    int64_t n = 0;
    char text[64];
    for (auto _ : state) {
        const std::size_t i = static_cast<std::size_t>(n++) & (value_count - 1);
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
        std::string name = scratch_file("r");
        olist open{0, 33, name.c_str(), static_cast<int32_t>(name.size()), "replace", nullptr,
                   nullptr, 0, nullptr};
        f_open(&open);
        static cilist list{0, 33, 0, nullptr, 0};
        static const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE, one = 1;
        for (int64_t n = 0; n < records_per_round; ++n) {
            const std::size_t i = static_cast<std::size_t>(n) & (value_count - 1);
            int32_t k = v.integers[i];
            double x = v.doubles[i];
            s_wsle(&list);
            do_lio(&integer, &one, &k, 4);
            do_lio(&real, &one, &x, 8);
            e_wsle();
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
