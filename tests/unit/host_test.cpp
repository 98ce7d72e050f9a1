// The host calls: files byte for byte, scratch files, the terminal test, and the
// failures tests inject.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/host.h"
#include "temp_dir.h"

namespace {

namespace host = recio::host;
using host::open_mode;

// Relative names such as f.txt rely on the base fixture, which gives each test a temporary
// directory of its own.
class HostTest : public recio_test::TempDirTest {
protected:
    void TearDown() override {
        // An ASSERT that fails leaves the test body early, before the lines there that switch a
        // failure off. Clearing the injected failures here keeps them from reaching the next test
        // in the same process.
        host::inject = {};
        recio_test::TempDirTest::TearDown();
    }

    // The next size bytes at the descriptor's position.
    static std::string read_some(int fd, std::size_t size) {
        // The buffer is made full size for the read and then cut to the count returned. End of
        // file (0) and an error (negative) both give an empty string, so a caller cannot tell them
        // apart.
        std::string bytes(size, '\0');
        long n = host::read_bytes(fd, bytes.data(), size);
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return bytes;
    }

    // The result is a status, 0 or -1, and not a count of bytes.
    static int write_text(int fd, const std::string &text) {
        return host::write_bytes(fd, text.data(), text.size());
    }
};

// Files are byte-exact on every host: no CR is added or taken away, and offsets are bytes.
TEST_F(HostTest, WriteReadSeekTruncateRoundTrip) {
    int fd = host::open_file("f.txt", open_mode::write_truncate);
    ASSERT_GE(fd, 0);
    // The hex escape stops at g, which is no hex digit, so \x1A is one byte. The text is 3 + 4 + 2
    // + 4 = 13 bytes, the size checked below.
    EXPECT_EQ(write_text(fd, "ab\ncd\r\nef\x1Agh\n"), 0);
    EXPECT_EQ(host::close_file(fd), 0);
    EXPECT_EQ(read_file("f.txt"), "ab\ncd\r\nef\x1Agh\n");

    fd = host::open_file("f.txt", open_mode::read_write);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(host::file_size(fd), 13);
    EXPECT_EQ(read_some(fd, 4), "ab\nc");
    // Offset 9 is the Ctrl-Z byte: "ab\n" takes 0 to 2, "cd\r\n" 3 to 6 and "ef" 7 and 8. If the
    // CR were dropped, the read after this would start one byte late.
    EXPECT_EQ(host::seek_to(fd, 9), 9);
    EXPECT_EQ(read_some(fd, 100), "\x1Agh\n") << "Ctrl-Z is an ordinary byte in a file";
    EXPECT_EQ(read_some(fd, 100), "") << "end of file";
    EXPECT_EQ(host::seek_to(fd, 3), 3);
    // XY replaces bytes 3 and 4, and the cut at 5 falls right behind it, which leaves "ab\nXY".
    EXPECT_EQ(write_text(fd, "XY"), 0);
    EXPECT_EQ(host::truncate_file(fd, 5), 0);
    EXPECT_EQ(host::file_size(fd), 5);
    EXPECT_EQ(host::close_file(fd), 0);
    EXPECT_EQ(read_file("f.txt"), "ab\nXY");

    // Emptied when opened for writing; existing files only for the other modes.
    fd = host::open_file("f.txt", open_mode::write_truncate);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(host::file_size(fd), 0);
    EXPECT_EQ(host::close_file(fd), 0);
    for (open_mode mode : {open_mode::read_write, open_mode::read_only}) {
        // Cleared before each call, so that an ENOENT seen afterwards comes from this open.
        errno = 0;
        EXPECT_EQ(host::open_file("missing.txt", mode), -1);
        EXPECT_EQ(errno, ENOENT);
    }
    EXPECT_FALSE(host::file_exists("missing.txt"));
    // The failed opens must not have created missing.txt.
    EXPECT_EQ(file_names(), std::vector<std::string>{"f.txt"});
}

TEST_F(HostTest, ReadOnlyRefusesWritesAndRemoveDeletes) {
    write_file("r.txt", "keep\n");
    int fd = host::open_file("r.txt", open_mode::read_only);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write_text(fd, "x"), -1);
    EXPECT_FALSE(host::is_terminal(fd));
    // The refused write has not moved the position: the read still starts at the first byte.
    EXPECT_EQ(read_some(fd, 100), "keep\n");
    EXPECT_EQ(host::close_file(fd), 0);
    EXPECT_TRUE(host::file_exists("r.txt"));
    EXPECT_EQ(host::remove_file("r.txt"), 0);
    EXPECT_FALSE(host::file_exists("r.txt"));
    EXPECT_EQ(host::remove_file("r.txt"), -1);
}

