// The grammar of namelist input over one record: group headers, group ends, and the
// designator of an assignment (a name, its subscripts or section, a substring, "=").
// Pure functions over a range of characters, tested from tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "recio.h"

namespace recio {

constexpr int32_t namelist_max_rank = 7;

constexpr bool is_name_start(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool is_name_char(int c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '_'; }

// True when word (zero-terminated) is a name: a letter, then letters, digits and '_'.
bool is_name(const char *word);

// True when the n characters at p spell word (zero-terminated), without regard to case.
bool same_name(const char *p, std::size_t n, const char *word);

// What a record begins with: nothing of a group, the group sought, another group, or
// an '&' or '$' followed by something that is not a name.
enum class header_kind : uint8_t { none, this_group, other_group, bad_name };
struct header_scan {
    header_kind kind = header_kind::none;
    std::size_t after = 0;  // characters up to the end of the group's name
};
header_scan scan_group_header(const char *line, const char *end, const char *group);

// The characters of a group end at p, "/", "&end" or "$end" (any case, not followed by
// a name character), or 0 when none begins there.
std::size_t group_end_at(const char *p, const char *end);

// True when the name at p is followed by blanks and '=' or '(': an assignment begins.
bool starts_assignment(const char *p, const char *end);

// The elements an assignment designates: consecutive ones from first, or a section.
struct designator {
    int32_t var = -1;          // index in the group
    bool section = false;
    int64_t first = 0;         // the first element, counted from 0 in storage order
    int64_t count = 0;         // elements designated
    int64_t lo[namelist_max_rank]{};    // a section's subscripts, counted from 0
    int64_t step[namelist_max_rank]{};
    int64_t extent[namelist_max_rank]{};  // elements of the section along each dimension
    int32_t char_first = 0;    // the part of each text element: its first character ...
    int32_t char_length = 0;   // ... and characters (the element's length if no substring)
};

struct designator_scan {
    int32_t code = 0;        // 0, 119, 122, 123, 124, 125, or 112 (no '=')
    std::size_t after = 0;   // characters up to and with '='
};
// Scans the designator at p (a name start) against the group's variables, whose types
// and shapes have been checked.
designator_scan scan_designator(const char *p, const char *end, const recio_namelist &group,
                                designator &d);

// The elements of a variable in storage order (its rank, lower bounds and extents).
int64_t element_count(const recio_nlvar &v);

// Walks the elements of a designator: next gives each one's index in storage order.
class element_walk {
public:
    element_walk(const designator &d, const recio_nlvar &v);
    bool next(int64_t &element);

private:
    const designator &d_;
    int64_t stride_[namelist_max_rank]{};
    int64_t at_[namelist_max_rank]{};  // a section's position along each dimension
    int32_t rank_ = 0;
    int64_t taken_ = 0;
};

}  // namespace recio
