// exer2 run as a person at a console runs it: its console output, its pause, and the
// work file it leaves behind.
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console_runner.h"
#include "gaussjo_trace.h"
#include "temp_dir.h"

namespace {

using recio_test::RunOptions;
using recio_test::RunResult;
using recio_test::Step;
using recio_test::TempDirTest;
namespace fs = std::filesystem;

const char *const work_file = "Vokt-System666.txt";

const std::string blanks28(28, ' ');

const std::string expected_out =
    " START: QUELBIX-Programmierung, Teil 2\n"
    "\n"
    " Schreiben der Matrix und des B-Vectors auf File#25\n"
    " Wieder  Einlesen von File 25:\n"
    "  =>QUELBIX-Programmierung, Teil2" +
    blanks28 +
    "\n"
    "          i,j, amat(i,j)" +
    std::string(37, ' ') +
    "\n"
    " ( 1 1)  1.\n"
    " ( 2 1)  3.\n"
    " ( 1 2)  2.\n"
    " ( 2 2)  4.\n"
    "          i, bvec(i)" +
    std::string(41, ' ') +
    "\n"
    " ( 1)  2.\n"
    " ( 2) -3.\n" +
    recio_test::gaussjo_worked_trace +
    "\n"
    " Resultat  xvec(i):\n"
    " ( 1) -7.\n"
    " ( 2)  4.5\n"
    " Test amat*x=b ?: ( 1)  2. =!=  2.\n"
    "    OK\n"
    " Test amat*x=b ?: ( 2) -3. =!= -3.\n"
    "    OK\n"
    " Matrix Multiplication\n"
    " FINAL Gauss-Jordan UNIT MATRIX - \n"
    "  1.  0.\n"
    "  0.  1.\n"
    " ######## Programm-Ende ########\n"
    "\n";

const std::string expected_work_file =
    " =>QUELBIX-Programmierung, Teil2\n"
    "         i,j, amat(i,j)\n"
    " 1 1  1.\n"
    " 2 1  3.\n"
    " 1 2  2.\n"
    " 2 2  4.\n"
    "         i, bvec(i)\n"
    " 1  2.\n"
    " 2 -3.\n"
    "\n"
    " Es soll gelten: amat(i,j)*xvec(j) = bvec(i)\n"
    "   jeweils summiert ueber  j.\n"
    " RESULTAT xvec(i)\n"
    " ( 1) -7.\n"
    " ( 2)  4.5\n"
    " Check: amat*x = b?   1  2.00000000000 =?=  2.00000000000\n"
    " Check: amat*x = b?   2 -3.00000000000 =?= -3.00000000000\n";

const std::string pause_text =
    "PAUSE  statement executed\n"
    "To resume execution, type go.  Other input will terminate the job.\n";

class Exer2Test : public TempDirTest {
protected:
    // Runs exer2 in the test directory and answers its pause with answer.
    RunResult run(const std::string &answer) const {
        RunOptions options;
        options.dir = dir();
        options.steps = {Step{.wait_for = "type go.", .input = answer}};
        return recio_test::run_console(EXER2_PATH, {}, options);
    }
};

TEST_F(Exer2Test, RunsTheWholeDemonstrationAndPauses) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    struct Case {
        const char *answer;
        const char *after_pause;
    };
    const Case cases[] = {{"go\n", "Execution resumes after PAUSE.\n"}, {"weiter\n", "STOP\n"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        fs::remove(dir() / work_file);
        RunResult result = run(c.answer);
        EXPECT_EQ(result.out, expected_out) << result;
        EXPECT_EQ(result.err, pause_text + c.after_pause) << result;
        EXPECT_EQ(result.exit_code, 0) << result;
        EXPECT_EQ(read_file(work_file), expected_work_file);
    }
}

// A signal at the pause ends the run with the whole demonstration on standard output
// (a pipe here), then the signal's text; the work file keeps its records.
TEST_F(Exer2Test, SignalAtThePauseKeepsTheTranscript) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    const struct {
        int signal;
        const char *text;
        bool aborts;
    } signals[] = {{SIGINT, "Interrupt\n", false}, {SIGTERM, "Killed\n", false},
                   {SIGFPE, "Floating Exception\n", true}, {SIGABRT, "IOT Trap\n", true}};
    for (const auto &s : signals) {
        SCOPED_TRACE(s.text);
        fs::remove(dir() / work_file);
        RunResult result = recio_test::run_console(
            EXER2_PATH, {},
            {.dir = dir(),
             .steps = {{.wait_for = "type go.", .until_blocked = true, .signal = s.signal}}});
        EXPECT_EQ(result.out, expected_out) << result;
        EXPECT_EQ(result.err, pause_text + s.text) << result;
        if (s.aborts)
            EXPECT_TRUE(recio_test::ended_by_abort(result)) << result;
        else
            EXPECT_EQ(result.exit_code, 1) << result;
        EXPECT_EQ(read_file(work_file), expected_work_file);
    }
}

