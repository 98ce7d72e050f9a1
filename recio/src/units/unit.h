// The unit table: one record per unit number 0..99. It is process-wide and constant-
// initialised, so the exit handler and the signal path never meet a half-built object.
#pragma once

#include <cstdint>
#include <cstdio>

#include "channels/channel.h"
#include "host/host.h"

namespace recio {

constexpr int32_t unit_count = 100;  // units 0..99 exist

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
    int32_t last_op = 0;     // 0 nothing or read, 1 written, 3 rewound right after writing
    bool scratch = false;    // delete the file when the unit is closed
    bool identified = false; // the identity of the connected file is known
    host::file_identity identity{};  // which file the unit is connected to

    bool connected() const { return stream.kind != channel_kind::none; }
};

inline unit f__units[unit_count];

inline bool valid_unit(int32_t number) { return number >= 0 && number < unit_count; }

// The unit number of a unit record.
inline int32_t unit_number(const unit *u) { return static_cast<int32_t>(u - f__units); }

// Capacity of a default file name: "vokt." and up to eleven characters of a number.
constexpr int default_name_capacity = 32;

// Writes the default file name of a unit, "vokt." and its number; returns its length.
inline int default_file_name(char (&name)[default_name_capacity], int32_t number) {
    return std::snprintf(name, sizeof name, "vokt.%ld", static_cast<long>(number));
}

}  // namespace recio
