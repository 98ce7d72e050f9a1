// The unit table's operations: OPEN, CLOSE, REWIND, ENDFILE, the implicit connection,
// the switch between reading and writing, and truncation.
#pragma once

#include <cstdint>

#include "recio.h"
#include "statement/errors.h"
#include "statement/statement.h"
#include "units/unit.h"

namespace recio {

// What OPEN, REWIND, CLOSE, ENDFILE, BACKSPACE and INQUIRE return when given no control
// list: with no err flag to consult, the code comes back and nothing else happens. It is
// the code of every call that does not fit, as a statement's start without a list.
constexpr int32_t missing_list_error = bad_call_error;

// What an OPEN sets beyond the olist fields; f_open takes the defaults.
struct open_settings {
    unit_action action = unit_action::both;
    bool append = false;         // POSITION="append": start at the file's end
    bool stream_access = false;  // ACCESS="stream"
    bool swap = false;           // CONVERT other than the host's byte order
    uint8_t marker = 4;
    int64_t subrecord = 0;
    unit_modes modes{};
    bool chosen_unit = false;    // NEWUNIT: the unit number is a free one the layer chose
    int32_t longest = 0;         // sequential formatted: RECL, the longest record; 0: the limit
};

void f_init(statement_record &stmt);
int32_t f_open(olist *list, statement_record &stmt);
// OPEN with every setting; the unit number is the olist's.
int32_t open_connection(statement_record &stmt, olist *list, const open_settings &settings);
int32_t recio_open_unit(const recio_open *o, statement_record &stmt);
int32_t f_flush(alist *list, statement_record &stmt);
int32_t f_clos(cllist *list, statement_record &stmt);
int32_t f_rew(alist *list, statement_record &stmt);
int32_t f_end(alist *list, statement_record &stmt);
void f_exit(statement_record &stmt);

// Runs f_init unless the layer is exactly idle (reports 131 when a statement is busy);
// once one thread has run it, another only marks its own start.
void ensure_idle_init(statement_record &stmt);

// The access and form of a statement, and of the default connection it makes.
enum class file_access : uint8_t { sequential, direct };
enum class file_form : uint8_t { formatted, unformatted };

// Connects an unconnected unit to its default file "vokt.<unit>" for access and form
// (a direct one with records of one character). Returns f_open's code.
int32_t fk_open(statement_record &stmt, file_access access, file_form form, int32_t unit_number);

// Switch a unit to reading / writing: 0, or 126 / 127 when the unit cannot be.
int32_t f__nowreading(unit *u);
int32_t f__nowwriting(unit *u);

// Cuts the unit's file at its current position.
int32_t t_runc(statement_record &stmt, alist *list);

}  // namespace recio
