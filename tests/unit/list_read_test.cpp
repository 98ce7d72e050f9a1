// Free-format input read in process from files prepared by the tests.
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "list_read_support.h"

namespace {

using recio_test::integer;
using recio_test::ListReadTest;
using recio_test::real;
using recio_test::Target;

constexpr double inf = std::numeric_limits<double>::infinity();

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

// The worked examples with one integer target holding 99, and the edge cases that
// matter for it. Every input is followed by the line "42", which the next statement
// must find: a value never takes more lines than it needs, and after an error the
// recovery passes over exactly the rest of the line.
TEST_F(ListReadTest, IntegerTarget) {
    const std::string forty_five(45, '7');
    struct Row {
        std::string input;
        int32_t rc;
        int32_t value;
    } rows[] = {
        {"5\n", 0, 5},
        {"  +5\n", 0, 5},
        {"-12\n", 0, -12},
        {"00012\n", 0, 12},
        {"-0\n", 0, 0},
        {"\n \n 7\n", 0, 7},
        {"5abc\n", 0, 5},
        {"5 6\n", 0, 5},
        {"5,6\n", 0, 5},
        {"5/6\n", 0, 5},
        {",\n", 0, 99},
        {"/\n", 0, 99},
        {"-,\n", 0, 99},
        {"+3*5\n", 0, 5},
        {"5*\n", 0, 99},
        {"5+3\n", 0, 5000},
        {"15-1\n", 0, 1},
        {"2147483647\n", 0, INT32_MAX},
        {"2147483648\n", 0, INT32_MIN},
        {"-2147483649\n", 0, INT32_MIN},
        {"-2147483648\n", 0, INT32_MIN},
        {"21474836479-1\n", 0, INT32_MAX},  // truncated, never rounded
        {"-21474836489-1\n", 0, INT32_MIN},
        {"-29-1\n", 0, -2},
        {forty_five + "\n", 0, INT32_MIN},
        {"3.7\n", 115, 99},
        {"5.\n", 115, 99},
        {"1e2\n", 115, 99},
        {"abc\n", 112, 99},
        {"-\n", 112, 99},
        {"'abc'\n", 112, 99},
        {"0*5\n", 112, 99},
        {"*5\n", 112, 99},
        {"-3*5\n", 112, 99},
        {forty_five + "*5\n", 112, 99},
        {"5-\n", 112, 99},      // the line end that showed the fault is not passed twice
        {"5e\n", 115, 99},
        {"1+100000000\n", 112, 99},
        {"5\r\n", 0, 5},
        {"\r\n \r\n5 6\r\n", 0, 5},
        {std::string("5\0 6\n", 5), 0, 5},  // a zero byte is an ordinary character
        {std::string("\0\n", 2), 112, 99},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.input);
        open_input(row.input + "42\n");
        int32_t k = 99;
        int32_t rc = read_statement({integer(k)});
        int error_number = errno;
        EXPECT_EQ(rc, row.rc);
        EXPECT_EQ(k, row.value);
        if (row.rc != 0) {
            EXPECT_EQ(error_number, row.rc);
        }
        int32_t next = 0;
        EXPECT_EQ(read_statement({integer(next)}), 0);
        EXPECT_EQ(next, 42);
        close_input();
    }
}

// The worked examples with one double target, and the exactness of the conversion:
// every value is the double nearest the digits kept, compared bit for bit.
TEST_F(ListReadTest, DoubleTarget) {
    const std::string forty_five = "123456789012345678901234567890123456789012345";
    struct Row {
        std::string input;
        int32_t rc;
        double value;
    } rows[] = {
        {"3\n", 0, 3.0},
        {".5\n", 0, 0.5},
        {"  2.\n", 0, 2.0},
        {"1.5D0\n", 0, 1.5},
        {"1e2\n", 0, 100.0},
        {"1.E-010\n", 0, 1e-10},
        {"-.5e-3\n", 0, -0.0005},
        {"1.5+3\n", 0, 1500.0},
        {"1.5e99999999\n", 0, inf},
        {"-1.5e99999999\n", 0, -inf},
        {"1e-99999999\n", 0, 0.0},
        {"-1e-99999999\n", 0, -0.0},
        {"-0.0\n", 0, 0.0},  // no digit kept: a plain zero
        {"0.1\n", 0, 0.1},
        {"000.000100\n", 0, 0.0001},
        {"9007199254740993\n", 0, 9007199254740992.0},
        {"2.2250738585072011e-308\n", 0, 2.2250738585072011e-308},
        {"4.9406564584124654E-324\n", 0, 4.9406564584124654e-324},
        {"1.7976931348623157e308\n", 0, 1.7976931348623157e308},
        {"1.7976931348623159e308\n", 0, inf},
        {"1" + std::string(60, '0') + "\n", 0, 1e60},
        {"0." + std::string(50, '3') + "\n", 0, 0.3333333333333333333333333333333333333333},
        // Digits beyond the 40th count only by their place.
        {forty_five + "\n", 0, 1234567890123456789012345678901234567890e5},
        {forty_five + ".999\n", 0, 1234567890123456789012345678901234567890e5},
        {"1e\n", 112, 99.0},
        {"5-\n", 112, 99.0},
        {"1.5e100000000\n", 112, 99.0},
        {"e5\n", 112, 99.0},
        {".\n", 112, 99.0},
        {"+-5\n", 112, 99.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.input);
        open_input(row.input + "42\n");
        double d = 99.0;
        EXPECT_EQ(read_statement({real(d)}), row.rc);
        EXPECT_EQ(bits(d), bits(row.value)) << d << " != " << row.value;
        int32_t next = 0;
        EXPECT_EQ(read_statement({integer(next)}), 0);
        EXPECT_EQ(next, 42);
        close_input();
    }
}

