#include "edited/format_parse.h"

#include "edited/format_grammar.h"

namespace recio {

parse_result pars_f(const char *text, std::span<syl, syl_max> ops) {
    return format_grammar::parse(text, ops);
}

}  // namespace recio
