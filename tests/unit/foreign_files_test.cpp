// Unformatted files in the layouts other programs write: 8-byte markers, the other
// byte order, subrecords; gfortran, when present, writes and reads the same files.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_kinds_fixture.h"

namespace {

using recio_test::FileKindsTest;

// Writes unformatted units in the layouts other programs use and compares the files byte for byte
// with images built by hand or by gfortran, then reads them back through the library. Most cases
// open a unit with a chosen byte order, marker length and subrecord limit, write, and close it
// before looking at the file. One writer and one checker share a fixed set of three records, so
// any layout they open can be tested by the same pair; the checker must start at the first record.
// Larger cases use sparse files to reach offsets beyond 2 and 4 GiB without filling them.
class ForeignFilesTest : public FileKindsTest {
protected:
    // The block is zeroed first, so a field not set here keeps its null or zero default, and size
    // tells the library how large a block it was given. With err set a failed open comes back as a
    // return code that the tests can assert on. A marker of 0 leaves the default length, which the
    // layout test below finds to be 4 bytes, and a subrecord of 0 sets no limit.
    static int32_t open_foreign(int32_t unit, const char *name, const char *convert, int32_t marker,
                                int64_t subrecord, const char *access = nullptr, int32_t recl = 0) {
        recio_open o{};
        o.size = sizeof o;
        o.err = 1;
        o.unit = unit;
        o.file = name;
        o.filelen = static_cast<int32_t>(std::strlen(name));
        o.form = "unformatted";
        o.access = access;
        o.recl = recl;
        o.convert = convert;
        o.marker = marker;
        o.subrecord = subrecord;
        return recio_open_unit(&o);
    }

    // The three records every case writes: ten integers, an integer and a double, a text.
    static void write_records(int32_t unit) {
        cilist list{0, unit, 0, nullptr, 0};
        int32_t ten[10];
        for (int32_t i = 0; i < 10; ++i) ten[i] = i + 1;
        const int32_t one = 1, count = 10, three = 3;
        ASSERT_EQ(s_wsue(&list), 0);
        // Ten elements of 4 bytes make a record of 40 data bytes, the only one of the three that a
        // 16-byte subrecord limit splits.
        do_uio(&count, ten, 4);
        ASSERT_EQ(e_wsue(), 0);
        int32_t i = 77;
        double d = 2.5;
        ASSERT_EQ(s_wsue(&list), 0);
        // Two items of different length share one record: 4 + 8 = 12 data bytes with no padding
        // between them. Each is turned by its own length when the byte order is the other one.
        do_uio(&one, &i, 4);
        do_uio(&one, &d, 8);
        ASSERT_EQ(e_wsue(), 0);
        char text[] = "abc";
        ASSERT_EQ(s_wsue(&list), 0);
        // The text goes as three elements of one byte, not one element of three, so a change of
        // byte order leaves its letters in place.
        do_uio(&three, text, 1);
        ASSERT_EQ(e_wsue(), 0);
    }

    // Reads the three records back (after a BACKSPACE over each, again) and checks them.
    static void check_records(int32_t unit) {
        // Both err and end are set, so errors and the end of the file are returned as codes; the
        // last check below relies on this to see -1.
        cilist in{1, unit, 1, nullptr, 0};
        const int32_t one = 1, count = 10, three = 3;
        int32_t ten[10]{};
        ASSERT_EQ(s_rsue(&in), 0);
        ASSERT_EQ(do_uio(&count, ten, 4), 0);
        ASSERT_EQ(e_rsue(), 0);
        for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(ten[i], i + 1);
        alist a{1, unit};
        // The first pass ends behind the third record, and its two BACKSPACEs lead to the start of
        // the second, so the second pass must find the same values again.
        for (int pass = 0; pass < 2; ++pass) {
            int32_t i = 0;
            double d = 0;
            ASSERT_EQ(s_rsue(&in), 0);
            ASSERT_EQ(do_uio(&one, &i, 4), 0);
            ASSERT_EQ(do_uio(&one, &d, 8), 0);
            ASSERT_EQ(e_rsue(), 0);
            EXPECT_EQ(i, 77);
            EXPECT_EQ(d, 2.5);
            // The initializer zeroes all four chars; the read fills three, and the fourth stays as
            // the terminator EXPECT_STREQ needs.
            char text[4] = "";
            ASSERT_EQ(s_rsue(&in), 0);
            ASSERT_EQ(do_uio(&three, text, 1), 0);
            ASSERT_EQ(e_rsue(), 0);
            EXPECT_STREQ(text, "abc");
            if (pass == 0) {
                ASSERT_EQ(f_back(&a), 0);
                ASSERT_EQ(f_back(&a), 0);
            }
        }
        // Three steps back from the end of the third record reach the start of the file. This
        // passes over the first record, which may lie in several subrecords but must count as one.
        ASSERT_EQ(f_back(&a), 0);
        ASSERT_EQ(f_back(&a), 0);
        ASSERT_EQ(f_back(&a), 0);
        ASSERT_EQ(s_rsue(&in), 0);
        ASSERT_EQ(do_uio(&count, ten, 4), 0);
        ASSERT_EQ(e_rsue(), 0);
        EXPECT_EQ(ten[9], 10);
        // A read without items still consumes its record: e_rsue passes over the data, so these
        // two statements skip the second and third records.
        ASSERT_EQ(s_rsue(&in), 0);
        e_rsue();
        ASSERT_EQ(s_rsue(&in), 0);
        e_rsue();
        // All three records are behind the unit now, so a fourth start meets the end of the file.
        EXPECT_EQ(s_rsue(&in), -1);
    }

