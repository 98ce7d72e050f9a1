// Where a record of a direct-access unit lies.
#pragma once

#include <cstdint>

#include "recio.h"
#include "units/unit.h"

namespace recio {

// Moves the unit's channel to the first byte of record rec: 0 or an error number.
int32_t seek_record(unit &u, int32_t rec);

}  // namespace recio
