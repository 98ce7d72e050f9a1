// The compiled formats of the texts this thread's edited statements used lately, so
// that a statement under a text met before parses nothing. Each thread has its own:
// no lock, and a statement's operations stay put while it runs (one statement at a
// time on a thread, and only a start replaces an entry).
#pragma once

#include <cstdint>
#include <cstring>

#include "recio/format_program.h"

namespace recio {

constexpr int32_t fmt_remembered_max = 64;  // longest text kept, terminator included
constexpr int32_t cached_formats = 4;

struct cached_format {
    char text[fmt_remembered_max]{};
    int32_t size = 0;   // characters of text with its terminator; 0: the entry keeps no text
    int32_t shown = 0;  // characters of it a report shows
    format_op ops[syl_max]{};
};

struct format_cache {
    cached_format entries[cached_formats]{};
    int32_t last = 0;  // the entry of the latest start
    int32_t next = 0;  // the entry the next new text takes
};

inline constinit thread_local format_cache formats{};

// The operations of text when the latest start's format had the same text, with the
// characters a report shows in shown; nullptr otherwise. Inline: a part of every start.
[[gnu::always_inline]] inline const format_op *remembered_format(const char *text, int32_t &shown) {
    const cached_format &e = formats.entries[formats.last];
    // strncmp stops at the end of the text, however short it is.
    if (e.size == 0 || std::strncmp(text, e.text, static_cast<std::size_t>(e.size)) != 0) return nullptr;
    shown = e.shown;
    return e.ops;
}

// The operations of text from another entry, or compiled now into the entry whose turn
// it is (kept there when the text is short). nullptr when the text is no format: r
// says why; r.fmtlen is the characters a report shows either way.
const format_op *compiled_format(const char *text, parse_result &r);

}  // namespace recio