    // Each value is appended as one char, so zero bytes are kept, which a string built from a C
    // literal would cut at. Values from 0 to 255 give the byte of the same bit pattern.
    static std::string bytes(std::initializer_list<int> list) {
        std::string s;
        for (int b : list) s += static_cast<char>(b);
        return s;
    }
};

TEST_F(ForeignFilesTest, MarkersByteOrderAndSubrecordsLieAsTheyShould) {
    // The file images of the second record (77, 2.5) under each layout.
    const std::string le77 = bytes({77, 0, 0, 0}), be77 = bytes({0, 0, 0, 77});
    // 2.5 is 0x4004000000000000 as a double, so only the two highest bytes are not zero. The
    // default row expects the low byte first, so these images hold on a little-endian machine.
    const std::string le25 = bytes({0, 0, 0, 0, 0, 0, 4, 0x40}), be25 = bytes({0x40, 4, 0, 0, 0, 0, 0, 0});
    struct layout {
        const char *convert;
        int32_t marker;
        std::string second;  // the second record as the file holds it
    } const layouts[] = {
        {nullptr, 0, bytes({12, 0, 0, 0}) + le77 + le25 + bytes({12, 0, 0, 0})},
        {"BIG_ENDIAN", 4, bytes({0, 0, 0, 12}) + be77 + be25 + bytes({0, 0, 0, 12})},
        {"swap", 8, bytes({0, 0, 0, 0, 0, 0, 0, 12}) + be77 + be25 + bytes({0, 0, 0, 0, 0, 0, 0, 12})},
        {"little_endian", 8, bytes({12, 0, 0, 0, 0, 0, 0, 0}) + le77 + le25 + bytes({12, 0, 0, 0, 0, 0, 0, 0})},
    };
    for (const layout &l : layouts) {
        SCOPED_TRACE(l.convert != nullptr ? l.convert : "default");
        SCOPED_TRACE(l.marker);
        ASSERT_EQ(open_foreign(30, "f.bin", l.convert, l.marker, 0), 0);
        write_records(30);
        ASSERT_EQ(close_unit(30), 0);
        const std::string file = read_file("f.bin");
        // Marker 0 in the first row means the default of 4 bytes, so only 8 needs telling apart.
        const std::size_t m = l.marker == 8 ? 8 : 4;
        // The data take 40 + 12 + 3 bytes and each of the three records has two markers: 79 bytes
        // with 4-byte markers, 103 with 8-byte ones.
        ASSERT_EQ(file.size(), 40 + 12 + 3 + 6 * m);
        // The second record begins behind the first one's 40 bytes and two markers, at offset 48
        // or 56.
        EXPECT_EQ(file.substr(40 + 2 * m, l.second.size()), l.second);
        EXPECT_EQ(file.substr(file.size() - 3 - m, 3), "abc");  // a text is never turned
        ASSERT_EQ(open_foreign(30, "f.bin", l.convert, l.marker, 0), 0);
        check_records(30);
        ASSERT_EQ(close_unit(30), 0);
    }
}

TEST_F(ForeignFilesTest, LongRecordsGoInSubrecordsAndComeBackWhole) {
    // As gfortran -fmax-subrecord-length=16 writes ten integers and then 77.
    std::string expected = bytes({0xf0, 0xff, 0xff, 0xff});
    // A limit of 16 bytes holds four integers. The leading marker above is -16 in two's
    // complement: the minus sign says that another subrecord of the same record follows.
    for (int i = 1; i <= 4; ++i) expected += bytes({i, 0, 0, 0});
    // The first subrecord closes with +16 because none comes before it, and the second opens with
    // -16 because one more follows.
    expected += bytes({16, 0, 0, 0, 0xf0, 0xff, 0xff, 0xff});
    for (int i = 5; i <= 8; ++i) expected += bytes({i, 0, 0, 0});
    // The second closes with -16, as it has a predecessor. The last holds the remaining 8 bytes:
    // it opens with +8, since nothing follows, and closes with -8. A reader going backwards needs
    // these trailing signs to find where the record starts.
    expected += bytes({0xf0, 0xff, 0xff, 0xff, 8, 0, 0, 0, 9, 0, 0, 0, 10, 0, 0, 0, 0xf8, 0xff, 0xff, 0xff});
    ASSERT_EQ(open_foreign(31, "s.bin", nullptr, 4, 16), 0);
    write_records(31);
    ASSERT_EQ(close_unit(31), 0);
    const std::string file = read_file("s.bin");
    // Only the first record is compared; it takes 40 data bytes and six markers of 4, 64 in all.
    EXPECT_EQ(file.substr(0, expected.size()), expected);
    // Read with no limit of its own: a reader takes any subrecords.
    ASSERT_EQ(open_foreign(31, "s.bin", nullptr, 4, 0), 0);
    check_records(31);
    ASSERT_EQ(close_unit(31), 0);
}

// Records longer than the output buffer go to the file as their items come: in
// subrecords where they pass the limit, their markers set once each length is known.
TEST_F(ForeignFilesTest, RecordsLongerThanTheBufferAreWrittenWhole) {
    const std::string big = pattern(1000000, 5);
    std::string swapped(big.size(), '\0');
    // The image of the data with every 8-byte element reversed. The size is a multiple of 8, so i
    // + 7 - j stays inside the string and no element is left partial.
    for (std::size_t i = 0; i < big.size(); i += 8)
        for (std::size_t j = 0; j < 8; ++j) swapped[i + j] = big[i + 7 - j];
    struct long_case {
        const char *access;
        int64_t subrecord;
    } const cases[] = {{nullptr, 0}, {nullptr, 300000}, {"stream", 0}};
    for (const long_case &c : cases) {
        SCOPED_TRACE(c.subrecord);
        std::filesystem::remove("long.bin");  // a stream would keep the bytes after its own
        ASSERT_EQ(open_foreign(37, "long.bin", "swap", 8, c.subrecord, c.access), 0);
        cilist list{1, 37, 1, nullptr, 0};
        const int32_t eighths = static_cast<int32_t>(big.size() / 8), one = 1;
        std::string copy = big;
        int32_t tail = 99;
        ASSERT_EQ(s_wsue(&list), 0);
        // These 4 bytes in front shift the long array against the subrecords. The first 300000
        // bytes hold the tail and 299996 bytes of the array, which is 37499 elements and a half,
        // so an element is cut by the boundary and must still be turned as a whole.
        ASSERT_EQ(do_uio(&one, &tail, 4), 0);
        ASSERT_EQ(do_uio(&eighths, copy.data(), 8), 0);
        ASSERT_EQ(e_wsue(), 0);
        EXPECT_EQ(copy, big);  // the program's variables stay as they were
        // Only the sequential cases are read back here, because BACKSPACE on a stream is refused.
        if (c.access == nullptr) {
            // The helpers move their bytes as one element, so this text lies reversed in the file
            // and is turned back when it is read.
            ASSERT_EQ(write_bytes(37, "next"), 0);
            alist a{1, 37};
            ASSERT_EQ(f_rew(&a), 0);
            int32_t got_tail = 0;
            std::string got(big.size(), '\0');
            ASSERT_EQ(s_rsue(&list), 0);
            ASSERT_EQ(do_uio(&one, &got_tail, 4), 0);
            ASSERT_EQ(do_uio(&eighths, got.data(), 8), 0);
            ASSERT_EQ(e_rsue(), 0);
            EXPECT_EQ(got_tail, 99);
            // Comparing to a bool keeps a mismatch from printing two strings of a million bytes.
            EXPECT_TRUE(got == big);
            int32_t rc = 0;
            EXPECT_EQ(read_bytes(37, 4, rc), "next");
            // The first step goes back over the short record, the second over the long one with
            // all its subrecords. The read after them takes 4 bytes and leaves the rest of the
            // record unread.
            ASSERT_EQ(f_back(&a), 0);
            ASSERT_EQ(f_back(&a), 0);
            EXPECT_EQ(read_bytes(37, 4, rc), bytes({99, 0, 0, 0}));  // turned back as one element
        }
        ASSERT_EQ(close_unit(37), 0);
        const std::string file = read_file("long.bin");
        if (c.access != nullptr) {
            // A stream has no markers, so the file is just the turned integer and the turned
            // array.
            EXPECT_TRUE(file == bytes({0, 0, 0, 99}) + swapped);
        } else if (c.subrecord == 0) {
            EXPECT_EQ(file.substr(0, 8), bytes({0, 0, 0, 0, 0, 0x0f, 0x42, 0x44}));  // 1000004
            // A record in one piece carries the same positive length at both ends.
            EXPECT_EQ(file.substr(8 + 1000004, 8), file.substr(0, 8));
        } else {
            // 1000004 bytes: three full subrecords of 300000, then 100004.
            const std::string minus = bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xfb, 0x6c, 0x20});
            const std::string plus = bytes({0, 0, 0, 0, 0, 0x04, 0x93, 0xe0});
            EXPECT_EQ(file.substr(0, 8), minus);
            // The first subrecord's trailing marker is positive, as nothing precedes it, and is
            // followed directly by the second's negative leading one.
            EXPECT_EQ(file.substr(8 + 300000, 16), plus + minus);
            // Each full subrecord takes 300000 + 16 bytes, so the second ends at 600032. Its
            // trailing marker is negative because one precedes it, and the third's leading one
            // because the last follows.
            EXPECT_EQ(file.substr(2 * 300016 - 8, 16), minus + minus);
            // The last subrecord starts at 900048. It opens with +100004 because nothing follows
            // and closes with -100004 because others precede it.
            EXPECT_EQ(file.substr(3 * 300016, 8), bytes({0, 0, 0, 0, 0, 0x01, 0x86, 0xa4}));
            EXPECT_EQ(file.substr(3 * 300016 + 8 + 100004, 8), bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xfe, 0x79, 0x5c}));
        }
    }
}

