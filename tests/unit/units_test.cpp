// OPEN, REWIND, CLOSE, the switch between reading and writing and truncation, in process.
#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host_text.h"
#include "layer_fixture.h"
#include "units/units.h"
#include "recio.h"

namespace {

using recio_test::LayerTest;

class UnitsTest : public LayerTest {
protected:
    static int32_t open_unit(int32_t number, const char *name, const char *stat,
                             int32_t err = 0) {
        olist list{err, number, name, name != nullptr ? static_cast<int32_t>(std::strlen(name)) : 0,
                   stat, nullptr, nullptr, 0, nullptr};
        return f_open(&list);
    }
    static int32_t rewind_unit(int32_t number, int32_t err = 0) {
        alist list{err, number};
        return f_rew(&list);
    }
    static int32_t close_unit(int32_t number, const char *stat = nullptr, int32_t err = 0) {
        cllist list{err, number, stat};
        return f_clos(&list);
    }
    // Writes one free-format record holding text (it starts with a blank).
    static int32_t write_record(int32_t number, const std::string &text, int32_t err = 0) {
        static cilist list;
        static const int32_t text_type = RECIO_TYPE_TEXT, one = 1;
        list = {err, number, 0, nullptr, 0};
        if (int32_t rc = s_wsle(&list)) return rc;
        std::string copy = text;
        do_lio(&text_type, &one, copy.data(), static_cast<int32_t>(copy.size()));
        return e_wsle();
    }
    // Reads one line from the unit as a read statement does: switch to reading, then
    // the characters up to the line end.
    static std::string read_line(int32_t number) {
        recio::unit &u = recio::f__units[number];
        if (u.last_op != recio::last_operation::read && recio::f__nowreading(&u) != 0) return "<no switch>";
        recio::read_areas areas;
        recio::record_view record;
        std::string line;
        if (recio::read_record(u.stream, areas, record) == 0) line.assign(record.data, record.length);
        recio::release_read_areas(areas);
        return line;
    }
    static const recio::unit &unit(int32_t number) { return recio::f__units[number]; }
};

constexpr const char *old_content = "0123456789 old line one\nold line two, longer still\n";

// Each way a written unit lets go of its file cuts the file at the position.
TEST_F(UnitsTest, WrittenFileIsCutAtThePositionByRewindCloseAndExit) {
    for (const char *ending : {"rewind", "close", "exit"}) {
        SCOPED_TRACE(ending);
        write_file("data.txt", old_content);
        ASSERT_EQ(open_unit(30, "data.txt", "unknown"), 0);
        EXPECT_EQ(read_file("data.txt"), old_content) << "OPEN unknown must not empty the file";
        write_record(30, "one");
        write_record(30, "two");
        if (std::string(ending) == "rewind") {
            EXPECT_EQ(rewind_unit(30), 0);
            EXPECT_EQ(unit(30).last_op, recio::last_operation::rewound_after_writing);
            EXPECT_EQ(read_text("data.txt"), " one\n two\n") << "cut at once, in place";
            EXPECT_EQ(read_line(30), " one");
            close_unit(30);
        } else if (std::string(ending) == "close") {
            EXPECT_EQ(close_unit(30), 0);
        } else {
            f_exit();
            EXPECT_FALSE(unit(30).connected());
            recio_test::reset_layer();
        }
        EXPECT_EQ(read_text("data.txt"), " one\n two\n");
    }
}

TEST_F(UnitsTest, NothingWrittenNothingCut) {
    write_file("data.txt", old_content);
    ASSERT_EQ(open_unit(30, "data.txt", "unknown"), 0);
    EXPECT_EQ(read_line(30), "0123456789 old line one");
    EXPECT_EQ(rewind_unit(30), 0);
    EXPECT_EQ(read_line(30), "0123456789 old line one") << "REWIND goes back to byte 0";
    EXPECT_EQ(close_unit(30), 0);
    f_exit();
    EXPECT_EQ(read_file("data.txt"), old_content);
}

// A second REWIND must not cut again at byte 0; a write after it starts the file over.
TEST_F(UnitsTest, SecondRewindDoesNothingAndAWriteStartsOver) {
    ASSERT_EQ(open_unit(30, "data.txt", nullptr), 0);
    EXPECT_EQ(unit(30).rw, 2) << "a created file is connected for writing only";
    write_record(30, "one");
    write_record(30, "two");
    EXPECT_EQ(rewind_unit(30), 0);
    EXPECT_EQ(rewind_unit(30), 0);
    EXPECT_EQ(read_text("data.txt"), " one\n two\n");
    write_record(30, "three");
    EXPECT_EQ(close_unit(30), 0);
    EXPECT_EQ(read_text("data.txt"), " three\n");
}

// The stream of a write-only file is reopened for update, at the same byte, to read it.
TEST_F(UnitsTest, ReadingAfterWritingReopensForUpdate) {
    ASSERT_EQ(open_unit(30, "data.txt", "unknown"), 0);
    write_record(30, "one");
    write_record(30, "two");
    EXPECT_EQ(read_line(30), "") << "reading goes on where writing stopped";
    EXPECT_EQ(unit(30).rw, 3);
    EXPECT_EQ(unit(30).last_op, recio::last_operation::read);
    EXPECT_EQ(rewind_unit(30), 0);
    EXPECT_EQ(read_line(30), " one");
    write_record(30, "new");
    EXPECT_EQ(close_unit(30), 0);
    EXPECT_EQ(read_text("data.txt"), " one\n new\n");
}

// A record written after reading lands right behind the last line read, although the
// channel has read far ahead, also after a second line and when a CR LF ended it.
TEST_F(UnitsTest, WriteAfterReadLandsBehindTheLastLineRead) {
    struct Case {
        const char *content;
        bool peek;
        const char *kept;  // the file before the new record
    };
    const Case cases[] = {
        {"first\nsecond\nthird\n", false, "first\n"},
        {"first\nsecond\nthird\n", true, "first\nsecond\n"},
        {"first\r\nsecond\r\n", false, "first\r\n"},
        {"first\n", false, "first\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        write_file("data.txt", c.content);
        ASSERT_EQ(open_unit(30, "data.txt", "unknown"), 0);
        EXPECT_EQ(read_line(30), "first");
        if (c.peek) {
            EXPECT_EQ(read_line(30), "second");  // read on, then write after it
        }
        write_record(30, "new");
        close_unit(30);
        EXPECT_EQ(read_file("data.txt"), c.kept + recio_test::host_text(" new\n"));
    }
}

// The status decides what OPEN does to the file before it connects it.
TEST_F(UnitsTest, OpenStatuses) {
    struct Case {
        const char *stat;
        bool exists;
        int32_t rc;
        const char *content;  // nullptr: no file afterwards
    };
    const Case cases[] = {
        {"new", false, 0, ""},
        {"NEW", true, 128, "kept\n"},
        {"old", false, ENOENT, nullptr},
        {"Old", true, 0, "kept\n"},
        {"replace", true, 0, ""},
        {"R", false, 0, ""},
        {"unknown", true, 0, "kept\n"},
        {"unknown", false, 0, ""},
        {nullptr, true, 0, "kept\n"},
        {"keep going", true, 0, "kept\n"},  // any other letter counts as unknown
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.stat != nullptr ? c.stat : "(none)") +
                     (c.exists ? ", file exists" : ", no file"));
        std::remove("f.txt");
        if (c.exists) write_file("f.txt", "kept\n");
        errno = 0;
        EXPECT_EQ(open_unit(30, "f.txt", c.stat, 1), c.rc);
        if (c.rc != 0) {
            EXPECT_EQ(errno, c.rc);
        }
        EXPECT_EQ(unit(30).connected(), c.rc == 0);
        EXPECT_EQ(recio::f__init, recio::init_done);
        close_unit(30);
        if (c.content != nullptr)
            EXPECT_EQ(read_file("f.txt"), c.content);
        else
            EXPECT_NE(access("f.txt", F_OK), 0);
    }
}

