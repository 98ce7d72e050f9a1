// exer1 driven as a person at a console would.
#include <gtest/gtest.h>

#include <csignal>
#include <initializer_list>
#include <string>

#include "console_runner.h"
#include "temp_dir.h"

namespace {

using recio_test::run_console;
using recio_test::RunOptions;
using recio_test::RunResult;
using recio_test::Step;
using recio_test::TempDirTest;

// Each line with its line end.
std::string lines(std::initializer_list<const char *> items) {
    std::string text;
    for (const char *line : items) text += std::string(line) + "\n";
    return text;
}

const std::string opening = lines({
    " Beginn QUELBIX-Programmierung",
    " bitte eine (ganze) Zahl zw. 1 und 9 eingeben:",
});

const std::string sums_1 = lines({
    " Summiere alle Zahlen von 1 bis k:",
    " Summation, i= 1 ksum= 1",
});
const std::string cycle_1 = opening + lines({
    " Kontrolle: Sie haben k= 1 eingegeben.",
    " Ergebnis einer Multiplikation:  11.1111109  11111.1111",
    " k kleiner 5",
    "",
}) + sums_1 + lines({
    "",
    " Functions and Subroutines",
    " Pi=  3.14592654",
    " 1 random=  7.82636913E-006 sin z=  7.82636913E-006 cos z=  1.",
    " # ENDE #",
});

const std::string sums_2 = lines({
    " Summiere alle Zahlen von 1 bis k:",
    " Summation, i= 1 ksum= 1",
    " Summation, i= 2 ksum= 3",
});
const std::string cycle_2 = opening + lines({
    " Kontrolle: Sie haben k= 2 eingegeben.",
    " Ergebnis einer Multiplikation:  22.2222219  22222.2222",
    " k kleiner 5",
    "",
}) + sums_2 + lines({
    "",
    " Functions and Subroutines",
    " Pi=  3.14592654",
    " 1 random=  2.34791074E-005 sin z=  2.34791074E-005 cos z=  1.",
    " 2 random=  0.394613358 sin z=  0.384451291 cos z=  0.923145278",
    " # ENDE #",
});

const std::string sums_3 = lines({
    " Summiere alle Zahlen von 1 bis k:",
    " Summation, i= 1 ksum= 1",
    " Summation, i= 2 ksum= 3",
    " Summation, i= 3 ksum= 6",
});
const std::string cycle_3 = opening + lines({
    " Kontrolle: Sie haben k= 3 eingegeben.",
    " Ergebnis einer Multiplikation:  33.3333328  33333.3333",
    " k kleiner 5",
    "",
}) + sums_3 + lines({
    "",
    " Functions and Subroutines",
    " Pi=  3.14592654",
    " 1 random=  2.34791074E-005 sin z=  2.34791074E-005 cos z=  1.",
    " 2 random=  0.394613358 sin z=  0.384451291 cos z=  0.923145278",
    " 3 random=  0.266812874 sin z=  0.263658428 cos z=  0.964616107",
    " # ENDE #",
});

const std::string sums_9 = lines({
    " Summiere alle Zahlen von 1 bis k:",
    " Summation, i= 1 ksum= 1",
    " Summation, i= 2 ksum= 3",
    " Summation, i= 3 ksum= 6",
    " Summation, i= 4 ksum= 10",
    " Summation, i= 5 ksum= 15",
    " Summation, i= 6 ksum= 21",
    " Summation, i= 7 ksum= 28",
    " Summation, i= 8 ksum= 36",
    " Summation, i= 9 ksum= 45",
});
const std::string cycle_9 = opening + lines({
    " Kontrolle: Sie haben k= 9 eingegeben.",
    " Ergebnis einer Multiplikation:  99.9999983  99999.9999",
    " k gr\x94" "\xE1" "er oder gleich 5",
    "",
}) + sums_9 + lines({
    "",
    " Functions and Subroutines",
    " Pi=  3.14592654",
    " 1 random=  7.04373222E-005 sin z=  7.04373221E-005 cos z=  0.999999998",
    " 2 random=  0.18384009 sin z=  0.182806292 cos z=  0.983148951",
    " 3 random=  0.800438622 sin z=  0.717661613 cos z=  0.696391994",
    " 4 random=  0.972131465 sin z=  0.826088755 cos z=  0.563540034",
    " 5 random=  0.613784303 sin z=  0.575965147 cos z=  0.81747425",
    " 6 random=  0.872944144 sin z=  0.766224084 cos z=  0.642573461",
    " 7 random=  0.572464106 sin z=  0.541704942 cos z=  0.84056871",
    " 8 random=  0.404388396 sin z=  0.39345656 cos z=  0.919343209",
    " 9 random=  0.555874473 sin z=  0.527686313 cos z=  0.849439318",
    " # ENDE #",
});

const std::string pause_lines = lines({
    "PAUSE  statement executed",
    "To resume execution, type go.  Other input will terminate the job.",
});
const std::string resumes = "Execution resumes after PAUSE.\n";
constexpr const char *pause_prompt = "type go.";

class Exer1Test : public TempDirTest {
protected:
    // A run whose number and answers are typed at the terminal.
    static RunResult run(std::initializer_list<Step> steps) {
        return run_console(EXER1_PATH, {EXER1_PATH}, {.steps = steps});
    }
};

// One cycle ended at its pause, for a small, a middle and a large k: every console
// line and the file, byte for byte. The rest of the typed line is passed over.
TEST_F(Exer1Test, OneCycle) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    struct Row {
        const char *typed;
        const std::string &out;
        const std::string &file;
    } rows[] = {
        {"1\n", cycle_1, sums_1},
        {"3 4\n", cycle_3, sums_3},
        {"  9,\n", cycle_9, sums_9},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        RunResult r = run({{.input = row.typed}, {.wait_for = pause_prompt, .input = "no\n"}});
        EXPECT_EQ(r.exit_code, 0) << r;
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.err, pause_lines + "STOP\n");
        EXPECT_EQ(read_file("vokt.21"), row.file);
    }
}

