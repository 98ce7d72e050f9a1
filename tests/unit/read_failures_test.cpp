// Reads that fail, with err and end set: a record past the limit is 110 and is passed
// over whole, on every kind of channel; a read the host refuses is its own error
// number on every input path, never the end of the file.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "channels/channel.h"
#include "channels/record_limit.h"
#include "host/host.h"
#include "layer_fixture.h"
#include "read_failures_support.h"
#include "recio.h"
#include "statement/statement.h"

namespace {

using recio::host::inject;
using recio_test::reads::read_kind;
using recio_test::reads::read_kinds;
using recio_test::reads::read_value;

class ReadFailuresTest : public recio_test::LayerTest {
protected:
    static int32_t open_unit(int32_t number, const char *name, const char *access = nullptr,
                             const char *form = nullptr, int32_t recl = 0) {
        olist list{1, number, name, static_cast<int32_t>(std::strlen(name)), nullptr,
                   access, form, recl, nullptr};
        return f_open(&list);
    }
    static int32_t close_unit(int32_t number) {
        cllist list{1, number, nullptr};
        return f_clos(&list);
    }
};

// Where a statement's records come from.
enum class source { file, pipe_unit, console_file, console_pipe };

const char *name_of(source s) {
    switch (s) {
    case source::file: return "file";
    case source::pipe_unit: return "unit on a pipe";
    case source::console_file: return "console on a file";
    case source::console_pipe: return "console on a pipe";
    }
    return "";
}

// A record past the limit, then the record of the read: 110 for the first statement,
// the value for the next, then end of file where the input ends. Nothing of the long
// record reaches the next statement, whatever channel it comes through.
TEST_F(ReadFailuresTest, ARecordPastTheLimitIsPassedOverWhole) {
#if !defined(_WIN32)
    // A reader that fails early closes its end before the writer is done.
    const auto previous_pipe_action = std::signal(SIGPIPE, SIG_IGN);
#endif
    const std::string long_record(600000, 'x');
    static_assert(600000 > recio::record_limit);
    for (source from :
         {source::file, source::pipe_unit, source::console_file, source::console_pipe}) {
#if defined(_WIN32)
        if (from == source::pipe_unit || from == source::console_pipe) continue;  // no mkfifo
#endif
        for (const read_kind &k : read_kinds) {
            SCOPED_TRACE(std::string(name_of(from)) + ", " + k.name);
            const std::string bytes = long_record + "\n" + k.record + "\n";
            const bool piped = from == source::pipe_unit || from == source::console_pipe;
            const bool console = from == source::console_file || from == source::console_pipe;
#if !defined(_WIN32)
            std::optional<recio_test::reads::pipe_writer> writer;
#endif
            std::FILE *stream = nullptr;
            if (piped) {
#if !defined(_WIN32)
                std::filesystem::remove("in.pipe");
                ASSERT_EQ(mkfifo("in.pipe", 0600), 0);
                writer.emplace("in.pipe", bytes);
#endif
            } else {
                write_file("in.txt", bytes);
            }
            const char *name = piped ? "in.pipe" : "in.txt";
            int32_t unit = 30;
            if (console) {
                stream = std::fopen(name, "r");
                ASSERT_NE(stream, nullptr);
                recio::connect_console(recio::f__units[5].stream, stream);
                unit = 5;
            } else {
                ASSERT_EQ(open_unit(30, name), 0);
            }
            std::string value;
            errno = 0;
            EXPECT_EQ(read_value(unit, k, 1, 1, value), 110);
            EXPECT_EQ(errno, 110);
            EXPECT_EQ(read_value(unit, k, 1, 1, value), 0);
            EXPECT_EQ(value, k.value);
            // The unit on a pipe is a writer of it too: its input never ends.
            if (from != source::pipe_unit) {
                EXPECT_EQ(read_value(unit, k, 1, 1, value), -1);
            }
            recio_test::reset_layer();  // closes unit 30, puts unit 5 back on stdin
            if (stream != nullptr) std::fclose(stream);
#if !defined(_WIN32)
            writer.reset();
#endif
        }
    }
#if !defined(_WIN32)
    std::signal(SIGPIPE, previous_pipe_action);
#endif

    // The last record past the limit and without a line end: 110, then end of file.
    write_file("in.txt", long_record);
    for (const read_kind &k : read_kinds) {
        SCOPED_TRACE(std::string("last record, ") + k.name);
        ASSERT_EQ(open_unit(30, "in.txt"), 0);
        std::string value;
        EXPECT_EQ(read_value(30, k, 1, 1, value), 110);
        EXPECT_EQ(read_value(30, k, 1, 1, value), -1);
        EXPECT_EQ(close_unit(30), 0);
    }
}

// A statement that only passes over a record (a slash, the end of a statement without
// items) needs none of its characters: a record past the limit is passed over as any.
TEST_F(ReadFailuresTest, PassingOverARecordPastTheLimitIsNoFailure) {
    write_file("in.txt", std::string(600000, 'x') + "\n  42\n" + std::string(600000, 'y') +
                             "\n  43\n");
    ASSERT_EQ(open_unit(30, "in.txt"), 0);
    static cilist list{1, 30, 1, "(/I4)", 0};
    const int32_t one = 1;
    int32_t value = 0;
    ASSERT_EQ(s_rsfe(&list), 0);
    EXPECT_EQ(do_fio(&one, &value, 4), 0);
    EXPECT_EQ(e_rsfe(), 0);
    EXPECT_EQ(value, 42);
    static cilist free_format{1, 30, 1, nullptr, 0};
    ASSERT_EQ(s_rsle(&free_format), 0);
    EXPECT_EQ(e_rsle(), 0);
    std::string text;
    EXPECT_EQ(read_value(30, read_kinds[0], 1, 1, text), 0);
    EXPECT_EQ(text, "43");
}

// A record without an end (the zero device) is 110 at every read, each at once: the
// pass over it stops after a bounded run and goes on at the next read.
TEST_F(ReadFailuresTest, AnEndlessRecordIs110AtEveryRead) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: Windows has no zero device";
#else
    struct stat zero_device;
    if (::stat("/dev/zero", &zero_device) != 0) GTEST_SKIP() << "no /dev/zero";
    for (const read_kind &k : read_kinds) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(open_unit(30, "/dev/zero"), 0);
        for (int statement = 0; statement < 3; ++statement) {
            std::string value;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(read_value(30, k, 1, 1, value), 110);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            EXPECT_LT(took.count(), 2.0);
        }
        EXPECT_EQ(close_unit(30), 0);
    }