TEST_F(UnitsTest, CloseKeepsOrDeletes) {
    const struct {
        const char *stat;
        bool kept;
    } cases[] = {{nullptr, true}, {"keep", true}, {"delete", false}, {"DELETE", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stat != nullptr ? c.stat : "(none)");
        ASSERT_EQ(open_unit(30, "f.txt", "replace"), 0);
        write_record(30, "x");
        EXPECT_EQ(close_unit(30, c.stat), 0);
        EXPECT_EQ(access("f.txt", F_OK) == 0, c.kept);
        EXPECT_FALSE(unit(30).connected());
        EXPECT_EQ(unit(30).name, nullptr);
    }
}

// A scratch file lives in the temporary directory under a name of its own and is gone
// after CLOSE, whatever the status of the CLOSE says.
TEST_F(UnitsTest, ScratchFileIsCreatedApartAndDeletedAtClose) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: the test moves the temporary directory through TMPDIR; the "
                    "Windows scratch file is tested in host_test";
#else
    const char *saved = std::getenv("TMPDIR");
    std::string saved_tmpdir = saved != nullptr ? saved : "";
    ASSERT_EQ(mkdir("tmp", 0700), 0);
    setenv("TMPDIR", (dir() / "tmp").c_str(), 1);

    write_file("work.txt", "mine\n");
    ASSERT_EQ(open_unit(30, "work.txt", "scratch"), 0);
    EXPECT_TRUE(unit(30).scratch);
    write_record(30, "scratch data");
    EXPECT_EQ(read_line(30), "");
    EXPECT_EQ(rewind_unit(30), 0);
    EXPECT_EQ(read_line(30), " scratch data");
    ASSERT_NE(unit(30).name, nullptr);
    std::string name = unit(30).name;
    EXPECT_EQ(name.rfind((dir() / "tmp").string() + "/", 0), 0u) << name;
    EXPECT_EQ(access(name.c_str(), F_OK), 0);
    EXPECT_EQ(close_unit(30, "keep"), 0);
    EXPECT_NE(access(name.c_str(), F_OK), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir() / "tmp"));
    EXPECT_EQ(read_file("work.txt"), "mine\n");

    // A name beyond the layer's limit of 255 characters is refused.
    setenv("TMPDIR", ("/" + std::string(250, 'd')).c_str(), 1);
    EXPECT_EQ(open_unit(30, "work.txt", "scratch", 1), 132);
    EXPECT_FALSE(unit(30).connected());

    if (saved != nullptr)
        setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
