// The pseudo-random generator: a multiplicative step that keeps the low 31 bits.
#include <bit>
#include <cstdint>

#include "subprograms.h"

namespace {

// 4.6566128E-10, the scale from a state to a number below 1.
constexpr double scale = std::bit_cast<double>(UINT64_C(0x3DFFFFFFF79322D5));
static_assert(scale == 4.6566128E-10);

}  // namespace

double ranz(int32_t *idum) {
    // The product wraps around modulo 2^32; a negative result gets 2^31 added, again
    // modulo 2^32, which leaves the low 31 bits.
    uint32_t s = static_cast<uint32_t>(*idum) * UINT32_C(16807);
    if (static_cast<int32_t>(s) < 0) s += UINT32_C(0x80000000);
    *idum = static_cast<int32_t>(s);
    return static_cast<double>(*idum) * scale;
}
