// The namelist grammar over one record: group headers, group ends and designators.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "namelist/namelist_grammar.h"

namespace {

using namespace recio;

// The after column is the offset just past what the scan took: in "  &G i=1" two blanks, the
// ampersand and the name make 4. Names match without regard to case. A blank, a tab, a newline or
// the end of the line must follow the name, so "&g/" counts as another group although its name is
// g.
TEST(NamelistGrammarTest, GroupHeaders) {
    struct row {
        const char *line;
        header_kind kind;
        std::size_t after;
    } rows[] = {
        {"&g", header_kind::this_group, 2},
        {"  &G i=1", header_kind::this_group, 4},
        {"$g\n", header_kind::this_group, 2},
        {"&g\t", header_kind::this_group, 2},
        {"&gx", header_kind::other_group, 3},
        {"&g/", header_kind::other_group, 2},
        {"&h", header_kind::other_group, 2},
        {"&", header_kind::bad_name, 1},
        {"& g", header_kind::bad_name, 1},
        {"&1", header_kind::bad_name, 1},
        {"&_g", header_kind::bad_name, 1},
        {"", header_kind::none, 0},
        {"   ", header_kind::none, 0},
        {"x &g", header_kind::none, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.line);
        // The scanner gets a range that ends before the terminating zero, so it must stop at the
        // end pointer and cannot count on finding a zero byte.
        const header_scan h = scan_group_header(r.line, r.line + std::strlen(r.line), "g");
        EXPECT_EQ(static_cast<int>(h.kind), static_cast<int>(r.kind));
        EXPECT_EQ(h.after, r.after);
    }
}

// Runs two scanners over the same text. group_end_at gives the length of the end mark, or 0 for
// none: "$END x" gives 4, while "&ending" gives 0 because the name goes on. starts_assignment
// wants a name, perhaps subscripts, and then an equals sign, which is what tells the logical value
// in "t f" from a variable called t.
TEST(NamelistGrammarTest, GroupEndsAndAssignmentStarts) {
    struct row {
        const char *text;
        std::size_t end;
        bool assignment;
    } rows[] = {
        {"/", 1, false},       {"&end", 4, false},   {"$END x", 4, false}, {"&ending", 0, false},
        {"&en", 0, false},     {"i=1", 0, true},     {"i =1", 0, true},    {"a(1)=", 0, true},
        {"t", 0, false},       {"t f", 0, false},    {"x_1\t=", 0, true},  {"", 0, false},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        const char *end = r.text + std::strlen(r.text);
        EXPECT_EQ(group_end_at(r.text, end), r.end);
        EXPECT_EQ(starts_assignment(r.text, end), r.assignment);
    }
}

// The group of the designator cases: i, a(5), m(0:1,3), s (6 characters), t(2) (4 each).
struct fixture {
    int32_t i = 0, a[5] = {}, m[6] = {};
    char s[6] = {}, t[8] = {};
    // These are extents, except zero_one, which holds the lower bounds of m. The first subscript
    // varies fastest, so m(1,2) is element (1 - 0) + (2 - 1) * 2 = 3.
    const int32_t five[1] = {5}, two_three[2] = {2, 3}, zero_one[2] = {0, 1}, two[1] = {2};
    const recio_nlvar vars[5] = {{"I", &i, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
                                 {"a", a, RECIO_TYPE_INTEGER, 4, 1, nullptr, five},
                                 {"m", m, RECIO_TYPE_INTEGER, 4, 2, zero_one, two_three},
                                 {"s", s, RECIO_TYPE_TEXT, 6, 0, nullptr, nullptr},
                                 {"t", t, RECIO_TYPE_TEXT, 4, 1, nullptr, two}};
    const recio_namelist group{"g", vars, 5};
};

// The elements a designator gives, with the part of each text element, as a line.
std::string elements(const char *text, int32_t &code) {
    fixture f;
    designator d;
    const designator_scan s = scan_designator(text, text + std::strlen(text), f.group, d);
    code = s.code;
    // After a failure the designator is not looked at. The empty string goes with the empty
    // elements column of the error rows.
    if (s.code != 0) return "";
    std::string out = std::string(f.vars[d.var].name) + ":";
    // The walk yields offsets from 0 in storage order until next returns false. An empty section
    // yields none, so "a(4:2)=" comes out as "a: after 7".
    element_walk walk(d, f.vars[d.var]);
    int64_t e;
    while (walk.next(e)) out += " " + std::to_string(e);
    // char_first also counts from 0: s(2:3) is shown as 1+2, meaning start at offset 1 and take
    // two characters.
    if (f.vars[d.var].type == RECIO_TYPE_TEXT)
        out += " chars " + std::to_string(d.char_first) + "+" + std::to_string(d.char_length);
    return out + " after " + std::to_string(s.after);
}

// A designator without a colon names a starting element and runs to the array's end, so A(3) gives
// 2 3 4, while one with a colon stays inside its section. An empty section is accepted even with
// huge bounds, as in a(99999999999999:1), but a section that has elements must lie within the
// array, so a(0:2) gives 125.
TEST(NamelistGrammarTest, Designators) {
    struct row {
        const char *text;
        int32_t code;
        const char *elements;
    } rows[] = {
        {"i=", 0, "I: 0 after 2"},
        {"I = 5", 0, "I: 0 after 3"},
        {"a=", 0, "a: 0 1 2 3 4 after 2"},
        {"A(3)=", 0, "a: 2 3 4 after 5"},
        {"a( 2 : 4 )=", 0, "a: 1 2 3 after 11"},
        {"a(::2)=", 0, "a: 0 2 4 after 7"},
        {"a(5:1:-2)=", 0, "a: 4 2 0 after 10"},
        {"a(4:2)=", 0, "a: after 7"},
        {"a(99999999999999:1)=", 0, "a: after 20"},
        {"m(1,99999999999999:-9)=", 0, "m: after 23"},
        {"a(:)=", 0, "a: 0 1 2 3 4 after 5"},
        {"m(1,2)=", 0, "m: 3 4 5 after 7"},
        {"m(:,2:3)=", 0, "m: 2 3 4 5 after 9"},
        {"m(0,:)=", 0, "m: 0 2 4 after 7"},
        {"m(+1, +3)=", 0, "m: 5 after 10"},
        {"m(1,-0+3)=", 123, ""},
        {"s=", 0, "s: 0 chars 0+6 after 2"},
        {"s(2:3)=", 0, "s: 0 chars 1+2 after 7"},
        {"s(:2)=", 0, "s: 0 chars 0+2 after 6"},
        {"s(4:)=", 0, "s: 0 chars 3+3 after 6"},
        {"s(4:3)=", 0, "s: 0 chars 0+0 after 7"},
        {"t(2)(1:1)=", 0, "t: 1 chars 0+1 after 10"},
        {"t(1:2)(2:)=", 0, "t: 0 1 chars 1+3 after 11"},
        {"b=", 119, ""},
        {"ii=", 119, ""},
        {"i(1)=", 122, ""},
        {"s(1)=", 122, ""},
        {"s(1,2)=", 122, ""},
        {"a(1,1)=", 123, ""},
        {"m(1)=", 123, ""},
        {"a(1:2:0)=", 123, ""},
        {"a(1:2:)=", 123, ""},
        {"a()=", 123, ""},
        {"a(,)=", 123, ""},
        {"a(1", 123, ""},
        {"a(1(=", 123, ""},
        {"a(1)(1:1)=", 123, ""},
        {"t(1)(1)=", 123, ""},
        {"s(1:2:1)=", 123, ""},
        {"a(1,2,3,4,5,6,7,8)=", 123, ""},
        {"s(0:1)=", 124, ""},
        {"s(1:7)=", 124, ""},
        {"t(1)(2:5)=", 124, ""},
        {"a(0)=", 125, ""},
        {"a(6)=", 125, ""},
        {"a(0:2)=", 125, ""},
        {"a(5:1:-1)=", 0, "a: 4 3 2 1 0 after 10"},
        {"a(6:1:-1)=", 125, ""},
        {"m(2,1)=", 125, ""},
        {"m(-1,1)=", 125, ""},
        {"a(-99999999999999999999999)=", 125, ""},
        {"i", 112, ""},
        {"i 5", 112, ""},
        {"a(1) 5", 112, ""},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.text);
        // -1 is a code no row expects, so a call that left code unset would fail the comparison.
        int32_t code = -1;
        const std::string got = elements(r.text, code);
        EXPECT_EQ(code, r.code);
        EXPECT_EQ(got, r.elements);
    }
}

}  // namespace
