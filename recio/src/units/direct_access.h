// What every direct-access statement checks and where its record lies.
#pragma once

#include <cstdint>

#include "recio.h"
#include "statement/errors.h"
#include "statement/statement.h"
#include "units/unit.h"

namespace recio {

// Checks a direct statement's unit (connecting an unconnected one to its default
// file) and record number; what failed, 101, 114, 102 (formatted false: 103), 104 or
// 130 under context, comes back for the start to conclude.
failure check_direct_unit(statement_record &stmt, cilist *list, bool formatted, const char *context);

// True while the statement's records are a direct unit's: sequential statements are
// refused on such a unit, so the unit tells.
inline bool direct_records(statement_record &stmt) {
    return stmt.f__external && stmt.f__curunit != nullptr && stmt.f__curunit->recl > 0;
}

// Moves the unit's channel to the first byte of record rec: 0 or an error number.
int32_t seek_record(unit &u, int32_t rec);

}  // namespace recio
