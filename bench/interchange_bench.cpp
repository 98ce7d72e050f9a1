// Files from other programs beside the practical limits: unformatted records of 8-byte
// elements in the host's order and in big-endian order; stream transfers beside write
// and read of the same bytes; and recio.hpp's (I8,F15.7) write beside {fmt} building
// the same text, written a MiB at a time.
//
//   cmake --preset bench && cmake --build --preset bench
//   build/bench/bench/recio_bench --benchmark_filter='Interchange|Cpp'
//
// A record of 3 GiB written and read back (in subrecords) beside write and read of the
// same bytes needs 3 GiB of disk and is measured only when RECIO_BENCH_HUGE is set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if RECIO_BENCH_FMT
#include <fmt/format.h>
#endif

#include "bench_support.h"
#include "recio.h"
#include "recio.hpp"

namespace {

using recio_bench::sample;
using recio_bench::scratch_file;
using recio_bench::value_index;

// The layer benchmarks take turns on this one unit. Each pass opens it and closes it again before
// the next open, so a new benchmark on this unit has to close it too.
constexpr int32_t bench_unit = 41;
// Of type size_t, so that products with the int32_t counts are computed in 64 bits on a 64-bit
// host.
constexpr std::size_t mib = std::size_t{1} << 20;
constexpr int32_t records_per_run = 64;  // records of 1 MiB: 64 MiB a run

// Called first by every benchmark that goes through the layer. The flag keeps f_init to one call
// per process, however many benchmarks run and however often the library re-enters them. The
// limits use plain system calls and need no start.
void start_layer() {
    static bool started = false;
    if (!started) {
        f_init();
        started = true;
    }
}

// Connects the bench unit to path: unformatted, the given access and byte order.
void open_unformatted(const std::string &path, const char *status, const char *access, const char *convert) {
    // Zeroed first, so that the fields not set below stay zero or null. A null access or convert
    // passed by a caller leaves that field as if it had not been set.
    recio_open o{};
    o.size = sizeof o;
    o.unit = bench_unit;
    o.file = path.c_str();
    // The name goes with its length. Pointer and length both come from path, which has to live
    // until recio_open_unit returns.
    o.filelen = static_cast<int32_t>(path.size());
    o.status = status;
    o.access = access;
    o.form = "unformatted";
    o.convert = convert;
    // A failed open ends the whole program: timing statements on an unconnected unit would give a
    // meaningless figure.
    if (recio_open_unit(&o) != 0) std::abort();
}

void close_unit() {
    cllist c{0, bench_unit, nullptr};
    f_clos(&c);
}

// 1 MiB of doubles.
const std::vector<double> &megabyte() {
    // Built on the first call and shared from then on: 1048576 / 8 = 131072 doubles. The multiples
    // of 0.25 are exact, so a read can be compared with == after the bytes have been swapped and
    // swapped back.
    static const std::vector<double> v = [] {
        std::vector<double> d(mib / 8);
        for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<double>(i) * 0.25;
        return d;
    }();
    return v;
}

// Writes records_per_run records of 1 MiB of doubles, each as one item of 8-byte
// elements, in the order convert gives.
void write_records(const std::string &path, const char *convert) {
    open_unformatted(path, "replace", nullptr, convert);
    // The format pointer is null because these statements are unformatted. The same list serves
    // all the records.
    cilist list{0, bench_unit, 0, nullptr, 0};
    // The number of elements, not of bytes: 131072 elements of length 8 make the 1 MiB item. The
    // element length matters for big-endian order, where bytes are reversed within each element.
    const auto count = static_cast<int32_t>(megabyte().size());
    for (int32_t r = 0; r < records_per_run; ++r) {
        s_wsue(&list);
        // The cast is needed because do_uio takes a non-const pointer for reads and writes alike.
        // In a write the data is only a source.
        do_uio(&count, const_cast<double *>(megabyte().data()), 8);
        e_wsue();
    }
    close_unit();
}

// Open, 64 records and close are all inside the timed pass, and "replace" starts the file anew
// each time.
void write_1mib_records(benchmark::State &state, const char *convert) {
    start_layer();
    // The first letter of convert, 'n' for "native", picks the file, so the two byte orders do not
    // overwrite each other's data. scratch_file aborts on names of eight characters or more, hence
    // the short ones.
    const std::string path = scratch_file(convert[0] == 'n' ? "u-nat" : "u-big");
    for (auto _ : state) write_records(path, convert);
    // Counts only the data, 64 * 1048576 = 67108864 bytes a pass, and nothing the layer may add
    // around a record.
    state.SetBytesProcessed(state.iterations() * records_per_run * static_cast<int64_t>(mib));
}

void read_1mib_records(benchmark::State &state, const char *convert) {
    start_layer();
    const std::string path = scratch_file(convert[0] == 'n' ? "u-nat" : "u-big");
    // The input is written here, before the timed loop, so each of these reads can be run alone
    // under a filter.
    write_records(path, convert);
    std::vector<double> in(megabyte().size());
    const auto count = static_cast<int32_t>(in.size());
    for (auto _ : state) {
        open_unformatted(path, "old", nullptr, convert);
        cilist list{0, bench_unit, 0, nullptr, 0};
        // Every record goes into the same vector, so memory use stays at 1 MiB and the last record
        // read is what remains for the check below.
        for (int32_t r = 0; r < records_per_run; ++r) {
            s_rsue(&list);
            do_uio(&count, in.data(), 8);
            e_rsue();
        }
        close_unit();
        benchmark::DoNotOptimize(in.data());
    }
    // Compared once, outside the timing. The vector starts as zeros, so a read that stores nothing
    // shows up as a difference as well.
    if (in != megabyte()) state.SkipWithError("the records read back differ");
    state.SetBytesProcessed(state.iterations() * records_per_run * static_cast<int64_t>(mib));
}

void BM_InterchangeWriteNative(benchmark::State &state) { write_1mib_records(state, "native"); }
void BM_InterchangeWriteBigEndian(benchmark::State &state) { write_1mib_records(state, "big_endian"); }
void BM_InterchangeReadNative(benchmark::State &state) { read_1mib_records(state, "native"); }
void BM_InterchangeReadBigEndian(benchmark::State &state) { read_1mib_records(state, "big_endian"); }
BENCHMARK(BM_InterchangeWriteNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterchangeWriteBigEndian)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterchangeReadNative)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterchangeReadBigEndian)->Unit(benchmark::kMillisecond);