// A k of zero or less ends the run at a pause and a stop, and leaves "vokt.21" alone,
// whatever the answer at that pause.
TEST_F(Exer1Test, NoPositiveNumber) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    write_file("vokt.21", "older content\n");
    RunResult r = run({{.input = "0\n"}, {.wait_for = pause_prompt, .input = "go\n"}});
    EXPECT_EQ(r.exit_code, 0) << r;
    EXPECT_EQ(r.out, opening + lines({
                                   " Kontrolle: Sie haben k= 0 eingegeben.",
                                   " Ergebnis einer Multiplikation:  0.  0.",
                                   " k kleiner 5",
                               }));
    EXPECT_EQ(r.err, pause_lines + resumes);

    r = run({{.input = "-7\n"}, {.wait_for = pause_prompt, .input = "stop\n"}});
    EXPECT_EQ(r.exit_code, 0) << r;
    EXPECT_EQ(r.out, opening + lines({
                                   " Kontrolle: Sie haben k= -7 eingegeben.",
                                   " Ergebnis einer Multiplikation: -77.7777765 -77777.7777",
                                   " k kleiner 5",
                               }));
    EXPECT_EQ(r.err, pause_lines + "STOP\n");
    EXPECT_EQ(read_file("vokt.21"), "older content\n");
}

// "go" starts the next cycle, which repeats the first exactly; "GO" ends the run. An
// older, longer "vokt.21" keeps only the records of this run.
TEST_F(Exer1Test, CyclesAndTheFile) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    write_file("vokt.21", std::string(5000, 'x') + "\n");
    RunResult r = run({{.input = "2\n"},
                       {.wait_for = pause_prompt, .input = "go\n2\n"},
                       {.wait_for = pause_prompt, .input = "GO\n"}});
    EXPECT_EQ(r.exit_code, 0) << r;
    EXPECT_EQ(r.out, cycle_2 + cycle_2);
    EXPECT_EQ(r.err, pause_lines + resumes + pause_lines + "STOP\n");
    EXPECT_EQ(read_file("vokt.21"), sums_2 + sums_2);
}

// A signal at either prompt ends the run with everything written before it on standard
// output (a pipe here), then the signal's text; the file keeps its records.
TEST_F(Exer1Test, SignalAtAPromptKeepsTheTranscript) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    using namespace std::chrono_literals;
    const struct {
        int signal;
        const char *text;
    } signals[] = {{SIGINT, "Interrupt\n"}, {SIGTERM, "Killed\n"},
                   {SIGFPE, "Floating Exception\n"}, {SIGABRT, "IOT Trap\n"}};
    for (const auto &s : signals) {
        SCOPED_TRACE(s.text);
        // At the number's prompt, which goes to standard output: nothing to wait for
        // but the program waiting for input.
        RunResult r = run({{.delay = 100ms, .until_blocked = true, .signal = s.signal}});
        EXPECT_EQ(r.out, opening) << r;
        EXPECT_EQ(r.err, s.text);
        if (s.signal == SIGINT || s.signal == SIGTERM)
            EXPECT_EQ(r.exit_code, 1) << r;
        else
            EXPECT_EQ(r.signal, SIGABRT) << r;
        // At the pause, after a whole cycle.
        r = run({{.input = "2\n"}, {.wait_for = pause_prompt, .until_blocked = true, .signal = s.signal}});
        EXPECT_EQ(r.out, cycle_2) << r;
        EXPECT_EQ(r.err, pause_lines + s.text);
        if (s.signal == SIGINT || s.signal == SIGTERM)
            EXPECT_EQ(r.exit_code, 1) << r;
        else
            EXPECT_EQ(r.signal, SIGABRT) << r;
        EXPECT_EQ(read_file("vokt.21"), sums_2);
    }
}

