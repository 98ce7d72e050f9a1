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

#include "bench_support.h"
#include "recio.h"
#include "statement/statement.h"
#include "channels/channel.h"

namespace {

using recio_bench::sample;
using recio_bench::scratch_file;
using recio_bench::rewind_every;
using recio_bench::value_index;
using recio_bench::write_list_record;
using recio_bench::values;


void write_through_recio(benchmark::State &state) {
    static bool started = false;
    if (!started) {
        f_init();
        started = true;
    }
    const values &v = sample();
    const std::string path = scratch_file("lw-a");
    olist open{0, 30, path.c_str(), static_cast<int32_t>(path.size()), "replace", nullptr,
               nullptr, 0, nullptr};
    f_open(&open);
    static cilist list{0, 30, 0, nullptr, 0};
    int64_t n = 0;
    for (auto _ : state) {
        const std::size_t i = value_index(n);
        int32_t k = v.integers[i];
        double x = v.doubles[i];
        write_list_record(&list, k, x);
        if (++n % rewind_every == 0) recio::channel_seek(recio::f__units[30].stream, 0);
    }
    cllist close{0, 30, nullptr};
    f_clos(&close);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(write_through_recio);

void write_with_fprintf(benchmark::State &state) {
    const values &v = sample();
    FILE *f = std::fopen(scratch_file("lw-b").c_str(), "w");
    int64_t n = 0;
    for (auto _ : state) {
        const std::size_t i = value_index(n);
        std::fprintf(f, " %d  %.9G\n", static_cast<int>(v.integers[i]), v.doubles[i]);
        if (++n % rewind_every == 0) std::fseek(f, 0, SEEK_SET);
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(write_with_fprintf);

void write_with_to_chars(benchmark::State &state) {
    const values &v = sample();
    FILE *f = std::fopen(scratch_file("lw-c").c_str(), "w");
    int64_t n = 0;
    char line[64];
    for (auto _ : state) {
        const std::size_t i = value_index(n);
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