// Stream statements of `chunk` bytes, one after the other, beside write and read of the
// same chunks.
void BM_InterchangeStreamWrite(benchmark::State &state) {
    start_layer();
    const auto chunk = static_cast<int32_t>(state.range(0));
    const std::string path = scratch_file("s-str");
    // The total is 64 MiB whatever the chunk: 16384 statements of 4096 bytes, or 64 of 1 MiB.
    const int64_t statements = static_cast<int64_t>(records_per_run * mib) / chunk;
    const char *bytes = reinterpret_cast<const char *>(megabyte().data());
    for (auto _ : state) {
        open_unformatted(path, "replace", "stream", nullptr);
        cilist list{0, bench_unit, 0, nullptr, 0};
        const int32_t one = 1;
        for (int64_t s = 0; s < statements; ++s) {
            s_wsue(&list);
            // Walks through the megabyte and wraps to its start: with chunks of 4096, statement
            // 256 is at offset 0 again. The chunk has to divide 1 MiB, or the last piece before
            // the wrap would run past the buffer. The file is then the same megabyte 64 times over
            // for either chunk size.
            do_uio(&one, const_cast<char *>(bytes + (s * chunk) % static_cast<int64_t>(mib)), chunk);
            e_wsue();
        }
        close_unit();
    }
    state.SetBytesProcessed(state.iterations() * records_per_run * static_cast<int64_t>(mib));
}

