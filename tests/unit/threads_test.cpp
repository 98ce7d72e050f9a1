// Statements on many threads: each thread has its own statement in progress; statements
// on one unit from several threads follow one another whole. Run under ThreadSanitizer
// by the tsan preset.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host_text.h"
#include "layer_fixture.h"
#include "recio.h"

namespace {

using ThreadsTest = recio_test::LayerTest;

constexpr int threads = 8;
constexpr int records = 300;
constexpr int32_t shared_unit = 20;
constexpr int32_t first_own_unit = 30;

const char *const own_format = "(I8,F15.7)";

// The record (I8,F15.7) makes of i and i / 8.
std::string own_record(int i) {
    char text[40];
    std::snprintf(text, sizeof text, "%8d%15.7f", i, i / 8.0);
    return text;
}

int32_t open_file(int32_t number, const std::string &name) {
    olist o{1,
            number,
            const_cast<char *>(name.c_str()),
            static_cast<int32_t>(name.size()),
            "replace",
            nullptr,
            nullptr,
            0,
            nullptr};
    return f_open(&o);
}

int32_t close_file(int32_t number) {
    cllist c{1, number, nullptr};
    return f_clos(&c);
}

// Writes "thread <t> record <i>" to the shared unit in free format.
int32_t write_shared(int t, int i) {
    cilist list{1, shared_unit, 0, nullptr, 0};
    const int32_t integer = 3;
    const int32_t text = 9;
    const int32_t one = 1;
    char word_thread[] = "thread";
    char word_record[] = "record";
    int32_t values[2] = {t, i};
    int32_t rc = s_wsle(&list);
    if (rc == 0) rc = do_lio(&text, &one, word_thread, 6);
    if (rc == 0) rc = do_lio(&integer, &one, &values[0], 4);
    if (rc == 0) rc = do_lio(&text, &one, word_record, 6);
    if (rc == 0) rc = do_lio(&integer, &one, &values[1], 4);
    const int32_t end = e_wsle();
    return rc != 0 ? rc : end;
}

// Writes (I8,F15.7) to an internal record and reads it back; the record's text, or
// a failure's code in words.
std::string internal_round_trip(int i) {
    char area[24];
    icilist w{1, area, 0, const_cast<char *>(own_format), static_cast<int32_t>(sizeof area), 1};
    int32_t n = i;
    double x = i / 8.0;
    const int32_t one = 1;
    if (s_wsfi(&w) != 0 || do_fio(&one, &n, 4) != 0 || do_fio(&one, &x, 8) != 0 || e_wsfi() != 0)
        return "write failed";
    int32_t n_back = -1;
    double x_back = -1;
    icilist r{1, area, 1, const_cast<char *>(own_format), static_cast<int32_t>(sizeof area), 1};
    if (s_rsfi(&r) != 0 || do_fio(&one, &n_back, 4) != 0 || do_fio(&one, &x_back, 8) != 0 ||
        e_rsfi() != 0)
        return "read failed";
    if (n_back != n || x_back != x) return "read other values";
    return std::string(area, 23);
}

// What one thread does: its own unit opened, written, rewound, inquired, read back and
// closed; internal records; and records on the unit all threads share. Its failures,
// in words.
std::vector<std::string> run_thread(int t) {
    std::vector<std::string> failures;
    const int32_t own = first_own_unit + t;
    const std::string name = "own" + std::to_string(t) + ".txt";
    if (open_file(own, name) != 0) failures.push_back("open");
    const int32_t one = 1;
    cilist list{1, own, 1, const_cast<char *>(own_format), 0};
    for (int i = 0; i < records; ++i) {
        int32_t n = i;
        double x = i / 8.0;
        if (s_wsfe(&list) != 0 || do_fio(&one, &n, 4) != 0 || do_fio(&one, &x, 8) != 0 ||
            e_wsfe() != 0)
            failures.push_back("own write " + std::to_string(i));
        const std::string internal = internal_round_trip(i);
        if (internal != own_record(i))
            failures.push_back("internal " + std::to_string(i) + ": " + internal);
        if (write_shared(t, i) != 0) failures.push_back("shared write " + std::to_string(i));
    }
    alist rewind{1, own};
    if (f_rew(&rewind) != 0) failures.push_back("rewind");
    int32_t opened = 0;
    inlist query{};
    query.err = 1;
    query.unit = own;
    query.opened = &opened;
    if (f_inqu(&query) != 0 || opened != 1) failures.push_back("inquire");
    for (int i = 0; i < records; ++i) {
        int32_t n = -1;
        double x = -1;
        if (s_rsfe(&list) != 0 || do_fio(&one, &n, 4) != 0 || do_fio(&one, &x, 8) != 0 ||
            e_rsfe() != 0 || n != i || x != i / 8.0)
            failures.push_back("own read " + std::to_string(i));
    }
    if (close_file(own) != 0) failures.push_back("close");
    return failures;
}

// Eight threads at once on their own units, on internal files, and on one shared unit:
// every record is whole, each thread's records come in its order, and nothing of one
// thread's statement reaches another's.
TEST_F(ThreadsTest, StatementsOnOwnSharedAndInternalUnits) {
    ASSERT_EQ(open_file(shared_unit, "shared.txt"), 0);
    std::vector<std::vector<std::string>> failures(threads);
    std::vector<std::thread> running;
    for (int t = 0; t < threads; ++t)
        running.emplace_back([t, &failures] { failures[t] = run_thread(t); });
    for (std::thread &thread : running) thread.join();
    for (int t = 0; t < threads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        EXPECT_EQ(failures[t], std::vector<std::string>{});
        std::string want;
        for (int i = 0; i < records; ++i) want += own_record(i) + "\n";
        EXPECT_EQ(recio_test::from_host_text(read_file("own" + std::to_string(t) + ".txt")), want);
    }
    ASSERT_EQ(close_file(shared_unit), 0);

    std::istringstream shared(recio_test::from_host_text(read_file("shared.txt")));
    std::map<int, int> next;  // per thread, the record number due next
    std::string line;
    int lines = 0;
    while (std::getline(shared, line)) {
        ++lines;
        std::istringstream words(line);
        std::string thread_word, record_word;
        int t = -1, i = -1;
        words >> thread_word >> t >> record_word >> i;  // " thread <t>record <i>"
        SCOPED_TRACE(line);
        EXPECT_EQ(line, " thread " + std::to_string(t) + "record " + std::to_string(i));
        EXPECT_EQ(i, next[t]);
        next[t] = i + 1;
    }
    EXPECT_EQ(lines, threads * records);
}

// A thread's statement is its own: a statement in progress on one thread neither
// refuses nor disturbs another thread's statements and OPEN, and each end ends only
// its own thread's statement.
TEST_F(ThreadsTest, AStatementInProgressBelongsToItsThread) {
    ASSERT_EQ(open_file(shared_unit, "main.txt"), 0);
    cilist list{1, shared_unit, 0, nullptr, 0};
    ASSERT_EQ(s_wsle(&list), 0);
    const int32_t integer = 3;
    const int32_t one = 1;
    int32_t first = 1;
    ASSERT_EQ(do_lio(&integer, &one, &first, 4), 0);

    std::string other;
    std::thread([&other] {
        // No statement is in progress here: an end has none to end, and OPEN runs.
        other += std::to_string(e_wsle()) + " ";
        other += std::to_string(open_file(first_own_unit, "other.txt")) + " ";
        cilist own{1, first_own_unit, 0, nullptr, 0};
        const int32_t integer_type = 3;
        const int32_t single = 1;
        int32_t value = 7;
        int32_t rc = s_wsle(&own);
        if (rc == 0) rc = do_lio(&integer_type, &single, &value, 4);
        other += std::to_string(rc) + " " + std::to_string(e_wsle()) + " ";
        other += std::to_string(close_file(first_own_unit));
    }).join();
    EXPECT_EQ(other, "109 0 0 0 0");

    int32_t second = 2;
    EXPECT_EQ(do_lio(&integer, &one, &second, 4), 0);
    EXPECT_EQ(e_wsle(), 0);
    ASSERT_EQ(close_file(shared_unit), 0);
    EXPECT_EQ(recio_test::from_host_text(read_file("main.txt")), " 1 2\n");
    EXPECT_EQ(recio_test::from_host_text(read_file("other.txt")), " 7\n");
}


// Records longer than the record buffer, written and read in subrecords, and namelist
// reads, on several threads at once: what such a statement keeps between its items
// belongs to its own thread.
std::vector<std::string> run_long_records_thread(int t) {
    std::vector<std::string> failures;
    const int32_t own = first_own_unit + t;
    const std::string name = "long" + std::to_string(t) + ".bin";
    recio_open o{};
    o.size = sizeof o;
    o.err = 1;
    o.unit = own;
    o.file = name.c_str();
    o.filelen = static_cast<int32_t>(name.size());
    o.status = "replace";
    o.form = "unformatted";
    o.subrecord = 4096 + 8 * t;  // each thread's records split at other places
    if (recio_open_unit(&o) != 0) return {"open"};
    std::vector<int32_t> values(100000), back(values.size());
    const int32_t count = static_cast<int32_t>(values.size());
    cilist list{1, own, 1, nullptr, 0};
    for (int round = 0; round < 20; ++round) {
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int32_t>(i) * (t + 1) + round;
        alist rewind{1, own};
        if (f_rew(&rewind) != 0) failures.push_back("rewind");
        if (s_wsue(&list) != 0 || do_uio(&count, values.data(), 4) != 0 || e_wsue() != 0)
            failures.push_back("write " + std::to_string(round));
        if (f_rew(&rewind) != 0) failures.push_back("rewind");
        // Read in two items, so that the record is taken as its items come.
        const int32_t half = count / 2;
        if (s_rsue(&list) != 0 || do_uio(&half, back.data(), 4) != 0 ||
            do_uio(&half, back.data() + half, 4) != 0 || e_rsue() != 0 || back != values)
            failures.push_back("read " + std::to_string(round));

        // A namelist read whose value fails: under err it comes back as its code.
        char text[] = "&G N=1 M=x /";
        int32_t n = 0, m = 0;
        const recio_nlvar vars[2] = {{"N", &n, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
                                     {"M", &m, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr}};
        const recio_namelist group{"G", vars, 2};
        icilist in{t % 2, text, 1, nullptr, static_cast<int32_t>(sizeof text - 1), 1};
        if (t % 2 == 1 && s_rsni(&in, &group) != 112) failures.push_back("namelist " + std::to_string(round));
        if (t % 2 == 0) {
            char good[] = "&G N=1 M=2 /";
            icilist ok{0, good, 1, nullptr, static_cast<int32_t>(sizeof good - 1), 1};
            if (s_rsni(&ok, &group) != 0 || n != 1 || m != 2) failures.push_back("namelist " + std::to_string(round));
        }
    }
    if (close_file(own) != 0) failures.push_back("close");
    return failures;
}

TEST_F(ThreadsTest, LongUnformattedRecordsAndNamelistReads) {
    constexpr int long_threads = 4;
    std::vector<std::vector<std::string>> failures(long_threads);
    std::vector<std::thread> running;
    for (int t = 0; t < long_threads; ++t)
        running.emplace_back([t, &failures] { failures[t] = run_long_records_thread(t); });
    for (std::thread &thread : running) thread.join();
    for (int t = 0; t < long_threads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        EXPECT_EQ(failures[t], std::vector<std::string>{});
    }
}

}  // namespace
