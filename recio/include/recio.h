/* recio: record I/O between program variables and text records on numbered units.
 *
 * A record statement is a start operation given the statement's control list, one
 * item operation per value, and an end operation. Every operation returns a 32-bit
 * result code: 0 success, 1..99 a system error number, 100..133 a layer error,
 * -1 end of file; a system error number n of 100 or more comes back as 1000 + n (up to
 * 9999), never to be taken for a layer error. With the control list's err (or end)
 * flag clear, a failure ends the process with a report on standard error instead of
 * returning; with it set, errno holds the code returned (1000 + n too: recio_message
 * gives its text).
 *
 * Limits: a record holds at most 262144 characters (2^18, its line end not counted;
 * recio_open_unit's recl sets another for a sequential unit);
 * a field, move or position beyond it, and a longer input record, is error 110 ("off
 * end of record") at once. An item or end operation with no statement in progress does
 * nothing and returns 109. OPEN, REWIND, CLOSE, ENDFILE, BACKSPACE and INQUIRE during a
 * statement are refused with 131 and leave that statement as it was. A failed write,
 * flush or seek is the host's error number (EIO when it gives none), a failed cut 111,
 * at the operation that meets it.
 *
 * Reads: only end of file goes by the end flag; a read that fails (the host's error
 * number, 110 for a record past the limit, 113) goes by the err flag. A record past
 * the limit is passed over up to its line end, so the next statement reads the next
 * record; a slash or an end that only passes over it takes it as any other record.
 *
 * Once a start, item or end has failed, its statement is over: its later items and its
 * end do nothing and return that code, and a write writes nothing of the record it was
 * making (an internal file keeps what its items had placed). Items that meet a format
 * with no data edit left for them are 100. An edited direct record holds recl
 * characters: the item whose field passes them is 110.
 *
 * Calls that do not fit are 117 ("bad variable type"). An item or end operation of
 * another kind than the statement in progress (do_lio, do_fio or do_uio in a statement
 * of another form; an end of another form, direction, access or target, e.g. e_wsfe
 * for s_wdfe or e_wsle for s_wsli) is refused and the statement goes on as it was. An
 * item fails its statement when its count or type pointer is NULL, its address is NULL
 * with a positive count, its length is negative, a do_lio length is not its type's
 * size (both parts' for a complex; any for a text), or a do_fio length is not 1, 2, 4,
 * 8 or 16 under I, L, O and Z, or 4, 8 or 16 under F, E, D and G. A NULL control list
 * has no err flag: 117 comes back, never the fatal report, and after a start without
 * one its items and end return 117 too; OPEN, REWIND, CLOSE, ENDFILE, BACKSPACE and
 * INQUIRE given none do nothing else (errno is left as it was).
 *
 * Threads: each thread has its own statement in progress, so the start, items and end
 * of a statement are called on one thread, and "during a statement" (131, 109) means
 * during that thread's own. Statements on different units, and on internal files, run
 * at once on different threads. A statement on a unit holds the unit from its start
 * to its end (or to its failure): a statement on the same unit from another thread
 * waits at its start, so records of one unit come whole and in each thread's order.
 * OPEN, REWIND, CLOSE, ENDFILE, BACKSPACE, FLUSH and INQUIRE wait likewise for a
 * statement on their unit and may run beside statements on other units. The exit
 * operations write what is complete: a unit held by another thread's statement that
 * does not end within about two seconds keeps the whole records its buffer holds, and
 * the exit does not pass for a success. A fatal report shows the statement of the
 * thread that failed. A thread that ends frees what its statements grew.
 *
 * The layer cannot see the size of the program's objects; the caller keeps the rest of
 * the contract: an item's address holds count elements of length bytes of the type the
 * item says (a float given as 8 bytes is taken as a double), a file name holds filelen
 * bytes, an internal area reclen*recnum characters, and texts without a length end in
 * a zero byte.
 *
 * Usable from C11 and C++. */
#ifndef RECIO_H
#define RECIO_H

