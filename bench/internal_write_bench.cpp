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

#include "recio.h"

namespace {

constexpr std::size_t value_count = 256;  // a power of two
constexpr int32_t area_length = 32;

struct internal_values {
    std::array<int32_t, value_count> integers{};
    std::array<double, value_count> doubles{};
};

// Integers of up to seven digits and doubles below 1e5 of both signs: all fit their fields.
const internal_values &internal_sample() {
    static const internal_values v = [] {
        internal_values out;
        uint64_t state = 0x2545f4914f6cdd1du;
        for (std::size_t i = 0; i < value_count; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            out.integers[i] = static_cast<int32_t>((state >> 33) % 19999999) - 9999999;
            state = state * 6364136223846793005u + 1442695040888963407u;
            out.doubles[i] = (static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5) * 2e5;
        }
        return out;
    }();
    return v;
}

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
