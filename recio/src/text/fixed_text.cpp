#include "text/fixed_text.h"

#include <charconv>
#include <cmath>

namespace recio {

int32_t fixed_text(char (&buffer)[fixed_text_max], double x, int32_t precision) {
    char *const last = buffer + fixed_text_max;
    auto [end, ec] = std::to_chars(buffer, last, x, std::chars_format::fixed, precision);
    if (ec != std::errc{}) return 0;  // cannot happen: the buffer holds the longest text
    if (precision == 0 && std::isfinite(x) && end < last) *end++ = '.';
    return static_cast<int32_t>(end - buffer);
}

}  // namespace recio