// Statements of several targets (i for an integer, d for a double), all holding 9
// before: the worked examples with two integers and a double, repeat counts, nulls
// and the slash across targets, and where the next statement starts.
TEST_F(ListReadTest, SeveralTargets) {
    struct Row {
        const char *layout;
        std::string input;
        std::vector<double> values;
        int32_t next;  // what the following statement reads
    } rows[] = {
        {"iid", " 1 1  1.\n", {1, 1, 1}, 42},
        {"iid", "1,2,3.5\n", {1, 2, 3.5}, 42},
        {"iid", "1 2\n3\n", {1, 2, 3}, 42},
        {"iid", "1\t2\t3\n", {1, 2, 3}, 42},
        {"iid", "2*7 8\n", {7, 7, 8}, 42},
        {"iid", "2*5,7\n", {5, 5, 7}, 42},
        {"iid", "1,,2\n", {1, 9, 2}, 42},
        {"iid", "1 /\n", {1, 9, 9}, 42},
        {"iid", "3*\n", {9, 9, 9}, 42},
        {"iid", "3* 5\n", {9, 9, 9}, 42},
        {"iid", "2*, 5\n", {9, 9, 5}, 42},
        {"iid", "1 2 3 4 5\n", {1, 2, 3}, 42},
        {"iid", "2*,\t,5\n", {9, 9, 9}, 42},
        {"ii", "5 ,7\n", {5, 7}, 42},
        {"ii", "5\n,7\n", {5, 9}, 42},
        {"ii", "5 , 7 , 8\n", {5, 7}, 42},
        {"ii", "5,\n7\n", {5, 7}, 42},
        {"di", "2*5.5\n", {5.5, 5}, 42},
        {"id", "2*7\n", {7, 7}, 42},
        {"dd", "2*-1.5e1,\n", {-15, -15}, 42},
        {"ii", "999999999999*3\n", {3, 3}, 42},
        {"ii", "1\n/ 2\n", {1, 9}, 42},
        {"ii", "1\n\n\n2 3\n", {1, 2}, 42},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.input);
        open_input(row.input + "42\n");
        std::vector<int32_t> ints(8, 9);
        std::vector<double> reals(8, 9.0);
        std::vector<Target> targets;
        std::string layout = row.layout;
        for (std::size_t i = 0; i < layout.size(); ++i)
            targets.push_back(layout[i] == 'i' ? integer(ints[i]) : real(reals[i]));
        EXPECT_EQ(read_statement(targets), 0);
        for (std::size_t i = 0; i < layout.size(); ++i)
            EXPECT_EQ(layout[i] == 'i' ? ints[i] : reals[i], row.values[i]) << "target " << i;
        int32_t next = 0;
        EXPECT_EQ(read_statement({integer(next)}), 0);
        EXPECT_EQ(next, row.next);
        close_input();
    }
}

// An item of several elements fills them one after the other.
TEST_F(ListReadTest, ElementsOfOneItem) {
    open_input("2*4 5 6\n");
    static cilist c{1, 10, 1, nullptr, 0};
    static const int32_t type = RECIO_TYPE_INTEGER, count = 3;
    int32_t a[4] = {9, 9, 9, 9};
    ASSERT_EQ(s_rsle(&c), 0);
    EXPECT_EQ(do_lio(&type, &count, a, sizeof a[0]), 0);
    EXPECT_EQ(e_rsle(), 0);
    EXPECT_EQ(a[0], 4);
    EXPECT_EQ(a[1], 4);
    EXPECT_EQ(a[2], 5);
    EXPECT_EQ(a[3], 9);
}

