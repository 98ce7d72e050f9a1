// A fixture for free-format reads in process: unit 10 connected to a prepared file
// (or to a stream whose reads fail), and one read statement with err and end set.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "recio.h"
#include "state.h"
#include "temp_dir.h"

namespace recio_test {

struct Target {
    int32_t type;
    void *address;
};

// Why the failing stream cannot be made here, or nullptr where it can.
#if defined(__GLIBC__)
inline constexpr const char *failing_stream_missing = nullptr;
#else
inline constexpr const char *failing_stream_missing =
    "a stream whose reads fail is made with fopencookie, which only glibc has";
#endif

inline Target integer(int32_t &value) { return {RECIO_TYPE_INTEGER, &value}; }
inline Target real(double &value) { return {RECIO_TYPE_DOUBLE, &value}; }

class ListReadTest : public TempDirTest {
protected:
    static constexpr int32_t input_unit = 10;

    void SetUp() override {
        TempDirTest::SetUp();
        f_init();
    }
    void TearDown() override {
        close_input();
        TempDirTest::TearDown();
    }

    // Connects unit 10 to the file "in.txt" holding bytes.
    void open_input(const std::string &bytes) {
        close_input();
        write_file("in.txt", bytes);
        static olist o{};
        o = olist{1, input_unit, "in.txt", 6, "old", nullptr, nullptr, 0, nullptr};
        ASSERT_EQ(f_open(&o), 0);
    }

    static void close_input() {
        static cllist c{};
        c = cllist{1, input_unit, nullptr};
        f_clos(&c);
    }

    // Connects unit 10 to a stream that gives bytes and then fails with EIO.
    void attach_failing_stream(const std::string &bytes) {
#if !defined(__GLIBC__)
        (void)bytes;
        FAIL() << "no failing stream here: skip the test with failing_stream_missing";
#else
        close_input();
        failing_bytes() = bytes;
        failing_position() = 0;
        cookie_io_functions_t io{};
        io.read = [](void *, char *buffer, size_t size) -> ssize_t {
            std::string &data = failing_bytes();
            std::size_t &at = failing_position();
            if (at == data.size()) {
                errno = EIO;
                return -1;
            }
            std::size_t n = std::min(size, data.size() - at);
            std::memcpy(buffer, data.data() + at, n);
            at += n;
            return static_cast<ssize_t>(n);
        };
        recio::unit &u = recio::f__units[input_unit];
        u = recio::unit{};
        u.stream = fopencookie(nullptr, "r", io);
        ASSERT_NE(u.stream, nullptr);
        u.name = strdup("failing");
        u.formatted = true;
        u.rw = 1;
#endif
    }

    // One read statement on unit 10 with err and end set: the start, an item per
    // target, the end. Returns the first nonzero code; after one the statement has
    // ended, as a program that goes to its error label leaves it.
    static int32_t read_statement(const std::vector<Target> &targets) {
        static cilist c{};
        c = cilist{1, input_unit, 1, nullptr, 0};
        static const int32_t one = 1;
        if (int32_t rc = s_rsle(&c)) return rc;
        for (const Target &t : targets) {
            int32_t length = t.type == RECIO_TYPE_INTEGER ? 4 : 8;
            if (int32_t rc = do_lio(&t.type, &one, t.address, length)) return rc;
        }
        return e_rsle();
    }

private:
    static std::string &failing_bytes() {
        static std::string bytes;
        return bytes;
    }
    static std::size_t &failing_position() {
        static std::size_t position = 0;
        return position;
    }
};

}  // namespace recio_test
