// The scan of a common value straight from a line in memory, against a table and
// against the general scanner.
#include "text/decimal_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "free_format/list_scan.h"
#include "statement/statement.h"

namespace {

using recio::scan_common_value;

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

// A line in a buffer of its own, followed by the bytes after (its zero byte, or the
// next lines of a stream's buffer) and slack more bytes, so that the sanitizer sees any
// read past the buffer.
class line_buffer {
public:
    line_buffer(const std::string &line, std::size_t slack, const std::string &after = std::string(1, '\0'))
        : length_(line.size()), capacity_(line.size() + after.size() + slack),
          data_(static_cast<char *>(std::malloc(capacity_))) {
        const std::string bytes = line + after;
        std::memcpy(data_, bytes.data(), bytes.size());
        std::memset(data_ + bytes.size(), 0, capacity_ - bytes.size());
    }
    ~line_buffer() { std::free(data_); }
    line_buffer(const line_buffer &) = delete;
    line_buffer &operator=(const line_buffer &) = delete;

    char *data() const { return data_; }
    const char *end() const { return data_ + length_; }
    const char *limit() const { return data_ + capacity_; }
    std::size_t length() const { return length_; }

private:
    std::size_t length_;
    std::size_t capacity_;
    char *data_;
};

// Characters taken by the common scan of line, or -1 when it leaves the line alone.
std::ptrdiff_t common_scan(const std::string &line, bool integer_mode, std::size_t slack, double &value) {
    line_buffer buffer(line, slack);
    int64_t integer = 0;
    const char *after =
        scan_common_value(buffer.data(), buffer.end(), buffer.limit(), integer_mode, value, integer);
    if (integer_mode) value = static_cast<double>(integer);
    return after == nullptr ? -1 : after - buffer.data();
}

TEST(CommonValue, TakesPlainNumbersAndLeavesTheRest) {
    struct Row {
        std::string line;
        bool integer_mode;
        long taken;  // -1: left to the general scanner
        double value;
    } rows[] = {
        {" 1", true, -1, 0},  // the caller passes the blanks before a value
        {"6791944  0.479425539\n", true, 7, 6791944},
        {"0.479425539\n", false, 11, 0.479425539},
        {"5.98472144E-011\n", false, 15, 5.98472144e-11},
        {"-3.50783228E-005\n", false, 16, -3.50783228e-5},
        {"+12,3\n", true, 3, 12},
        {"12345678\n", true, 8, 12345678},            // one whole word of digits
        {"123456789012345\n", true, 15, 123456789012345},
        {"1234567890123456\n", true, -1, 0},          // 16 significant digits
        {"1.23456789012345\n", false, 16, 1.23456789012345},
        {"1.234567890123456\n", false, -1, 0},
        {"0000000000000000000001\n", true, 22, 1},   // zeros are no significant digits
        {"0.0000000000000000000001\n", false, 24, 1e-22},
        {"0.00000000000000000000001\n", false, -1, 0},
        {"1e22\n", false, 4, 1e22},
        {"1e23\n", false, -1, 0},
        {"1d5 ", false, 3, 1e5},
        {"1D-5/", false, 4, 1e-5},
        {"1e00000005\n", false, 10, 1e5},
        {"1e000000005\n", false, -1, 0},               // more exponent digits than eight
        {"5+3\n", false, 3, 5000},                     // a sign alone starts an exponent
        {"5+3\n", true, -1, 0},                        // an integer's power of ten: general scan
        {"15-1\n", false, 4, 1.5},
        {"0\n", true, 1, 0},
        {"-0\n", true, 2, 0},
        {"-0.0e5\n", false, 6, 0},
        {".5\n", false, 2, 0.5},
        {"5.\n", false, 2, 5},
        {"5.*3\n", false, 2, 5},                       // a star after a point is no repeat mark
        {std::string("5\0 6\n", 5), true, 1, 5},
        {"5abc\n", true, 1, 5},
        {"5*3\n", true, -1, 0},
        {"05*3\n", true, -1, 0},
        {"3.7\n", true, -1, 0},
        {"1e2\n", true, -1, 0},
        {"7", true, -1, 0},                            // touches the end of a line without a line end
        {"1.5e", false, -1, 0},
        {"+\n", true, -1, 0},
        {"-,\n", true, -1, 0},
        {".\n", false, -1, 0},
        {"e5\n", false, -1, 0},
        {"1e\n", false, -1, 0},
        {"1e+\n", false, -1, 0},
        {"1+-2\n", false, -1, 0},
    };
    for (const Row &row : rows) {
        for (std::size_t slack : {0, 16}) {
            SCOPED_TRACE(row.line + (row.integer_mode ? " (integer)" : " (real)") +
                         " slack " + std::to_string(slack));
            double value = -99.0;
            EXPECT_EQ(common_scan(row.line, row.integer_mode, slack, value), row.taken);
            if (row.taken >= 0) {
                EXPECT_EQ(bits(value), bits(row.value)) << value << " != " << row.value;
            }
        }
    }
}

// A line taken in place from a stream's buffer ends with its line end, and the bytes
// after it are the next lines: the scan never takes them.
TEST(CommonValue, StopsAtTheLineEndOfALineInTheStreamBuffer) {
    struct Row {
        std::string line;
        std::string after;
        long taken;
        double value;
    } rows[] = {
        {"5\n", "678", 1, 5},
        {"1234567\n", "8901234 5", 7, 1234567},
        {"2.\n", "5", 2, 2},
        {"1.5e\n", "7", -1, 0},
        {"1.5+\n", "7", -1, 0},
        {"-\n", "5", -1, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line + row.after);
        line_buffer buffer(row.line, 0, row.after);
        double value = -99.0;
        int64_t integer = 0;
        const char *after =
            scan_common_value(buffer.data(), buffer.end(), buffer.limit(), false, value, integer);
        EXPECT_EQ(after == nullptr ? -1 : after - buffer.data(), row.taken);
        if (row.taken >= 0) {
            EXPECT_EQ(value, row.value);
        }
    }
}

// The general scanner over a line in memory: every read stays in the line, since an
// input unit at its end gives nothing more.
class GeneralScan : public ::testing::Test {
protected:
    void SetUp() override {
        recio::reset_layer();
        unit_ = recio::unit{};
        unit_.at_end = true;
        recio::this_thread_statement().f__curunit = &unit_;
        recio::this_thread_statement().f__elist = &list_;
    }
    void TearDown() override { recio::reset_layer(); }

