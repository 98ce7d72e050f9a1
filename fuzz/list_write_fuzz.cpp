// Free-format writes of every item type with hostile counts and lengths, err set. The
// input is a list of 9-byte commands: a kind (integer, double, text, or the end of the
// statement and the start of the next), a count and a length, both raw 32-bit values.
// Texts longer than a record must be refused before a byte of them is read: the text
// area is exactly one record long, so AddressSanitizer sees any read past it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "channels/record_limit.h"
#include "recio.h"
#include "statement/statement.h"

namespace {

constexpr int32_t unit = 40;
constexpr int32_t max_numbers = 4096;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void set_up() {
    f_init();
    olist o{1, unit, nullptr, 0, "scratch", nullptr, nullptr, 0, nullptr};
    if (f_open(&o) != 0) std::abort();
    std::atexit(f_exit);  // removes the scratch file
}

int32_t read32(const uint8_t *p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static bool ready = false;
    static std::vector<char> text;
    static std::vector<int32_t> integers(max_numbers);
    static std::vector<double> doubles(max_numbers);
    if (!ready) {
        set_up();
        text.assign(static_cast<std::size_t>(recio::record_limit), 'x');
        for (int32_t i = 0; i < max_numbers; ++i) {
            integers[static_cast<std::size_t>(i)] = i % 2 ? INT32_MIN + i : INT32_MAX - i;
            doubles[static_cast<std::size_t>(i)] = i % 3 ? -1e300 / (i + 1) : 0.1 * i;
        }
        ready = true;
    }
    alist rewind{1, unit};
    f_rew(&rewind);
    static cilist list;
    list = cilist{1, unit, 0, nullptr, 0};
    check(s_wsle(&list) == 0);
    bool failed = false;  // a failed item has ended the statement: later items do nothing
    int32_t failed_code = 0;
    for (size_t at = 0; at + 9 <= size; at += 9) {
        const int kind = data[at] % 4;
        int32_t count = read32(data + at + 1);
        int32_t length = read32(data + at + 5);
        int32_t rc = 0;
        switch (kind) {
        case 0: {
            if (count > max_numbers) count %= max_numbers + 1;
            const int32_t type = RECIO_TYPE_INTEGER;
            rc = do_lio(&type, &count, integers.data(), 4);
            break;
        }
        case 1: {
            if (count > max_numbers) count %= max_numbers + 1;
            const int32_t type = RECIO_TYPE_DOUBLE;
            rc = do_lio(&type, &count, doubles.data(), 8);
            break;
        }
        case 2: {
            // Any length; as many elements as the area holds when it is within a record.
            const int64_t area = static_cast<int64_t>(text.size());
            if (length > 0 && length <= area) {
                if (count > area / length) count = static_cast<int32_t>(area / length);
            } else if (count > 1) {
                count = 1;
            }
            const int32_t type = RECIO_TYPE_TEXT;
            rc = do_lio(&type, &count, text.data(), length);
            if (length > recio::record_limit && count > 0 && !failed) check(rc == 110);
            if (length < 0 && !failed) check(rc == 117);  // no text has a negative length
            break;
        }
        default:
            rc = e_wsle();
            // The end of a failed statement returns the failure's code again.
            check(failed ? rc == failed_code : rc == 0 || rc == 110);
            check(s_wsle(&list) == 0);
            failed = false;
            rc = 0;
            break;
        }
        check(rc == 0 || rc == 110 || rc == 113 || rc == 117);
        check(recio::this_thread_statement().f__recpos >= 0 && recio::this_thread_statement().f__recpos <= recio::record_limit);
        // After a failure every item does nothing and returns that failure's code.
        if (failed) check(rc == failed_code);
        if (rc != 0 && !failed) {
            check(recio::f__init == recio::init_done);
            failed = true;
            failed_code = rc;
        }
    }
    e_wsle();
    return 0;
}