#include <stdint.h>

#include "recio_config.h"

/* Marks the library's entry points: the only symbols a shared build exports. */
#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(RECIO_BUILDING)
#define RECIO_API __declspec(dllexport)
#elif RECIO_SHARED
#define RECIO_API __declspec(dllimport)
#else
#define RECIO_API
#endif
#elif defined(__GNUC__)
#define RECIO_API __attribute__((visibility("default")))
#else
#define RECIO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Control list of a record statement. */
typedef struct {
    int32_t err;        /* nonzero: an error is returned instead of ending the run */
    int32_t unit;       /* unit number, 0..99 */
    int32_t end;        /* nonzero: end of file is returned instead of ending the run */
    const char *format; /* zero-terminated format text of an edited statement, or NULL */
    int32_t rec;        /* record number; 0 for sequential */
} cilist;

/* Control list of OPEN. */
typedef struct {
    int32_t err;
    int32_t unit;
    const char *file; /* file name, not terminated, or NULL for the default name */
    int32_t filelen;  /* length of file */
    const char *stat; /* "new", "old", "replace", "scratch", "unknown", or NULL */
    const char *access; /* "sequential", "direct", "append", or NULL */
    const char *form;   /* "formatted", "unformatted", or NULL */
    int32_t recl;       /* record length; 0 for sequential */
    const char *blank;  /* "null" or "zero", or NULL */
} olist;

/* Control list of CLOSE. */
typedef struct {
    int32_t err;
    int32_t unit;
    const char *stat; /* "keep", "delete", or NULL */
} cllist;

/* Control list of REWIND and ENDFILE. */
typedef struct {
    int32_t err;
    int32_t unit;
} alist;

/* Item type codes of free-format transfers. */
enum { RECIO_TYPE_INTEGER = 3, RECIO_TYPE_DOUBLE = 5, RECIO_TYPE_TEXT = 9 };
enum {
    RECIO_TYPE_INTEGER2 = 2,       /* 16-bit integer */
    RECIO_TYPE_REAL = 4,           /* float */
    RECIO_TYPE_COMPLEX = 6,        /* two floats: real and imaginary part */
    RECIO_TYPE_DOUBLE_COMPLEX = 7, /* two doubles */
    RECIO_TYPE_LOGICAL = 8,        /* 32-bit logical: nonzero is true */
    RECIO_TYPE_INTEGER1 = 11,      /* 8-bit integer */
    RECIO_TYPE_LOGICAL1 = 12,      /* 8-bit logical */
    RECIO_TYPE_LOGICAL2 = 13,      /* 16-bit logical */
    RECIO_TYPE_INTEGER8 = 14       /* 64-bit integer */
};

/* Free-format records. */
RECIO_API int32_t s_wsle(cilist *list);
RECIO_API int32_t s_rsle(cilist *list);
RECIO_API int32_t do_lio(const int32_t *type, const int32_t *count, void *address, int32_t length);
RECIO_API int32_t e_wsle(void);
RECIO_API int32_t e_rsle(void);

/* Edited records. An item carries no type: its length decides (I, B, O, Z, L take 1, 2,
   4 or 8 bytes as integers; F, E, ES, EN, D, G take 4 bytes as a float, else a double;
   G0 takes 1 or 2 bytes as I0). Zero widths (I0, B0, O0, Z0, F0.d, G0) are for output;
   on input they are error 100. RU, RD, RZ, RN, RC, RP and DC, DP hold to the statement's
   end, as SP, BZ and kP do. */
RECIO_API int32_t s_wsfe(cilist *list);
RECIO_API int32_t s_rsfe(cilist *list);
RECIO_API int32_t do_fio(const int32_t *count, void *address, int32_t length);
/* As do_fio, with the item's type code (the codes of do_lio) and length its element's
   size (both parts' for a complex, any for a text). Each element's data edit must take
   the type: integers I, B; reals F, E, ES, EN, D (a complex one edit per part);
   logicals L; texts A; O and Z any type; G every type as its own edit (Iw, Lw, Aw; G0 as
   I0, L1, A). Otherwise 117, and that element does not move. */
