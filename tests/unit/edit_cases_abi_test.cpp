// The measured edit cases through the public operations: each row one edited statement
// on a file unit with err and end set; the rows of the newer edits also through an
// internal file and a direct record.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edit_cases.h"
#include "edited_fixture.h"

namespace {

using recio_test::EditedTest;

// An item of the tsv's kinds, held in bytes of its element length.
struct element {
    // Eight bytes hold the longest kinds, double and int64; length says how many of them, from the
    // front, belong to the item.
    char bytes[8]{};
    int32_t length = 4;
};

int32_t element_length(const std::string &item) {
    if (item == "double" || item == "int64") return 8;
    if (item == "int8") return 1;
    if (item == "int16") return 2;
    // The kinds not named above, such as float and logical, take 4 bytes.
    return 4;
}

element element_of(const std::string &item, const std::string &input) {
    element e;
    e.length = element_length(item);
    if (item == "double") {
        // strtod also reads hexadecimal floats, so a row can give the exact binary value, as
        // -0x1.0624dd2f1a9fcp-10 does, without decimal rounding.
        const double x = std::strtod(input.c_str(), nullptr);
        std::memcpy(e.bytes, &x, sizeof x);
    } else if (item == "float") {
        const float x = std::strtof(input.c_str(), nullptr);
        std::memcpy(e.bytes, &x, sizeof x);
    } else {
        // Little and big endian alike: the value is stored in an integer of the length.
        const long long v =
            item == "logical" ? (input == "T" ? 1 : 0) : std::strtoll(input.c_str(), nullptr, 10);
        const auto v8 = static_cast<int8_t>(v);
        const auto v16 = static_cast<int16_t>(v);
        const auto v32 = static_cast<int32_t>(v);
        const auto v64 = static_cast<int64_t>(v);
        if (e.length == 1) std::memcpy(e.bytes, &v8, 1);
        if (e.length == 2) std::memcpy(e.bytes, &v16, 2);
        if (e.length == 4) std::memcpy(e.bytes, &v32, 4);
        if (e.length == 8) std::memcpy(e.bytes, &v64, 8);
    }
    return e;
}

// The element's value as the tsv spells it.
std::string shown(const std::string &item, const element &e) {
    char text[64];
    if (item == "double") {
        double x;
        std::memcpy(&x, e.bytes, sizeof x);
        // 17 significant digits tell any two doubles apart, and 9 do so for floats, so a result
        // that is off by one bit in the last place does not compare equal.
        std::snprintf(text, sizeof text, "%.17g", x);
    } else if (item == "float") {
        float x;
        std::memcpy(&x, e.bytes, sizeof x);
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(x));
    } else {
        int64_t v = 0;
        // The cast to a signed type extends the sign whether plain char is signed or not: the byte
        // 0xFF becomes -1, not 255.
        if (e.length == 1) v = static_cast<int8_t>(e.bytes[0]);
        if (e.length == 2) {
            int16_t x;
            std::memcpy(&x, e.bytes, 2);
            v = x;
        }
        if (e.length == 4) {
            int32_t x;
            std::memcpy(&x, e.bytes, 4);
            v = x;
        }
        if (e.length == 8) std::memcpy(&v, e.bytes, 8);
        // Any value other than zero shows as T, though element_of stores 1 for true.
        if (item == "logical") return v != 0 ? "T" : "F";
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
    }
    return text;
}

class EditCasesTest : public EditedTest {};

TEST_F(EditCasesTest, EveryOutputRowThroughAWriteStatement) {
    const std::vector<edit_cases::row> rows = edit_cases::load("out");
    // A table that cannot be opened loads as no rows, and the loop would then pass without testing
    // anything. The lower bound turns that into a failure that names the path.
    ASSERT_GT(rows.size(), 100u) << RECIO_EDIT_CASES;
    for (const edit_cases::row &row : rows) {
        SCOPED_TRACE(row.text());
        // The list keeps only a pointer to these characters, so the string needs a name that lives
        // until the end call; a temporary would be gone after the assignment.
        const std::string format = "(" + row.format + ")";
        element e = element_of(row.item, row.input);
        open_unit();
        static cilist list;
        list = cilist{1, unit, 1, format.c_str(), 0};
        EXPECT_EQ(s_wsfe(&list), 0);
        EXPECT_EQ(do_fio(&one, e.bytes, e.length), 0);
        EXPECT_EQ(e_wsfe(), 0);
        // The field comes from layer_field, not straight from the row, because this layer differs
        // from the table for some values: F3.2 of about -0.001 is .00 here.
        EXPECT_EQ(written(), edit_cases::layer_field(row) + "\n");
        std::remove(work_file);
    }
}

TEST_F(EditCasesTest, EveryInputRowThroughAReadStatement) {
    const std::vector<edit_cases::row> rows = edit_cases::load("in");
    ASSERT_GT(rows.size(), 40u) << RECIO_EDIT_CASES;
    for (const edit_cases::row &row : rows) {
        SCOPED_TRACE(row.text());
        const std::string format = "(" + row.format + ")";
        open_unit(edit_cases::bracketed(row.input) + "\n");
        // Only the length for the item kind matters here; the zero is there to be replaced by the
        // read.
        element e = element_of(row.item, "0");
        static cilist list;
        list = cilist{1, unit, 1, format.c_str(), 0};
        EXPECT_EQ(s_rsfe(&list), 0);
        // The end call runs only if the item succeeded, and a code from either one counts as the
        // failure of the row.
        int32_t rc = do_fio(&one, e.bytes, e.length);
        if (rc == 0) rc = e_rsfe();
        // The output column of an input row holds either the value as shown() spells it or the
        // word ERROR, so the test checks that a read fails but not with which code.
        EXPECT_EQ(rc != 0 ? "ERROR" : shown(row.item, e), row.output);
        close_unit();
    }
}

