// Calls that do not fit the statement in progress: items and ends of another kind,
// items that a format cannot place, and items or control lists that are missing or
// have a length their type or edit cannot have.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "layer_fixture.h"
#include "recio.h"

namespace {

// Counts and type codes go to the item calls by address, so these constants need storage that a
// pointer can name; literals would not do.
constexpr int32_t one = 1;
constexpr int32_t zero = 0;
constexpr int32_t integer_type = RECIO_TYPE_INTEGER;

// Adds to the layer fixture an OPEN and a CLOSE that set the err flag, so a failure comes back as
// a code that a test can compare.
class StatementCallsTest : public recio_test::LayerTest {
protected:
    // A null access or form and a recl of 0 leave those specifiers out. The status "unknown" lets
    // one helper serve both the input files a test has written beforehand and the output files it
    // has not.
    static int32_t open_unit(int32_t unit, const char *name, const char *access = nullptr,
                             const char *form = nullptr, int32_t recl = 0) {
        olist o{1,    unit, name,   static_cast<int32_t>(std::strlen(name)), "unknown", access,
                form, recl, nullptr};
        return f_open(&o);
    }
    // The tests close an output unit before they read its file back, so that what they compare is
    // the finished file.
    static int32_t close_unit(int32_t unit) {
        cllist c{1, unit, nullptr};
        return f_clos(&c);
    }
};

// Every item and end operation of another kind than the statement in progress is
// refused with 117 and leaves the statement as it was: its own item and end then
// complete it as if nothing had come between.
TEST_F(StatementCallsTest, CallsOfAnotherKindAreRefusedAndTheStatementGoesOn) {
    // All three item lambdas share k by reference: a write takes its value from here, and a read
    // stores here.
    int32_t k = 0;
    // Keyed by name, so that a case can pick out its own item and end and the loop can offer it
    // the rest. Every item call passes one element of 4 bytes, the size of k.
    const std::map<std::string, std::function<int32_t()>> operations = {
        {"do_lio", [&] { return do_lio(&integer_type, &one, &k, 4); }},
        {"do_fio", [&] { return do_fio(&one, &k, 4); }},
        {"do_uio", [&] { return do_uio(&one, &k, 4); }},
        {"e_wsle", e_wsle},
        {"e_rsle", e_rsle},
        {"e_wsfe", e_wsfe},
        {"e_rsfe", e_rsfe},
        {"e_wdfe", e_wdfe},
        {"e_rdfe", e_rdfe},
        {"e_wsue", e_wsue},
        {"e_rsue", e_rsue},
        {"e_wdue", e_wdue},
        {"e_rdue", e_rdue},
        {"e_wsfi", e_wsfi},
        {"e_rsfi", e_rsfi},
        {"e_wsli", e_wsli},
        {"e_rsli", e_rsli},
    };
    // The record suits both kinds of read: free format finds the 5 between blanks, and I3 takes
    // exactly its three columns. Each read case has a file of its own, so neither depends on how
    // far the other has read.
    write_file("in.txt", "  5\n");
    write_file("in2.txt", "  5\n");
    ASSERT_EQ(open_unit(20, "list.txt"), 0);
    ASSERT_EQ(open_unit(21, "edited.txt"), 0);
    ASSERT_EQ(open_unit(22, "in.txt"), 0);
    ASSERT_EQ(open_unit(23, "in2.txt"), 0);
    ASSERT_EQ(open_unit(30, "raw.bin", nullptr, "unformatted"), 0);
    // The record lengths fit one item exactly: 3 characters for I3 here, and the 4 bytes of k on
    // unit 41.
    ASSERT_EQ(open_unit(40, "direct.txt", "direct", "formatted", 3), 0);
    ASSERT_EQ(open_unit(41, "direct.bin", "direct", "unformatted", 4), 0);
    // The dots show which characters an internal write has touched. The area serves either as two
    // records of 4 or as one of 8; the ninth character is only the string's terminator.
    char area[9] = "........";
    // Being static, the lists can be named in lambdas that capture nothing, and they still exist
    // when the item and end calls run after the start lambda has returned.
    static cilist list;
    static icilist internal;
    // Returns a function to be called once the statement has ended: it closes the unit, then reads
    // the file. Unit and name are captured by value because the parameters are gone by then.
    auto file = [&](int32_t unit, const char *name) {
        return [this, unit, name] {
            close_unit(unit);
            return read_text(name);
        };
    };
    auto value = [&] { return std::to_string(k); };
    auto records = [&] { return std::string(area, 8); };
    // The order of the cases matters. The direct reads expect the 8 and the 6 that the cases
    // before them wrote, and the internal reads take what the internal writes left in area. The
    // direct writes have an empty result and an empty want, since the read that follows checks
    // them.
    const struct {
        const char *what;
        std::function<int32_t()> start;
        const char *item, *end;
        int32_t k;
        std::function<std::string()> result;
        std::string want;
    } cases[] = {
        {"free-format write",
         [] {
             list = {1, 20, 0, nullptr, 0};
             return s_wsle(&list);
         },
         "do_lio", "e_wsle", 7, file(20, "list.txt"), " 7\n"},
        {"free-format read",
         [] {
             list = {1, 22, 1, nullptr, 0};
             return s_rsle(&list);
         },
         "do_lio", "e_rsle", 0, value, "5"},
        {"edited write",
         [] {
             list = {1, 21, 0, "(I3)", 0};
             return s_wsfe(&list);
         },
         "do_fio", "e_wsfe", 7, file(21, "edited.txt"), "  7\n"},
        {"edited read",
         [] {
             list = {1, 23, 1, "(I3)", 0};
             return s_rsfe(&list);
         },
         "do_fio", "e_rsfe", 0, value, "5"},
        {"edited direct write",
         [] {
             list = {1, 40, 0, "(I3)", 1};
             return s_wdfe(&list);
         },
         "do_fio", "e_wdfe", 8, [] { return std::string(); }, ""},
        {"edited direct read",
         [] {
             list = {1, 40, 1, "(I3)", 1};
             return s_rdfe(&list);
         },
         "do_fio", "e_rdfe", 0, value, "8"},
        {"unformatted write",
         [] {
             list = {1, 30, 0, nullptr, 0};
             return s_wsue(&list);
         },
         "do_uio", "e_wsue", 9,
         [&] {
             // The 4 bytes of k make a file of 12 bytes: the framing of an unformatted sequential
             // record adds 8.
             close_unit(30);
             return std::to_string(read_file("raw.bin").size());
         },
         "12"},
        {"unformatted direct write",
         [] {
             list = {1, 41, 0, nullptr, 2};
             return s_wdue(&list);
         },
         "do_uio", "e_wdue", 6, [] { return std::string(); }, ""},
        {"unformatted direct read",
         [] {
             list = {1, 41, 1, nullptr, 2};
             return s_rdue(&list);
         },
         "do_uio", "e_rdue", 0, value, "6"},
        {"internal edited write",
         [&] {
             // Two records of 4 characters: I3 makes "  4", a blank fills the first record, and
             // the second keeps its dots, hence "  4 ....".
             internal = {1, area, 0, "(I3)", 4, 2};
             return s_wsfi(&internal);
         },
         "do_fio", "e_wsfi", 4, records, "  4 ...."},
        {"internal edited read",
         [&] {
             // I4 covers the whole first record, "  4 ". The wanted value is 4, so the trailing
             // blank must not count as a zero, which would give 40.
             internal = {1, area, 0, "(I4)", 4, 2};
             return s_rsfi(&internal);
         },
         "do_fio", "e_rsfi", 0, value, "4"},
        {"internal free-format write",
         [&] {
             // Now one record of 8: the value takes " 3" and six blanks replace everything the
             // earlier case left.
             internal = {1, area, 0, nullptr, 8, 1};
             return s_wsli(&internal);
         },
         "do_lio", "e_wsli", 3, records, " 3      "},
        {"internal free-format read",
         [&] {
             internal = {1, area, 0, nullptr, 8, 1};
             return s_rsli(&internal);
         },
         "do_lio", "e_rsli", 0, value, "3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the item call, which writes k. The read cases set it to 0, so a right
        // result can only have come from the read.
        k = c.k;
        ASSERT_EQ(c.start(), 0);
        for (const auto &[name, call] : operations) {
            // Leaves out the two calls that belong to the statement; the other 15 of the 17 must
            // be refused.
            if (name == c.item || name == c.end) continue;
            SCOPED_TRACE(name);
            // Cleared before each call, so that the 117 found below was set by this call and not
            // by the one before.
            errno = 0;
            EXPECT_EQ(call(), 117);
            EXPECT_EQ(errno, 117);
        }
        // The statement's own item and end run only after all the refusals, so a refusal that had
        // consumed the item, moved the record or ended the statement would show here or in the
        // result.
        EXPECT_EQ(operations.at(c.item)(), 0);
        EXPECT_EQ(operations.at(c.end)(), 0);
        EXPECT_EQ(c.result(), c.want);
    }
}

// Items meeting a format that has no data edit for them fail with 100: neither the
// format nor its reversion can place them. Without items such a format is fine.
TEST_F(StatementCallsTest, ItemsMeetingAFormatWithoutDataEditsFail) {
    write_file("in.txt", "x\n");
    ASSERT_EQ(open_unit(20, "out.txt"), 0);
    ASSERT_EQ(open_unit(21, "in.txt"), 0);
    // Only the first "items" entries of item_rc are compared; the others stay zero and mean
    // nothing.
    const struct {
        const char *format;
        int32_t unit;
        int32_t items;
        int32_t item_rc[3];
        int32_t end_rc;
    } cases[] = {
        {"('hello')", 20, 3, {100, 100, 100}, 100},
        {"('hello')", 20, 0, {}, 0},
        {"(I2,(' x'))", 20, 2, {0, 100}, 100},  // the second item meets the reversion's group
        {"('x')", 21, 1, {100}, 100},
        {"()", 20, 1, {100}, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        static cilist list;
        list = cilist{1, c.unit, 1, c.format, 0};
        // The start succeeds even for "()": a format without data edits is no error until an item
        // needs one.
        ASSERT_EQ(c.unit == 20 ? s_wsfe(&list) : s_rsfe(&list), 0);
        for (int32_t i = 0; i < c.items; ++i) {
            // The items of a case are 7, 8, 9 in turn; on unit 21 k is merely the target of the
            // read.
            int32_t k = 7 + i;
            // In the first case the second and third items return 100 as well: a failed statement
            // keeps its code.
            EXPECT_EQ(do_fio(&one, &k, 4), c.item_rc[i]) << "item " << i;
        }
        // The end returns the failure again and finishes the statement, which lets the next case
        // start.
        EXPECT_EQ(c.unit == 20 ? e_wsfe() : e_rsfe(), c.end_rc);
    }
    ASSERT_EQ(close_unit(20), 0);
    // The " 7 x" comes from the third case: its first item and the literal after it reach the file
    // although its second item failed. The "hello" stands there once, though two cases have it in
    // their format.
    EXPECT_EQ(read_text("out.txt"), "hello\n 7 x\n");
}

// An item whose count or address is missing, or whose length its type code or edit
// cannot have, fails its statement with 117: the later items and the end return it.
// Lengths that fit come through, and no address is needed for no element.
TEST_F(StatementCallsTest, ItemsThatCannotBeTransferredFailWith117) {
    write_file("in.txt", "1 2 3 4 5 6 7 8 9\n");
    ASSERT_EQ(open_unit(20, "out.txt"), 0);
    ASSERT_EQ(open_unit(30, "raw.bin", nullptr, "unformatted"), 0);
    // Large and aligned enough for the longest item here, 16 bytes, so that one zeroed area can
    // pass as any of the types.
    alignas(16) char element[32] = {};
    static cilist list;
    auto list_write = [] {
        list = {1, 20, 0, nullptr, 0};
        return s_wsle(&list);
    };
    // Opens the file afresh for each case, because it has a single record and a second read would
    // find no more. On first use unit 21 is not open yet, so the result of the close is ignored.
    auto list_read = [this] {
        close_unit(21);
        open_unit(21, "in.txt");
        list = {1, 21, 1, nullptr, 0};
        return s_rsle(&list);
    };
    // Builds a start function for a given format. Only the pointer is kept, which is enough
    // because the cases pass string literals.
    auto edited_write = [](const char *format) {
        return [format] {
            list = {1, 20, 0, format, 0};
            return s_wsfe(&list);
        };
    };
    auto raw_write = [] {
        list = {1, 30, 0, nullptr, 0};
        return s_wsue(&list);
    };
    // Type and length are copied into the function it returns, since do_lio is given the address
    // of the type when the case runs, long after this call.
    auto lio = [&](int32_t type, int32_t length) {
        return [&element, type, length] { return do_lio(&type, &one, element, length); };
    };
    auto fio = [&](int32_t length) {
        return [&element, length] { return do_fio(&one, element, length); };
    };
    // The code is what both the item and the end must return; 0 marks the combinations that are
    // accepted.
    const struct {
        const char *what;
        std::function<int32_t()> start, item, end;
        int32_t code;
    } cases[] = {
        {"an integer of 8 bytes as type 3", list_write, lio(RECIO_TYPE_INTEGER, 8), e_wsle, 117},
        {"a float as a double", list_write, lio(RECIO_TYPE_DOUBLE, 4), e_wsle, 117},
        {"a double as a float", list_write, lio(RECIO_TYPE_REAL, 8), e_wsle, 117},
        {"a complex of 16 bytes as type 6", list_write, lio(RECIO_TYPE_COMPLEX, 16), e_wsle, 117},
        {"a logical of 4 bytes as type 12", list_write, lio(RECIO_TYPE_LOGICAL1, 4), e_wsle, 117},
        {"a text of negative length", list_write, lio(RECIO_TYPE_TEXT, -1), e_wsle, 117},
        {"a type code of none", list_write, lio(10, 4), e_wsle, 117},
        {"a read into 2 bytes as type 3", list_read, lio(RECIO_TYPE_INTEGER, 2), e_rsle, 117},
        {"a complex of 16 bytes as type 7", list_write, lio(RECIO_TYPE_DOUBLE_COMPLEX, 16), e_wsle,
         0},
        {"a double read as type 5", list_read, lio(RECIO_TYPE_DOUBLE, 8), e_rsle, 0},
        {"no type", list_write, [&] { return do_lio(nullptr, &one, element, 4); }, e_wsle, 117},
        {"no count", list_write, [&] { return do_lio(&integer_type, nullptr, element, 4); }, e_wsle,
         117},
        {"no address", list_read, [] { return do_lio(&integer_type, &one, nullptr, 4); }, e_rsle,
         117},
        {"no address for no element", list_write,
         [] { return do_lio(&integer_type, &zero, nullptr, 4); }, e_wsle, 0},
        {"I of 3 bytes", edited_write("(I5)"), fio(3), e_wsfe, 117},
        {"I of 0 bytes", edited_write("(I5)"), fio(0), e_wsfe, 117},
        {"F of 2 bytes", edited_write("(F5.1)"), fio(2), e_wsfe, 117},
        {"ES of 2 bytes", edited_write("(ES9.1)"), fio(2), e_wsfe, 117},
        {"EN of 1 byte", edited_write("(EN9.1)"), fio(1), e_wsfe, 117},
        {"F0 of 2 bytes", edited_write("(F0.1)"), fio(2), e_wsfe, 117},
        {"B of 3 bytes", edited_write("(B9)"), fio(3), e_wsfe, 117},
        {"G0 of 2 bytes, as I0", edited_write("(G0)"), fio(2), e_wsfe, 0},
        {"A of negative length", edited_write("(A)"), fio(-4), e_wsfe, 117},
        {"I of 16 bytes", edited_write("(I5)"), fio(16), e_wsfe, 0},
        {"F of 16 bytes", edited_write("(F5.1)"), fio(16), e_wsfe, 0},
        {"I of 1 byte", edited_write("(I5)"), fio(1), e_wsfe, 0},
        {"edited, no count", edited_write("(I5)"), [&] { return do_fio(nullptr, element, 4); },
         e_wsfe, 117},
        {"edited, no address", edited_write("(I5)"), [] { return do_fio(&one, nullptr, 4); },
         e_wsfe, 117},
        {"edited, no address for no element", edited_write("(I5)"),
         [] { return do_fio(&zero, nullptr, 4); }, e_wsfe, 0},
        {"unformatted, no count", raw_write, [&] { return do_uio(nullptr, element, 4); }, e_wsue,
         117},
        {"unformatted, no address", raw_write, [] { return do_uio(&one, nullptr, 4); }, e_wsue,
         117},
        {"unformatted, negative length", raw_write,
         [&] {
             // Count and length are both negative, so their product is a plausible 8 bytes; the
             // refusal has to come from the signs and not from the total.
             const int32_t minus_two = -2;
             return do_uio(&minus_two, element, -4);
         },
         e_wsue, 117},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.start(), 0);
        errno = 0;
        EXPECT_EQ(c.item(), c.code);
        if (c.code != 0) {
            EXPECT_EQ(errno, c.code);
            // The same item once more: the statement has already failed and must give the same
            // code again.
            EXPECT_EQ(c.item(), c.code);
        }
        // The end both reports the code and clears the statement; without it the next case's start
        // would not meet an idle layer.
        EXPECT_EQ(c.end(), c.code);
    }
}

// A start given no control list has no err flag to consult: it returns 117, and so do
// its items and end. The other operations return 117 for no list and do nothing.
TEST_F(StatementCallsTest, NoControlListIs117) {
    int32_t k = 0;
    auto lio = [&] { return do_lio(&integer_type, &one, &k, 4); };
    auto fio = [&] { return do_fio(&one, &k, 4); };
    auto uio = [&] { return do_uio(&one, &k, 4); };
    // Each start is paired with the item and end of its own kind, so the 117 they return is the
    // start's failure carried on and not a refusal for a wrong kind.
    const struct {
        const char *what;
        std::function<int32_t()> start, item, end;
    } cases[] = {
        {"s_wsle", [] { return s_wsle(nullptr); }, lio, e_wsle},
        {"s_rsle", [] { return s_rsle(nullptr); }, lio, e_rsle},
        {"s_wsfe", [] { return s_wsfe(nullptr); }, fio, e_wsfe},
        {"s_rsfe", [] { return s_rsfe(nullptr); }, fio, e_rsfe},
        {"s_wdfe", [] { return s_wdfe(nullptr); }, fio, e_wdfe},
        {"s_rdfe", [] { return s_rdfe(nullptr); }, fio, e_rdfe},
        {"s_wsue", [] { return s_wsue(nullptr); }, uio, e_wsue},
        {"s_rsue", [] { return s_rsue(nullptr); }, uio, e_rsue},
        {"s_wdue", [] { return s_wdue(nullptr); }, uio, e_wdue},
        {"s_rdue", [] { return s_rdue(nullptr); }, uio, e_rdue},
        {"s_wsfi", [] { return s_wsfi(nullptr); }, fio, e_wsfi},
        {"s_rsfi", [] { return s_rsfi(nullptr); }, fio, e_rsfi},
        {"s_wsli", [] { return s_wsli(nullptr); }, lio, e_wsli},
        {"s_rsli", [] { return s_rsli(nullptr); }, lio, e_rsli},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        errno = 0;
        EXPECT_EQ(c.start(), 117);
        EXPECT_EQ(errno, 117);
        EXPECT_EQ(c.item(), 117);
        // The first end returns the failure and finishes the statement. The second finds none in
        // progress and returns 109, which proves that the failed start left nothing behind.
        EXPECT_EQ(c.end(), 117);
        EXPECT_EQ(c.end(), 109);
    }
    // OPEN, CLOSE and the other file operations without a list: UnitsTest.MissingControlListsAreRefused.
    // The layer is idle: the next statement runs.
    char area[2];
    // No err flag here, so this statement has to succeed. The two characters of area have no
    // terminator, which is why the comparison below gives the length.
    icilist internal{0, area, 0, "(I2)", 2, 1};
    // The lambda fio refers to k, so the 4 set here is what I2 writes, as " 4".
    k = 4;
    ASSERT_EQ(s_wsfi(&internal), 0);
    EXPECT_EQ(fio(), 0);
    EXPECT_EQ(e_wsfi(), 0);
    EXPECT_EQ(std::string(area, 2), " 4");
}

}  // namespace
