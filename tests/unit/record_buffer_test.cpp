// The output record buffer that free-format and edited output share.
#include "statement/record_buffer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "layer_fixture.h"

namespace {

using namespace recio;

// Fills the output buffer of this thread's statement directly, without a statement start, then
// sends the line to unit 30 and compares the file with it. SetUp therefore makes unit 30 the
// current unit itself. The tests also follow the position, which f__putbuf leaves alone and x_wSL
// sets back to 0.
class RecordBufferTest : public recio_test::LayerTest {
protected:
    statement_record &stmt = this_thread_statement();
    void SetUp() override {
        LayerTest::SetUp();
        olist o{1, 30, "line", 4, "replace", nullptr, nullptr, 0, nullptr};
        ASSERT_EQ(f_open(&o), 0);
        stmt.f__curunit = &f__units[30];
    }
    std::string written() {
        // Flushed first, since characters may still be held in the channel; the result is the
        // whole file so far, not just the last line.
        EXPECT_EQ(flush_channel(f__units[30].stream), 0);
        return read_text("line");
    }
};

std::string pattern(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += static_cast<char>('A' + i % 26);
    return out;
}

TEST_F(RecordBufferTest, GrowsCharacterByCharacterKeepingTheLine) {
    const std::string line = pattern(2100);  // past the fixed area and two growths
    for (char c : line) x_putc(stmt, c);
    EXPECT_EQ(stmt.f__recpos, 2100);
    EXPECT_GT(stmt.out.f__buflen, 2100);
    EXPECT_EQ(f__putbuf(stmt, '\n'), 0);
    EXPECT_EQ(written(), line + "\n");
    EXPECT_EQ(stmt.f__recpos, 2100);  // the caller resets it
}

TEST_F(RecordBufferTest, BulkAppendStoresWhatSingleCharactersWould) {
    x_putc(stmt, '<');
    const std::string middle = pattern(1030);
    put_bytes(stmt, middle.data(), static_cast<int32_t>(middle.size()));
    put_bytes(stmt, "", 0);
    x_putc(stmt, '>');
    EXPECT_EQ(x_wSL(stmt), 0);
    EXPECT_EQ(written(), "<" + middle + ">\n");
    EXPECT_EQ(stmt.f__recpos, 0);
}

TEST_F(RecordBufferTest, LineRunsToTheHighWaterMarkAfterAMoveLeft) {
    for (char c : std::string("abcdef")) x_putc(stmt, c);
    stmt.f__hiwater = stmt.f__recpos;
    stmt.f__recpos = 2;  // an edited move left, then one character over the old ones
    x_putc(stmt, 'X');
    stmt.f__cursor = 4;
    f__putbuf(stmt, 0);  // no line end
    // The X makes the position 3, but the line still runs to the mark at 6, so def is kept.
    EXPECT_EQ(written(), "abXdef");
    // f__putbuf reset nothing, so the same six characters go out again, now with a line end.
    x_wSL(stmt);
    EXPECT_EQ(stmt.f__recpos, 0);
    EXPECT_EQ(stmt.f__hiwater, 0);
    EXPECT_EQ(stmt.f__cursor, 0);
    EXPECT_EQ(written(), "abXdefabXdef\n");
}

}  // namespace
