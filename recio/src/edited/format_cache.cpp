#include "edited/format_cache.h"

namespace recio {

const format_op *compiled_format(format_cache &c, const char *text, parse_result &r) {
    for (int32_t i = 0; i < cached_formats; ++i) {
        const cached_format &e = c.entries[i];
        if (e.size != 0 && std::strcmp(text, e.text) == 0) {
            c.last = i;
            r = parse_result{parse_outcome::ok, 0, 0, e.shown};
            return e.ops;
        }
    }
    const int32_t i = c.next;
    c.next = (i + 1) % cached_formats;
    c.last = i;
    cached_format &e = c.entries[i];
    e.size = 0;  // the compile below overwrites its operations
    r = compile_format(text, e.ops);
    if (r.outcome != parse_outcome::ok) return nullptr;
    const std::size_t length = std::strlen(text);
    if (length < sizeof e.text) {
        std::memcpy(e.text, text, length + 1);
        e.size = static_cast<int32_t>(length + 1);
        e.shown = r.fmtlen;
    }
    return e.ops;
}

namespace {

// The operations of a compiled text, up to its reversion, and their compact form when
// they have one.
struct compacted {
    const format_op *ops;
    int32_t count;
    bool compact;
    uint32_t words[compact_ops];
};

compacted compact_of(const format_op *ops) {
    compacted c{ops, 1, false, {}};
    while (ops[c.count - 1].op != syl_kind::revert) ++c.count;
    c.compact = compact_format(ops, c.count, c.words);
    return c;
}

// Holds a compacted format expanded in the entry whose turn it is, checked against text
// (literal: the same text as a literal of that fingerprint, or nullptr).
expanded_format &hold_expanded(format_cache &c, const compacted &f, const char *text, const char *literal,
                               uint64_t fingerprint, int32_t shown) {
    const int32_t i = c.next_program;
    c.next_program = (i + 1) % expanded_formats;
    c.last_program = i;
    expanded_format &e = c.programs[i];
    std::memcpy(e.op, f.words, sizeof e.op);
    std::memcpy(e.ops, f.ops, sizeof(format_op) * static_cast<std::size_t>(f.count));
    e.text = text;
    e.literal = literal;
    e.fingerprint = fingerprint;
    e.shown = shown;
    return e;
}

}  // namespace

const expanded_format *checked_program(format_cache &c, const recio_compiled_format &program, const char *text,
                                       parse_result &r) {
    for (int32_t i = 0; i < expanded_formats; ++i)
        if (holds(c.programs[i], program, text)) {
            c.last_program = i;
            r = parse_result{parse_outcome::ok, 0, 0, c.programs[i].shown};
            return &c.programs[i];
        }
    const format_op *ops = compiled_format(c, text, r);
    if (ops == nullptr) return nullptr;
    const compacted f = compact_of(ops);
    bool same = f.compact;
    for (int32_t i = 0; same && i < compact_ops; ++i) same = f.words[i] == program.op[i];
    if (!same) {
        r.outcome = parse_outcome::bad_format;
        return nullptr;
    }
    return &hold_expanded(c, f, text, nullptr, 0, r.fmtlen);
}

const format_op *literal_format(format_cache &c, const char *literal, uint64_t fingerprint, parse_result &r) {
    for (int32_t i = 0; i < expanded_formats; ++i)
        if (c.programs[i].literal == literal && c.programs[i].fingerprint == fingerprint) {
            c.last_program = i;
            r = parse_result{parse_outcome::ok, 0, 0, c.programs[i].shown};
            return c.programs[i].ops;
        }
    const format_op *ops = compiled_format(c, literal, r);
    if (ops == nullptr) return nullptr;
    const compacted f = compact_of(ops);
    if (!f.compact) return ops;  // found by its characters when next met
    // A fingerprint that is not the text's makes no literal of it.
    if (recio_text_fingerprint(literal) != fingerprint) return ops;
    return hold_expanded(c, f, literal, literal, fingerprint, r.fmtlen).ops;
}

}  // namespace recio
