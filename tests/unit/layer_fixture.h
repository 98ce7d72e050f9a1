// Runs each test in its own temporary directory with the layer freshly started.
#pragma once

#include <cerrno>

#include "statement/statement.h"
#include "temp_dir.h"

namespace recio_test {

// Puts the process-wide layer state back to what a fresh start-up leaves.
inline void reset_layer() {
    recio::reset_layer();
    errno = 0;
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
