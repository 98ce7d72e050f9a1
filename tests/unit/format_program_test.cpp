// The compiled format: the plain ways it marks, the same operations at compile time
// (recio.hpp) and at run time (the layer's cache), starts that take a compiled format
// or a literal, and the cache of compiled texts.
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

// One statement pair under format: k and x written by a start into the two records of
// an area, then read back from it, and the same two items through unit 10, written to a
// file, rewound and read. Text, compiled and literal starts are to give the same.
struct starts {
    int32_t (*write_area)(icilist *);
    int32_t (*read_area)(icilist *);
    int32_t (*write_unit)(cilist *);
    int32_t (*read_unit)(cilist *);
};
struct round_trip {
    std::string area;
    int32_t written, read_back;
    int32_t k;
    double x;
    int32_t file_written, file_read;
    int32_t file_k;
    double file_x;
    friend bool operator==(const round_trip &, const round_trip &) = default;
};

int32_t items(int32_t rc, int32_t &k, double &x, int32_t (*end)()) {
    const int32_t one = 1;
    if (rc == 0) rc = do_fio(&one, &k, 4);
    if (rc == 0) rc = do_fio(&one, &x, 8);
    const int32_t e = end();
    return rc != 0 ? rc : e;
}

round_trip run_pair(const starts &s, const char *format) {
    round_trip t{};
    char area[160];
    std::memset(area, '.', sizeof area);
    icilist w{1, area, 1, format, 80, 2};
    int32_t k = -4321;
    double x = 2.5;
    t.written = items(s.write_area(&w), k, x, &e_wsfi);
    t.area.assign(area, sizeof area);
    icilist r{1, area, 1, format, 80, 2};
    t.k = 0;
    t.x = 0;
    t.read_back = items(s.read_area(&r), t.k, t.x, &e_rsfi);

    olist o{1, 10, "pair.txt", 8, "replace", nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(f_open(&o), 0);
    cilist u{1, 10, 1, format, 0};
    k = -4321;
    x = 2.5;
    t.file_written = items(s.write_unit(&u), k, x, &e_wsfe);
    alist a{1, 10};
    EXPECT_EQ(f_rew(&a), 0);
    t.file_k = 0;
    t.file_x = 0;
    t.file_read = items(s.read_unit(&u), t.file_k, t.file_x, &e_rsfe);
    cllist c{1, 10, "delete"};
    EXPECT_EQ(f_clos(&c), 0);
    return t;
}

// The compiled starts under the layer's own compile of the text, as recio.hpp would hand
// it over.
const recio_compiled_format *program_of(const char *text) {
    static recio_compiled_format program;
    std::vector<format_op> ops(syl_max);
    const recio::parse_result r = recio::compile_format(text, std::span<format_op, syl_max>(ops.data(), syl_max));
    if (r.outcome != recio::parse_outcome::ok || !recio::compact_format(ops.data(), r.count, program.op)) return nullptr;
    return &program;
}
const char *compiled_text;
int32_t wsfi_compiled(icilist *l) { return s_wsfi_compiled(l, program_of(compiled_text)); }
int32_t rsfi_compiled(icilist *l) { return s_rsfi_compiled(l, program_of(compiled_text)); }
int32_t wsfe_compiled(cilist *l) { return s_wsfe_compiled(l, program_of(compiled_text)); }
int32_t rsfe_compiled(cilist *l) { return s_rsfe_compiled(l, program_of(compiled_text)); }

constexpr starts text_starts{&s_wsfi, &s_rsfi, &s_wsfe, &s_rsfe};
constexpr starts compiled_starts{&wsfi_compiled, &rsfi_compiled, &wsfe_compiled, &rsfe_compiled};
// The literal starts under their text's fingerprint, as recio.hpp gives it.
uint64_t fingerprint_of(const char *text) { return text != nullptr ? recio_text_fingerprint(text) : 0; }
int32_t wsfi_literal(icilist *l) { return s_wsfi_literal(l, fingerprint_of(l->format)); }
int32_t rsfi_literal(icilist *l) { return s_rsfi_literal(l, fingerprint_of(l->format)); }
int32_t wsfe_literal(cilist *l) { return s_wsfe_literal(l, fingerprint_of(l->format)); }
int32_t rsfe_literal(cilist *l) { return s_rsfe_literal(l, fingerprint_of(l->format)); }
constexpr starts literal_starts{&wsfi_literal, &rsfi_literal, &wsfe_literal, &rsfe_literal};

// Formats usual and not: past the record (110), more operations than a compact form
// holds, a text longer than the cache keeps, a field too narrow, a read that meets a
// literal, a text that is no format and none at all (100). Each literal start is made
// twice, the second under the format it remembers.
TEST_F(FormatProgramTest, LiteralAndCompiledStartsActAsTheTextStarts) {
    const char *const formats[] = {
        "(I5,1X,F8.3)",
        "(I3,TR80,F6.1)",
        "(1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,I6,F9.2)",
        "(I6,F9.2,T70,'a tail long enough that the text is longer than the cache keeps')",
        "(I2,F4.1)",
        "('k=',I6,F9.2)",
        "(I6,/,F9.2)",
        "(I4,F6.1",
        nullptr,
    };
    for (const char *format : formats) {
        SCOPED_TRACE(format != nullptr ? format : "no format");
        const round_trip want = run_pair(text_starts, format);
        EXPECT_EQ(run_pair(literal_starts, format), want);
        EXPECT_EQ(run_pair(literal_starts, format), want);
        compiled_text = format;
        if (format != nullptr && program_of(format) != nullptr) {
            EXPECT_EQ(run_pair(compiled_starts, format), want);
        }
    }
}

// More literals than the cache keeps; each literal again after compiled starts that
// have taken every entry over (two sets of four programs, in turn, so that each start of
// a set is new); a compiled start under a literal's text with another program: each
// statement is under the text it gives.
TEST_F(FormatProgramTest, EachLiteralStartIsUnderItsOwnText) {
    static constexpr const char *texts[] = {"(I3,F6.1)", "(I4,F7.2)", "(I5,F8.3)", "(I2,1X,F5.1)", "(I6,F9.4)", "(I1,F4.1)"};
    const char *const want[] = {" 42   2.5", "  42   2.50", "   42   2.500", "42   2.5", "    42   2.5000", "* 2.5"};
    static constexpr recio::format_string<std::int32_t, double> others[2][4] = {
        {"(I7,F6.1)", "(I8,F6.1)", "(I9,F6.1)", "(I10,F6.1)"},
        {"(I7,F6.2)", "(I8,F6.2)", "(I9,F6.2)", "(I10,F6.2)"},
    };
    char area[24];
    int32_t k = 42;
    double x = 2.5;
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            SCOPED_TRACE(texts[i]);
            icilist l{1, area, 1, texts[i], sizeof area, 1};
            EXPECT_EQ(items(s_wsfi_literal(&l, recio_text_fingerprint(texts[i])), k, x, &e_wsfi), 0);
            EXPECT_EQ(std::string(area, std::strlen(want[i])), want[i]);
            for (const auto &other : others[i % 2]) {
                icilist o{1, area, 1, other.text(), sizeof area, 1};
                EXPECT_EQ(items(s_wsfi_compiled(&o, other.program()), k, x, &e_wsfi), 0);
            }
            EXPECT_EQ(items(s_wsfi_literal(&l, recio_text_fingerprint(texts[i])), k, x, &e_wsfi), 0);
            EXPECT_EQ(std::string(area, std::strlen(want[i])), want[i]);
            EXPECT_EQ(items(s_wsfi_compiled(&l, others[0][0].program()), k, x, &e_wsfi), 100);
        }
}


