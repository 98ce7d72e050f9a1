// Free-format reads of arbitrary input lines into integer and double targets, with err
// and end set so that every failure comes back as a code.
//
// The first byte chooses the statement: bits 0-1 the number of items less one, bits
// 2-5 the kind of each item (set: double), bit 6 an item of three elements. The rest
// is the input, read statement after statement until the end of the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "recio.h"
#include "state.h"

namespace {

constexpr int32_t input_unit = 10;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// Connects the input unit to a stream over the bytes.
bool attach(const uint8_t *data, size_t size) {
    FILE *stream = fmemopen(const_cast<uint8_t *>(data), size, "r");
    if (stream == nullptr) return false;
    recio::unit &u = recio::f__units[input_unit];
    u = recio::unit{};
    u.stream = stream;
    u.name = strdup("fuzz input");
    u.formatted = true;
    u.rw = 1;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool started = false;
    if (!started) {
        f_init();
        started = true;
    }
    if (size < 2) return 0;
    const unsigned layout = data[0];
    if (!attach(data + 1, size - 1)) return 0;

    static cilist list{};
    list = cilist{1, input_unit, 1, nullptr, 0};
    static const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE;
    const int32_t items = static_cast<int32_t>(layout & 3) + 1;
    const int32_t count = (layout & 64) ? 3 : 1;
    for (int statement = 0; statement < 10000; ++statement) {
        int32_t rc = s_rsle(&list);
        check(rc == 0 || rc == -1);
        if (rc != 0) break;
        for (int32_t item = 0; item < items && rc == 0; ++item) {
            if (layout & (4u << item)) {
                double values[3] = {0.5, 0.5, 0.5};
                rc = do_lio(&real, &count, values, sizeof values[0]);
                for (double v : values) check(v == v);  // never a NaN
            } else {
                int32_t values[3] = {7, 7, 7};
                rc = do_lio(&integer, &count, values, sizeof values[0]);
            }
            check(rc == 0 || rc == -1 || rc == 112 || rc == 115);
        }
        if (rc == 0) rc = e_rsle();
        check(recio::f__init == 1);  // every statement ends idle, also after an error
        if (rc == -1) {
            // After end of file the next read start fails at once.
            check(s_rsle(&list) == -1);
            break;
        }
    }
    static cllist close_list{};
    close_list = cllist{1, input_unit, nullptr};
    f_clos(&close_list);
    return 0;
}