// The same chunks from the same offsets, with one system call for each and no buffer between. A
// short write aborts, since the byte count reported at the end assumes full ones.
void BM_InterchangeStreamWriteLimit(benchmark::State &state) {
    const auto chunk = static_cast<std::size_t>(state.range(0));
    const std::string path = scratch_file("s-lim");
    const std::size_t statements = records_per_run * mib / chunk;
    const char *bytes = reinterpret_cast<const char *>(megabyte().data());
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (std::size_t s = 0; s < statements; ++s)
            if (::write(fd, bytes + (s * chunk) % mib, chunk) != static_cast<ssize_t>(chunk)) std::abort();
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * records_per_run * static_cast<int64_t>(mib));
}

void BM_InterchangeStreamRead(benchmark::State &state) {
    start_layer();
    const auto chunk = static_cast<int32_t>(state.range(0));
    // The file left by BM_InterchangeStreamWrite. Its contents do not depend on the chunk size it
    // was written with, so both read sizes can use it.
    const std::string path = scratch_file("s-str");
    const int64_t statements = static_cast<int64_t>(records_per_run * mib) / chunk;
    std::vector<char> in(static_cast<std::size_t>(chunk));
    for (auto _ : state) {
        open_unformatted(path, "old", "stream", nullptr);
        cilist list{0, bench_unit, 0, nullptr, 0};
        const int32_t one = 1;
        for (int64_t s = 0; s < statements; ++s) {
            s_rsue(&list);
            do_uio(&one, in.data(), chunk);
            e_rsue();
        }
        close_unit();
        benchmark::DoNotOptimize(in.data());
    }
    state.SetBytesProcessed(state.iterations() * records_per_run * static_cast<int64_t>(mib));
}

void BM_InterchangeStreamReadLimit(benchmark::State &state) {
    const auto chunk = static_cast<std::size_t>(state.range(0));
    // Reads the layer's own file, not that of the write limit, so that both reads cover the same
    // bytes. If the file is absent, open gives -1, the first read fails and the run aborts.
    const std::string path = scratch_file("s-str");
    const std::size_t statements = records_per_run * mib / chunk;
    std::vector<char> in(chunk);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (std::size_t s = 0; s < statements; ++s)
            if (::read(fd, in.data(), chunk) != static_cast<ssize_t>(chunk)) std::abort();
        ::close(fd);
        benchmark::DoNotOptimize(in.data());
    }
    state.SetBytesProcessed(state.iterations() * records_per_run * static_cast<int64_t>(mib));
}
// The write runs first: the reads read its file.
BENCHMARK(BM_InterchangeStreamWrite)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
// Benchmarks run in the order they are registered, so moving the reads above the writes would
// leave them without a file.
BENCHMARK(BM_InterchangeStreamWriteLimit)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterchangeStreamRead)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterchangeStreamReadLimit)->Arg(4096)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// A record of 3 GiB: 48 items of 64 MiB, written (in two subrecords) and read back,
// beside write and read of the same 64 MiB pieces.
constexpr int32_t huge_pieces = 48;
// 48 * 67108864 = 3221225472 bytes, more than an int32_t holds, while the length of one piece
// still fits the int32_t that do_uio is given.
constexpr std::size_t huge_piece = std::size_t{64} << 20;

const std::vector<char> &huge_piece_bytes() {
    static const std::vector<char> v = [] {
        std::vector<char> b(huge_piece);
        // The conversion to char keeps the low eight bits: bytes 0, 1 and 2 come from 7, 138 and
        // 269, the last wrapping to 13. As 131 is odd, all 256 byte values occur before the
        // pattern repeats.
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<char>(i * 131 + 7);
        return b;
    }();
    return v;
}

