#include "edited/format_parse.h"

#include <limits>

namespace recio {

namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
constexpr bool is_delimiter(char c) { return c == '\'' || c == '"' || c == '\x02'; }

// Result of one alternative of the grammar.
enum class match { no, yes, fail };

class parser {
public:
    parser(const char *text, std::span<syl, syl_max> ops) : s_(text), ops_(ops) {}

    parse_result run() {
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

private:
    const char *s_;
    std::span<syl, syl_max> ops_;
    int32_t pos_ = 0;       // next character of the text
    int32_t pc_ = 0;        // operations so far
    int32_t parenlvl_ = 0;  // nesting depth
    int32_t revloc_ = 0;    // reversion point
    parse_outcome outcome_ = parse_outcome::bad_format;

    char at(int32_t i = 0) const { return s_[pos_ + i]; }
    void skip_blanks() {
        while (at() == ' ') ++pos_;
    }
    bool bad(parse_outcome why = parse_outcome::bad_format) {
        outcome_ = why;
        return false;
    }

    // Appends one operation; -1 when the list is full.
    int32_t op_gen(syl_kind k, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
        if (pc_ == syl_max) return -1;
        ops_[pc_] = syl{k, p1, p2, p3};
        return pc_++;
    }
    bool gen(syl_kind k, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
        return op_gen(k, p1, p2, p3) >= 0 || bad(parse_outcome::too_complicated);
    }

    // Reads an unsigned number; blanks before and inside it are skipped. A number too
    // large for 32 bits stays at the largest value.
    bool gt_num(int32_t &n) {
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
    bool f_s(int32_t ret) {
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
    bool f_list() {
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
    bool i_tem() {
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
    match need_num(int32_t &n) { return gt_num(n) ? match::yes : fail(); }

    match fail(parse_outcome why = parse_outcome::bad_format) {
        outcome_ = why;
        return match::fail;
    }

    // Takes one more character of the descriptor, then appends its operation.
    match take(syl_kind k) {
        ++pos_;
        return emit(k);
    }

    match emit(syl_kind k, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0) {
        return gen(k, p1, p2, p3) ? match::yes : match::fail;
    }

    // Descriptors without a repeat count.
    match ne_d() {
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
        case 'b':
            ++pos_;
            if (lower(at()) == 'z') return take(syl_kind::BZ);
            if (at() != '\0') ++pos_;  // the character after B goes with it
            return emit(syl_kind::BN);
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
    match ap_end() {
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

    // A data descriptor after an optional repeat count. A zero width leaves only the
    // repeat count.
    match e_d() {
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
            return op.p1 == 0 ? match::yes : emit(syl_kind::AW, op.p1);
        case 'i':
            op.op = syl_kind::I;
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
        if (letter != 'l' && at() == '.') {
            ++pos_;
            if (need_num(op.p2) == match::fail) return match::fail;
            if (letter == 'i') op.op = syl_kind::IM;
            if (letter == 'o') op.op = syl_kind::OM;
            if (letter == 'z') op.op = syl_kind::ZM;
            if ((letter == 'e' || letter == 'g') && lower(at()) == 'e') {
                ++pos_;
                if (need_num(op.p3) == match::fail) return match::fail;
                op.op = letter == 'e' ? syl_kind::EE : syl_kind::GE;
            }
        }
        return op.p1 == 0 ? match::yes : emit(op.op, op.p1, op.p2, op.p3);
    }

    // Characters a report shows of a bad format: through the first closing parenthesis
    // that leaves none open, or about 80.
    int32_t failure_length() const {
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

}  // namespace

parse_result pars_f(const char *text, std::span<syl, syl_max> ops) {
    return parser(text, ops).run();
}

}  // namespace recio
