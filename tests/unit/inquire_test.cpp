// INQUIRE by unit and by file name.
#include <string>

#include "file_kinds_fixture.h"

namespace {

using recio_test::FileKindsTest;

// Every answer of one INQUIRE, with sentinels where nothing was answered.
struct answers {
    // The sentinel -9 differs from the 0 and 1 of the yes/no answers and from the -1 given as the
    // number of an unconnected file, so a skipped answer shows. It is set only at construction: a
    // test that reuses one object sees the previous answers in whatever a later inquiry leaves
    // unwritten.
    int32_t exist = -9, opened = -9, number = -9, named = -9, recl = -9, nextrec = -9;
    // These have no initial value, so they must not be read before an inquiry has answered.
    // Answers are padded with blanks to the field's width and carry no terminating zero:
    // SEQUENTIAL fills all 10 characters of access.
    char name[12], access[10], sequential[7], direct[7], form[11], formatted[7], unformatted[7],
        blank[4];
    // The length has to be passed because no zero ends a field; n must not exceed the size of that
    // field.
    std::string text(const char *field, std::size_t n) const { return std::string(field, n); }
};

class InquireTest : public FileKindsTest {
protected:
    // A null file asks by unit, any other file asks by name. A negative length means the name ends
    // at its first zero byte; a caller whose name contains one must pass the length itself.
    static int32_t inquire(answers &a, int32_t unit, const char *file, int32_t length = -1) {
        if (length < 0) length = file != nullptr ? static_cast<int32_t>(std::strlen(file)) : 0;
        // The values fill inlist by position, so their order must follow its declaration, each
        // text field directly followed by its size.
        inlist list{1,
                    unit,
                    file,
                    length,
                    &a.exist,
                    &a.opened,
                    &a.number,
                    &a.named,
                    a.name, sizeof a.name,
                    a.access, sizeof a.access,
                    a.sequential, sizeof a.sequential,
                    a.direct, sizeof a.direct,
                    a.form, sizeof a.form,
                    a.formatted, sizeof a.formatted,
                    a.unformatted, sizeof a.unformatted,
                    &a.recl,
                    &a.nextrec,
                    a.blank, sizeof a.blank};
        return f_inqu(&list);
    }
};

TEST_F(InquireTest, ByUnit) {
    ASSERT_EQ(open_unit(50, "seq.txt", nullptr, nullptr, 0), 0);
    ASSERT_EQ(open_unit(51, "dir.bin", "direct", "unformatted", 8), 0);
    // Record 3 is written without items, which moves the next record of unit 51 to 4, the value
    // nextrec is checked for below.
    cilist list{0, 51, 0, nullptr, 3};
    ASSERT_EQ(s_wdue(&list), 0);
    ASSERT_EQ(e_wdue(), 0);

    answers a;
    ASSERT_EQ(inquire(a, 50, nullptr), 0);
    EXPECT_EQ(a.exist, 1);
    EXPECT_EQ(a.opened, 1);
    EXPECT_EQ(a.number, 50);
    EXPECT_EQ(a.named, 1);
    EXPECT_EQ(a.text(a.name, 12), "seq.txt     ");
    EXPECT_EQ(a.text(a.access, 10), "SEQUENTIAL");
    EXPECT_EQ(a.text(a.sequential, 7), "YES    ");
    EXPECT_EQ(a.text(a.direct, 7), "NO     ");
    EXPECT_EQ(a.text(a.form, 11), "FORMATTED  ");
    EXPECT_EQ(a.text(a.unformatted, 7), "NO     ");
    EXPECT_EQ(a.recl, 0);
    EXPECT_EQ(a.text(a.blank, 4), "NULL");

    ASSERT_EQ(inquire(a, 51, nullptr), 0);
    EXPECT_EQ(a.text(a.access, 10), "DIRECT    ");
    EXPECT_EQ(a.text(a.direct, 7), "YES    ");
    EXPECT_EQ(a.text(a.form, 11), "UNFORMATTED");
    EXPECT_EQ(a.recl, 8);
    EXPECT_EQ(a.nextrec, 4);
    // The answer is longer than the 4 characters of the field and is cut to fit.
    EXPECT_EQ(a.text(a.blank, 4), "UNDE");

    ASSERT_EQ(inquire(a, 52, nullptr), 0);  // not connected
    // A valid unit number exists even with no file connected, unlike unit 100 below.
    EXPECT_EQ(a.exist, 1);
    EXPECT_EQ(a.opened, 0);
    EXPECT_EQ(a.named, 0);
    EXPECT_EQ(a.text(a.sequential, 7), "UNKNOWN");

    ASSERT_EQ(inquire(a, 100, nullptr), 0);  // no such unit, and no error
    EXPECT_EQ(a.exist, 0);
    EXPECT_EQ(a.opened, 0);

    ASSERT_EQ(inquire(a, 6, nullptr), 0);  // the console
    EXPECT_EQ(a.opened, 1);
    EXPECT_EQ(a.named, 0);
    EXPECT_EQ(a.text(a.form, 11), "FORMATTED  ");
}

TEST_F(InquireTest, ByFileName) {
    ASSERT_EQ(open_unit(53, "open.txt", nullptr, nullptr, 0), 0);
    // This file is on disk but never opened, which separates exist from opened.
    write_file("closed.txt", "x\n");
    answers a;
    ASSERT_EQ(inquire(a, 0, "open.txt   "), 0);  // trailing blanks do not count
    EXPECT_EQ(a.exist, 1);
    EXPECT_EQ(a.opened, 1);
    EXPECT_EQ(a.number, 53);
    EXPECT_EQ(a.text(a.name, 12), "open.txt    ");
    EXPECT_EQ(a.text(a.access, 10), "SEQUENTIAL");

    ASSERT_EQ(inquire(a, 53, "closed.txt"), 0);  // the unit is ignored
    EXPECT_EQ(a.exist, 1);
    EXPECT_EQ(a.opened, 0);
    // Here -1 is an answer, not the untouched -9.
    EXPECT_EQ(a.number, -1);
    EXPECT_EQ(a.text(a.sequential, 7), "UNKNOWN");

    ASSERT_EQ(inquire(a, 0, "missing.txt"), 0);
    EXPECT_EQ(a.exist, 0);
    EXPECT_EQ(a.opened, 0);
}

// A file is found open under any name that reaches it, as OPEN finds it taken.
TEST_F(InquireTest, AnOpenFileUnderAnotherName) {
    ASSERT_EQ(open_unit(53, "open.txt", nullptr, nullptr, 0), 0);
    answers a;
    // The text differs from the name given to OPEN, so comparing names alone would not find unit
    // 53.
    ASSERT_EQ(inquire(a, 0, "./open.txt"), 0);
    EXPECT_EQ(a.exist, 1);
    EXPECT_EQ(a.opened, 1);
    EXPECT_EQ(a.number, 53);
    EXPECT_EQ(a.text(a.name, 12), "./open.txt  ") << "the name as asked";
    EXPECT_EQ(a.text(a.access, 10), "SEQUENTIAL");
}

// A name with a zero byte inside its length names no file, not even the one named by
// the bytes before the zero.
TEST_F(InquireTest, ZeroByteInTheNameNamesNoFile) {
    ASSERT_EQ(open_unit(53, "abc", nullptr, nullptr, 0), 0);
    answers a;
    // The explicit 7 matters: strlen would stop at 3 and ask for the connected file "abc".
    ASSERT_EQ(inquire(a, 0, "abc\0zzz", 7), 0);
    EXPECT_EQ(a.exist, 0);
    EXPECT_EQ(a.opened, 0);
    EXPECT_EQ(a.number, -1);
    EXPECT_EQ(a.named, 0);
    EXPECT_EQ(a.text(a.name, 12), std::string(12, ' '));
    // Asking about a name must not create a file either.
    EXPECT_EQ(file_names(), std::vector<std::string>{"abc"});
}

TEST_F(InquireTest, ScratchUnitIsOpenedAndUnnamed) {
    ASSERT_EQ(open_unit(54, nullptr, nullptr, "unformatted", 0), 0);
    answers a;
    ASSERT_EQ(inquire(a, 54, nullptr), 0);
    EXPECT_EQ(a.opened, 1);
    EXPECT_EQ(a.named, 0);
    EXPECT_EQ(a.text(a.form, 11), "UNFORMATTED");
    // Every pointer may be null.
    inlist none{0, 54, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0,
                nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, nullptr,
                nullptr, 0};
    EXPECT_EQ(f_inqu(&none), 0);
}

}  // namespace
