// Locks of the unit table. A statement on a unit holds the unit's lock from its start
// to its end (or its failure), so that statements on one unit from several threads
// follow one another whole; OPEN, CLOSE, REWIND, ENDFILE, BACKSPACE, FLUSH and INQUIRE
// hold it while they run. The table lock guards what one unit's operation reads of
// the others (names, file identities, free chosen numbers) and the start-up. Order:
// a unit's lock before the table lock, never two units' locks at once. The signal
// path takes no lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "statement/statement.h"
#include "units/unit.h"

namespace recio {

// A lock that is only a word: constant-initialised and trivially destroyed, so the
// exit handler never meets a destroyed one. 0 free, 1 held, 2 held with waiters. Each
// has a cache line of its own: threads on neighbouring units do not share one.
class alignas(64) word_lock {
public:
    void lock() {
        uint32_t expected = 0;
        if (state_.compare_exchange_strong(expected, 1, std::memory_order_acquire)) [[likely]]
            return;
        lock_contended();
    }
    bool try_lock() {
        uint32_t expected = 0;
        return state_.compare_exchange_strong(expected, 1, std::memory_order_acquire);
    }
    [[gnu::always_inline]] void unlock() {
        if (state_.exchange(0, std::memory_order_release) == 2) [[unlikely]]
            state_.notify_one();
    }

private:
    void lock_contended();
    std::atomic<uint32_t> state_{0};
};

extern constinit word_lock unit_locks[unit_slots];

// The lock of a unit of the table.
inline word_lock &unit_lock(const unit &u) { return unit_locks[&u - f__units]; }

// Takes the lock of the slot of a statement's unit number for the statement; nothing
// when the number has no slot. The statement's end releases it.
inline void lock_unit_slot(statement_record &stmt, int32_t slot) {
    unit *const u = &f__units[slot];
    if (stmt.locked_unit == u) return;  // a start's second check
    unit_locks[slot].lock();
    stmt.locked_unit = u;
}
inline void lock_statement_unit(statement_record &stmt, int32_t number) {
    const int32_t slot = unit_slot(number);
    if (slot >= 0) lock_unit_slot(stmt, slot);
}

// Releases the unit lock the statement holds, if any.
[[gnu::always_inline]] inline void unlock_statement_unit(statement_record &stmt) {
    unit *const u = stmt.locked_unit;
    if (u == nullptr) return;
    stmt.locked_unit = nullptr;
    unit_lock(*u).unlock();
}

// Placed at the top of an end operation: when the operation returns and the statement
// is over (an end may refuse a call and leave the statement in progress), the unit
// lock the statement holds is released, after its last record has been handed on.
class statement_end_guard {
public:
    explicit statement_end_guard(statement_record &stmt) : stmt_(stmt) {}
    ~statement_end_guard() {
        if (!stmt_.in_statement) unlock_statement_unit(stmt_);
    }
    statement_end_guard(const statement_end_guard &) = delete;
    statement_end_guard &operator=(const statement_end_guard &) = delete;

private:
    statement_record &stmt_;
};

// Holds a unit's lock for an operation, unless the calling thread already holds it:
// its statement (an implicit OPEN within a statement's start) or an operation that
// calls another (OPEN closing the unit's earlier file).
class unit_guard {
public:
    unit_guard(statement_record &stmt, const unit &u);
    ~unit_guard();
    unit_guard(const unit_guard &) = delete;
    unit_guard &operator=(const unit_guard &) = delete;

private:
    statement_record &stmt_;
    const unit *held_ = nullptr;
    const unit *outer_ = nullptr;
};

// Takes a unit's lock for the exit handler, waiting at most about seconds for another
// thread's statement to end; false when it has not. The handler closes the unit
// under it (release_exit_lock) or, when false, leaves it.
bool take_exit_lock(statement_record &stmt, const unit &u, unsigned seconds);
void release_exit_lock(statement_record &stmt, const unit &u);

// Holds the table lock; nested guards of one thread take it once.
class table_guard {
public:
    explicit table_guard(statement_record &stmt);
    ~table_guard();
    table_guard(const table_guard &) = delete;
    table_guard &operator=(const table_guard &) = delete;

private:
    statement_record &stmt_;
};

}  // namespace recio
