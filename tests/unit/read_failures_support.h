// Reads that fail: a record past the limit, a read the host refuses. The kinds of
// read statement that take one value, and a pipe fed from a thread of its own.
#pragma once

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <thread>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "recio.h"

namespace recio_test::reads {

// What a read makes of its field.
enum class shape { integer, real, text };

// A statement that reads one value: free format (format nullptr) or under a format,
// with a record it takes and the value it reads from it, as text.
struct read_kind {
    const char *name;
    const char *format;
    shape made;
    const char *record;
    const char *value;
};

// (I4) and (F4.0) follow the read plan, (BN,I4) walks the same edit; A, L and Z are
// always walked.
inline const read_kind read_kinds[] = {
    {"free format", nullptr, shape::integer, "42", "42"},
    {"(A4)", "(A4)", shape::text, "abcd", "abcd"},
    {"(I4)", "(I4)", shape::integer, "42", "42"},
    {"(F4.0)", "(F4.0)", shape::real, "2.5", "2.5"},
    {"(L4)", "(L4)", shape::integer, "T", "1"},
    {"(Z4)", "(Z4)", shape::integer, "2A", "42"},
    {"(BN,I4)", "(BN,I4)", shape::integer, "42", "42"},
};

// One read statement of kind k on unit with the err and end flags given: the first
// nonzero code of its start, item and end (after one the statement has ended, as a
// program that goes to its label leaves it); value gets what the item stored.
inline int32_t read_value(int32_t unit, const read_kind &k, int32_t err, int32_t end,
                          std::string &value) {
    static cilist list;
    list = cilist{err, unit, end, k.format, 0};
    static const int32_t one = 1, integer_type = RECIO_TYPE_INTEGER;
    int32_t i = -7;
    double x = -7;
    char text[4] = {'?', '?', '?', '?'};
    int32_t rc = k.format == nullptr ? s_rsle(&list) : s_rsfe(&list);
    if (rc == 0) {
        if (k.format == nullptr)
            rc = do_lio(&integer_type, &one, &i, 4);
        else if (k.made == shape::integer)
            rc = do_fio(&one, &i, 4);
        else if (k.made == shape::real)
            rc = do_fio(&one, &x, 8);
        else
            rc = do_fio(&one, text, 4);
    }
    if (rc == 0) rc = k.format == nullptr ? e_rsle() : e_rsfe();
    char real_text[32];
    std::snprintf(real_text, sizeof real_text, "%g", x);
    value = k.made == shape::integer ? std::to_string(i)
            : k.made == shape::real  ? std::string(real_text)
                                     : std::string(text, 4);
    return rc;
}

#if !defined(_WIN32)
// Writes bytes into the named pipe from a thread of its own and closes its end; the
// destructor waits for it. A reader that goes away first ends the writing (the test
// must ignore SIGPIPE).
class pipe_writer {
public:
    pipe_writer(const std::string &name, std::string bytes)
        : thread_([name, bytes = std::move(bytes)] {
              const int fd = ::open(name.c_str(), O_WRONLY);
              if (fd < 0) return;
              std::size_t done = 0;
              while (done < bytes.size()) {
                  const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                  if (n <= 0) break;
                  done += static_cast<std::size_t>(n);
              }
              ::close(fd);
          }) {}
    pipe_writer(const pipe_writer &) = delete;
    pipe_writer &operator=(const pipe_writer &) = delete;
    ~pipe_writer() { thread_.join(); }

private:
    std::thread thread_;
};
#endif

}  // namespace recio_test::reads