TEST_F(ForeignFilesTest, DirectRecordsAreTurnedToo) {
    // Each element by its own length: 4, 2 and 16 bytes (a 16-byte real whole).
    ASSERT_EQ(open_foreign(32, "d.bin", "big_endian", 0, 0, "direct", 24), 0);
    cilist rec{1, 32, 1, nullptr, 2};
    int32_t i = 258;
    int16_t h = 0x0304;
    char wide[16];
    for (int k = 0; k < 16; ++k) wide[k] = static_cast<char>(k);
    const int32_t one = 1;
    ASSERT_EQ(s_wdue(&rec), 0);
    do_uio(&one, &i, 4);
    do_uio(&one, &h, 2);
    do_uio(&one, wide, 16);
    ASSERT_EQ(e_wdue(), 0);
    i = 0;
    h = 0;
    char back[16]{};
    ASSERT_EQ(s_rdue(&rec), 0);
    do_uio(&one, &i, 4);
    do_uio(&one, &h, 2);
    do_uio(&one, back, 16);
    ASSERT_EQ(e_rdue(), 0);
    EXPECT_EQ(i, 258);
    EXPECT_EQ(h, 0x0304);
    EXPECT_EQ(std::string(back, 16), std::string(wide, 16));
    ASSERT_EQ(close_unit(32), 0);
    // 258 is 0x0102 and gives 0, 0, 1, 2; the short gives 3, 4; the wide element is reversed over
    // all its 16 bytes and so begins with 15, 14.
    EXPECT_EQ(read_file("d.bin").substr(24, 8), bytes({0, 0, 1, 2, 3, 4, 15, 14}));
    // The items fill 4 + 2 + 16 = 22 of the 24 bytes. The rest of the record, from offset 24 + 22
    // = 46, is written as zeros.
    EXPECT_EQ(read_file("d.bin").substr(46), bytes({0, 0}));
}

