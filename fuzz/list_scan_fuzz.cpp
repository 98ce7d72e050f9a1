// The scan of a common value straight from memory against the general scanner: where
// the first takes a value, the second must take the same characters and find the same
// double, bit for bit.
//
// The first byte chooses integer mode (bit 0) and the slack after the line's zero
// byte (bits 1-4); the rest is the line.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "list_scan.h"
#include "list_scan_common.h"
#include "state.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const bool integer_mode = (data[0] & 1) != 0;
    const std::size_t slack = (data[0] >> 1) & 15;
    const std::size_t length = size - 1;
    const std::size_t capacity = length + 1 + slack;
    // Exactly the bytes the scan may read, so that the sanitizer sees any read past them.
    char *line = static_cast<char *>(std::malloc(capacity));
    std::memcpy(line, data + 1, length);
    std::memset(line + length, 0, capacity - length);

    double value = 0;
    const char *after = recio::scan_common_value(line, line + length, line + capacity, integer_mode, value);
    if (after != nullptr) {
        check(after > line && after < line + length);
        // An input unit at its end: the general scanner reads nothing beyond the line.
        static recio::unit at_end;
        at_end.at_end = true;
        static cilist list{1, 0, 1, nullptr, 0};
        const char *saved_line = recio::l_line;
        const char *saved_limit = recio::l_line_limit;
        recio::f__curunit = &at_end;
        recio::f__elist = &list;
        recio::f__doend = nullptr;
        recio::l_line = line;
        recio::l_line_length = length;
        recio::l_line_limit = line + capacity;
        recio::l_line_at = 0;
        recio::f__lcount = 0;
        check(recio::l_R(false, integer_mode) == 0);
        check(recio::l_line + recio::l_line_at == after);
        check(recio::f__ltype == 3 && recio::f__lcount == 1);
        check(std::bit_cast<uint64_t>(recio::f__lx) == std::bit_cast<uint64_t>(value));
        recio::l_line = saved_line;
        recio::l_line_limit = saved_limit;
        recio::l_line_length = recio::l_line_at = 0;
    }
    std::free(line);
    return 0;
}
