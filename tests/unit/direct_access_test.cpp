// Direct access, edited and unformatted: records addressed by number, in any order.
#if !defined(_WIN32)
#include <pty.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <string>

#include "file_kinds_fixture.h"

namespace {

using recio_test::FileKindsTest;

// Writes and reads numbered records of a fixed length through the start, item and end calls, and
// compares the codes and the raw bytes of the files. In edited tests write_text and read_text each
// run one whole statement on unit 40, so a test must open that unit first; tests that need several
// items or the code of a single step make the calls themselves. The file checks show the layout:
// record n starts at byte (n - 1) * recl, with no line ends between records. Many tests therefore
// close the unit before they read the file.
class DirectAccessTest : public FileKindsTest {
protected:
    static constexpr int32_t one = 1;

    // Writes text as edited direct record rec of unit 40 under format.
    static int32_t write_text(int32_t rec, std::string text, const char *format = "(A)") {
        static cilist list;
        list = cilist{1, 40, 0, format, rec};
        if (int32_t rc = s_wdfe(&list)) return rc;
        if (int32_t rc = do_fio(&one, text.data(), static_cast<int32_t>(text.size()))) return rc;
        return e_wdfe();
    }
    // Reads n characters of edited direct record rec of unit 40; rc gets the code.
    static std::string read_text(int32_t rec, std::size_t n, int32_t &rc, const char *format = "(A)") {
        static cilist list;
        list = cilist{1, 40, 1, format, rec};
        // The question marks make a character that the read did not fill show up in the
        // comparison.
        std::string s(n, '?');
        rc = s_rdfe(&list);
        // Each step runs only while rc is 0, so the caller gets the first code that was not 0, and
        // a failed start is followed by no item or end call.
        if (rc == 0) rc = do_fio(&one, s.data(), static_cast<int32_t>(n));
        if (rc == 0) rc = e_rdfe();
        return s;
    }
};

TEST_F(DirectAccessTest, EditedRecordsWrittenOutOfOrderReadBack) {
    ASSERT_EQ(open_unit(40, "direct.txt", "direct", "formatted", 6), 0);
    ASSERT_EQ(write_text(5, "five"), 0);
    ASSERT_EQ(write_text(1, "one"), 0);
    ASSERT_EQ(write_text(3, "three!"), 0);
    int32_t rc = 0;
    EXPECT_EQ(read_text(3, 6, rc), "three!");
    EXPECT_EQ(read_text(1, 6, rc), "one   ");
    EXPECT_EQ(read_text(5, 6, rc), "five  ");
    EXPECT_EQ(rc, 0);
    // A field past the record's end reads blanks, as after a short line.
    EXPECT_EQ(read_text(1, 8, rc), "one     ");
    ASSERT_EQ(close_unit(40), 0);
    // Records 2 and 4 were not written and show as zero bytes, while short text in a written
    // record is padded with blanks. Five records of 6 characters make 30 bytes.
    const std::string hole(6, '\0');
    EXPECT_EQ(read_file("direct.txt"), "one   " + hole + "three!" + hole + "five  ");
}

TEST_F(DirectAccessTest, ASlashMovesToTheNextRecord) {
    ASSERT_EQ(open_unit(40, "slash.txt", "direct", "formatted", 3), 0);
    // The statement starts at record 2, so "abc" goes there and the slash takes "def" to record 3.
    // Record 1 stays a hole of three zero bytes.
    cilist list{0, 40, 0, "(A3/A3)", 2};
    std::string first = "abc", second = "def";
    ASSERT_EQ(s_wdfe(&list), 0);
    do_fio(&one, first.data(), 3);
    do_fio(&one, second.data(), 3);
    ASSERT_EQ(e_wdfe(), 0);
    int32_t rc = 0;
    EXPECT_EQ(read_text(3, 3, rc), "def");
    first = second = "???";
    ASSERT_EQ(s_rdfe(&list), 0);
    do_fio(&one, first.data(), 3);
    do_fio(&one, second.data(), 3);
    ASSERT_EQ(e_rdfe(), 0);
    EXPECT_EQ(first + second, "abcdef");
    ASSERT_EQ(close_unit(40), 0);
    EXPECT_EQ(read_file("slash.txt"), std::string(3, '\0') + "abcdef");
}

TEST_F(DirectAccessTest, ARecordBeyondTheEndOfTheFileIsEndOfFile) {
    ASSERT_EQ(open_unit(40, "end.txt", "direct", "formatted", 4), 0);
    ASSERT_EQ(write_text(2, "two"), 0);
    int32_t rc = 0;
    // Record 2 ends at byte 8, which is also the end of the file, so record 3 has no bytes at all
    // and the read returns -1.
    read_text(3, 4, rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(read_text(2, 4, rc), "two ");
    EXPECT_EQ(rc, 0);
    // A record a foreign program left short is no record either.
    write_file("short.txt", "abcdefg");
    // Unit 40 is still connected to end.txt, and this open moves it to short.txt. Its 7 bytes hold
    // record 1 and three of the four bytes of record 2, so reading record 2 gives -1.
    ASSERT_EQ(open_unit(40, "short.txt", "direct", "formatted", 4), 0);
    read_text(2, 4, rc);
    EXPECT_EQ(rc, -1);
}

TEST_F(DirectAccessTest, UnformattedRecordsArePaddedWithZeros) {
    ASSERT_EQ(open_unit(41, "direct.bin", "direct", "unformatted", 12), 0);
    // Record 3 is written first and is filled exactly: 4 bytes of integer and 8 of double make the
    // record length of 12.
    cilist list{1, 41, 1, nullptr, 3};
    int32_t i = 7;
    double d = 2.5;
    ASSERT_EQ(s_wdue(&list), 0);
    ASSERT_EQ(do_uio(&one, &i, 4), 0);
    ASSERT_EQ(do_uio(&one, &d, 8), 0);
    ASSERT_EQ(e_wdue(), 0);
    // Record 1 gets only the 4-byte integer, so the other 8 bytes must come out as zeros.
    list.rec = 1;
    i = -1;
    ASSERT_EQ(s_wdue(&list), 0);
    ASSERT_EQ(do_uio(&one, &i, 4), 0);
    ASSERT_EQ(e_wdue(), 0);

    list.rec = 3;
    i = 0;
    d = 0;
    ASSERT_EQ(s_rdue(&list), 0);
    ASSERT_EQ(do_uio(&one, &i, 4), 0);
    ASSERT_EQ(do_uio(&one, &d, 8), 0);
    ASSERT_EQ(e_rdue(), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 2.5);
    // The file ends after record 3, at byte 36, so the start call itself reports the end of the
    // file.
    list.rec = 4;
    EXPECT_EQ(s_rdue(&list), -1);
    ASSERT_EQ(close_unit(41), 0);
    // Record 1 is -1 and its padding, record 2 the hole, record 3 the integer 7 and the double
    // 2.5. The expected bytes are in little-endian order: 2.5 is 0x4004000000000000, so 04 40 come
    // last.
    EXPECT_EQ(read_file("direct.bin"),
              std::string("\xff\xff\xff\xff\0\0\0\0\0\0\0\0", 12) + std::string(12, '\0') +
                  std::string("\x07\0\0\0\0\0\0\0\0\0\x04\x40", 12));
}

// Every refusal of a direct, unformatted or BACKSPACE operation, with err set.
TEST_F(DirectAccessTest, RefusalsReturnTheirCodes) {
    // One unit for each pairing of direct or sequential access with edited or unformatted records,
    // so that each start call in the table can meet a unit of the wrong kind.
    ASSERT_EQ(open_unit(40, "df.txt", "direct", "formatted", 4), 0);
    ASSERT_EQ(open_unit(41, "du.bin", "direct", "unformatted", 4), 0);
    ASSERT_EQ(open_unit(42, "sf.txt", nullptr, "formatted", 0), 0);
    ASSERT_EQ(open_unit(43, "su.bin", nullptr, "unformatted", 0), 0);
    const struct {
        const char *what;
        int32_t (*start)(cilist *);
        int32_t unit;
        int32_t rec;
        int32_t code;
    } cases[] = {
        {"edited direct on sequential", s_wdfe, 42, 1, 104},
        {"unformatted direct on sequential", s_rdue, 43, 1, 104},
        {"edited sequential on direct", s_wsfe, 40, 0, 105},
        {"free-format on direct", s_rsle, 40, 0, 105},
        {"unformatted sequential on direct", s_wsue, 41, 0, 105},
        {"edited on unformatted", s_rdfe, 41, 1, 102},
        {"edited sequential on unformatted", s_wsfe, 43, 0, 102},
        {"unformatted on formatted", s_wsue, 42, 0, 103},
        {"unformatted direct on formatted", s_wdue, 40, 1, 103},
        {"record zero", s_wdfe, 40, 0, 130},
        {"negative record", s_rdue, 41, -3, 130},
        {"unit 100", s_wsue, 100, 0, 101},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        cilist list{1, c.unit, 0, "(A)", c.rec};
        // Cleared for each case, so that a code left by the case before cannot satisfy the errno
        // check.
        errno = 0;
        EXPECT_EQ(c.start(&list), c.code);
        EXPECT_EQ(errno, c.code);
    }
    // Five characters do not fit the record length of 4.
    EXPECT_EQ(write_text(1, "12345"), 110);
    EXPECT_EQ(errno, 110);
    cilist list{1, 41, 0, nullptr, 1};
    double d = 0;
    // The start succeeds and the 8-byte item is what fails, on a record of 4 bytes. The end call
    // still closes the statement, and the empty du.bin below shows that it wrote no record.
    ASSERT_EQ(s_wdue(&list), 0);
    EXPECT_EQ(do_uio(&one, &d, 8), 110);
    e_wdue();
    EXPECT_EQ(backspace(40, 1), 104);
    EXPECT_EQ(backspace(99, 1), 0);  // not connected: nothing to do
    EXPECT_EQ(backspace(-1, 1), 101);
#if !defined(_WIN32)  // a terminal to open by name needs openpty
    int master = -1, slave = -1;
    char terminal[256];
    // The name of the slave side goes into terminal, so that the unit can be opened by file name
    // like any other.
    ASSERT_EQ(openpty(&master, &slave, terminal, nullptr, nullptr), 0);
    ASSERT_EQ(open_unit(44, terminal, nullptr, "formatted", 0), 0);
    EXPECT_EQ(backspace(44, 1), 106);
    close_unit(44);
    ::close(master);
    ::close(slave);
#endif
    // Nothing was written by the statements that failed.
    ASSERT_EQ(close_unit(41), 0);
    EXPECT_EQ(read_file("du.bin"), "");
}

// An edited direct record holds recl characters: the item whose field passes them
// fails there with 110, the items before it succeed, and its record is not written.
TEST_F(DirectAccessTest, TheItemThatPassesTheRecordLengthFails) {
    // With recl 12 and ten characters used by A10, two are left. I5 would reach column 15, while
    // TR2 and T13 both put I1 in column 13. After the slash the count starts again, but I13 alone
    // is longer than a record. I2 ends exactly at column 12.
    ASSERT_EQ(open_unit(40, "recl.txt", "direct", "formatted", 12), 0);
    const struct {
        const char *format;
        int32_t item_rc[2];
        int32_t end_rc;
    } cases[] = {
        {"(A10,I5)", {0, 110}, 110},
        {"(A10,TR2,I1)", {0, 110}, 110},
        {"(A10,T13,I1)", {0, 110}, 110},
        {"(A10/I13)", {0, 110}, 110},  // the next record has recl characters too
        {"(A10,I2)", {0, 0}, 0},       // exactly recl characters
    };
    std::string text = "abcdefghij";
    int32_t k = 7;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        static cilist list;
        list = cilist{1, 40, 0, c.format, 1};
        ASSERT_EQ(s_wdfe(&list), 0);
        EXPECT_EQ(do_fio(&one, text.data(), 10), c.item_rc[0]);
        EXPECT_EQ(do_fio(&one, &k, 4), c.item_rc[1]);
        // After a failed item the end call returns the same code again, so a caller that looks
        // only at the end still learns of the failure.
        EXPECT_EQ(e_wdfe(), c.end_rc);
    }
    ASSERT_EQ(close_unit(40), 0);
    // Only the last case completes, and it leaves 7 in I2 as " 7". The file is one record long, so
    // the failed I13 left no second record behind.
    EXPECT_EQ(read_file("recl.txt"), "abcdefghij 7");
}

}  // namespace
