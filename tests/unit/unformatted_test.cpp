// Unformatted sequential records: the bytes on file, reading back, BACKSPACE.
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

#include "file_kinds_fixture.h"
#include "host/host.h"
#include "read_failures_support.h"

namespace {

using recio_test::FileKindsTest;

// Checks unformatted records from both sides: what the unit writes is compared with the bytes on
// file, and files made by hand are read back through the unit. A record is its data between two
// four-byte little-endian copies of its length. Most tests open a unit, move whole records with
// write_bytes and read_bytes, and use backspace or rewind to change position; where the split into
// items matters they call the start, item and end functions themselves. The later tests cover
// damaged files, pipes, formatted lines and units opened without a name.
class UnformattedTest : public FileKindsTest {};

TEST_F(UnformattedTest, RecordsOfEverySizeRoundTripAndBackspace) {
    // The sizes are 0, 1 and 70000 bytes; an empty record still has its two lengths on file and
    // counts as a record for BACKSPACE.
    const std::string records[] = {"", pattern(1, 1), pattern(70000, 2)};
    ASSERT_EQ(open_unit(20, "data.bin", nullptr, "unformatted", 0), 0);
    for (const auto &r : records) ASSERT_EQ(write_bytes(20, r), 0);
    ASSERT_EQ(close_unit(20), 0);
    EXPECT_EQ(read_file("data.bin"), framed(records[0]) + framed(records[1]) + framed(records[2]));

    ASSERT_EQ(open_unit(20, "data.bin", nullptr, "unformatted", 0), 0);
    int32_t rc = 0;
    for (const auto &r : records) {
        EXPECT_EQ(read_bytes(20, r.size(), rc), r);
        EXPECT_EQ(rc, 0);
    }
    // All three records have been taken, so a fourth read meets the end of file even though it
    // asks for no bytes.
    read_bytes(20, 0, rc);
    EXPECT_EQ(rc, -1);
    // Back before the end of file, then over each record, last first, and read it again.
    ASSERT_EQ(backspace(20), 0);
    // Each pass starts with the unit behind record i. It steps back, reads the record and steps
    // back again, which leaves the unit behind record i - 1, and after the last pass at byte 0.
    for (int i = 2; i >= 0; --i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(backspace(20), 0);
        EXPECT_EQ(read_bytes(20, records[i].size(), rc), records[i]);
        EXPECT_EQ(rc, 0);
        ASSERT_EQ(backspace(20), 0);
    }
    // At the start of the file BACKSPACE does nothing.
    ASSERT_EQ(backspace(20), 0);
    // An empty result with code 0 is the empty first record, not the end of file; the one-byte
    // record after it confirms the position.
    EXPECT_EQ(read_bytes(20, 0, rc), "");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(read_bytes(20, 1, rc), records[1]);
}

TEST_F(UnformattedTest, ReadsAFileOfKnownBytes) {
    // An integer 7 and a double 2.5, then a record of three bytes, little-endian.
    const std::string first("\x0c\x00\x00\x00" "\x07\x00\x00\x00" "\x00\x00\x00\x00\x00\x00\x04\x40"
                            "\x0c\x00\x00\x00", 20);
    // The explicit size is needed because the text holds zero bytes: 4 + 3 + 4 = 11. The literal
    // is split before abc since those letters are hex digits and would otherwise join the escape.
    const std::string second("\x03\x00\x00\x00" "abc" "\x03\x00\x00\x00", 11);
    write_file("known.bin", first + second);
    ASSERT_EQ(open_unit(21, "known.bin", nullptr, "unformatted", 0), 0);
    cilist list{1, 21, 1, nullptr, 0};
    int32_t i = 0;
    double d = 0;
    char c = 0;
    const int32_t one = 1;
    ASSERT_EQ(s_rsue(&list), 0);
    EXPECT_EQ(do_uio(&one, &i, 4), 0);
    EXPECT_EQ(do_uio(&one, &d, 8), 0);
    EXPECT_EQ(e_rsue(), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 2.5);
    // The end passes over what the read did not take.
    ASSERT_EQ(s_rsue(&list), 0);
    EXPECT_EQ(do_uio(&one, &c, 1), 0);
    EXPECT_EQ(e_rsue(), 0);
    EXPECT_EQ(c, 'a');
    EXPECT_EQ(s_rsue(&list), -1);
}

TEST_F(UnformattedTest, WritesTheBytesOfItsItems) {
    ASSERT_EQ(open_unit(22, "items.bin", nullptr, "unformatted", 0), 0);
    cilist list{0, 22, 0, nullptr, 0};
    int32_t values[2] = {7, -2};
    double d = 2.5;
    const int32_t two = 2, one = 1;
    ASSERT_EQ(s_wsue(&list), 0);
    // Two elements of 4 bytes and one of 8 make a single record of 16 bytes, so both lengths are
    // 0x10 and the file has 4 + 16 + 4 = 24 bytes.
    ASSERT_EQ(do_uio(&two, values, 4), 0);
    ASSERT_EQ(do_uio(&one, &d, 8), 0);
    ASSERT_EQ(e_wsue(), 0);
    ASSERT_EQ(close_unit(22), 0);
    EXPECT_EQ(read_file("items.bin"),
              std::string("\x10\x00\x00\x00" "\x07\x00\x00\x00" "\xfe\xff\xff\xff"
                          "\x00\x00\x00\x00\x00\x00\x04\x40" "\x10\x00\x00\x00", 24));
}

TEST_F(UnformattedTest, ReadBeyondTheRecordIs110AndLeavesTheUnitAtTheNext) {
    write_file("short.bin", framed("abcd") + framed("next"));
    ASSERT_EQ(open_unit(23, "short.bin", nullptr, "unformatted", 0), 0);
    int32_t rc = 0;
    // Asks for 8 bytes of a record that has 4. The next read must start at the following record,
    // not inside this one.
    read_bytes(23, 8, rc);
    EXPECT_EQ(rc, 110);
    EXPECT_EQ(errno, 110);
    EXPECT_EQ(read_bytes(23, 4, rc), "next");
    EXPECT_EQ(rc, 0);
}

TEST_F(UnformattedTest, ARecordCutShortEndsTheFile) {
    // Nine bytes keep the leading length and five bytes of data, "cut s"; the rest of the data and
    // the closing length are gone.
    write_file("cut.bin", framed("whole") + framed("cut short").substr(0, 9));
    ASSERT_EQ(open_unit(23, "cut.bin", nullptr, "unformatted", 0), 0);
    int32_t rc = 0;
    EXPECT_EQ(read_bytes(23, 5, rc), "whole");
    EXPECT_EQ(rc, 0);
    read_bytes(23, 1, rc);
    EXPECT_EQ(rc, -1);
}

// A length far beyond the rest of the file is a record cut short, known from the file's
// size before any memory is taken for it (a negative one starts subrecords).
TEST_F(UnformattedTest, ALengthPastTheFileEndsItAtOnce) {
    // The four bytes are 0x7ffffff0, or 2147483632, still positive as a signed 32-bit number,
    // while only 100000 bytes follow.
    write_file("cut.bin", std::string("\xf0\xff\xff\x7f", 4) + pattern(100000, 4));
    ASSERT_EQ(open_unit(23, "cut.bin", nullptr, "unformatted", 0), 0);
    recio::host::inject.failing_allocations = 1 << 20;
    int32_t rc = 0;
    read_bytes(23, 1, rc);
    EXPECT_EQ(rc, -1);
    // The injection is shared state of the process and has to be cleared, or it would reach into
    // later tests.
    recio::host::inject = {};
}

// A pipe has no size to hold a record's length against: records longer than the
// channel's buffer come through it whole, and the records after them too.
TEST_F(UnformattedTest, LongRecordsComeWholeThroughAPipe) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: Windows has no named pipe in the file system (mkfifo)";
#else
    // By default, writing to a pipe whose reader has gone ends the process; ignored, it is an
    // error of the write and the test can still report its failure.
    const auto previous_pipe_action = std::signal(SIGPIPE, SIG_IGN);  // a reader that fails early
    ASSERT_EQ(mkfifo("records.pipe", 0600), 0);
    // The unit is opened before the writer exists, so OPEN must return with nobody yet at the
    // other end.
    ASSERT_EQ(open_unit(20, "records.pipe", nullptr, "unformatted", 0), 0);
    const std::string records[] = {pattern(100000, 1), pattern(10, 2), pattern(300000, 3)};
    // The optional lets the writer be ended at a chosen point: after the unit is closed, and
    // before the old SIGPIPE action comes back.
    std::optional<recio_test::reads::pipe_writer> writer;
    writer.emplace("records.pipe", framed(records[0]) + framed(records[1]) + framed(records[2]));
    for (const auto &r : records) {
        SCOPED_TRACE(r.size());
        int32_t rc = 0;
        EXPECT_EQ(read_bytes(20, r.size(), rc), r);
        EXPECT_EQ(rc, 0);
    }
    EXPECT_EQ(close_unit(20), 0);
    writer.reset();
    std::signal(SIGPIPE, previous_pipe_action);
#endif
}

