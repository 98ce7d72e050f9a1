// A writer of unformatted records killed at any moment leaves whole, right records.
#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <csignal>
#include <string>

#include "file_kinds_fixture.h"

namespace {

using recio_test::FileKindsTest;

class UnformattedCrashTest : public FileKindsTest {
protected:
    // The number alone fixes length and bytes, so the parent can rebuild each record without
    // sharing data with the child. Lengths run from 0 to 299 and start over: record 300 is empty,
    // record 301 has one byte.
    static std::string record(unsigned i) { return pattern(i % 300, i); }
};

TEST_F(UnformattedCrashTest, AKilledWriterLeavesAPrefixOfWholeRecords) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: the writer is a forked child killed by SIGKILL";
#else
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        if (open_unit(60, "crash.bin", nullptr, "unformatted", 0, 1) != 0) ::_exit(2);
        for (unsigned i = 0;; ++i) {
            if (write_bytes(60, record(i), 1) != 0) ::_exit(3);
            if (i == 20000 && ::write(ready[1], "r", 1) != 1) ::_exit(4);
        }
    }
    ::close(ready[1]);
    char byte = 0;
    // Waits until the child has written record 20000. If the child exits earlier, the last write
    // end of the pipe closes and the read returns 0, so the test fails here instead of hanging.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::usleep(20000);  // let it write on, into the middle of whatever it does
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_EQ(open_unit(60, "crash.bin", nullptr, "unformatted", 0), 0);
    unsigned count = 0;
    for (;; ++count) {
        int32_t rc = 0;
        const std::string want = record(count);
        const std::string got = read_bytes(60, want.size(), rc);
        if (rc == -1) break;
        ASSERT_EQ(rc, 0) << "record " << count;
        ASSERT_EQ(got, want) << "record " << count;
    }
    // SIGKILL leaves the child no chance to flush, so the number of records on file is unknown and
    // can only be bounded from below.
    EXPECT_GT(count, 0u);
#endif
}

}  // namespace