TEST_F(ForeignFilesTest, StreamsAreBytesAtAnyPositionAndAreNeverCut) {
    ASSERT_EQ(open_foreign(34, "s.bin", nullptr, 0, 0, "stream"), 0);
    char access[10];
    inlist q{};
    q.err = 1;
    q.unit = 34;
    q.access = access;
    q.accesslen = sizeof access;
    ASSERT_EQ(f_inqu(&q), 0);
    // The answer fills the whole field: six letters and four blanks, with no terminator, so the
    // comparison takes its length from the array.
    EXPECT_EQ(std::string(access, sizeof access), "STREAM    ");
    const int32_t one = 1, four = 4;
    // On a stream, rec is a byte position counted from 1, and 0 means to go on from the current
    // position.
    cilist at{1, 34, 1, nullptr, 0};
    char text[] = "abcdefgh";
    ASSERT_EQ(s_wsue(&at), 0);
    do_uio(&four, text, 1);
    ASSERT_EQ(e_wsue(), 0);
    ASSERT_EQ(s_wsue(&at), 0);  // on where the last ended
    do_uio(&four, text + 4, 1);
    ASSERT_EQ(e_wsue(), 0);
    at.rec = 3;  // POS=3 overwrites in place
    ASSERT_EQ(s_wsue(&at), 0);
    // This puts 'h' over 'c', so the file holds "abhdefgh".
    do_uio(&one, text + 7, 1);
    ASSERT_EQ(e_wsue(), 0);
    at.rec = 2;
    char got[4] = "";
    ASSERT_EQ(s_rsue(&at), 0);
    ASSERT_EQ(do_uio(&one, got, 2), 0);
    ASSERT_EQ(e_rsue(), 0);
    EXPECT_EQ(std::string(got, 2), "bh");
    // The last read took positions 2 and 3, so this one goes on at 4 with "defg", then takes the
    // 'h' at 8 and finds nothing at 9.
    at.rec = 0;
    ASSERT_EQ(s_rsue(&at), 0);
    ASSERT_EQ(do_uio(&four, got, 1), 0);
    EXPECT_EQ(std::string(got, 4), "defg");
    ASSERT_EQ(do_uio(&one, got, 1), 0);
    EXPECT_EQ(got[0], 'h');
    EXPECT_EQ(do_uio(&one, got, 1), -1);  // the end of the file
    e_rsue();
    alist a{1, 34};
    // A stream has no records to step back over, so BACKSPACE returns an error code.
    EXPECT_EQ(f_back(&a), 106);
    // A write in the middle, then a rewind and a close, must leave the six bytes behind position 2
    // as they were.
    at.rec = 2;
    ASSERT_EQ(s_wsue(&at), 0);
    do_uio(&one, text, 1);
    ASSERT_EQ(e_wsue(), 0);
    ASSERT_EQ(f_rew(&a), 0);
    ASSERT_EQ(close_unit(34), 0);
    EXPECT_EQ(read_file("s.bin"), "aahdefgh");
}

