// Unformatted sequential records of one integer and one double, 1 000 000 to a file
// and back, through the layer and with fwrite/fread of the same bytes (the practical
// limit): a length marker, the integer, the double, the marker again.
//
//   cmake --preset bench && cmake --build --preset bench
//   build/bench/bench/recio_bench --benchmark_filter=Unformatted
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "recio.h"

namespace {

// Both the loops and the items-processed totals use this count, so the reported rates are records
// per second, not passes per second.
constexpr int32_t record_count = 1000000;
constexpr int32_t bench_unit = 40;

// The file of these benchmarks, in a directory of its own removed at exit.
const char *data_file() {
    // Static storage starts zeroed, so an empty dir means the directory has not been made yet;
    // later calls return the same path. The template is 24 characters and "/u.bin" adds 6, so both
    // buffers hold their text and its terminator.
    static char dir[32];
    static char file[48];
    if (dir[0] == '\0') {
        std::strcpy(dir, "/tmp/recio-ubench-XXXXXX");
        // mkdtemp replaces the X's in place, so dir must be a writable array, and file can only be
        // built from it afterwards.
        if (mkdtemp(dir) == nullptr) std::abort();
        std::snprintf(file, sizeof file, "%s/u.bin", dir);
        // The handler needs no captures because dir and file are static. The file goes first:
        // rmdir removes only an empty directory.
        std::atexit([] {
            std::remove(file);
            rmdir(dir);
        });
    }
    return file;
}

// Writers pass "replace" to start afresh and the reader passes "old" to reopen what was written.
// Pair it with close_unit, since the passes reuse one unit number.
void open_unit(const char *stat) {
    const char *name = data_file();
    olist o{0, bench_unit, name, static_cast<int32_t>(std::strlen(name)), stat, nullptr, "unformatted", 0,
            nullptr};
    f_open(&o);
}

void close_unit() {
    // BM_UnformattedReadLayer opens the file as "old" after this close, so the close has to leave
    // the file in place.
    cllist c{0, bench_unit, nullptr};
    f_clos(&c);
}

// One whole pass, opening and closing included, as the fwrite variant also times its fopen and
// fclose.
void write_with_layer() {
    open_unit("replace");
    cilist list{0, bench_unit, 0, nullptr, 0};
    const int32_t one = 1;
    for (int32_t i = 0; i < record_count; ++i) {
        int32_t n = i;
        double d = i * 0.5;
        s_wsue(&list);
        do_uio(&one, &n, 4);
        do_uio(&one, &d, 8);
        e_wsue();
    }
    close_unit();
}

void BM_UnformattedWriteLayer(benchmark::State &state) {
    f_init();
    for (auto _ : state) write_with_layer();
    state.SetItemsProcessed(state.iterations() * record_count);
}
BENCHMARK(BM_UnformattedWriteLayer)->Unit(benchmark::kMillisecond);

void BM_UnformattedWriteFwrite(benchmark::State &state) {
    for (auto _ : state) {
        FILE *f = std::fopen(data_file(), "wb");
        // The marker counts the payload alone: 4 bytes of integer and 8 of double.
        const uint32_t marker = 12;  // this host is little-endian, as the file is
        for (int32_t i = 0; i < record_count; ++i) {
            const double d = i * 0.5;
            // The offsets are 0, 4, 8 and 16, giving 4 + 12 + 4 = 20 bytes. Copying field by field
            // avoids the tail padding a struct could add after the last marker.
            char record[20];
            std::memcpy(record, &marker, 4);
            std::memcpy(record + 4, &i, 4);
            std::memcpy(record + 8, &d, 8);
            std::memcpy(record + 16, &marker, 4);
            std::fwrite(record, 1, sizeof record, f);
        }
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations() * record_count);
}
BENCHMARK(BM_UnformattedWriteFwrite)->Unit(benchmark::kMillisecond);

void BM_UnformattedReadLayer(benchmark::State &state) {
    f_init();
    // The file is written once, before the timed loop, so only reading is measured.
    write_with_layer();
    int64_t sum = 0;
    for (auto _ : state) {
        open_unit("old");
        cilist list{0, bench_unit, 0, nullptr, 0};
        const int32_t one = 1;
        for (int32_t i = 0; i < record_count; ++i) {
            int32_t n;
            double d;
            s_rsue(&list);
            do_uio(&one, &n, 4);
            do_uio(&one, &d, 8);
            e_rsue();
            // Using both values keeps the reads from being dropped. Record 3 adds 3 + 1, since 1.5
            // is truncated; a full pass exceeds 32 bits, hence the 64-bit sum.
            sum += n + static_cast<int64_t>(d);
        }
        close_unit();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * record_count);
}
BENCHMARK(BM_UnformattedReadLayer)->Unit(benchmark::kMillisecond);

void BM_UnformattedReadFread(benchmark::State &state) {
    f_init();
    // The layer writes this file too, so both readers consume the same bytes.
    write_with_layer();
    int64_t sum = 0;
    for (auto _ : state) {
        FILE *f = std::fopen(data_file(), "rb");
        for (int32_t i = 0; i < record_count; ++i) {
            uint32_t marker;
            char data[64];
            if (std::fread(&marker, 4, 1, f) != 1 || marker + 4 > sizeof data) break;
            // One call takes the payload and the closing marker, 12 + 4 = 16 bytes, which leaves
            // the stream at the next record's leading marker. A short read ends the pass.
            if (std::fread(data, 1, marker + 4, f) != marker + 4) break;
            int32_t n;
            double d;
            std::memcpy(&n, data, 4);
            std::memcpy(&d, data + 4, 8);
            sum += n + static_cast<int64_t>(d);
        }
        std::fclose(f);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * record_count);
}
BENCHMARK(BM_UnformattedReadFread)->Unit(benchmark::kMillisecond);

}  // namespace
