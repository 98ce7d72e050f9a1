// Internal files for tests: an area of records between guard bytes, and the items of
// a statement handed over one by one.
#pragma once

#include <cstdint>
#include <string>

#include "recio.h"

namespace recio_test::internal {

// recnum records of reclen characters, first filled with fill, between guard bytes
// that no statement may touch.
class guarded_area {
public:
    static constexpr std::size_t guard = 16;

    guarded_area(int32_t reclen, int32_t recnum, char fill = '.')
        : reclen_(reclen), recnum_(recnum),
          bytes_(std::string(guard, '#') +
                 std::string(static_cast<std::size_t>(reclen) * static_cast<std::size_t>(recnum), fill) +
                 std::string(guard, '#')) {}

    char *area() { return bytes_.data() + guard; }
    icilist list(const char *format, int32_t err = 0, int32_t end = 0) {
        return icilist{err, area(), end, format, reclen_, recnum_};
    }
    // The records, back to back.
    std::string records() const { return bytes_.substr(guard, bytes_.size() - 2 * guard); }
    std::string record(int32_t i) const {
        return bytes_.substr(guard + static_cast<std::size_t>(i * reclen_), static_cast<std::size_t>(reclen_));
    }
    void set_records(const std::string &text) { bytes_.replace(guard, text.size(), text); }
    bool guards_intact() const {
        return bytes_.compare(0, guard, std::string(guard, '#')) == 0 &&
               bytes_.compare(bytes_.size() - guard, guard, std::string(guard, '#')) == 0;
    }

private:
    int32_t reclen_;
    int32_t recnum_;
    std::string bytes_;
};

inline constexpr int32_t one = 1;
inline constexpr int32_t integer_type = RECIO_TYPE_INTEGER;
inline constexpr int32_t double_type = RECIO_TYPE_DOUBLE;
inline constexpr int32_t text_type = RECIO_TYPE_TEXT;

// Edited items.
inline int32_t fio(int32_t &v) { return do_fio(&one, &v, 4); }
inline int32_t fio(double &v) { return do_fio(&one, &v, 8); }
inline int32_t fio(std::string &v) { return do_fio(&one, v.data(), static_cast<int32_t>(v.size())); }

// Free-format items.
inline int32_t lio(int32_t &v) { return do_lio(&integer_type, &one, &v, 4); }
inline int32_t lio(double &v) { return do_lio(&double_type, &one, &v, 8); }
inline int32_t lio(std::string &v) {
    return do_lio(&text_type, &one, v.data(), static_cast<int32_t>(v.size()));
}

}  // namespace recio_test::internal
