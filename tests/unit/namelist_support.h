// Namelist groups for tests: variables described from C++ objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recio.h"

namespace recio_test::namelist {

// Builds the descriptors of a namelist group straight from C++ variables. Each helper stores
// addresses, not copies, and group() in turn points at the caller's vector of descriptors. The
// names, variables, extents, bounds and that vector must therefore outlive the group, and the
// vectors must not reallocate while it is in use.
inline recio_nlvar scalar(const char *name, int32_t &v) { return {name, &v, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr}; }
inline recio_nlvar scalar(const char *name, double &v) { return {name, &v, RECIO_TYPE_DOUBLE, 8, 0, nullptr, nullptr}; }
inline recio_nlvar scalar(const char *name, float &v) { return {name, &v, RECIO_TYPE_REAL, 4, 0, nullptr, nullptr}; }
inline recio_nlvar logical(const char *name, int32_t &v) { return {name, &v, RECIO_TYPE_LOGICAL, 4, 0, nullptr, nullptr}; }
// The length is the string's size at this call: resizing the string afterwards leaves the
// descriptor stale.
inline recio_nlvar text(const char *name, std::string &v) {
    return {name, v.data(), RECIO_TYPE_TEXT, static_cast<int32_t>(v.size()), 0, nullptr, nullptr};
}
// An array of rank extents.size() of elements of type and length.
inline recio_nlvar array(const char *name, void *address, int32_t type, int32_t length,
                         const std::vector<int32_t> &extent, const std::vector<int32_t> *lower = nullptr) {
    return {name, address, type, length, static_cast<int32_t>(extent.size()),
            lower != nullptr ? lower->data() : nullptr, extent.data()};
}

inline recio_namelist group(const char *name, const std::vector<recio_nlvar> &vars) {
    return {name, vars.data(), static_cast<int32_t>(vars.size())};
}

}  // namespace recio_test::namelist
