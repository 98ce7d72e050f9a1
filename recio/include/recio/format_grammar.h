// The grammar of format texts: the parser behind pars_f, constexpr, so that a format
// known at compile time can be checked by the same code. Text in, operation list out.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "format_parse.h"

namespace recio::format_grammar {


constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
constexpr bool is_delimiter(char c) { return c == '\'' || c == '"' || c == '\x02'; }

// Result of one alternative of the grammar.
enum class match { no, yes, fail };

class parser {
public:
    constexpr parser(const char *text, std::span<syl, syl_max> ops, int32_t *columns = nullptr)
        : s_(text), ops_(ops), columns_(columns) {}

    constexpr parse_result run() {
        parse_result r;
        if (f_s(0)) {
            r.outcome = parse_outcome::ok;
            r.fmtlen = pos_;
        } else {
            r.outcome = outcome_;
            r.fmtlen = failure_length();
        }
        r.count = pc_;
        r.revloc = revloc_;
        return r;
    }

    // After a run that failed: the column (1 the first character) where the parse stopped.
    constexpr int32_t failure_column() const { return pos_ + 1; }

private:
    const char *s_;
    std::span<syl, syl_max> ops_;
    int32_t *columns_;      // when given: where each operation's text ends (1 the first)
    int32_t pos_ = 0;       // next character of the text
    int32_t pc_ = 0;        // operations so far
    int32_t parenlvl_ = 0;  // nesting depth
    int32_t revloc_ = 0;    // reversion point
    parse_outcome outcome_ = parse_outcome::bad_format;

    constexpr char at(int32_t i = 0) const { return s_[pos_ + i]; }
    constexpr void skip_blanks() {
        while (at() == ' ') ++pos_;
    }
    constexpr bool bad(parse_outcome why = parse_outcome::bad_format) {
        outcome_ = why;
        return false;
    }

    // Appends one operation; -1 when the list is full.
    constexpr int32_t op_gen(syl_kind k, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
        if (pc_ == syl_max) return -1;
        ops_[static_cast<std::size_t>(pc_)] = syl{k, p1, p2, p3};
        if (columns_ != nullptr) columns_[pc_] = pos_;
        return pc_++;
    }
    constexpr bool gen(syl_kind k, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
        return op_gen(k, p1, p2, p3) >= 0 || bad(parse_outcome::too_complicated);
    }

    // Reads an unsigned number; blanks before and inside it are skipped. A number too
    // large for 32 bits stays at the largest value.
    constexpr bool gt_num(int32_t &n) {
        skip_blanks();
        if (!is_digit(at())) return false;
        int64_t value = 0;
        for (; is_digit(at()) || at() == ' '; ++pos_) {
            if (at() == ' ') continue;
            value = value * 10 + (at() - '0');
            if (value > std::numeric_limits<int32_t>::max())
                value = std::numeric_limits<int32_t>::max();
        }
        n = static_cast<int32_t>(value);
        return true;
    }

    // One parenthesised group; ret is the index of its repeat count (0 for the outermost).
    constexpr bool f_s(int32_t ret) {
        skip_blanks();
        if (at() != '(') return bad();
        ++pos_;
        if (parenlvl_ == 1) revloc_ = ret;
        if (parenlvl_ == max_paren_depth) return bad();
        ++parenlvl_;
        if (!gen(syl_kind::ret_mark, ret)) return false;
        return f_list();
    }

    // The items of a group, through its closing parenthesis.
    constexpr bool f_list() {
        for (;;) {
            skip_blanks();
            if (at() == '\0') return bad();
            if (!i_tem()) return false;
            skip_blanks();
            if (at() == ',') {
                ++pos_;
            } else if (at() == ')') {
                ++pos_;
                if (--parenlvl_ == 0) return gen(syl_kind::revert, revloc_);
                return gen(syl_kind::group_end);
            }
        }
    }

    // One item of a list: nothing before ")", a descriptor, or a nested group.
    constexpr bool i_tem() {
        if (at() == ')') return true;
        if (match m = ne_d(); m != match::no) return m == match::yes;
        if (match m = e_d(); m != match::no) return m == match::yes;
        int32_t r = 1;
        gt_num(r);
        int32_t index = op_gen(syl_kind::repeat, r);
        if (index < 0) return bad(parse_outcome::too_complicated);
        return f_s(index);
    }

