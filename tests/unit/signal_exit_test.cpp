// Signals at random moments while a program writes records: the process always ends
// at once, with its text on standard error, and the file holds only complete records.
// RECIO_SIGNAL_RUNS sets the number of runs (a long soak: 500 or more).
#include <gtest/gtest.h>

#if defined(_WIN32)

TEST(SignalExitTest, RandomSignalsWhileWriting) {
    GTEST_SKIP() << "POSIX only: the writer is a forked child that signals reach from outside; "
                    "Windows has neither";
}

#else

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <csignal>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "layer_fixture.h"
#include "recio.h"

namespace {

// The text of record n: its number, then a filler whose length varies; every 37th
// record is longer than a file channel's buffer.
std::string record_text(int n) {
    const std::size_t filler = n % 37 == 36 ? 70000 : static_cast<std::size_t>(n) * 7919 % 3000;
    return "r" + std::to_string(n) + ":" + std::string(filler, static_cast<char>('a' + n % 26));
}

// Tells the parent through ready once its handlers are in place, then writes.
[[noreturn]] void write_records_forever(int ready) {
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);  // the aborts need no core files
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    recio_test::reset_layer();
    std::signal(SIGINT, SIG_DFL);  // a runner in the background may have left it ignored
    f_setsig();
    olist open_list{0, 30, "records.txt", 11, nullptr, nullptr, nullptr, 0, nullptr};
    f_open(&open_list);
    ::write(ready, "r", 1) == 1 ? void() : std::_Exit(3);
    cilist list{0, 30, 0, "(A)", 0};
    const int32_t one = 1;
    for (int n = 0;; ++n) {
        std::string text = record_text(n);
        s_wsfe(&list);
        do_fio(&one, text.data(), static_cast<int32_t>(text.size()));
        e_wsfe();
    }
}

class SignalExitTest : public recio_test::LayerTest {};

TEST_F(SignalExitTest, RandomSignalsWhileWriting) {
    const char *runs_text = std::getenv("RECIO_SIGNAL_RUNS");
    const int runs = runs_text != nullptr ? std::atoi(runs_text) : 20;
    const struct {
        int signal;
        const char *text;
    } signals[] = {{SIGINT, "Interrupt\n"}, {SIGTERM, "Killed\n"},
                   {SIGFPE, "Floating Exception\n"}, {SIGABRT, "IOT Trap\n"}};
    std::mt19937 random(12345);
    int failures = 0;
    for (int run = 0; run < runs && failures < 5; ++run) {
        const auto &s = signals[run % 4];
        const auto delay = std::chrono::microseconds(random() % 30000);
        SCOPED_TRACE("run " + std::to_string(run) + " signal " + std::to_string(s.signal) +
                     " after " + std::to_string(delay.count()) + " us");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) write_records_forever(ready[1]);
        char byte;
        ::close(ready[1]);
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(delay);
        ::kill(child, s.signal);
        int status = 0;
        const auto start = std::chrono::steady_clock::now();
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "the process hung after its signal";
                ++failures;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (s.signal == SIGINT || s.signal == SIGTERM) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
        }
        EXPECT_EQ(read_file("err.txt"), s.text);
        const std::string file =
            std::filesystem::exists(dir() / "records.txt") ? read_file("records.txt") : "";
        std::filesystem::remove(dir() / "records.txt");
        std::size_t at = 0;
        int n = 0;
        bool whole = true;
        while (at < file.size()) {
            const std::string want = record_text(n++) + "\n";
            if (file.compare(at, want.size(), want) != 0) {
                whole = false;
                break;
            }
            at += want.size();
        }
        if (!whole) ++failures;
        EXPECT_TRUE(whole) << "record " << n - 1 << " is torn or wrong; the file has "
                           << file.size() << " bytes";
    }
}

}  // namespace

#endif  // _WIN32
