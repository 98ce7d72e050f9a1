// Fatal reports of reads that fail: the end flag governs end of file alone, the err
// flag every other failure, so a read error with err clear is fatal even with end set,
// and end of file with end clear even with err set.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "abort_status.h"
#include "host/host.h"
#include "layer_fixture.h"
#include "recio.h"

namespace {

using recio::host::inject;
using testing::Eq;

// Runs a table of reads that must end the process and compares the whole report of each. For each
// case the parent writes in.txt and connects it to unit 30, with a read failure armed where the
// case needs one; the statement itself then runs in the child process of the death test. Its
// stderr has to equal the expected text, the reason for the failure followed by the lines from
// state.
class ReadFailuresDeathTest : public recio_test::LayerTest {};

// The state lines of a report on unit 30, named in.txt.
std::string state(const char *format, const char *lately) {
    std::string lines = "apparent state: unit 30 named in.txt\n";
    // Unformatted statements pass nullptr and their report has no format line; free format passes
    // the words list io.
    if (format != nullptr) lines += std::string("last format: ") + format + "\n";
    return lines + "lately reading " + lately + " external IO\n";
}

void open_unit(const std::string &bytes, const char *access = nullptr, const char *form = nullptr,
               int32_t recl = 0) {
    // Binary mode keeps the bytes as given, so record lengths and line ends are the same on
    // Windows.
    std::FILE *file = std::fopen("in.txt", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    olist list{0, 30, "in.txt", 6, nullptr, access, form, recl, nullptr};
    f_open(&list);
}

void fail_next_read() {
    // With zero reads to let through, the next read of the host fails with EIO. The cases call
    // this after open_unit, so the failure falls to the statement under test.
    inject.read_errno = EIO;
    inject.reads_before_failure = 0;
}

// One statement on unit 30 with err and end as given, format nullptr for free format;
// with item, one integer item.
void read_statement(int32_t err, int32_t end, const char *format, bool item = true) {
    static cilist list;
    // Assigned apart from the declaration because the initializer of a static runs only once and
    // would keep the flags of the first call.
    list = cilist{err, 30, end, format, 0};
    static const int32_t one = 1, integer_type = RECIO_TYPE_INTEGER;
    int32_t value = 0;
    if (format == nullptr) {
        // Return codes are not looked at: the failing call has to end the process, and if every
        // call returned, EXPECT_EXIT would report the case as failed.
        s_rsle(&list);
        if (item) do_lio(&integer_type, &one, &value, 4);
        e_rsle();
    } else {
        s_rsfe(&list);
        if (item) do_fio(&one, &value, 4);
        e_rsfe();
    }
}

TEST_F(ReadFailuresDeathTest, TheFlagOfTheFailureDecides) {
    const std::string io_error = std::string(": ") + std::strerror(EIO) + "\n";
    // All digits, so a number could be read from them and only the length of the record makes the
    // read fail.
    const std::string past_the_limit = std::string(300000, '7') + "\n";
    const struct {
        const char *what;
        std::function<void()> prepare;
        std::function<void()> read;
        std::string report;
    } cases[] = {
        {"read error, free format", [] { open_unit("42\n"); fail_next_read(); },
         [] { read_statement(0, 1, nullptr); },
         "list in" + io_error + state("list io", "sequential formatted")},
        {"read error, free format without items", [] { open_unit("42\n"); fail_next_read(); },
         [] { read_statement(0, 1, nullptr, false); },
         "list in" + io_error + state("list io", "sequential formatted")},
        {"read error, (I4)", [] { open_unit("42\n"); fail_next_read(); },
         [] { read_statement(0, 1, "(I4)"); },
         "fmt" + io_error + state("(I4)", "sequential formatted")},
        {"read error, (L4)", [] { open_unit("T\n"); fail_next_read(); },
         [] { read_statement(0, 1, "(L4)"); },
         "fmt" + io_error + state("(L4)", "sequential formatted")},
        {"read error, (I4) without items", [] { open_unit("42\n"); fail_next_read(); },
         [] { read_statement(0, 1, "(I4)", false); },
         "fmt" + io_error + state("(I4)", "sequential formatted")},
        {"read error, direct (I4)",
         [] { open_unit("  42", "direct", "formatted", 4); fail_next_read(); },
         [] {
             static cilist list{0, 30, 1, "(I4)", 1};
             const int32_t one = 1;
             int32_t value = 0;
             s_rdfe(&list);
             do_fio(&one, &value, 4);
         },
         "fmt" + io_error + state("(I4)", "direct formatted")},
        {"read error, unformatted",
         [] {
             // The explicit 12 is needed because the bytes hold zeros, at which a plain C string
             // would end: four bytes of length, abcd and the length again.
             open_unit(std::string("\4\0\0\0abcd\4\0\0\0", 12), nullptr, "unformatted");
             fail_next_read();
         },
         [] {
             static cilist list{0, 30, 1, nullptr, 0};
             s_rsue(&list);
         },
         "s_rsue" + io_error + state(nullptr, "sequential unformatted")},
        {"past the limit, free format", [&] { open_unit(past_the_limit); },
         [] { read_statement(0, 1, nullptr); },
         "list in: off end of record\n" + state("list io", "sequential formatted")},
        {"past the limit, (I4)", [&] { open_unit(past_the_limit); },
         [] { read_statement(0, 1, "(I4)"); },
         "left off: off end of record\n" + state("(I4)", "sequential formatted")},
        {"end of file, free format", [] { open_unit(""); },
         [] { read_statement(1, 0, nullptr); },
         "list in: end of file\n" + state("list io", "sequential formatted")},
        {"end of file, (I4)", [] { open_unit(""); },
         [] { read_statement(1, 0, "(I4)"); },
         "fmt: end of file\n" + state("(I4)", "sequential formatted")},
        {"end of file, (L4)", [] { open_unit(""); },
         [] { read_statement(1, 0, "(L4)"); },
         "fmt: end of file\n" + state("(L4)", "sequential formatted")},
        {"end of file, unformatted", [] { open_unit("", nullptr, "unformatted"); },
         [] {
             static cilist list{1, 30, 0, nullptr, 0};
             s_rsue(&list);
         },
         "s_rsue: end of file\n" + state(nullptr, "sequential unformatted")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        EXPECT_EXIT(c.read(), recio_test::aborted(), Eq(c.report));
        // The read ran in the child only, so unit 30 is still connected here and has to be closed
        // before the next case rewrites in.txt.
        recio_test::reset_layer();
    }
}

}  // namespace