#endif
}

// A read the host refuses is its error number under err, whatever end says; the
// record it failed on is read again by the next statement, nothing passed over.
TEST_F(ReadFailuresTest, AReadErrorIsItsOwnCode) {
    struct failure {
        const char *what;
        std::function<void()> prepare;  // connects unit 30 with the record k.record
        int32_t code;
        bool retried;  // the next statement reads the record
    };
    const read_kind *kind = nullptr;
    const failure failures[] = {
        {"injected", [&] {
             write_file("in.txt", std::string(kind->record) + "\n");
             ASSERT_EQ(open_unit(30, "in.txt"), 0);
             inject.read_errno = EIO;
             inject.reads_before_failure = 0;
         }, EIO, true},
#if !defined(_WIN32)
        {"directory", [&] {
             std::filesystem::create_directory("in.dir");
             ASSERT_EQ(open_unit(30, "in.dir"), 0);
         }, EISDIR, false},
#endif
    };
    for (const failure &f : failures) {
        for (const read_kind &k : read_kinds) {
            kind = &k;
            for (int32_t end : {1, 0}) {
                SCOPED_TRACE(std::string(f.what) + ", " + k.name + ", end " + std::to_string(end));
                f.prepare();
                std::string value;
                errno = 0;
                EXPECT_EQ(read_value(30, k, 1, end, value), f.code);
                EXPECT_EQ(errno, f.code);
                EXPECT_EQ(recio::f__init, recio::init_done);
                EXPECT_FALSE(recio::f__units[30].at_end);
                inject = {};
                if (f.retried) {
                    EXPECT_EQ(read_value(30, k, 1, end, value), 0);
                    EXPECT_EQ(value, k.value);
                }
                EXPECT_EQ(close_unit(30), 0);
            }
        }
    }
}

