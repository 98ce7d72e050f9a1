/*
 * Connects unit numbers to stdio streams and keeps the state of each connection in the f__units
 * table. f_open picks a file name and the widest access the file allows, recorded in rw as bit 1
 * for reading and bit 2 for writing. f__nowreading and f__nowwriting consult rw at a change of
 * direction and reopen the file by name when the wanted bit is missing. Between calls last_op
 * carries the history: 0 for reading, 1 for writing, 3 for a rewind that followed writing. f_rew
 * and f_clos decide from it whether t_runc must cut the file at the current position.
 */
#include "units.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "errors.h"
#include "platform.h"

namespace recio {

namespace {

// Stream modes by mode index (1: formatted sequential, 0: byte-exact).
constexpr const char *f__r_mode[2] = {"rb", "r"};
// The first two entries create or empty the file; the last two keep its bytes and need it to
// exist. So mode + 2 is the update form of a mode: formatted sequential, mode 1, gives "r+" at
// index 3 and "w" at index 1.
constexpr const char *f__w_mode[4] = {"wb", "w", "r+b", "r+"};

constexpr std::size_t scratch_name_capacity = 256;

// The mode index a connection was opened with: 1 formatted sequential, else 0.
int mode_index(const unit &u) { return u.formatted && u.recl == 0 ? 1 : 0; }

// Matches either case of the letter, and a null text matches nothing, so callers may pass options
// that were not given.
bool starts_with(const char *text, char lower) {
    return text != nullptr && (text[0] == lower || text[0] == lower - 'a' + 'A');
}

bool valid_unit(int32_t number) { return number >= 0 && number < unit_count; }

// No name is given here: the functions below take a missing name as the sign of a stream that they
// can neither reopen, cut nor close.
void connect_console(unit &u, FILE *stream, int32_t last_op) {
    u = unit{};
    u.stream = stream;
    u.formatted = true;
    u.last_op = last_op;
    u.seekable = !platform::is_terminal(stream);
}

// Length of a name text with its trailing blanks removed.
int32_t g_char(const char *text, int32_t length) {
    while (length > 0 && text[length - 1] == ' ') --length;
    return length;
}

// Copies length bytes of text into a new zero-terminated block, or nullptr.
char *copy_name(const char *text, std::size_t length) {
    auto *copy = static_cast<char *>(platform::allocate(length + 1));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

// The unit owns its name block: the old one is released here, and the new one must come from
// copy_name or be nullptr.
void set_name(unit &u, char *name) {
    platform::release(u.name);
    u.name = name;
}

// Creates the file, or empties it.
void create_empty(const char *name) {
    if (FILE *f = std::fopen(name, "wb")) std::fclose(f);
}

// A failed OPEN: when fatal, the report first names the file the OPEN was given.
int32_t opn_err(const olist *a, unit &u, int32_t code, const char *context,
                int32_t trimmed) {
    if (a->err == 0 && a->file != nullptr) {
        if (char *name = copy_name(a->file, static_cast<std::size_t>(trimmed)))
            set_name(u, name);
    }
    return error_rule(a->err, code, context);
}

// Replaces the unit's stream by a new one on its file; the old stream is closed
// only once the new one is open, so a failure leaves the unit as it was.
void replace_stream(unit &u, FILE *fresh) {
    FILE *old = u.stream;
    std::fclose(old);
    u.stream = fresh;
    // f__cf may still point at the stream just closed, so it has to follow the replacement.
    if (f__cf == old) f__cf = fresh;
}

}  // namespace

void f_init() {
    if (f__init & init_busy) f__fatal(131, "I/O recursion");
    f__init = init_done;
    connect_console(f__units[0], stderr, 1);
    connect_console(f__units[5], stdin, 0);
    connect_console(f__units[6], stdout, 1);
}

// A busy flag also differs from init_done, so an OPEN in the middle of a statement reaches the
// recursion error in f_init.
void ensure_idle_init() {
    if (f__init != init_done) f_init();
}

int32_t f_open(olist *a) {
    ensure_idle_init();
    f__external = true;
    if (!valid_unit(a->unit)) return illegal_unit(a->err, a->unit, "open");
    unit &b = f__units[a->unit];
    f__curunit = &b;

    if (b.stream != nullptr) {
        bool same_name = a->file == nullptr ||
                         (b.name != nullptr && a->filelen >= 0 &&
                          std::strlen(b.name) == static_cast<std::size_t>(a->filelen) &&
                          std::memcmp(b.name, a->file, static_cast<std::size_t>(a->filelen)) == 0);
        // Opening a connected unit again on its own file, or without a file name, keeps the stream
        // and its position; only the blank mode can change.
        if (same_name) {
            if (a->blank != nullptr) b.blank_zero = starts_with(a->blank, 'z');
            return 0;
        }
        // Another file was named, so the old one is closed first; with no status given it is kept
        // unless it is a scratch file.
        cllist x{a->err, a->unit, nullptr};
        if (int32_t rc = recio::f_clos(&x)) return rc;
    }

    b.recl = a->recl;
    b.blank_zero = a->blank != nullptr && starts_with(a->blank, 'z');
    // Without a form, a positive record length means unformatted and anything else formatted.
    b.formatted = a->form != nullptr ? starts_with(a->form, 'f') : !(a->recl > 0);

    char default_name[32];
    const char *name_text;
    int32_t name_length;
    if (a->file != nullptr) {
        name_text = a->file;
        name_length = g_char(a->file, a->filelen);
        if (name_length <= 0) return opn_err(a, b, 107, "open", 0);
    } else {
        // Without a file name the unit number makes one: unit 7 opens "vokt.7".
        name_length = static_cast<int32_t>(
            std::snprintf(default_name, sizeof default_name, "vokt.%ld", static_cast<long>(a->unit)));
        name_text = default_name;
    }
    char *name = copy_name(name_text, static_cast<std::size_t>(name_length));
    if (name == nullptr) return opn_err(a, b, 113, "no space", name_length);

    b.scratch = false;
    b.at_end = false;
    b.last_op = 0;
    b.stream = nullptr;
    b.rw = 3;

    FILE *stream = nullptr;
    switch (a->stat != nullptr ? a->stat[0] : 'u') {
    case 'n':
    case 'N':
        if (platform::file_exists(name)) {
            platform::release(name);
            return opn_err(a, b, 128, "open", name_length);
        }
        // Creating the file now lets the "r+" open below succeed, which gives the unit both
        // directions instead of writing only.
        create_empty(name);
        break;
    case 'o':
    case 'O':
        if (!platform::file_exists(name)) {
            int32_t code = errno;
            platform::release(name);
            return opn_err(a, b, code, "open", name_length);
        }
        break;
    case 'r':
    case 'R':
        create_empty(name);
        break;
    case 's':
    case 'S': {
        // A scratch file is created exclusively under an unpredictable name.
        platform::release(name);
        char scratch_name[scratch_name_capacity];
        stream = platform::create_scratch(scratch_name, sizeof scratch_name);
        if (stream == nullptr) return error_rule(a->err, errno == ENAMETOOLONG ? 132 : errno, "open");
        name = copy_name(scratch_name, std::strlen(scratch_name));
        // No unit holds the scratch name yet, so the file has to be removed here or nothing would
        // delete it later.
        if (name == nullptr) {
            std::fclose(stream);
            std::remove(scratch_name);
            return opn_err(a, b, 113, "no space", name_length);
        }
        b.scratch = true;
        break;
    }
    default:
        break;
    }
    set_name(b, name);

    int mode = (a->access != nullptr && a->recl != 0) ? 0 : (b.formatted ? 1 : 0);
    if (stream == nullptr) {
        // Tries update, then reading only, then writing only. A write-protected file ends with rw
        // 1; a file that does not exist fails the first two and is created by the third, with rw 2
        // and last_op 1.
        if ((stream = std::fopen(b.name, f__w_mode[mode + 2])) != nullptr) {
            b.rw = 3;
        } else if ((stream = std::fopen(b.name, f__r_mode[mode])) != nullptr) {
            b.rw = 1;
        } else if ((stream = std::fopen(b.name, f__w_mode[mode])) != nullptr) {
            b.rw = 2;
            b.last_op = 1;
        } else {
            return error_rule(a->err, errno, "open");
        }
    }
    b.stream = stream;
    b.seekable = !platform::is_terminal(stream);
    if (!b.seekable) return 0;

    if (b.recl != 0) {
        std::rewind(stream);
    } else if (starts_with(a->access, 'a')) {
        if (std::fseek(stream, 0, SEEK_END) != 0) return opn_err(a, b, 129, "open", name_length);
    }
    return 0;
}

// Connects a unit to its default file on behalf of a data transfer statement. Access 4 asks for
// direct records, any other value leaves recl 0; form 5 is formatted. The nonzero err keeps
// opn_err from treating a failure as fatal, so the caller can report it.
int32_t fk_open(int32_t access, int32_t form, int32_t unit_number) {
    char name[32];
    int length = std::snprintf(name, sizeof name, "vokt.%ld", static_cast<long>(unit_number));
    olist a{};
    a.err = 1;
    a.unit = unit_number;
    a.file = name;
    a.filelen = length;
    a.stat = nullptr;
    a.access = access == 3 ? "s" : "d";
    a.form = form == 5 ? "f" : "u";
    a.recl = access == 4 ? 1 : 0;
    a.blank = nullptr;
    int32_t saved = f__init;
    // The calling statement may have set the busy flag, which f_open would take for recursion; it
    // is lifted for the call and put back afterwards.
    f__init &= ~init_busy;
    int32_t rc = recio::f_open(&a);
    f__init = saved | init_done;
    return rc;
}

// Input and output on one stream need a positioning call in between.
static void reposition(unit &u) {
    if (u.seekable && u.name != nullptr) std::fseek(u.stream, 0, SEEK_CUR);
}

// Returns 0 when the unit can read, else 1 with the error number in errno. A failure leaves the
// old stream in place.
int32_t f__nowreading(unit *x) {
    if (x->rw & 1) {
        reposition(*x);
        x->last_op = 0;
        return 0;
    }
    if (x->name == nullptr) {
        errno = 126;
        return 1;
    }
    // The new stream reads the file on its own, so what the old one still buffers must reach the
    // file first. The position carries over: after 120 bytes written, the new stream stands at
    // 120.
    std::fflush(x->stream);
    long loc = std::ftell(x->stream);
    int32_t rw = 3;
    FILE *fresh = std::fopen(x->name, f__w_mode[mode_index(*x) + 2]);
    if (fresh == nullptr) {
        rw = 1;
        fresh = std::fopen(x->name, f__r_mode[mode_index(*x)]);
    }
    if (fresh == nullptr) {
        errno = 126;
        return 1;
    }
    replace_stream(*x, fresh);
    x->rw = rw;
    if (loc > 0) std::fseek(fresh, loc, SEEK_SET);
    x->last_op = 0;
    return 0;
}

// The counterpart for writing, but a failed reopening closes the old stream and leaves the unit
// without one.
int32_t f__nowwriting(unit *x) {
    if (x->rw & 2) {
        reposition(*x);
        x->last_op = 1;
        return 0;
    }
    if (x->name == nullptr) {
        errno = 127;
        return 1;
    }
    FILE *fresh;
    // After a rewind that followed writing, the file is written anew, so the emptying mode is
    // right; in every other case the contents and the position must survive the reopening.
    if (x->last_op == 3) {
        fresh = std::fopen(x->name, f__w_mode[mode_index(*x)]);
        if (fresh != nullptr) {
            replace_stream(*x, fresh);
            x->rw = 2;
        }
    } else {
        long loc = std::ftell(x->stream);
        fresh = std::fopen(x->name, f__w_mode[mode_index(*x) + 2]);
        if (fresh != nullptr) {
            replace_stream(*x, fresh);
            x->rw = 3;
            if (loc > 0) std::fseek(fresh, loc, SEEK_SET);
        }
    }
    if (fresh == nullptr) {
        std::fclose(x->stream);
        // The closed stream must not stay reachable through f__cf.
        if (f__cf == x->stream) f__cf = nullptr;
        x->stream = nullptr;
        errno = 127;
        return 1;
    }
    x->last_op = 1;
    return 0;
}

// Cuts the file at the current position: at 80 in a file of 200 bytes, the last 120 go. At the end
// of the file there is nothing to cut. Direct units are left alone, since their position says
// nothing about where the data ends.
int32_t t_runc(alist *a) {
    unit &b = f__units[a->unit];
    // Only a named file can be cut; console streams are never even repositioned.
    if (b.recl != 0 || b.stream == nullptr || !b.seekable || b.name == nullptr) return 0;
    FILE *bf = b.stream;
    long loc = std::ftell(bf);
    if (loc < 0 || std::fseek(bf, 0, SEEK_END) != 0) return 0;
    long len = std::ftell(bf);
    std::fseek(bf, loc, SEEK_SET);
    if (loc >= len) return 0;
    // Cut in place: the bytes that stay are never copied, so no crash can lose them.
    if (platform::truncate_at(bf, loc) != 0) return error_rule(a->err, 111, "endfile");
    if (loc != 0 || b.last_op != 0) b.last_op = 1;
    return 0;
}

int32_t f_rew(alist *a) {
    if (f__init & init_busy) return error_rule(a->err, 131, "I/O recursion");
    if (!valid_unit(a->unit)) return illegal_unit(a->err, a->unit, "rewind");
    unit &b = f__units[a->unit];
    if (b.stream == nullptr || b.last_op == 3) return 0;
    if (!b.seekable) return error_rule(a->err, 106, "rewind");
    // After writing, the file ends at the last record written, so it is cut before the position is
    // lost. The 3 then makes a second rewind return at once.
    if (b.last_op != 0) {
        if (int32_t rc = t_runc(a)) return rc;
        b.last_op = 3;
    }
    std::rewind(b.stream);
    b.at_end = false;
    return 0;
}

int32_t f_clos(cllist *a) {
    if (f__init & init_busy) return error_rule(a->err, 131, "I/O recursion");
    if (!valid_unit(a->unit)) return 0;
    unit &b = f__units[a->unit];
    if (b.stream != nullptr) {
        if (b.scratch || starts_with(a->stat, 'd')) {
            if (b.name != nullptr) {
                std::fclose(b.stream);
                std::remove(b.name);
            }
        } else {
            if (b.last_op == 1) {
                alist x{a->err, a->unit};
                // A failed cut returns before anything is released, so the unit stays connected.
                if (int32_t rc = t_runc(&x)) return rc;
            }
            // A console unit is disconnected; its stream belongs to the platform.
            if (b.name != nullptr) std::fclose(b.stream);
        }
    }
    b.stream = nullptr;
    b.at_end = false;
    set_name(b, nullptr);
    return 0;
}

int32_t f_end(alist *a) {
    if (f__init & init_busy) return error_rule(a->err, 131, "I/O recursion");
    if (!valid_unit(a->unit)) return illegal_unit(a->err, a->unit, "endfile");
    unit &b = f__units[a->unit];
    // An unconnected unit gets an empty default file and stays unconnected.
    if (b.stream == nullptr) {
        char name[32];
        std::snprintf(name, sizeof name, "vokt.%ld", static_cast<long>(a->unit));
        create_empty(name);
        return 0;
    }
    b.at_end = true;
    return t_runc(a);
}

void f_exit() {
    if (!(f__init & init_done)) return;
    // The program may end inside a statement, and f_clos refuses to work while the busy flag is
    // set.
    f__init &= ~init_busy;
    // xx.err doubles as the mark that the closing has begun, so a second call does nothing.
    if (xx.err != 0) return;
    xx.err = 1;
    xx.stat = nullptr;
    for (int32_t i = 0; i < unit_count; ++i) {
        xx.unit = i;
        recio::f_clos(&xx);
    }
}

}  // namespace recio
