// The one output record buffer: free-format and edited output collect the current
// line in it, and the line reaches the stream only when it ends.
#pragma once

#include <cstdint>
#include <cstring>

#include "state.h"

namespace recio {

// Puts c at f__recpos and advances it, growing the buffer when full.
void x_putc(int c);

// Writes the line (up to the larger of f__recpos and f__hiwater) and c, unless c is
// the zero character, to f__cf. f__recpos is left for the caller to reset. Returns 0.
int32_t f__putbuf(int c);

// Ends the current line with a line end and starts an empty one; returns 1.
int x_wSL();

// Grows the buffer to more than needed bytes, keeping the first used ones. Returns
// false when no memory is left and the error came back to the caller.
bool f__bufadj(int32_t needed, int32_t used);

// Puts length bytes at f__recpos and advances it past them, as length calls of x_putc
// would, growing the buffer at most once.
inline void put_bytes(const char *bytes, int32_t length) {
    if (length <= 0) return;  // an empty text may lie nowhere
    if (length > f__buflen - f__recpos) {
        if (length > INT32_MAX - f__recpos) {
            f__bufadj(INT32_MAX, f__buflen);  // beyond any buffer: out of free space
            return;
        }
        if (!f__bufadj(f__recpos + length - 1, f__buflen)) return;
    }
    std::memcpy(f__buf + f__recpos, bytes, static_cast<std::size_t>(length));
    f__recpos += length;
}

}  // namespace recio
