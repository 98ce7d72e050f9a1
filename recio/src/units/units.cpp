#include "units/units.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "channels/host_errors.h"
#include "host/host.h"
#include "statement/errors.h"
#include "statement/statement.h"
#include "units/exit_report.h"
#include "units/unit_locks.h"

namespace recio {

namespace {

constexpr std::size_t scratch_name_capacity = 256;

// The second comparison derives the capital: 'z' - 'a' + 'A' is 'Z'. So lower must be a small
// letter; null or empty text matches nothing.
bool starts_with(const char *text, char lower) {
    return text != nullptr && (text[0] == lower || text[0] == lower - 'a' + 'A');
}

void connect_console_unit(unit &u, FILE *stream, last_operation last_op) {
    u = unit{};
    connect_console(u.stream, stream);
    u.formatted = true;
    u.last_op = last_op;
    u.seekable = !channel_is_terminal(u.stream);
}

// Length of a name text with its trailing blanks removed.
int32_t g_char(const char *text, int32_t length) {
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

// Copies length bytes of text into a new zero-terminated block, or nullptr.
char *copy_name(const char *text, std::size_t length) {
    auto *copy = static_cast<char *>(host::allocate(length + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// Takes ownership of name and releases the old one. Passing the unit's current name would leave it
// pointing at freed memory; nullptr just clears it.
void set_name(unit &u, char *name) {
    host::release(u.name);
    u.name = name;
}

// Creates the file, or empties it.
void create_empty(const char *name) {
    // The descriptor is not kept: f_open opens the name again in its own order of modes.
    const int fd = host::open_file(name, host::open_mode::write_truncate);
    if (fd >= 0) host::close_file(fd);
}

// A failed OPEN: when fatal, the report first names the file the OPEN was given.
int32_t opn_err(statement_record &stmt, const olist *a, unit &u, int32_t code, const char *context,
                int32_t trimmed) {
    if (a->err == 0 && a->file != nullptr) {
        if (char *name = copy_name(a->file, static_cast<std::size_t>(trimmed > 0 ? trimmed : 0)))
            set_name(u, name);
    }
    return error_rule(stmt, a->err, code, context);
}

// A refused OPEN: the unit's own connection, if any, stays, and so does its name.
int32_t open_refused(statement_record &stmt, const olist *a, unit &u, int32_t code, int32_t trimmed,
                     const char *context = "open") {
    if (u.connected()) return error_rule(stmt, a->err, code, context);
    return opn_err(stmt, a, u, code, context, trimmed);
}

// The connected unit other than self whose file has that identity, or nullptr.
const unit *holder_of(const host::file_identity &identity, const unit &self) {
    for (const unit &u : f__units)
        if (&u != &self && u.connected() && u.identified && u.identity == identity) return &u;
    return nullptr;
}

// Opens the unit's file in the first of update, read-only and write mode that
// succeeds, recording what the descriptor permits. -1 when none does.
int open_first_mode(unit &b) {
    int fd = host::open_file(b.name, host::open_mode::read_write);
    if (fd >= 0) {
        b.rw = 3;
    } else if ((fd = host::open_file(b.name, host::open_mode::read_only)) >= 0) {
        b.rw = 1;
    } else if ((fd = host::open_file(b.name, host::open_mode::write_truncate)) >= 0) {
        b.rw = 2;
        b.last_op = last_operation::written;
    }
    return fd;
}

}  // namespace

void f_init(statement_record &stmt) {
    if (f__init & init_busy) f__fatal(stmt, 131, "I/O recursion");
    // A closed standard descriptor must not be taken by the first file opened.
    host::guard_standard_descriptors();
    f__init = init_done;
    struct console_unit {
        int32_t number;
        FILE *stream;
        last_operation last_op;
    };
    const console_unit consoles[] = {{0, stderr, last_operation::written}, {5, stdin, last_operation::read}, {6, stdout, last_operation::written}};
    for (const console_unit &c : consoles) {
        const unit_guard held(stmt, f__units[c.number]);
        const table_guard table(stmt);
        connect_console_unit(f__units[c.number], c.stream, c.last_op);
    }
    layer_started.store(true, std::memory_order_release);
}

void ensure_idle_init(statement_record &stmt) {
    if (f__init == init_done) return;
    // Another thread has started the layer: this one only marks its own start.
    if (!(f__init & init_busy) && layer_started.load(std::memory_order_acquire)) {
        f__init = init_done;
        return;
    }
    f_init(stmt);
}

int32_t f_open(olist *a, statement_record &stmt) {
    if (a == nullptr) return missing_list_error;
    return open_connection(stmt, a, open_settings{});
}

int32_t open_connection(statement_record &stmt, olist *a, const open_settings &settings) {
    if (f__init & init_busy) return refuse_during_statement(stmt, a->err, "I/O recursion");
    ensure_idle_init(stmt);
    stmt.f__external = true;
    if (!settings.chosen_unit && !valid_unit(a->unit)) return illegal_unit(stmt, a->err, a->unit, "open");
    unit &b = unit_at(a->unit);
    const unit_guard held(stmt, b);
    const table_guard table(stmt);
    stmt.f__curunit = &b;

    // A name is taken by its length: with a zero byte inside it names no file.
    const int32_t given_length = a->file != nullptr ? g_char(a->file, a->filelen) : 0;
    if (given_length > 0 &&
        std::memchr(a->file, '\0', static_cast<std::size_t>(given_length)) != nullptr)
        return error_rule(stmt, a->err, 107, "open");
    if (a->recl < 0) return open_refused(stmt, a, b, EINVAL, given_length);

    if (b.connected()) {
        bool same_name = a->file == nullptr ||
                         (b.name != nullptr && a->filelen >= 0 &&
                          std::strlen(b.name) == static_cast<std::size_t>(a->filelen) &&
                          std::memcmp(b.name, a->file, static_cast<std::size_t>(a->filelen)) == 0);
        if (same_name) {
            if (a->blank != nullptr) b.blank_zero = starts_with(a->blank, 'z');
            b.modes = settings.modes;
            return 0;
        }
    }
    // The file name: the given text without its trailing blanks, or the default name.
    char default_name[default_name_capacity];
    const char *name_text = a->file;
    int32_t name_length = given_length;
    if (a->file == nullptr) {
        name_length = default_file_name(default_name, a->unit);
        name_text = default_name;
    }
    char *name = nullptr;
    if (name_length > 0) {
        name = copy_name(name_text, static_cast<std::size_t>(name_length));
        if (name == nullptr) return open_refused(stmt, a, b, 113, name_length, "no space");
        // A file that another unit holds is refused before anything is done to it;
        // whether both connections would only read is known once the file is open.
        host::file_identity identity;
        const unit *holder = !starts_with(a->stat, 's') && host::identify_file(name, identity)
                                 ? holder_of(identity, b)
                                 : nullptr;
        if (holder != nullptr && (holder->rw != 1 || starts_with(a->stat, 'r'))) {
            host::release(name);
            return open_refused(stmt, a, b, EBUSY, name_length);
        }
    }
    if (b.connected()) {
        cllist x{a->err, a->unit, nullptr};
        if (int32_t rc = recio::f_clos(&x, stmt)) {
            host::release(name);
            return rc;
        }
    }
    if (name == nullptr) return opn_err(stmt, a, b, 107, "open", 0);

    b.recl = a->recl;
    b.blank_zero = a->blank != nullptr && starts_with(a->blank, 'z');
    b.formatted = a->form != nullptr ? starts_with(a->form, 'f')
                                     : !(a->recl > 0) && !settings.stream_access;
    b.action = settings.action;
    b.swap = settings.swap;
    b.marker = settings.marker;
    b.subrecord = settings.subrecord;
    b.stream_access = settings.stream_access;
    b.modes = settings.modes;

    b.scratch = false;
    b.identified = false;
    b.at_end = false;
    b.last_op = last_operation::read;
    b.stream = channel{};
    b.rw = 3;

    int fd = -1;
    switch (a->stat != nullptr ? a->stat[0] : 'u') {
    case 'n':
    case 'N':
        if (host::file_exists(name)) {
            host::release(name);
            return opn_err(stmt, a, b, 128, "open", name_length);
        }
        create_empty(name);
        break;
    case 'o':
    case 'O':
        if (!host::file_exists(name)) {
            const int32_t code = host_error_code();
            host::release(name);
            return opn_err(stmt, a, b, code, "open", name_length);
        }
        break;
    case 'r':
    case 'R':
        create_empty(name);
        break;
    case 's':
    case 'S': {
        // A scratch file is created exclusively under an unpredictable name.
        host::release(name);
        char scratch_name[scratch_name_capacity];
        fd = host::create_scratch(scratch_name, sizeof scratch_name);
        if (fd < 0)
            return error_rule(stmt, a->err, errno == ENAMETOOLONG ? 132 : host_error_code(), "open");
        name = copy_name(scratch_name, std::strlen(scratch_name));
        if (name == nullptr) {
            host::close_file(fd);
            host::remove_file(scratch_name);
            return opn_err(stmt, a, b, 113, "no space", name_length);
        }
        b.scratch = true;
        break;
    }
    default:
        break;
    }
    set_name(b, name);

    if (fd < 0 && settings.action == unit_action::read) {
        // A file that only reads is never created.
        if ((fd = host::open_file(b.name, host::open_mode::read_only)) < 0)
            return error_rule(stmt, a->err, host_error_code(), "open");
        b.rw = 1;
    } else if (fd < 0 && settings.action == unit_action::write) {
        // Reads stay refused; the descriptor reads where it may, for BACKSPACE.
        b.last_op = last_operation::none_write_only;
        if ((fd = host::open_file(b.name, host::open_mode::read_write)) < 0)
            if ((fd = host::open_file(b.name, host::open_mode::write_only)) >= 0) b.rw = 2;
        if (fd < 0) return error_rule(stmt, a->err, host_error_code(), "open");
    }
    if (fd < 0 && (fd = open_first_mode(b)) < 0)
        return error_rule(stmt, a->err, host_error_code(), "open");
    b.identified = host::identify_file(fd, b.identity);
    if (const unit *holder = b.identified ? holder_of(b.identity, b) : nullptr;
        holder != nullptr && !(holder->rw == 1 && b.rw == 1)) {
        host::close_file(fd);
        set_name(b, nullptr);
        return opn_err(stmt, a, b, EBUSY, "open", name_length);
    }
    if (connect_file(b.stream, fd) != 0) return opn_err(stmt, a, b, 113, "no space", name_length);
    b.seekable = !channel_is_terminal(b.stream);
    b.longest = settings.longest > 0 && b.formatted && a->recl == 0 ? settings.longest : record_limit;
    b.stream.longest = static_cast<uint32_t>(b.longest);
    b.list_line = static_cast<uint8_t>(b.longest < L_len_default ? b.longest + 1 : L_len_default);
    b.stream.keeps_length = b.stream_access && !b.formatted;
    if (!b.seekable) return 0;

    if (b.recl == 0 && (starts_with(a->access, 'a') || settings.append)) {
        const int64_t size = channel_size(b.stream);
        if (size < 0 || channel_seek(b.stream, size) != 0) return opn_err(stmt, a, b, 129, "open", name_length);
    }
    return 0;
}

int32_t fk_open(statement_record &stmt, file_access access, file_form form, int32_t unit_number) {
    char name[default_name_capacity];
    const int length = default_file_name(name, unit_number);
    olist a{};
    a.err = 1;
    a.unit = unit_number;
    a.file = name;
    a.filelen = length;
    a.stat = nullptr;
    a.access = access == file_access::sequential ? "s" : "d";
    a.form = form == file_form::formatted ? "f" : "u";
    a.recl = access == file_access::direct ? 1 : 0;
    a.blank = nullptr;
    int32_t saved = f__init;
    f__init &= ~init_busy;
    int32_t rc = recio::f_open(&a, stmt);
    f__init = saved | init_done;
    return rc;
}

int32_t f__nowreading(unit *x) {
    if (x->action == unit_action::write) return 126;
    if (x->rw & 1) {
        x->last_op = last_operation::read;
        return 0;
    }
    if (x->name == nullptr) return 126;
    int32_t rw = 3;
    int fd = host::open_file(x->name, host::open_mode::read_write);
    if (fd < 0) {
        rw = 1;
        fd = host::open_file(x->name, host::open_mode::read_only);
    }
    if (fd < 0) return 126;
    const int32_t rc = channel_reopen(x->stream, fd, false);
    x->rw = rw;
    x->last_op = last_operation::read;
    return rc;
}

int32_t f__nowwriting(unit *x) {
    if (x->action == unit_action::read) return 127;
    if (x->rw & 2) {
        x->last_op = last_operation::written;
        return 0;
    }
    if (x->name == nullptr) return 127;
    // Right after a rewind that followed writing, the file is written anew.
    const bool anew = x->last_op == last_operation::rewound_after_writing;
    const int fd = host::open_file(x->name, anew ? host::open_mode::write_truncate
                                                 : host::open_mode::read_write);
    if (fd < 0) {
        close_channel(x->stream);
        return 127;
    }
    const int32_t rc = channel_reopen(x->stream, fd, anew);
    x->rw = anew ? 2 : 3;
    x->last_op = last_operation::written;
    return rc;
}

int32_t t_runc(statement_record &stmt, alist *a) {
    unit &b = unit_at(a->unit);
    // Only a named file can be cut; console streams are never even repositioned.
    if (b.recl != 0 || !b.connected() || !b.seekable || b.name == nullptr) return 0;
    // Records that cannot be written fail here, not silently after the cut.
    if (int32_t rc = flush_channel(b.stream)) return error_rule(stmt, a->err, rc, "endfile");
    const int64_t loc = channel_position(b.stream);
    const int64_t len = channel_size(b.stream);
    if (loc < 0 || len < 0 || loc >= len) return 0;
    // Cut in place: the bytes that stay are never copied, so no crash can lose them.
    if (channel_cut(b.stream) != 0) return error_rule(stmt, a->err, 111, "endfile");
    if (loc != 0 || b.last_op != last_operation::read) b.last_op = last_operation::written;
    return 0;
}

int32_t f_rew(alist *a, statement_record &stmt) {
    if (a == nullptr) return missing_list_error;
    if (f__init & init_busy) return refuse_during_statement(stmt, a->err, "I/O recursion");
    if (!valid_unit(a->unit)) return illegal_unit(stmt, a->err, a->unit, "rewind");
    unit &b = unit_at(a->unit);
    const unit_guard held(stmt, b);
    if (!b.connected() || b.last_op == last_operation::rewound_after_writing) return 0;
    // A pipe cannot go back: that is refused, never passed over as done.
    if (!b.seekable || !channel_can_seek(b.stream)) return error_rule(stmt, a->err, 106, "rewind");
    if (b.last_op == last_operation::written && !b.stream.keeps_length) {
        if (int32_t rc = t_runc(stmt, a)) return rc;
        b.last_op = last_operation::rewound_after_writing;
    }
    if (int32_t rc = channel_seek(b.stream, 0)) return error_rule(stmt, a->err, rc, "rewind");
    b.at_end = false;
    return 0;
}

int32_t f_clos(cllist *a, statement_record &stmt) {
    if (a == nullptr) return missing_list_error;
    if (f__init & init_busy) return refuse_during_statement(stmt, a->err, "I/O recursion");
    if (!valid_unit(a->unit)) return 0;
    unit &b = unit_at(a->unit);
    const unit_guard held(stmt, b);
    const table_guard table(stmt);  // its name and identity go
    int32_t rc = 0;
    if (b.connected()) {
        if (b.scratch || starts_with(a->stat, 'd')) {
            if (b.name != nullptr) {
                close_channel(b.stream);
                host::remove_file(b.name);
            }
        } else {
            if (b.last_op == last_operation::written && !b.stream.keeps_length) {
                alist x{a->err, a->unit};
                if (int32_t cut = t_runc(stmt, &x)) {
                    if (&xx == a && !dead) report_exit_failure(a->unit, b.name, cut);
                    return cut;
                }
            }
            // A console unit is disconnected; its stream belongs to the platform.
            rc = close_channel(b.stream);
        }
    }
    b.stream = channel{};
    b.at_end = false;
    // The exit handler names the file whose records were lost.
    if (rc != 0 && &xx == a && !dead) report_exit_failure(a->unit, b.name, rc);
    set_name(b, nullptr);
    if (rc != 0) return error_rule(stmt, a->err, rc, "close");
    return 0;
}

int32_t f_end(alist *a, statement_record &stmt) {
    if (a == nullptr) return missing_list_error;
    if (f__init & init_busy) return refuse_during_statement(stmt, a->err, "I/O recursion");
    if (!valid_unit(a->unit)) return illegal_unit(stmt, a->err, a->unit, "endfile");
    unit &b = unit_at(a->unit);
    const unit_guard held(stmt, b);
    const table_guard table(stmt);  // an unconnected unit's default file is looked up
    if (!b.connected()) {
        char name[default_name_capacity];
        default_file_name(name, a->unit);
        // The default file may be another unit's: it is not emptied under it.
        host::file_identity identity;
        if (host::identify_file(name, identity) && holder_of(identity, b) != nullptr)
            return error_rule(stmt, a->err, EBUSY, "endfile");
        create_empty(name);
        return 0;
    }
    // A file opened for reading only is never cut.
    if (b.action == unit_action::read) return error_rule(stmt, a->err, 127, "endfile");
    b.at_end = true;
    return t_runc(stmt, a);
}

// Seconds the exit handler waits for another thread's statement on a unit to end.
constexpr unsigned exit_wait_seconds = 2;

void f_exit(statement_record &stmt) {
    // The thread that ends the process may never have made a statement itself.
    if (!layer_started.load(std::memory_order_acquire)) return;
    // A fatal report has already ended its statement's busy state.
    const bool in_statement = (f__init & init_busy) != 0;
    f__init &= ~init_busy;
    if (xx.err != 0) return;
    // Its record, not yet whole, is not written; the exit must not pass for a success.
    if (in_statement) report_statement_in_progress(stmt);
    xx.err = 1;
    xx.stat = nullptr;
    bool failed = false;
    for (int32_t i = 0; i < unit_slots; ++i) {
        const unit &u = f__units[i];
        // A unit in another thread's statement that does not end in time keeps the
        // records its buffer holds whole; the one being made is not written.
        if (!take_exit_lock(stmt, u, exit_wait_seconds)) {
            cut_at_last_record(u.stream);
            failed = true;
            continue;
        }
        xx.unit = slot_number(i);
        if (recio::f_clos(&xx, stmt) != 0) failed = true;
        release_exit_lock(stmt, u);
    }
    if (flush_console_stream(stdout) != 0) {
        report_exit_failure(-1, nullptr, host_error_code());
        failed = true;
    }
    // A record that never reached its file must not end in a successful exit; a fatal
    // report in progress goes on to its abort.
    if ((failed || in_statement) && !dead) exit_after_failure();
}

}  // namespace recio