TEST_F(UnformattedTest, BackspaceAfterAWriteCutsTheFileFirst) {
    ASSERT_EQ(open_unit(24, "cut.bin", nullptr, "unformatted", 0), 0);
    for (const char *r : {"one", "two", "three"}) ASSERT_EQ(write_bytes(24, r), 0);
    ASSERT_EQ(rewind(24), 0);
    // This overwrites the first record with one of equal size, so "two" and "three" would still be
    // readable behind it if BACKSPACE did not cut the file.
    ASSERT_EQ(write_bytes(24, "new"), 0);
    ASSERT_EQ(backspace(24), 0);
    int32_t rc = 0;
    EXPECT_EQ(read_bytes(24, 3, rc), "new");
    read_bytes(24, 0, rc);
    EXPECT_EQ(rc, -1);
    ASSERT_EQ(close_unit(24), 0);
    EXPECT_EQ(read_file("cut.bin"), framed("new"));
}

TEST_F(UnformattedTest, BackspaceOverFormattedLines) {
    write_file("lines.txt", "first\nsecond\r\nthird\n");
    ASSERT_EQ(open_unit(25, "lines.txt", nullptr, nullptr, 0), 0);
    cilist list{1, 25, 1, "(A)", 0};
    const int32_t one = 1;
    int32_t rc = 0;
    // Reads one line into six characters and leaves the code of the first failing call in rc. A
    // shorter line is filled up with blanks, so "first" comes back as "first ".
    auto read_line = [&] {
        std::string s(6, '?');
        rc = s_rsfe(&list);
        if (rc == 0) rc = do_fio(&one, s.data(), 6);
        if (rc == 0) rc = e_rsfe();
        return s;
    };
    EXPECT_EQ(read_line(), "first ");
    EXPECT_EQ(read_line(), "second");  // its CR belongs to the line end
    EXPECT_EQ(read_line(), "third ");
    read_line();
    EXPECT_EQ(rc, -1);
    ASSERT_EQ(backspace(25), 0);  // back before the end of file
    ASSERT_EQ(backspace(25), 0);
    EXPECT_EQ(read_line(), "third ");
    // The unit stands behind "third", so one step goes back over it and the other over "second".
    ASSERT_EQ(backspace(25), 0);
    ASSERT_EQ(backspace(25), 0);
    EXPECT_EQ(read_line(), "second");
    ASSERT_EQ(backspace(25), 0);
    ASSERT_EQ(backspace(25), 0);
    // The two steps before this one already reach the start of the file, so this third one has no
    // effect.
    ASSERT_EQ(backspace(25), 0);
    EXPECT_EQ(read_line(), "first ");
}

