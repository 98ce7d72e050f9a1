/*
 * Collects one output line in memory, first in a fixed array and then in heap blocks that replace
 * it as the line grows. Characters enter at f__recpos; f__putbuf hands the line to f__cf in one
 * write, and x_wSL then resets the positions for the next.
 */
#include "record_buffer.h"

#include <cstdio>

#include "errors.h"
#include "platform.h"

namespace recio {

bool f__bufadj(int32_t needed, int32_t used) {
    int32_t capacity = f__buf == f__fixed_buf ? 1024 : f__buflen;
    char *grown = nullptr;
    while (capacity <= needed && capacity <= INT32_MAX / 2) capacity *= 2;
    // Doubling stops once another step could overflow int32_t. From 1024 that is at 1073741824, so
    // a need of INT32_MAX allocates nothing and ends in error 113.
    if (capacity > needed) grown = static_cast<char *>(platform::allocate(static_cast<std::size_t>(capacity)));
    if (grown == nullptr) {
        error_rule(f__elist != nullptr ? f__elist->err : 0, 113, "malloc failure");
        return false;
    }
    std::memcpy(grown, f__buf, static_cast<std::size_t>(used));
    if (f__buf != f__fixed_buf) platform::release(f__buf);
    f__buf = grown;
    f__buflen = capacity;
    return true;
}

void x_putc(int c) {
    if (f__recpos >= f__buflen && !f__bufadj(f__recpos, f__buflen)) return;
    f__buf[f__recpos++] = static_cast<char>(c);
}

int32_t f__putbuf(int c) {
    if (f__hiwater > f__recpos) f__recpos = f__hiwater;
    int32_t length = f__recpos;
    if (f__recpos + 1 >= f__buflen && !f__bufadj(f__recpos + 1, f__recpos)) return 0;
    if (c != 0) f__buf[length++] = static_cast<char>(c);
    std::fwrite(f__buf, 1, static_cast<std::size_t>(length), f__cf);
    return 0;
}

int x_wSL() {
    f__putbuf('\n');
    f__cursor = 0;
    f__recpos = 0;
    f__hiwater = 0;
    return 1;
}

}  // namespace recio