// End of file: before any value; in the middle of a statement; the last line without
// a line end, which still yields its values, and the read start after it.
TEST_F(ListReadTest, EndOfFile) {
    int32_t i = 9, j = 9;
    double d = 9.0;

    open_input("");
    EXPECT_EQ(read_statement({integer(i)}), -1);
    int error_number = errno;
    EXPECT_EQ(error_number, -1);
    EXPECT_EQ(i, 9);

    open_input("\n  \n");
    EXPECT_EQ(read_statement({integer(i)}), -1);

    open_input("1 2\n");
    EXPECT_EQ(read_statement({integer(i), integer(j), real(d)}), -1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 2);
    EXPECT_EQ(d, 9.0);

    open_input("4 5 6");
    EXPECT_EQ(read_statement({integer(i), integer(j), real(d)}), 0);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(j, 5);
    EXPECT_EQ(d, 6.0);
    EXPECT_EQ(read_statement({integer(i)}), -1);  // the read start meets the end mark
    EXPECT_EQ(read_statement({integer(i)}), -1);
    EXPECT_EQ(i, 4);

    // Values that end the file in one statement leave nothing for a second item.
    open_input("7");
    static cilist c{1, 10, 1, nullptr, 0};
    static const int32_t type = RECIO_TYPE_INTEGER, one = 1;
    ASSERT_EQ(s_rsle(&c), 0);
    EXPECT_EQ(do_lio(&type, &one, &i, 4), 0);
    EXPECT_EQ(do_lio(&type, &one, &j, 4), -1);
    EXPECT_EQ(i, 7);

    // The read end reports a line that end of file cut short.
    open_input("8 9");
    ASSERT_EQ(s_rsle(&c), 0);
    EXPECT_EQ(do_lio(&type, &one, &i, 4), 0);
    EXPECT_EQ(e_rsle(), -1);

    // REWIND clears the end mark.
    open_input("3");
    EXPECT_EQ(read_statement({integer(i)}), 0);
    EXPECT_EQ(read_statement({integer(i)}), -1);
    static alist r{1, 10};
    EXPECT_EQ(f_rew(&r), 0);
    i = 0;
    EXPECT_EQ(read_statement({integer(i)}), 0);
    EXPECT_EQ(i, 3);
}

// Statement after statement over lines of many lengths: short ones, blank ones ended
// by CR LF, and some longer than the stream's buffer, so that lines lie whole in it,
// cross its end, or need more room than the layer's line had.
TEST_F(ListReadTest, LinesOfEveryLength) {
    std::string input;
    std::vector<int32_t> values;
    for (int32_t i = 0; i < 3000; ++i) {
        if (i % 5 == 0) input += " \r\n";
        input += std::string(i % 500 == 7 ? 5000 : i % 41, ' ');
        values.push_back(i * 7919 - 1000000);
        input += std::to_string(values.back());
        input += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? " 5 6\n" : "\n";
    }
    input += "  42";  // the last line lacks its line end
    values.push_back(42);
    open_input(input);
    for (std::size_t i = 0; i < values.size(); ++i) {
        int32_t k = 0;
        int32_t rc = read_statement({integer(k)});
        if (rc != 0 || k != values[i]) {
            ADD_FAILURE() << "statement " << i << ": code " << rc << ", value " << k;
            break;
        }
    }
    int32_t k = 0;
    EXPECT_EQ(read_statement({integer(k)}), -1);
}

// Records written and read on one unit: the switch to reading after writing.
TEST_F(ListReadTest, ReadsBackWhatWasWritten) {
    open_input("");
    static cilist w{0, 10, 0, nullptr, 0};
    static const int32_t integer_type = RECIO_TYPE_INTEGER, real_type = RECIO_TYPE_DOUBLE, one = 1;
    int32_t n = -2147483647 - 1;
    double x = 1e-10;
    ASSERT_EQ(s_wsle(&w), 0);
    do_lio(&integer_type, &one, &n, 4);
    do_lio(&real_type, &one, &x, 8);
    e_wsle();
    static alist r{1, 10};
    ASSERT_EQ(f_rew(&r), 0);
    int32_t m = 0;
    double y = 0;
    EXPECT_EQ(read_statement({integer(m), real(y)}), 0);
    EXPECT_EQ(m, n);
    EXPECT_EQ(y, 1e-10);
}

// A read from the console output unit cannot switch it to reading.
TEST_F(ListReadTest, ConsoleOutputUnitCannotBeRead) {
    static cilist c{1, 6, 1, nullptr, 0};
    int32_t rc = s_rsle(&c);
    int error_number = errno;
    EXPECT_EQ(rc, 126);
    EXPECT_EQ(error_number, 126);
    EXPECT_EQ(recio::f__init, 1);  // the statement ended with the error
}

// A read error of the stream is reported with the platform's error number, inside or
// after a value and before one: it is never the end of the input.
TEST_F(ListReadTest, ReadErrorOfTheStream) {
    int32_t i = 9;
    attach_failing_stream("12");
    EXPECT_EQ(read_statement({integer(i)}), EIO);
    EXPECT_EQ(i, 9);

    attach_failing_stream("");
    EXPECT_EQ(read_statement({integer(i)}), EIO);
    EXPECT_FALSE(recio::f__units[10].at_end);
}

}  // namespace

namespace {

// A repeated value read first into an integer keeps its fraction for a real target.
TEST_F(ListReadTest, RepeatedValueServesTargetsOfBothTypes) {
    open_input("3*13-2\n");
    int32_t k = 9;
    double x = 0, y = 0;
    EXPECT_EQ(read_statement({integer(k), real(x), real(y)}), 0);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(x, 0.13);
    EXPECT_EQ(y, 0.13);
}

}  // namespace
