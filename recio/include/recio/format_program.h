// A compiled format: the operations of a format text, parsed once, where each data edit
// (and the opening of the format) also carries the way the walk takes from it to the
// next data edit. Pure constexpr code: recio.hpp compiles a literal format while the
// program is compiled, the layer compiles a text at run time, and both get the same
// operations from the same grammar.
#pragma once

#include <cstdint>
#include <span>

#include "format_grammar.h"

// One operation of a compiled format (recio.h names it for the starts that take one).
// Between two items the walk stands at a data edit, or at the opening of the format
// before the first item. From there the next item's way is plain when it holds only
// other edits (moves, literals, Hollerith texts, slashes) and then a repeat count of at
// least one before a data edit: the item carries those edits out, sets the count and
// takes the edit, without walking.
struct recio_format_op : recio::syl {
    int16_t lead = 0;  // other edits right after this operation on the plain way
    int16_t then = 0;  // the repeat count after them, 1..32767; 0: no plain way
};

namespace recio {

using format_op = ::recio_format_op;

// Sets the plain ways of a parsed operation list of count operations.
constexpr void mark_plain_ways(format_op *ops, int32_t count) {
    for (int32_t pc = 0; pc < count; ++pc) {
        ops[pc].lead = 0;
        ops[pc].then = 0;
        if (pc != 0 && type_f(ops[pc].op) != syl_class::data_edit) continue;
        int32_t at = pc + 1;
        while (at < count && type_f(ops[at].op) == syl_class::other_edit) ++at;
        if (at + 1 >= count || ops[at].op != syl_kind::repeat || ops[at].p1 < 1 ||
            ops[at].p1 > INT16_MAX || at - pc - 1 > INT16_MAX ||
            type_f(ops[at + 1].op) != syl_class::data_edit)
            continue;
        ops[pc].lead = static_cast<int16_t>(at - pc - 1);
        ops[pc].then = static_cast<int16_t>(ops[at].p1);
    }
}

// Compiles a zero-terminated format text into ops (syl_max places): the parse's
// outcome, count and the characters a report shows, as format_grammar::parse gives
// them. columns, when given, receives where each operation's text ends.
constexpr parse_result compile_format(const char *text, std::span<format_op, syl_max> ops,
                                      int32_t *columns = nullptr) {
    syl parsed[syl_max]{};
    const parse_result r = format_grammar::parse(text, std::span<syl, syl_max>(parsed), columns);
    if (r.outcome != parse_outcome::ok) return r;
    for (int32_t i = 0; i < r.count; ++i) static_cast<syl &>(ops[static_cast<std::size_t>(i)]) = parsed[i];
    mark_plain_ways(ops.data(), r.count);
    return r;
}

// A compiled format short enough to travel by value, as recio.hpp hands over the formats
// it compiles: up to compact_ops operations in one 32-bit word each (recio.h declares
// the struct). From the low bits: the kind (6 bits), then p1 (12), p2 (10) and p3 (4),
// each signed; the plain ways are marked again when the form is expanded. Unused words
// are 0. A format whose operations do not fit has no compact form.
constexpr int32_t compact_ops = 12;

constexpr bool fits_signed(int32_t v, int bits) {
    return v >= -(int32_t{1} << (bits - 1)) && v < (int32_t{1} << (bits - 1));
}

constexpr uint32_t field(int32_t v, int bits, int at) {
    return (static_cast<uint32_t>(v) & ((uint32_t{1} << bits) - 1)) << at;
}

constexpr int32_t signed_field(uint32_t w, int bits, int at) {
    const auto v = static_cast<int32_t>((w >> at) & ((uint32_t{1} << bits) - 1));
    return v >= (int32_t{1} << (bits - 1)) ? v - (int32_t{1} << bits) : v;
}

// The compact form of count operations into words; false when they do not fit.
constexpr bool compact_format(const syl *ops, int32_t count, uint32_t (&words)[compact_ops]) {
    if (count > compact_ops) return false;
    for (int32_t i = 0; i < compact_ops; ++i) words[i] = 0;
    for (int32_t i = 0; i < count; ++i) {
        const syl &op = ops[i];
        if (!fits_signed(op.p1, 12) || !fits_signed(op.p2, 10) || !fits_signed(op.p3, 4)) return false;
        words[i] = field(static_cast<int32_t>(op.op), 6, 0) | field(op.p1, 12, 6) | field(op.p2, 10, 18) |
                   field(op.p3, 4, 28);
    }
    return true;
}

// The same for a compiled format's operations.
constexpr bool compact_format(const format_op *ops, int32_t count, uint32_t (&words)[compact_ops]) {
    if (count > compact_ops) return false;
    syl plain[compact_ops]{};
    for (int32_t i = 0; i < count; ++i) plain[i] = ops[i];
    return compact_format(plain, count, words);
}

// The operation of a word of the compact form, its plain way not marked.
constexpr syl expand_op(uint32_t w) {
    return syl{static_cast<syl_kind>(w & 63), signed_field(w, 12, 6), signed_field(w, 10, 18),
               signed_field(w, 4, 28)};
}

}  // namespace recio