TEST_F(ForeignFilesTest, DirectRecordsPastFourGibibytesInASparseFile) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: a Windows file is not sparse unless marked so";
#else
    ASSERT_EQ(open_foreign(36, "far.bin", "swap", 0, 0, "direct", 4096), 0);
    const int32_t far = (int32_t{1} << 20) + 2;  // starts 4 GiB + 4096 bytes in
    cilist rec{1, 36, 1, nullptr, far};
    // All eight bytes differ, so a wrong order or offset would show in the value.
    int64_t value = 0x0102030405060708;
    const int32_t one = 1;
    ASSERT_EQ(s_wdue(&rec), 0);
    do_uio(&one, &value, 8);
    ASSERT_EQ(e_wdue(), 0);
    value = 0;
    ASSERT_EQ(s_rdue(&rec), 0);
    do_uio(&one, &value, 8);
    ASSERT_EQ(e_rdue(), 0);
    EXPECT_EQ(value, 0x0102030405060708);
    int32_t next = 0;
    inlist q{};
    q.err = 1;
    q.unit = 36;
    q.nextrec = &next;
    ASSERT_EQ(f_inqu(&q), 0);
    // After a transfer of record n, the next record reported is n + 1.
    EXPECT_EQ(next, far + 1);
    ASSERT_EQ(close_unit(36), 0);
    // Only 8 bytes of the record are given, yet the file reaches to the end of the whole 4096-byte
    // record. The product is taken in 64 bits because it passes 4 GiB.
    EXPECT_EQ(std::filesystem::file_size("far.bin"), uint64_t{4096} * static_cast<uint64_t>(far));
    std::filesystem::remove("far.bin");
#endif
}

