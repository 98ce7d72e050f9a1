// Once an operation of a statement has returned a nonzero code (err and end set), the
// statement is over: its later items and its end do nothing and return that same code,
// and the next statement starts where the failure left the unit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "layer_fixture.h"
#include "recio.h"

namespace {

constexpr int32_t one = 1;
constexpr int32_t integer_type = RECIO_TYPE_INTEGER;
constexpr int32_t text_type = RECIO_TYPE_TEXT;

class AfterFailureTest : public recio_test::LayerTest {
protected:
    // The edited write start of the list: direct when it names a record.
    static int32_t s_wsfe_or_wdfe(cilist *list) {
        return list->rec > 0 ? s_wdfe(list) : s_wsfe(list);
    }
    static int32_t open_unit(int32_t unit, const char *name, const char *form = nullptr) {
        olist o{1, unit, name, static_cast<int32_t>(std::strlen(name)), "unknown", nullptr, form, 0, nullptr};
        return f_open(&o);
    }
    static int32_t close_unit(int32_t unit) {
        cllist c{1, unit, nullptr};
        return f_clos(&c);
    }
    // The first line of the next free-format read of text on the unit.
    static std::string next_line(int32_t unit) {
        static cilist list;
        list = cilist{1, unit, 1, "(A10)", 0};
        std::string text(10, '?');
        if (s_rsfe(&list) != 0) return "<start failed>";
        do_fio(&one, text.data(), 10);
        e_rsfe();
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

// Each statement kind fails at an item; a second item and the end give the same code.
TEST_F(AfterFailureTest, LaterOperationsReturnTheFailuresCode) {
    int32_t k = 0;
    std::string huge_text(1, 'x');
    const struct {
        const char *kind;
        std::function<int32_t()> start;
        std::function<int32_t()> item;
        std::function<int32_t()> end;
    } cases[] = {
        {"free-format read", [] { static cilist l{1, 10, 1, nullptr, 0}; return s_rsle(&l); },
         [&] { return do_lio(&integer_type, &one, &k, 4); }, [] { return e_rsle(); }},
        {"edited read", [] { static cilist l{1, 10, 1, "(I3)", 0}; return s_rsfe(&l); },
         [&] { return do_fio(&one, &k, 4); }, [] { return e_rsfe(); }},
        {"free-format write", [] { static cilist l{1, 20, 0, nullptr, 0}; return s_wsle(&l); },
         [&] { return do_lio(&text_type, &one, huge_text.data(), INT32_MAX); }, [] { return e_wsle(); }},
        {"edited write", [] { static cilist l{1, 20, 0, "(I2147483647)", 0}; return s_wsfe(&l); },
         [&] { return do_fio(&one, &k, 4); }, [] { return e_wsfe(); }},
        {"unformatted read", [] { static cilist l{1, 30, 1, nullptr, 0}; return s_rsue(&l); },
         [&] {
             char bytes[64];
             return do_uio(&one, bytes, sizeof bytes);
         },
         [] { return e_rsue(); }},
    };
    write_file("in.txt", "abc\nnot a number\nthird\nfourth\nfifth\n");
    ASSERT_EQ(open_unit(10, "in.txt"), 0);
    ASSERT_EQ(open_unit(20, "out.txt"), 0);
    // An unformatted record of 4 bytes, written byte by byte.
    write_file("raw.bin", std::string("\x04\0\0\0" "abcd" "\x04\0\0\0", 12));
    ASSERT_EQ(open_unit(30, "raw.bin", "unformatted"), 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(c.start(), 0);
        const int32_t code = c.item();
        EXPECT_NE(code, 0);
        EXPECT_EQ(c.item(), code);
        EXPECT_EQ(c.end(), code);
        EXPECT_EQ(c.end(), 109) << "a second end has no statement";
    }
    // Each failed read passed over its own record once: the next line is the third.
    EXPECT_EQ(next_line(10), "third");
    EXPECT_EQ(close_unit(20), 0);
    EXPECT_EQ(read_text("out.txt"), "") << "a failed write leaves no record";
}

// A write that fails leaves nothing of the record it was making, on a file, on the
// console and on a direct unit; the records it ended before stay.
TEST_F(AfterFailureTest, AFailedWriteLeavesNoPartOfItsRecord) {
    olist direct{1, 40, "direct.txt", 10, "replace", "direct", "formatted", 12, nullptr};
    olist sequential{1, 20, "out.txt", 7, "replace", nullptr, nullptr, 0, nullptr};
    const struct {
        const char *what;
        int32_t unit;
        int32_t rec;
        const char *format;
        int32_t failing_item;  // 1 or 2
        int32_t code;
        const char *file;  // what the unit's file holds afterwards; nullptr: the console
        std::string written;
    } cases[] = {
        {"a move before the record's start", 20, 0, "(A3,T0,I2)", 2, 110, "out.txt", ""},
        {"the second record", 20, 0, "(A3/T0,I2)", 2, 110, "out.txt", "abc\n"},
        {"a field past the record limit", 20, 0, "(I2147483647)", 1, 110, "out.txt", ""},
        {"the console", 6, 0, "(A3,T0,I2)", 2, 110, nullptr, ""},
        {"a direct record", 40, 1, "(A3,T0,I2)", 2, 110, "direct.txt", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        static cilist list;
        list = cilist{1, c.unit, 0, c.format, c.rec};
        std::string text = "abc";
        int32_t k = 42;
        if (c.file == nullptr) {
            testing::internal::CaptureStdout();
        } else {
            ASSERT_EQ(f_open(c.unit == 40 ? &direct : &sequential), 0);
        }
        ASSERT_EQ(s_wsfe_or_wdfe(&list), 0);
        EXPECT_EQ(do_fio(&one, c.failing_item == 1 ? static_cast<void *>(&k) : text.data(),
                         c.failing_item == 1 ? 4 : 3),
                  c.failing_item == 1 ? c.code : 0);
        if (c.failing_item == 2) {
            EXPECT_EQ(do_fio(&one, &k, 4), c.code);
        }
        EXPECT_EQ(list.rec > 0 ? e_wdfe() : e_wsfe(), c.code);
        if (c.file == nullptr) {
            std::fflush(stdout);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.written);
        } else {
            EXPECT_EQ(close_unit(c.unit), 0);
            EXPECT_EQ(read_text(c.file), c.written);
        }
    }
}

// A start that fails is the code of every later operation of its statement, whatever
// its kind; the second end finds no statement.
TEST_F(AfterFailureTest, AFailedStartIsTheCodeOfItsItemsAndEnd) {
    olist direct{1, 40, "direct.txt", 10, "unknown", "direct", "formatted", 12, nullptr};
    ASSERT_EQ(f_open(&direct), 0);
    olist raw{1, 41, "raw.bin", 7, "unknown", "direct", "unformatted", 12, nullptr};
    ASSERT_EQ(f_open(&raw), 0);
    static cilist list;
    static icilist internal;
    int32_t k = 0;
    auto fio = [&] { return do_fio(&one, &k, 4); };
    auto lio = [&] { return do_lio(&integer_type, &one, &k, 4); };
    auto uio = [&] { return do_uio(&one, &k, 4); };
    const struct {
        const char *what;
        std::function<int32_t()> start, item, end;
        int32_t code;
    } cases[] = {
        {"free-format write, unit 100",
         [] {
             list = {1, 100, 0, nullptr, 0};
             return s_wsle(&list);
         },
         lio, e_wsle, 101},
        {"edited read without a format",
         [] {
             list = {1, 6, 1, nullptr, 0};
             return s_rsfe(&list);
         },
         fio, e_rsfe, 100},
        {"edited direct write, record 0",
         [] {
             list = {1, 40, 0, "(I4)", 0};
             return s_wdfe(&list);
         },
         fio, e_wdfe, 130},
        {"edited direct read, record -1",
         [] {
             list = {1, 40, 1, "(I4)", -1};
             return s_rdfe(&list);
         },
         fio, e_rdfe, 130},
        {"edited direct write on an unformatted unit",
         [] {
             list = {1, 41, 0, "(I4)", 1};
             return s_wdfe(&list);
         },
         fio, e_wdfe, 102},
        {"unformatted direct read, record 0",
         [] {
             list = {1, 41, 1, nullptr, 0};
             return s_rdue(&list);
         },
         uio, e_rdue, 130},
        {"internal write without an area",
         [] {
             internal = {1, nullptr, 0, "(I4)", 4, 1};
             return s_wsfi(&internal);
         },
         fio, e_wsfi, 123},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.start(), c.code);
        EXPECT_EQ(c.item(), c.code);
        EXPECT_EQ(c.item(), c.code);
        EXPECT_EQ(c.end(), c.code);
        EXPECT_EQ(c.end(), 109);
    }
}

}  // namespace
