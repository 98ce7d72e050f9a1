// Failures of the host that a temporary directory cannot produce, made by the host
// layer on purpose, with err 1: the code comes back and the layer goes on.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host_text.h"
#include "layer_fixture.h"
#include "list_statement.h"
#include "host/host.h"
#include "statement/statement.h"
#include "recio.h"

namespace {

using namespace recio_test::output;
using recio::host::inject;

class HostFailuresTest : public recio_test::LayerTest {
protected:
    static int32_t open_unit(int32_t number, const char *name, const char *access,
                             int32_t err = 1) {
        olist list{err, number, name, static_cast<int32_t>(std::strlen(name)), nullptr,
                   access, nullptr, 0, nullptr};
        return f_open(&list);
    }
    static int32_t close_unit(int32_t number) {
        cllist list{1, number, nullptr};
        return f_clos(&list);
    }
};

// The cut of a written file fails: the code comes back, the unit stays connected with its
// file uncut, and once the host cuts again the same operation cuts it.
TEST_F(HostFailuresTest, FailedTruncationComesBackAndCanBeRetried) {
    const struct {
        const char *what;
        std::function<int32_t()> ending;
    } cases[] = {
        {"rewind", [] { alist a{1, 30}; return f_rew(&a); }},
        {"close", [] { return close_unit(30); }},
        {"endfile", [] { alist a{1, 30}; return f_end(&a); }},
    };
    // An older file as this host writes it; the new record covers its first bytes.
    const std::string old_file = recio_test::host_text("an older and longer line\n");
    const std::string record = recio_test::host_text(" 7\n");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        write_file("data.txt", old_file);
        ASSERT_EQ(open_unit(30, "data.txt", nullptr, 0), 0);
        write_statement(30, {integer(7)});
        inject.truncate_errno = EIO;
        errno = 0;
        EXPECT_EQ(c.ending(), 111);
        EXPECT_EQ(errno, 111);
        EXPECT_EQ(recio::f__init, recio::init_done);
        EXPECT_TRUE(recio::f__units[30].connected());
        EXPECT_EQ(read_file("data.txt"), record + old_file.substr(record.size()));
        inject.truncate_errno = 0;
        EXPECT_EQ(c.ending(), 0);
        EXPECT_EQ(read_file("data.txt"), record);
        EXPECT_EQ(close_unit(30), 0);
    }
}

// No memory for the file name: the unit stays unconnected and a later OPEN connects it.
TEST_F(HostFailuresTest, NoMemoryForTheNameLeavesTheUnitClosed) {
    inject.failing_allocations = 1;
    errno = 0;
    EXPECT_EQ(open_unit(30, "data.txt", nullptr), 113);
    EXPECT_EQ(errno, 113);
    EXPECT_EQ(recio::f__init, recio::init_done);
    EXPECT_FALSE(recio::f__units[30].connected());
    EXPECT_EQ(recio::f__units[30].name, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir() / "data.txt"));

    EXPECT_EQ(open_unit(30, "data.txt", nullptr), 0);
    ASSERT_NE(recio::f__units[30].name, nullptr);
    EXPECT_STREQ(recio::f__units[30].name, "data.txt");
}

// The record outgrows the buffer and no memory is left: the code comes back, the
// statement writes nothing more, and the next statement writes its record whole.
TEST_F(HostFailuresTest, NoMemoryToGrowTheRecordDropsTheItem) {
    static cilist list{1, 21, 0, nullptr, 0};
    const int32_t integer_type = RECIO_TYPE_INTEGER, text_type = RECIO_TYPE_TEXT, one = 1;
    int32_t number = 1;
    std::string long_text(500, 'x');  // more than the fixed buffer holds
    s_wsle(&list);
    do_lio(&integer_type, &one, &number, 4);
    inject.failing_allocations = 1;
    errno = 0;
    EXPECT_EQ(do_lio(&text_type, &one, long_text.data(), static_cast<int32_t>(long_text.size())), 113);
    EXPECT_EQ(errno, 113);
    EXPECT_EQ(recio::f__init, recio::init_done);
    e_wsle();
    write_statement(21, {integer(2), text(long_text)});
    EXPECT_EQ(close_unit(21), 0);
    // A text longer than a line starts a line of its own: the first line was complete.
    EXPECT_EQ(read_text("vokt.21"), " 1\n 2\n " + long_text + "\n");
}

// A host error number above 99 would read as one of the layer's own codes: it comes
// back as 1000 plus the number, errno holds that code too, and recio_message gives the
// host's text for it. A smaller number comes back as it is.
TEST_F(HostFailuresTest, LargeHostErrorNumbersStayClearOfTheLayersCodes) {
    const struct {
        const char *what;
        int32_t (*fails_with)(int error);
    } cases[] = {
        {"a write, met at close",
         [](int error) {
             write_statement(30, {integer(7)});
             inject.write_errno = error;
             return close_unit(30);
         }},
        {"an edited read",
         [](int error) {
             static cilist list{1, 30, 1, "(A2)", 0};
             static char value[2];
             const int32_t one = 1;
             inject.read_errno = error;
             if (int32_t rc = s_rsfe(&list)) return rc;
             if (int32_t rc = do_fio(&one, value, 2)) return rc;
             return e_rsfe();
         }},
        {"an unformatted read",
         [](int error) {
             static cilist list{1, 31, 1, nullptr, 0};
             inject.read_errno = error;
             return s_rsue(&list);
         }},
    };
    std::vector<int> errors = {ENOSPC, ENOTCONN, ETIMEDOUT};
#if defined(EDQUOT)
    errors.push_back(EDQUOT);
#endif
    for (const int error : errors) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", error " + std::to_string(error));
            write_file("data.txt", " 1\n");
            ASSERT_EQ(open_unit(30, "data.txt", nullptr), 0);
            write_file("data.bin", std::string("\x04\0\0\0" "abcd" "\x04\0\0\0", 12));
            olist unformatted{1, 31, "data.bin", 8, nullptr, nullptr, "unformatted", 0, nullptr};
            ASSERT_EQ(f_open(&unformatted), 0);
            errno = 0;
            const int32_t code = c.fails_with(error);
            const int32_t expected = error < 100 ? error : 1000 + error;
            EXPECT_EQ(code, expected);
            EXPECT_EQ(errno, expected);
            const std::string host = std::strerror(error);
            EXPECT_EQ(std::string(recio_message(code)), host);
            EXPECT_EQ(recio::f__init, recio::init_done);
            inject = {};
            recio_test::reset_layer();
        }
    }
}

// A file that cannot be positioned at its end, a pipe, refuses access "append".
TEST_F(HostFailuresTest, AppendToAPipeIsRefused) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: Windows has no named pipe in the file system (mkfifo)";
#else
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    alarm(10);  // opening a pipe for reading and writing never waits; if it did, fail
    errno = 0;
    EXPECT_EQ(open_unit(30, "pipe", "append"), 129);
    alarm(0);
    EXPECT_EQ(errno, 129);
    EXPECT_EQ(recio::f__init, recio::init_done);
    EXPECT_EQ(close_unit(30), 0);
#endif

    write_file("data.txt", "one\n");
    EXPECT_EQ(open_unit(30, "data.txt", "append"), 0);
    write_statement(30, {integer(2)});
    EXPECT_EQ(close_unit(30), 0);
    EXPECT_EQ(read_file("data.txt"), "one\n" + recio_test::host_text(" 2\n"));
}

}  // namespace