#endif
}

// Trailing blanks of a name are dropped, leading ones kept; nothing left is error 107.
TEST_F(UnitsTest, FileNameIsTrimmedAtTheEnd) {
    ASSERT_EQ(open_unit(30, " lead.txt   ", "new"), 0);
    EXPECT_STREQ(unit(30).name, " lead.txt");
    close_unit(30);
    EXPECT_EQ(file_names(), std::vector<std::string>{" lead.txt"});

    for (const char *blank : {"   ", ""}) {
        SCOPED_TRACE('"' + std::string(blank) + '"');
        EXPECT_EQ(open_unit(30, blank, nullptr, 1), 107);
        EXPECT_FALSE(unit(30).connected());
    }
    ASSERT_EQ(open_unit(31, nullptr, nullptr), 0) << "no name: the default name";
    close_unit(31);
    EXPECT_EQ(file_names(), (std::vector<std::string>{" lead.txt", "vokt.31"}));
}

// A name is taken by its length: a zero byte inside it is error 107, and nothing is
// created, emptied, connected or let go of, whatever the status; unit 31, which holds
// the file named by the bytes before the zero, keeps it.
TEST_F(UnitsTest, ZeroByteInAFileNameIsRefused) {
    write_file("abc", "kept\n");
    ASSERT_EQ(open_unit(31, "abc", nullptr), 0);
    const int fd = unit(31).stream.fd;
    const std::string names[] = {std::string("abc\0zzz", 7), std::string("abc\0", 4),
                                 std::string("\0abc", 4), std::string("abc  \0  ", 8)};
    for (const std::string &name : names) {
        for (const char *stat : {"replace", "new", "old", "unknown", "scratch"}) {
            for (const int32_t number : {30, 31}) {
                SCOPED_TRACE(std::to_string(name.size()) + " bytes, " + stat + ", unit " +
                             std::to_string(number));
                olist list{1, number, name.data(), static_cast<int32_t>(name.size()),
                           stat, nullptr, nullptr, 0, nullptr};
                errno = 0;
                EXPECT_EQ(f_open(&list), 107);
                EXPECT_EQ(errno, 107);
                EXPECT_FALSE(unit(30).connected());
                EXPECT_EQ(unit(31).stream.fd, fd);
            }
        }
    }
    EXPECT_EQ(read_file("abc"), "kept\n");
    EXPECT_EQ(file_names(), std::vector<std::string>{"abc"});
}

