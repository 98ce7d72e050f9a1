// Statements on internal files: numbers to text and back in a program's own area.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "channels/record_limit.h"
#include "internal/internal_file.h"
#include "internal_file_support.h"
#include "layer_fixture.h"
#include "recio.h"

namespace {

using recio_test::LayerTest;
using namespace recio_test::internal;

class InternalFileTest : public LayerTest {};

// Numbers and texts written under a format into a record of 20 characters, and read
// back: the numbers by a free-format read, the texts under the same format.
TEST_F(InternalFileTest, EditedWriteAndReadBack) {
    {
        guarded_area a(20, 1);
        icilist w = a.list("(I8,F12.4)");
        int32_t i = -1234;
        double x = 3.14159;
        ASSERT_EQ(s_wsfi(&w), 0);
        EXPECT_EQ(fio(i), 0);
        EXPECT_EQ(fio(x), 0);
        EXPECT_EQ(e_wsfi(), 0);
        EXPECT_EQ(a.records(), "   -1234      3.1416");
        int32_t j = 0;
        double y = 0;
        icilist r = a.list(nullptr);
        ASSERT_EQ(s_rsli(&r), 0);
        EXPECT_EQ(lio(j), 0);
        EXPECT_EQ(lio(y), 0);
        EXPECT_EQ(e_rsli(), 0);
        EXPECT_EQ(j, -1234);
        EXPECT_EQ(y, 3.1416);
        EXPECT_TRUE(a.guards_intact());
    }
    {
        guarded_area a(20, 1);
        icilist w = a.list("(A3,1X,A5,T15,A2)");
        std::string s = "abc", t = "hello", u = "yz";
        ASSERT_EQ(s_wsfi(&w), 0);
        fio(s);
        fio(t);
        fio(u);
        EXPECT_EQ(e_wsfi(), 0);
        EXPECT_EQ(a.records(), "abc hello     yz    ");
        std::string s2(3, '?'), t2(5, '?'), u2(2, '?');
        ASSERT_EQ(s_rsfi(&w), 0);
        fio(s2);
        fio(t2);
        fio(u2);
        EXPECT_EQ(e_rsfi(), 0);
        EXPECT_EQ(s2 + t2 + u2, "abchelloyz");
    }
}

// Each edit writes one value into a record of 20 characters and reads it back under
// the same format, bit for bit.
TEST_F(InternalFileTest, EveryEditToTextAndBack) {
    const struct {
        const char *format;
        double real;      // the value of a real edit
        int32_t integer;  // the value of I or L (nonzero: true)
        const char *text;
    } rows[] = {
        {"(I20)", 0, -2147483647, "         -2147483647"},
        {"(F20.6)", 1.5, 0, "            1.500000"},
        {"(E20.12)", 0.1, 0, "  0.100000000000E+00"},
        {"(ES20.3)", 12350, 0, "           1.235E+04"},
        {"(G20.6)", 12345.5, 0, "         12345.5    "},
        {"(L20)", 0, 1, "                   T"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.format);
        guarded_area a(20, 1);
        icilist w = a.list(row.format, 1);
        const bool real = row.format[1] == 'F' || row.format[1] == 'E' || row.format[1] == 'G';
        double x = row.real;
        int32_t k = row.integer;
        const int32_t start = s_wsfi(&w);
        const int32_t item = real ? fio(x) : fio(k);
        const int32_t end = e_wsfi();
        if (row.text == nullptr) {
            EXPECT_NE(start == 0 ? item : start, 0);
            EXPECT_TRUE(a.guards_intact());
            continue;
        }
        EXPECT_EQ(start, 0);
        EXPECT_EQ(item, 0);
        EXPECT_EQ(end, 0);
        EXPECT_EQ(a.records(), row.text);
        double y = -1;
        int32_t j = -1;
        icilist r = a.list(row.format, 1);
        ASSERT_EQ(s_rsfi(&r), 0);
        EXPECT_EQ(real ? fio(y) : fio(j), 0);
        EXPECT_EQ(e_rsfi(), 0);
        if (real) {
            EXPECT_EQ(y, row.real);
        } else {
            EXPECT_EQ(j, row.integer);
        }
        EXPECT_TRUE(a.guards_intact());
    }
}

// Every record the statement writes is blank to its end; records it does not reach,
// and the bytes around the area, stay as they were.
TEST_F(InternalFileTest, RecordsArePaddedAndOthersLeftAlone) {
    guarded_area a(6, 4);
    icilist w = a.list("(I3)");
    int32_t v[2] = {1, 22};
    ASSERT_EQ(s_wsfi(&w), 0);
    EXPECT_EQ(do_fio(&one, &v[0], 4), 0);
    EXPECT_EQ(do_fio(&one, &v[1], 4), 0);  // reversion: the next record
    EXPECT_EQ(e_wsfi(), 0);
    EXPECT_EQ(a.records(), "  1    22   ............");

    guarded_area b(6, 3);
    icilist s = b.list("('x'/)");
    ASSERT_EQ(s_wsfi(&s), 0);
    EXPECT_EQ(e_wsfi(), 0);
    EXPECT_EQ(b.records(), "x           ......");  // the slash ends the first record, the end the second
    EXPECT_TRUE(a.guards_intact() && b.guards_intact());
}

// A record longer than the longest record the layer writes: a field at its start goes
// there and the rest is filled with blanks; a field past the limit is 110 at once.
TEST_F(InternalFileTest, RecordsBeyondTheRecordLimit) {
    const int32_t reclen = recio::record_limit + 100;
    guarded_area a(reclen, 2);
    icilist w = a.list("(I3/TR262143,I3)", 1);
    int32_t v = 7;
    ASSERT_EQ(s_wsfi(&w), 0);
    EXPECT_EQ(fio(v), 0);
    EXPECT_EQ(fio(v), 110);
    EXPECT_EQ(e_wsfi(), 110);
    const std::string first = a.record(0), second = a.record(1);
    EXPECT_EQ(first.substr(0, 3), "  7");
    EXPECT_EQ(first.find_first_not_of(' ', 3), std::string::npos);
    // The failed record keeps the blanks of its move, and nothing after them.
    EXPECT_EQ(second.find_first_not_of(' '), std::size_t{262143});
    EXPECT_EQ(second.find_first_not_of('.', 262143), std::string::npos);
    EXPECT_TRUE(a.guards_intact());
}

// Free format: a record is a line of reclen characters; an item that does not fit
// goes whole to the next record, with the leading blank of a record; a read takes
// values across records.
TEST_F(InternalFileTest, FreeFormatWrapsAcrossRecords) {
    guarded_area a(12, 3);
    icilist w = a.list(nullptr);
    int32_t i = 1234567, j = -7654321, k = 42;
    std::string t = "abc";
    ASSERT_EQ(s_wsli(&w), 0);
    EXPECT_EQ(lio(i), 0);
    EXPECT_EQ(lio(j), 0);  // the sign counts: " -7654321" does not fit after " 1234567"
    EXPECT_EQ(lio(k), 0);  // exactly fills the record
    EXPECT_EQ(lio(t), 0);
    EXPECT_EQ(e_wsli(), 0);
    EXPECT_EQ(a.records(), " 1234567    "
                           " -7654321 42"
                           " abc        ");
    EXPECT_TRUE(a.guards_intact());

    int32_t back[3] = {};
    icilist r = a.list(nullptr);
    ASSERT_EQ(s_rsli(&r), 0);
    for (int32_t &v : back) EXPECT_EQ(lio(v), 0);
    EXPECT_EQ(e_rsli(), 0);
    EXPECT_EQ(back[0], i);
    EXPECT_EQ(back[1], j);
    EXPECT_EQ(back[2], k);
}

TEST_F(InternalFileTest, FreeFormatReadEndsAtSlash) {
    guarded_area a(8, 2);
    a.set_records("1 2 / 3 4       ");
    int32_t v[3] = {0, 0, 99};
    icilist r = a.list(nullptr);
    ASSERT_EQ(s_rsli(&r), 0);
    for (int32_t &x : v) EXPECT_EQ(lio(x), 0);
    EXPECT_EQ(e_rsli(), 0);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 99);
}

