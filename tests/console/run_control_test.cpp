// PAUSE, STOP, signals and the fatal report in real processes, driven at a terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "console_runner.h"
#include "temp_dir.h"

namespace {

using namespace std::chrono_literals;
using recio_test::end_of_input;
using recio_test::ended_by_abort;
using recio_test::host_text;
using recio_test::run_console;
using recio_test::RunOptions;
using recio_test::Step;
using recio_test::TempDirTest;

const std::string pause_lines =
    "PAUSE  statement executed\n"
    "To resume execution, type go.  Other input will terminate the job.\n";
const std::string resumes = "Execution resumes after PAUSE.\n";
constexpr const char *prompt = "type go.";
const std::string old_content = "an old line, longer than what this run writes\n";

// Writes a record to a file that held more before, so that every ending shows whether
// the exit cut the file.
const std::vector<std::string> write_then = {"open 30 data.txt unknown", "write 30 one"};

std::vector<std::string> script(std::vector<std::string> more) {
    std::vector<std::string> all = write_then;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

class RunControlTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        write_file("data.txt", old_content);
    }
};

// Only a line that is exactly "go" resumes; anything else ends the run with status 0.
TEST_F(RunControlTest, PauseAnswers) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    const struct {
        const char *typed;
        bool resumes;
        bool keep_cr = false;
    } cases[] = {
        {"go\n", true},  {"go\r\n", true, true}, {"Go\n", false},   {" go\n", false},
        {"go \n", false}, {"gone\n", false},     {"\n", false},     {end_of_input, false},
        {"g\x04\x04", false},  // a "g", then end of input
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
        write_file("data.txt", old_content);
        auto run = run_console(PROBE_PATH, script({"pause", "say after"}),
                               {.translate_cr = !c.keep_cr,
                                .steps = {{.wait_for = prompt, .input = c.typed}}});
        EXPECT_EQ(run.exit_code, 0) << run;
        EXPECT_EQ(run.err, pause_lines + (c.resumes ? resumes + "after\n" : "STOP\n"));
        EXPECT_EQ(read_file("data.txt"), " one\n");
    }
}

TEST_F(RunControlTest, PauseWithAMessage) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    auto run = run_console(PROBE_PATH, {"pause Band wechseln"},
                           {.steps = {{.wait_for = prompt, .input = "go\n"}}});
    EXPECT_EQ(run.exit_code, 0) << run;
    EXPECT_EQ(run.err,
              "PAUSE  Band wechseln statement executed\n"
              "To resume execution, type go.  Other input will terminate the job.\n" +
                  resumes);
}

// What is typed after the "go" line stays in standard input for later reads.
TEST_F(RunControlTest, TypedAheadInputStaysAfterPause) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    auto run = run_console(PROBE_PATH, {"pause", "rest"},
                           {.steps = {{.wait_for = prompt, .input = "go\n5\n"},
                                      {.wait_for = resumes, .input = end_of_input}}});
    EXPECT_EQ(run.exit_code, 0) << run;
    EXPECT_EQ(run.out, "5\n");
}

// With standard input from a file the answer comes from the terminal, and the file is
// left as it was for the program's next read.
TEST_F(RunControlTest, PauseReadsTheTerminalWhenStdinIsAFile) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    for (bool go : {true, false}) {
        SCOPED_TRACE(go ? "go" : "no");
        auto run = run_console(PROBE_PATH, {"pause", "rest"},
                               {.stdin_text = "go\nnext line\n",
                                .steps = {{.wait_for = prompt, .input = go ? "go\n" : "no\n"}}});
        EXPECT_EQ(run.exit_code, 0) << run;
        EXPECT_EQ(run.err, pause_lines + (go ? resumes : "STOP\n"));
        EXPECT_EQ(run.out, go ? "go\nnext line\n" : "");
        EXPECT_NE(run.terminal.find(go ? "go" : "no"), std::string::npos) << "typed at the terminal";
    }
}

// No terminal at all: the pause cannot ask anyone and ends the run with status 1.
TEST_F(RunControlTest, PauseWithoutAConsole) {
    auto run = run_console(PROBE_PATH, script({"pause", "say after"}),
                           {.stdin_text = "go\n", .controlling_terminal = false});
    EXPECT_EQ(run.exit_code, 1) << run;
    EXPECT_EQ(run.err, host_text("PAUSE  statement executed\ns_paus: can't open con!\n"));
    EXPECT_EQ(read_file("data.txt"), host_text(" one\n"));
}

// Records on standard output between lines the program prints itself.
const std::vector<std::string> console_lines = {"write 6 first", "print own", "write 6 last"};
const std::string console_text = " first\nown\n last\n";

TEST_F(RunControlTest, StopAndReturn) {
    const struct {
        std::vector<std::string> ending;
        std::string err;
    } cases[] = {
        {{"stop"}, ""},
        {{"stop nach 3 Runden"}, "STOP nach 3 Runden statement executed\n"},
        {{}, ""},  // the main program unit returns
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.err);
        write_file("data.txt", old_content);
        std::vector<std::string> commands = console_lines;
        commands.insert(commands.end(), c.ending.begin(), c.ending.end());
        auto run = run_console(PROBE_PATH, script(commands), {.stdin_text = ""});
        EXPECT_EQ(run.exit_code, 0) << run;
        EXPECT_EQ(run.out, host_text(console_text));
        EXPECT_EQ(run.err, host_text(c.err));
        EXPECT_EQ(read_file("data.txt"), host_text(" one\n"));
    }
}