    // A required number after a descriptor letter.
    constexpr match need_num(int32_t &n) { return gt_num(n) ? match::yes : fail(); }

    constexpr match fail(parse_outcome why = parse_outcome::bad_format) {
        outcome_ = why;
        return match::fail;
    }

    // Takes one more character of the descriptor, then appends its operation.
    constexpr match take(syl_kind k) {
        ++pos_;
        return emit(k);
    }

    // Takes a descriptor of two letters, then appends its operation.
    constexpr match take2(syl_kind k) {
        pos_ += 2;
        return emit(k);
    }

    constexpr match emit(syl_kind k, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
        return gen(k, p1, p2, p3) ? match::yes : match::fail;
    }

    // Descriptors without a repeat count.
    constexpr match ne_d() {
        const int32_t start = pos_;
        const char c = at();
        if (is_delimiter(c)) return ap_end();
        switch (lower(c)) {
        case '/':
            ++pos_;
            return emit(syl_kind::slash);
        case ':':
            ++pos_;
            return emit(syl_kind::colon);
        case '$':
            ++pos_;
            return emit(syl_kind::dollar);
        case 'x':
            ++pos_;
            return emit(syl_kind::X, 1);
        case 'p':
            ++pos_;
            return emit(syl_kind::P, 1);
        case 's':
            ++pos_;
            if (lower(at()) == 'p') return take(syl_kind::SP);
            if (lower(at()) == 's') return take(syl_kind::SS);
            return emit(syl_kind::S);
        case 'b':  // BN and BZ; B with a width is the data edit
            if (lower(at(1)) == 'n') return take2(syl_kind::BN);
            if (lower(at(1)) == 'z') return take2(syl_kind::BZ);
            return match::no;
        case 'r':
            switch (lower(at(1))) {
            case 'u':
                return take2(syl_kind::RU);
            case 'd':
                return take2(syl_kind::RD);
            case 'z':
                return take2(syl_kind::RZ);
            case 'n':
                return take2(syl_kind::RN);
            case 'c':
                return take2(syl_kind::RC);
            case 'p':
                return take2(syl_kind::RP);
            default:
                return match::no;
            }
        case 'd':  // DC and DP; D with a width is the data edit
            if (lower(at(1)) == 'c') return take2(syl_kind::DC);
            if (lower(at(1)) == 'p') return take2(syl_kind::DP);
            return match::no;
        case 't': {
            ++pos_;
            const syl_kind k = lower(at()) == 'r'   ? syl_kind::TR
                               : lower(at()) == 'l' ? syl_kind::TL
                                                    : syl_kind::T;
            if (k != syl_kind::T) ++pos_;
            int32_t n;
            if (need_num(n) == match::fail) return match::fail;
            return emit(k, n);
        }
        default:
            break;
        }
        // A number, signed only for P, then H, X or P.
        bool sign = c == '+' || c == '-';
        if (sign) ++pos_;
        int32_t n;
        if (!gt_num(n)) {
            pos_ = start;
            return match::no;
        }
        switch (lower(at())) {
        case 'p':
            ++pos_;
            return emit(syl_kind::P, c == '-' ? -n : n);
        case 'x':
            ++pos_;
            return emit(syl_kind::X, n);
        case 'h':
            if (sign) break;
            ++pos_;
            for (int32_t i = 0; i < n; ++i)
                if (s_[pos_ + i] == '\0') return fail();
            pos_ += n;
            return emit(syl_kind::hollerith, n, pos_ - n);
        default:
            break;
        }
        pos_ = start;
        return match::no;
    }

    // The rest of a literal: the text up to the first lone closing delimiter.
    constexpr match ap_end() {
        const int32_t open = pos_;
        const char delimiter = at();
        for (++pos_;; ++pos_) {
            if (at() == '\0') return fail(parse_outcome::bad_string);
            if (at() != delimiter) continue;
            if (at(1) != delimiter) break;
            ++pos_;
        }
        ++pos_;
        return emit(syl_kind::literal, 0, open);
    }

