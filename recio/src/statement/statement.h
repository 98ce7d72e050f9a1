// Where a statement lives: each thread has one statement_record (this_thread_statement),
// holding its statement in progress (statement_state) and beside it what outlives
// statements (compiled formats, record buffers). The C boundary looks it up once per
// call and passes it down; only that thread changes it, and a start makes its state
// whole anew (reset_statement). Units are process-wide (units/), each locked from a
// statement's start to its end.
//
// Where a code becomes a report: helpers return codes (or a failure, with its
// context) and never decide; each operation hands them once, at its end, to conclude
// (statement/errors.h), the only place that consults the err and end flags, sets
// errno, stores the statement's failed code, releases its unit lock and writes the
// fatal report.
//
// Besides, the layer's process-wide words: the start-up word and the fatal flag, all
// constant-initialised.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "channels/channel.h"
#include "host/host.h"
#include "edited/format_cache.h"
#include "recio.h"
#include "recio/format_parse.h"
#include "text/real_rounding.h"
#include "units/unit.h"

namespace recio {

// Bits of f__init.
constexpr int32_t init_done = 1;
constexpr int32_t init_busy = 2;

// The calling thread's view of the layer: bit 1, the layer has started for it; bit 2,
// it has a statement in progress that has not failed.
inline constinit thread_local int32_t f__init RECIO_INITIAL_EXEC_TLS = 0;
inline constinit std::atomic<bool> layer_started{false};  // f_init has connected the console units
inline volatile bool dead = false;  // a fatal report has begun
inline int f__xargc = 0;            // the program's arguments, kept and never read
inline char **f__xargv = nullptr;
inline cllist xx{0, 0, nullptr};    // f_exit's close list; err set: f_exit has run

constexpr int32_t L_len_default = 80;  // line limit of free-format output

// What kind of statement is in progress.
enum class statement_kind : uint8_t {
    none,    // no statement, or its start failed: items transfer nothing
    list,    // free format
    edited,  // under a format
    unformatted,  // raw bytes
};

// The value a free-format read scanned: an integer for an integer target, a real
// for a real one; two parts, so that a complex value has room.
struct list_value {
    bool is_integer = false;
    bool overflow = false;    // an integer beyond 64 bits
    bool real_known = false;  // part[0] holds the value for a real target too
    int64_t integer = 0;
    double part[2] = {0.0, 0.0};
};

constexpr int32_t walk_stack_size = max_paren_depth + 1;  // bottom entry and one per level

// The text of the latest free-format text value. Its area is kept from statement to
// statement and only grows, so a text costs no allocation once the area is large enough.
struct list_text_area : growable_buffer {
    int32_t length = 0;
};

// The output record buffer, shared by free-format and edited output. It starts as a
// fixed area and only grows.
constexpr int32_t fixed_buffer_size = 400;
struct output_record {
    char fixed[fixed_buffer_size]{};
    char *f__buf = fixed;             // characters of the current line
    int32_t f__buflen = fixed_buffer_size;  // capacity of f__buf
    // While a statement writes fixed-length records (a direct unit's, an internal
    // file's) and f__buflen is held to the room of a record: the capacity, else 0.
    int32_t held_buflen = 0;
    int32_t fixed_length = 0;  // the length of those records

    constexpr output_record() = default;
    // f__buf points into the fixed area: a copy would point into the original's.
    output_record(const output_record &) = delete;
    output_record &operator=(const output_record &) = delete;
};

// What a statement holds from its start to its end. Every start makes it whole anew
// (begin_transfer), so nothing of an earlier statement reaches the next one. Every
// field starts as zero bits but L_len and l_stopped, which reset_statement sets.
struct statement_state {
    unit *f__curunit = nullptr;      // unit of the latest OPEN or statement start
    cilist *f__elist = nullptr;      // control list of the statement in progress
    const char *f__fmtbuf = nullptr; // current format text, shown by the fatal report
    int32_t f__fmtlen = 0;           // characters of f__fmtbuf to show
    bool f__reading = false;         // statement flags shown by the fatal report
    bool f__sequential = false;
    bool f__formatted = false;
    bool f__external = false;

