// Runs one statement, or its practical limit, a given number of times over the
// benchmarks' values, for count_instructions.sh to count the instructions each record
// takes under callgrind: a figure that the load of a shared machine does not move.
//
//   recio_instructions NAME COUNT
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "bench_support.h"
#include "line_buffer.h"
#include "channels/channel.h"
#include "recio.h"
#include "recio.hpp"
#include "units/unit.h"

namespace {

using recio_bench::fixed_value;
using recio_bench::internal_sample;
using recio_bench::sample;
using recio_bench::scratch_file;
using recio_bench::rewind_every;
using recio_bench::value_index;
using recio_bench::write_edited_record;
using recio_bench::write_list_record;

constexpr int32_t write_unit = 40, read_unit = 41;
// The item count that do_fio takes by address, shared by the read and internal write statements
// below.
const int32_t one = 1;

void open_unit(int32_t unit, const std::string &path, const char *status) {
    static olist open;
    open = olist{0, unit, path.c_str(), static_cast<int32_t>(path.size()), status, nullptr, nullptr, 0, nullptr};
    // A run whose unit didn't open would count the wrong work, so it ends here instead of printing
    // a figure.
    if (f_open(&open) != 0) std::abort();
}

// Back to the start of a unit's file without cutting it, as the limits go back to the
// start of theirs: both then write over pages the file already has.
void rewind_unit(int32_t unit) { recio::channel_seek(recio::f__units[unit].stream, 0); }

// Right-aligns [begin, end) in a field of width characters at out.
char *right_aligned(char *out, const char *begin, const char *end, std::ptrdiff_t width) {
    // The text must fit the width, because the difference is turned into an unsigned size, and
    // must not overlap the field. "42" in a width of 8 gives six blanks and the two digits; the
    // result is out + 8, where the next field begins.
    const std::ptrdiff_t length = end - begin;
    std::memset(out, ' ', static_cast<std::size_t>(width - length));
    std::memcpy(out + width - length, begin, static_cast<std::size_t>(length));
    return out + width;
}

// Records in a 1 MiB buffer, one write per MiB: the limits' output.
class mib_writer {
public:
    mib_writer() : fd_(open(scratch_file("limit").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {}
    // Writers are static objects whose constructor calls scratch_file, so the handler that removes
    // the directory is registered before construction ends. Exit runs in reverse order: this last
    // flush comes before the removal.
    ~mib_writer() {
        flush();
        close(fd_);
    }
    char *room() {
        // Guarantees 128 contiguous bytes for the next record. With 25-byte records, the check
        // fails first at 1048450 bytes used, so one write carries 41938 whole records and a record
        // is not split between writes.
        if (used_ + 128 > sizeof buffer_) flush();
        return buffer_ + used_;
    }
    // Takes the end of the record just built at room()'s pointer and sets the fill level from it,
    // so room() and commit() must alternate.
    void commit(const char *end) { used_ = static_cast<std::size_t>(end - buffer_); }

private:
    void flush() {
        if (write(fd_, buffer_, used_) < 0) std::abort();
        used_ = 0;
        // Each flush writes over the same first MiB, so the file doesn't grow with the count.
        lseek(fd_, 0, SEEK_SET);
    }
    int fd_;
    std::size_t used_ = 0;
    // The buffer is part of the object, which makes it over 1 MiB large; the functions below keep
    // their writer in static storage, not on the stack.
    char buffer_[1 << 20];
};

void free_format_write(int64_t count) {
    const auto &v = sample();
    open_unit(write_unit, scratch_file("ff"), "replace");
    // There is no format here: write_list_record sends the items through the free-format calls,
    // which get each item's type instead.
    static cilist list{0, write_unit, 0, nullptr, 0};
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = v.integers[value_index(n)];
        double x = v.doubles[value_index(n)];
        write_list_record(&list, k, x);
        // n counts from 0, so the first return to the start follows record 65535, the 65536th.
        if ((n + 1) % rewind_every == 0) rewind_unit(write_unit);
    }
}

void free_format_write_limit(int64_t count) {
    const auto &v = sample();
    static mib_writer out;
    for (int64_t n = 0; n < count; ++n) {
        char *p = out.room();
        // The same 128 bytes that room() guarantees, as the bound for to_chars. A record needs at
        // most 1 + 7 + 2 + 15 + 1 = 26 of them.
        char *const end = p + 128;
        *p++ = ' ';
        p = std::to_chars(p, end, v.integers[value_index(n)]).ptr;
        *p++ = ' ';
        *p++ = ' ';
        // Nine significant digits in general form, which picks fixed or scientific notation by
        // magnitude.
        p = std::to_chars(p, end, v.doubles[value_index(n)], std::chars_format::general, 9).ptr;
        *p++ = '\n';
        out.commit(p);
    }
}

// An edited write of one integer and one double per record.
void edited_write(int64_t count, const char *format, bool fixed) {
    const auto &v = sample();
    open_unit(write_unit, scratch_file("ed"), "replace");
    static cilist list;
    // The format differs between the two callers, so the static descriptor is filled anew on each
    // call, not by its initializer.
    list = cilist{0, write_unit, 0, format, 0};
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = v.integers[value_index(n)];
        // v.doubles can reach magnitudes near 10^11, far too wide for F15.11, so the F format gets
        // values below 100 in magnitude instead. E15.7 shows either kind, since its width doesn't
        // grow with the value.
        double x = fixed ? fixed_value(value_index(n)) : v.doubles[value_index(n)];
        write_edited_record(&list, k, x);
        if ((n + 1) % rewind_every == 0) rewind_unit(write_unit);
    }
}

// The limit of (1X,I8,F15.11): to_chars in fixed form into the 1 MiB buffer.
void edited_F_write_limit(int64_t count) {
    const auto &v = sample();
    static mib_writer out;
    char text[64];
    for (int64_t n = 0; n < count; ++n) {
        char *p = out.room();
        *p++ = ' ';
        p = right_aligned(p, text, std::to_chars(text, text + sizeof text, v.integers[value_index(n)]).ptr, 8);
        // Sign, two digits, point and eleven decimals make exactly 15 characters, so a value such
        // as -12.5 fills the field to its first column.
        p = right_aligned(p, text,
                          std::to_chars(text, text + sizeof text, fixed_value(value_index(n)),
                                        std::chars_format::fixed, 11).ptr,
                          15);
        *p++ = '\n';
        out.commit(p);
    }
}

// The limit of (1X,I8,E15.7): seven significant digits from to_chars, a line written
// with fwrite.
void edited_E_write_limit(int64_t count) {
    const auto &v = sample();
    // Stays open until the process ends, when stdio writes out what is still buffered.
    static FILE *f = std::fopen(scratch_file("limit-e").c_str(), "w");
    char line[64], text[32];
    for (int64_t n = 0; n < count; ++n) {
        char *p = line;
        *p++ = ' ';
        p = right_aligned(p, text, std::to_chars(text, text + sizeof text, v.integers[value_index(n)]).ptr, 8);
        p = right_aligned(p, text,
                          std::to_chars(text, text + sizeof text, v.doubles[value_index(n)],
                                        std::chars_format::scientific, 6).ptr,
                          15);
        *p++ = '\n';
        // Every line is 25 bytes: one blank, fields of 8 and 15, and the line end.
        std::fwrite(line, 1, static_cast<std::size_t>(p - line), f);
        if ((n + 1) % rewind_every == 0) std::fseek(f, 0, SEEK_SET);
    }
}

// The file the reads read: (I8,F15.7) records written by the layer.
const std::string &read_input() {
    // Made on the first call, which main does before any statement runs; the later calls from the
    // reads just return the name.
    static const std::string path = [] {
        const auto &v = sample();
        std::string name = scratch_file("in");
        open_unit(read_unit, name, "replace");
        static cilist list{0, read_unit, 0, "(I8,F15.7)", 0};
        // As many records as lie between two returns to the start, so edited_read goes back
        // exactly when it has used up the file.
        for (int64_t n = 0; n < rewind_every; ++n) {
            int32_t k = v.integers[value_index(n)];
            // Pairs each integer with a different double than its own index would give: n = 40
            // takes value 280 - 256 = 24. As 7 is odd, 256 successive records still cover all the
            // doubles.
            double x = v.fixed[value_index(n * 7)];
            write_edited_record(&list, k, x);
        }
        cllist close{0, read_unit, nullptr};
        // Closes the unit so that edited_read can open the same file and unit again as "old".
        f_clos(&close);
        return name;
    }();
    return path;
}

int64_t edited_read(int64_t count) {
    open_unit(read_unit, read_input(), "old");
    static cilist list{0, read_unit, 0, "(I8,F15.7)", 0};
    int64_t sum = 0;
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = 0;
        double x = 0;
        s_rsfe(&list);
        do_fio(&one, &k, 4);
        do_fio(&one, &x, 8);
        e_rsfe();
        // The sum uses both results of each record and main prints it, so the conversions can't be
        // dropped as dead code. The cast cuts off the fraction; the limit adds up the same way.
        sum += k + static_cast<int64_t>(x);
        if ((n + 1) % rewind_every == 0) rewind_unit(read_unit);
    }
    return sum;
}

