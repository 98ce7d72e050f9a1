// Edited records beside their limits: a write of (1X,I8,E15.7) next to the same digits
// built with std::to_chars and written with fwrite, and a read of (I8,F15.7) next to
// std::from_chars over the same fields of the same file, read through a buffer.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "channels/channel.h"
#include "bench_support.h"
#include "line_buffer.h"
#include "recio.h"
#include "statement/statement.h"

namespace {

using recio_bench::sample;
using recio_bench::scratch_file;
using recio_bench::rewind_every;
using recio_bench::value_count;
using recio_bench::value_index;
using recio_bench::write_edited_record;
using recio_bench::values;

// 65536 is 256 passes over the 256 sample values, so the last record of the file uses the last
// value and a reread starts again in step with the first.
constexpr int64_t record_count = 65536;
constexpr int32_t write_unit = 34, read_unit = 35;

// Each path into the layer comes through here before it opens a unit, because the library can run
// the benchmarks filtered or in part; the flag keeps f_init to one call per process.
void start_layer() {
    static bool started = false;
    if (!started) {
        f_init();
        started = true;
    }
}

void open_unit(int32_t unit, const std::string &path, const char *status) {
    // One descriptor refilled on each call. It holds only a pointer to the name, so path must stay
    // alive for the whole of f_open; a temporary from scratch_file does, as it lives until the
    // full call expression ends.
    static olist open;
    open = olist{0,       unit, path.c_str(), static_cast<int32_t>(path.size()), status, nullptr,
                 nullptr, 0,    nullptr};
    f_open(&open);
}

void close_unit(int32_t unit) {
    cllist close{0, unit, nullptr};
    f_clos(&close);
}

// The library may call a benchmark function several times while it settles on an iteration count,
// so the unit is opened with "replace" and closed again within each call. Work outside the state
// loop isn't timed.
void edited_E_write_through_recio(benchmark::State &state) {
    start_layer();
    const values &v = sample();
    open_unit(write_unit, scratch_file("ed-w"), "replace");
    static cilist list{0, write_unit, 0, "(1X,I8,E15.7)", 0};
    int64_t n = 0;
    for (auto _ : state) {
        const std::size_t i = value_index(n);
        int32_t k = v.integers[i];
        double x = v.doubles[i];
        write_edited_record(&list, k, x);
        // Going back after 65536 records bounds the file's size however many iterations run. The
        // seek acts on the unit's stream directly instead of through a rewind statement.
        if (++n % rewind_every == 0) recio::channel_seek(recio::f__units[write_unit].stream, 0);
    }
    close_unit(write_unit);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(edited_E_write_through_recio);

// Right-justifies the text [from, to) in a field of w characters ending at to.
char *justify(char *field, const char *text, const char *end, int w) {
    // The text must be no longer than w, since w - length becomes an unsigned size. For "-4242"
    // and w = 8, three blanks are followed by the five characters, and the result points just past
    // the field.
    const auto length = static_cast<int>(end - text);
    std::memset(field, ' ', static_cast<std::size_t>(w - length));
    std::memmove(field + (w - length), text, static_cast<std::size_t>(length));
    return field + w;
}

void edited_E_write_with_to_chars(benchmark::State &state) {
    const values &v = sample();
    FILE *f = std::fopen(scratch_file("ed-l").c_str(), "w");
    int64_t n = 0;
    char line[64], text[32];
    for (auto _ : state) {
        const std::size_t i = value_index(n);
        char *p = line;
        *p++ = ' ';
        // The sample integers lie between -5000 and 9994999, at most seven characters, so they fit
        // the field of 8.
        p = justify(p, text, std::to_chars(text, text + sizeof text, v.integers[i]).ptr, 8);
        // Seven significant digits, as E15.7 shows.
        p = justify(
            p, text,
            std::to_chars(text, text + sizeof text, v.doubles[i], std::chars_format::scientific, 6)
                .ptr,
            15);
        *p++ = '\n';
        // The longest double, such as -1.234567e-05, takes 13 of its 15 characters, so a line is 1
        // + 8 + 15 characters and its end: 25 bytes.
        std::fwrite(line, 1, static_cast<std::size_t>(p - line), f);
        // fseek first hands over what stdio still buffers, so the records before the jump reach
        // the file.
        if (++n % rewind_every == 0) std::fseek(f, 0, SEEK_SET);
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(edited_E_write_with_to_chars);

// Writes the input file of the reads once, through edited output, and returns its name.
const std::string &input_file() {
    // The lambda runs on the first call alone; later calls return the stored name. Both reads call
    // this before their loops, which keeps the writing out of the timings.
    static const std::string path = [] {
        start_layer();
        const values &v = sample();
        std::string name = scratch_file("ed-r");
        open_unit(read_unit, name, "replace");
        static cilist list{0, read_unit, 0, "(I8,F15.7)", 0};
        for (int64_t n = 0; n < record_count; ++n) {
            const std::size_t i = value_index(n);
            int32_t k = v.integers[i];
            // Multiplying by 7, an odd number, modulo 256 still reaches each value once but pairs
            // it with another integer: i = 40 takes value 280 - 256 = 24. The values stay below
            // 10^5, so sign, five digits, point and seven decimals need 14 of the 15 characters.
            double x = v.fixed[(i * 7) & (value_count - 1)];
            write_edited_record(&list, k, x);
        }
        // The same unit number is opened again as "old" for the timed reads, so it's released here
        // first.
        close_unit(read_unit);
        return name;
    }();
    return path;
}

void edited_F_read_through_recio(benchmark::State &state) {
    // input_file() is evaluated before open_unit's body runs, so the file is complete and its unit
    // closed by the time it's opened here. It also starts the layer if no other benchmark has.
    open_unit(read_unit, input_file(), "old");
    static cilist list{0, read_unit, 0, "(I8,F15.7)", 0};
    static alist rewind_list{0, read_unit};
    static const int32_t one = 1;
    int32_t k = 0;
    double x = 0;
    int64_t n = 0;
    for (auto _ : state) {
        s_rsfe(&list);
        do_fio(&one, &k, 4);
        do_fio(&one, &x, 8);
        e_rsfe();
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(x);
        // The file holds exactly record_count records, so the rewind comes right after the last
        // one and the next read doesn't meet the end of the file.
        if (++n % record_count == 0) f_rew(&rewind_list);
    }
    close_unit(read_unit);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(edited_F_read_through_recio);

// The field [p, p + w) without its leading blanks.
const char *skip_blanks(const char *p, const char *end) {
    while (p < end && *p == ' ') ++p;
    // std::from_chars accepts no leading blanks, hence this step. A field of blanks gives p ==
    // end, and from_chars then leaves its variable unchanged.
    return p;
}

void edited_F_read_with_from_chars(benchmark::State &state) {
    FILE *f = std::fopen(input_file().c_str(), "r");
    // The buffer object holds a 64 KiB array, placed on the heap here. It returns to the start of
    // the file by itself, so this loop needs no record count.
    auto lines = std::make_unique<recio_bench::line_buffer>(f);
    int32_t k = 0;
    double x = 0;
    for (auto _ : state) {
        auto [p, end] = lines->next();
        const char *field_end = std::min(p + 8, end);
        std::from_chars(skip_blanks(p, field_end), field_end, k);
        // The next field starts at its column, not where from_chars stopped, as in a formatted
        // read. The std::min calls keep a short line from being read past its end.
        p = field_end;
        field_end = std::min(p + 15, end);
        std::from_chars(skip_blanks(p, field_end), field_end, x);
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(x);
    }
    std::fclose(f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(edited_F_read_with_from_chars);

}  // namespace