// Two scratch files get names of their own in the temporary directory, new and empty.
TEST_F(HostTest, ScratchFiles) {
    char first[512], second[512];
    int a = host::create_scratch(first, sizeof first);
    int b = host::create_scratch(second, sizeof second);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_STRNE(first, second);
    // Both sides are made canonical because the temporary directory may be reached through a
    // symbolic link, and the same place could then have two spellings.
    EXPECT_EQ(std::filesystem::canonical(std::filesystem::path(first).parent_path()),
              std::filesystem::canonical(std::filesystem::temp_directory_path()))
        << first << " not in " << std::filesystem::temp_directory_path();
    EXPECT_EQ(host::file_size(a), 0);
    EXPECT_EQ(write_text(a, "scratch\n"), 0);
    // The write left the position at 8, behind the text; without the seek the read would return
    // nothing.
    EXPECT_EQ(host::seek_to(a, 0), 0);
    EXPECT_EQ(read_some(a, 100), "scratch\n");
    // Closed before removal, since Windows may refuse to delete a file that is still open.
    for (int fd : {a, b}) EXPECT_EQ(host::close_file(fd), 0);
    for (const char *name : {first, second}) {
        // Closing does not delete a scratch file; whoever created it removes it by name.
        EXPECT_TRUE(host::file_exists(name));
        EXPECT_EQ(host::remove_file(name), 0);
    }

    // Four characters cannot hold the path and its terminator. The call has to fail and not hand
    // back a shortened name.
    char tiny[4];
    errno = 0;
    EXPECT_EQ(host::create_scratch(tiny, sizeof tiny), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST_F(HostTest, InjectedFailures) {
    write_file("f.txt", "0123456789");
    int fd = host::open_file("f.txt", open_mode::read_write);
    ASSERT_GE(fd, 0);

    host::inject.truncate_errno = EIO;
    errno = 0;
    EXPECT_EQ(host::truncate_file(fd, 2), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(host::file_size(fd), 10) << "a failed cut leaves the file whole";
    host::inject.truncate_errno = 0;

    host::inject.write_errno = ENOSPC;
    // The count is of write calls that still succeed: a and b go through, c and d fail until
    // write_errno is set back to 0.
    host::inject.writes_before_failure = 2;
    EXPECT_EQ(write_text(fd, "a"), 0);
    EXPECT_EQ(write_text(fd, "b"), 0);
    errno = 0;
    EXPECT_EQ(write_text(fd, "c"), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(write_text(fd, "d"), -1) << "failing stays on";
    host::inject.write_errno = 0;
    EXPECT_EQ(host::close_file(fd), 0);
    // The two good writes replaced "01"; the failed ones left the rest as it was.
    EXPECT_EQ(read_file("f.txt"), "ab23456789");

    // This count runs out by itself: two allocations fail and the third succeeds with no reset.
    host::inject.failing_allocations = 2;
    for (int i = 0; i < 2; ++i) {
        errno = 0;
        EXPECT_EQ(host::allocate(16), nullptr);
        EXPECT_EQ(errno, ENOMEM);
    }
    void *block = host::allocate(16);
    EXPECT_NE(block, nullptr);
    host::release(block);
    host::release(nullptr);
}

TEST_F(HostTest, GetCharReadsBytesAsTheyAre) {
    write_file("c.txt", "a\r\n");
    // Binary mode matters on Windows, where a text stream would turn CR LF into LF before get_char
    // could see the CR.
    std::FILE *f = std::fopen("c.txt", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(host::is_terminal(f));
    EXPECT_EQ(host::get_char(f), 'a');
    EXPECT_EQ(host::get_char(f), '\r') << "a CR is left for the caller to fold";
    EXPECT_EQ(host::get_char(f), '\n');
    EXPECT_EQ(host::get_char(f), EOF);
    std::fclose(f);
}

// A closed standard descriptor is put on the null device, so no file takes its number.
TEST(HostDeathTest, GuardOpensClosedStandardDescriptors) {
    // EXPECT_EXIT runs this in a child process, so the test program keeps its own standard input.
    // The exit code carries the result: 0 when descriptor 0 is open again.
    auto close_and_guard = [] {
#if defined(_WIN32)
        _close(0);
        host::guard_standard_descriptors();
        std::_Exit(_get_osfhandle(0) >= 0 ? 0 : 1);
#else
        ::close(0);
        host::guard_standard_descriptors();
        // F_GETFD fails with -1 on a descriptor that is not open, so this checks that 0 is in use,
        // not what it refers to.
        std::_Exit(::fcntl(0, F_GETFD) != -1 ? 0 : 1);
#endif
    };
    EXPECT_EXIT(close_and_guard(), testing::ExitedWithCode(0), "");
}

}  // namespace
