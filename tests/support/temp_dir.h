// A fresh temporary directory per test, made the current directory while the test
// runs and removed with everything in it afterwards. The child of a death test works
// in its parent's directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace recio_test {

// Puts something at name that no OPEN can open or create as a file: a link into a
// missing directory on POSIX; a directory on Windows, which has no symbolic links for
// everyone (wine has none) and opens no directory as a file.
inline void block_file_name(const std::filesystem::path &name) {
#if defined(_WIN32)
    std::filesystem::create_directory(name);
#else
    std::filesystem::create_symlink(std::filesystem::path("missing") / name.filename(), name);
#endif
}

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The directory of this test.
    const std::filesystem::path &dir() const { return dir_; }

    // Writes bytes into a file of the test directory.
    void write_file(const std::string &name, const std::string &bytes) const;

    // The bytes of a file of the test directory ("" when it is missing).
    std::string read_file(const std::string &name) const;

    // The text of a file the layer wrote, its host line ends (CR LF on Windows) read
    // back as LF: see from_host_text.
    std::string read_text(const std::string &name) const;

    // The names of the files in the test directory, sorted.
    std::vector<std::string> file_names() const;

private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
    bool inherited_ = false;  // the directory is a death test parent's
};

}  // namespace recio_test
