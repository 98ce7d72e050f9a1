// Input edits of edited read statements.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "format_io.h"
#include "platform.h"

namespace recio {

int x_getc() {
    if (f__curunit->at_end) return EOF;
    bool crlf = false;
    const int c = platform::read_char(f__cf, crlf);
    if (c == '\n') {
        // The line end stays in the stream: a read never leaves its line on its own.
        // Only its LF goes back, so a move left from here has one more byte to cover.
        if (crlf) crlf_pushed_back = true;
        std::ungetc(c, f__cf);
        return c;
    }
    if (c != EOF) {
        ++f__recpos;
        return c;
    }
    if (std::feof(f__cf)) {
        errno = 0;
        f__curunit->at_end = true;
    }
    return EOF;
}

int xrd_SL() {
    if (!f__curunit->at_end) {
        for (;;) {
            const int c = platform::read_char(f__cf);
            if (c == '\n') break;
            if (c == EOF) {
                // A read error ends the skip too, but only end of file marks the unit.
                if (std::feof(f__cf)) f__curunit->at_end = true;
                break;
            }
        }
    }
    f__cursor = 0;
    f__recpos = 0;
    crlf_pushed_back = false;
    return 1;
}

int x_endp() {
    xrd_SL();
    return f__curunit->at_end ? -1 : 0;
}

int x_rev() {
    xrd_SL();
    return 0;
}

namespace {

// Fills length positions from the line; the line end gives blanks.
int32_t rd_A(char *address, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        const int c = f__getn();
        if (c == EOF) return -1;
        if (c == '\n') {
            // Every later character of this line is its end again.
            std::memset(address + i, ' ', static_cast<std::size_t>(length - i));
            return 0;
        }
        address[i] = static_cast<char>(c);
    }
    return 0;
}

int32_t rd_AW(char *address, int32_t w, int32_t length) {
    if (w >= length) {
        for (int32_t i = length; i < w; ++i) {
            const int c = f__getn();
            if (c == EOF) return -1;
            if (c == '\n') break;  // the rest of the skip stays at the line end
        }
        return rd_A(address, length);
    }
    if (int32_t n = rd_A(address, w)) return n;
    std::memset(address + w, ' ', static_cast<std::size_t>(length - w));
    return 0;
}

}  // namespace

int32_t rd_ed(const syl &op, char *address, int32_t length) {
    while (f__cursor > 0) {
        const int c = f__getn();
        if (c == EOF) return -1;
        if (c == '\n')
            f__cursor = 0;  // a move past the line end stays at it
        else
            --f__cursor;
    }
    if (f__cursor < 0) {
        if (f__cursor < -f__recpos) f__cursor = -f__recpos;
        if (f__cursor < 0) {
            if (!f__curunit->seekable) return 106;
            if (std::fseek(f__cf, f__cursor - (crlf_pushed_back ? 1 : 0), SEEK_CUR) != 0) {
                std::clearerr(f__cf);
                return errno != 0 ? errno : 106;
            }
            crlf_pushed_back = false;
        }
        f__recpos += f__cursor;
        f__cursor = 0;
    }
    switch (op.op) {
    case syl_kind::A:
        return rd_A(address, length);
    case syl_kind::AW:
        return rd_AW(address, op.p1, length);
    default:
        return 100;  // a kind this layer does not read
    }
}

int32_t rd_ned(const syl &op) {
    switch (op.op) {
    case syl_kind::X:
    case syl_kind::TR:
        f__cursor = static_cast<int32_t>(
            std::min<int64_t>(int64_t{f__cursor} + op.p1, std::numeric_limits<int32_t>::max()));
        return 0;
    case syl_kind::TL: {
        const int64_t c = int64_t{f__cursor} - op.p1;
        f__cursor = static_cast<int32_t>(c < -f__recpos ? -f__recpos : c);
        return 0;
    }
    case syl_kind::T:
        f__cursor = op.p1 - f__recpos - 1;
        return 0;
    case syl_kind::slash:
        f__donewrec();
        return 0;
    default:
        return 0;  // literals and Hollerith texts have no effect on input
    }
}

}  // namespace recio