// The other input paths: direct, unformatted and internal reads give the code of a
// read that fails, under err and whatever end says.
TEST_F(ReadFailuresTest, EveryInputPathGivesTheCode) {
    static const int32_t one = 1, integer_type = RECIO_TYPE_INTEGER;
    static int32_t value;
    // An internal record longer than any read so far: its copy needs memory.
    static std::string area;
    area = "  42" + std::string(std::size_t{3} << 20, ' ');
    const auto internal_record = [](const char *format, int32_t err, int32_t end) {
        static icilist list;
        list = icilist{err, area.data(), end, format, static_cast<int32_t>(area.size()), 1};
        inject.failing_allocations = 1;
        int32_t rc = format == nullptr ? s_rsli(&list) : s_rsfi(&list);
        if (rc == 0) rc = format == nullptr ? do_lio(&integer_type, &one, &value, 4)
                                            : do_fio(&one, &value, 4);
        if (rc == 0) rc = format == nullptr ? e_rsli() : e_rsfi();
        return rc;
    };
    const auto fail_next_read = [] {
        inject.read_errno = EIO;
        inject.reads_before_failure = 0;
    };
    // A direct record of four characters read under format.
    const auto direct_record = [&](const char *text, const char *format, int32_t err, int32_t end) {
        write_file("in.txt", text);
        open_unit(30, "in.txt", "direct", "formatted", 4);
        static cilist list;
        list = cilist{err, 30, end, format, 1};
        fail_next_read();
        int32_t rc = s_rdfe(&list);
        if (rc == 0) rc = do_fio(&one, &value, 4);
        if (rc == 0) rc = e_rdfe();
        return rc;
    };
    const struct {
        const char *what;
        std::function<int32_t(int32_t err, int32_t end)> read;
        int32_t code;
    } paths[] = {
        {"direct (I4)", [&](int32_t err, int32_t end) {
             return direct_record("  42", "(I4)", err, end);
         }, EIO},
        {"direct (L4)", [&](int32_t err, int32_t end) {
             return direct_record("   T", "(L4)", err, end);
         }, EIO},
        {"unformatted sequential", [&](int32_t err, int32_t end) {
             write_file("in.bin", std::string("\4\0\0\0" "abcd" "\4\0\0\0", 12));
             open_unit(30, "in.bin", nullptr, "unformatted");
             static cilist list;
             list = cilist{err, 30, end, nullptr, 0};
             fail_next_read();
             int32_t rc = s_rsue(&list);
             if (rc == 0) rc = do_uio(&one, &value, 4);
             if (rc == 0) rc = e_rsue();
             return rc;
         }, EIO},
        {"unformatted direct", [&](int32_t err, int32_t end) {
             write_file("in.bin", "abcd");
             open_unit(30, "in.bin", "direct", "unformatted", 4);
             static cilist list;
             list = cilist{err, 30, end, nullptr, 1};
             fail_next_read();
             int32_t rc = s_rdue(&list);
             if (rc == 0) rc = do_uio(&one, &value, 4);
             if (rc == 0) rc = e_rdue();
             return rc;
         }, EIO},
        {"free format without items", [&](int32_t err, int32_t end) {
             write_file("in.txt", "42\n");
             open_unit(30, "in.txt");
             static cilist list;
             list = cilist{err, 30, end, nullptr, 0};
             fail_next_read();
             int32_t rc = s_rsle(&list);
             if (rc == 0) rc = e_rsle();
             return rc;
         }, EIO},
        {"edited without items", [&](int32_t err, int32_t end) {
             write_file("in.txt", "42\n");
             open_unit(30, "in.txt");
             static cilist list;
             list = cilist{err, 30, end, "(I4)", 0};
             fail_next_read();
             int32_t rc = s_rsfe(&list);
             if (rc == 0) rc = e_rsfe();
             return rc;
         }, EIO},
        {"edited slash", [&](int32_t err, int32_t end) {
             write_file("in.txt", "1\n42\n");
             open_unit(30, "in.txt");
             static cilist list;
             list = cilist{err, 30, end, "(/I4)", 0};
             fail_next_read();
             int32_t rc = s_rsfe(&list);
             if (rc == 0) rc = do_fio(&one, &value, 4);
             if (rc == 0) rc = e_rsfe();
             return rc;
         }, EIO},
        {"internal free format", [&](int32_t err, int32_t end) {
             return internal_record(nullptr, err, end);
         }, 113},
        {"internal (I4)", [&](int32_t err, int32_t end) {
             return internal_record("(I4)", err, end);
         }, 113},
    };
    for (const auto &p : paths) {
        for (int32_t end : {1, 0}) {
            SCOPED_TRACE(std::string(p.what) + ", end " + std::to_string(end));
            errno = 0;
            EXPECT_EQ(p.read(1, end), p.code);
            EXPECT_EQ(errno, p.code);
            EXPECT_EQ(recio::f__init, recio::init_done);
            recio_test::reset_layer();
        }
    }
}

}  // namespace