RECIO_API int32_t do_fio_typed(const int32_t *type, const int32_t *count, void *address, int32_t length);
RECIO_API int32_t e_wsfe(void);
RECIO_API int32_t e_rsfe(void);

/* Edited direct access: the cilist's rec field gives the record number (1, 2, ...).
   Reading a record that lies beyond the end of the file is end of file (-1, under the
   end flag), never stale bytes. */
RECIO_API int32_t s_wdfe(cilist *list);  RECIO_API int32_t e_wdfe(void);  /* items through do_fio */
RECIO_API int32_t s_rdfe(cilist *list);  RECIO_API int32_t e_rdfe(void);

/* Unformatted records, sequential and direct. A sequential record has a length marker
   of 4 bytes (recio_open: 8) before and after its data, in the file's byte order; one
   longer than the unit's subrecord limit is written in subrecords (negative markers on
   the continued ones) and any record in subrecords is read back whole, BACKSPACE
   included. Under a convert other than the host's order every element of 2, 4, 8 or
   16 bytes is reversed by its own length, direct records too: give a text as elements
   of length 1 and a complex as twice the count of its parts. A sequential or stream
   write longer than 262144 bytes goes to the file as its items come (its markers set
   at its end; a record that fails is cut off again), so it needs a file that can seek
   (else 110); a read holds its record in memory, except one of subrecords or
   longer than 16 MiB, whose items take their bytes from the file as they come (any
   length: records past 2 GiB included) and whose end passes over the rest. */
RECIO_API int32_t s_wsue(cilist *list);  RECIO_API int32_t e_wsue(void);
RECIO_API int32_t s_rsue(cilist *list);  RECIO_API int32_t e_rsue(void);
RECIO_API int32_t s_wdue(cilist *list);  RECIO_API int32_t e_wdue(void);
RECIO_API int32_t s_rdue(cilist *list);  RECIO_API int32_t e_rdue(void);
RECIO_API int32_t do_uio(const int32_t *count, void *address, int32_t length);  /* count elements of length bytes */

/* BACKSPACE. */
RECIO_API int32_t f_back(alist *list);

/* INQUIRE by unit (file NULL) or by file name (file given; unit ignored). Every output pointer
   may be NULL; text answers are blank-padded to their given length, as a character variable. */
typedef struct {
    int32_t err;
    int32_t unit;
    const char *file; int32_t filelen;     /* not terminated */
    int32_t *exist;  int32_t *opened; int32_t *number; int32_t *named;   /* logicals: 1 or 0 */
    char *name;        int32_t namelen;
    char *access;      int32_t accesslen;      /* "SEQUENTIAL", "DIRECT" */
    char *sequential;  int32_t sequentiallen;  /* "YES", "NO", "UNKNOWN" */
    char *direct;      int32_t directlen;
    char *form;        int32_t formlen;        /* "FORMATTED", "UNFORMATTED" */
    char *formatted;   int32_t formattedlen;
    char *unformatted; int32_t unformattedlen;
    int32_t *recl;   int32_t *nextrec;
    char *blank;       int32_t blanklen;       /* "NULL", "ZERO" */
} inlist;
RECIO_API int32_t f_inqu(inlist *list);

/* Control list of a statement on an internal file. */
typedef struct {
    int32_t err;        /* nonzero: an error is returned instead of ending the run */
    char *area;         /* the internal file: recnum records of reclen characters, back to back */
    int32_t end;        /* nonzero: end of file is returned instead of ending the run */
    const char *format; /* zero-terminated format text of an edited statement; NULL for free format */
    int32_t reclen;     /* length of one record in characters */
    int32_t recnum;     /* number of records */
} icilist;

