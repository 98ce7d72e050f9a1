#include "units/direct_access.h"

namespace recio {

int32_t seek_record(unit &u, int32_t rec) {
    // Records count from 1: record 3 of 100 bytes starts at byte 200. The 64-bit product lets
    // files exceed 2 GiB.
    const int64_t at = int64_t{rec - 1} * u.recl;
    // A read on from the record just taken keeps the bytes read ahead.
    if (channel_position(u.stream) == at) return 0;
    return channel_seek(u.stream, at);
}

}  // namespace recio