// Edited input past a record's end reads blanks; past the last record it meets end of file.
TEST_F(InternalFileTest, EditedReadPastRecordAndArea) {
    guarded_area a(6, 1);
    a.set_records("abcdef");
    std::string s(4, '?'), t(8, '?');
    icilist r = a.list("(A4,A8)");
    ASSERT_EQ(s_rsfi(&r), 0);
    EXPECT_EQ(fio(s), 0);
    EXPECT_EQ(fio(t), 0);
    EXPECT_EQ(e_rsfi(), 0);
    EXPECT_EQ(s, "abcd");
    EXPECT_EQ(t, "ef      ");

    icilist past = a.list("(A4/A4)", 0, 1);
    ASSERT_EQ(s_rsfi(&past), 0);
    EXPECT_EQ(fio(s), 0);
    EXPECT_EQ(fio(t), -1);
    EXPECT_EQ(e_rsfi(), -1);  // the end of a failed statement returns its code again

    int32_t v[2] = {};
    icilist list = a.list(nullptr, 0, 1);
    a.set_records("7     ");
    ASSERT_EQ(s_rsli(&list), 0);
    EXPECT_EQ(lio(v[0]), 0);
    EXPECT_EQ(lio(v[1]), -1);
    EXPECT_EQ(e_rsli(), -1);
    EXPECT_EQ(v[0], 7);
    // The layer is idle again: the next statement starts.
    ASSERT_EQ(s_rsli(&list), 0);
    EXPECT_EQ(e_rsli(), 0);
}