/* Internal files: records in the program's own character area. */
RECIO_API int32_t s_wsfi(icilist *list);  RECIO_API int32_t e_wsfi(void);   /* edited write, items through do_fio */
RECIO_API int32_t s_rsfi(icilist *list);  RECIO_API int32_t e_rsfi(void);   /* edited read */
RECIO_API int32_t s_wsli(icilist *list);  RECIO_API int32_t e_wsli(void);   /* free-format write, items through do_lio */
RECIO_API int32_t s_rsli(icilist *list);  RECIO_API int32_t e_rsli(void);   /* free-format read */

/* A format compiled ahead, as recio.hpp compiles a literal format while the program is
   compiled: its operations, one a word (recio/format_program.h gives their form), the
   unused words 0. */
typedef struct recio_compiled_format {
    uint32_t op[12];
} recio_compiled_format;

/* Edited starts under a format compiled ahead from the control list's format text,
   which must stay as it was while the program is used (literals are written from it).
   Items and ends as for s_wsfe, s_rsfe, s_wsfi and s_rsfi. The latest few such formats
   of a thread are taken as they are, parsing nothing; another is checked against its
   text once: a program that is not the text's compiled form is error 100, as is a NULL
   text. A NULL program is the plain start's. */
RECIO_API int32_t s_wsfe_compiled(cilist *list, const recio_compiled_format *program);
RECIO_API int32_t s_rsfe_compiled(cilist *list, const recio_compiled_format *program);
RECIO_API int32_t s_wsfi_compiled(icilist *list, const recio_compiled_format *program);
RECIO_API int32_t s_rsfi_compiled(icilist *list, const recio_compiled_format *program);

/* The fingerprint of a format text that the literal starts below take: FNV-1a of 64
   bits over its characters. recio.hpp makes the same one while the program is compiled. */
