// BACKSPACE and INQUIRE.
#pragma once

#include <cstdint>

#include "recio.h"

namespace recio {

struct statement_record;

int32_t f_back(alist *list, statement_record &stmt);
int32_t f_inqu(inlist *list, statement_record &stmt);

}  // namespace recio
