// Edited reads under a format of numeric edits alone take every item by the plain step
// (the compiled format's plain way to each edit) and its field at once; a format that
// begins with 0P and has TR0 before each edit reads the same, with its first item
// walked in full and every other one taking its field in general. Both must read
// alike: values, return codes, and where the unit stands afterwards, whatever the
// records hold.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "recio.h"
#include "statement/statement.h"
#include "temp_dir.h"

namespace {

using recio_test::TempDirTest;

constexpr int32_t planned_unit = 31, walked_unit = 32;

// One data edit of a format: its text and whether it takes integers.
struct edit {
    std::string text;
    bool integer;
};

struct statement_plan {
    std::string format;       // "(...)": planned
    std::string walked;       // "(0P,TR0,...)": each edit spelt out after a TR0
    std::vector<edit> edits;  // in item order, repeats spelt out
};

statement_plan random_format(std::mt19937_64 &random) {
    statement_plan plan;
    const int groups = 1 + static_cast<int>(random() % 3);
    std::string body, walked;
    for (int g = 0; g < groups; ++g) {
        const int repeats = 1 + static_cast<int>(random() % 3);
        static const char *const letters[] = {"I", "F", "E", "D", "G", "ES", "EN"};
        const char *letter = letters[random() % 7];
        const int w = 1 + static_cast<int>(random() % 12);
        std::string text = std::string(letter) + std::to_string(w);
        const bool integer = letter[0] == 'I';
        if (!integer) text += "." + std::to_string(random() % 4);
        if (!body.empty()) body += ",";
        body += (repeats > 1 ? std::to_string(repeats) : std::string()) + text;
        for (int r = 0; r < repeats; ++r) {
            plan.edits.push_back({text, integer});
            walked += ",TR0," + text;
        }
    }
    plan.format = "(" + body + ")";
    plan.walked = "(0P" + walked + ")";
    return plan;
}

// Records of plain numbers at random widths, with now and then what is not plain: an
// exponent, a comma, blanks inside, a letter, a short or empty record; the last one
// sometimes without its line end.
std::string random_records(std::mt19937_64 &random) {
    std::string bytes;
    const int records = static_cast<int>(random() % 8);
    for (int r = 0; r < records; ++r) {
        const int fields = static_cast<int>(random() % 6);
        for (int f = 0; f < fields; ++f) {
            std::string number = std::to_string(static_cast<int64_t>(random() % 2000001) - 1000000);
            if (random() % 3 == 0)
                number.insert(number.size() - std::min<std::size_t>(number.size(), random() % 4),
                              ".");
            const auto spoil = random() % 12;
            if (spoil == 0) number += "E2";                         // an exponent
            if (spoil == 1) number += ",";                          // a comma
            if (spoil == 2) number.insert(number.size() / 2, " ");  // a blank inside
            if (spoil == 3) number = "x";                           // no number
            bytes += std::string(random() % 5, ' ') + number;
        }
        if (r + 1 < records || random() % 3 != 0) bytes += "\n";
    }
    return bytes;
}

class PlannedReadTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        f_init();
    }
    void TearDown() override {
        for (int32_t unit : {planned_unit, walked_unit}) {
            cllist c{1, unit, nullptr};
            f_clos(&c);
        }
        TempDirTest::TearDown();
    }
    void open(int32_t unit, const char *name, const std::string &bytes) {
        write_file(name, bytes);
        const auto length = static_cast<int32_t>(std::strlen(name));
        olist o{1, unit, name, length, "old", nullptr, nullptr, 0, nullptr};
        ASSERT_EQ(f_open(&o), 0);
    }
};

// What one statement did: the return code of each call and the bytes stored.
struct outcome {
    std::vector<int32_t> codes;
    std::vector<unsigned char> stored;
    bool operator==(const outcome &) const = default;
};

// Reads count items (each of the given element lengths, two at once where pair is set)
// under format from unit.
outcome read_statement(int32_t unit, const std::string &format, const std::vector<int32_t> &lengths,
                       const std::vector<bool> &pairs) {
    static cilist list;
    list = cilist{1, unit, 1, format.c_str(), 0};
    outcome out;
    out.codes.push_back(s_rsfe(&list));
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        unsigned char element[80];
        std::memset(element, 0xa5, sizeof element);
        const int32_t count = pairs[i] ? 2 : 1;
        out.codes.push_back(do_fio(&count, element, lengths[i]));
        out.stored.insert(out.stored.end(), element, element + lengths[i] * count);
    }
    out.codes.push_back(e_rsfe());
    return out;
}

