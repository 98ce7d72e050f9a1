// recio_message: the text of every result code, through the public ABI.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "recio.h"

namespace {

TEST(MessagesTest, TextsOfLayerCodesEndOfFileAndIllegalNumbers) {
    struct Row {
        int32_t code;
        const char *text;
    };
    // Both ends of the ranges are probed: -1 and 133 have texts of their own, while their
    // neighbours -2, 0 and 134 do not. The INT32 extremes catch a lookup whose index arithmetic
    // would overflow.
    const Row rows[] = {
        {100, "error in format"},
        {110, "off end of record"},
        {112, "incomprehensible list input"},
        {114, "unit not connected"},
        {127, "can't write file"},
        {128, "'new' file exists"},
        {131, "I/O started while already doing I/O"},
        {132, "Temporary file name (TMPDIR?) too long"},
        {-1, "end of file"},
        {0, "illegal error number"},
        {-2, "illegal error number"},
        {133, "end of record"},
        {134, "illegal error number"},
        {INT32_MIN, "illegal error number"},
        {INT32_MAX, "illegal error number"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        // The std::string makes this compare characters; two char pointers would be compared by
        // address.
        EXPECT_EQ(std::string(recio_message(row.code)), row.text);
    }
}

TEST(MessagesTest, SystemErrorNumbersGiveTheHostsText) {
    // 99 is the last host number passed unchanged, since 100 is already the layer's "error in
    // format".
    for (const int32_t code : {1, ENOENT, EACCES, ENOSPC, 99}) {
        SCOPED_TRACE(code);
        const std::string host = std::strerror(code);
        EXPECT_EQ(std::string(recio_message(code)), host);
    }
}

// A host error number n of 100 or more is the code 1000 + n, up to 9999; 1000..1099
// are no codes.
TEST(MessagesTest, LargeHostErrorNumbersGiveTheHostsTextAboveOneThousand) {
    // 100 and 8999 give the codes 1100 and 9999, the two ends of the shifted range.
    for (const int32_t number : {100, ENOTCONN, ETIMEDOUT, 8999}) {
        SCOPED_TRACE(number);
        const std::string host = std::strerror(number);  // the next call may reuse its text
        EXPECT_EQ(std::string(recio_message(1000 + number)), host);
    }
    // ENOENT is its own code, so its shifted form is refused; 1099 and 10000 lie just outside the
    // range.
    for (const int32_t code : {1000, 1000 + ENOENT, 1099, 10000}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(std::string(recio_message(code)), "illegal error number");
    }
}

TEST(MessagesTest, EveryCodeNearTheRangesHasAText) {
    for (int32_t code = -5; code <= 140; ++code) {
        SCOPED_TRACE(code);
        const char *text = recio_message(code);
        // The assertion ends the test on a null text, which strlen must not be given.
        ASSERT_NE(text, nullptr);
        EXPECT_GT(std::strlen(text), 0u);
    }
}

}  // namespace
