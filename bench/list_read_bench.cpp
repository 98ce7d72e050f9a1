// Records of one integer and one double read from a file three ways, side by side:
// through free-format input, with fscanf("%d %lf"), and by a hand loop over the bytes
// with std::from_chars (the practical limit). The file is written once by free-format
// output: 65536 records such as " 1234567  0.123456789" and " -42  1.23456789E-005".
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/bench/recio_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "recio.h"
#include "statement/statement.h"
#include "channels/channel.h"
#include "line_buffer.h"

namespace {

constexpr int64_t record_count = 65536;
constexpr int32_t read_unit = 31;

// A plain array, so that nothing is destroyed before the exit handler that needs it.
char input_path[48];

// Writes the input file once, through free-format output, and returns its name.
const char *input_file() {
    if (input_path[0] != '\0') return input_path;
    static char dir[32] = "/tmp/recio-read-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) std::abort();
    std::snprintf(input_path, sizeof input_path, "%s/records", dir);
    std::atexit([] {
        std::remove(input_path);
        rmdir(dir);
    });
    f_init();
    olist open{0, read_unit, input_path, static_cast<int32_t>(std::strlen(input_path)),
               "replace", nullptr, nullptr, 0, nullptr};
    f_open(&open);
    static cilist list{0, read_unit, 0, nullptr, 0};
    static const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE, one = 1;
    uint64_t state = 0x9e3779b97f4a7c15u;
    for (int64_t i = 0; i < record_count; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        int32_t k = static_cast<int32_t>((state >> 33) % 10000000) - 5000;
        const int exponent = static_cast<int>((state >> 20) % 24) - 12;
        double x = std::sin(static_cast<double>(i) + 0.5) * std::pow(10.0, exponent);
        s_wsle(&list);
        do_lio(&integer, &one, &k, 4);
        do_lio(&real, &one, &x, 8);
        e_wsle();
    }
    cllist close{0, read_unit, nullptr};
    f_clos(&close);
    return input_path;
}

void read_through_recio(benchmark::State &state) {
    const char *path = input_file();
    olist open{0, read_unit, path, static_cast<int32_t>(std::strlen(path)), "old", nullptr,
               nullptr, 0, nullptr};
    f_open(&open);
    static cilist list{0, read_unit, 0, nullptr, 0};
    static alist rewind_list{0, read_unit};
    static const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE, one = 1;
    int32_t k = 0;
    double x = 0;
    int64_t n = 0;
    for (auto _ : state) {
        s_rsle(&list);
        do_lio(&integer, &one, &k, 4);
        do_lio(&real, &one, &x, 8);
        e_rsle();
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(x);
        if (++n % record_count == 0) f_rew(&rewind_list);
    }
    cllist close{0, read_unit, nullptr};
    f_clos(&close);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(read_through_recio);

void read_with_fscanf(benchmark::State &state) {
    FILE *f = std::fopen(input_file(), "r");
    int k = 0;
    double x = 0;
    int64_t n = 0;
    for (auto _ : state) {
        if (std::fscanf(f, "%d %lf", &k, &x) != 2) std::abort();
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(x);
        if (++n % record_count == 0) std::rewind(f);
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(read_with_fscanf);

void read_with_from_chars(benchmark::State &state) {
    FILE *f = std::fopen(input_file(), "r");
    auto lines = std::make_unique<recio_bench::line_buffer>(f);
    int32_t k = 0;
    double x = 0;
    for (auto _ : state) {
        auto [p, end] = lines->next();
        while (*p == ' ') ++p;
        p = std::from_chars(p, end, k).ptr;
        while (*p == ' ') ++p;
        std::from_chars(p, end, x);
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(x);
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(read_with_from_chars);

}  // namespace
