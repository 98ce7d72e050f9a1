// The one output record buffer: free-format and edited output collect the current
// line in it, and the line reaches the stream only when it ends.
#pragma once

#include <cstdint>

namespace recio {

// Puts c at f__recpos and advances it, growing the buffer when full.
void x_putc(int c);

// Writes the line (up to the larger of f__recpos and f__hiwater) and c, unless c is
// the zero character, to f__cf. f__recpos is left for the caller to reset.
int32_t f__putbuf(int c);

// Ends the current line with a line end and starts an empty one; returns 1.
int x_wSL();

// Grows the buffer to more than needed bytes, keeping the first used ones.
void f__bufadj(int32_t needed, int32_t used);

}  // namespace recio