    // output record positions (the buffer itself is output_record)
    int32_t f__recpos = 0;   // characters in the current line / taken from the input record
    int32_t f__hiwater = 0;  // furthest output position before a move left
    int32_t f__cursor = 0;   // pending horizontal move of edited transfer
    int32_t L_len = L_len_default;  // line limit of free-format output

    // the current input record in memory: its characters, then '\n' when it ended
    // with a line end; bytes up to l_line_limit may be read
    const char *l_line = nullptr;
    const char *l_line_limit = nullptr;
    std::size_t l_line_length = 0;  // characters of the line, its line end included
    std::size_t l_line_at = 0;      // the next character of the line to take

    // free-format input
    int32_t f__lcount = 0;   // elements the current value still has to fill
    bool f__lquit = false;   // a slash has ended the statement's values
    statement_kind kind = statement_kind::none;  // of the statement in progress
    bool l_eof = false;      // end of file was met in this statement
    bool l_namelist = false;   // a namelist read: an item's values end at "!", "&", "$"
                               // or a name that starts an assignment, or at l_stopped
    int32_t f__ltype = 0;    // nonzero: the current value is present
    int32_t l_read_error = 0;  // error number of a record read that failed, or 0
    list_value f__lx{};      // the current value
    int32_t l_stopped = -1;    // a namelist item's values end before this element, or -1
    int32_t failed_code = 0;   // the code an operation of the statement returned; the
                               // later ones do nothing and return it too

    // edited statements
    const format_op *ops = nullptr; // operations of the statement's compiled format
    int32_t f__pc = 0;              // index of the current operation
    int32_t f__cp = 0;              // top of f__cnt
    int32_t f__rp = 0;              // top of f__ret
    bool f__workdone = false;       // an item was transferred since the start or reversion
    bool f__nonl = false;           // a $ was met: the last record has no line end
    int32_t f__scale = 0;           // scale factor of the last kP
    bool f__cplus = false;          // SP in force: plus sign for non-negative numbers
    uint8_t f__real_modes = 0;      // rounding of the last RU..RP, DC in force (real_rounding.h)
    bool f__cblank = false;         // blanks in numeric input count as zeros
    bool in_statement = false;      // a start has run and its end has not

    // bounds of the walk: a pass of a group that transfers nothing is folded
    uint32_t f__progress = 0;                     // items and records so far

    unit *locked_unit = nullptr;  // the unit whose lock the statement holds
};

// An unformatted record longer than the output buffer goes to the file as its items
// come (it is spilled): a head marker is written as room, and set once its subrecord's
// length and whether another follows are known. Such a record needs a file that can seek.
struct long_record {
    bool spilled = false;
    int64_t first_head = 0;  // file offset of the record's first head marker
    int64_t head = 0;        // file offset of the current subrecord's head marker
    int64_t done = 0;        // bytes of the current subrecord written
    bool continued = false;  // the current subrecord continues another
};

// The unformatted record a read takes as its items come.
struct streamed_record {
    bool active = false;
    uint64_t left = 0;      // bytes of the current subrecord not yet taken
    bool more = false;      // another subrecord follows the current one
    int64_t start = 0;      // file offset of the record's first marker
};

// The statement of a thread: the state of its statement in progress, and beside it
// what outlives statements: the compiled formats of the thread's latest texts, kept
// for the next statements under the same ones, the record buffers, which only grow,
// and the unit that internal statements run on.
struct statement_record : statement_state {
    // Internal statements: the err and end of the control list, where f__elist points,
    // set by every internal start before anything reads them.
    cilist internal_list{0, 0, 0, nullptr, 0};

