// Fatal reports of free-format reads whose control list leaves err and end off.
#include <csignal>
#include <string>

#include "abort_status.h"
#include "list_read_support.h"

namespace {

using recio_test::ListReadTest;

// A pattern that matches exactly text.
std::string exactly(const std::string &text) {
    // A death test searches for its pattern anywhere in the error output; the anchors make it
    // cover the whole text.
    std::string pattern = "^";
    for (char c : text) {
        // Characters special to a regular expression get a backslash: "(unnamed)" becomes
        // "\(unnamed\)", and the dot in in.txt matches just a dot.
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

std::string report(const std::string &first_line, const std::string &unit_line) {
    return first_line + "\napparent state: " + unit_line +
           "\nlast format: list io\nlately reading sequential formatted external IO\n";
}

// One statement that reads the targets (i integer, d double) from the unit.
void read_fatally(int32_t unit, const std::string &layout) {
    // The list is static but set anew on each call, so calls with different units do not mix.
    static cilist c{};
    c = cilist{0, unit, 0, nullptr, 0};
    static const int32_t integer = RECIO_TYPE_INTEGER, real = RECIO_TYPE_DOUBLE, one = 1;
    int32_t i = 0;
    double d = 0;
    // Results are ignored because err and end are 0: a failure aborts inside the call. If nothing
    // fails, the function returns and EXPECT_EXIT reports that the process did not die.
    s_rsle(&c);
    for (char kind : layout) {
        if (kind == 'i')
            do_lio(&integer, &one, &i, 4);
        else
            do_lio(&real, &one, &d, 8);
    }
    e_rsle();
}

using ListReadDeathTest = ListReadTest;

TEST_F(ListReadDeathTest, ValueAndEndOfFileReports) {
    // In the last row the two integers take 1 and 2, and the double then meets the end of the
    // file.
    struct Row {
        const char *input;
        const char *layout;
        const char *first_line;
    } rows[] = {
        {"abc\n", "i", "invalid number: incomprehensible list input"},
        {"0*5\n", "i", "bad repetition count: incomprehensible list input"},
        {"1e\n", "d", "exponent field: incomprehensible list input"},
        {"3.7\n", "i", "invalid integer: read unexpected character"},
        {"1 2\n", "iid", "list in: end of file"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.input);
        open_input(row.input);
        EXPECT_EXIT(read_fatally(input_unit, row.layout), recio_test::aborted(),
                    exactly(report(row.first_line, "unit 10 named in.txt")));
    }
}

TEST_F(ListReadDeathTest, ReadStartReports) {
    open_input("4");
    // The first read takes the 4, so the second fails at its start, hence "read start" and not
    // "list in". The extra parentheses keep the macro from splitting its argument at the comma.
    EXPECT_EXIT((read_fatally(input_unit, "i"), read_fatally(input_unit, "i")),
                recio_test::aborted(),
                exactly(report("read start: end of file", "unit 10 named in.txt")));
    // Unit 6 is the console and cannot be read, which is reported before any item is handed over.
    EXPECT_EXIT(read_fatally(6, "i"), recio_test::aborted(),
                exactly(report("read start: can't read file", "unit 6 (unnamed)")));
}

TEST_F(ListReadDeathTest, ReadErrorReport) {
    attach_failing_stream("12");
    // The report must carry the system's text for the I/O error; "end of file" here would hide a
    // failed read.
    EXPECT_EXIT(read_fatally(input_unit, "i"), recio_test::aborted(),
                exactly(report("list in: Input/output error", "unit 10 named in.txt")));
}

}  // namespace
