// Format texts parsed into operation lists.
#include "edited/format_parse.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace recio {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of syl. A
// failed comparison of lists then shows the fields of each operation, with the kind as its
// enumerator's number.
void PrintTo(const syl &s, std::ostream *os) {
    *os << "{kind " << static_cast<int>(s.op) << ", " << s.p1 << ", " << s.p2 << ", " << s.p3
        << "}";
}
}  // namespace recio

namespace {

using recio::parse_outcome;
using recio::syl;
using K = recio::syl_kind;

struct parsed {
    // The outcome, the operation count, the reversion point and the number of format characters to
    // show.
    recio::parse_result result;
    // Only the operations the parser counted, so that comparing with a wanted list checks the
    // length as well as the contents.
    std::vector<syl> ops;
};

// Runs pars_f into an array of full size and cuts the result down to what was used. Failed parses
// come through here too, so the count must lie between 0 and syl_max whatever the outcome, or the
// copy would run outside the array.
parsed parse(const std::string &text) {
    std::array<syl, recio::syl_max> ops{};
    recio::parse_result r = recio::pars_f(text.c_str(), ops);
    return {r, std::vector<syl>(ops.begin(), ops.begin() + r.count)};
}

// Offset of c counted from 0, the way literal operations count. A character not found gives -1,
// since npos is narrowed to 32 bits.
int32_t at(const std::string &text, char c, std::size_t from = 0) {
    return static_cast<int32_t>(text.find(c, from));
}

TEST(FormatParse, CheckLineFormatWithEachDelimiter) {
    // Each delimiter is one character, so the offsets wanted below hold for all three.
    for (char d : {'\x02', '\'', '"'}) {
        SCOPED_TRACE(static_cast<int>(d));
        const std::string text = std::string("(1X,") + d + "Check: amat*x = b? " + d +
                                 ",I3,F15.11," + d + " =?=" + d + ",F15.11)";
        const parsed p = parse(text);
        // A literal is kept as the offset of its opening delimiter, not as characters: "(1X,"
        // takes offsets 0 to 3, so the first is at 4 and the second at 36. A data edit has a
        // repeat before it even when the count is 1; a move or a literal has none.
        const std::vector<syl> want{{K::ret_mark, 0}, {K::X, 1},           {K::literal, 0, 4},
                                    {K::repeat, 1},   {K::I, 3},           {K::repeat, 1},
                                    {K::F, 15, 11},   {K::literal, 0, 36}, {K::repeat, 1},
                                    {K::F, 15, 11},   {K::revert, 0}};
        EXPECT_EQ(p.result.outcome, parse_outcome::ok);
        EXPECT_EQ(p.ops, want);
        // The whole text, up to and including the closing parenthesis at offset 49.
        EXPECT_EQ(p.result.fmtlen, 50);
        // With no inner group, reversion goes back to the first operation.
        EXPECT_EQ(p.result.revloc, 0);
    }
}

// Formats of one group: the operations between its return mark and its reversion.
TEST(FormatParse, Descriptors) {
    // Letters count the same in either case. A sign is kept for P but dropped for X, so -3p gives
    // -3 and -2X gives 2. A Hollerith item holds its length and the offset of its first character:
    // in "(3Hab',0H)" the text starts at 3, and the empty item points at 9, just after its H. A
    // number too large for 32 bits stops at the largest value.
    const struct {
        std::string text;
        std::vector<syl> middle;
    } rows[] = {
        {"(A)", {{K::repeat, 1}, {K::A}}},
        {"(3a5)", {{K::repeat, 3}, {K::AW, 5}}},
        {"(i3,I3.2)", {{K::repeat, 1}, {K::I, 3}, {K::repeat, 1}, {K::IM, 3, 2}}},
        {"(F8,2f8.3)", {{K::repeat, 1}, {K::F, 8, 0}, {K::repeat, 2}, {K::F, 8, 3}}},
        {"(E12,E12.4,e12.4e3)",
         {{K::repeat, 1},
          {K::E, 12},
          {K::repeat, 1},
          {K::E, 12, 4},
          {K::repeat, 1},
          {K::EE, 12, 4, 3}}},
        {"(D9.2,G10.3,G10.3E2,L2)",
         {{K::repeat, 1},
          {K::D, 9, 2},
          {K::repeat, 1},
          {K::G, 10, 3},
          {K::repeat, 1},
          {K::GE, 10, 3, 2},
          {K::repeat, 1},
          {K::L, 2}}},
        {"(O6,o6.3,Z4,z4.2)",
         {{K::repeat, 1},
          {K::O, 6},
          {K::repeat, 1},
          {K::OM, 6, 3},
          {K::repeat, 1},
          {K::Z, 4},
          {K::repeat, 1},
          {K::ZM, 4, 2}}},
        // a zero width is the minimal field; m is 1 and G0's d and e -1 when not given
        {"(I0,i0.3,2F0.2,G0,g0.4,B0,O0.0,Z0)",
         {{K::repeat, 1},
          {K::I_min, 0, 1},
          {K::repeat, 1},
          {K::I_min, 0, 3},
          {K::repeat, 2},
          {K::F_min, 0, 2},
          {K::repeat, 1},
          {K::G_min, 0, -1, -1},
          {K::repeat, 1},
          {K::G_min, 0, 4, -1},
          {K::repeat, 1},
          {K::B_min, 0, 1},
          {K::repeat, 1},
          {K::O_min, 0, 0},
          {K::repeat, 1},
          {K::Z_min, 0, 1}}},
        {"(B8,b8.3,ES12.3,es12.3e3,EN9.2,en9.2E1)",
         {{K::repeat, 1},
          {K::B, 8},
          {K::repeat, 1},
          {K::BM, 8, 3},
          {K::repeat, 1},
          {K::ES, 12, 3},
          {K::repeat, 1},
          {K::ESE, 12, 3, 3},
          {K::repeat, 1},
          {K::EN, 9, 2},
          {K::repeat, 1},
          {K::ENE, 9, 2, 1}}},
        {"(RU,rd,RZ,rn,RC,rp,DC,dp)",
         {{K::RU}, {K::RD}, {K::RZ}, {K::RN}, {K::RC}, {K::RP}, {K::DC}, {K::DP}}},
        {"(X,4x,TR4,tl2,T10)", {{K::X, 1}, {K::X, 4}, {K::TR, 4}, {K::TL, 2}, {K::T, 10}}},
        {"(+2X,-2X)", {{K::X, 2}, {K::X, 2}}},
        {"(/,:,$)", {{K::slash}, {K::colon}, {K::dollar}}},
        {"(S,ss,SP)", {{K::S}, {K::SS}, {K::SP}}},
        {"(2P,-3p,+1P,P)", {{K::P, 2}, {K::P, -3}, {K::P, 1}, {K::P, 1}}},
        {"(BN,bz,I2)", {{K::BN}, {K::BZ}, {K::repeat, 1}, {K::I, 2}}},
        {"(3Hab',0H)", {{K::hollerith, 3, 3}, {K::hollerith, 0, 9}}},
        {"('it''s',\"a\"\"\",'')", {{K::literal, 0, 1}, {K::literal, 0, 9}, {K::literal, 0, 15}}},
        // blanks around items and inside numbers; commas optional; empty items before ")"
        {" ( 1 2 X , 2 I 1 5 ,F 15 . 11 )",
         {{K::X, 12}, {K::repeat, 2}, {K::I, 15}, {K::repeat, 1}, {K::F, 15, 11}}},
        {"(I3'x'2X/A)",
         {{K::repeat, 1},
          {K::I, 3},
          {K::literal, 0, 3},
          {K::X, 2},
          {K::slash},
          {K::repeat, 1},
          {K::A}}},
        {"()", {}},
        {"(I3,)", {{K::repeat, 1}, {K::I, 3}}},
        {"(99999999999X)", {{K::X, 2147483647}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        // Every row gets the same frame, a return mark and a reversion that both point at 0,
        // because no row has an inner group.
        std::vector<syl> want{{K::ret_mark, 0}};
        want.insert(want.end(), row.middle.begin(), row.middle.end());
        want.push_back({K::revert, 0});
        const parsed p = parse(row.text);
        EXPECT_EQ(p.result.outcome, parse_outcome::ok);
        EXPECT_EQ(p.ops, want);
        // Each row ends at its outermost closing parenthesis, so the length is that of the text,
        // leading blanks included.
        EXPECT_EQ(p.result.fmtlen, static_cast<int32_t>(row.text.size()));
    }
}

TEST(FormatParse, NestedGroupsAndReversionPoint) {
    const parsed p = parse("(I2,2(I3,(A)),3(F5.1))");
    // A return mark holds the index of the repeat just before it: the group 2(...) has its repeat
    // at 3 and its mark at 4. The group (A) has no count and still gets a repeat of 1, at 7.
    const std::vector<syl> want{
        {K::ret_mark, 0}, {K::repeat, 1}, {K::I, 2},      {K::repeat, 2},   {K::ret_mark, 3},
        {K::repeat, 1},   {K::I, 3},      {K::repeat, 1}, {K::ret_mark, 7}, {K::repeat, 1},
        {K::A},           {K::group_end}, {K::group_end}, {K::repeat, 3},   {K::ret_mark, 13},
        {K::repeat, 1},   {K::F, 5, 1},   {K::group_end}, {K::revert, 13}};
    EXPECT_EQ(p.result.outcome, parse_outcome::ok);
    EXPECT_EQ(p.ops, want);
    // Reversion goes to the last group at the top level, and to its repeat rather than its mark,
    // so 3(F5.1) is again taken three times.
    EXPECT_EQ(p.result.revloc, 13);
}

TEST(FormatParse, TextAfterTheOutermostGroupIsIgnored) {
    for (const std::string text : {"(A)xyz", "  (A) (", "(A))"}) {
        SCOPED_TRACE(text);
        const parsed p = parse(text);
        EXPECT_EQ(p.result.outcome, parse_outcome::ok);
        EXPECT_EQ(p.ops,
                  (std::vector<syl>{{K::ret_mark, 0}, {K::repeat, 1}, {K::A}, {K::revert, 0}}));
        // The length stops at the parenthesis that closes the format: 3, 5 and 3 for these texts.
        EXPECT_EQ(p.result.fmtlen, at(text, ')') + 1);
    }
}

TEST(FormatParse, BadFormatsAndTheCharactersAReportShows) {
    // 121 characters with no closing parenthesis, of which a report shows the first 80.
    const std::string long_open = "(" + std::string(120, 'X');
    // The first closing parenthesis comes right after 80 characters, at offset 80. The report
    // takes it in, 81 characters, and leaves out the second.
    const std::string paren_after_80 = "((Q" + std::string(77, '1') + "))";
    const struct {
        std::string text;
        parse_outcome outcome;
        // Characters a report shows; for the short texts in the table this is the whole text,
        // wherever the error lies.
        int32_t fmtlen;
    } rows[] = {
        {"I3)", parse_outcome::bad_format, 3},      {"  I3", parse_outcome::bad_format, 4},
        {"", parse_outcome::bad_format, 0},         {"(I)", parse_outcome::bad_format, 3},
        {"(I3", parse_outcome::bad_format, 3},      {"(I3,(A)", parse_outcome::bad_format, 7},
        {"(F5.)", parse_outcome::bad_format, 5},    {"(E9.2E)", parse_outcome::bad_format, 7},
        {"(TR)", parse_outcome::bad_format, 4},     {"(3Q)", parse_outcome::bad_format, 4},
        {"(I3,,I3)", parse_outcome::bad_format, 8}, {"(5Hab)", parse_outcome::bad_format, 6},
        // a zero width only where a minimal field exists; B needs a width
        {"(A0)", parse_outcome::bad_format, 4},     {"(L0)", parse_outcome::bad_format, 4},
        {"(E0.2)", parse_outcome::bad_format, 6},   {"(ES0.2)", parse_outcome::bad_format, 7},
        {"(Bq)", parse_outcome::bad_format, 4},     {"(B,I2)", parse_outcome::bad_format, 6},
        {"(RQ)", parse_outcome::bad_format, 4},     {"(DX)", parse_outcome::bad_format, 4},
        {"(G0.0)", parse_outcome::bad_format, 6},   {"(G0.3E2)", parse_outcome::bad_format, 8},
        {"('abc)", parse_outcome::bad_string, 6},   {"(I3,'it''s", parse_outcome::bad_string, 10},
        {long_open, parse_outcome::bad_format, 80}, {paren_after_80, parse_outcome::bad_format, 81},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        const parsed p = parse(row.text);
        EXPECT_EQ(p.result.outcome, row.outcome);
        EXPECT_EQ(p.result.fmtlen, row.fmtlen);
    }
}

TEST(FormatParse, NestingDepthLimit) {
    // For 3 levels this gives "(((I3)))".
    auto nested = [](int levels) {
        return std::string(static_cast<std::size_t>(levels), '(') + "I3" +
               std::string(static_cast<std::size_t>(levels), ')');
    };
    EXPECT_EQ(parse(nested(recio::max_paren_depth)).result.outcome, parse_outcome::ok);
    const parsed deep = parse(nested(recio::max_paren_depth + 1));
    EXPECT_EQ(deep.result.outcome, parse_outcome::bad_format);
    // A text of n levels has 2n + 2 characters, so the report shows all of it and does not stop at
    // the first closing parenthesis.
    EXPECT_EQ(deep.result.fmtlen, 2 * (recio::max_paren_depth + 1) + 2);
}

TEST(FormatParse, ThreeHundredOperationsAtMost) {
    // For 2 this gives "(X,X,)"; the last comma is allowed before the closing parenthesis. Each X
    // makes exactly one operation, as moves carry no repeat, so n sets the count directly.
    auto moves = [](int n) {
        std::string text = "(";
        for (int i = 0; i < n; ++i) text += "X,";
        return text + ")";
    };
    // the return mark, the moves and the reversion
    const parsed full = parse(moves(recio::syl_max - 2));
    EXPECT_EQ(full.result.outcome, parse_outcome::ok);
    // The array is filled to its last element.
    EXPECT_EQ(full.result.count, recio::syl_max);
    // One move more has no room and must come back as an outcome of its own, distinct from
    // bad_format, since the text itself is well formed.
    EXPECT_EQ(parse(moves(recio::syl_max - 1)).result.outcome, parse_outcome::too_complicated);
}

}  // namespace
