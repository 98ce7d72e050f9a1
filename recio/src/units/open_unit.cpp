// OPEN with every specifier of the newer standard, and FLUSH.
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>

#include "channels/channel.h"
#include "channels/host_errors.h"
#include "channels/record_markers.h"
#include "statement/errors.h"
#include "statement/statement.h"
#include "text/real_rounding.h"
#include "units/unit_locks.h"
#include "units/units.h"

namespace recio {

namespace {

constexpr int32_t no_word = -1;   // the pointer was NULL
constexpr int32_t bad_word = -2;  // a word not in the list

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The index of text among words, without regard to case and trailing blanks.
template <std::size_t N>
int32_t word_index(const char *text, const char *const (&words)[N]) {
    if (text == nullptr) return no_word;
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    for (std::size_t w = 0; w < N; ++w) {
        const char *word = words[w];
        if (std::strlen(word) != length) continue;
        std::size_t i = 0;
        while (i < length && lower(text[i]) == word[i]) ++i;
        if (i == length) return static_cast<int32_t>(w);
    }
    return bad_word;
}

constexpr const char *status_words[] = {"new", "old", "replace", "scratch", "unknown"};
constexpr const char *access_words[] = {"sequential", "direct", "stream", "append"};
constexpr const char *form_words[] = {"formatted", "unformatted"};
constexpr const char *blank_words[] = {"null", "zero"};
constexpr const char *position_words[] = {"asis", "rewind", "append"};
constexpr const char *action_words[] = {"readwrite", "read", "write"};
constexpr const char *decimal_words[] = {"point", "comma"};
constexpr const char *round_words[] = {"processor_defined", "up", "down", "zero", "nearest", "compatible"};
constexpr const char *sign_words[] = {"suppress", "plus", "processor_defined"};
constexpr const char *pad_words[] = {"yes", "no"};
constexpr const char *delim_words[] = {"none", "apostrophe", "quote"};
constexpr const char *convert_words[] = {"native", "little_endian", "big_endian", "swap"};

// Where each field of recio_open lies: a field the caller's size does not hold whole
// takes its default.
struct field_extent {
    std::size_t offset, size;
};
#define RECIO_FIELD(name) field_extent{offsetof(recio_open, name), sizeof(recio_open::name)}
constexpr field_extent fields[] = {
    RECIO_FIELD(newunit), RECIO_FIELD(file),     RECIO_FIELD(filelen), RECIO_FIELD(status),
    RECIO_FIELD(access),  RECIO_FIELD(form),     RECIO_FIELD(recl),    RECIO_FIELD(blank),
    RECIO_FIELD(position), RECIO_FIELD(action),  RECIO_FIELD(decimal), RECIO_FIELD(round),
    RECIO_FIELD(sign),    RECIO_FIELD(pad),      RECIO_FIELD(delim),   RECIO_FIELD(convert),
    RECIO_FIELD(marker),  RECIO_FIELD(subrecord),
};
#undef RECIO_FIELD

bool host_is_little() { return host_little_endian(); }

// A free slot for NEWUNIT, or -1.
int32_t free_new_slot() {
    for (int32_t slot = unit_count; slot < unit_slots; ++slot)
        if (!f__units[slot].connected()) return slot;
    return -1;
}

}  // namespace

int32_t recio_open_unit(const recio_open *given, statement_record &stmt) {
    if (given == nullptr) return missing_list_error;
    if (given->size < static_cast<int32_t>(offsetof(recio_open, file))) return bad_call_error;
    // Fields past the caller's size keep their defaults.
    recio_open o{};
    const std::size_t held =
        given->size < static_cast<int32_t>(sizeof o) ? static_cast<std::size_t>(given->size) : sizeof o;
    for (const field_extent &f : fields)
        if (f.offset + f.size <= held)
            std::memcpy(reinterpret_cast<char *>(&o) + f.offset, reinterpret_cast<const char *>(given) + f.offset, f.size);
    o.size = given->size;
    o.err = given->err;
    o.unit = given->unit;
    if (f__init & init_busy) return refuse_during_statement(stmt, o.err, "I/O recursion");
    ensure_idle_init(stmt);

    const int32_t status = word_index(o.status, status_words);
    const int32_t access = word_index(o.access, access_words);
    const int32_t form = word_index(o.form, form_words);
    const int32_t blank = word_index(o.blank, blank_words);
    const int32_t position = word_index(o.position, position_words);
    const int32_t action = word_index(o.action, action_words);
    const int32_t decimal = word_index(o.decimal, decimal_words);
    const int32_t round = word_index(o.round, round_words);
    const int32_t sign = word_index(o.sign, sign_words);
    const int32_t pad = word_index(o.pad, pad_words);
    const int32_t delim = word_index(o.delim, delim_words);
    const int32_t convert = word_index(o.convert, convert_words);
    for (int32_t w : {status, access, form, blank, position, action, decimal, round, sign, pad, delim, convert})
        if (w == bad_word) return error_rule(stmt, o.err, EINVAL, "open");
    if ((o.marker != 0 && o.marker != 4 && o.marker != 8) || o.subrecord < 0 || o.recl < 0)
        return error_rule(stmt, o.err, EINVAL, "open");
    const bool direct = access == 1;
    if (direct && o.recl <= 0) return error_rule(stmt, o.err, EINVAL, "open");
    if (!direct && o.recl > longest_record_max) return error_rule(stmt, o.err, EINVAL, "open");

    open_settings settings;
    settings.action = action == 1 ? unit_action::read : action == 2 ? unit_action::write : unit_action::both;
    settings.append = position == 2;
    settings.stream_access = access == 2;
    settings.swap = (convert == 1 && !host_is_little()) || (convert == 2 && host_is_little()) || convert == 3;
    settings.marker = o.marker == 8 ? 8 : 4;
    settings.subrecord = o.subrecord;
    settings.longest = direct ? 0 : o.recl;
    constexpr real_rounding roundings[] = {real_rounding::nearest, real_rounding::up, real_rounding::down,
                                           real_rounding::toward_zero, real_rounding::nearest,
                                           real_rounding::nearest_away};
    settings.modes.real_modes = with_rounding(decimal == 1 ? decimal_comma_bit : 0, roundings[round > 0 ? round : 0]);
    settings.modes.sign_plus = sign == 1;
    settings.modes.pad_no = pad == 1;
    settings.modes.delim = delim == 0 ? delim_none : delim == 1 ? delim_apostrophe : delim == 2 ? delim_quote : delim_default;

    int32_t number = o.unit;
    // A free number stays free until its OPEN has connected it. The table is taken
    // before the unit only here: no thread waits for the table while holding a free
    // chosen unit.
    std::optional<table_guard> choosing;
    if (o.newunit != nullptr) {
        choosing.emplace(stmt);
        const int32_t slot = free_new_slot();
        if (slot < 0) return error_rule(stmt, o.err, EMFILE, "open");
        number = slot_number(slot);
    } else if (number < 0) {
        // A chosen number is opened again only while it is connected.
        if (!valid_unit(number)) return illegal_unit(stmt, o.err, number, "open");
    }
    olist list{};
    list.err = o.err;
    list.unit = number;
    list.file = o.file;
    list.filelen = o.filelen;
    list.stat = o.status;
    list.access = access == 3 ? "append" : nullptr;
    list.form = form == 0 ? "formatted" : form == 1 ? "unformatted" : nullptr;
    list.recl = direct ? o.recl : 0;
    list.blank = o.blank;
    settings.chosen_unit = o.newunit != nullptr;
    const int32_t rc = open_connection(stmt, &list, settings);
    if (rc == 0 && o.newunit != nullptr) *o.newunit = number;
    return rc;
}

int32_t f_flush(alist *a, statement_record &stmt) {
    if (a == nullptr) return missing_list_error;
    if (f__init & init_busy) return refuse_during_statement(stmt, a->err, "I/O recursion");
    ensure_idle_init(stmt);
    if (!valid_unit(a->unit)) return illegal_unit(stmt, a->err, a->unit, "flush");
    unit &u = unit_at(a->unit);
    const unit_guard held(stmt, u);
    if (!u.connected()) return 0;
    int32_t rc = 0;
    if (u.stream.kind == channel_kind::console) {
        if (flush_console_stream(u.stream.stream) != 0) rc = host_error_code();
    } else {
        rc = flush_channel(u.stream);
    }
    return rc != 0 ? error_rule(stmt, a->err, rc, "flush") : 0;
}

}  // namespace recio