TEST_F(PlannedReadTest, FollowsTheWalkOnAnyRecords) {
    std::mt19937_64 random(2026);
    for (int round = 0; round < 400; ++round) {
        const std::string bytes = random_records(random);
        open(planned_unit, "planned.txt", bytes);
        open(walked_unit, "walked.txt", bytes);
        for (int s = 0; s < 5; ++s) {
            const statement_plan plan = random_format(random);
            std::vector<int32_t> lengths;
            std::vector<bool> pairs;
            const std::size_t items = random() % (plan.edits.size() + 3);
            for (std::size_t i = 0; i < items; ++i) {
                const edit &e = plan.edits[i % plan.edits.size()];
                static const int32_t integer_lengths[] = {1, 2, 4, 8};
                lengths.push_back(e.integer ? integer_lengths[random() % 4] : random() % 2 ? 8 : 4);
                pairs.push_back(random() % 8 == 0);
            }
            SCOPED_TRACE(::testing::Message() << "round " << round << " statement " << s << " "
                                              << plan.format << " items " << items << " on\n"
                                              << bytes);
            const outcome planned = read_statement(planned_unit, plan.format, lengths, pairs);
            ASSERT_GT(recio::this_thread_statement().ops[0].then, 0) << "the first item has a plain way";
            const outcome by_walk = read_statement(walked_unit, plan.walked, lengths, pairs);
            ASSERT_EQ(recio::this_thread_statement().ops[0].then, 0) << "0P is on the first item's way";
            ASSERT_EQ(planned.codes, by_walk.codes);
            ASSERT_EQ(planned.stored, by_walk.stored);
        }
        // Both units stand at the same record.
        const std::vector<int32_t> line{40};
        const outcome planned_rest = read_statement(planned_unit, "(A40)", line, {false});
        const outcome walked_rest = read_statement(walked_unit, "(A40)", line, {false});
        EXPECT_EQ(planned_rest.codes, walked_rest.codes);
        EXPECT_EQ(planned_rest.stored, walked_rest.stored);
        cllist c1{1, planned_unit, nullptr}, c2{1, walked_unit, nullptr};
        f_clos(&c1);
        f_clos(&c2);
    }
}

// The usual fields that the plain step reads at once, and their near misses, read as the
// walk reads them, into elements of every length.
TEST_F(PlannedReadTest, UsualFieldsReadAsTheWalkReads) {
    const char *const i8[] = {"       1", "-1234567", "+1234567", "12345678",
                              "        ", "   -    ", "  12 345", "1234567 ",
                              "   1.5  ", "99999999", "-0000000", "  +00012"};
    const char *const f15[] = {"      1.2345678", "   -123.4567890", "       12345678",
                               "            1.0", "  .5           ", "              .",
                               "123456789.01234", "  1234567890123", "-1.00000000E+02",
                               "        -.00001", "  +9007199254.7", "               "};
    const char *const f8[] = {"  123.45", "-1234.56", "12345.67", "    .123",
                              "1234567.", "        ", "1.234567", "   12345",
                              "  -0.001", " 12 .45 ", "      +.", "       -"};
    std::string bytes;
    for (std::size_t r = 0; r < 12; ++r)
        bytes += std::string(i8[r]) + f15[(r * 5) % 12] + f8[(r * 7) % 12] + "\n";
    struct lengths_case {
        std::vector<int32_t> lengths;
    };
    for (const lengths_case &c : {lengths_case{{4, 8, 8}}, lengths_case{{8, 4, 4}},
                                  lengths_case{{2, 8, 4}}, lengths_case{{1, 4, 8}}}) {
        open(planned_unit, "planned.txt", bytes);
        open(walked_unit, "walked.txt", bytes);
        for (int r = 0; r < 13; ++r) {  // the last meets the end of the file
            SCOPED_TRACE(::testing::Message()
                         << "record " << r << " element lengths " << c.lengths[0] << ","
                         << c.lengths[1] << "," << c.lengths[2]);
            const std::vector<bool> single{false, false, false};
            const outcome planned =
                read_statement(planned_unit, "(I8,F15.7,F8.2)", c.lengths, single);
            const outcome by_walk =
                read_statement(walked_unit, "(0P,TR0,I8,TR0,F15.7,TR0,F8.2)", c.lengths, single);
            EXPECT_EQ(planned.codes, by_walk.codes);
            EXPECT_EQ(planned.stored, by_walk.stored);
        }
        for (int32_t unit : {planned_unit, walked_unit}) {
            cllist close{1, unit, nullptr};
            f_clos(&close);
        }
    }
}

// The newer edits ES, EN and B beside the older ones: each reads what the walk reads.
TEST_F(PlannedReadTest, ESENAndBReadAsTheWalkReads) {
    const std::string bytes = "  101  1.5E+01 12.5E+00  -3\n";
    struct read_case {
        const char *format;
    };
    for (const read_case c : {read_case{"(B5,ES9.2,EN9.1,I4)"}, read_case{"(I5,2ES9.2,I4)"},
                              read_case{"(I5,2EN9.1,I4)"}, read_case{"(B5,2EN9.1,I4)"}}) {
        SCOPED_TRACE(c.format);
        open(planned_unit, "planned.txt", bytes);
        open(walked_unit, "walked.txt", bytes);
        const std::vector<int32_t> lengths{4, 8, 8, 4};
        const std::vector<bool> single{false, false, false, false};
        const outcome read = read_statement(planned_unit, c.format, lengths, single);
        EXPECT_GT(recio::this_thread_statement().ops[0].then, 0);
        EXPECT_EQ(read.codes, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
        const outcome by_walk = read_statement(walked_unit, "(0P," + std::string(c.format + 1), lengths, single);
        EXPECT_EQ(read.stored, by_walk.stored);
        for (int32_t unit : {planned_unit, walked_unit}) {
            cllist close{1, unit, nullptr};
            f_clos(&close);
        }
    }
}

}  // namespace
