// Hostile input through the public operations: counts and lengths past the record
// limit, endless lines, operations out of order, writes that fail.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "channels/record_limit.h"
#include "host/host.h"
#include "layer_fixture.h"
#include "list_statement.h"
#include "recio.h"
#include "statement/statement.h"

namespace {

using namespace recio_test::output;
using recio::host::inject;
using clock_type = std::chrono::steady_clock;

class HardeningTest : public recio_test::LayerTest {
protected:
    static int32_t open_unit(int32_t number, const char *name) {
        olist list{1, number, name, static_cast<int32_t>(std::strlen(name)), nullptr,
                   nullptr, nullptr, 0, nullptr};
        return f_open(&list);
    }
    static int32_t close_unit(int32_t number) {
        cllist list{1, number, nullptr};
        return f_clos(&list);
    }
    static double seconds_since(clock_type::time_point start) {
        return std::chrono::duration<double>(clock_type::now() - start).count();
    }
};

// Counts, widths and positions far past the record limit fail at once with 110 (the
// failed statement writes nothing of its record); groups that transfer nothing
// are not walked pass by pass.
TEST_F(HardeningTest, HostileFormatsEndAtOnce) {
    const struct {
        const char *format;
        int32_t item_rc;
        int32_t end_rc;
        std::string written;
    } cases[] = {
        {"(2147483647X,I5)", 110, 110, ""},
        {"(I2147483647)", 110, 110, ""},
        {"(T2147483647,I5)", 110, 110, ""},
        {"(TR2147483647,I5)", 110, 110, ""},
        {"(A2147483647)", 110, 110, ""},
        {"(F2147483647.2147483647)", 110, 110, ""},
        {"(2147483647(2147483647(1X)),I5)", 110, 110, ""},
        {"(2147483647(2147483647(2147483647(3X,TL2))),I5)", 110, 110, ""},
        {"(2147483647(2147483647(SP,BZ,P)),I5)", 0, 0, "   +7\n"},
        {"(2147483647(2147483647(TL1)),I5)", 0, 0, "    7\n"},
        {"(2147483647(2147483647(T3)),I2)", 0, 0, "   7\n"},
        {"(1000(2X,TL1),I1)", 0, 0, std::string(1000, ' ') + "7\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_EQ(open_unit(30, "out.txt"), 0);
        cilist list{1, 30, 0, c.format, 0};
        int64_t value = 7;
        const int32_t one = 1;
        const auto start = clock_type::now();
        ASSERT_EQ(s_wsfe(&list), 0);
        errno = 0;
        EXPECT_EQ(do_fio(&one, &value, 4), c.item_rc);
        if (c.item_rc != 0) {
            EXPECT_EQ(errno, c.item_rc);
        }
        EXPECT_EQ(e_wsfe(), c.end_rc);
        EXPECT_LT(seconds_since(start), 1.0);
        EXPECT_LT(recio::this_thread_statement().out.f__buflen, 4 * recio::record_limit);
        EXPECT_EQ(close_unit(30), 0);
        EXPECT_EQ(read_text("out.txt"), c.written);
        recio_test::reset_layer();
    }
}

// A text longer than a record comes back as 110 from both kinds of statement, before a
// byte of it is read (neither writes anything of its record), and the unit takes the
// next statement.
TEST_F(HardeningTest, HugeTextsComeBackAsTheRecordLimit) {
    const int32_t text_type = RECIO_TYPE_TEXT, one = 1;
    char byte = 'x';
    for (int32_t length : {INT32_MAX, int32_t{1} << 30, recio::record_limit + 1}) {
        SCOPED_TRACE(length);
        ASSERT_EQ(open_unit(30, "out.txt"), 0);
        cilist list{1, 30, 0, nullptr, 0};
        ASSERT_EQ(s_wsle(&list), 0);
        EXPECT_EQ(do_lio(&text_type, &one, &byte, length), 110);
        EXPECT_EQ(e_wsle(), 110);  // the end of a failed statement returns its code again
        cilist edited{1, 30, 0, "(A)", 0};
        ASSERT_EQ(s_wsfe(&edited), 0);
        EXPECT_EQ(do_fio(&one, &byte, length), 110);
        EXPECT_EQ(e_wsfe(), 110);
        write_statement(30, {integer(2)});
        EXPECT_EQ(close_unit(30), 0);
        EXPECT_EQ(read_text("out.txt"), " 2\n");
    }
    // The longest record still goes out whole.
    ASSERT_EQ(open_unit(30, "out.txt"), 0);
    const std::string longest(recio::record_limit - 1, 'y');
    cilist list{1, 30, 0, nullptr, 0};
    ASSERT_EQ(s_wsle(&list), 0);
    EXPECT_EQ(do_lio(&text_type, &one, const_cast<char *>(longest.data()),
                     static_cast<int32_t>(longest.size())), 0);
    EXPECT_EQ(e_wsle(), 0);
    // One character more than the limit, the leading blank counted, also once the
    // buffer has grown to the limit's size.
    const std::string too_long(recio::record_limit, 'z');
    ASSERT_EQ(s_wsle(&list), 0);
    EXPECT_EQ(do_lio(&text_type, &one, const_cast<char *>(too_long.data()),
                     static_cast<int32_t>(too_long.size())), 110);
    EXPECT_EQ(e_wsle(), 110);
    EXPECT_EQ(close_unit(30), 0);
    EXPECT_EQ(read_text("out.txt"), " " + longest + "\n");
}

// An input line longer than a record is 110 for both kinds of read, with the memory
// of one record; an endless one (the zero device) too.
TEST_F(HardeningTest, EndlessInputLinesStopAtTheRecordLimit) {
    write_file("long.txt", std::string(recio::record_limit + 5, '1') + "\n2\n");
    struct stat zero_device;
    const bool have_zero = ::stat("/dev/zero", &zero_device) == 0;
    for (const char *name : {"long.txt", "/dev/zero"}) {
        if (!have_zero && std::strcmp(name, "/dev/zero") == 0) continue;
        for (const char *format : {static_cast<const char *>(nullptr), "(A4)"}) {
            SCOPED_TRACE(std::string(name) + (format ? " edited" : " free format"));
            ASSERT_EQ(open_unit(30, name), 0);
            cilist list{1, 30, 1, format, 0};
            char value[8] = {};
            const int32_t one = 1, integer_type = RECIO_TYPE_INTEGER;
            const auto start = clock_type::now();
            if (format == nullptr) {
                ASSERT_EQ(s_rsle(&list), 0);
                EXPECT_EQ(do_lio(&integer_type, &one, value, 4), 110);
                e_rsle();
            } else {
                ASSERT_EQ(s_rsfe(&list), 0);
                EXPECT_EQ(do_fio(&one, value, 4), 110);
                e_rsfe();
            }
            EXPECT_LT(seconds_since(start), 2.0);
            close_unit(30);
            recio_test::reset_layer();
        }
    }
}

// A refused OPEN, REWIND, CLOSE, ENDFILE, BACKSPACE or INQUIRE leaves the statement
// running on its open unit; items and ends with no statement in progress do nothing and
// return 109.
TEST_F(HardeningTest, OperationsOutOfOrderNeverReachAClosedChannel) {
    ASSERT_EQ(open_unit(30, "a.txt"), 0);
    cilist list{1, 30, 0, nullptr, 0};
    const int32_t integer_type = RECIO_TYPE_INTEGER, one = 1;
    int32_t value = 1;
    ASSERT_EQ(s_wsle(&list), 0);
    EXPECT_EQ(do_lio(&integer_type, &one, &value, 4), 0);
    alist rewind{1, 30};
    EXPECT_EQ(f_rew(&rewind), 131);
    EXPECT_EQ(close_unit(30), 131);
    olist other{1, 31, "b.txt", 5, nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(f_open(&other), 131);
    EXPECT_EQ(f_end(&rewind), 131);
    EXPECT_EQ(f_back(&rewind), 131);
    int32_t opened = -1;
    inlist inquiry{};
    inquiry.err = 1;
    inquiry.unit = 30;
    inquiry.opened = &opened;
    EXPECT_EQ(f_inqu(&inquiry), 131);
    EXPECT_TRUE(recio::f__units[30].connected());
    EXPECT_EQ(do_lio(&integer_type, &one, &value, 4), 0);
    EXPECT_EQ(e_wsle(), 0);
    EXPECT_EQ(close_unit(30), 0);
    EXPECT_EQ(read_text("a.txt"), " 1 1\n");

    // Stray items and ends after the close; another unit's new file stays untouched.
    ASSERT_EQ(open_unit(31, "b.txt"), 0);
    EXPECT_EQ(do_lio(&integer_type, &one, &value, 4), 109);
    EXPECT_EQ(e_wsle(), 109);
    EXPECT_EQ(e_rsle(), 109);
    EXPECT_EQ(do_fio(&one, &value, 4), 109);
    EXPECT_EQ(e_wsfe(), 109);
    EXPECT_EQ(e_rsfe(), 109);
    EXPECT_EQ(close_unit(31), 0);
    EXPECT_EQ(read_file("b.txt"), "");
}

// An end as the very first call of a program: 109, and the start-up still happens later.
TEST_F(HardeningTest, EndAsTheFirstCall) {
    recio::reset_statement(recio::this_thread_statement());
    recio::f__init = 0;
    EXPECT_EQ(e_wsle(), 109);
    EXPECT_EQ(recio::f__init, 0);
    ASSERT_EQ(open_unit(30, "a.txt"), 0);
    EXPECT_EQ(recio::f__units[6].stream.kind, recio::channel_kind::console);
    close_unit(30);
}

// A write that fails is the host's error number at the operation that meets it.
TEST_F(HardeningTest, FailedWritesComeBackWhereTheyAreMet) {
    const struct {
        const char *what;
        std::function<int32_t()> operation;
    } cases[] = {
        {"rewind", [] { alist a{1, 30}; return f_rew(&a); }},
        {"close", [] { return close_unit(30); }},
        {"endfile", [] { alist a{1, 30}; return f_end(&a); }},
        {"a record longer than the buffer", [] {
             static const std::string big(100000, 'z');
             cilist list{1, 30, 0, "(A)", 0};
             const int32_t one = 1;
             s_wsfe(&list);
             do_fio(&one, const_cast<char *>(big.data()), static_cast<int32_t>(big.size()));
             return e_wsfe();
         }},
    };
    for (int error : {ENOSPC, EIO}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(error));
            ASSERT_EQ(open_unit(30, "data.txt"), 0);
            write_statement(30, {integer(7)});
            inject.write_errno = error;
            inject.writes_before_failure = 0;
            errno = 0;
            EXPECT_EQ(c.operation(), error);
            EXPECT_EQ(errno, error);
            EXPECT_EQ(recio::f__init, recio::init_done);
            inject = {};
            recio_test::reset_layer();
        }
    }
    // The real device that is always full.
    struct stat full_device;
    if (::stat("/dev/full", &full_device) != 0) return;
    ASSERT_EQ(open_unit(30, "/dev/full"), 0);
    write_statement(30, {integer(7)});
    EXPECT_EQ(close_unit(30), ENOSPC);
}

}  // namespace