    // The walk's stacks, a level for each group in force. A level is written when its
    // group is entered, before anything reads it, so a start need not clear them.
    int32_t f__cnt[walk_stack_size]{};  // remaining repetitions; index 0 holds none
    int32_t f__ret[walk_stack_size]{};  // return marks of the groups in force
    uint32_t pass_progress[walk_stack_size]{};    // f__progress when a group's pass began
    int32_t pass_recpos[walk_stack_size]{};       // f__recpos when it began
    int32_t pass_cursor[walk_stack_size]{};       // f__cursor when it began
    int32_t pass_delta[walk_stack_size]{};        // move of the previous idle pass ...
    bool pass_has_delta[walk_stack_size]{};       // ... when there was one

    format_cache formats;       // the compiled formats of the latest texts and programs
    output_record out;          // the record being written
    list_text_area l_text;      // the latest free-format text value
    read_areas areas;           // input records that lie whole in no channel buffer
    unit internal_unit;         // the unit of internal statements: never numbered,
                                // opened or closed
    long_record spilling;       // unformatted statements: set by every start that can
    streamed_record streaming;  // use them
    int32_t table_depth = 0;    // table_guards of this thread in force
    const unit *guarded_unit = nullptr;  // the unit an operation of this thread holds
    const unit *exit_unit = nullptr;     // the unit the exit handler holds to close it
};

// The statement of the calling thread. Each thread has its own; the C protocol looks it
// up once per call and passes it down, and only that thread changes it. The thread's
// pointer is all that is thread-local: a word of the initial block, read without a
// call even in a shared library, and small enough for one loaded late.
extern constinit thread_local statement_record *this_thread_record RECIO_INITIAL_EXEC_TLS;
statement_record &claim_statement();  // the thread's first call makes its statement
inline statement_record &this_thread_statement() {
    statement_record *const record = this_thread_record;
    if (record == nullptr) [[unlikely]]
        return claim_statement();
    return *record;
}

// Frees the buffers the statement has grown; they start again empty.
void release_statement_memory(statement_record &stmt);

// True when the statement in progress is of this kind, direction and access, on a unit
// (external) or an internal file: an end operation ends only a statement of its own.
inline bool statement_is(statement_record &stmt, statement_kind kind, bool reading, bool sequential, bool external) {
    return stmt.kind == kind && stmt.f__reading == reading && stmt.f__sequential == sequential &&
           stmt.f__external == external;
}

// The statement's unit channel.
inline channel &statement_channel(statement_record &stmt) { return stmt.f__curunit->stream; }

// True while the statement's records are a direct unit's: sequential statements are
// refused on such a unit, so the unit tells.
inline bool direct_records(const statement_record &stmt) {
    return stmt.f__external && stmt.f__curunit != nullptr && stmt.f__curunit->recl > 0;
}

// Gives f__buflen its capacity back from the room of fixed-length records; nothing
// when it is not held.
inline void release_fixed_records(statement_record &stmt) {
    output_record &out = stmt.out;
    if (out.held_buflen == 0) return;
    out.f__buflen = out.held_buflen;
    out.held_buflen = 0;
}

// Makes the statement state whole for a new statement; what outlives it stays.
inline void reset_statement(statement_record &stmt) {
    static_assert(std::is_trivially_copyable_v<statement_state>);
    static_assert(sizeof(statement_state) <= 192, "three blocks: keep the cleared state small");
    // Cleared in blocks that the compiler stores from registers: one clear of the whole
    // would start a string instruction, which costs more than the statement's items.
    auto *const bytes = reinterpret_cast<unsigned char *>(static_cast<statement_state *>(&stmt));
    constexpr std::size_t block = 64;
    constexpr std::size_t whole = sizeof(statement_state) / block * block;
    for (std::size_t at = 0; at < whole; at += block) std::memset(bytes + at, 0, block);
    std::memset(bytes + whole, 0, sizeof(statement_state) - whole);
    stmt.L_len = L_len_default;  // the two fields whose start is not zero
    stmt.l_stopped = -1;
}

}  // namespace recio

namespace recio {

// Puts the whole layer back to what a fresh start-up leaves: units 0, 5 and 6 on the
// console streams, every other unit closed, no statement in progress, the record
// buffer back at its fixed area, no host failure injected. The calling thread's
// statement is the one made fresh.
void reset_layer();

}  // namespace recio
