// The fatal report: its exact lines, the files it leaves, and death by SIGABRT.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "abort_status.h"
#include "statement/errors.h"
#include "layer_fixture.h"
#include "recio.h"
#include "units/run_control.h"

namespace {

using recio_test::LayerTest;
using testing::Eq;

// Each check here compares the whole error output of a child process with the expected report, so
// an extra or missing line fails. The child starts from the layer state prepared before
// EXPECT_EXIT, and whatever it changes in memory is lost when it dies. State set up in the parent
// therefore reaches the report, while the parent goes on untouched by it. Files are the exception:
// what the child does to them stays on disk and can be read back afterwards.
class FatalReportDeathTest : public LayerTest {};

// The tail of a report when no unit is current and no flag is set. Each word after "lately"
// reflects one flag, and the false values read writing, direct, unformatted and internal.
constexpr const char *no_statement_yet =
    "apparent state: internal I/O\n"
    "lately writing direct unformatted internal IO\n";

TEST_F(FatalReportDeathTest, FirstLineByCode) {
    // The rows cover both sides of each boundary: -1 has a text and -2 has none, 133 has one and
    // 134 has none. Above 1000 the code is not simply reduced by 1000: 1000 + ETIMEDOUT gives the
    // system text, but 1000 + ENOENT is reported as illegal. System texts come from strerror at
    // run time, so the rows don't depend on the C library's wording.
    const struct {
        int32_t code;
        const char *context;
        std::string line;
    } cases[] = {
        {ENOENT, "open", std::string("open: ") + std::strerror(ENOENT)},
        {0, "zero", std::string("zero: ") + std::strerror(0)},
        {-1, "list in", "list in: end of file"},
        {100, "fmt", "fmt: error in format"},
        {114, "lio", "lio: unit not connected"},
        {132, "open", "open: Temporary file name (TMPDIR?) too long"},
        {1000 + ETIMEDOUT, "read", std::string("read: ") + std::strerror(ETIMEDOUT)},
        {1000 + ENOENT, "ctx", "ctx: illegal error number " + std::to_string(1000 + ENOENT)},
        {133, "fmt", "fmt: end of record"},
        {134, "ctx", "ctx: illegal error number 134"},
        {-2, "ctx", "ctx: illegal error number -2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // No reset is needed between rows, because the state is never changed in the parent.
        EXPECT_EXIT(recio::f__fatal(recio::this_thread_statement(), c.code, c.context), recio_test::aborted(),
                    Eq(c.line + "\n" + no_statement_yet));
    }
}

TEST_F(FatalReportDeathTest, StateLines) {
    const struct {
        const char *what;
        // Runs in the parent, just before the child is started, so the report sees the state it
        // leaves.
        std::function<void()> set_up;
        const char *report;
    } cases[] = {
        {"a console unit in a free-format read",
         [] {
             recio::this_thread_statement().f__curunit = &recio::f__units[5];
             recio::this_thread_statement().f__fmtbuf = "list io";
             // The format text is printed by this length; 7 is exactly "list io".
             recio::this_thread_statement().f__fmtlen = 7;
             recio::this_thread_statement().f__reading = recio::this_thread_statement().f__sequential = recio::this_thread_statement().f__formatted =
                 recio::this_thread_statement().f__external = true;
         },
         "ctx: end of file\n"
         "apparent state: unit 5 (unnamed)\n"
         "last format: list io\n"
         "lately reading sequential formatted external IO\n"},
        {"a named file, an edited write, part of the format text shown",
         [] {
             olist list{0, 30, "data.txt", 8, nullptr, nullptr, nullptr, 0, nullptr};
             f_open(&list);
             recio::this_thread_statement().f__fmtbuf = "(1X,F10.3)and more";
             // Ten characters end at the closing parenthesis, so "and more" must not appear in the
             // report.
             recio::this_thread_statement().f__fmtlen = 10;
             // f__external is not set here, yet the report says external: f_open has left that
             // flag set, along with unit 30 as the current unit.
             recio::this_thread_statement().f__sequential = recio::this_thread_statement().f__formatted = true;
         },
         "ctx: end of file\n"
         "apparent state: unit 30 named data.txt\n"
         "last format: (1X,F10.3)\n"
         "lately writing sequential formatted external IO\n"},
        {"no format current",
         [] { recio::this_thread_statement().f__curunit = &recio::f__units[6]; },
         "ctx: end of file\n"
         "apparent state: unit 6 (unnamed)\n"
         "lately writing direct unformatted internal IO\n"},
        {"layer never initialised", [] { recio::f__init = 0; }, "ctx: end of file\n IO\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.set_up();
        EXPECT_EXIT(recio::f__fatal(recio::this_thread_statement(), -1, "ctx"), recio_test::aborted(), Eq(c.report));
        // set_up changed the parent's own state, so it must be cleared here. Otherwise the
        // sequential and formatted flags of the second row would show in the third, which expects
        // direct and unformatted.
        recio_test::reset_layer();
    }
}

// Reports raised by the operations themselves, with the state they leave.
TEST_F(FatalReportDeathTest, ReportsOfTheOperations) {
    // The rejected number is still printed as the current unit, although no such unit can be
    // connected.
    olist bad_unit{0, 100, "x.txt", 5, nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EXIT(f_open(&bad_unit), recio_test::aborted(),
                Eq("open: illegal unit number\n"
                   "apparent state: unit 100 (unnamed)\n"
                   "lately writing direct unformatted external IO\n"));
    // This report says internal where the one for open says external: the rewind is refused
    // without that flag set, and the flag set by the open above was lost with its child.
    alist rewind_bad{0, -7};
    EXPECT_EXIT(f_rew(&rewind_bad), recio_test::aborted(),
                Eq("rewind: illegal unit number\n"
                   "apparent state: unit -7 (unnamed)\n"
                   "lately writing direct unformatted internal IO\n"));
    // Trailing blanks are dropped, which leaves an empty name. The unit still counts as named, so
    // the state line ends in a blank after "named".
    olist blank_name{0, 30, "  ", 2, nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EXIT(f_open(&blank_name), recio_test::aborted(),
                Eq("open: null file name\n"
                   "apparent state: unit 30 named \n"
                   "lately writing direct unformatted external IO\n"));
    write_file("there.txt", "x\n");
    // The length 11 includes the two trailing blanks; the report shows the name without them.
    olist exists{0, 30, "there.txt  ", 11, "new", nullptr, nullptr, 0, nullptr};
    EXPECT_EXIT(f_open(&exists), recio_test::aborted(),
                Eq("open: 'new' file exists\n"
                   "apparent state: unit 30 named there.txt\n"
                   "lately writing direct unformatted external IO\n"));
    // The length 10 takes in the zero byte after the nine letters. The name is refused before it
    // is recorded for the unit, hence "unnamed" in the report.
    olist zero_byte{0, 30, "there.txt\0", 10, nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EXIT(f_open(&zero_byte), recio_test::aborted(),
                Eq("open: null file name\n"
                   "apparent state: unit 30 (unnamed)\n"
                   "lately writing direct unformatted external IO\n"));
    // Here the name is already recorded when the record length of -1 is refused, so the report
    // shows it.
    olist negative_length{0, 30, "there.txt", 9, nullptr, nullptr, nullptr, -1, nullptr};
    EXPECT_EXIT(f_open(&negative_length), recio_test::aborted(),
                Eq(std::string("open: ") + std::strerror(EINVAL) + "\n" +
                   "apparent state: unit 30 named there.txt\n"
                   "lately writing direct unformatted external IO\n"));
    // Opened in the parent, so that unit 31 still holds the file when the child tries to open it
    // on unit 30.
    olist elsewhere{1, 31, "there.txt", 9, nullptr, nullptr, nullptr, 0, nullptr};
    ASSERT_EQ(f_open(&elsewhere), 0);
    // The other spelling shows that the file itself is recognised, not just the text of its name.
    olist held{0, 30, "./there.txt", 11, nullptr, nullptr, nullptr, 0, nullptr};
    EXPECT_EXIT(f_open(&held), recio_test::aborted(),
                Eq(std::string("open: ") + std::strerror(EBUSY) + "\n" +
                   "apparent state: unit 30 named ./there.txt\n"
                   "lately writing direct unformatted external IO\n"));
    // Clears unit 31 and the flags first, since the expected tail is the one for no statement. The
    // busy bit then makes f_init report recursion.
    recio_test::reset_layer();
    recio::f__init = recio::init_done | recio::init_busy;
    EXPECT_EXIT(f_init(), recio_test::aborted(),
                Eq(std::string("I/O recursion: I/O started while already doing I/O\n") +
                   no_statement_yet));
}

// Writes one free-format record holding text to unit 30, connected to "data.txt".
void write_data(const char *text) {
    // The unit stays connected after the record, which leaves closing and cutting the file to the
    // report.
    olist list{0, 30, "data.txt", 8, nullptr, nullptr, nullptr, 0, nullptr};
    f_open(&list);
    static cilist write{0, 30, 0, nullptr, 0};
    static const int32_t text_type = RECIO_TYPE_TEXT, one = 1;
    std::string copy = text;
    s_wsle(&write);
    do_lio(&text_type, &one, copy.data(), static_cast<int32_t>(copy.size()));
    e_wsle();
}

// The report closes every unit before the abort: written files are cut at their position.
TEST_F(FatalReportDeathTest, FilesAreCutBeforeTheAbort) {
    // The old content is longer than the new record: without the cut, the x characters after the 6
    // bytes of " kept\n" would survive.
    write_file("data.txt", std::string(100, 'x') + "\n");
    write_data("kept");
    // The empty pattern matches any output; only the death and the file matter here.
    EXPECT_EXIT(recio::f__fatal(recio::this_thread_statement(), 127, "ctx"), recio_test::aborted(), "");
    EXPECT_EQ(read_text("data.txt"), " kept\n");
}

// A second report, as from an abort that reaches the handler, stops after its first
// line; the abort handler then ends the process.
TEST_F(FatalReportDeathTest, SecondReportAbortsAtOnce) {
    f_setsig();
    // Stands for a first report already under way. The state lines are then left out, and the last
    // words come from the SIGABRT handler that f_setsig installed.
    recio::dead = true;
    EXPECT_EXIT(recio::f__fatal(recio::this_thread_statement(), 127, "again"), recio_test::aborted(),
                Eq("again: can't write file\n(recio f__fatal already called, aborting.)IOT Trap\n"));
    // The handlers were installed in the parent and would stay for later tests in this process,
    // where a report could gain the handler's text.
    std::signal(SIGABRT, SIG_DFL);
    std::signal(SIGFPE, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace
