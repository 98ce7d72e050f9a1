// Runs each test in its own temporary directory with the layer freshly started:
// units 0, 5 and 6 on the console streams, every other unit closed, no statement in
// progress, the record buffer back at its fixed area, no hooks installed and no host
// failure injected.
#pragma once

#include <cerrno>

#include "platform.h"
#include "record_buffer.h"
#include "state.h"
#include "temp_dir.h"
#include "units.h"

namespace recio_test {

// Puts the process-wide layer state back to what a fresh start-up leaves.
inline void reset_layer() {
    using namespace recio;
    f__init = init_done;
    for (int32_t i = 0; i < unit_count; ++i) {
        // The console units are disconnected only when a test connected them to a file.
        if ((i == 0 || i == 5 || i == 6) && f__units[i].name == nullptr) continue;
        cllist close{1, i, nullptr};
        recio::f_clos(&close);
    }
    if (f__buf != f__fixed_buf) platform::release(f__buf);
    f__buf = f__fixed_buf;
    f__buflen = fixed_buffer_size;
    f__recpos = f__hiwater = f__cursor = 0;
    f__curunit = nullptr;
    f__fmtbuf = nullptr;
    f__fmtlen = 0;
    f__reading = f__sequential = f__formatted = f__external = false;
    f__cf = nullptr;
    f__elist = nullptr;
    f__doend = nullptr;
    L_len = L_len_default;
    f__putn = nullptr;
    f__donewrec = nullptr;
    f__lioproc = nullptr;
    f__lcount = 0;
    f__lquit = false;
    f__ltype = 0;
    f__lx = 0.0;
    l_eof = false;
    l_getc = nullptr;
    l_ungetc = nullptr;
    dead = false;
    xx = cllist{0, 0, nullptr};
    platform::inject = {};
    errno = 0;
    f__init = 0;
    recio::f_init();
}

class LayerTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        reset_layer();
    }
    void TearDown() override {
        reset_layer();
        TempDirTest::TearDown();
    }
};

}  // namespace recio_test
