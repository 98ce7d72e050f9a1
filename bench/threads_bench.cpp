// Statements on several threads at once: internal writes of (I8,F15.7) on 1 and 2
// threads, and edited writes of the same record on 1 and 8 threads, each thread on a
// file unit of its own. items_per_second is over all threads: with as many cores as
// threads it grows with them, since no statement waits for another thread's.
//
//   cmake --preset bench && cmake --build --preset bench &&
//   build/bench/bench/recio_bench --benchmark_filter=threads
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "channels/channel.h"
#include "recio.h"
#include "units/unit.h"

namespace {

using recio_bench::internal_sample;
using recio_bench::internal_values;
using recio_bench::rewind_every;
using recio_bench::value_count;

void internal_write_threads(benchmark::State &state) {
    const internal_values &v = internal_sample();
    char area[32];
    icilist list{0, area, 0, "(I8,F15.7)", sizeof area, 1};
    const int32_t one = 1;
    std::size_t k = static_cast<std::size_t>(state.thread_index()) * 97;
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
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(internal_write_threads)->Threads(1)->Threads(2)->UseRealTime();

void file_write_threads(benchmark::State &state) {
    const internal_values &v = internal_sample();
    const int32_t unit = 40 + state.thread_index();
    const std::string path = "/tmp/recio-threads-" + std::to_string(getpid()) + "-" +
                             std::to_string(state.thread_index());
    olist open{0,       unit, path.c_str(), static_cast<int32_t>(path.size()), "replace", nullptr,
               nullptr, 0,    nullptr};
    f_open(&open);
    cilist list{0, unit, 0, "(I8,F15.7)", 0};
    const int32_t one = 1;
    std::size_t k = 0;
    int64_t n = 0;
    for (auto _ : state) {
        int32_t i = v.integers[k];
        double x = v.doubles[k];
        k = (k + 1) & (value_count - 1);
        s_wsfe(&list);
        do_fio(&one, &i, 4);
        do_fio(&one, &x, 8);
        e_wsfe();
        if (++n % rewind_every == 0) recio::channel_seek(recio::f__units[unit].stream, 0);
    }
    cllist close{0, unit, "delete"};
    f_clos(&close);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(file_write_threads)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