// A literal's address may come to hold another literal, as when a library is unloaded
// and another is loaded in its place: the start under the new text is under that text,
// not the program the old one left at the address.
TEST_F(FormatProgramTest, AnAddressThatHoldsAnotherLiteralIsUnderTheNewText) {
    char text[16] = "(I3,F6.1)";
    char area[24];
    int32_t k = 42;
    double x = 2.5;
    icilist l{1, area, 1, text, sizeof area, 1};
    EXPECT_EQ(items(s_wsfi_literal(&l, recio_text_fingerprint(text)), k, x, &e_wsfi), 0);
    EXPECT_EQ(std::string(area, 9), " 42   2.5");
    std::strcpy(text, "(I5,F8.3)");
    EXPECT_EQ(items(s_wsfi_literal(&l, recio_text_fingerprint(text)), k, x, &e_wsfi), 0);
    EXPECT_EQ(std::string(area, 13), "   42   2.500");
    // and a fingerprint that is not the text's is no literal: the text is taken as it is
    EXPECT_EQ(items(s_wsfi_literal(&l, 1), k, x, &e_wsfi), 0);
    EXPECT_EQ(std::string(area, 13), "   42   2.500");
}

// The fingerprint recio.hpp makes while the program is compiled is the one of recio.h.
TEST_F(FormatProgramTest, TheFingerprintIsTheSameAtCompileTimeAndRunTime) {
    static constexpr recio::format_string<std::int32_t> f{"(I5)"};
    static_assert(f.fingerprint() != 0);
    EXPECT_EQ(f.fingerprint(), recio_text_fingerprint("(I5)"));
    EXPECT_NE(recio_text_fingerprint("(I5)"), recio_text_fingerprint("(I6)"));
}

}  // namespace
