// Every piece of process-wide layer state, in one place. All of it is constant-
// initialised (no constructors or destructors run), so the exit handler and the
// signal path never meet a half-built or already destroyed object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "format_parse.h"
#include "recio.h"

namespace recio {

constexpr int32_t unit_count = 100;  // units 0..99 exist
constexpr int32_t L_len_default = 80;  // line limit of free-format output

// One numbered unit. It owns its name; it never owns the console streams.
struct unit {
    FILE *stream = nullptr;  // the open stream; nullptr: unconnected
    char *name = nullptr;    // file name as opened (owned); nullptr for console units
    int32_t recl = 0;        // record length given at OPEN; 0: sequential
    bool seekable = false;   // the stream is not a terminal
    bool formatted = false;  // connection is formatted
    int32_t rw = 0;          // 1 read only, 2 write only, 3 both, 0 not recorded
    bool blank_zero = false; // blanks in numeric input fields count as zeros
    bool at_end = false;     // a read met end of file; cleared by OPEN, REWIND, CLOSE
    int32_t last_op = 0;     // 0 nothing or read, 1 written, 3 rewound right after writing
    bool scratch = false;    // delete the file when the unit is closed
};

using char_op = int (*)();           // gets one character, or EOF
using putc_op = void (*)(int c);     // puts one character
using unget_op = int (*)(int c);     // pushes one character back
using record_op = int (*)();         // ends a record or a statement
using lio_op = int32_t (*)(int32_t count, char *address, int32_t length, int32_t type);

// Bits of f__init.
constexpr int32_t init_done = 1;
constexpr int32_t init_busy = 2;

// --- units, files and run control ---
inline unit f__units[unit_count];      // the unit table
inline int32_t f__init = 0;            // bit 1: initialised; bit 2: a statement is in progress
inline unit *f__curunit = nullptr;     // unit of the latest OPEN or statement start
inline const char *f__fmtbuf = nullptr;  // current format text, shown by the fatal report
inline int32_t f__fmtlen = 0;          // characters of f__fmtbuf to show
inline bool f__reading = false;        // statement flags shown by the fatal report
inline bool f__sequential = false;
inline bool f__formatted = false;
inline bool f__external = false;
inline volatile bool dead = false;     // a fatal report has begun
inline int f__xargc = 0;               // the program's arguments, kept and never read
inline char **f__xargv = nullptr;
inline FILE *f__cf = nullptr;          // stream of the statement in progress
inline cilist *f__elist = nullptr;     // control list of the statement in progress
inline record_op f__doend = nullptr;   // end hook that err__fl calls before returning a code
inline cllist xx{0, 0, nullptr};       // f_exit's close list; err set: f_exit has run

// --- output record buffer, shared by free-format and edited output ---
constexpr int32_t fixed_buffer_size = 400;
inline char f__fixed_buf[fixed_buffer_size];  // the buffer until the first growth
inline char *f__buf = f__fixed_buf;    // characters of the current line
inline int32_t f__buflen = fixed_buffer_size;  // capacity of f__buf
inline int32_t f__recpos = 0;          // characters in the current line / taken from it
inline int32_t f__hiwater = 0;         // furthest output position before a move left
inline int32_t f__cursor = 0;          // pending horizontal move of edited transfer

// --- statement hooks ---
inline int32_t L_len = L_len_default;  // line limit of free-format output
inline putc_op f__putn = nullptr;      // puts one character into the current line
inline record_op f__donewrec = nullptr;  // ends the current line inside a statement
inline lio_op f__lioproc = nullptr;    // item operation of a free-format statement

// --- free-format input ---
inline int32_t f__lcount = 0;          // elements the current value still has to fill
inline bool f__lquit = false;          // a slash has ended the statement's values
inline int32_t f__ltype = 0;           // nonzero: the current value is present
inline double f__lx = 0.0;             // the current value
inline bool l_eof = false;             // end of file was met in this statement
inline char_op l_getc = nullptr;       // reads the next character
inline unget_op l_ungetc = nullptr;    // pushes a character back
inline const char *l_line = nullptr;   // the input line being scanned: in the stream's buffer or l_line_buffer
inline const char *l_line_limit = nullptr;  // end of the bytes that may be read from l_line on
inline char *l_line_buffer = nullptr;  // a line read by copy (owned; only grows)
inline std::size_t l_line_buffer_capacity = 0;  // bytes allocated for l_line_buffer
inline std::size_t l_line_length = 0;  // characters of the line, its line end included
inline std::size_t l_line_at = 0;      // the next character of the line to scan
inline int l_read_error = 0;           // error number of a line read that failed, or 0

// --- edited statements ---
constexpr int32_t walk_stack_size = max_paren_depth + 1;  // bottom entry and one per level
using edit_op = int32_t (*)(const syl &op, char *address, int32_t length);  // data edit
using nedit_op = int32_t (*)(const syl &op);  // literal, Hollerith text, move, record end
inline syl f__syl[syl_max];            // operation list of the current format
inline int32_t f__pc = 0;              // index of the current operation
inline int32_t f__cnt[walk_stack_size];  // remaining repetitions; index 0 holds none
inline int32_t f__cp = 0;              // top of f__cnt
inline int32_t f__ret[walk_stack_size];  // return marks of the groups in force
inline int32_t f__rp = 0;              // top of f__ret
inline int32_t f__revloc = 0;          // reversion point
inline bool f__workdone = false;       // an item was transferred since the start or reversion
inline bool f__nonl = false;           // a $ was met: the last record has no line end
inline int32_t f__scale = 0;           // scale factor of the last kP
inline bool f__cplus = false;          // SP in force: plus sign for non-negative numbers
inline bool f__cblank = false;         // blanks in numeric input count as zeros
inline edit_op f__doed = nullptr;      // carries out a data edit on an item
inline nedit_op f__doned = nullptr;    // carries out any other edit
inline record_op f__dorevert = nullptr;  // ends the record at a reversion
inline char_op f__getn = nullptr;      // gets one character of edited input
inline bool crlf_pushed_back = false;  // the line end edited input pushed back was a CR LF

}  // namespace recio
