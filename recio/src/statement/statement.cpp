#include "statement/statement.h"

#include <atomic>
#include <new>


#include "edited/format_io.h"
#include "host/host.h"
#include "statement/errors.h"
#include "statement/input_record.h"
#include "statement/record_buffer.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

namespace {

// The first thread's statement: a program with one thread never allocates one.
constinit statement_record first_record{};
constinit std::atomic<bool> first_record_taken{false};

// A thread that ends frees its statement and what the statement grew. The first
// record is never freed: the exit handler, which runs after the main thread's
// thread-local objects have gone, still finds it whole.
struct statement_owner {
    statement_record *record = nullptr;
    ~statement_owner() {
        if (record == nullptr) return;
        this_thread_record = nullptr;
        // A thread that ends within a statement does not keep its unit from the others.
        if (record->locked_unit != nullptr) unit_lock(*record->locked_unit).unlock();
        release_statement_memory(*record);
        record->~statement_record();
        host::release(record);
    }
};
thread_local statement_owner owner;

}  // namespace

constinit thread_local statement_record *this_thread_record = nullptr;

statement_record &claim_statement() {
    bool expected = false;
    if (first_record_taken.compare_exchange_strong(expected, true)) {
        this_thread_record = &first_record;
        return first_record;
    }
    void *memory = host::allocate(sizeof(statement_record));
    if (memory == nullptr) {
        // No statement can be made: the report is made on a record that only dies.
        static constinit statement_record dying{};
        this_thread_record = &dying;
        f__fatal(dying, 113, buffer_failure_context);
    }
    auto *record = new (memory) statement_record{};
    owner.record = record;
    this_thread_record = record;
    return *record;
}

void release_statement_memory(statement_record &stmt) {
    release_output_buffer(stmt);
    release_read_areas(stmt.areas);
    host::release(stmt.l_text.data);
    stmt.l_text = list_text_area{};
}

void end_after_failure(statement_record &stmt) {
    switch (stmt.kind) {
    case statement_kind::list:
        if (stmt.f__reading) skip_line(stmt);
        break;
    case statement_kind::edited:
        if (stmt.f__reading) {
            x_endp(stmt);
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
    statement_record &stmt = this_thread_statement();
    f__init = init_done;
    for (int32_t i = 0; i < unit_slots; ++i) {
        // The console units are disconnected only when they were connected to a file.
        if ((i == 0 || i == 5 || i == 6) && f__units[i].name == nullptr) continue;
        cllist close{1, slot_number(i), nullptr};
        recio::f_clos(&close, stmt);
    }
    release_statement_memory(stmt);
    reset_statement(stmt);
    forget_formats(stmt.formats);
    dead = false;
    xx = cllist{0, 0, nullptr};
    host::inject = {};
    f__init = 0;
    layer_started.store(false);
    recio::f_init(stmt);
}

}  // namespace recio