// Every failure with err set: the code comes back (and in errno), nothing is written
// outside the area, later items and the end do nothing, and the next statement runs.
TEST_F(InternalFileTest, ErrorsWithErrSet) {
    struct failure {
        const char *what;
        int32_t reclen, recnum;
        std::function<int32_t(guarded_area &)> run;  // the code of the statement
        int32_t code;
    };
    auto edited = [](const char *format, int items) {
        return [format, items](guarded_area &a) {
            icilist w = a.list(format, 1);
            int32_t rc = s_wsfi(&w);
            for (int32_t i = 0, v = 12345; i < items && rc == 0; ++i) rc = fio(v);
            const int32_t end = e_wsfi();
            return rc != 0 ? rc : end;
        };
    };
    auto free_format = [](int items) {
        return [items](guarded_area &a) {
            icilist w = a.list(nullptr, 1);
            int32_t rc = s_wsli(&w);
            for (int32_t i = 0, v = 12345; i < items && rc == 0; ++i) rc = lio(v);
            const int32_t end = e_wsli();
            return rc != 0 ? rc : end;
        };
    };
    auto start = [](int32_t (*s)(icilist *), int32_t (*e)(), bool null_area, const char *format) {
        return [=](guarded_area &a) {
            icilist l = a.list(format, 1);
            if (null_area) l.area = nullptr;
            const int32_t rc = s(&l);
            EXPECT_EQ(e(), rc);
            return rc;
        };
    };
    const failure cases[] = {
        {"an edit longer than the record", 6, 2, edited("(I7)", 1), 110},
        {"a literal longer than the record", 4, 2, edited("('hello')", 0), 110},
        {"items beyond the record", 10, 1, edited("(2I5,I1)", 3), 110},
        {"a slash past the last record", 6, 1, edited("(I5/I5)", 2), 110},
        {"a slash at the end past the last record", 6, 1, edited("(I5/)", 1), 110},
        {"an empty text ending the statement past the last record", 6, 1,
         [](guarded_area &a) {
             icilist w = a.list("(I5/A)", 1);
             int32_t v = 12345;
             std::string empty;
             int32_t rc = s_wsfi(&w);
             if (rc == 0) rc = fio(v);
             if (rc == 0) rc = fio(empty);  // places nothing, so only the end fails
             const int32_t end = e_wsfi();
             return rc != 0 ? rc : end;
         },
         110},
        {"a reversion past the last record", 6, 2, edited("(I5)", 3), 110},
        {"a tab past the record", 6, 1, edited("(T8,I1)", 1), 110},
        {"free format past the last record", 12, 2, free_format(5), 110},
        {"a record length of zero", 0, 2, start(s_wsfi, e_wsfi, false, "(I2)"), recio::bad_internal_file},
        {"no record", 4, 0, start(s_rsfi, e_rsfi, false, "(I2)"), recio::bad_internal_file},
        {"no area, free write", 4, 1, start(s_wsli, e_wsli, true, nullptr), recio::bad_internal_file},
        {"no area, free read", 4, 1, start(s_rsli, e_rsli, true, nullptr), recio::bad_internal_file},
        {"no format", 4, 1, start(s_wsfi, e_wsfi, false, nullptr), 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        guarded_area a(c.reclen, c.recnum);
        errno = 0;
        EXPECT_EQ(c.run(a), c.code);
        EXPECT_EQ(errno, c.code);
        EXPECT_TRUE(a.guards_intact());
        int32_t v = 5;
        EXPECT_EQ(do_fio(&one, &v, 4), 109);  // the statement has ended: no statement in progress
        guarded_area next(4, 1);
        icilist w = next.list("(I4)");
        ASSERT_EQ(s_wsfi(&w), 0);
        EXPECT_EQ(fio(v), 0);
        EXPECT_EQ(e_wsfi(), 0);
        EXPECT_EQ(next.records(), "   5");
    }
}

// A statement under the same format text reuses its parse; a text changed in place,
// or a long one between, is parsed anew.
TEST_F(InternalFileTest, FormatTextChangedInPlace) {
    char format[] = "(I3)";
    const std::string long_format = "(" + std::string(70, ' ') + "I2)";
    const struct {
        const char *text;
        const char *record;
    } steps[] = {{"(I3)", " 42   "}, {"(I3)", " 42   "}, {"(I5)", "   42 "},
                 {nullptr, "42    "}, {"(I5)", "   42 "}, {"(I4)", "  42  "}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.text != nullptr ? step.text : "long");
        if (step.text != nullptr) std::memcpy(format, step.text, sizeof format);
        guarded_area a(6, 1);
        icilist w = a.list(step.text != nullptr ? format : long_format.c_str());
        int32_t v = 42;
        ASSERT_EQ(s_wsfi(&w), 0);
        fio(v);
        EXPECT_EQ(e_wsfi(), 0);
        EXPECT_EQ(a.records(), step.record);
    }
}