// No console: the whole demonstration in the host's line ends, then the pause cannot ask
// anyone and ends the run with status 1.
TEST_F(Exer2Test, PauseWithoutAConsoleEndsTheRun) {
    RunResult result = recio_test::run_console(
        EXER2_PATH, {}, {.dir = dir(), .stdin_text = "", .controlling_terminal = false});
    EXPECT_EQ(result.exit_code, 1) << result;
    EXPECT_EQ(result.out, recio_test::host_text(expected_out)) << result;
    EXPECT_EQ(result.err, recio_test::host_text("PAUSE  statement executed\n"
                                                "s_paus: can't open con!\n"));
    EXPECT_EQ(read_file(work_file), recio_test::host_text(expected_work_file));
}

// Whatever a file of that name held before, it ends with exactly this run's records.
TEST_F(Exer2Test, ReplacesAnEarlierWorkFile) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    std::string long_file;
    for (int i = 1; i <= 100; ++i)
        long_file += "alte Zeile " + std::to_string(i) + " mit etwas mehr Text als ein Datensatz\n";
    const std::string earlier[] = {long_file, "a\nb\nc\n"};
    for (const std::string &content : earlier) {
        SCOPED_TRACE(content.size());
        write_file(work_file, content);
        RunResult result = run("go\n");
        EXPECT_EQ(result.exit_code, 0) << result;
        EXPECT_EQ(result.out, expected_out) << result;
        EXPECT_EQ(read_file(work_file), expected_work_file);
    }
}

TEST_F(Exer2Test, TwoRunsLeaveIdenticalFiles) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    RunResult first = run("go\n");
    const std::string first_file = read_file(work_file);
    RunResult second = run("go\n");
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(read_file(work_file), first_file);
    EXPECT_EQ(first_file, expected_work_file);
}

// Adds search permission for others to dir and each directory above it that lacks it,
// and takes it away again at the end of the scope.
class Traversable {
public:
    explicit Traversable(const fs::path &dir) {
        for (fs::path p = fs::absolute(dir); !p.empty(); p = p.parent_path()) {
            if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none) {
                fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
                added_.push_back(p);
            }
            if (p == p.root_path()) break;
        }
    }
    ~Traversable() {
        std::error_code ignored;
        for (const fs::path &p : added_)
            fs::permissions(p, fs::perms::others_exec, fs::perm_options::remove, ignored);
    }
    Traversable(const Traversable &) = delete;
    Traversable &operator=(const Traversable &) = delete;

private:
    std::vector<fs::path> added_;
};

TEST_F(Exer2Test, ReadOnlyWorkFileEndsTheRunAtItsFirstRecord) {
    const std::string earlier = "alter Inhalt\nbleibt\n";
    write_file(work_file, earlier);
    fs::permissions(dir() / work_file,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    RunOptions options;
    options.dir = dir();
    std::string program = EXER2_PATH;
    std::optional<Traversable> traversable;
#if !defined(_WIN32)
    if (geteuid() == 0) {
        // Root may write any file: run as nobody, from a copy of the program in the
        // test directory, so that only this directory and those above it must be open.
        constexpr int nobody = 65534;
        program = (dir() / "exer2").string();
        fs::copy_file(EXER2_PATH, program);
        fs::permissions(program, fs::perms::all, fs::perm_options::add);
        traversable.emplace(dir());
        options.uid = nobody;
        options.gid = nobody;
    }
#else
    // Wine run by root maps the read-only attribute to permission bits root ignores.
    if (std::FILE *f = std::fopen(work_file, "a")) {
        std::fclose(f);
        GTEST_SKIP() << "the read-only file is writable here (wine run by root)";
    }
#endif
    RunResult result = recio_test::run_console(program, {}, options);
    if (result.exit_code == 126 && result.err.find("cannot switch user") != std::string::npos)
        GTEST_SKIP() << "cannot drop to uid and gid 65534 here, and as root a read-only file "
                        "is writable";

    EXPECT_TRUE(recio_test::ended_by_abort(result)) << result;
    EXPECT_EQ(result.err, recio_test::host_text("list output start: can't write file\n"
                                                "apparent state: unit 25 named Vokt-System666.txt\n"
                                                "last format: list io\n"
                                                "lately writing sequential formatted external IO\n"))
        << result;
    // The records written before the failure reach standard output, even through a pipe.
    EXPECT_EQ(result.out, recio_test::host_text(" START: QUELBIX-Programmierung, Teil 2\n\n"))
        << result;
    EXPECT_EQ(read_file(work_file), earlier);
}

}  // namespace
