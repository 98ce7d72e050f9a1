// The scan of a common value straight from memory against the general scanner: where
// the first takes a value, the second must take the same characters and find the same
// value, bit for bit.
//
// The first byte chooses integer mode (bit 0) and the slack after the line's zero
// byte (bits 1-4); the rest is the line.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "free_format/list_scan.h"
#include "statement/statement.h"
#include "text/decimal_scan.h"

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
    int64_t integer = 0;
    const char *after =
        recio::scan_common_value(line, line + length, line + capacity, integer_mode, value, integer);
    if (after != nullptr) {
        check(after > line && after < line + length);
        // An input unit at its end: the general scanner reads nothing beyond the line.
        static recio::unit at_end;
        at_end.at_end = true;
        static cilist list{1, 0, 1, nullptr, 0};
        recio::statement_record &st = recio::this_thread_statement();
        recio::reset_statement(st);
        st.f__curunit = &at_end;
        st.f__elist = &list;
        st.l_line = line;
        st.l_line_length = length;
        st.l_line_limit = line + capacity;
        check(recio::l_R(st, false, integer_mode) == 0);
        check(st.l_line + st.l_line_at == after);
        check(st.f__ltype == 3 && st.f__lcount == 1);
        if (integer_mode)
            check(st.f__lx.integer == integer);
        else
            check(std::bit_cast<uint64_t>(st.f__lx.part[0]) == std::bit_cast<uint64_t>(value));
        recio::reset_statement(st);
    }
    std::free(line);
    return 0;
}
