// Edited statements on unit 25, connected to the file "work.txt" of a temporary directory.
#pragma once

#include <cstdint>
#include <string>

#include "recio.h"
#include "temp_dir.h"

namespace recio_test {

class EditedTest : public TempDirTest {
protected:
    static constexpr int32_t unit = 25;
    static constexpr const char *work_file = "work.txt";

    void SetUp() override {
        TempDirTest::SetUp();
        f_init();
    }
    void TearDown() override {
        close_unit();
        TempDirTest::TearDown();
    }

    // Connects unit 25 to work.txt.
    void open_unit() {
        olist o{0, unit, work_file, 8, "unknown", nullptr, nullptr, 0, nullptr};
        ASSERT_EQ(f_open(&o), 0);
    }
    // Connects unit 25 to work.txt holding bytes.
    void open_unit(const std::string &bytes) {
        write_file(work_file, bytes);
        open_unit();
    }
    void close_unit() {
        cllist c{1, unit, nullptr};
        f_clos(&c);
    }
    // Closes the unit and returns what was written to the file, its line ends as LF.
    std::string written() {
        close_unit();
        return read_text(work_file);
    }

    // Hands each item of a statement over with do_fio.
    static int32_t item(int32_t &v) { return do_fio(&one, &v, 4); }
    static int32_t item(double &v) { return do_fio(&one, &v, 8); }
    static int32_t item(std::string &v) {
        return do_fio(&one, v.data(), static_cast<int32_t>(v.size()));
    }

    // One edited write statement on unit 25.
    template <class... Items>
    static void write(const char *format, Items... items) {
        static cilist list;
        list = cilist{0, unit, 0, format, 0};
        s_wsfe(&list);
        (item(items), ...);
        e_wsfe();
    }

    static constexpr int32_t one = 1;
};

}  // namespace recio_test