#ifdef __cplusplus
constexpr uint64_t recio_text_fingerprint(const char *text) {
#else
static inline uint64_t recio_text_fingerprint(const char *text) {
#endif
    uint64_t h = UINT64_C(14695981039346656037);
    for (; *text != '\0'; ++text) h = (h ^ (unsigned char)*text) * UINT64_C(1099511628211);
    return h;
}

/* Edited starts under the control list's format text as a literal: a string literal of
   the program or of a library it has loaded, as recio.hpp's checked formats are, with
   fingerprint recio_text_fingerprint(text). The latest few such texts of a thread are
   known by their address and fingerprint alone, parsing nothing and comparing no
   characters: an address that comes to hold another literal (a library unloaded and
   another loaded in its place) is told by its other fingerprint. Another text, or a
   fingerprint that is not the text's, is taken as the plain start takes its text,
   failures included. Items and ends as for s_wsfe, s_rsfe, s_wsfi and s_rsfi. */
RECIO_API int32_t s_wsfe_literal(cilist *list, uint64_t fingerprint);
RECIO_API int32_t s_rsfe_literal(cilist *list, uint64_t fingerprint);
RECIO_API int32_t s_wsfi_literal(icilist *list, uint64_t fingerprint);
RECIO_API int32_t s_rsfi_literal(icilist *list, uint64_t fingerprint);

/* Namelist groups: named variables written and read as a group, each call a whole
 * statement on a sequential formatted unit or an internal file. Output writes " &GROUP",
 * then a record " NAME=" per variable with its values as free format writes them, each
 * followed by a comma (texts between apostrophes, an apostrophe doubled), then " /".
 * Input passes over records up to "&GROUP" (or "$GROUP", any case) and reads
 * assignments NAME=values, NAME(i,j)=..., NAME(i:j:k)=..., TEXT(m:n)=..., in any order,
 * up to "/", "&end" or "$end"; "!" starts a comment; values are those of free-format
 * input and fill consecutive elements from the one designated. End of file before the
 * group is -1; errors: 118 a group name that is not a name, 119 a variable not in the
 * group, 120 end of file inside the group, 121 more values than elements, 122 a
 * subscript on a scalar, 123 a malformed subscript or section, 124 a substring out of
 * its text, 125 a subscript out of bounds, 112 an assignment without "="; with err set
 * the rest of the group is passed over. A variable of a bad type code or length, a
 * rank outside 0..7 or a negative extent is 117. */
typedef struct {
    const char *name;       /* the variable's name, zero-terminated; matched without regard to case */
    void *address;          /* its first element */
    int32_t type;           /* a RECIO_TYPE_* code */
    int32_t length;         /* bytes of one element; characters for TEXT */
    int32_t rank;           /* 0 for a scalar, 1 to 7 for an array */
    const int32_t *lower;   /* rank lower bounds, or NULL for all 1 */
    const int32_t *extent;  /* rank extents; the first subscript varies fastest */
} recio_nlvar;

typedef struct {
    const char *name;       /* the group's name, zero-terminated */
    const recio_nlvar *vars;
    int32_t count;
} recio_namelist;

RECIO_API int32_t s_wsne(cilist *list, const recio_namelist *group);   /* whole statement */
RECIO_API int32_t s_rsne(cilist *list, const recio_namelist *group);
RECIO_API int32_t s_wsni(icilist *list, const recio_namelist *group);  /* internal files */
RECIO_API int32_t s_rsni(icilist *list, const recio_namelist *group);

/* Files. OPEN takes a name by its length: a zero byte inside it is error 107 ("null file
 * name") and nothing is opened, created or emptied (INQUIRE answers that such a name
 * names no file). A record length below 0 is EINVAL. A file connected to one unit is
 * refused to every other with EBUSY, under any name that reaches it (device and file
 * index decide), unless neither connection can write it; the implicit connection of a
 * unit to its default file "vokt.N" follows the same rule. */
RECIO_API int32_t f_open(olist *list);
RECIO_API int32_t f_rew(alist *list);
RECIO_API int32_t f_clos(cllist *list);
RECIO_API int32_t f_end(alist *list);

/* OPEN with every specifier. Every pointer may be NULL (the default); a word is matched
 * without regard to case and trailing blanks, and an unknown one is EINVAL, nothing
 * opened. size is sizeof(recio_open) as the caller knows it: the fields past it take
 * their defaults; below the offset of file it is 117. newunit not NULL: the layer
 * chooses a free unit, a negative number (-10, -11, ...; EMFILE when none is left),
 * valid in every statement while it is connected. action "read" refuses writes and
 * ENDFILE (127, nothing written, the file never cut; a missing file is the host's
 * error, never created); "write" refuses reads (126).
 * position "append" starts at the file's end. access "stream", unformatted: bytes
 * with no markers; in s_wsue/s_rsue statements a positive cilist.rec is the 1-based
 * byte where the statement starts (POS=), else it goes on where the last ended; a
 * read past the end is end of file at the item; writing never cuts the file, and
 * BACKSPACE is 106. Formatted stream is sequential formatted. INQUIRE says "STREAM".
 * decimal, round and sign are where every edited statement on the unit starts (its
 * own DC, DP, RU..RP, SP, SS and S hold to its end). decimal "comma" holds for free
 * format and namelist too: they write a decimal comma and a semicolon where they would
 * write a comma (between a complex value's parts, after each namelist value), and read
 * a comma (or a point) as the decimal mark and a semicolon as the value separator.
 * delim "apostrophe" or "quote": free-format output writes each text as a blank
 * and the text between those delimiters, one inside it doubled, kept on one line;
 * namelist output delimits with them, and with none under "none" (not given: free
 * format writes texts bare, namelist between apostrophes). pad "no": an edited read
 * whose field needs characters past its record's end (no comma ending it early) is 133
 * ("end of record") under the err flag, instead of reading blanks. Direct access needs
 * recl > 0 (EINVAL). On a sequential (or stream) formatted unit recl > 0 is its longest
 * record, up to 2^30 characters (more is EINVAL), in place of the record limit: a
 * record longer than it is 110, written (nothing of it written) or read (passed over),
 * and free format keeps its lines to it. f_open means the same as recio_open_unit with
 * the same fields (its olist's recl > 0 still means direct access). */
typedef struct {
    int32_t size;           /* sizeof(recio_open): the struct may grow at its end */
    int32_t err;
    int32_t unit;           /* ignored when newunit is not NULL */
    int32_t *newunit;       /* not NULL: the layer chooses a free unit, a negative number, and stores it */
    const char *file; int32_t filelen;   /* as olist */
    const char *status;     /* as olist */
    const char *access;     /* "sequential", "direct", "stream", "append"; NULL sequential */
    const char *form;       /* "formatted", "unformatted"; NULL as olist decides */
    int32_t recl;           /* direct: the record length; sequential: the longest record (0: the default) */
    const char *blank;      /* "null", "zero" */
    const char *position;   /* "asis", "rewind", "append" */
    const char *action;     /* "read", "write", "readwrite" */
    const char *decimal;    /* "point", "comma" */
    const char *round;      /* "up", "down", "zero", "nearest", "compatible", "processor_defined" */
    const char *sign;       /* "plus", "suppress", "processor_defined" */
    const char *pad;        /* "yes", "no" */
    const char *delim;      /* "apostrophe", "quote", "none" */
    const char *convert;    /* unformatted: "native", "little_endian", "big_endian", "swap" */
    int32_t marker;         /* unformatted sequential: bytes of a record marker, 4 (0 means 4) or 8 */
    int64_t subrecord;      /* unformatted sequential: the longest subrecord written (0: 2147483639) */
} recio_open;

RECIO_API int32_t recio_open_unit(const recio_open *o);   /* OPEN with every specifier */
/* FLUSH: hands what the unit holds to the host; 0 for an unconnected unit, else the
 * host's error number of a failed write, under the err flag as every operation. */
RECIO_API int32_t f_flush(alist *list);

/* Run control. s_stop never returns. */
RECIO_API int32_t s_paus(const char *message, int32_t length);
#if defined(__cplusplus)
[[noreturn]]
#elif defined(__GNUC__)
__attribute__((noreturn))
#endif
RECIO_API int32_t s_stop(const char *message, int32_t length);

/* Start-up, in this order, then atexit(f_exit); the program entry of recio_main does it.
 *
 * Signals (f_setsig): SIGINT and SIGTERM end the run with "Interrupt" or "Killed" on
 * standard error and status 1, SIGFPE and SIGABRT with "Floating Exception" or "IOT
 * Trap" and death by SIGABRT. Every file is cut after its last complete record; then
 * what standard output and standard error hold is written, so the console shows
 * everything before the signal, records whole, and the text comes after it. The handler
 * waits for no lock: a console stream is left unwritten when the signal lands while
 * the layer hands it a record or another thread holds it; and it gives the console two
 * seconds (a pipe whose reader has stopped), then ends the run all the same. A signal that lands inside the program's own
 * printf to standard output may cut that text short, or, inside the C library's own
 * write of the buffer, write part of it twice. */
RECIO_API void f_setarg(int argc, char **argv);
RECIO_API void f_setsig(void);
RECIO_API void f_init(void);
/* f_exit closes every unit. A statement still in progress at that moment (the program
 * called exit between its start and its end) is named on standard error, e.g. "f_exit:
 * statement in progress on unit 6 (edited write)" or "... on an internal file
 * (free-format read)"; its record, not yet whole, is not written, and once the units
 * are closed the process ends with status 1 (through _Exit, so exit handlers
 * registered before f_exit do not run), whatever status the program gave exit. */
RECIO_API void f_exit(void);

/* The text of a result code: the fatal report's message for 100..133, "end of file" for
 * -1, the host's message for 1..99 and for 1100..9999 (system error number code - 1000),
 * "illegal error number" otherwise. Never NULL. */
RECIO_API const char *recio_message(int32_t code);

/* The main program unit that recio_main's entry calls; each program defines it. */
void recio_main_program(void);

#ifdef __cplusplus
}
#endif

#endif /* RECIO_H */