// Numbers from a file on standard input; the pauses still ask the terminal.
TEST_F(Exer1Test, InputFromAFile) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    RunResult r = run_console(EXER1_PATH, {EXER1_PATH},
                              {.stdin_text = "3\n\n  1\n-5\n",
                               .steps = {{.wait_for = pause_prompt, .input = "go\n"},
                                         {.wait_for = pause_prompt, .input = "go\n"},
                                         {.wait_for = pause_prompt, .input = "go\n"}}});
    EXPECT_EQ(r.exit_code, 0) << r;
    EXPECT_EQ(r.out, cycle_3 + cycle_1 + opening +
                         lines({
                             " Kontrolle: Sie haben k= -5 eingegeben.",
                             " Ergebnis einer Multiplikation: -55.5555546 -55555.5555",
                             " k kleiner 5",
                         }));
    EXPECT_EQ(r.err, pause_lines + resumes + pause_lines + resumes + pause_lines + resumes);
    EXPECT_EQ(read_file("vokt.21"), sums_3 + sums_1);
}

// End of input where the number is expected is fatal; the banner and the prompt stay.
TEST_F(Exer1Test, EndOfInputAtThePrompt) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    RunResult r = run({{.input = recio_test::end_of_input}});
    EXPECT_EQ(r.signal, SIGABRT) << r;
    EXPECT_EQ(r.out, opening);
    EXPECT_EQ(r.err, lines({
                         "list in: end of file",
                         "apparent state: unit 5 (unnamed)",
                         "last format: list io",
                         "lately reading sequential formatted external IO",
                     }));
}

// Numbers from a file and no console: the first pause cannot ask anyone and ends the
// run with status 1, after the cycle's output and file, byte for byte in the host's
// line ends.
TEST_F(Exer1Test, PauseWithoutAConsoleEndsTheRun) {
    RunResult r = run_console(EXER1_PATH, {EXER1_PATH},
                              {.stdin_text = "3\n", .controlling_terminal = false});
    EXPECT_EQ(r.exit_code, 1) << r;
    EXPECT_EQ(r.out, recio_test::host_text(cycle_3));
    EXPECT_EQ(r.err, recio_test::host_text("PAUSE  statement executed\ns_paus: can't open con!\n"));
    EXPECT_EQ(read_file("vokt.21"), recio_test::host_text(sums_3));
}

// An empty file where the number is expected is fatal, as the end of typed input is.
TEST_F(Exer1Test, EndOfInputFromAFile) {
    RunResult r = run_console(EXER1_PATH, {EXER1_PATH},
                              {.stdin_text = "", .controlling_terminal = false});
    EXPECT_TRUE(recio_test::ended_by_abort(r)) << r;
    EXPECT_EQ(r.out, recio_test::host_text(opening));
    EXPECT_EQ(r.err, recio_test::host_text(lines({
                         "list in: end of file",
                         "apparent state: unit 5 (unnamed)",
                         "last format: list io",
                         "lately reading sequential formatted external IO",
                     })));
}

// A Ctrl-Z at the start of the input file: on Windows standard input ends there, as the
// end of an empty file does; on POSIX it is a character, and not a number.
TEST_F(Exer1Test, CtrlZInInputFromAFile) {
    RunResult r = run_console(EXER1_PATH, {EXER1_PATH},
                              {.stdin_text = "\x1A" "3\n", .controlling_terminal = false});
    EXPECT_TRUE(recio_test::ended_by_abort(r)) << r;
    EXPECT_EQ(r.out, recio_test::host_text(opening));
#if defined(_WIN32)
    const char *first_line = "list in: end of file";
#else
    const char *first_line = "invalid number: incomprehensible list input";
#endif
    EXPECT_EQ(r.err, recio_test::host_text(lines({
                         first_line,
                         "apparent state: unit 5 (unnamed)",
                         "last format: list io",
                         "lately reading sequential formatted external IO",
                     })));
}

// The running sum wraps around as 32-bit integers do, first at i = 65536.
TEST_F(Exer1Test, SumWrapsAround) {
    RECIO_SKIP_WITHOUT_TERMINAL();
    RunResult r = run_console(EXER1_PATH, {EXER1_PATH},
                              {.stdin_text = "65536\n",
                               .steps = {{.wait_for = pause_prompt, .input = "no\n"}}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string tail = lines({
        " Summation, i= 65535 ksum= 2147450880",
        " Summation, i= 65536 ksum= -2147450880",
    });
    EXPECT_NE(r.out.find(tail + "\n Functions and Subroutines\n"), std::string::npos);
    std::string file = read_file("vokt.21");
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
}

}  // namespace