// Sequential formatted, unformatted (8-byte markers, the other byte order) and stream
// units appended to files of 5 GiB: written, passed back over and read there.
TEST_F(ForeignFilesTest, SequentialAndStreamRecordsPastFourGibibytesInSparseFiles) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: a Windows file is not sparse unless marked so";
#else
    constexpr uint64_t five_gib = uint64_t{5} << 30;
    const struct {
        const char *name;
        const char *form;
        const char *access;
        uint64_t added;  // bytes the record adds to the file
    } cases[] = {
        {"far.txt", "formatted", nullptr, 6},
        {"far.bin", "unformatted", nullptr, 8 + 16},
        {"far.str", "unformatted", "stream", 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(c.name, "");
        // Growing an empty file leaves zeros that need no disk space where the file system
        // supports holes. One byte less than 5 GiB leaves room for the line end below.
        std::filesystem::resize_file(c.name, five_gib - 1);
        {  // the last record before the new one ends with a line end
            std::ofstream end(c.name, std::ios::binary | std::ios::app);
            end << '\n';
        }
        // Filled by hand rather than through open_foreign, because the form varies and the
        // position must be "append".
        recio_open o{};
        o.size = sizeof o;
        o.err = 1;
        o.unit = 37;
        o.file = c.name;
        o.filelen = static_cast<int32_t>(std::strlen(c.name));
        o.form = c.form;
        o.access = c.access;
        o.position = "append";
        o.convert = "swap";
        o.marker = 8;
        ASSERT_EQ(recio_open_unit(&o), 0);
        const bool formatted = c.form[0] == 'f';
        const int32_t one = 1;
        int64_t value = 0x0102030405060708;
        char text[6] = {'f', 'a', 'r', 'a', 'w', 'y'};
        cilist out{1, 37, 0, formatted ? "(A)" : nullptr, 0};
        ASSERT_EQ(formatted ? s_wsfe(&out) : s_wsue(&out), 0);
        // The text item is 5 chars long, so "faraw" and a line end make the 6 bytes expected; the
        // unformatted item is 8 bytes.
        ASSERT_EQ(formatted ? do_fio(&one, text, 5) : do_uio(&one, &value, 8), 0);
        ASSERT_EQ(formatted ? e_wsfe() : e_wsue(), 0);
        if (c.access == nullptr) {
            // For the unformatted unit the new record's trailing marker gives 8, and 8 + 16 bytes
            // back is its start, so what lies before need not be valid records.
            ASSERT_EQ(backspace(37, 1), 0);
            value = 0;
            std::memset(text, ' ', sizeof text);
            cilist in{1, 37, 1, formatted ? "(A)" : nullptr, 0};
            ASSERT_EQ(formatted ? s_rsfe(&in) : s_rsue(&in), 0);
            ASSERT_EQ(formatted ? do_fio(&one, text, 5) : do_uio(&one, &value, 8), 0);
            ASSERT_EQ(formatted ? e_rsfe() : e_rsue(), 0);
            if (formatted) EXPECT_EQ(std::string(text, 5), "faraw");
            else EXPECT_EQ(value, 0x0102030405060708);
        }
        ASSERT_EQ(close_unit(37), 0);
        EXPECT_EQ(std::filesystem::file_size(c.name), five_gib + c.added);
        std::filesystem::remove(c.name);
    }
#endif
}

