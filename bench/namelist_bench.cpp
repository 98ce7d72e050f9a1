// A group of ten scalars (five integers, five doubles) and one array of 1000 doubles read
// by name from an internal file, beside a free-format read of the same values, written
// the same way (each by its own output statement) into records of 80 characters.
//
//   cmake --preset bench && cmake --build --preset bench &&
//   build/bench/bench/recio_bench --benchmark_filter=group
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "recio.h"
#include "recio.hpp"

namespace {

constexpr int32_t reclen = 80;
constexpr int32_t array_size = 1000;

struct values {
    std::array<int32_t, 5> k{};
    std::array<double, 5> x{};
    std::array<double, array_size> a{};
};

values sample() {
    values v;
    for (int i = 0; i < 5; ++i) {
        v.k[i] = (i + 1) * 123457 * (i % 2 == 0 ? 1 : -1);
        v.x[i] = std::sin(i + 0.5) * std::pow(10.0, i - 2);
    }
    for (int i = 0; i < array_size; ++i) v.a[i] = std::sin(i + 0.25) * std::pow(10.0, i % 9 - 4);
    return v;
}

// The group over v's variables; names and bounds live as long as the program.
struct group {
    std::array<recio_nlvar, 11> vars{};
    recio_namelist list{};
    explicit group(values &v) {
        static const char *const names[10] = {"k1", "k2", "k3", "k4", "k5",
                                              "x1", "x2", "x3", "x4", "x5"};
        static const int32_t extent = array_size;
        for (int i = 0; i < 5; ++i) {
            vars[i] = {names[i], &v.k[i], RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr};
            vars[5 + i] = {names[5 + i], &v.x[i], RECIO_TYPE_DOUBLE, 8, 0, nullptr, nullptr};
        }
        vars[10] = {"a", v.a.data(), RECIO_TYPE_DOUBLE, 8, 1, nullptr, &extent};
        list = {"sample", vars.data(), 11};
    }
};

int32_t list_items(values &v) {
    static const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE, one = 1,
                         many = array_size;
    for (int i = 0; i < 5; ++i)
        if (int32_t rc = do_lio(&integer, &one, &v.k[i], 4)) return rc;
    for (int i = 0; i < 5; ++i)
        if (int32_t rc = do_lio(&real, &one, &v.x[i], 8)) return rc;
    return do_lio(&real, &many, v.a.data(), 8);
}

// An area of records and the control list over it, written once.
struct area {
    std::vector<char> text = std::vector<char>(static_cast<std::size_t>(reclen) * 400, ' ');
    icilist list() {
        return icilist{1,       text.data(), 1,
                       nullptr, reclen,      static_cast<int32_t>(text.size() / reclen)};
    }
};

area &namelist_area() {
    static area a = [] {
        area made;
        values v = sample();
        group g(v);
        icilist l = made.list();
        if (s_wsni(&l, &g.list) != 0) std::abort();
        return made;
    }();
    return a;
}

area &list_area() {
    static area a = [] {
        area made;
        values v = sample();
        icilist l = made.list();
        if (s_wsli(&l) != 0 || list_items(v) != 0 || e_wsli() != 0) std::abort();
        return made;
    }();
    return a;
}

// The values as free format reads them back: what both reads must find.
const values &read_back() {
    static const values v = [] {
        values made;
        icilist l = list_area().list();
        if (s_rsli(&l) != 0 || list_items(made) != 0 || e_rsli() != 0) std::abort();
        return made;
    }();
    return v;
}

void read_group(benchmark::State &state) {
    f_init();
    area &text = namelist_area();
    values v;
    group g(v);
    const values &expected = read_back();
    for (auto _ : state) {
        icilist l = text.list();
        if (s_rsni(&l, &g.list) != 0) std::abort();
        benchmark::DoNotOptimize(v);
    }
    if (v.a != expected.a || v.k != expected.k || v.x != expected.x)
        state.SkipWithError("the group read back other values");
    state.SetItemsProcessed(state.iterations() * (10 + array_size));
}
BENCHMARK(read_group);

// The same group through recio.hpp, which builds the recio.h group on each read.
void read_group_through_recio_hpp(benchmark::State &state) {
    f_init();
    area &text = namelist_area();
    values v;
    const recio::namelist g{"sample",
                            recio::var("k1", v.k[0]),
                            recio::var("k2", v.k[1]),
                            recio::var("k3", v.k[2]),
                            recio::var("k4", v.k[3]),
                            recio::var("k5", v.k[4]),
                            recio::var("x1", v.x[0]),
                            recio::var("x2", v.x[1]),
                            recio::var("x3", v.x[2]),
                            recio::var("x4", v.x[3]),
                            recio::var("x5", v.x[4]),
                            recio::var("a", v.a)};
    const values &expected = read_back();
    for (auto _ : state) {
        if (!recio::read(recio::internal_file{text.text, reclen}, g)) std::abort();
        benchmark::DoNotOptimize(v);
    }
    if (v.a != expected.a || v.k != expected.k || v.x != expected.x)
        state.SkipWithError("the group read back other values");
    state.SetItemsProcessed(state.iterations() * (10 + array_size));
}
BENCHMARK(read_group_through_recio_hpp);

void read_free_format_of_the_group(benchmark::State &state) {
    f_init();
    area &text = list_area();
    values v;
    const values &expected = read_back();
    for (auto _ : state) {
        icilist l = text.list();
        if (s_rsli(&l) != 0 || list_items(v) != 0 || e_rsli() != 0) std::abort();
        benchmark::DoNotOptimize(v);
    }
    if (v.a != expected.a || v.k != expected.k || v.x != expected.x)
        state.SkipWithError("free format read back other values");
    state.SetItemsProcessed(state.iterations() * (10 + array_size));
}
BENCHMARK(read_free_format_of_the_group);

}  // namespace
