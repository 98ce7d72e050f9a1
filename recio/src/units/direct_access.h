// What every direct-access statement checks and where its record lies.
#pragma once

#include <cstdint>

#include "recio.h"
#include "statement/statement.h"
#include "units/unit.h"

namespace recio {

// True while the statement's records are a direct unit's: sequential statements are
// refused on such a unit, so the unit tells.
inline bool direct_records() {
    return stmt.f__external && stmt.f__curunit != nullptr && stmt.f__curunit->recl > 0;
}

// Moves the unit's channel to the first byte of record rec: 0 or an error number.
int32_t seek_record(unit &u, int32_t rec);

}  // namespace recio