// A record length below zero is refused (EINVAL), on a connected unit too, and the
// file is left as it was.
TEST_F(UnitsTest, NegativeRecordLengthIsRefused) {
    write_file("a.txt", old_content);
    for (const int32_t recl : {-1, INT32_MIN}) {
        SCOPED_TRACE(recl);
        olist list{1, 30, "a.txt", 5, "replace", nullptr, nullptr, recl, nullptr};
        errno = 0;
        EXPECT_EQ(f_open(&list), EINVAL);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_FALSE(unit(30).connected());
        EXPECT_EQ(read_file("a.txt"), old_content);

        ASSERT_EQ(open_unit(30, "a.txt", nullptr), 0);
        list.stat = nullptr;
        EXPECT_EQ(f_open(&list), EINVAL);
        EXPECT_TRUE(unit(30).connected());
        EXPECT_EQ(unit(30).recl, 0);
        EXPECT_EQ(close_unit(30), 0);
        EXPECT_EQ(read_file("a.txt"), old_content);
    }
}

// A file connected to one unit is refused (EBUSY) to every other, under any name that
// reaches it and for the implicit connection too, and nothing is done to it; once the
// first unit lets go of it, another connects.
TEST_F(UnitsTest, OneFileIsConnectedToOneUnitAtATime) {
    write_file("a.txt", old_content);
    ASSERT_EQ(open_unit(10, "a.txt", nullptr), 0);
    write_record(10, "ten");
    ASSERT_EQ(open_unit(20, "b.txt", nullptr), 0);
    const struct {
        int32_t unit;
        const char *name;
        const char *stat;
    } refused[] = {
        {11, "a.txt", nullptr},
        {11, "./a.txt", "old"},
        {11, "a.txt  ", "replace"},
        {11, "./a.txt", "unknown"},
        {20, "a.txt", nullptr},  // and a connected unit keeps its own file
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(std::string(r.name) + ", " + (r.stat != nullptr ? r.stat : "(none)"));
        errno = 0;
        EXPECT_EQ(open_unit(r.unit, r.name, r.stat, 1), EBUSY);
        EXPECT_EQ(errno, EBUSY);
        EXPECT_FALSE(unit(11).connected());
        EXPECT_STREQ(unit(20).name, "b.txt");
    }
    ASSERT_EQ(open_unit(12, "vokt.13", nullptr), 0);
    write_record(12, "twelve");
    EXPECT_EQ(write_record(13, "thirteen", 1), 114) << "the default file is taken";
    EXPECT_FALSE(unit(13).connected());
    alist endfile{1, 13};
    EXPECT_EQ(f_end(&endfile), EBUSY) << "nor is it emptied";

    EXPECT_EQ(close_unit(10), 0);
    EXPECT_EQ(read_text("a.txt"), " ten\n");
    ASSERT_EQ(open_unit(11, "./a.txt", nullptr), 0);
    EXPECT_EQ(close_unit(12), 0);
    EXPECT_EQ(read_text("vokt.13"), " twelve\n");
    EXPECT_EQ(write_record(13, "thirteen"), 0);
    f_exit();
    EXPECT_EQ(read_text("vokt.13"), " thirteen\n");
}

