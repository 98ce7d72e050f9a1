#include "statement/statement.h"

#include "edited/format_io.h"
#include "free_format/list_io.h"
#include "host/host.h"
#include "statement/errors.h"
#include "statement/input_record.h"
#include "statement/record_buffer.h"
#include "units/units.h"

namespace recio {

void end_after_failure() {
    switch (stmt.kind) {
    case statement_kind::list:
        if (stmt.f__reading) skip_line();
        break;
    case statement_kind::edited:
        if (stmt.f__reading) {
            x_endp();
        } else {  // the record being made is dropped: nothing of it is written
            stmt.f__recpos = 0;
            stmt.f__hiwater = 0;
            stmt.f__cursor = 0;
        }
        break;
    case statement_kind::unformatted:  // a read has its whole record; a write drops it
    case statement_kind::none:
        break;
    }
}

void reset_layer() {
    f__init = init_done;
    for (int32_t i = 0; i < unit_slots; ++i) {
        // The console units are disconnected only when they were connected to a file.
        if ((i == 0 || i == 5 || i == 6) && f__units[i].name == nullptr) continue;
        cllist close{1, slot_number(i), nullptr};
        recio::f_clos(&close);
    }
    release_output_buffer();
    release_read_areas(stmt.areas);
    host::release(stmt.l_text.data);
    stmt.l_text = list_text_area{};
    reset_statement();
    stmt.f__plan_items = 0;
    stmt.f__fmtlast_fmtlen = -1;
    dead = false;
    xx = cllist{0, 0, nullptr};
    host::inject = {};
    f__init = 0;
    recio::f_init();
}

}  // namespace recio
