// The format grammar at compile time: the parser behind pars_f parses a format known to
// the compiler, as a check of a C++ statement's format would. The checks are the
// static_asserts: the file compiles only when they hold.
#include "edited/format_grammar.h"

#include <array>

namespace {

using recio::parse_outcome;
using recio::syl;
using K = recio::syl_kind;

struct parsed {
    recio::parse_result result;
    std::array<syl, recio::syl_max> ops{};
};

consteval parsed parse(const char *text) {
    parsed p;
    p.result = recio::format_grammar::parse(text, p.ops);
    return p;
}

constexpr parsed minimal = parse("(I0,F8.2,2ES12.3E3,RU,DC,B8)");
static_assert(minimal.result.outcome == parse_outcome::ok);
static_assert(minimal.result.count == 12);
static_assert(minimal.ops[2] == syl{K::I_min, 0, 1});
static_assert(minimal.ops[4] == syl{K::F, 8, 2});
static_assert(minimal.ops[6] == syl{K::ESE, 12, 3, 3});
static_assert(minimal.ops[7] == syl{K::RU} && minimal.ops[8] == syl{K::DC});
static_assert(minimal.ops[10] == syl{K::B, 8});
static_assert(parse("(A0)").result.outcome == parse_outcome::bad_format);
static_assert(parse("(I3,'it''s").result.outcome == parse_outcome::bad_string);
static_assert(parse("(I3,'it''s").result.fmtlen == 10);

}  // namespace
