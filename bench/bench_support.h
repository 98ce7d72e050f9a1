// What the benchmarks share: the values their records carry, and scratch files that
// are removed at exit. Each statement and its limit work on the same values.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "recio.h"

namespace recio_bench {

constexpr std::size_t value_count = 256;  // a power of two
constexpr int64_t rewind_every = 1 << 16;  // records between returns to a file's start

// The index of the values of record n.
inline std::size_t value_index(int64_t n) { return static_cast<std::size_t>(n) & (value_count - 1); }

// One record of one integer and one double: free format on list's unit, or under
// list's format.
inline void write_list_record(cilist *list, int32_t k, double x) {
    static const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE, one = 1;
    s_wsle(list);
    do_lio(&integer, &one, &k, 4);
    do_lio(&real, &one, &x, 8);
    e_wsle();
}

inline void write_edited_record(cilist *list, int32_t k, double x) {
    static const int32_t one = 1;
    s_wsfe(list);
    do_fio(&one, &k, 4);
    do_fio(&one, &x, 8);
    e_wsfe();
}

struct values {
    std::array<int32_t, value_count> integers{};  // one to seven digits, both signs
    std::array<double, value_count> doubles{};    // of many magnitudes, both signs
    std::array<double, value_count> fixed{};      // below 10^5, so that F15.7 shows them
};

inline const values &sample() {
    static const values v = [] {
        values out;
        uint64_t state = 0x9e3779b97f4a7c15u;
        for (std::size_t i = 0; i < value_count; ++i) {
            state = state * 6364136223846793005u + 1442695040888963407u;
            out.integers[i] = static_cast<int32_t>((state >> 33) % 10000000) - 5000;
            const int exponent = static_cast<int>((state >> 20) % 24) - 12;
            const double s = std::sin(static_cast<double>(i) + 0.5);
            out.doubles[i] = s * std::pow(10.0, exponent);
            out.fixed[i] = s * std::pow(10.0, exponent % 6);
        }
        return out;
    }();
    return v;
}

// Values for the records of (1X,I8,F15.11): below 1000 in magnitude, so F15.11 holds them.
inline double fixed_value(std::size_t i) { return std::sin(static_cast<double>(i) + 0.5) * 100.0; }

// The values of the internal writes: integers of up to seven digits and doubles below
// 10^5 of both signs, which fit (I8,F15.7).
struct internal_values {
    std::array<int32_t, value_count> integers{};
    std::array<double, value_count> doubles{};
};

inline const internal_values &internal_sample() {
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

// A file of the given name (a few letters) in one scratch directory, which is removed
// with its files at exit. Plain arrays, so that nothing is destroyed before the exit
// handler that needs them.
inline std::string scratch_file(const char *name) {
    static char dir[40];
    static char names[32][8];
    static int count = 0;
    if (dir[0] == '\0') {
        std::strcpy(dir, "/tmp/recio-bench-XXXXXX");
        if (mkdtemp(dir) == nullptr) std::abort();
        std::atexit([] {
            for (int i = 0; i < count; ++i)
                std::remove((std::string(dir) + "/" + names[i]).c_str());
            rmdir(dir);
        });
    }
    bool known = false;
    for (int i = 0; i < count; ++i) known = known || std::strcmp(names[i], name) == 0;
    if (!known) {
        if (count == 32 || std::strlen(name) >= sizeof names[0]) std::abort();
        std::strcpy(names[count++], name);
    }
    return std::string(dir) + "/" + name;
}

}  // namespace recio_bench