void BM_InterchangeHugeRecordWrite(benchmark::State &state) {
    start_layer();
    const std::string path = scratch_file("huge");
    const auto length = static_cast<int32_t>(huge_piece);
    const int32_t one = 1;
    for (auto _ : state) {
        open_unformatted(path, "replace", nullptr, nullptr);
        cilist list{0, bench_unit, 0, nullptr, 0};
        // One start and one end enclose all 48 items, which is what makes them a single record. A
        // pair for each piece would give 48 ordinary records.
        s_wsue(&list);
        for (int32_t p = 0; p < huge_pieces; ++p) do_uio(&one, const_cast<char *>(huge_piece_bytes().data()), length);
        e_wsue();
        close_unit();
    }
    state.SetBytesProcessed(state.iterations() * huge_pieces * static_cast<int64_t>(huge_piece));
}

void BM_InterchangeHugeRecordRead(benchmark::State &state) {
    start_layer();
    const std::string path = scratch_file("huge");
    const auto length = static_cast<int32_t>(huge_piece);
    const int32_t one = 1;
    std::vector<char> in(huge_piece);
    for (auto _ : state) {
        open_unformatted(path, "old", nullptr, nullptr);
        cilist list{0, bench_unit, 0, nullptr, 0};
        // rc keeps the first nonzero result: the remaining pieces and e_rsue are then skipped, but
        // the unit is still closed so that a later open finds it free.
        int32_t rc = s_rsue(&list);
        for (int32_t p = 0; p < huge_pieces && rc == 0; ++p) rc = do_uio(&one, in.data(), length);
        if (rc == 0) rc = e_rsue();
        close_unit();
        if (rc != 0) state.SkipWithError("the record did not read back");
        benchmark::DoNotOptimize(in.data());
    }
    // Each piece was read over the one before, so this compares the last piece of the record with
    // the pattern.
    if (in != huge_piece_bytes()) state.SkipWithError("the record read back differs");
    state.SetBytesProcessed(state.iterations() * huge_pieces * static_cast<int64_t>(huge_piece));
}

void BM_InterchangeHugeRecordWriteLimit(benchmark::State &state) {
    const std::string path = scratch_file("huge-l");
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (int32_t p = 0; p < huge_pieces; ++p)
            if (::write(fd, huge_piece_bytes().data(), huge_piece) != static_cast<ssize_t>(huge_piece)) std::abort();
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * huge_pieces * static_cast<int64_t>(huge_piece));
}

void BM_InterchangeHugeRecordReadLimit(benchmark::State &state) {
    const std::string path = scratch_file("huge-l");
    std::vector<char> in(huge_piece);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        // A read may return fewer bytes than asked for, so each piece is filled in a loop. Zero,
        // the end of the file, aborts like an error, because the file should hold all 48 pieces.
        for (int32_t p = 0; p < huge_pieces; ++p)
            for (std::size_t got = 0; got < huge_piece;) {
                const ssize_t n = ::read(fd, in.data() + got, huge_piece - got);
                if (n <= 0) std::abort();
                got += static_cast<std::size_t>(n);
            }
        ::close(fd);
        benchmark::DoNotOptimize(in.data());
    }
    state.SetBytesProcessed(state.iterations() * huge_pieces * static_cast<int64_t>(huge_piece));
}

// The initializer runs before main, which puts these benchmarks on the list before the library
// starts running it. Only the presence of the variable counts: even an empty value turns them on.
const bool huge_registered = [] {
    if (std::getenv("RECIO_BENCH_HUGE") == nullptr) return false;
    // The writes stand before the reads, which need their files. Three fixed iterations replace
    // the library's own choice of a count, so each benchmark moves 9 GiB.
    for (auto *b : {benchmark::RegisterBenchmark("BM_InterchangeHugeRecordWrite", BM_InterchangeHugeRecordWrite),
                    benchmark::RegisterBenchmark("BM_InterchangeHugeRecordWriteLimit", BM_InterchangeHugeRecordWriteLimit),
                    benchmark::RegisterBenchmark("BM_InterchangeHugeRecordRead", BM_InterchangeHugeRecordRead),
                    benchmark::RegisterBenchmark("BM_InterchangeHugeRecordReadLimit", BM_InterchangeHugeRecordReadLimit)})
        b->Unit(benchmark::kMillisecond)->Iterations(3);
    return true;
}();