// A record of 3 GiB in two subrecords, as gfortran writes one past its 2 GiB limit,
// then a short one, in a sparse file: read as its items come, passed over at its end,
// and BACKSPACE returns over both.
TEST_F(ForeignFilesTest, RecordsPastTwoGibibytesAreReadAsTheirItemsCome) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: a Windows file is not sparse unless marked so";
#else
    // The first length with its two 4-byte markers comes to 2147483647, the largest int32_t. The
    // second is the remaining 1073741833 bytes, so both lengths fit a 4-byte marker with either
    // sign.
    constexpr int64_t total = int64_t{3} << 30, first = 2147483639, second = total - first;
    auto marker = [](int64_t value) {
        const auto v = static_cast<uint32_t>(static_cast<int32_t>(value));
        std::string m;
        for (int i = 0; i < 4; ++i) m += static_cast<char>((v >> (8 * i)) & 0xff);
        return m;
    };
    {
        std::ofstream f("huge.bin", std::ios::binary);
        f << marker(-first) << "abcdefgh";
        // Seeking past the data leaves a hole. The first subrecord's data start at offset 4, so
        // its trailing marker lies at 4 + first.
        f.seekp(4 + first);
        f << marker(first) << marker(second);
        // Three markers precede the second subrecord's data, which start at 12 + first; this is
        // the place of their last 8 bytes.
        f.seekp(12 + first + second - 8);
        f << "stuvwxyz" << marker(-second) << marker(8) << "12345678" << marker(8);
    }
    ASSERT_EQ(open_foreign(38, "huge.bin", nullptr, 0, 0), 0);
    // The second pass starts where the two BACKSPACEs left the unit, so it reads correctly only if
    // they crossed the short record and both subrecords.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        int32_t rc = 0;
        EXPECT_EQ(read_bytes(38, 8, rc), "abcdefgh");
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(read_bytes(38, 8, rc), "12345678");
        EXPECT_EQ(rc, 0);
        ASSERT_EQ(backspace(38, 1), 0);
        ASSERT_EQ(backspace(38, 1), 0);
    }
    ASSERT_EQ(close_unit(38), 0);
    std::filesystem::remove("huge.bin");

    // Subrecords of 12 bytes in the other byte order: elements turned across their
    // boundaries; an item past the record's end is 110, the unit left at the next record.
    ASSERT_EQ(open_foreign(39, "s12.bin", "swap", 4, 12), 0);
    // 24 bytes make two subrecords of 12, so the second value has four bytes in each and can be
    // turned only once both halves are read.
    int64_t values[3] = {0x0102030405060708, -2, 3};
    const int32_t three = 3;
    cilist out{1, 39, 0, nullptr, 0};
    ASSERT_EQ(s_wsue(&out), 0);
    ASSERT_EQ(do_uio(&three, values, 8), 0);
    ASSERT_EQ(e_wsue(), 0);
    ASSERT_EQ(write_bytes(39, "next", 1), 0);
    ASSERT_EQ(rewind(39), 0);
    int64_t got[4] = {};
    cilist in{1, 39, 1, nullptr, 0};
    ASSERT_EQ(s_rsue(&in), 0);
    ASSERT_EQ(do_uio(&three, got, 8), 0);
    ASSERT_EQ(e_rsue(), 0);
    EXPECT_EQ(got[0], values[0]);
    EXPECT_EQ(got[1], -2);
    EXPECT_EQ(got[2], 3);
    const int32_t four = 4;
    ASSERT_EQ(rewind(39), 0);
    ASSERT_EQ(s_rsue(&in), 0);
    // Four elements ask for 32 bytes of a record that has 24. No e_rsue follows, and the next read
    // can still start.
    EXPECT_EQ(do_uio(&four, got, 8), 110);
    int32_t rc = 0;
    EXPECT_EQ(read_bytes(39, 4, rc), "next");
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(close_unit(39), 0);
#endif
}

// gfortran writes peer.bin under its options and reads layer.bin, which the layer
// wrote under the same layout; both files must be the same bytes.
constexpr const char *peer_program = R"(program peer
  integer :: ten(10), i, k
  double precision :: d
  character(len=3) :: t
  ten = [(k, k=1,10)]
  open(10, file='peer.bin', form='unformatted', status='replace')
  write(10) ten
  write(10) 77, 2.5d0
  write(10) 'abc'
  close(10)
  open(12, file='layer.bin', form='unformatted', status='old')
  read(12) ten
  read(12) i, d
  read(12) t
  close(12)
  open(13, file='seen.txt', status='replace')
  write(13, '(I0,1X,I0,1X,F4.2,1X,A)') sum(ten), i, d, t
  close(13)
end program
)";

TEST_F(ForeignFilesTest, GfortranReadsAndWritesTheSameBytes) {
    // The shell's exit status tells whether the compiler can be run; without it the test is
    // skipped, not failed.
    if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on this machine";
    write_file("peer.f90", peer_program);
    struct peer_case {
        const char *flags;
        const char *convert;
        int32_t marker;
        int64_t subrecord;
    } const cases[] = {
        {"-frecord-marker=8", nullptr, 8, 0},
        {"-fmax-subrecord-length=16", nullptr, 4, 16},
        {"-fconvert=big-endian", "big_endian", 4, 0},
        {"-fconvert=big-endian -frecord-marker=8 -fmax-subrecord-length=16", "big_endian", 8, 16},
    };
    for (const peer_case &c : cases) {
        SCOPED_TRACE(c.flags);
        // The layer's file must exist before the peer runs, since the program opens it with status
        // 'old'.
        ASSERT_EQ(open_foreign(33, "layer.bin", c.convert, c.marker, c.subrecord), 0);
        write_records(33);
        ASSERT_EQ(close_unit(33), 0);
        // The flags fix the layout when the program is compiled, so it is built anew for each
        // case, and it runs only if the build succeeds.
        const std::string build = std::string("gfortran ") + c.flags + " -o peer peer.f90 > /dev/null 2>&1 && ./peer";
        ASSERT_EQ(std::system(build.c_str()), 0);
        // 55 is the sum of 1 to 10, so this line shows that gfortran read all three of the layer's
        // records.
        EXPECT_EQ(read_file("seen.txt"), "55 77 2.50 abc\n");
        EXPECT_EQ(read_file("peer.bin"), read_file("layer.bin"));
        ASSERT_EQ(open_foreign(33, "peer.bin", c.convert, c.marker, 0), 0);
        check_records(33);
        ASSERT_EQ(close_unit(33), 0);
    }
}

