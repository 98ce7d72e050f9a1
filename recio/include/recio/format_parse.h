// Format text -> operation list. A pure function: no streams, no globals.
#pragma once

#include <cstdint>
#include <span>

#include "recio.h"

namespace recio {

// Kinds of operations. Data edits and the moves carry the descriptor's letters.
enum class syl_kind : int32_t {
    ret_mark,   // an opening parenthesis; p1: index of its group's repeat count (0: outermost)
    repeat,     // p1: repeat count of the data edit or group after it
    group_end,  // closing parenthesis of a nested group
    revert,     // closing parenthesis of the outermost group; p1: the reversion point
    // data edits: p1 width, p2 digits or minimum, p3 exponent width
    I,
    IM,
    F,
    E,
    EE,
    D,
    G,
    GE,
    L,
    A,
    AW,
    O,
    OM,
    Z,
    ZM,
    B,    // binary digits, as O and Z
    BM,
    ES,   // scientific: one nonzero digit before the point
    ESE,
    EN,   // engineering: an exponent that is a multiple of 3
    ENE,
    // the minimal fields of a zero width, output only: p2 the minimum digits m (1 when
    // not given) or the decimals d; for G0 p2 is -1 without d and p3 -1 without e
    I_min,
    B_min,
    O_min,
    Z_min,
    F_min,
    G_min,
    // other edits
    literal,    // p2: offset of the opening delimiter in the format text
    hollerith,  // p1: count, p2: offset of the first character
    X,
    TR,
    TL,
    T,  // moves; p1: count or position
    slash,
    // controls
    colon,
    dollar,
    S,
    SS,
    SP,
    P /* p1: scale factor */,
    BN,
    BZ,
    // rounding of real conversions for the rest of the statement
    RU,  // up
    RD,  // down
    RZ,  // toward zero
    RN,  // to nearest, ties to even
    RC,  // to nearest, ties away from zero
    RP,  // as the layer rounds by default: to nearest, ties to even
    // the decimal symbol for the rest of the statement
    DC,  // a comma
    DP,  // a point
};

// One operation of the list.
struct syl {
    syl_kind op = syl_kind::revert;
    int32_t p1 = 0;
    int32_t p2 = 0;
    int32_t p3 = 0;
    friend bool operator==(const syl &, const syl &) = default;
};

// Classes of operations the walk tells apart; the rest keep their own kind.
enum class syl_class { data_edit, other_edit, own_kind };

// Sorts an operation kind into data edits, other edits and the rest.
constexpr syl_class type_f(syl_kind k) {
    if (k >= syl_kind::I && k <= syl_kind::G_min) return syl_class::data_edit;
    if (k >= syl_kind::literal && k <= syl_kind::slash) return syl_class::other_edit;
    return syl_class::own_kind;
}

constexpr int32_t syl_max = 300;        // capacity of the operation list
constexpr int32_t max_paren_depth = 9;  // the outermost group and eight nested in it

enum class parse_outcome {
    ok,
    bad_format,       // error in format
    bad_string,       // a literal runs to the end of the text
    too_complicated,  // more than syl_max operations
};

struct parse_result {
    parse_outcome outcome = parse_outcome::bad_format;
    int32_t count = 0;   // operations stored
    int32_t revloc = 0;  // reversion point
    int32_t fmtlen = 0;  // characters of the text a report shows
};

// The item types of recio.h by what the data edits take of them; a complex is its two
// real parts.
enum class item_class { integer, real, logical, text, none };

constexpr item_class class_of(int32_t type) {
    switch (type) {
    case RECIO_TYPE_INTEGER1:
    case RECIO_TYPE_INTEGER2:
    case RECIO_TYPE_INTEGER:
    case RECIO_TYPE_INTEGER8:
        return item_class::integer;
    case RECIO_TYPE_REAL:
    case RECIO_TYPE_DOUBLE:
    case RECIO_TYPE_COMPLEX:
    case RECIO_TYPE_DOUBLE_COMPLEX:
        return item_class::real;
    case RECIO_TYPE_LOGICAL:
    case RECIO_TYPE_LOGICAL1:
    case RECIO_TYPE_LOGICAL2:
        return item_class::logical;
    case RECIO_TYPE_TEXT:
        return item_class::text;
    default:
        return item_class::none;
    }
}

// True when data edit k takes an element of this class: integers under I and B, reals
// under F, E, ES, EN and D, logicals under L, texts under A; O and Z take the bits of
// any, G every one as its own edit.
constexpr bool edit_accepts(syl_kind k, item_class c) {
    if (c == item_class::none) return false;
    switch (k) {
    case syl_kind::I:
    case syl_kind::IM:
    case syl_kind::I_min:
    case syl_kind::B:
    case syl_kind::BM:
    case syl_kind::B_min:
        return c == item_class::integer;
    case syl_kind::F:
    case syl_kind::F_min:
    case syl_kind::E:
    case syl_kind::EE:
    case syl_kind::D:
    case syl_kind::ES:
    case syl_kind::ESE:
    case syl_kind::EN:
    case syl_kind::ENE:
        return c == item_class::real;
    case syl_kind::L:
        return c == item_class::logical;
    case syl_kind::A:
    case syl_kind::AW:
        return c == item_class::text;
    case syl_kind::O:
    case syl_kind::OM:
    case syl_kind::O_min:
    case syl_kind::Z:
    case syl_kind::ZM:
    case syl_kind::Z_min:
    case syl_kind::G:
    case syl_kind::GE:
    case syl_kind::G_min:
        return true;
    default:
        return false;
    }
}

// The edit that G is for an element of class c that is not a real: Iw (I0) for an
// integer, Lw (L1) for a logical, Aw (A) for a text; every other edit stays itself.
constexpr syl edit_for(const syl &op, item_class c) {
    const bool g = op.op == syl_kind::G || op.op == syl_kind::GE;
    if ((!g && op.op != syl_kind::G_min) || c == item_class::real) return op;
    switch (c) {
    case item_class::integer:
        return g ? syl{syl_kind::I, op.p1} : syl{syl_kind::I_min, 0, 1};
    case item_class::logical:
        return syl{syl_kind::L, g ? op.p1 : 1};
    case item_class::text:
        return g ? syl{syl_kind::AW, op.p1} : syl{syl_kind::A};
    default:
        return op;
    }
}

// True for the zero widths, which only output takes.
constexpr bool output_only(syl_kind k) { return k >= syl_kind::I_min && k <= syl_kind::G_min; }

// Parses the zero-terminated format text into ops.
parse_result pars_f(const char *text, std::span<syl, syl_max> ops);

}  // namespace recio
