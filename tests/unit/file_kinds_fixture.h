// Direct and unformatted statements on units connected to files of a temporary directory.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "layer_fixture.h"
#include "recio.h"

namespace recio_test {

class FileKindsTest : public LayerTest {
protected:
    // Connects unit to name (nullptr: a scratch file) with the access, form and recl given.
    static int32_t open_unit(int32_t unit, const char *name, const char *access, const char *form,
                             int32_t recl, int32_t err = 0) {
        olist o{err, unit, name, name != nullptr ? static_cast<int32_t>(std::strlen(name)) : 0,
                name != nullptr ? "unknown" : "scratch", access, form, recl, nullptr};
        return f_open(&o);
    }
    static int32_t close_unit(int32_t unit) {
        cllist c{1, unit, nullptr};
        return f_clos(&c);
    }
    static int32_t backspace(int32_t unit, int32_t err = 0) {
        alist a{err, unit};
        return f_back(&a);
    }
    static int32_t rewind(int32_t unit) {
        alist a{0, unit};
        return f_rew(&a);
    }

    // One unformatted sequential record holding bytes.
    static int32_t write_bytes(int32_t unit, const std::string &bytes, int32_t err = 0) {
        static cilist list;
        list = cilist{err, unit, 0, nullptr, 0};
        if (int32_t rc = s_wsue(&list)) return rc;
        const int32_t count = static_cast<int32_t>(bytes.size()), one = 1;
        std::string copy = bytes;
        if (int32_t rc = do_uio(&one, copy.data(), count)) return rc;
        return e_wsue();
    }
    // Reads want bytes of the next unformatted sequential record; rc gets the first failure.
    static std::string read_bytes(int32_t unit, std::size_t want, int32_t &rc) {
        static cilist list;
        list = cilist{1, unit, 1, nullptr, 0};
        std::string got(want, '\0');
        const int32_t one = 1;
        rc = s_rsue(&list);
        if (rc == 0) rc = do_uio(&one, got.data(), static_cast<int32_t>(want));
        const int32_t end = e_rsue();
        if (rc == 0) rc = end;
        return got;
    }

    // A record of n bytes whose content depends on seed.
    static std::string pattern(std::size_t n, unsigned seed) {
        std::string s(n, '\0');
        for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + seed * 7 + 1) & 0xff);
        return s;
    }

    // An unformatted sequential record as the file holds it: length markers around data.
    static std::string framed(const std::string &data) {
        const auto n = static_cast<uint32_t>(data.size());
        std::string marker;
        for (int i = 0; i < 4; ++i) marker += static_cast<char>((n >> (8 * i)) & 0xff);
        return marker + data + marker;
    }
};

}  // namespace recio_test