// Internal writes between records of unit 6 change neither: the console gets its own
// records only and the area its own characters, also when the internal write fails
// (the area keeps what its items placed before the failure).
TEST_F(InternalFileTest, BesideConsoleOutput) {
    static cilist console{0, 6, 0, "(A4,I3)", 0};
    auto console_record = [](std::string word, int32_t n) {
        ASSERT_EQ(s_wsfe(&console), 0);
        fio(word);
        fio(n);
        EXPECT_EQ(e_wsfe(), 0);
    };
    guarded_area a(10, 1);
    testing::internal::CaptureStdout();
    console_record("unit", 6);
    icilist failing = a.list("(A5,I9)", 1);
    std::string hello = "hello";
    int32_t n = 1;
    ASSERT_EQ(s_wsfi(&failing), 0);
    EXPECT_EQ(fio(hello), 0);
    EXPECT_EQ(fio(n), 110);
    EXPECT_EQ(e_wsfi(), 110);
    EXPECT_EQ(a.records(), "hello.....") << "the failed record is neither ended nor padded";
    console_record("next", 7);
    icilist w = a.list("(I3,A4)");
    ASSERT_EQ(s_wsfi(&w), 0);
    n = 42;
    fio(n);
    fio(hello);
    EXPECT_EQ(e_wsfi(), 0);
    console_record("last", 8);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "unit  6\nnext  7\nlast  8\n");
    EXPECT_EQ(a.records(), " 42hell   ");
    EXPECT_TRUE(a.guards_intact());
}

}  // namespace