TEST_F(UnformattedTest, BackspaceOverAWrittenLineCutsAndRereads) {
    ASSERT_EQ(open_unit(26, "w.txt", nullptr, nullptr, 0), 0);
    cilist w{0, 26, 0, "(A)", 0};
    const int32_t one = 1;
    for (const char *text : {"aa", "bb"}) {
        std::string s = text;
        s_wsfe(&w);
        do_fio(&one, s.data(), 2);
        e_wsfe();
    }
    // The write left the unit behind "bb"; one step back makes that line the next to be read, and
    // both lines must still be on file after the close.
    ASSERT_EQ(backspace(26), 0);
    cilist r{0, 26, 0, "(A)", 0};
    std::string s(2, '?');
    ASSERT_EQ(s_rsfe(&r), 0);
    do_fio(&one, s.data(), 2);
    e_rsfe();
    EXPECT_EQ(s, "bb");
    ASSERT_EQ(close_unit(26), 0);
    EXPECT_EQ(read_text("w.txt"), "aa\nbb\n");
}

TEST_F(UnformattedTest, ScratchFilesTakeEveryKind) {
    ASSERT_EQ(open_unit(30, nullptr, nullptr, "unformatted", 0), 0);
    ASSERT_EQ(write_bytes(30, "scratch"), 0);
    ASSERT_EQ(rewind(30), 0);
    int32_t rc = 0;
    EXPECT_EQ(read_bytes(30, 7, rc), "scratch");
    EXPECT_EQ(rc, 0);

    ASSERT_EQ(open_unit(31, nullptr, "direct", "unformatted", 4), 0);
    // The last member is the record number: record 2 is written and read back although record 1
    // was never written.
    cilist list{0, 31, 0, nullptr, 2};
    int32_t v = 41;
    const int32_t one = 1;
    ASSERT_EQ(s_wdue(&list), 0);
    do_uio(&one, &v, 4);
    ASSERT_EQ(e_wdue(), 0);
    // Cleared so that the 41 can only come from the file; the question marks below do the same for
    // the text.
    v = 0;
    ASSERT_EQ(s_rdue(&list), 0);
    do_uio(&one, &v, 4);
    ASSERT_EQ(e_rdue(), 0);
    EXPECT_EQ(v, 41);

    ASSERT_EQ(open_unit(32, nullptr, "direct", "formatted", 3), 0);
    cilist fl{0, 32, 0, "(A)", 1};
    std::string text = "xyz";
    ASSERT_EQ(s_wdfe(&fl), 0);
    do_fio(&one, text.data(), 3);
    ASSERT_EQ(e_wdfe(), 0);
    text = "???";
    ASSERT_EQ(s_rdfe(&fl), 0);
    do_fio(&one, text.data(), 3);
    ASSERT_EQ(e_rdfe(), 0);
    EXPECT_EQ(text, "xyz");
}

}  // namespace
