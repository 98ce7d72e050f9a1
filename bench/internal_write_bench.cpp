// One integer and one double written under (I8,F15.7) into a 32-character area, two
// ways side by side: an internal write statement, and std::to_chars into a fixed
// buffer, right-aligned and blank-filled by hand (the practical limit).
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/bench/recio_bench
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "bench_support.h"
#include "recio.h"

namespace {

using recio_bench::internal_sample;
using recio_bench::internal_values;
using recio_bench::value_count;

constexpr int32_t area_length = 32;

void internal_write(benchmark::State &state) {
    const internal_values &v = internal_sample();
    char area[area_length];
    icilist list{0, area, 0, "(I8,F15.7)", area_length, 1};
    const int32_t one = 1;
    std::size_t k = 0;
    for (auto _ : state) {
        int32_t i = v.integers[k];
        double x = v.doubles[k];
        k = (k + 1) & (value_count - 1);
        s_wsfi(&list);
        do_fio(&one, &i, 4);
        do_fio(&one, &x, 8);
        e_wsfi();
        benchmark::DoNotOptimize(area);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(internal_write);

// Right-aligns the text of [first, last) in a field of width at out.
void right_align(char *out, int width, const char *first, const char *last) {
    const auto length = static_cast<int>(last - first);
    std::memset(out, ' ', static_cast<std::size_t>(width - length));
    std::memcpy(out + width - length, first, static_cast<std::size_t>(length));
}

void to_chars_limit(benchmark::State &state) {
    const internal_values &v = internal_sample();
    char area[area_length];
    std::size_t k = 0;
    for (auto _ : state) {
        const int32_t i = v.integers[k];
        const double x = v.doubles[k];
        k = (k + 1) & (value_count - 1);
        char text[32];
        auto r = std::to_chars(text, text + sizeof text, i);
        right_align(area, 8, text, r.ptr);
        r = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 7);
        right_align(area + 8, 15, text, r.ptr);
        std::memset(area + 23, ' ', area_length - 23);
        benchmark::DoNotOptimize(area);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(to_chars_limit);

}  // namespace