// A free-format read of the same records: an integer and a double each.
int64_t free_format_read(int64_t count) {
    open_unit(read_unit, read_input(), "old");
    static cilist list{0, read_unit, 0, nullptr, 0};
    const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE;
    int64_t sum = 0;
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = 0;
        double x = 0;
        s_rsle(&list);
        do_lio(&integer, &one, &k, 4);
        do_lio(&real, &one, &x, 8);
        e_rsle();
        sum += k + static_cast<int64_t>(x);
        if ((n + 1) % rewind_every == 0) rewind_unit(read_unit);
    }
    return sum;
}

const char *skip_blanks(const char *p, const char *end) {
    while (p < end && *p == ' ') ++p;
    // Equal to end when the field is blank; from_chars then reports an error and the caller's zero
    // stands.
    return p;
}

// An edited write of two integers per record, under (1X,I8,x) with x an integer edit.
void edited_integer_write(int64_t count, const char *format) {
    const auto &v = sample();
    open_unit(write_unit, scratch_file("ei"), "replace");
    static cilist list;
    list = cilist{0, write_unit, 0, format, 0};
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = v.integers[value_index(n)];
        int32_t j = v.integers[value_index(n + 101)];
        s_wsfe(&list);
        do_fio(&one, &k, 4);
        do_fio(&one, &j, 4);
        e_wsfe();
        if ((n + 1) % rewind_every == 0) rewind_unit(write_unit);
    }
}