// Two units may share a file that neither of them can write.
TEST_F(UnitsTest, AFileThatNoUnitCanWriteIsShared) {
#if defined(_WIN32)
    const char *name = "r.txt";
    write_file(name, "line\n");
    ASSERT_EQ(_chmod(name, _S_IREAD), 0);
    if (FILE *writable = std::fopen(name, "r+")) {  // wine run by root ignores the mode
        std::fclose(writable);
        _chmod(name, _S_IREAD | _S_IWRITE);
        GTEST_SKIP() << "this user may write a read-only file";
    }
#else
    // A directory opens for reading only, whoever runs the test.
    const char *name = "r";
    ASSERT_EQ(mkdir(name, 0755), 0);
#endif
    ASSERT_EQ(open_unit(10, name, "old"), 0);
    EXPECT_EQ(unit(10).rw, 1);
    EXPECT_EQ(open_unit(11, name, "old"), 0);
    EXPECT_EQ(unit(11).rw, 1);
    EXPECT_EQ(close_unit(10), 0);
    EXPECT_EQ(close_unit(11), 0);
#if defined(_WIN32)
    _chmod(name, _S_IREAD | _S_IWRITE);
#endif
}

// A missing control list is refused with 117, and nothing else happens.
TEST_F(UnitsTest, MissingControlListsAreRefused) {
    EXPECT_EQ(f_open(nullptr), 117);
    EXPECT_EQ(f_rew(nullptr), 117);
    EXPECT_EQ(f_clos(nullptr), 117);
    EXPECT_EQ(f_end(nullptr), 117);
    EXPECT_EQ(f_back(nullptr), 117);
    EXPECT_EQ(f_inqu(nullptr), 117);
    EXPECT_EQ(recio::f__init, recio::init_done);
    EXPECT_TRUE(file_names().empty());
}

