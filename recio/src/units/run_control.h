// Start-up, PAUSE, STOP and the signal handlers.
#pragma once

#include <cstdint>

namespace recio {

struct statement_record;

void f_setarg(int argc, char **argv);
void f_setsig();
int32_t s_paus(const char *message, int32_t length, statement_record &stmt);
[[noreturn]] void s_stop(const char *message, int32_t length);

}  // namespace recio
