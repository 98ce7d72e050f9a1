// The C boundary: each operation of recio.h forwards to the layer in namespace recio.
#include "edited/format_io.h"
#include "free_format/list_io.h"
#include "internal/internal_file.h"
#include "namelist/namelist_io.h"
#include "statement/messages.h"
#include "recio.h"
#include "units/run_control.h"
#include "units/units.h"
#include "unformatted/unformatted_io.h"
#include "units/file_queries.h"

extern "C" {

// No handle goes back to the caller: each entry fetches the statement again, and nothing else in
// these signatures ties a start to its items and its end. Keep all calls of one statement on the
// same thread. The layer's s_wsle, s_rsle, s_wsli and s_rsli take the statement first; the other
// starts take it last.
int32_t s_wsle(cilist *list) { return recio::s_wsle(recio::this_thread_statement(), list); }
int32_t s_rsle(cilist *list) { return recio::s_rsle(recio::this_thread_statement(), list); }
// Type and count come by address, the length by value. Nothing is checked or read here, so the
// pointers reach the layer just as the caller gave them.
int32_t do_lio(const int32_t *type, const int32_t *count, void *address, int32_t length) {
    return recio::do_lio(type, count, address, length, recio::this_thread_statement());
}
int32_t e_wsle(void) { return recio::e_wsle(recio::this_thread_statement()); }
int32_t e_rsle(void) { return recio::e_rsle(recio::this_thread_statement()); }

int32_t s_wsfe(cilist *list) { return recio::s_wsfe(list, recio::this_thread_statement()); }
int32_t s_rsfe(cilist *list) { return recio::s_rsfe(list, recio::this_thread_statement()); }
// Functions with C linkage cannot be overloaded, so a start that takes its format another way
// needs a name of its own. No operation count travels beside the pointer; the layer has only what
// the struct itself holds.
int32_t s_wsfe_compiled(cilist *list, const recio_compiled_format *program) {
    return recio::s_wsfe_compiled(list, program, recio::this_thread_statement());
}
int32_t s_rsfe_compiled(cilist *list, const recio_compiled_format *program) {
    return recio::s_rsfe_compiled(list, program, recio::this_thread_statement());
}
// The layer gets only a 64-bit number beside the list here, no operations, so any format text it
// needs must be reached through the list or be known to it already.
int32_t s_wsfe_literal(cilist *list, uint64_t fingerprint) {
    return recio::s_wsfe_literal(list, fingerprint, recio::this_thread_statement());
}
int32_t s_rsfe_literal(cilist *list, uint64_t fingerprint) {
    return recio::s_rsfe_literal(list, fingerprint, recio::this_thread_statement());
}
// The item call names no list, so its arguments cannot tell whether s_wsfe or s_wsfi began the
// statement; that has to come from the statement itself.
int32_t do_fio(const int32_t *count, void *address, int32_t length) {
    return recio::do_fio(count, address, length, recio::this_thread_statement());
}
// Unlike do_fio, this passes the item's type as well, ahead of the count. Swapping the two
// pointers would still compile, since both are const int32_t *.
int32_t do_fio_typed(const int32_t *type, const int32_t *count, void *address, int32_t length) {
    return recio::do_fio_typed(type, count, address, length, recio::this_thread_statement());
}
int32_t e_wsfe(void) { return recio::e_wsfe(recio::this_thread_statement()); }
int32_t e_rsfe(void) { return recio::e_rsfe(recio::this_thread_statement()); }

int32_t s_wdfe(cilist *list) { return recio::s_wdfe(list, recio::this_thread_statement()); }
int32_t e_wdfe(void) { return recio::e_wdfe(recio::this_thread_statement()); }
int32_t s_rdfe(cilist *list) { return recio::s_rdfe(list, recio::this_thread_statement()); }
int32_t e_rdfe(void) { return recio::e_rdfe(recio::this_thread_statement()); }

int32_t s_wsue(cilist *list) { return recio::s_wsue(list, recio::this_thread_statement()); }
int32_t e_wsue(void) { return recio::e_wsue(recio::this_thread_statement()); }
int32_t s_rsue(cilist *list) { return recio::s_rsue(list, recio::this_thread_statement()); }
int32_t e_rsue(void) { return recio::e_rsue(recio::this_thread_statement()); }
int32_t s_wdue(cilist *list) { return recio::s_wdue(list, recio::this_thread_statement()); }
int32_t e_wdue(void) { return recio::e_wdue(recio::this_thread_statement()); }
int32_t s_rdue(cilist *list) { return recio::s_rdue(list, recio::this_thread_statement()); }
int32_t e_rdue(void) { return recio::e_rdue(recio::this_thread_statement()); }
// Same shape as do_fio, without a type: the layer learns a count, an address and a length.
int32_t do_uio(const int32_t *count, void *address, int32_t length) {
    return recio::do_uio(count, address, length, recio::this_thread_statement());
}

int32_t f_back(alist *list) { return recio::f_back(list, recio::this_thread_statement()); }
int32_t f_inqu(inlist *list) { return recio::f_inqu(list, recio::this_thread_statement()); }

int32_t s_wsfi(icilist *list) { return recio::s_wsfi(list, recio::this_thread_statement()); }
int32_t e_wsfi(void) { return recio::e_wsfi(recio::this_thread_statement()); }
int32_t s_rsfi(icilist *list) { return recio::s_rsfi(list, recio::this_thread_statement()); }
// The compiled and literal starts have no end entries of their own in this block; e_wsfi and
// e_rsfi are the ends offered for the icilist forms.
int32_t s_wsfi_compiled(icilist *list, const recio_compiled_format *program) {
    return recio::s_wsfi_compiled(list, program, recio::this_thread_statement());
}
int32_t s_rsfi_compiled(icilist *list, const recio_compiled_format *program) {
    return recio::s_rsfi_compiled(list, program, recio::this_thread_statement());
}
int32_t s_wsfi_literal(icilist *list, uint64_t fingerprint) {
    return recio::s_wsfi_literal(list, fingerprint, recio::this_thread_statement());
}
int32_t s_rsfi_literal(icilist *list, uint64_t fingerprint) {
    return recio::s_rsfi_literal(list, fingerprint, recio::this_thread_statement());
}
int32_t e_rsfi(void) { return recio::e_rsfi(recio::this_thread_statement()); }
int32_t s_wsli(icilist *list) { return recio::s_wsli(recio::this_thread_statement(), list); }
int32_t e_wsli(void) { return recio::e_wsli(recio::this_thread_statement()); }
int32_t s_rsli(icilist *list) { return recio::s_rsli(recio::this_thread_statement(), list); }
int32_t e_rsli(void) { return recio::e_rsli(recio::this_thread_statement()); }

// The whole group is handed over in the start call, and this block has no item or end entry for
// these four. The group is const, the list is not.
int32_t s_wsne(cilist *list, const recio_namelist *group) { return recio::s_wsne(list, group, recio::this_thread_statement()); }
int32_t s_rsne(cilist *list, const recio_namelist *group) { return recio::s_rsne(list, group, recio::this_thread_statement()); }
int32_t s_wsni(icilist *list, const recio_namelist *group) { return recio::s_wsni(list, group, recio::this_thread_statement()); }
int32_t s_rsni(icilist *list, const recio_namelist *group) { return recio::s_rsni(list, group, recio::this_thread_statement()); }

int32_t f_open(olist *list) { return recio::f_open(list, recio::this_thread_statement()); }
int32_t f_rew(alist *list) { return recio::f_rew(list, recio::this_thread_statement()); }
int32_t f_clos(cllist *list) { return recio::f_clos(list, recio::this_thread_statement()); }
int32_t f_end(alist *list) { return recio::f_end(list, recio::this_thread_statement()); }
int32_t recio_open_unit(const recio_open *o) { return recio::recio_open_unit(o, recio::this_thread_statement()); }
int32_t f_flush(alist *list) { return recio::f_flush(list, recio::this_thread_statement()); }

int32_t s_paus(const char *message, int32_t length) { return recio::s_paus(message, length, recio::this_thread_statement()); }
// No value is returned after the call, so the layer's s_stop must not come back: running off the
// end of an int32_t function is undefined in C++.
int32_t s_stop(const char *message, int32_t length) { recio::s_stop(message, length); }

void f_setarg(int argc, char **argv) { recio::f_setarg(argc, argv); }
// The recio:: qualifier is essential: without it this name would find the function being defined,
// which would call itself without end.
void f_setsig(void) { recio::f_setsig(); }
// Start and exit work on the calling thread's statement, unlike the two setters above, and being
// void they give the caller no code to test.
void f_init(void) { recio::f_init(recio::this_thread_statement()); }
void f_exit(void) { recio::f_exit(recio::this_thread_statement()); }

// The one entry whose layer function has a different name. The code is passed on without a range
// check.
const char *recio_message(int32_t code) { return recio::message_text(code); }

}  // extern "C"