// Illegal numbers are refused by OPEN and REWIND and ignored by CLOSE; unconnected
// units are rewound and closed without effect. The layer stays usable throughout.
TEST_F(UnitsTest, IllegalAndUnconnectedUnits) {
    for (int32_t number : {-1, 100, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(open_unit(number, "x.txt", nullptr, 1), 101);
        EXPECT_EQ(rewind_unit(number, 1), 101);
        EXPECT_EQ(errno, 101);
        EXPECT_EQ(close_unit(number), 0);
    }
    EXPECT_EQ(rewind_unit(40), 0);
    EXPECT_EQ(close_unit(40), 0);
    EXPECT_EQ(recio::f__init, recio::init_done);
    EXPECT_TRUE(file_names().empty());
    ASSERT_EQ(open_unit(30, "ok.txt", nullptr), 0);
    write_record(30, "still fine");
    close_unit(30);
    EXPECT_EQ(read_text("ok.txt"), " still fine\n");
}

// REWIND and CLOSE refuse to run inside a statement; the statement goes on.
TEST_F(UnitsTest, RewindAndCloseDuringAStatement) {
    ASSERT_EQ(open_unit(30, "ok.txt", nullptr), 0);
    recio::f__init = recio::init_done | recio::init_busy;
    EXPECT_EQ(rewind_unit(30, 1), 131);
    EXPECT_EQ(recio::f__init, recio::init_done | recio::init_busy);
    EXPECT_EQ(close_unit(30, nullptr, 1), 131);
    EXPECT_TRUE(unit(30).connected());
}

// OPEN of a connected unit: the same name changes only the blank mode; another name
// lets go of the old file first, cutting it where it was written.
TEST_F(UnitsTest, OpenOfAConnectedUnit) {
    write_file("a.txt", old_content);
    ASSERT_EQ(open_unit(30, "a.txt", nullptr), 0);
    write_record(30, "one");
    const int fd = unit(30).stream.fd;
    olist same{0, 30, "a.txt", 5, "new", nullptr, nullptr, 0, "zero"};
    EXPECT_EQ(f_open(&same), 0);
    EXPECT_EQ(unit(30).stream.fd, fd);
    EXPECT_TRUE(unit(30).blank_zero);
    EXPECT_EQ(unit(30).last_op, recio::last_operation::written);

    ASSERT_EQ(open_unit(30, "b.txt", nullptr), 0);
    EXPECT_STREQ(unit(30).name, "b.txt");
    EXPECT_FALSE(unit(30).blank_zero);
    EXPECT_EQ(read_text("a.txt"), " one\n");
}

// The console units have no file to reopen: unit 5 cannot be written, 6 not read; a
// refused write statement comes back as its code and the layer goes on.
TEST_F(UnitsTest, ConsoleUnitsRefuseTheOtherDirection) {
    EXPECT_EQ(recio::f__nowreading(&recio::f__units[6]), 126);
    EXPECT_EQ(recio::f__nowreading(&recio::f__units[0]), 126);
    EXPECT_EQ(recio::f__nowwriting(&recio::f__units[5]), 127);

    EXPECT_EQ(write_record(5, "nowhere", 1), 127);
    EXPECT_EQ(recio::f__init, recio::init_done);
    EXPECT_EQ(unit(5).stream.stream, stdin);
    EXPECT_EQ(write_record(30, "elsewhere"), 0);
    close_unit(30);
    EXPECT_EQ(read_text("vokt.30"), " elsewhere\n");
}

// CLOSE of unit 6 leaves standard output open; the next record goes to "vokt.6".
TEST_F(UnitsTest, ClosedConsoleUnitConnectsToItsDefaultFile) {
    EXPECT_EQ(close_unit(6, "delete"), 0);
    EXPECT_FALSE(unit(6).connected());
#if defined(_WIN32)
    EXPECT_NE(_get_osfhandle(_fileno(stdout)), -1);
#else
    EXPECT_NE(fcntl(fileno(stdout), F_GETFD), -1);
#endif
    EXPECT_EQ(std::fflush(stdout), 0);
    write_record(6, "to the file");
    EXPECT_STREQ(unit(6).name, "vokt.6");
    f_exit();
    EXPECT_EQ(read_text("vokt.6"), " to the file\n");
}

// A unit on a terminal cannot be rewound.
TEST_F(UnitsTest, RewindOfATerminalUnit) {
#if defined(_WIN32)
    GTEST_SKIP() << "POSIX only: a terminal device to open by name needs openpty; under wine "
                    "the console cannot be opened without a terminal";
#else
    int master, slave;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::string device = ttyname(slave);
    ASSERT_EQ(open_unit(40, device.c_str(), nullptr), 0);
    EXPECT_FALSE(unit(40).seekable);
    EXPECT_EQ(rewind_unit(40, 1), 106);
    EXPECT_EQ(close_unit(40), 0);
    close(slave);
    close(master);
#endif
}

// The first record on a never-opened unit writes its default file over from byte 0;
// the exit cuts it to this run's records, and runs once.
TEST_F(UnitsTest, ImplicitConnectionAndExit) {
    write_file("vokt.21", std::string(1000, 'x') + "\n");
    write_record(21, "first run");
    EXPECT_EQ(unit(21).rw, 3);
    f_exit();
    EXPECT_EQ(read_text("vokt.21"), " first run\n");

    ASSERT_EQ(open_unit(22, nullptr, nullptr), 0);
    f_exit();
    EXPECT_TRUE(unit(22).connected()) << "a second exit closes nothing";
}

// ENDFILE cuts a connected file where it stands; an unconnected unit gets its default
// file, empty.
TEST_F(UnitsTest, EndfileCutsAtThePosition) {
    write_file("data.txt", old_content);
    ASSERT_EQ(open_unit(30, "data.txt", nullptr), 0);
    EXPECT_EQ(read_line(30), "0123456789 old line one");
    alist end{0, 30};
    EXPECT_EQ(f_end(&end), 0);
    EXPECT_TRUE(unit(30).at_end);
    EXPECT_EQ(read_file("data.txt"), "0123456789 old line one\n");

    alist unconnected{0, 33};
    EXPECT_EQ(f_end(&unconnected), 0);
    EXPECT_FALSE(unit(33).connected());
    EXPECT_EQ(read_file("vokt.33"), "");
    EXPECT_EQ(file_names(), (std::vector<std::string>{"data.txt", "vokt.33"}));
}

}  // namespace
