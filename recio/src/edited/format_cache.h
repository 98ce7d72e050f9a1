// The compiled formats of the texts a thread's edited statements used lately, so that a
// statement under a text met before parses nothing. Each thread's statement record has
// its own, beside the statement state: no lock, and a statement's operations stay put
// while it runs (one statement at a time on a thread, and only a start replaces an
// entry).
#pragma once

#include <cstdint>
#include <cstring>

#include "recio.h"
#include "recio/format_program.h"

namespace recio {

constexpr int32_t fmt_remembered_max = 64;  // longest text kept, terminator included
constexpr int32_t cached_formats = 4;
constexpr int32_t expanded_formats = 4;

struct cached_format {
    char text[fmt_remembered_max]{};
    int32_t size = 0;   // characters of text with its terminator; 0: the entry keeps no text
    int32_t shown = 0;  // characters of it a report shows
    format_op ops[syl_max]{};
};

// A compact form (recio_compiled_format) of a format compiled ahead, checked once
// against its text and held expanded.
struct expanded_format {
    uint32_t op[compact_ops]{};
    const char *text = nullptr;  // the text it was checked against; nullptr: no format
    const char *literal = nullptr;  // the same text when a start under a literal made it
    uint64_t fingerprint = 0;       // and the literal's fingerprint
    int32_t shown = 0;           // characters of the text a report shows
    format_op ops[compact_ops]{};
};

struct format_cache {
    cached_format entries[cached_formats]{};
    int32_t last = 0;  // the entry of the latest start under a text
    int32_t next = 0;  // the entry the next new text takes
    expanded_format programs[expanded_formats]{};
    int32_t last_program = 0;  // the entry of the latest start under a compact form
    int32_t next_program = 0;  // the entry the next new form takes
};

// Empties the cache: every text and program is compiled or checked again.
inline void forget_formats(format_cache &c) {
    for (cached_format &e : c.entries) e.size = 0;
    for (expanded_format &e : c.programs) e.text = e.literal = nullptr;
    c.last = c.next = c.last_program = c.next_program = 0;
}

// The operations of text when the latest start's format had the same text, with the
// characters a report shows in shown; nullptr otherwise. Inline: a part of every start.
[[gnu::always_inline]] inline const format_op *remembered_format(const format_cache &c, const char *text,
                                                                 int32_t &shown) {
    const cached_format &e = c.entries[c.last];
    // strcmp stops at the end of the text, however short it is; e.text ends within
    // the entry.
    if (e.size == 0 || std::strcmp(text, e.text) != 0) return nullptr;
    shown = e.shown;
    return e.ops;
}

// The operations of text from another entry, or compiled now into the entry whose turn
// it is (kept there when the text is short). nullptr when the text is no format: r
// says why; r.fmtlen is the characters a report shows either way.
const format_op *compiled_format(format_cache &c, const char *text, parse_result &r);

// True when the entry holds program checked against text.
[[gnu::always_inline]] inline bool holds(const expanded_format &e, const recio_compiled_format &program,
                                         const char *text) {
    static_assert(sizeof e.op == sizeof program.op);
    return std::memcmp(e.op, program.op, sizeof e.op) == 0 && e.text == text;
}

// The expanded operations of program over text when the latest start under a compact
// form had the same; nullptr otherwise. Inline: a part of every such start.
[[gnu::always_inline]] inline const expanded_format *remembered_program(const format_cache &c,
                                                                        const recio_compiled_format &program,
                                                                        const char *text) {
    const expanded_format &e = c.programs[c.last_program];
    return holds(e, program, text) ? &e : nullptr;
}

// The expanded operations of program over text from another entry, or checked now:
// text compiled (as compiled_format does, r its outcome) must give program, which then
// takes the entry whose turn it is. nullptr when text is no format, or when program is
// not its compiled form (r.outcome bad_format then).
const expanded_format *checked_program(format_cache &c, const recio_compiled_format &program, const char *text,
                                       parse_result &r);

// A literal is a text that never changes while it is at its address (a string literal,
// as recio.hpp's checked formats are): its address and fingerprint tell it, the
// fingerprint telling another literal that has come to the same address. The expanded
// operations of literal when the latest start under a compact form or a literal was
// under it; nullptr otherwise.
[[gnu::always_inline]] inline const expanded_format *remembered_literal(const format_cache &c,
                                                                        const char *literal,
                                                                        uint64_t fingerprint) {
    const expanded_format &e = c.programs[c.last_program];
    return e.literal == literal && e.fingerprint == fingerprint && literal != nullptr ? &e : nullptr;
}

// The operations of literal from another entry, or compiled now (as compiled_format
// does, r its outcome) and, when they have a compact form and fingerprint is the text's,
// held expanded in the entry whose turn it is. nullptr when literal is no format.
const format_op *literal_format(format_cache &c, const char *literal, uint64_t fingerprint, parse_result &r);

}  // namespace recio