// An edited write of an integer and a text of eight characters per record.
void edited_text_write(int64_t count, const char *format) {
    const auto &v = sample();
    open_unit(write_unit, scratch_file("ea"), "replace");
    static cilist list;
    list = cilist{0, write_unit, 0, format, 0};
    static const char texts[4][9] = {"alpha   ", "beta    ", "gamma   ", "delta   "};
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = v.integers[value_index(n)];
        s_wsfe(&list);
        do_fio(&one, &k, 4);
        do_fio(&one, const_cast<char *>(texts[n & 3]), 8);
        e_wsfe();
        if ((n + 1) % rewind_every == 0) rewind_unit(write_unit);
    }
}

// A read of (I8,A15) over the file of (I8,F15.7): the field taken as text.
int64_t edited_text_read(int64_t count) {
    open_unit(read_unit, read_input(), "old");
    static cilist list{0, read_unit, 0, "(I8,A15)", 0};
    int64_t sum = 0;
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = 0;
        char text[15];
        s_rsfe(&list);
        do_fio(&one, &k, 4);
        do_fio(&one, text, sizeof text);
        e_rsfe();
        sum += k + text[14];
        if ((n + 1) % rewind_every == 0) rewind_unit(read_unit);
    }
    return sum;
}

// The file that a read of (I8,x) reads: records written under that format by the
// layer, of an integer and a double, or of two integers when integer is true. Each
// format's file is made once, in every run alike, so that it drops out of the difference.
const std::string &edit_input(const char *name, const char *format, bool integer) {
    static std::string paths[8];
    static const char *formats[8];
    int i = 0;
    while (formats[i] != nullptr && std::strcmp(formats[i], format) != 0) ++i;
    if (formats[i] != nullptr) return paths[i];
    const auto &v = sample();
    std::string path = scratch_file(name);
    open_unit(read_unit, path, "replace");
    static cilist list;
    list = cilist{0, read_unit, 0, format, 0};
    for (int64_t n = 0; n < rewind_every; ++n) {
        int32_t k = v.integers[value_index(n)];
        if (integer) {
            int32_t j = v.integers[value_index(n + 101)];
            s_wsfe(&list);
            do_fio(&one, &k, 4);
            do_fio(&one, &j, 4);
            e_wsfe();
        } else {
            write_edited_record(&list, k, v.doubles[value_index(n * 7)]);
        }
    }
    cllist close{0, read_unit, nullptr};
    f_clos(&close);
    formats[i] = format;
    paths[i] = path;
    return paths[i];
}

