// Records of one integer and one double written to a file three ways, side by side:
// through free-format output, with fprintf("%.9G"), and built with std::to_chars and
// written with fwrite (the practical limit). The texts of the first two differ in the
// exponent's width and in the point; the work per line is the same.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/bench/recio_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "recio.h"
#include "statement/statement.h"
#include "channels/channel.h"

namespace {

constexpr std::size_t value_count = 256;  // a power of two
constexpr int64_t rewind_every = 1 << 16; // keeps the files small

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

// A scratch directory for the output files, removed at exit. A plain array, so that
// nothing is destroyed before the exit handler that needs it runs.
char scratch_dir[32];

std::string scratch_file(const char *name) {
    if (scratch_dir[0] == '\0') {
        std::strcpy(scratch_dir, "/tmp/recio-bench-XXXXXX");
        if (mkdtemp(scratch_dir) == nullptr) std::abort();
        std::atexit([] {
            for (const char *file : {"a", "b", "c"})
                std::remove((std::string(scratch_dir) + "/" + file).c_str());
            rmdir(scratch_dir);
        });
    }
    return std::string(scratch_dir) + "/" + name;
}

void write_through_recio(benchmark::State &state) {
    static bool started = false;
    if (!started) {
        f_init();
        started = true;
    }
    const values &v = sample();
    const std::string path = scratch_file("a");
    olist open{0, 30, path.c_str(), static_cast<int32_t>(path.size()), "replace", nullptr,
               nullptr, 0, nullptr};
    f_open(&open);
    static cilist list{0, 30, 0, nullptr, 0};
    static const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE, one = 1;
    int64_t n = 0;
    for (auto _ : state) {
        const std::size_t i = static_cast<std::size_t>(n) & (value_count - 1);
        int32_t k = v.integers[i];
        double x = v.doubles[i];
        s_wsle(&list);
        do_lio(&integer, &one, &k, 4);
        do_lio(&real, &one, &x, 8);
        e_wsle();
        if (++n % rewind_every == 0) recio::channel_seek(recio::f__units[30].stream, 0);
    }
    cllist close{0, 30, nullptr};
    f_clos(&close);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(write_through_recio);

void write_with_fprintf(benchmark::State &state) {
    const values &v = sample();
    FILE *f = std::fopen(scratch_file("b").c_str(), "w");
    int64_t n = 0;
    for (auto _ : state) {
        const std::size_t i = static_cast<std::size_t>(n) & (value_count - 1);
        std::fprintf(f, " %d  %.9G\n", static_cast<int>(v.integers[i]), v.doubles[i]);
        if (++n % rewind_every == 0) std::fseek(f, 0, SEEK_SET);
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(write_with_fprintf);

void write_with_to_chars(benchmark::State &state) {
    const values &v = sample();
    FILE *f = std::fopen(scratch_file("c").c_str(), "w");
    int64_t n = 0;
    char line[64];
    for (auto _ : state) {
        const std::size_t i = static_cast<std::size_t>(n) & (value_count - 1);
        char *p = line;
        *p++ = ' ';
        p = std::to_chars(p, line + sizeof line, v.integers[i]).ptr;
        *p++ = ' ';
        *p++ = ' ';
        p = std::to_chars(p, line + sizeof line, v.doubles[i], std::chars_format::general, 9).ptr;
        *p++ = '\n';
        std::fwrite(line, 1, static_cast<std::size_t>(p - line), f);
        if (++n % rewind_every == 0) std::fseek(f, 0, SEEK_SET);
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(write_with_to_chars);

}  // namespace

BENCHMARK_MAIN();
