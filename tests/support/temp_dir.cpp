#include "temp_dir.h"

#include "host_text.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

namespace recio_test {

// A new directory under an unpredictable name in the temporary directory, or "".
static std::filesystem::path make_temp_dir() {
#if defined(_WIN32)
    // No mkdtemp here: a random name, created only when it is new.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto name = "recio-test-" + std::to_string(random()) + std::to_string(random());
        std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
        std::error_code error;
        if (std::filesystem::create_directory(dir, error)) return dir;
    }
    return {};
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "recio-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
#endif
}

// Names the test's directory to the children of a death test.
constexpr const char *dir_variable = "RECIO_TEST_DIR";

// A death test child that runs the test program anew (always on Windows) sets the
// test up again: it must work in its parent's directory, not in one of its own, so
// that the parent sees the files the child leaves.
static bool is_death_test_child() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

void TempDirTest::SetUp() {
    const char *parent_dir = std::getenv(dir_variable);
    inherited_ = is_death_test_child() && parent_dir != nullptr;
    dir_ = inherited_ ? std::filesystem::path(parent_dir) : make_temp_dir();
    ASSERT_FALSE(dir_.empty());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    if (inherited_) return;
#if defined(_WIN32)
    _putenv_s(dir_variable, dir_.string().c_str());
#else
    setenv(dir_variable, dir_.c_str(), 1);
#endif
}

void TempDirTest::TearDown() {
    std::filesystem::current_path(previous_);
    if (inherited_) return;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TempDirTest::write_file(const std::string &name, const std::string &bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDirTest::read_file(const std::string &name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string TempDirTest::read_text(const std::string &name) const {
    return from_host_text(read_file(name));
}

std::vector<std::string> TempDirTest::file_names() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace recio_test
