#include "units/unit_locks.h"

#include <chrono>
#include <thread>

#include "statement/statement.h"

namespace recio {

namespace {

constinit word_lock table_lock;

}  // namespace

void word_lock::lock_contended() {
    uint32_t seen = state_.exchange(2, std::memory_order_acquire);
    while (seen != 0) {
        state_.wait(2, std::memory_order_relaxed);
        seen = state_.exchange(2, std::memory_order_acquire);
    }
}

constinit word_lock unit_locks[unit_slots];

unit_guard::unit_guard(statement_record &stmt, const unit &u) : stmt_(stmt) {
    if (stmt.locked_unit == &u || stmt.guarded_unit == &u || stmt.exit_unit == &u) return;
    unit_lock(u).lock();
    held_ = &u;
    outer_ = stmt.guarded_unit;
    stmt.guarded_unit = &u;
}

unit_guard::~unit_guard() {
    if (held_ == nullptr) return;
    stmt_.guarded_unit = outer_;
    unit_lock(*held_).unlock();
}

bool take_exit_lock(statement_record &stmt, const unit &u, unsigned seconds) {
    if (stmt.locked_unit == &u || stmt.guarded_unit == &u) return true;  // already this thread's
    word_lock &lock = unit_lock(u);
    for (unsigned waited = 0; !lock.try_lock(); ++waited) {
        if (waited >= seconds * 1000) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stmt.exit_unit = &u;
    return true;
}

void release_exit_lock(statement_record &stmt, const unit &u) {
    if (stmt.exit_unit != &u) return;  // a lock the thread held before stays held
    stmt.exit_unit = nullptr;
    unit_lock(u).unlock();
}

table_guard::table_guard(statement_record &stmt) : stmt_(stmt) {
    if (stmt_.table_depth++ == 0) table_lock.lock();
}

table_guard::~table_guard() {
    if (--stmt_.table_depth == 0) table_lock.unlock();
}

}  // namespace recio
