// Format texts parsed, then walked by an edited write and an edited read with err and
// end set, and by a read of arbitrary record text; every data edit meets elements of
// 1, 2, 4 and 8 bytes, floats and doubles. The input is the format text; bytes after its
// zero byte give item values, and the bytes after those the record text. Then the
// round trip: a double under E25.17 and integers of every size under I, O and Z read
// back what was written, bit for bit.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "edited/format_parse.h"
#include "recio.h"

namespace {

using recio::syl;
using recio::syl_kind;

constexpr int32_t unit = 40;
constexpr int64_t record_budget = 100000;  // records one pass may write through slashes

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Invariants of a parse of text.
void check_parse(const recio::parse_result &r, const std::array<syl, recio::syl_max> &ops,
                 const std::string &text) {
    const auto length = static_cast<int32_t>(std::strlen(text.c_str()));
    check(r.count >= 0 && r.count <= recio::syl_max);
    check(r.fmtlen >= 0 && r.fmtlen <= length);
    if (r.outcome != recio::parse_outcome::ok) return;
    check(r.count >= 2 && ops[0].op == syl_kind::ret_mark &&
          ops[r.count - 1].op == syl_kind::revert);
    check(r.revloc >= 0 && r.revloc < r.count && ops[r.count - 1].p1 == r.revloc);
    check(text[r.fmtlen - 1] == ')');
    for (int32_t i = 0; i < r.count; ++i) {
        const syl &s = ops[i];
        if (s.op == syl_kind::literal) check(s.p2 >= 0 && s.p2 < r.fmtlen);
        if (s.op == syl_kind::hollerith) check(s.p2 >= 0 && s.p2 + s.p1 <= r.fmtlen);
        if (s.op == syl_kind::ret_mark && i > 0) check(ops[s.p1].op == syl_kind::repeat);
    }
}

// An upper bound of the records a pass over the format writes or reads through its
// slashes, each counted as often as the groups around it repeat it. The walk's own work
// is bounded by what it transfers; only this output itself can be too large to fuzz.
int64_t slash_records(const std::array<syl, recio::syl_max> &ops, const recio::parse_result &r) {
    int64_t multiplier[recio::max_paren_depth + 1] = {1};
    int depth = 0;
    int64_t total = 0;
    for (int32_t i = 0; i < r.count; ++i) {
        const syl &s = ops[i];
        if (s.op == syl_kind::repeat && ops[i + 1].op == syl_kind::ret_mark) {
            multiplier[depth + 1] = std::min(multiplier[depth] * (s.p1 > 1 ? s.p1 : 1), record_budget + 1);
            ++depth;
        } else if (s.op == syl_kind::group_end) {
            --depth;
        } else if (s.op == syl_kind::slash) {
            total += multiplier[depth];
            if (total > record_budget) return record_budget + 1;
        }
    }
    return total;
}

void set_up() {
    f_init();
    olist o{1, unit, nullptr, 0, "scratch", nullptr, nullptr, 0, nullptr};
    if (f_open(&o) != 0) std::abort();
    std::atexit(f_exit);  // removes the scratch file
}

struct values {
    int32_t i4 = -2147483647 - 1;
    double f8 = -3.0;
    float f4 = 2.5f;
    char text[12] = {'C', 'h', 'e', 'c', 'k', ':', ' ', '\'', 'x', '\x02', ' ', ' '};
    int8_t i1 = -7;
    int16_t i2 = 300;
    int64_t i8 = 1234567890123;
    double big = 1e300;
};

// Hands the items over; stops at the first statement error, which has ended it.
template <class End>
void items(values &v, End end) {
    static const int32_t one = 1, two = 2;
    if (do_fio(&one, &v.i4, 4) || do_fio(&one, &v.f8, 8) || do_fio(&one, &v.f4, 4) ||
        do_fio(&one, v.text, sizeof v.text) || do_fio(&one, &v.i1, 1) || do_fio(&one, &v.i2, 2) ||
        do_fio(&one, &v.i8, 8) || do_fio(&two, &v.f8, 8))
        return;
    end();
}

// Writes one record of text under (A) on the rewound unit; false when that fails.
bool write_record(const std::string &text) {
    alist rewind{1, unit};
    f_rew(&rewind);
    static cilist list;
    list = cilist{1, unit, 1, "(A)", 0};
    static const int32_t one = 1;
    if (s_wsfe(&list) != 0) return false;
    if (do_fio(&one, const_cast<char *>(text.data()), static_cast<int32_t>(text.size())) != 0)
        return false;
    return e_wsfe() == 0;
}

struct round_trip {
    double f8 = 0;
    float f4 = 0;
    int8_t i1 = 0;
    int16_t i2 = 0;
    int32_t i4 = 0;
    int64_t i8 = 0;
};

constexpr const char *round_trip_format = "(E25.17,E16.9,I4,O3,Z2,I6,O6,Z4,I11,O11,Z8,I20,O22,Z16)";

template <class Each>
bool round_trip_items(round_trip &v, Each each) {
    return each(&v.f8, 8) && each(&v.f4, 4) && each(&v.i1, 1) && each(&v.i1, 1) && each(&v.i1, 1) &&
           each(&v.i2, 2) && each(&v.i2, 2) && each(&v.i2, 2) && each(&v.i4, 4) && each(&v.i4, 4) &&
           each(&v.i4, 4) && each(&v.i8, 8) && each(&v.i8, 8) && each(&v.i8, 8);
}

// Equal values; a zero's sign and a NaN's bits are not kept by the fields.
template <class T>
bool same_value(T a, T b) {
    if (a != a) return b != b;
    return a == b;
}

void check_round_trip(const uint8_t *bytes) {
    round_trip v;
    std::memcpy(&v.f8, bytes, 8);
    std::memcpy(&v.f4, bytes + 8, 4);
    std::memcpy(&v.i1, bytes + 12, 1);
    std::memcpy(&v.i2, bytes + 13, 2);
    std::memcpy(&v.i4, bytes + 15, 4);
    std::memcpy(&v.i8, bytes + 19, 8);
    static const int32_t one = 1;
    alist rewind{1, unit};
    f_rew(&rewind);
    static cilist write_list;
    write_list = cilist{1, unit, 1, round_trip_format, 0};
    check(s_wsfe(&write_list) == 0);
    check(round_trip_items(v, [](void *a, int32_t n) { return do_fio(&one, a, n) == 0; }));
    check(e_wsfe() == 0);
    f_rew(&rewind);
    static cilist read_list;
    read_list = cilist{1, unit, 1, round_trip_format, 0};
    check(s_rsfe(&read_list) == 0);
    round_trip got;
    // Each element is compared as soon as it is read, before the next edit overwrites it.
    check(round_trip_items(got, [&](void *a, int32_t n) {
        check(do_fio(&one, a, n) == 0);
        if (a == &got.f8) check(same_value(got.f8, v.f8));
        if (a == &got.f4) check(same_value(got.f4, v.f4));
        if (a == &got.i1) check(got.i1 == v.i1);
        if (a == &got.i2) check(got.i2 == v.i2);
        if (a == &got.i4) check(got.i4 == v.i4);
        if (a == &got.i8) check(got.i8 == v.i8);
        std::memset(a, 0x55, static_cast<size_t>(n));  // the next field must set it again
        return true;
    }));
    check(e_rsfe() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = false;
    if (!ready) {
        set_up();
        ready = true;
    }
    const std::string input(reinterpret_cast<const char *>(data), size);
    const std::string text = input.c_str();  // the format ends at the first zero byte

    std::array<syl, recio::syl_max> ops{};
    const recio::parse_result r = recio::pars_f(text.c_str(), ops);
    check_parse(r, ops, text);
    // A format too complicated ends the process; millions of empty records only fill the disk.
    if (r.outcome == recio::parse_outcome::too_complicated) return 0;
    if (r.outcome == recio::parse_outcome::ok && slash_records(ops, r) > record_budget) return 0;

    values v;
    if (input.size() > text.size() + 8) std::memcpy(&v.f8, input.data() + text.size() + 1, 8);
    if (input.size() > text.size() + 12) std::memcpy(&v.i4, input.data() + text.size() + 9, 4);

    alist rewind{1, unit};
    f_rew(&rewind);
    static cilist write_list;
    write_list = cilist{1, unit, 1, text.c_str(), 0};
    if (s_wsfe(&write_list) == 0) items(v, [] { e_wsfe(); });

    f_rew(&rewind);
    static cilist read_list;
    read_list = cilist{1, unit, 1, text.c_str(), 0};
    values into;
    if (s_rsfe(&read_list) == 0) items(into, [] { e_rsfe(); });

    constexpr size_t value_bytes = 27;
    const size_t values_at = text.size() + 1;
    if (input.size() >= values_at + value_bytes) {
        check_round_trip(data + values_at);
        // The rest as a record, read under the format.
        if (write_record(input.substr(values_at + value_bytes))) {
            f_rew(&rewind);
            read_list = cilist{1, unit, 1, text.c_str(), 0};
            values other;
            if (s_rsfe(&read_list) == 0) items(other, [] { e_rsfe(); });
        }
    }
    return 0;
}
