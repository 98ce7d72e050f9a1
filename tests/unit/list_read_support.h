// A fixture for free-format reads in process: unit 10 connected to a prepared file
// (or to one whose reads fail), and one read statement with err and end set.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "recio.h"
#include "host/host.h"
#include "statement/statement.h"
#include "temp_dir.h"

namespace recio_test {

struct Target {
    int32_t type;
    void *address;
};

// Why the failing stream cannot be made here, or nullptr where it can.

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
        recio::host::inject = {};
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

    // Connects unit 10 to a file holding bytes whose reads fail with EIO once the
    // bytes have been read.
    void attach_failing_stream(const std::string &bytes) {
        open_input(bytes);
        recio::host::inject.read_errno = EIO;
        recio::host::inject.reads_before_failure = bytes.empty() ? 0 : 1;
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

};

}  // namespace recio_test