    // Scans the line with the general scanner: its code, and the characters taken.
    static int32_t scan(const line_buffer &buffer, bool integer_mode, long &taken) {
        recio::this_thread_statement().l_line = buffer.data();
        recio::this_thread_statement().l_line_length = buffer.length();
        recio::this_thread_statement().l_line_limit = buffer.limit();
        recio::this_thread_statement().l_line_at = 0;
        recio::this_thread_statement().f__lcount = 0;
        const int32_t rc = recio::l_R(recio::this_thread_statement(), false, integer_mode);
        taken = static_cast<long>(recio::this_thread_statement().l_line_at);
        return rc;
    }

private:
    recio::unit unit_;
    cilist list_{1, 0, 1, nullptr, 0};
};

// Wherever the common scan takes a value, the general scanner takes the same
// characters and finds the same double, bit for bit.
TEST_F(GeneralScan, AgreesWithTheCommonScan) {
    const std::string alphabet = "0000011111223456789+-.eEdD*, /\t\n";
    std::mt19937 random(20240611);
    int taken_count = 0;
    for (int round = 0; round < 200000; ++round) {
        std::string line;
        const std::size_t size = 1 + random() % 28;
        for (std::size_t i = 0; i < size; ++i) line += alphabet[random() % alphabet.size()];
        const bool integer_mode = random() % 2 == 0;
        const std::size_t slack = random() % 12;
        line_buffer buffer(line, slack);
        double value = 0;
        int64_t integer = 0;
        const char *after =
            scan_common_value(buffer.data(), buffer.end(), buffer.limit(), integer_mode, value, integer);
        if (after == nullptr) continue;
        ++taken_count;
        SCOPED_TRACE(line + (integer_mode ? " (integer)" : " (real)"));
        long taken = -1;
        EXPECT_EQ(scan(buffer, integer_mode, taken), 0);
        EXPECT_EQ(taken, after - buffer.data());
        EXPECT_EQ(recio::this_thread_statement().f__ltype, 3);
        EXPECT_EQ(recio::this_thread_statement().f__lcount, 1);
        const recio::list_value &scanned = recio::this_thread_statement().f__lx;
        if (integer_mode) {
            EXPECT_EQ(scanned.integer, integer);
        } else {
            EXPECT_EQ(bits(scanned.part[0]), bits(value)) << scanned.part[0] << " != " << value;
        }
    }
    EXPECT_GT(taken_count, 10000);  // the alphabet gives plain numbers often enough
}

}  // namespace

