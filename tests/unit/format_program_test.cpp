// The compiled format: the plain ways it marks, the same operations at compile time
// (recio.hpp) and at run time (the layer's cache), starts that take a compiled format,
// and the cache of compiled texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "layer_fixture.h"
#include "recio.h"
#include "recio.hpp"
#include "recio/format_program.h"
#include "statement/statement.h"

namespace {

using recio::format_op;
using recio::syl_max;
using recio_test::LayerTest;

class FormatProgramTest : public LayerTest {};

// The plain ways of a text: for each operation, its lead and then.
std::vector<std::pair<int, int>> ways_of(const char *text) {
    std::vector<format_op> ops(syl_max);
    const recio::parse_result r = recio::compile_format(text, std::span<format_op, syl_max>(ops.data(), syl_max));
    EXPECT_EQ(r.outcome, recio::parse_outcome::ok) << text;
    std::vector<std::pair<int, int>> ways;
    for (int32_t i = 0; i < r.count; ++i) ways.emplace_back(ops[i].lead, ops[i].then);
    return ways;
}

TEST(FormatProgram, MarksThePlainWayOfEachDataEdit) {
    using w = std::vector<std::pair<int, int>>;
    const struct {
        const char *text;
        w ways;  // per operation
    } cases[] = {
        // ( 1 I8 1 F15.7 )
        {"(I8,F15.7)", w{{0, 1}, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}}},
        // ( X 1 I8 'a' / 3 F5.1 ): moves, literals and slashes lie on the way
        {"(1X,I8,'a',/,3F5.1)", w{{1, 1}, {0, 0}, {0, 0}, {2, 3}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
        // a control, a zero repeat count and a group are not on a plain way
        {"(SP,I2,0I3,2(I4))", w(12, {0, 0})},
        // the last data edit's way is the reversion's: the walk's
        {"(I1)", w{{0, 1}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ways_of(c.text), c.ways);
    }
}

// recio.hpp's format_string holds what the layer compiles from the same text, and the
// compiled start walks the same operations as the text start.
TEST_F(FormatProgramTest, CompileTimeAndRunTimeOperationsAgree) {
    static constexpr recio::format_string<std::int32_t, double, std::string_view> f("(1X,I8,'|',F15.7,:,A3,2X)");
    ASSERT_NE(f.program(), nullptr);
    char area[40];
    icilist l{1, area, 1, f.text(), sizeof area, 1};
    ASSERT_EQ(s_wsfi(&l), 0);
    std::vector<format_op> by_text;
    for (int32_t i = 0; by_text.empty() || by_text.back().op != recio::syl_kind::revert; ++i)
        by_text.push_back(recio::this_thread_statement().ops[i]);
    const int32_t shown = recio::this_thread_statement().f__fmtlen;
    EXPECT_EQ(e_wsfi(), 0);
    uint32_t words[recio::compact_ops];
    ASSERT_TRUE(recio::compact_format(by_text.data(), static_cast<int32_t>(by_text.size()), words));
    for (int32_t i = 0; i < recio::compact_ops; ++i) EXPECT_EQ(f.program()->op[i], words[i]) << i;

    ASSERT_EQ(s_wsfi_compiled(&l, f.program()), 0);
    for (std::size_t i = 0; i < by_text.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<const recio::syl &>(recio::this_thread_statement().ops[i]), static_cast<const recio::syl &>(by_text[i]));
        EXPECT_EQ(recio::this_thread_statement().ops[i].lead, by_text[i].lead);
        EXPECT_EQ(recio::this_thread_statement().ops[i].then, by_text[i].then);
    }
    EXPECT_EQ(recio::this_thread_statement().f__fmtlen, shown);
    EXPECT_EQ(e_wsfi(), 0);
}

// Writes k and x under format by the text start, or by the compiled start with the
// layer's own compile of the text; the record, the code and the unit's position.
struct written {
    std::string record;
    int32_t code;
    friend bool operator==(const written &, const written &) = default;
};

written write_pair(const char *format, const recio_compiled_format *program, int32_t k, double x) {
    char area[48];
    std::memset(area, '.', sizeof area);
    icilist l{1, area, 1, format, 24, 2};
    const int32_t one = 1;
    int32_t rc = program != nullptr ? s_wsfi_compiled(&l, program) : s_wsfi(&l);
    if (rc == 0) rc = do_fio(&one, &k, 4);
    if (rc == 0) rc = do_fio(&one, &x, 8);
    const int32_t end = e_wsfi();
    return {std::string(area, sizeof area), rc != 0 ? rc : end};
}

// A plain way with other edits on it is taken as the walk takes it: the same format
// with a sign control before each edit, which takes the walk its general way, writes the
// same, failures included.
TEST_F(FormatProgramTest, OtherEditsOnThePlainWayActAsInTheWalk) {
    const struct {
        const char *plain;
        const char *walked;
    } cases[] = {
        {"(1X,I4,'=',2X,F6.2)", "(S,1X,I4,S,'=',2X,F6.2)"},
        {"(T5,I3,TL2,F6.1)", "(S,T5,I3,S,TL2,F6.1)"},
        {"(I3,/,3HABC,F6.1)", "(S,I3,S,/,3HABC,F6.1)"},
        {"(I3,/,/,F6.1)", "(S,I3,S,/,/,F6.1)"},  // a third record the area lacks: 110
        {"(I3,TR30,F6.1)", "(S,I3,S,TR30,F6.1)"},  // past the record: 110
        {"(I3,'x',F6.1,'y')", "(S,I3,S,'x',F6.1,'y')"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plain);
        std::vector<format_op> ops(syl_max);
        const int32_t count = recio::compile_format(c.plain, std::span<format_op, syl_max>(ops.data(), syl_max)).count;
        recio_compiled_format program{};
        ASSERT_TRUE(recio::compact_format(ops.data(), count, program.op));
        const written plain = write_pair(c.plain, nullptr, 42, 2.5);
        EXPECT_EQ(plain, write_pair(c.walked, nullptr, 42, 2.5));
        EXPECT_EQ(plain, write_pair(c.plain, &program, 42, 2.5));
    }
}

TEST_F(FormatProgramTest, CompiledStartsWriteAndReadAsTheTextStarts) {
    static constexpr recio::format_string<std::int32_t, double> out("(I5,1X,F8.3)");
    char area[20];
    icilist w{1, area, 1, out.text(), sizeof area, 1};
    const int32_t one = 1;
    int32_t k = 12;
    double x = -1.5;
    ASSERT_EQ(s_wsfi_compiled(&w, out.program()), 0);
    ASSERT_EQ(do_fio(&one, &k, 4), 0);
    ASSERT_EQ(do_fio(&one, &x, 8), 0);
    ASSERT_EQ(e_wsfi(), 0);
    EXPECT_EQ(std::string(area, sizeof area), "   12   -1.500      ");

    icilist r{1, area, 1, out.text(), sizeof area, 1};
    k = 0;
    x = 0;
    ASSERT_EQ(s_rsfi_compiled(&r, out.program()), 0);
    ASSERT_EQ(do_fio(&one, &k, 4), 0);
    ASSERT_EQ(do_fio(&one, &x, 8), 0);
    ASSERT_EQ(e_rsfi(), 0);
    EXPECT_EQ(k, 12);
    EXPECT_EQ(x, -1.5);

    // The text stays needed (literals, reports): a compiled start without it is 100.
    icilist none{1, area, 1, nullptr, sizeof area, 1};
    EXPECT_EQ(s_wsfi_compiled(&none, out.program()), 100);
    EXPECT_EQ(e_wsfi(), 100);
    cilist unit_none{1, 6, 1, nullptr, 0};
    EXPECT_EQ(s_wsfe_compiled(&unit_none, out.program()), 100);
    EXPECT_EQ(e_wsfe(), 100);

    // A program that is not the text's compiled form is refused: another format's, or
    // words of no format at all.
    static constexpr recio::format_string<std::int32_t> other("(I7)");
    recio_compiled_format garbage{};
    for (uint32_t &word : garbage.op) word = 0xffffffffu;
    for (const recio_compiled_format *wrong : {other.program(), static_cast<const recio_compiled_format *>(&garbage)}) {
        icilist again{1, area, 1, out.text(), sizeof area, 1};
        EXPECT_EQ(s_wsfi_compiled(&again, wrong), 100);
        EXPECT_EQ(e_wsfi(), 100);
    }
}

// Texts that come and go, more of them than the cache keeps, and a text changed in place
// between statements: each statement is under its own text.
TEST_F(FormatProgramTest, EachStatementIsUnderTheTextItGives) {
    const char *const texts[] = {"(I3,F6.1)", "(I4,F7.2)", "(I5,F8.3)", "(I2,1X,F5.1)", "(I6,F9.4)", "(I1,F4.1)"};
    const char *const want[] = {" 42   2.5", "  42   2.50", "   42   2.500", "42   2.5", "    42   2.5000", "* 2.5"};
    for (int round = 0; round < 3; ++round)
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            SCOPED_TRACE(texts[i]);
            const written got = write_pair(texts[i], nullptr, 42, 2.5);
            EXPECT_EQ(got.code, 0);
            EXPECT_EQ(got.record.substr(0, std::strlen(want[i])), want[i]);
        }
    char changing[16] = "(I3,F6.1)";
    EXPECT_EQ(write_pair(changing, nullptr, 42, 2.5).record.substr(0, 9), " 42   2.5");
    std::memcpy(changing, "(I4,F6.1)", 10);
    EXPECT_EQ(write_pair(changing, nullptr, 42, 2.5).record.substr(0, 10), "  42   2.5");
    std::memcpy(changing, "(I4,F6.1", 9);  // no longer a format
    EXPECT_EQ(write_pair(changing, nullptr, 42, 2.5).code, 100);
    std::memcpy(changing, "(I4,F6.1)", 10);
    EXPECT_EQ(write_pair(changing, nullptr, 42, 2.5).record.substr(0, 10), "  42   2.5");
}

}  // namespace