// A read of (I8,x) over the file of (I8,written): an integer and a double per record,
// or two integers when integer is true.
int64_t edited_edit_read(int64_t count, const std::string &path, const char *format, bool integer) {
    open_unit(read_unit, path, "old");
    static cilist list;
    list = cilist{0, read_unit, 0, format, 0};
    int64_t sum = 0;
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = 0, j = 0;
        double x = 0;
        s_rsfe(&list);
        do_fio(&one, &k, 4);
        if (integer) do_fio(&one, &j, 4);
        else do_fio(&one, &x, 8);
        e_rsfe();
        sum += k + j + static_cast<int64_t>(x);
        if ((n + 1) % rewind_every == 0) rewind_unit(read_unit);
    }
    return sum;
}

// The input files of the reads of single edits, made in every run.
const std::string &e_input() { return edit_input("ine", "(I8,E15.7)", false); }
const std::string &z_input() { return edit_input("inz", "(I8,Z9)", true); }
const std::string &b_input() { return edit_input("inb", "(I8,B33)", true); }

int64_t edited_read_limit(int64_t count) {
    FILE *f = std::fopen(read_input().c_str(), "r");
    // Static because of its 64 KiB array. It binds to the f of the first call, which suffices as
    // main calls this function at most once. It goes back to the file's start by itself.
    static recio_bench::line_buffer lines(f);
    int64_t sum = 0;
    for (int64_t n = 0; n < count; ++n) {
        auto [p, end] = lines.next();
        int32_t k = 0;
        double x = 0;
        // Fields are cut by column, 8 then 15 characters, and clipped to the line's end if the
        // line is shorter.
        const char *field_end = std::min(p + 8, end);
        std::from_chars(skip_blanks(p, field_end), field_end, k);
        p = field_end;
        field_end = std::min(p + 15, end);
        std::from_chars(skip_blanks(p, field_end), field_end, x);
        sum += k + static_cast<int64_t>(x);
    }
    return sum;
}

int64_t internal_write(int64_t count) {
    const auto &v = internal_sample();
    static char area[32];
    // The whole 32-character area is handed over, though the format fills 8 + 15 = 23 characters
    // of it.
    icilist list{0, area, 0, "(I8,F15.7)", sizeof area, 1};
    int64_t sum = 0;
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = v.integers[value_index(n)];
        double x = v.doubles[value_index(n)];
        s_wsfi(&list);
        do_fio(&one, &k, 4);
        do_fio(&one, &x, 8);
        e_wsfi();
        // Reads one character of the result, the second of the double's field, which starts at
        // index 8. That makes the sum depend on the text written; the limit samples the same
        // place.
        sum += area[9];
    }
    return sum;
}

int64_t internal_write_limit(int64_t count) {
    const auto &v = internal_sample();
    static char area[32];
    char text[32];
    int64_t sum = 0;
    for (int64_t n = 0; n < count; ++n) {
        // These integers run from -9999999 to 9999999, so a negative one of seven digits fills all
        // 8 characters and leaves no blank before the next field's start.
        right_aligned(area, text, std::to_chars(text, text + sizeof text, v.integers[value_index(n)]).ptr, 8);
        right_aligned(area + 8, text,
                      std::to_chars(text, text + sizeof text, v.doubles[value_index(n)],
                                    std::chars_format::fixed, 7).ptr,
                      15);
        // Blanks the 9 characters after the two fields, so that the limit fills the whole area
        // too.
        std::memset(area + 23, ' ', sizeof area - 23);
        sum += area[9];
    }
    return sum;
}

// The same statements through recio.hpp: one call each.
int64_t cpp_internal_write(int64_t count) {
    const auto &v = internal_sample();
    static char area[32];
    int64_t sum = 0;
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = v.integers[value_index(n)];
        double x = v.doubles[value_index(n)];
        (void)recio::write(recio::internal_file{area, sizeof area}, "(I8,F15.7)", k, x);
        sum += area[9];
    }
    return sum;
}