namespace {

// The general scanner over one record in memory, from a table: what it takes, the
// value or null value it finds, and each failure with its code and context. The text
// is copied to a buffer of its exact length, so that a read past it is seen.
TEST(ScanNumber, OneValueOfARecord) {
    const struct {
        const char *text;
        bool integer_mode;
        int32_t code;
        const char *context;  // nullptr: no failure
        long taken;
        int32_t repeat;
        bool present;
        double value;  // part[0], or the integer in integer mode
        bool ran_out;
    } rows[] = {
        {"12,", true, 0, nullptr, 2, 0, true, 12, false},
        {"-7 ", true, 0, nullptr, 2, 0, true, -7, false},
        {"+0009\n", true, 0, nullptr, 5, 0, true, 9, false},
        {"3*5 ", true, 0, nullptr, 3, 3, true, 5, false},
        {"3*,", true, 0, nullptr, 2, 3, false, 0, false},
        {"3* ", false, 0, nullptr, 2, 3, false, 0, false},
        {"2*\n", false, 0, nullptr, 2, 2, false, 0, false},
        {",", false, 0, nullptr, 0, 0, false, 0, false},
        {"/", false, 0, nullptr, 0, 0, false, 0, false},
        {" ", false, 112, "invalid number", 0, 0, false, 0, false},
        {"\n", false, 112, "invalid number", 0, 0, false, 0, false},
        {"", false, 112, "invalid number", 0, 0, false, 0, true},
        {"12", true, 0, nullptr, 2, 0, true, 12, true},
        {"1.5e3 ", false, 0, nullptr, 5, 0, true, 1500, false},
        {"2d-1\n", false, 0, nullptr, 4, 0, true, 0.2, false},
        {"1+5 ", false, 0, nullptr, 3, 0, true, 1e5, false},
        {"-.25,", false, 0, nullptr, 4, 0, true, -0.25, false},
        {"0.000 ", false, 0, nullptr, 5, 0, true, 0, false},
        {"1.5 ", true, 115, "invalid integer", 1, 0, false, 0, false},
        {"1e3 ", true, 115, "invalid integer", 1, 0, false, 0, false},
        {"1e\n", false, 112, "exponent field", 2, 0, false, 0, false},
        {"1e999999999 ", false, 112, "exponent field", 10, 0, false, 0, false},
        {"-3*4 ", true, 112, "bad repetition count", 2, 0, false, 0, false},
        {"*4 ", true, 112, "bad repetition count", 0, 0, false, 0, false},
        {"2*3*4 ", true, 0, nullptr, 3, 2, true, 3, false},  // a second star ends the value
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string("\"") + row.text + (row.integer_mode ? "\" (integer)" : "\" (real)"));
        const std::size_t length = std::strlen(row.text);
        std::unique_ptr<char[]> record(new char[length + 1]);
        std::memcpy(record.get(), row.text, length);
        const recio::number_scan r =
            recio::scan_number(record.get(), record.get() + length, false, row.integer_mode);
        EXPECT_EQ(r.code, row.code);
        EXPECT_EQ(std::string(r.context != nullptr ? r.context : ""),
                  std::string(row.context != nullptr ? row.context : ""));
        EXPECT_EQ(r.next - record.get(), row.taken);
        EXPECT_EQ(r.repeat, row.repeat);
        EXPECT_EQ(r.present, row.present);
        EXPECT_EQ(r.ran_out, row.ran_out);
        if (row.present) {
            if (row.integer_mode)
                EXPECT_EQ(r.value.integer, static_cast<int64_t>(row.value));
            else
                EXPECT_EQ(bits(r.value.part[0]), bits(row.value)) << r.value.part[0];
        }
    }
}

// After a repeat count the value itself is scanned: a star there ends it; a float
// target gets the value rounded once, to a float.
TEST(ScanNumber, AfterTheStarAndForAFloat) {
    const std::string text = "4*2 ";
    const recio::number_scan after = recio::scan_number(text.data(), text.data() + text.size(), true, true);
    EXPECT_EQ(after.code, 0);
    EXPECT_EQ(after.repeat, 0);
    EXPECT_EQ(after.value.integer, 4);
    EXPECT_EQ(after.next - text.data(), 1);

    const std::string tenth = "0.1 ";
    const recio::number_scan single =
        recio::scan_number(tenth.data(), tenth.data() + tenth.size(), false, false, true);
    EXPECT_EQ(bits(single.value.part[0]), bits(static_cast<double>(0.1f)));
}

}  // namespace