// The newer edits' rows through the three statements that take a format: a sequential
// record, an internal file of one 60-character record, record 1 of a direct unit of
// recl 60 (blank-padded, as the internal record is).
class NewerEditCasesTest : public EditCasesTest {
protected:
    static constexpr int32_t direct_unit = 26;
    void open_direct() {
        // The 10 is the length of the name "direct.bin" and must change with it. Status "unknown"
        // lets the same call create the file for the output rows and open the prepared one for the
        // input rows.
        olist o{0, direct_unit, "direct.bin", 10, "unknown", "direct", "formatted", 60, nullptr};
        ASSERT_EQ(f_open(&o), 0);
    }
    static void close_direct() {
        cllist c{1, direct_unit, nullptr};
        f_clos(&c);
    }
};

TEST_F(NewerEditCasesTest, EveryOutputRowThroughEachStatement) {
    const std::vector<edit_cases::row> rows = edit_cases::load("out", RECIO_EDIT_CASES_2);
    ASSERT_GT(rows.size(), 20u) << RECIO_EDIT_CASES_2;
    for (const edit_cases::row &row : rows) {
        SCOPED_TRACE(row.text());
        const std::string format = "(" + row.format + ")";
        const std::string want = edit_cases::layer_field(row);
        // Pads the field to the full 60 characters of the record. A field must not be longer than
        // that, since the unsigned subtraction would wrap to a huge count.
        const std::string record = want + std::string(60 - want.size(), ' ');
        element e = element_of(row.item, row.input);
        open_unit();
        static cilist list;
        list = cilist{1, unit, 1, format.c_str(), 0};
        EXPECT_EQ(s_wsfe(&list), 0);
        EXPECT_EQ(do_fio(&one, e.bytes, e.length), 0);
        EXPECT_EQ(e_wsfe(), 0);
        EXPECT_EQ(written(), want + "\n");
        std::remove(work_file);

        // Filled with question marks, so the comparison also proves that the statement itself
        // wrote the blanks after the field.
        std::string area(60, '?');
        icilist internal{1, area.data(), 1, format.c_str(), 60, 1};
        EXPECT_EQ(s_wsfi(&internal), 0);
        EXPECT_EQ(do_fio(&one, e.bytes, e.length), 0);
        EXPECT_EQ(e_wsfi(), 0);
        EXPECT_EQ(area, record);

        open_direct();
        list = cilist{1, direct_unit, 1, format.c_str(), 1};
        EXPECT_EQ(s_wdfe(&list), 0);
        EXPECT_EQ(do_fio(&one, e.bytes, e.length), 0);
        EXPECT_EQ(e_wdfe(), 0);
        // The unit is closed before the file is read, so that the check sees what the finished
        // connection left there.
        close_direct();
        EXPECT_EQ(read_file("direct.bin"), record);
        std::remove("direct.bin");
    }
}

TEST_F(NewerEditCasesTest, EveryInputRowThroughEachStatement) {
    const std::vector<edit_cases::row> rows = edit_cases::load("in", RECIO_EDIT_CASES_2);
    ASSERT_GT(rows.size(), 3u) << RECIO_EDIT_CASES_2;
    for (const edit_cases::row &row : rows) {
        SCOPED_TRACE(row.text());
        const std::string format = "(" + row.format + ")";
        const std::string text = edit_cases::bracketed(row.input);
        // Not const, because the internal file statement takes a pointer to writable characters.
        // The same 60 characters become the contents of direct.bin.
        std::string record = text + std::string(60 - text.size(), ' ');
        // the three statements, each from the start of the row's text
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE(kind == 0 ? "sequential" : kind == 1 ? "internal" : "direct");
            // A new zero element for each statement, so that a value read by the one before cannot
            // hide a read that stored nothing.
            element e = element_of(row.item, "0");
            static cilist list;
            int32_t rc = 0;
            if (kind == 0) {
                // The sequential record ends right after the text, while the other two kinds have
                // blanks up to column 60. A field wider than the text must give the same result in
                // all three.
                open_unit(text + "\n");
                list = cilist{1, unit, 1, format.c_str(), 0};
                rc = s_rsfe(&list);
            } else if (kind == 1) {
                static icilist internal;
                internal = icilist{1, record.data(), 1, format.c_str(), 60, 1};
                rc = s_rsfi(&internal);
            } else {
                // The file is written before the open, so that record 1 already exists with
                // exactly 60 bytes; a shorter file would give end of file instead.
                write_file("direct.bin", record);
                open_direct();
                list = cilist{1, direct_unit, 1, format.c_str(), 1};
                rc = s_rdfe(&list);
            }
            EXPECT_EQ(rc, 0);
            rc = do_fio(&one, e.bytes, e.length);
            // The end call that matches the start runs even when the item failed, so the statement
            // is finished before the unit is closed. Its code counts only if the item gave none.
            const int32_t end = kind == 0 ? e_rsfe() : kind == 1 ? e_rsfi() : e_rdfe();
            if (rc == 0) rc = end;
            EXPECT_EQ(rc != 0 ? "ERROR" : shown(row.item, e), row.output);
            // The internal file has no unit, so kind 1 has nothing to close.
            if (kind == 0) close_unit();
            if (kind == 2) close_direct();
        }
    }
}

}  // namespace
