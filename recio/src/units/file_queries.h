// BACKSPACE and INQUIRE.
#pragma once

#include <cstdint>

#include "recio.h"

namespace recio {

struct statement_record;

int32_t f_back(statement_record &stmt, alist *list);
int32_t f_inqu(statement_record &stmt, inlist *list);

}  // namespace recio
