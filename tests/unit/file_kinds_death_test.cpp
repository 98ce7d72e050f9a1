// Fatal reports of direct, unformatted and BACKSPACE operations: first line and state.
#include <cstdlib>
#include <string>

#include "abort_status.h"
#include "file_kinds_fixture.h"

namespace {

using recio_test::FileKindsTest;
using testing::Eq;

// Each refused operation runs in a child process together with the opens it needs, so the
// connections vanish with the child and unit numbers can be used again. The expected text is the
// complete report: the message, the unit and file, the format if one is current, and the kind of
// statement that was refused.
class FileKindsDeathTest : public FileKindsTest {};

TEST_F(FileKindsDeathTest, RefusalsAreFatalWithoutErr) {
    const struct {
        const char *what;
        // The start function alone decides the "lately" words. They describe the attempted
        // statement, not the connection: s_wdfe on a sequential file is reported as direct.
        int32_t (*start)(cilist *);
        const char *file;
        const char *access;
        const char *form;
        // Direct files have a record length of 4, sequential ones 0.
        int32_t recl;
        int32_t rec;
        std::string report;
    } cases[] = {
        {"direct on sequential", s_wdfe, "s.txt", nullptr, "formatted", 0, 1,
         "dfe: direct io not allowed\napparent state: unit 70 named s.txt\n"
         "lately writing direct formatted external IO\n"},
        {"sequential on direct", s_rsue, "d.bin", "direct", "unformatted", 4, 0,
         "sue: sequential io not allowed\napparent state: unit 70 named d.bin\n"
         "lately reading sequential unformatted external IO\n"},
        {"unformatted on formatted", s_wdue, "d.txt", "direct", "formatted", 4, 1,
         "due: unformatted io not allowed\napparent state: unit 70 named d.txt\n"
         "lately writing direct unformatted external IO\n"},
        {"edited on unformatted", s_rdfe, "d.bin", "direct", "unformatted", 4, 1,
         "dfe: formatted io not allowed\napparent state: unit 70 named d.bin\n"
         "lately reading direct formatted external IO\n"},
        {"record zero", s_rdue, "d.bin", "direct", "unformatted", 4, 0,
         "due: non-positive record number\napparent state: unit 70 named d.bin\n"
         "lately reading direct unformatted external IO\n"},
        {"edited on unformatted", s_wsfe, "a.dat", nullptr, "unformatted", 0, 1,
         "sfe: formatted io not allowed\napparent state: unit 70 named a.dat\n"
         "lately writing sequential formatted external IO\n"},
        {"free-format write on direct", s_wsle, "a.dat", "direct", "formatted", 4, 1,
         "lio: sequential io not allowed\napparent state: unit 70 named a.dat\n"
         "last format: list io\nlately writing sequential formatted external IO\n"},
        {"free-format read on unformatted", s_rsle, "a.dat", nullptr, "unformatted", 0, 1,
         "lio: formatted io not allowed\napparent state: unit 70 named a.dat\n"
         "last format: list io\nlately reading sequential formatted external IO\n"},
        {"unformatted on formatted", s_rsue, "a.dat", nullptr, "formatted", 0, 1,
         "sue: unformatted io not allowed\napparent state: unit 70 named a.dat\n"
         "lately reading sequential unformatted external IO\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The opens belong inside the child. Unit 70 is connected differently in each row, and
        // none of these connections may reach the next one.
        const auto run = [&] {
            open_unit(70, c.file, c.access, c.form, c.recl);
            // Unit 71, opened last, must not stand in the report of the start refused on 70.
            open_unit(71, "b.txt", nullptr, "formatted", 0);
            // Every start gets the format "(A)", but the refused edited statements report no "last
            // format" line, because they fail before it becomes current. The free-format starts
            // have already set "list io" when they are refused.
            cilist list{0, 70, 0, "(A)", c.rec};
            // If the start returned instead of aborting, the lambda would end normally and
            // EXPECT_EXIT would fail.
            c.start(&list);
        };
        EXPECT_EXIT(run(), recio_test::aborted(), Eq(c.report));
    }
}

TEST_F(FileKindsDeathTest, OffEndOfRecordIsFatal) {
    // The parentheses around the lambda keep its commas from splitting the macro's arguments. The
    // start succeeds here; it is the 8-byte item that does not fit the 4-byte record.
    EXPECT_EXIT(([] {
            open_unit(71, "d.bin", "direct", "unformatted", 4);
            cilist list{0, 71, 0, nullptr, 1};
            double d = 0;
            const int32_t one = 1;
            s_wdue(&list);
            do_uio(&one, &d, 8);
        })(),
        recio_test::aborted(),
        Eq(std::string("do_ud: off end of record\napparent state: unit 71 named d.bin\n"
        "lately writing direct unformatted external IO\n")));
    EXPECT_EXIT(([] {
            // The record holds two characters and the field has three, so "c" is the one that
            // passes the end. The format line appears this time because s_wdfe was accepted.
            open_unit(72, "d.txt", "direct", "formatted", 2);
            cilist list{0, 72, 0, "(A)", 1};
            char text[3] = {'a', 'b', 'c'};
            const int32_t one = 1;
            s_wdfe(&list);
            do_fio(&one, text, 3);  // the field passes the record: the report comes here
            // Reached only if do_fio returns. Exit status 0 is not an abort, so a report that
            // failed to come from do_fio would fail the test.
            std::exit(0);
        })(),
        recio_test::aborted(),
        Eq(std::string("left off: off end of record\napparent state: unit 72 named d.txt\n"
        "last format: (A)\nlately writing direct formatted external IO\n")));
}

TEST_F(FileKindsDeathTest, EndOfFileAndBackspaceAreFatal) {
    EXPECT_EXIT(([] {
            // Nothing has been written to this file, so the start of the read already meets the
            // end, before any item is asked for.
            open_unit(73, "e.bin", nullptr, "unformatted", 0);
            cilist list{0, 73, 0, nullptr, 0};
            s_rsue(&list);
        })(),
        recio_test::aborted(),
        Eq(std::string("s_rsue: end of file\napparent state: unit 73 named e.bin\n"
        "lately reading sequential unformatted external IO\n")));
    EXPECT_EXIT(([] {
            // No transfer statement comes before the BACKSPACE. "Writing" is therefore just the
            // unset reading flag, while the other words follow from the connection.
            open_unit(74, "d.bin", "direct", "unformatted", 4);
            backspace(74);
        })(),
        recio_test::aborted(),
        Eq(std::string("backspace: direct io not allowed\napparent state: unit 74 named d.bin\n"
                       "lately writing direct unformatted external IO\n")));
}

}  // namespace
