// The read plan: see read_plan.h.
#include "edited/read_plan.h"

#include "edited/format_io.h"
#include "edited/plain_input.h"
#include "statement/input_record.h"
#include "statement/statement.h"

namespace recio {

void plan_reads(statement_record &stmt) {
    const syl *const ops = stmt.f__syl;
    stmt.f__plan_items = 0;
    if (ops[0].op != syl_kind::ret_mark) return;
    int32_t items = 0, pc = 1;
    for (; ops[pc].op == syl_kind::repeat; pc += 2) {
        const int32_t repeats = ops[pc].p1;
        const syl_kind edit = ops[pc + 1].op;
        const bool numeric = (edit >= syl_kind::I && edit <= syl_kind::GE) ||
                             (edit >= syl_kind::ES && edit <= syl_kind::ENE);
        if (repeats < 1 || !numeric || ops[pc + 1].p1 < 1 ||
            repeats > read_plan_max - items)
            return;
        for (int32_t left = repeats - 1; left >= 0; --left, ++items) {
            const syl &op = ops[pc + 1];
            stmt.f__plan[items] = {plain_edit(op.op), op.p1, op.p2, static_cast<int16_t>(pc + 1),
                                   static_cast<int16_t>(left)};
        }
    }
    if (ops[pc].op == syl_kind::revert) stmt.f__plan_items = items;
}

void leave_plan(statement_record &stmt) {
    stmt.f__planned = false;
    const int32_t items = stmt.f__plan_next;
    if (items == 0) return;  // the walk is at its start, as the start left it
    // The first item opened the outermost group (its return pushed, its pass begun at
    // the record's start) and pushed its edit's repeat count; each later edit replaced
    // that count, each repetition counted it down.
    stmt.f__rp = 1;
    stmt.f__ret[1] = stmt.f__syl[0].p1;
    stmt.pass_progress[1] = stmt.f__progress;  // which the plan's items leave as it was
    stmt.pass_recpos[1] = 0;
    stmt.pass_cursor[1] = 0;
    stmt.f__cp = 1;
    stmt.f__cnt[1] = stmt.f__plan[items - 1].left;
    stmt.f__pc = stmt.f__plan[items - 1].pc;
    stmt.f__workdone = true;
    stmt.f__progress += static_cast<uint32_t>(items);
}

namespace {

// The first item of a planned read whose record was not at hand at the start: the
// record is read first, as the walk would read it for this item; a record that cannot
// be read is this item's failure.
[[gnu::noinline]] int32_t planned_first_fio(statement_record &stmt, const int32_t *count, void *address, int32_t length) {
    if (!next_line(stmt)) {
        ++stmt.f__plan_next;
        leave_plan(stmt);
        return edit_failed(stmt, read_failure(stmt));
    }
    stmt.f__plan_characters =
        static_cast<int64_t>(stmt.l_line_length) - (line_terminated(stmt) ? 1 : 0);
    return planned_fio(stmt, count, address, length);
}

// An item the plan does not take: the walk takes over from here.
[[gnu::noinline]] int32_t walk_from_plan(statement_record &stmt, const int32_t *count, void *address, int32_t length) {
    leave_plan(stmt);
    return walked_fio(stmt, count, address, length);
}

}  // namespace

int32_t planned_fio(statement_record &stmt, const int32_t *count, void *address, int32_t length) {
    // Within a planned read no move is pending, the scale factor is 0, every width is
    // positive and the unit is not at its end while a record is at hand.
    const int32_t item = stmt.f__plan_next;
    if (*count == 1 && address != nullptr && item < stmt.f__plan_items) {
        if (stmt.l_line_length == 0) return planned_first_fio(stmt, count, address, length);
        const read_plan_item &edit = stmt.f__plan[item];
        const int32_t w = edit.w;
        if (stmt.f__plan_characters - stmt.f__recpos >= w && element_fits(edit.op, length) &&
            read_plain_field(edit.op, edit.d, static_cast<char *>(address), length,
                             stmt.l_line + stmt.f__recpos, w, 0)) {
            stmt.f__recpos += w;
            stmt.f__plan_next = item + 1;
            return 0;
        }
    }
    return walk_from_plan(stmt, count, address, length);
}

}  // namespace recio