int64_t cpp_edited_read(int64_t count) {
    open_unit(read_unit, read_input(), "old");
    int64_t sum = 0;
    for (int64_t n = 0; n < count; ++n) {
        int32_t k = 0;
        double x = 0;
        (void)recio::read(read_unit, "(I8,F15.7)", k, x);
        sum += k + static_cast<int64_t>(x);
        if ((n + 1) % rewind_every == 0) rewind_unit(read_unit);
    }
    return sum;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fputs("usage: recio_instructions NAME COUNT\n", stderr);
        return 2;
    }
    const std::string_view name = argv[1];
    const int64_t count = std::strtoll(argv[2], nullptr, 10);
    f_init();
    read_input();  // made alike in every run, so that it drops out of the difference
    e_input();
    z_input();
    b_input();
    int64_t sum = 0;
    if (name == "free_format_write") free_format_write(count);
    else if (name == "free_format_write_limit") free_format_write_limit(count);
    else if (name == "edited_F_write") edited_write(count, "(1X,I8,F15.11)", true);
    else if (name == "edited_F_write_limit") edited_F_write_limit(count);
    else if (name == "edited_E_write") edited_write(count, "(1X,I8,E15.7)", false);
    else if (name == "edited_E_write_limit") edited_E_write_limit(count);
    else if (name == "edited_F_read") sum = edited_read(count);
    else if (name == "free_format_read") sum = free_format_read(count);
    else if (name == "edited_F_read_limit") sum = edited_read_limit(count);
    // Each edit under (1X,I8,x), the newer ones beside the nearest older one: ES and EN
    // beside E, G0 beside G, F0.7 beside F15.7 (the doubles of E), I0 beside I9, and B33
    // beside Z9 of the same integer (32 binary digits against 8 hex ones).
    else if (name == "edit_E_write") edited_write(count, "(1X,I8,E15.7)", false);
    else if (name == "edit_ES_write") edited_write(count, "(1X,I8,ES15.7)", false);
    else if (name == "edit_EN_write") edited_write(count, "(1X,I8,EN15.7)", false);
    else if (name == "edit_G_write") edited_write(count, "(1X,I8,G15.7)", false);
    else if (name == "edit_G0_write") edited_write(count, "(1X,I8,G0)", false);
    else if (name == "edit_F_write") edited_write(count, "(1X,I8,F15.7)", true);
    else if (name == "edit_F0_write") edited_write(count, "(1X,I8,F0.7)", true);
    else if (name == "edit_I_write") edited_integer_write(count, "(1X,I8,I9)");
    else if (name == "edit_I0_write") edited_integer_write(count, "(1X,I8,I0)");
    else if (name == "edit_Z_write") edited_integer_write(count, "(1X,I8,Z9)");
    else if (name == "edit_B_write") edited_integer_write(count, "(1X,I8,B33)");
    else if (name == "edit_A_write") edited_text_write(count, "(1X,I8,A)");
    else if (name == "edit_A_read") sum = edited_text_read(count);
    // Reads of (I8,x) over the same text: E, ES and EN over a file of E15.7 fields.
    else if (name == "edit_E_read") sum = edited_edit_read(count, e_input(), "(I8,E15.7)", false);
    else if (name == "edit_ES_read") sum = edited_edit_read(count, e_input(), "(I8,ES15.7)", false);
    else if (name == "edit_EN_read") sum = edited_edit_read(count, e_input(), "(I8,EN15.7)", false);
    // and over fields without an exponent (those of F15.7), which E reads at once
    else if (name == "edit_E_plain_read") sum = edited_edit_read(count, read_input(), "(I8,E15.7)", false);
    else if (name == "edit_ES_plain_read") sum = edited_edit_read(count, read_input(), "(I8,ES15.7)", false);
    else if (name == "edit_EN_plain_read") sum = edited_edit_read(count, read_input(), "(I8,EN15.7)", false);
    // and the same plain fields under a format that the read plan does not take
    else if (name == "edit_E_walk_read") sum = edited_edit_read(count, read_input(), "(I8,TR0,E15.7)", false);
    else if (name == "edit_ES_walk_read") sum = edited_edit_read(count, read_input(), "(I8,TR0,ES15.7)", false);
    else if (name == "edit_EN_walk_read") sum = edited_edit_read(count, read_input(), "(I8,TR0,EN15.7)", false);
    else if (name == "edit_Z_read") sum = edited_edit_read(count, z_input(), "(I8,Z9)", true);
    else if (name == "edit_B_read") sum = edited_edit_read(count, b_input(), "(I8,B33)", true);
    else if (name == "internal_write") sum = internal_write(count);
    else if (name == "internal_write_limit") sum = internal_write_limit(count);
    else if (name == "cpp_internal_write") sum = cpp_internal_write(count);
    else if (name == "cpp_edited_F_read") sum = cpp_edited_read(count);
    else {
        std::fprintf(stderr, "unknown statement: %s\n", argv[1]);
        return 2;
    }
    std::printf("%lld\n", static_cast<long long>(sum));
    f_exit();
    return 0;
}
