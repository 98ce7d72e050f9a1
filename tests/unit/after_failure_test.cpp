// Once an operation of a statement has returned a nonzero code (err and end set), the
// statement is over: its later items and its end do nothing and return that same code,
// and the next statement starts where the failure left the unit.
#include <gtest/gtest.h>

#include <cstdint>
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
    EXPECT_EQ(read_text("out.txt"), "\n") << "only the edited write ends its record";
}

}  // namespace
