// The connection modes a unit takes at OPEN beyond the edited statements' defaults:
// PAD, DELIM, the decimal comma in free format and namelist, and a sequential unit's
// longest record.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "file_kinds_fixture.h"
#include "host_text.h"

namespace {

using recio_test::FileKindsTest;
using recio_test::host_text;

class ConnectionModesTest : public FileKindsTest {
protected:
    // Connects unit to name with the given modes (nullptr: the default).
    static int32_t open_with(int32_t unit, const char *name, const char *pad, const char *delim,
                             const char *decimal, int32_t recl = 0) {
        recio_open o{};
        o.size = sizeof o;
        o.err = 1;
        o.unit = unit;
        o.file = name;
        o.filelen = static_cast<int32_t>(std::strlen(name));
        o.pad = pad;
        o.delim = delim;
        o.decimal = decimal;
        o.recl = recl;
        return recio_open_unit(&o);
    }
};

// PAD="no": a data edit that needs characters past the record's end is 133, whatever
// item takes it; a comma ending a field early, and moves past the end, need none.
// PAD="yes" reads the same records as blanks.
TEST_F(ConnectionModesTest, PadNoRefusesFieldsPastTheRecordsEnd) {
    const struct {
        const char *format;
        const char *record;
        bool text;       // the item is 5 characters, else a 4-byte integer
        int32_t pad_no;  // the statement's code under PAD="no" ...
        int32_t pad_yes; // ... and under PAD="yes"
    } cases[] = {
        {"(I4)", "12", false, 133, 0},
        {"(I2)", "12", false, 0, 0},
        {"(T4,I2)", "12,4", false, 133, 0},
        {"(I4)", "1,", false, 0, 0},
        {"(2X,I4)", "  ", false, 133, 0},
        {"(I2,5X)", "12", false, 0, 0},
        {"(I2,T10)", "12", false, 0, 0},
        {"(F6.2)", "1.5", false, 133, 0},
        {"(A5)", "ab", true, 133, 0},
        {"(A)", "abcd", true, 133, 0},
        {"(A)", "abcde", true, 0, 0},
        {"(A7)", "ab", true, 133, 0},  // the record ends among the characters passed over
        {"(A7)", "abcdef", true, 133, 0},
        {"(L3)", "T", false, 133, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " on \"" + c.record + "\"");
        write_file("pad.txt", std::string(c.record) + "\n");
        for (const bool no : {true, false}) {
            ASSERT_EQ(open_with(21, "pad.txt", no ? "NO" : "yes", nullptr, nullptr), 0);
            cilist list{1, 21, 1, c.format, 0};
            const int32_t one = 1;
            char text[5];
            int32_t value = 0;
            int32_t rc = s_rsfe(&list);
            if (rc == 0) rc = c.text ? do_fio(&one, text, 5) : do_fio(&one, &value, 4);
            const int32_t end = e_rsfe();
            if (rc == 0) rc = end;
            EXPECT_EQ(rc, no ? c.pad_no : c.pad_yes) << (no ? "pad no" : "pad yes");
            ASSERT_EQ(close_unit(21), 0);
        }
    }
}

// The next statement after a refused field reads the next record.
TEST_F(ConnectionModesTest, PadNoFailureLeavesTheNextRecordToTheNextRead) {
    write_file("pad.txt", "12\n345\n");
    ASSERT_EQ(open_with(21, "pad.txt", "no", nullptr, nullptr), 0);
    const int32_t one = 1;
    int32_t value = 0;
    cilist list{1, 21, 1, "(I3)", 0};
    ASSERT_EQ(s_rsfe(&list), 0);
    EXPECT_EQ(do_fio(&one, &value, 4), 133);
    EXPECT_EQ(e_rsfe(), 133);
    ASSERT_EQ(s_rsfe(&list), 0);
    EXPECT_EQ(do_fio(&one, &value, 4), 0);
    EXPECT_EQ(e_rsfe(), 0);
    EXPECT_EQ(value, 345);
}

// DELIM: free format writes texts bare unless the unit gives delimiters; namelist
// output keeps its apostrophes unless the unit gives quotes or none. A delimiter
// inside a text is doubled.
TEST_F(ConnectionModesTest, DelimSetsHowFreeFormatAndNamelistOutputDelimitTexts) {
    const struct {
        const char *delim;
        const char *list_line;
        const char *namelist_text;
    } cases[] = {
        {nullptr, " abit's 42x\"y", "'it''s'"},
        {"none", " abit's 42x\"y", "it's"},
        {"Apostrophe", " 'ab' 'it''s' 42 'x\"y'", "'it''s'"},
        {"quote", " \"ab\" \"it's\" 42 \"x\"\"y\"", "\"it's\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.delim != nullptr ? c.delim : "(not given)");
        ASSERT_EQ(open_with(22, "delim.txt", nullptr, c.delim, nullptr), 0);
        cilist list{1, 22, 0, nullptr, 0};
        const int32_t one = 1, text = RECIO_TYPE_TEXT, integer = RECIO_TYPE_INTEGER;
        char ab[] = "ab", its[] = "it's", xy[] = "x\"y";
        int32_t i = 42;
        ASSERT_EQ(s_wsle(&list), 0);
        do_lio(&text, &one, ab, 2);
        do_lio(&text, &one, its, 4);
        do_lio(&integer, &one, &i, 4);
        do_lio(&text, &one, xy, 3);
        ASSERT_EQ(e_wsle(), 0);
        const recio_nlvar vars[] = {{"i", &i, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
                                    {"c", its, RECIO_TYPE_TEXT, 4, 0, nullptr, nullptr}};
        const recio_namelist group{"g", vars, 2};
        ASSERT_EQ(s_wsne(&list, &group), 0);
        ASSERT_EQ(close_unit(22), 0);
        EXPECT_EQ(read_text("delim.txt"), std::string(c.list_line) + "\n &G\n I= 42,\n C=" +
                                              c.namelist_text + ",\n /\n");
    }
}

}  // namespace
