#include "edited/format_cache.h"

namespace recio {

const format_op *compiled_format(const char *text, parse_result &r) {
    format_cache &c = formats;
    for (int32_t i = 0; i < cached_formats; ++i) {
        const cached_format &e = c.entries[i];
        if (e.size != 0 && std::strncmp(text, e.text, static_cast<std::size_t>(e.size)) == 0) {
            c.last = i;
            r = parse_result{parse_outcome::ok, 0, 0, e.shown};
            return e.ops;
        }
    }
    const int32_t i = c.next;
    c.next = (i + 1) % cached_formats;
    c.last = i;
    cached_format &e = c.entries[i];
    e.size = 0;  // the compile below overwrites its operations
    r = compile_format(text, e.ops);
    if (r.outcome != parse_outcome::ok) return nullptr;
    const std::size_t length = std::strlen(text);
    if (length < sizeof e.text) {
        std::memcpy(e.text, text, length + 1);
        e.size = static_cast<int32_t>(length + 1);
        e.shown = r.fmtlen;
    }
    return e.ops;
}

}  // namespace recio
