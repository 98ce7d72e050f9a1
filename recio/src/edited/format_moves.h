// The moves of both directions: X, TR, TL and T set the pending move f__cursor,
// which the next edit carries out.
#pragma once

#include <cstdint>
#include <limits>

#include "channels/record_limit.h"
#include "edited/format_parse.h"
#include "statement/record_buffer.h"
#include "statement/statement.h"

namespace recio {

// Keeps a record position or move within 32 bits.
inline int32_t clamp32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Sets the pending move of a move operation; TL never moves before the record's start.
// 0, or 110 when the move takes the position past the record limit: it fails at once.
inline int32_t move_cursor(statement_record &stmt, const syl &op) {
    switch (op.op) {
    case syl_kind::X:
    case syl_kind::TR:
        stmt.f__cursor = clamp32(int64_t{stmt.f__cursor} + op.p1);
        break;
    case syl_kind::TL: {
        const int64_t c = int64_t{stmt.f__cursor} - op.p1;
        stmt.f__cursor = clamp32(c < -stmt.f__recpos ? -stmt.f__recpos : c);
        break;
    }
    case syl_kind::T:
        stmt.f__cursor = clamp32(int64_t{op.p1} - stmt.f__recpos - 1);
        break;
    default:
        break;
    }
    const int64_t end = int64_t{stmt.f__recpos} + stmt.f__cursor;
    return end > record_limit && end > statement_record_limit(stmt) ? record_limit_error : 0;
}

}  // namespace recio
