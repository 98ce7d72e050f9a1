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
    int32_t count = 1;
    while (ops[count - 1].op != syl_kind::revert) ++count;
    uint32_t words[compact_ops];
    bool same = compact_format(ops, count, words);
    for (int32_t i = 0; same && i < compact_ops; ++i) same = words[i] == program.op[i];
    if (!same) {
        r.outcome = parse_outcome::bad_format;
        return nullptr;
    }
    const int32_t i = c.next_program;
    c.next_program = (i + 1) % expanded_formats;
    c.last_program = i;
    expanded_format &e = c.programs[i];
    std::memcpy(e.op, words, sizeof e.op);
    std::memcpy(e.ops, ops, sizeof(format_op) * static_cast<std::size_t>(count));
    e.text = text;
    e.literal = nullptr;
    e.shown = r.fmtlen;
    return &e;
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
    int32_t count = 1;
    while (ops[count - 1].op != syl_kind::revert) ++count;
    uint32_t words[compact_ops];
    if (!compact_format(ops, count, words)) return ops;  // found by its characters when next met
    // A fingerprint that is not the text's makes no literal of it.
    if (recio_text_fingerprint(literal) != fingerprint) return ops;
    const int32_t i = c.next_program;
    c.next_program = (i + 1) % expanded_formats;
    c.last_program = i;
    expanded_format &e = c.programs[i];
    std::memcpy(e.op, words, sizeof e.op);
    std::memcpy(e.ops, ops, sizeof(format_op) * static_cast<std::size_t>(count));
    e.text = e.literal = literal;
    e.fingerprint = fingerprint;
    e.shown = r.fmtlen;
    return e.ops;
}

}  // namespace recio
