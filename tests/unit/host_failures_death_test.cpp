// Failures of the host that a temporary directory cannot produce, made by the host
// layer on purpose, with err 0: the fatal report and death by SIGABRT.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "abort_status.h"
#include "layer_fixture.h"
#include "list_statement.h"
#include "host/host.h"
#include "statement/statement.h"
#include "recio.h"

namespace {

using namespace recio_test::output;
using recio::host::inject;
using testing::Eq;

// Makes host calls fail through the inject switches and checks that an operation with err 0 prints
// an exact report and aborts. Each test prepares the unit and the switch in the parent, then
// EXPECT_EXIT runs the failing call in a child process. The parent's units, statement and switches
// therefore stay as they were, and a test can go on from the same state or must reset it by hand.
class HostFailuresDeathTest : public recio_test::LayerTest {};

constexpr const char *after_a_write_on_30 =
    "apparent state: unit 30 named data.txt\n"
    "last format: list io\n"
    "lately writing sequential formatted external IO\n";

// Has no line for a last format because both tests using it fail in an OPEN before their first
// transfer statement.
constexpr const char *at_an_open_of_30 =
    "apparent state: unit 30 named data.txt\n"
    "lately writing direct unformatted external IO\n";

// The result keeps the caller's name and access pointers, so both must outlive it.
olist open_list(const char *name, const char *access) {
    return olist{0, 30, name, static_cast<int32_t>(std::strlen(name)), nullptr, access,
                 nullptr, 0, nullptr};
}

TEST_F(HostFailuresDeathTest, FailedTruncationIsFatal) {
    const struct {
        const char *what;
        std::function<void()> ending;
    } cases[] = {
        {"rewind", [] { alist a{0, 30}; f_rew(&a); }},
        {"close", [] { cllist c{0, 30, nullptr}; f_clos(&c); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The old line has to be longer than the new record, or there would be no tail to cut.
        write_file("data.txt", "an older and longer line\n");
        olist list = open_list("data.txt", nullptr);
        ASSERT_EQ(f_open(&list), 0);
        write_statement(30, {integer(7)});
        inject.truncate_errno = EIO;
        EXPECT_EXIT(c.ending(), recio_test::aborted(),
                    Eq(std::string("endfile: truncation failed in endfile\n") +
                       after_a_write_on_30));
        // Only the child ran the ending, so unit 30 is still connected here and must be released
        // before the next pass opens it.
        recio_test::reset_layer();
    }
}

TEST_F(HostFailuresDeathTest, NoMemoryIsFatal) {
    olist list = open_list("data.txt", nullptr);
    inject.failing_allocations = 1;  // the report's own copy of the name still succeeds
    EXPECT_EXIT(f_open(&list), recio_test::aborted(),
                Eq(std::string("no space: out of free space\n") + at_an_open_of_30));

    // The child used up its own copy of the count; the parent's is still 1 and would make this
    // OPEN fail.
    inject.failing_allocations = 0;
    ASSERT_EQ(f_open(&list), 0);
    static cilist write{0, 30, 0, nullptr, 0};
    const int32_t text_type = RECIO_TYPE_TEXT, one = 1;
    std::string long_text(500, 'x');
    s_wsle(&write);
    // Set after s_wsle, so the allocation that fails is the one growing the record for the 500
    // characters.
    inject.failing_allocations = 1;
    EXPECT_EXIT(do_lio(&text_type, &one, long_text.data(), static_cast<int32_t>(long_text.size())),
                recio_test::aborted(),
                Eq(std::string("malloc failure: out of free space\n") + after_a_write_on_30));
}

// A host error number above 99 is reported with the host's text, by the fatal report
// and by the exit handler.
TEST_F(HostFailuresDeathTest, LargeHostErrorNumbersAreReportedWithTheHostsText) {
    const std::string host_text = std::strerror(ETIMEDOUT);
    olist list = open_list("data.txt", nullptr);
    ASSERT_EQ(f_open(&list), 0);
    write_statement(30, {integer(7)});
    // Set once the record has been accepted; the failure is met only when the close writes it out.
    inject.write_errno = ETIMEDOUT;
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EXIT(([] { cllist c{0, 30, nullptr}; f_clos(&c); }()), recio_test::aborted(),
                Eq("endfile: " + host_text + "\n" + after_a_write_on_30));
    // The unit still holds its unwritten record in the parent, so f_exit meets the same error, but
    // it ends with status 1 and a one-line report.
    EXPECT_EXIT(f_exit(), testing::ExitedWithCode(1),
                Eq("f_exit: unit 30 named data.txt: " + host_text + "\n"));
}

TEST_F(HostFailuresDeathTest, AppendToAPipeIsFatal) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: Windows has no named pipe in the file system (mkfifo)";
#else
    // The pipe is named data.txt so that the shared report text fits.
    ASSERT_EQ(mkfifo("data.txt", 0600), 0);
    olist list = open_list("data.txt", "append");
    EXPECT_EXIT(f_open(&list), recio_test::aborted(),
                Eq(std::string("open: can't append to file\n") + at_an_open_of_30));
#endif
}

}  // namespace