// 250001 integers are 1000004 bytes, which a limit of 300000 splits into three full subrecords and
// one of 100004.
constexpr const char *long_peer = R"(program peer
  integer :: a(250001), b(250001), k
  a = [(k * 7, k=1,250001)]
  open(10, file='peer.bin', form='unformatted', status='replace')
  write(10) a
  close(10)
  open(12, file='layer.bin', form='unformatted', status='old')
  read(12) b
  close(12)
  open(13, file='seen.txt', status='replace')
  write(13, '(L1)') all(a == b)
  close(13)
end program
)";

TEST_F(ForeignFilesTest, GfortranLongRecordsInSubrecordsAreTheSameBytes) {
    if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on this machine";
    std::vector<int32_t> a(250001);
    // The index starts at 0 here and at 1 in the Fortran program, hence k + 1.
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<int32_t>((k + 1) * 7);
    ASSERT_EQ(open_foreign(38, "layer.bin", nullptr, 0, 300000), 0);
    cilist list{0, 38, 0, nullptr, 0};
    const auto n = static_cast<int32_t>(a.size());
    ASSERT_EQ(s_wsue(&list), 0);
    ASSERT_EQ(do_uio(&n, a.data(), 4), 0);
    ASSERT_EQ(e_wsue(), 0);
    ASSERT_EQ(close_unit(38), 0);
    write_file("peer.f90", long_peer);
    ASSERT_EQ(std::system("gfortran -fmax-subrecord-length=300000 -o peer peer.f90 > /dev/null 2>&1 && ./peer"), 0);
    EXPECT_EQ(read_file("seen.txt"), "T\n");
    EXPECT_TRUE(read_file("peer.bin") == read_file("layer.bin"));
}

// The reads go out of order: the double at position 5, the text right behind it at 13, then back
// to the integer at 1.
constexpr const char *stream_peer = R"(program peer
  integer :: i
  double precision :: d
  character(len=3) :: t
  open(10, file='peer.bin', access='stream', form='unformatted', status='replace')
  write(10) 77, 2.5d0, 'abc'
  write(10, pos=2) 'x'
  close(10)
  open(12, file='layer.bin', access='stream', form='unformatted', status='old')
  read(12, pos=5) d
  read(12) t
  read(12, pos=1) i
  close(12)
  open(13, file='seen.txt', status='replace')
  write(13, '(I0,1X,F4.2,1X,A)') i, d, t
  close(13)
end program
)";

TEST_F(ForeignFilesTest, GfortranStreamsAreTheSameBytes) {
    if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on this machine";
    ASSERT_EQ(open_foreign(35, "layer.bin", nullptr, 0, 0, "stream"), 0);
    cilist at{0, 35, 0, nullptr, 0};
    int32_t i = 77;
    double d = 2.5;
    char text[] = "abc";
    const int32_t one = 1, three = 3;
    ASSERT_EQ(s_wsue(&at), 0);
    do_uio(&one, &i, 4);
    do_uio(&one, &d, 8);
    do_uio(&three, text, 1);
    ASSERT_EQ(e_wsue(), 0);
    // Position 2 is the second byte of the integer, as in the peer's write with pos=2.
    at.rec = 2;
    ASSERT_EQ(s_wsue(&at), 0);
    do_uio(&one, const_cast<char *>("x"), 1);
    ASSERT_EQ(e_wsue(), 0);
    ASSERT_EQ(close_unit(35), 0);
    write_file("peer.f90", stream_peer);
    ASSERT_EQ(std::system("gfortran -o peer peer.f90 > /dev/null 2>&1 && ./peer"), 0);
    EXPECT_EQ(read_file("peer.bin"), read_file("layer.bin"));
    // On a little-endian machine the second byte counts 256 times: 'x' is 120, so 77 + 120 * 256 =
    // 30797.
    EXPECT_EQ(read_file("seen.txt"), std::to_string(77 + ('x' << 8)) + " 2.50 abc\n");
}

}  // namespace