// recio::write(u, "(I8,F15.7)", i, x) per record, beside {fmt} building the same text
// into a buffer that is written a MiB at a time.
constexpr int64_t text_records = 1000000;

// Each record is a complete statement with its own format text. The integer's index is n and the
// double's n * 7, so the pairs vary: record 37 takes integer 37 and double 259 & 255 = 3. The path
// is returned so that the text can be compared with that of {fmt}.
std::string cpp_write_file() {
    start_layer();
    const std::string path = scratch_file("cpp-ed");
    const auto &v = sample();
    if (!recio::open({.unit = bench_unit, .file = path, .status = "replace"}).ok()) std::abort();
    for (int64_t n = 0; n < text_records; ++n)
        (void)recio::write(bench_unit, "(I8,F15.7)", v.integers[value_index(n)], v.fixed[value_index(n * 7)]);
    (void)recio::close(bench_unit);
    return path;
}

void BM_CppWriteI8F15_7(benchmark::State &state) {
    for (auto _ : state) cpp_write_file();
    state.SetItemsProcessed(state.iterations() * text_records);
}
// Registered whether or not {fmt} is available, as only the comparison needs that library.
BENCHMARK(BM_CppWriteI8F15_7)->Unit(benchmark::kMillisecond);

#if RECIO_BENCH_FMT
// Must use the same indices and field widths as cpp_write_file, or the check before the timing
// fails.
std::string fmt_write_file() {
    const std::string path = scratch_file("fmt-ed");
    const auto &v = sample();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    fmt::memory_buffer buffer;
    // The buffer is emptied once it reaches 1 MiB, so it can exceed that by less than one record
    // of 8 + 15 + 1 = 24 bytes. The 64 spare bytes cover this, and it does not grow during the
    // run.
    buffer.reserve(mib + 64);
    for (int64_t n = 0; n < text_records; ++n) {
        fmt::format_to(std::back_inserter(buffer), "{:8d}{:15.7f}\n", v.integers[value_index(n)],
                       v.fixed[value_index(n * 7)]);
        // First true after 43691 records, at 1048584 bytes, so the writes are slightly over 1 MiB
        // and end on a whole record.
        if (buffer.size() >= mib) {
            if (::write(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size())) std::abort();
            // Sets the size to zero but keeps the storage for the next megabyte.
            buffer.clear();
        }
    }
    // The records left after the last full buffer: 22 buffers hold 961202 of the million, which
    // leaves 38798.
    if (::write(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size())) std::abort();
    ::close(fd);
    return path;
}

// Reads in binary, so the comparison is byte for byte. A file that cannot be opened gives an empty
// string.
std::string file_bytes(const std::string &path) {
    std::string bytes;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char chunk[65536];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
        std::fclose(f);
    }
    return bytes;
}

// Both files are made once for the check before the timed loop starts, so that work is not in the
// figure. A mismatch returns without timing anything.
void BM_CppWriteI8F15_7Fmt(benchmark::State &state) {
    // Both make the same text, or the comparison says nothing.
    if (file_bytes(cpp_write_file()) != file_bytes(fmt_write_file())) {
        state.SkipWithError("{fmt} and recio wrote different text");
        return;
    }
    for (auto _ : state) fmt_write_file();
    state.SetItemsProcessed(state.iterations() * text_records);
    // FMT_VERSION packs the version as major * 10000 + minor * 100 + patch, so 100201 is shown as
    // 10.2.1.
    state.SetLabel("fmt " + std::to_string(FMT_VERSION / 10000) + "." + std::to_string(FMT_VERSION / 100 % 100) +
                   "." + std::to_string(FMT_VERSION % 100));
}
BENCHMARK(BM_CppWriteI8F15_7Fmt)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