    // A data descriptor after an optional repeat count. A zero width is the minimal field
    // of I, B, O, Z, F and G; any other edit needs a positive width.
    constexpr match e_d() {
        const int32_t start = pos_;
        int32_t r = 1;
        gt_num(r);
        if (op_gen(syl_kind::repeat, r) < 0) return fail(parse_outcome::too_complicated);
        const char letter = lower(at());
        syl op{};
        switch (letter) {
        case 'a':
            ++pos_;
            if (!gt_num(op.p1)) return emit(syl_kind::A);
            return op.p1 == 0 ? fail() : emit(syl_kind::AW, op.p1);
        case 'i':
            op.op = syl_kind::I;
            break;
        case 'b':
            op.op = syl_kind::B;
            break;
        case 'o':
            op.op = syl_kind::O;
            break;
        case 'z':
            op.op = syl_kind::Z;
            break;
        case 'f':
            op.op = syl_kind::F;
            break;
        case 'd':
            op.op = syl_kind::D;
            break;
        case 'e':
            op.op = syl_kind::E;
            if (lower(at(1)) == 's' || lower(at(1)) == 'n') {
                ++pos_;
                op.op = lower(at()) == 's' ? syl_kind::ES : syl_kind::EN;
            }
            break;
        case 'g':
            op.op = syl_kind::G;
            break;
        case 'l':
            op.op = syl_kind::L;
            break;
        default:
            --pc_;  // no data descriptor: take the repeat count back
            pos_ = start;
            return match::no;
        }
        ++pos_;
        if (need_num(op.p1) == match::fail) return match::fail;
        const bool zero = op.p1 == 0;
        bool has_d = false;
        if (letter != 'l' && at() == '.') {
            ++pos_;
            if (need_num(op.p2) == match::fail) return match::fail;
            has_d = true;
            if (op.op == syl_kind::I) op.op = syl_kind::IM;
            if (op.op == syl_kind::B) op.op = syl_kind::BM;
            if (op.op == syl_kind::O) op.op = syl_kind::OM;
            if (op.op == syl_kind::Z) op.op = syl_kind::ZM;
            if (letter == 'e' || letter == 'g') {
                if (lower(at()) == 'e') {
                    ++pos_;
                    if (need_num(op.p3) == match::fail) return match::fail;
                    if (op.op == syl_kind::E) op.op = syl_kind::EE;
                    if (op.op == syl_kind::ES) op.op = syl_kind::ESE;
                    if (op.op == syl_kind::EN) op.op = syl_kind::ENE;
                    if (op.op == syl_kind::G) op.op = syl_kind::GE;
                }
            }
        }
        if (!zero) return emit(op.op, op.p1, op.p2, op.p3);
        switch (op.op) {
        case syl_kind::I:
        case syl_kind::B:
        case syl_kind::O:
        case syl_kind::Z:
            op.p2 = 1;
            [[fallthrough]];
        case syl_kind::IM:
        case syl_kind::BM:
        case syl_kind::OM:
        case syl_kind::ZM:
            return emit(minimal_kind(letter), 0, op.p2);
        case syl_kind::F:
            return emit(syl_kind::F_min, 0, op.p2);
        case syl_kind::G:  // G0 and G0.d with d > 0; no exponent width
            if (has_d && op.p2 == 0) return fail();
            return emit(syl_kind::G_min, 0, has_d ? op.p2 : -1, -1);
        default:
            return fail();
        }
    }

    static constexpr syl_kind minimal_kind(char letter) {
        switch (letter) {
        case 'b':
            return syl_kind::B_min;
        case 'o':
            return syl_kind::O_min;
        case 'z':
            return syl_kind::Z_min;
        default:
            return syl_kind::I_min;
        }
    }

    // Characters a report shows of a bad format: through the first closing parenthesis
    // that leaves none open, or about 80.
    constexpr int32_t failure_length() const {
        int32_t n = 0;
        int32_t depth = 0;
        while (s_[n] != '\0') {
            const char c = s_[n++];
            if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth <= 0) {
                break;
            }
            if (n >= 80) {
                if (s_[n] == ')') ++n;
                break;
            }
        }
        return n;
    }
};


// Parses the zero-terminated format text into ops, at compile time or at run time;
// columns, when given, receives syl_max places.
constexpr parse_result parse(const char *text, std::span<syl, syl_max> ops,
                             int32_t *columns = nullptr) {
    return parser(text, ops, columns).run();
}

}  // namespace recio::format_grammar
