// BACKSPACE and INQUIRE.
#pragma once

#include <cstdint>

#include "recio.h"

namespace recio {

int32_t f_back(alist *list);
int32_t f_inqu(inlist *list);

}  // namespace recio
