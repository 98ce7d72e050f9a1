// Signals at random moments while a program writes records and rewinds: the process
// always ends at once, with its text on standard error, and the file holds only
// complete records.
// RECIO_SIGNAL_RUNS sets the number of runs (a long soak: 500 or more).
#include <gtest/gtest.h>

#if defined(_WIN32)

TEST(SignalExitTest, RandomSignalsWhileWriting) {
    GTEST_SKIP() << "POSIX only: the writer is a forked child that signals reach from outside; "
                    "Windows has neither";
}

TEST(SignalExitTest, StandardOutputThatNobodyReads) {
    GTEST_SKIP() << "POSIX only: signals from outside";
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

// The text of record n of cycle c: both numbers, then a filler whose length varies;
// every 37th record is longer than a file channel's buffer.
std::string record_text(int c, int n) {
    const std::size_t filler = n % 37 == 36 ? 70000 : static_cast<std::size_t>(n) * 7919 % 3000;
    return "c" + std::to_string(c) + "r" + std::to_string(n) + ":" +
           std::string(filler, static_cast<char>('a' + n % 26));
}

// Records in a cycle before its REWIND: from 1 to 60, so that cycles end both before
// and after the records longer than the buffer, and a cycle is longer or shorter than
// the one before.
int cycle_length(int c) { return c * 17 % 60 + 1; }

// Tells the parent through ready once its handlers are in place, then writes cycles of
// records, each from the start of the file after a REWIND; every third cycle reads its
// first record back before the next.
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
    alist rewind_list{0, 30};
    const int32_t one = 1;
    for (int c = 0;; ++c) {
        for (int n = 0; n < cycle_length(c); ++n) {
            std::string text = record_text(c, n);
            s_wsfe(&list);
            do_fio(&one, text.data(), static_cast<int32_t>(text.size()));
            e_wsfe();
        }
        f_rew(&rewind_list);
        if (c % 3 == 2) {
            static char first[16];
            s_rsfe(&list);
            do_fio(&one, first, sizeof first);
            e_rsfe();
            f_rew(&rewind_list);
        }
    }
}

// True when file holds records 0, 1, ... of one cycle and nothing else; n tells how
// many records were whole.
bool whole_records(const std::string &file, int &n) {
    n = 0;
    if (file.empty()) return true;
    if (file[0] != 'c') return false;
    const int c = std::atoi(file.c_str() + 1);
    for (std::size_t at = 0; at < file.size(); ++n) {
        const std::string want = record_text(c, n) + "\n";
        if (file.compare(at, want.size(), want) != 0) return false;
        at += want.size();
    }
    return true;
}

// Waits up to ten seconds for child to end; a child that takes longer is killed, and
// false comes back.
bool ends_in_time(pid_t child, int &status) {
    const auto start = std::chrono::steady_clock::now();
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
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
        std::fflush(nullptr);  // the child must not write this process's output again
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
        if (!ends_in_time(child, status)) {
            ADD_FAILURE() << "the process hung after its signal";
            ++failures;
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
        int n = 0;
        const bool whole = whole_records(file, n);
        if (!whole) ++failures;
        EXPECT_TRUE(whole) << "record " << n << " is torn or wrong; the file has "
                           << file.size() << " bytes";
    }
}

// Standard output is a pipe that is full and never read, with a record waiting in its
// buffer: the signal still ends the run soon, after cutting the file.
[[noreturn]] void wait_with_a_full_pipe(int ready, int out) {
    const int err = ::open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    ::dup2(out, 1);
    ::fcntl(1, F_SETFL, O_NONBLOCK);
    static const char block[4096] = {};
    while (::write(1, block, sizeof block) > 0) {
    }
    ::fcntl(1, F_SETFL, 0);
    recio_test::reset_layer();
    f_setsig();
    f_init();
    const int32_t one = 1, text_type = RECIO_TYPE_TEXT;
    char text[] = "waits";
    for (int32_t unit : {30, 6}) {
        cilist list{0, unit, 0, nullptr, 0};
        s_wsle(&list);
        do_lio(&text_type, &one, text, 5);
        e_wsle();
    }
    ::write(ready, "r", 1) == 1 ? void() : std::_Exit(3);
    for (;;) ::pause();
}

TEST_F(SignalExitTest, StandardOutputThatNobodyReads) {
    write_file("vokt.30", std::string(100, 'x') + "\n");
    int ready[2], out[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(out), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) wait_with_a_full_pipe(ready[1], out[1]);
    ::close(ready[1]);
    ::close(out[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGTERM);
    int status = 0;
    if (!ends_in_time(child, status)) ADD_FAILURE() << "the process hung after its signal";
    ::close(out[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(read_file("err.txt"), "Killed\n");
    EXPECT_EQ(read_file("vokt.30"), " waits\n");
}

}  // namespace

#endif  // _WIN32
