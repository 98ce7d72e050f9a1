/* recio: record I/O between program variables and text records on numbered units.
 *
 * A record statement is a start operation given the statement's control list, one
 * item operation per value, and an end operation. Every operation returns a 32-bit
 * result code: 0 success, 1..99 a system error number, 100..132 a layer error,
 * -1 end of file. With the control list's err (or end) flag clear, a failure ends
 * the process with a report on standard error instead of returning.
 *
 * Limits: a record holds at most 262144 characters (2^18, its line end not counted);
 * a field, move or position beyond it, and a longer input record, is error 110 ("off
 * end of record") at once. An item or end operation with no statement in progress does
 * nothing and returns 109. OPEN, REWIND, CLOSE, ENDFILE, BACKSPACE and INQUIRE during
 * a statement are refused with 131 and leave that statement as it was. A failed write,
 * flush or seek is the host's error number (EIO when it gives none), a failed cut 111,
 * at the operation that meets it.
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
RECIO_API int32_t e_wsfe(void);
RECIO_API int32_t e_rsfe(void);

/* Edited direct access: the cilist's rec field gives the record number (1, 2, ...).
   Reading a record that lies beyond the end of the file is end of file (-1, under the
   end flag), never stale bytes. */
RECIO_API int32_t s_wdfe(cilist *list);  RECIO_API int32_t e_wdfe(void);  /* items through do_fio */
RECIO_API int32_t s_rdfe(cilist *list);  RECIO_API int32_t e_rdfe(void);

/* Unformatted records, sequential and direct. */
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

/* Files. */
RECIO_API int32_t f_open(olist *list);
RECIO_API int32_t f_rew(alist *list);
RECIO_API int32_t f_clos(cllist *list);
RECIO_API int32_t f_end(alist *list);

/* Run control. s_stop never returns. */
RECIO_API int32_t s_paus(const char *message, int32_t length);
#if defined(__cplusplus)
[[noreturn]]
#elif defined(__GNUC__)
__attribute__((noreturn))
#endif
RECIO_API int32_t s_stop(const char *message, int32_t length);

/* Start-up, in this order, then atexit(f_exit); the program entry of recio_main does it. */
RECIO_API void f_setarg(int argc, char **argv);
RECIO_API void f_setsig(void);
RECIO_API void f_init(void);
RECIO_API void f_exit(void);

/* The text of a result code: the fatal report's message for 100..132, "end of file" for
 * -1, the host's message for 1..99, "illegal error number" otherwise. Never NULL. */
RECIO_API const char *recio_message(int32_t code);

/* The main program unit that recio_main's entry calls; each program defines it. */
void recio_main_program(void);

#ifdef __cplusplus
}
#endif

#endif /* RECIO_H */
