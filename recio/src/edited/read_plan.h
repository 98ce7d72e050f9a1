// The read plan of a format of numeric edits alone (see statement.h): a sequential
// edited read under such a format takes each item straight to its field while every
// item is one element in a plain field of the record at hand, and hands over to the
// walk, in the state the walk would have reached, at the first item that is not.
#pragma once

#include <cstdint>

#include "statement/input_record.h"
#include "statement/statement.h"

namespace recio {

// Makes the read plan of the operation list just parsed, when it has one.
void plan_reads(statement_record &stmt);

// Begins a read that follows the plan; the statement's start has succeeded. Inline: a
// part of the start of every such read.
inline void begin_plan(statement_record &stmt) {
    stmt.f__planned = true;
    stmt.f__plan_next = 0;
    // The first item's record, where the channel's buffer holds it whole: taken now,
    // it is the same record, and nothing can fail.
    if (take_buffered_line(stmt))
        stmt.f__plan_characters = static_cast<int64_t>(stmt.l_line_length) - 1;
}

// The items of a statement that follows its plan: what do_fio returns.
int32_t planned_fio(statement_record &stmt, const int32_t *count, void *address, int32_t length);

// Ends the plan: the walk's state becomes what the walk would have after the items
// taken.
void leave_plan(statement_record &stmt);

}  // namespace recio
