// The fatal report of a statement on one thread while another thread has a statement
// of its own in progress: the report shows the failing thread's statement, and the
// exit writes the other thread's whole records.
#include <string>
#include <thread>

#include "abort_status.h"
#include "host_text.h"
#include "layer_fixture.h"
#include "recio.h"

namespace {

class ThreadsDeathTest : public recio_test::LayerTest {};

// Main holds a free-format write on unit 20 with one record written whole; a second
// thread's internal read meets a bad integer with no err flag.
[[noreturn]] void fail_beside_a_statement() {
    olist o{1, 20, "main.txt", 8, "replace", nullptr, nullptr, 0, nullptr};
    if (f_open(&o) != 0) std::_Exit(2);
    cilist whole{1, 20, 0, nullptr, 0};
    const int32_t integer = 3;
    const int32_t one = 1;
    int32_t value = 5;
    if (s_wsle(&whole) != 0 || do_lio(&integer, &one, &value, 4) != 0 || e_wsle() != 0)
        std::_Exit(2);
    if (s_wsle(&whole) != 0 || do_lio(&integer, &one, &value, 4) != 0) std::_Exit(2);
    std::thread([] {
        char area[] = "x";
        icilist list{0, area, 0, nullptr, 1, 1};
        const int32_t integer_type = 3;
        const int32_t single = 1;
        int32_t target = 0;
        s_rsli(&list);
        do_lio(&integer_type, &single, &target, 4);
    }).join();
    std::_Exit(2);
}

TEST_F(ThreadsDeathTest, TheReportShowsTheFailingThreadsStatement) {
    EXPECT_EXIT(fail_beside_a_statement(), recio_test::aborted(),
                testing::Eq("invalid number: incomprehensible list input\n"
                            "apparent state: internal I/O\n"
                            "last format: list io\n"
                            "lately reading sequential formatted internal IO\n"));
    EXPECT_EQ(recio_test::from_host_text(read_file("main.txt")), " 5\n");
}

// The exit handler runs on whatever thread ends the process: one that never made a
// statement still closes the units other threads wrote to.
[[noreturn]] void exit_after_another_thread_wrote() {
    std::thread([] {
        olist o{1, 21, "worker.txt", 10, "replace", nullptr, nullptr, 0, nullptr};
        cilist list{1, 21, 0, nullptr, 0};
        const int32_t integer = 3;
        const int32_t one = 1;
        int32_t value = 7;
        if (f_open(&o) != 0 || s_wsle(&list) != 0 || do_lio(&integer, &one, &value, 4) != 0 ||
            e_wsle() != 0)
            std::_Exit(2);
    }).join();
    recio::f__init = 0;  // this thread has never started the layer
    f_exit();
    std::_Exit(0);
}

TEST_F(ThreadsDeathTest, TheExitOnAThreadWithoutStatementsClosesEveryUnit) {
    EXPECT_EXIT(exit_after_another_thread_wrote(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(recio_test::from_host_text(read_file("worker.txt")), " 7\n");
}

}  // namespace
