// Namelist reads of arbitrary input against a fixed group, with err and end set so that
// every failure comes back as a code. Every variable lies between guard bytes that no
// read may touch; codes are those of the layer's input errors; logical targets hold 0
// or 1; every statement ends idle.
//
// With bit 0 of the first byte set, the rest, when it is a plain list of numbers (no
// name, slash, line end, quote or parenthesis), is read both as "&g x=<list> /" and by a
// free-format read of four doubles: a namelist read that succeeds stores what the
// free-format read stores, bit for bit, and one that fails where the free-format read
// succeeds fails only for more values than elements (121).
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "recio.h"
#include "statement/statement.h"

namespace {

constexpr int32_t input_unit = 10;
constexpr std::size_t guard = 16;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

bool attach(const std::string &bytes) {
    FILE *file = std::fopen("fuzz-input", "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) return false;
    static olist o{};
    o = olist{1, input_unit, "fuzz-input", 10, "old", nullptr, nullptr, 0, nullptr};
    return f_open(&o) == 0;
}

void detach() {
    static cllist c{};
    c = cllist{1, input_unit, nullptr};
    f_clos(&c);
}

// The variables, each in a slot between guards: i, a(3), x(4), s (5 characters), l(2),
// m(0:1,-1:0), c (complex), t(2) of 3 characters, b (8-bit integer), d (double complex).
struct slot {
    unsigned char before[guard];
    alignas(16) unsigned char bytes[64];
    unsigned char after[guard];
};
slot slots[10];
const int32_t three[1] = {3}, four[1] = {4}, two[1] = {2}, two_two[2] = {2, 2}, m_lower[2] = {0, -1};
const recio_nlvar vars[10] = {
    {"i", slots[0].bytes, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
    {"a", slots[1].bytes, RECIO_TYPE_INTEGER, 4, 1, nullptr, three},
    {"x", slots[2].bytes, RECIO_TYPE_DOUBLE, 8, 1, nullptr, four},
    {"s", slots[3].bytes, RECIO_TYPE_TEXT, 5, 0, nullptr, nullptr},
    {"l", slots[4].bytes, RECIO_TYPE_LOGICAL, 4, 1, nullptr, two},
    {"m", slots[5].bytes, RECIO_TYPE_INTEGER2, 2, 2, m_lower, two_two},
    {"c", slots[6].bytes, RECIO_TYPE_COMPLEX, 8, 0, nullptr, nullptr},
    {"t", slots[7].bytes, RECIO_TYPE_TEXT, 3, 1, nullptr, two},
    {"b", slots[8].bytes, RECIO_TYPE_INTEGER1, 1, 0, nullptr, nullptr},
    {"d", slots[9].bytes, RECIO_TYPE_DOUBLE_COMPLEX, 16, 0, nullptr, nullptr}};
const recio_namelist group{"g", vars, 10};
// Bytes of each variable: elements times length.
constexpr std::size_t used[10] = {4, 12, 32, 5, 8, 8, 8, 6, 1, 16};

void fill_slots() {
    for (slot &s : slots) {
        std::memset(s.before, '#', guard);
        std::memset(s.bytes, 0x55, sizeof s.bytes);
        std::memset(s.after, '#', guard);
    }
    std::memset(slots[4].bytes, 0, 8);  // the logicals start false
}

void check_slots() {
    for (std::size_t k = 0; k < 10; ++k) {
        const slot &s = slots[k];
        for (std::size_t b = 0; b < guard; ++b) check(s.before[b] == '#' && s.after[b] == '#');
        for (std::size_t b = used[k]; b < sizeof s.bytes; ++b) check(s.bytes[b] == 0x55);
    }
    int32_t l[2];
    std::memcpy(l, slots[4].bytes, sizeof l);
    check((l[0] == 0 || l[0] == 1) && (l[1] == 0 || l[1] == 1));
}

bool expected_code(int32_t rc) {
    return rc == 0 || rc == -1 || rc == 110 || rc == 112 || rc == 115 || rc == 116 || (rc >= 118 && rc <= 125);
}

void read_groups() {
    static cilist list{};
    list = cilist{1, input_unit, 1, nullptr, 0};
    for (int statement = 0; statement < 10000; ++statement) {
        const int32_t rc = s_rsne(&list, &group);
        check(expected_code(rc));
        check(recio::f__init == 1);
        check_slots();
        if (rc == -1) break;
    }
}

bool plain_list(const std::string &text) {
    for (char c : text)
        if (std::strchr("0123456789 ,*+-.eEdD\t", c) == nullptr || c == '\0') return false;
    return true;
}

void compare_with_free_format(const std::string &values) {
    fill_slots();
    if (!attach("&g x=" + values + " /\n")) return;
    static cilist list{};
    list = cilist{1, input_unit, 1, nullptr, 0};
    const int32_t named = s_rsne(&list, &group);
    detach();
    check(recio::f__init == 1);
    check_slots();
    double from_group[4];
    std::memcpy(from_group, slots[2].bytes, sizeof from_group);

    double plain[4];
    std::memset(plain, 0x55, sizeof plain);
    if (!attach(values + " /\n")) return;
    static const int32_t real = RECIO_TYPE_DOUBLE, count = 4;
    int32_t free = s_rsle(&list);
    if (free == 0) free = do_lio(&real, &count, plain, 8);
    if (free == 0) free = e_rsle();
    detach();
    if (named == 0) {
        check(free == 0);
        for (int k = 0; k < 4; ++k) check(std::bit_cast<uint64_t>(plain[k]) == std::bit_cast<uint64_t>(from_group[k]));
    } else if (free == 0) {
        check(named == 121);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = false;
    if (!started) {
        f_init();
        started = true;
    }
    if (size < 2) return 0;
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    if ((data[0] & 1) != 0 && plain_list(text)) {
        compare_with_free_format(text);
        return 0;
    }
    fill_slots();
    if (!attach(text)) return 0;
    read_groups();
    detach();
    return 0;
}
