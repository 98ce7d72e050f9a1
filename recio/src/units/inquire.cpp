// INQUIRE: answers from the unit table, by unit or by file name.
#include <cstring>
#include <optional>

#include "host/host.h"
#include "statement/errors.h"
#include "statement/statement.h"
#include "units/file_queries.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

namespace {

// Copies text into a character variable of length bytes, blank-padded.
void answer(char *to, int32_t length, const char *text) {
    // A null destination or a length of zero or less means the answer goes nowhere. Text longer
    // than the variable is cut, and no zero byte is added: "DIRECT" fills eight bytes as "DIRECT"
    // and two blanks, and three bytes as "DIR". A null text gives blanks only.
    if (to == nullptr || length <= 0) return;
    const std::size_t n = text != nullptr ? std::strlen(text) : 0;
    const std::size_t size = static_cast<std::size_t>(length);
    const std::size_t copied = n < size ? n : size;
    if (copied > 0) std::memcpy(to, text, copied);
    std::memset(to + copied, ' ', size - copied);
}

void answer(int32_t *to, int32_t value) {
    if (to != nullptr) *to = value;
}

// The unit connected to the file of that name, under this name or any other that
// reaches the same file, or nullptr.
const unit *unit_of_file(const char *name) {
    for (const unit &u : f__units)
        if (u.connected() && u.name != nullptr && std::strcmp(u.name, name) == 0) return &u;
    host::file_identity identity;
    if (!host::identify_file(name, identity)) return nullptr;
    for (const unit &u : f__units)
        if (u.connected() && u.identified && u.identity == identity) return &u;
    return nullptr;
}

// The answers about a connection; u nullptr: nothing is connected.
void describe(inlist *a, const unit *u) {
    const bool on = u != nullptr;
    const bool direct = on && u->recl > 0;
    const bool formatted = on && u->formatted;
    answer(a->opened, on ? 1 : 0);
    answer(a->number, on ? unit_number(u) : -1);
    const bool stream = on && u->stream_access;
    answer(a->access, a->accesslen, !on ? "UNDEFINED" : direct ? "DIRECT" : stream ? "STREAM" : "SEQUENTIAL");
    answer(a->sequential, a->sequentiallen, !on ? "UNKNOWN" : direct || stream ? "NO" : "YES");
    answer(a->direct, a->directlen, !on ? "UNKNOWN" : direct ? "YES" : "NO");
    answer(a->form, a->formlen, !on ? "UNDEFINED" : formatted ? "FORMATTED" : "UNFORMATTED");
    answer(a->formatted, a->formattedlen, !on ? "UNKNOWN" : formatted ? "YES" : "NO");
    answer(a->unformatted, a->unformattedlen, !on ? "UNKNOWN" : formatted ? "NO" : "YES");
    answer(a->recl, on ? u->recl : 0);
    int32_t next = 0;
    if (direct) {
        const int64_t at = channel_position(u->stream);
        if (at >= 0) next = static_cast<int32_t>(at / u->recl + 1);
    }
    answer(a->nextrec, next);
    answer(a->blank, a->blanklen, !formatted ? "UNDEFINED" : u->blank_zero ? "ZERO" : "NULL");
}

}  // namespace

int32_t f_inqu(inlist *a, statement_record &stmt) {
    if (a == nullptr) return missing_list_error;
    if (f__init & init_busy) return refuse_during_statement(stmt, a->err, "I/O recursion");
    ensure_idle_init(stmt);
    if (a->file == nullptr) {
        const unit_guard held(stmt, unit_at(a->unit));
        const bool valid = valid_unit(a->unit);
        answer(a->exist, valid ? 1 : 0);
        const unit *u = valid && unit_at(a->unit).connected() ? &unit_at(a->unit) : nullptr;
        describe(a, u);
        // A scratch file has no name a program could open again.
        const bool named = u != nullptr && u->name != nullptr && !u->scratch;
        answer(a->named, named ? 1 : 0);
        answer(a->name, a->namelen, named ? u->name : nullptr);
        return 0;
    }
    int32_t length = a->filelen;
    while (length > 0 && a->file[length - 1] == ' ') --length;
    // A name is taken by its length: with a zero byte inside it names no file.
    if (length > 0 && std::memchr(a->file, '\0', static_cast<std::size_t>(length)) != nullptr) {
        answer(a->exist, 0);
        describe(a, nullptr);
        answer(a->named, 0);
        answer(a->name, a->namelen, nullptr);
        return 0;
    }
    auto *name = static_cast<char *>(host::allocate(static_cast<std::size_t>(length > 0 ? length : 0) + 1));
    if (name == nullptr) return error_rule(stmt, a->err, 113, "inquire");
    if (length > 0) std::memcpy(name, a->file, static_cast<std::size_t>(length));
    name[length > 0 ? length : 0] = '\0';
    const unit *found = nullptr;
    if (length > 0) {
        const table_guard table(stmt);
        found = unit_of_file(name);
    }
    // The unit's lock comes before the table's: the unit found is held, then found again.
    std::optional<unit_guard> held;
    if (found != nullptr) held.emplace(stmt, *found);
    const table_guard table(stmt);
    const unit *u = found != nullptr ? unit_of_file(name) : nullptr;
    if (u != found) u = nullptr;  // the file's unit was closed or opened again meanwhile
    answer(a->exist, length > 0 && (u != nullptr || host::file_exists(name)) ? 1 : 0);
    describe(a, u);
    answer(a->named, 1);
    answer(a->name, a->namelen, name);
    host::release(name);
    return 0;
}

}  // namespace recio
