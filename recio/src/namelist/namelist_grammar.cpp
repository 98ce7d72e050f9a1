/*
 * Turns the text of one namelist record into positions in storage. The reader uses
 * scan_group_header to find its group and group_end_at to leave it, and hands each assignment in
 * between to scan_designator. That looks the name up, has scan_list read the parentheses into
 * triplets, and lets apply_subscripts or apply_substring check them against the variable's shape
 * and fill a designator. An element_walk then turns the designator into element indices, first
 * subscript fastest. Faults come back as codes, never reported here, and the shapes must have
 * passed check_group first.
 */
#include "namelist/namelist_grammar.h"

namespace recio {

namespace {

constexpr int32_t no_equals = 112;
constexpr int32_t scalar_subscript = 122;
constexpr int32_t bad_section = 123;
constexpr int32_t bad_substring = 124;
constexpr int32_t out_of_bounds = 125;
constexpr int64_t subscript_max = int64_t{1} << 40;  // beyond every extent; no sum overflows

constexpr int lower_case(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// A line end is no blank here, so a name, its parentheses and the '=' must stand in one record.
const char *skip_blanks(const char *p, const char *end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    return p;
}

// Gives back p itself when no name character stands there; a leading digit is not refused, so
// callers test the first character themselves.
const char *name_end(const char *p, const char *end) {
    while (p < end && is_name_char(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// One subscript, or a section triplet, of a parenthesised list.
struct triplet {
    // section records a colon and has_step a second one, so that 1:3:1 can be told from 1:3
    // although both have step 1; a substring refuses the first.
    bool has_lo = false, has_hi = false, section = false, has_step = false;
    int64_t lo = 0, hi = 0, step = 1;
};

// A signed integer; its value is held at subscript_max beyond it. False without digits.
bool scan_integer(const char *&p, const char *end, int64_t &value) {
    // Works on a copy of p, so a failure leaves the cursor where it was and the caller sees the
    // offending character.
    const char *q = skip_blanks(p, end);
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
    q = skip_blanks(q, end);
    if (q == end || *q < '0' || *q > '9') return false;
    int64_t v = 0;
    // Digits past the limit are consumed but no longer added, so v stays below about 1.1e13 and
    // cannot overflow however long the number is.
    for (; q < end && *q >= '0' && *q <= '9'; ++q) v = v < subscript_max ? v * 10 + (*q - '0') : v;
    if (v > subscript_max) v = subscript_max;
    value = negative ? -v : v;
    p = skip_blanks(q, end);
    return true;
}

// The list between parentheses at p ('('): its items, or bad_section when malformed.
int32_t scan_list(const char *&p, const char *end, triplet (&items)[namelist_max_rank], int32_t &n) {
    n = 0;
    ++p;  // '('
    for (;;) {
        // A list with more items than the highest rank is refused before items can be overrun.
        if (n == namelist_max_rank) return bad_section;
        triplet &t = items[n++];
        t.has_lo = scan_integer(p, end, t.lo);
        p = skip_blanks(p, end);
        if (p < end && *p == ':') {
            t.section = true;
            ++p;
            t.has_hi = scan_integer(p, end, t.hi);
            p = skip_blanks(p, end);
            if (p < end && *p == ':') {
                ++p;
                t.has_step = true;
                if (!scan_integer(p, end, t.step) || t.step == 0) return bad_section;
            }
        } else if (!t.has_lo) {
            return bad_section;
        }
        p = skip_blanks(p, end);
        if (p == end) return bad_section;
        if (*p == ')') {
            ++p;
            return 0;
        }
        if (*p != ',') return bad_section;
        ++p;
    }
}

// The subscripts of an array: the designator's elements, or the code of the fault.
int32_t apply_subscripts(const triplet (&items)[namelist_max_rank], int32_t n, const recio_nlvar &v,
                         designator &d) {
    // Each subscript is reduced to an offset from its lower bound and weighted by the product of
    // the extents before it. In an array of extents 4 and 3, (2,3) gives first = 1 + 2 * 4 = 9.
    if (n != v.rank) return bad_section;
    int64_t stride = 1;
    int64_t first = 0;
    int64_t count = 1;
    for (int32_t k = 0; k < n; ++k) {
        const triplet &t = items[k];
        const int64_t lower = v.lower != nullptr ? v.lower[k] : 1;
        const int64_t extent = v.extent[k];
        const int64_t upper = lower + extent - 1;
        // An omitted bound depends on the direction: for extent 5, ::-1 runs from 5 down to 1, so
        // span is 4 and along is 5. A plain subscript takes hi = lo, which gives along 1 and so
        // gets the bounds check too.
        int64_t lo = t.has_lo ? t.lo : (t.step > 0 ? lower : upper);
        int64_t hi = t.section ? (t.has_hi ? t.hi : (t.step > 0 ? upper : lower)) : lo;
        const int64_t span = t.step > 0 ? hi - lo : lo - hi;
        const int64_t along = span < 0 ? 0 : span / (t.step > 0 ? t.step : -t.step) + 1;
        if (along > 0 && (lo < lower || lo > upper || hi < lower || hi > upper)) return out_of_bounds;
        if (t.section) d.section = true;
        if (along == 0) lo = lower;  // an empty section: its bounds may lie anywhere
        d.lo[k] = lo - lower;
        d.step[k] = t.step;
        d.extent[k] = along;
        first += (lo - lower) * stride;
        count *= along;
        stride *= extent;
    }
    d.first = first;
    // A single element designates everything from it to the end of the array, so (2,3) above may
    // take 12 - 9 = 3 values.
    d.count = d.section ? count : element_count(v) - first;
    return 0;
}

// A substring (m:n) of a text of length characters.
int32_t apply_substring(const triplet (&items)[namelist_max_rank], int32_t n, int32_t length,
                        designator &d) {
    const triplet &t = items[0];
    if (n != 1 || !t.section) return scalar_subscript;
    if (t.has_step) return bad_section;  // a substring has no stride
    const int64_t first = t.has_lo ? t.lo : 1;
    const int64_t last = t.has_hi ? t.hi : length;
    if (first > last) {  // an empty substring takes its values and keeps nothing
        d.char_first = 0;
        d.char_length = 0;
        return 0;
    }
    // Tested after the empty case, so only a substring that holds characters must lie within the
    // text. For length 10, (3:5) gives char_first 2 and char_length 3.
    if (first < 1 || last > length) return bad_substring;
    d.char_first = static_cast<int32_t>(first - 1);
    d.char_length = static_cast<int32_t>(last - first + 1);
    return 0;
}

}  // namespace

bool is_name(const char *word) {
    if (word == nullptr || !is_name_start(static_cast<unsigned char>(*word))) return false;
    for (; *word != '\0'; ++word)
        if (!is_name_char(static_cast<unsigned char>(*word))) return false;
    return true;
}

// The end of word is tested at each step, so a longer p never reads past it; the last test refuses
// a p that is only the beginning of word.
bool same_name(const char *p, std::size_t n, const char *word) {
    for (std::size_t i = 0; i < n; ++i, ++word)
        if (*word == '\0' || lower_case(static_cast<unsigned char>(p[i])) != lower_case(static_cast<unsigned char>(*word)))
            return false;
    return *word == '\0';
}

header_scan scan_group_header(const char *line, const char *end, const char *group) {
    const char *p = line;
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    if (p == end || (*p != '&' && *p != '$')) return {};
    const char *name = p + 1;
    const char *q = name_end(name, end);
    if (q == name || !is_name_start(static_cast<unsigned char>(*name)))
        return {header_kind::bad_name, static_cast<std::size_t>(name - line)};
    const auto after = static_cast<std::size_t>(q - line);
    // The name must be followed by a blank, a line end or the end of the range; a matching name
    // with anything else after it counts as another group.
    const bool ended = q == end || *q == ' ' || *q == '\t' || *q == '\n' || *q == '\r';
    if (ended && same_name(name, static_cast<std::size_t>(q - name), group))
        return {header_kind::this_group, after};
    return {header_kind::other_group, after};
}

std::size_t group_end_at(const char *p, const char *end) {
    if (p == end) return 0;
    if (*p == '/') return 1;
    if (*p != '&' && *p != '$') return 0;
    // The whole name is taken before comparing, so "&end" gives 4 but "&ending" gives 0.
    const char *q = name_end(p + 1, end);
    if (same_name(p + 1, static_cast<std::size_t>(q - p - 1), "end")) return static_cast<std::size_t>(q - p);
    return 0;
}

// Tells a following name from a value such as T: only '=' or '(' after it makes it an assignment.
// The caller has checked that p is at a letter.
bool starts_assignment(const char *p, const char *end) {
    const char *q = skip_blanks(name_end(p, end), end);
    return q < end && (*q == '=' || *q == '(');
}

int64_t element_count(const recio_nlvar &v) {
    // A scalar has rank 0 and counts as one element; an extent of 0 makes the count 0.
    int64_t count = 1;
    for (int32_t k = 0; k < v.rank; ++k) count *= v.extent[k];
    return count;
}

designator_scan scan_designator(const char *p, const char *end, const recio_namelist &group,
                                designator &d) {
    // The reset matters because apply_subscripts only ever sets section, and var must stay -1 when
    // no name matches.
    d = designator{};
    const char *const start = p;
    const char *q = name_end(p, end);
    const auto length = static_cast<std::size_t>(q - p);
    // The first variable that matches wins if two share a name.
    for (int32_t i = 0; i < group.count; ++i)
        if (same_name(p, length, group.vars[i].name)) {
            d.var = i;
            break;
        }
    if (d.var < 0) return {119, 0};
    const recio_nlvar &v = group.vars[d.var];
    const bool text = v.type == RECIO_TYPE_TEXT;
    // Without parentheses these defaults stand: the whole variable from element 0, with each text
    // at full length. The reader compares char_length with them to choose one contiguous read.
    d.count = element_count(v);
    d.char_length = text ? v.length : 0;
    p = skip_blanks(q, end);
    triplet items[namelist_max_rank];
    int32_t n = 0;
    if (p < end && *p == '(') {
        if (v.rank == 0 && !text) return {scalar_subscript, 0};
        if (int32_t rc = scan_list(p, end, items, n)) return {rc, 0};
        // A scalar text's parentheses can only be a substring; an array's first list is always its
        // subscripts, even for text.
        const int32_t rc = v.rank == 0 ? apply_substring(items, n, v.length, d) : apply_subscripts(items, n, v, d);
        if (rc != 0) return {rc, 0};
        p = skip_blanks(p, end);
        if (v.rank > 0 && p < end && *p == '(') {
            if (!text) return {bad_section, 0};
            if (int32_t rc2 = scan_list(p, end, items, n)) return {rc2, 0};
            if (int32_t rc2 = apply_substring(items, n, v.length, d)) return {rc2 == scalar_subscript ? bad_section : rc2, 0};
            p = skip_blanks(p, end);
        }
    }
    if (p == end || *p != '=') return {no_equals, 0};
    return {0, static_cast<std::size_t>(p + 1 - start)};
}

// Keeps a reference to d, which must outlive the walk.
element_walk::element_walk(const designator &d, const recio_nlvar &v) : d_(d), rank_(v.rank) {
    int64_t stride = 1;
    for (int32_t k = 0; k < rank_; ++k) {
        stride_[k] = stride;
        stride *= v.extent[k];
    }
}

bool element_walk::next(int64_t &element) {
    if (taken_ >= d_.count) return false;
    ++taken_;
    if (!d_.section) {
        element = d_.first + taken_ - 1;
        return true;
    }
    element = 0;
    // For (1:3:2, 2:3) in extents 4 and 3, lo is 0 and 1, the steps 2 and 1, the strides 1 and 4,
    // so successive calls give 4, 6, 8 and 10.
    for (int32_t k = 0; k < rank_; ++k) element += (d_.lo[k] + at_[k] * d_.step[k]) * stride_[k];
    // Counts like an odometer: a dimension that reaches its extent goes back to 0 and carries into
    // the next. After the last element every position is 0 again, so it is taken_ that ends the
    // walk.
    for (int32_t k = 0; k < rank_; ++k) {  // the first subscript varies fastest
        if (++at_[k] < d_.extent[k]) break;
        at_[k] = 0;
    }
    return true;
}

}  // namespace recio
