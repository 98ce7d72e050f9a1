// The unit table: one record per unit number 0..99. It is process-wide and constant-
// initialised, so the exit handler and the signal path never meet a half-built object.
#pragma once

#include <cstdint>
#include <cstdio>

#include "channels/channel.h"
#include "host/host.h"
#include "channels/record_limit.h"

namespace recio {

constexpr int32_t unit_count = 100;  // units 0..99 exist
// Units that OPEN chooses (NEWUNIT): numbers -10, -11, ... after the numbered ones.
constexpr int32_t new_unit_count = 256;
constexpr int32_t first_new_unit = -10;
constexpr int32_t unit_slots = unit_count + new_unit_count;

// The line limit of free-format output on a unit whose records are not shorter.
constexpr uint8_t list_line_default = 80;

// What a connection permits (ACTION).
enum class unit_action : uint8_t { both, read, write };

// What a unit did last, for the switch between reading and writing.
enum class last_operation : uint8_t {
    read,                   // nothing yet, or a read
    written,
    none_write_only,        // nothing yet on a unit that only writes
    rewound_after_writing,  // a REWIND right after writing: the next write starts the file anew
};

// DELIM: how free format and namelist output delimit texts. Not given, free format
// writes them bare and namelist between apostrophes.
enum unit_delim : uint8_t { delim_default = 0, delim_apostrophe = 1, delim_quote = 2, delim_none = 3 };

// The connection modes that OPEN gives as the start of every statement on the unit.
struct unit_modes {
    uint8_t real_modes = 0;      // DECIMAL and ROUND: an edited statement's real modes at its start
    bool sign_plus = false;      // SIGN="plus": an edited statement starts under SP
    bool pad_no = false;         // PAD="no"
    uint8_t delim = 0;           // DELIM: a unit_delim
};

// One numbered unit. It owns its name and its channel; never the console streams.
struct unit {
    channel stream;          // the record channel; kind none: unconnected
    char *name = nullptr;    // file name as opened (owned); nullptr for console units
    int32_t recl = 0;        // record length given at OPEN; 0: sequential
    bool seekable = false;   // the channel is not a terminal
    bool formatted = false;  // connection is formatted
    int32_t rw = 0;          // 1 read only, 2 write only, 3 both, 0 not recorded
    bool blank_zero = false; // blanks in numeric input fields count as zeros
    bool at_end = false;     // a read met end of file; cleared by OPEN, REWIND, CLOSE
    last_operation last_op = last_operation::read;
    bool scratch = false;    // delete the file when the unit is closed
    bool identified = false; // the identity of the connected file is known
    host::file_identity identity{};  // which file the unit is connected to
    unit_action action = unit_action::both;
    bool swap = false;       // unformatted: elements and markers in the other byte order
    uint8_t marker = 4;      // unformatted sequential: bytes of a record marker, 4 or 8
    bool stream_access = false;  // bytes with no markers, at any position
    uint8_t list_line = list_line_default;  // free-format output's line limit (L_len):
                                            // RECL + 1 when that is shorter
    int64_t subrecord = 0;   // unformatted sequential: longest subrecord written; 0 default
    unit_modes modes{};
    // Sequential formatted: the longest record, the RECL OPEN gave (up to
    // longest_record_max). Last, in what was padding: the record keeps its size.
    int32_t longest = record_limit;

    bool connected() const { return stream.kind != channel_kind::none; }
};

inline unit f__units[unit_slots];

// The slot of a unit number, or -1: 0..99, or a chosen number's slot whatever its state.
inline int32_t unit_slot(int32_t number) {
    if (number >= 0 && number < unit_count) return number;
    if (number <= first_new_unit && number > first_new_unit - new_unit_count)
        return unit_count + (first_new_unit - number);
    return -1;
}

// 0..99, and a number OPEN chose while its unit is connected.
inline bool valid_unit(int32_t number) {
    const int32_t slot = unit_slot(number);
    return slot >= 0 && (slot < unit_count || f__units[slot].stream.kind != channel_kind::none);
}

// The unit record of a valid unit number (unit 0's for any other, never out of the table).
inline unit &unit_at(int32_t number) {
    const int32_t slot = unit_slot(number);
    return f__units[slot >= 0 ? slot : 0];
}

// The unit number of a unit record.
inline int32_t unit_number(const unit *u) {
    const auto slot = static_cast<int32_t>(u - f__units);
    return slot < unit_count ? slot : first_new_unit - (slot - unit_count);
}

// The unit number of a slot.
inline int32_t slot_number(int32_t slot) { return unit_number(&f__units[slot]); }

// Capacity of a default file name: "vokt." and up to eleven characters of a number.
constexpr int default_name_capacity = 32;

// Writes the default file name of a unit, "vokt." and its number; returns its length.
inline int default_file_name(char (&name)[default_name_capacity], int32_t number) {
    return std::snprintf(name, sizeof name, "vokt.%ld", static_cast<long>(number));
}

}  // namespace recio
