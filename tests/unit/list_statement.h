// Free-format items as a program hands them over, and a whole output statement.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "recio.h"

namespace recio_test::output {

// One item: its type code and the bytes of its single element.
struct item {
    int32_t type;
    std::string bytes;
};

inline item integer(int32_t value) {
    return {RECIO_TYPE_INTEGER, std::string(reinterpret_cast<const char *>(&value), sizeof value)};
}
inline item real(double value) {
    return {RECIO_TYPE_DOUBLE, std::string(reinterpret_cast<const char *>(&value), sizeof value)};
}
inline item text(std::string value) { return {RECIO_TYPE_TEXT, std::move(value)}; }

// Runs s_wsle, one do_lio per item and e_wsle on the unit with err 0.
inline void write_statement(int32_t unit, std::vector<item> items) {
    static cilist list;
    list = cilist{0, unit, 0, nullptr, 0};
    static const int32_t one = 1;
    s_wsle(&list);
    for (item &i : items)
        do_lio(&i.type, &one, i.bytes.data(), static_cast<int32_t>(i.bytes.size()));
    e_wsle();
}

}  // namespace recio_test::output