// Every signal the layer handles closes the units, so written files are cut, and what
// went to standard output before it stays, in order.
TEST_F(RunControlTest, SignalsWhileWaitingAtAPause) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    const struct {
        const char *name;
        Step step;
        std::string text;
        int exit_code;
        int signal;
    } cases[] = {
        {"SIGINT", {.wait_for = prompt, .until_blocked = true, .signal = SIGINT},
         "Interrupt\n", 1, 0},
        {"typed ^C", {.wait_for = prompt, .until_blocked = true, .input = "\x03"},
         "Interrupt\n", 1, 0},
        {"SIGTERM", {.wait_for = prompt, .until_blocked = true, .signal = SIGTERM},
         "Killed\n", 1, 0},
        {"SIGFPE", {.wait_for = prompt, .until_blocked = true, .signal = SIGFPE},
         "Floating Exception\n", -1, SIGABRT},
        {"SIGABRT", {.wait_for = prompt, .until_blocked = true, .signal = SIGABRT},
         "IOT Trap\n", -1, SIGABRT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_file("data.txt", old_content);
        std::vector<std::string> commands = console_lines;
        commands.push_back("pause");
        auto run = run_console(PROBE_PATH, script(commands), {.steps = {c.step}});
        EXPECT_EQ(run.exit_code, c.exit_code) << run;
        EXPECT_EQ(run.signal, c.signal);
        EXPECT_EQ(run.out, console_text);
        EXPECT_EQ(run.err, pause_lines + c.text);
        EXPECT_EQ(read_file("data.txt"), " one\n");
    }
}

// The same signals raised by the program itself, which Windows delivers too: on Windows
// abort() ends the process with status 3.
TEST_F(RunControlTest, SignalsRaisedInTheProgram) {
    const struct {
        const char *name;
        std::string text;
        bool aborts;
    } cases[] = {
        {"INT", "Interrupt\n", false},
        {"TERM", "Killed\n", false},
        {"FPE", "Floating Exception\n", true},
        {"ABRT", "IOT Trap\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_file("data.txt", old_content);
        std::vector<std::string> commands = console_lines;
        commands.push_back(std::string("raise ") + c.name);
        auto run = run_console(PROBE_PATH, script(commands), {.stdin_text = ""});
        if (c.aborts)
            EXPECT_TRUE(ended_by_abort(run)) << run;
        else
            EXPECT_EQ(run.exit_code, 1) << run;
        EXPECT_EQ(run.out, host_text(console_text));
        EXPECT_EQ(run.err, host_text(c.text));
        EXPECT_EQ(read_file("data.txt"), host_text(" one\n"));
    }
}

// A program started with interrupts ignored keeps ignoring them.
TEST_F(RunControlTest, IgnoredInterruptStaysIgnored) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    auto run = run_console(PROBE_PATH, {"say ready", "wait"},
                           {.ignore_interrupt = true,
                            .steps = {{.wait_for = "ready", .until_blocked = true, .signal = SIGINT},
                                      {.delay = 100ms, .until_blocked = true, .signal = SIGTERM}}});
    EXPECT_EQ(run.exit_code, 1) << run;
    EXPECT_EQ(run.err, "ready\nKilled\n");
}

// A fatal error in a real process: the report, the files cut, death by SIGABRT.
TEST_F(RunControlTest, FatalErrors) {
    const struct {
        std::vector<std::string> failing;
        std::string report;
    } cases[] = {
        {{"open 100 x.txt unknown"},
         "open: illegal unit number\n"
         "apparent state: unit 100 (unnamed)\n"
         "last format: list io\n"
         "lately writing sequential formatted external IO\n"},
        {{"write 5 nowhere"},
         "list output start: can't write file\n"
         "apparent state: unit 5 (unnamed)\n"
         "last format: list io\n"
         "lately writing sequential formatted external IO\n"},
        {{"rewind 5"},  // standard input is the terminal
         "rewind: can't backspace file\n"
         "apparent state: unit 30 named data.txt\n"
         "last format: list io\n"
         "lately writing sequential formatted external IO\n"},
        {{"fatal 131 lio"},
         "lio: I/O started while already doing I/O\n"
         "apparent state: unit 30 named data.txt\n"
         "last format: list io\n"
         "lately writing sequential formatted external IO\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failing.front());
        write_file("data.txt", old_content);
        auto run = run_console(PROBE_PATH, script(c.failing));
        EXPECT_TRUE(ended_by_abort(run)) << run;
        EXPECT_EQ(run.err, host_text(c.report));
        EXPECT_EQ(read_file("data.txt"), host_text(" one\n"));
    }
}

// The console units cannot go back when they are pipes (standard output here) or
// terminals, and BACKSPACE never works on them: each is refused, never passed over as
// done. The records written before the report still reach standard output.
TEST_F(RunControlTest, ConsoleUnitsThatCannotGoBack) {
    const struct {
        const char *command;
        std::string report;
    } cases[] = {
        {"rewind 6", "rewind: can't backspace file\n"},
        {"backspace 6", "backspace: can't backspace file\n"},
        {"backspace 5", "backspace: can't backspace file\n"},  // standard input is a file
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        auto run = run_console(PROBE_PATH, {"write 6 before", c.command, "say not reached"},
                               {.stdin_text = "a line\n"});
        EXPECT_TRUE(ended_by_abort(run)) << run;
        EXPECT_EQ(run.out, host_text(" before\n"));
        const std::string report = host_text(c.report);
        EXPECT_EQ(run.err.substr(0, report.size()), report) << run;
    }
}

// A run that hangs is killed at the timeout and says so.
TEST_F(RunControlTest, RunnerKillsAHangingProgram) {
    auto run = run_console(PROBE_PATH, {"wait"}, {.timeout = 300ms});
    EXPECT_TRUE(run.timed_out);
#if !defined(_WIN32)
    EXPECT_EQ(run.signal, SIGKILL);
#endif
}

}  // namespace
