// Fatal reports of namelist statements whose control list leaves err and end off: every
// code of the namelist grammar, a bad value, end of file before the group, and output.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "abort_status.h"
#include "layer_fixture.h"
#include "namelist_support.h"
#include "recio.h"

namespace {

using namespace recio_test;
using namespace recio_test::namelist;

std::string exactly(const std::string &text) {
    std::string pattern = "^";
    for (char c : text) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

std::string report(const std::string &first_line, const char *direction) {
    return first_line + "\napparent state: unit 30 named in\nlast format: namelist io\nlately " +
           direction + " sequential formatted external IO\n";
}

class NamelistDeathTest : public LayerTest {};

// Reads the group g (i, a(3), s of 4 characters) from unit 30 with err and end off.
void read_fatally() {
    static int32_t i, a[3];
    static char s[4];
    static const int32_t three = 3;
    static const recio_nlvar vars[] = {{"i", &i, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr},
                                       {"a", a, RECIO_TYPE_INTEGER, 4, 1, nullptr, &three},
                                       {"s", s, RECIO_TYPE_TEXT, 4, 0, nullptr, nullptr}};
    static const recio_namelist g{"g", vars, 3};
    static olist open{0, 30, "in", 2, "old", nullptr, nullptr, 0, nullptr};
    static cilist list{0, 30, 0, nullptr, 0};
    f_open(&open);
    s_rsne(&list, &g);
}

TEST_F(NamelistDeathTest, EveryCodeIsFatalWithErrClear) {
    struct row {
        const char *input;
        const char *first_line;
    } rows[] = {
        {"&9 /\n", "namelist read: bad namelist name"},
        {"&g j=1 /\n", "namelist read: variable not in namelist"},
        {"&g i=1\n", "namelist read: no end record"},
        {"&g i=1 2 /\n", "namelist read: variable count incorrect"},
        {"&g i(1)=1 /\n", "namelist read: subscript for scalar variable"},
        {"&g a(1:3:0)=1 /\n", "namelist read: invalid array section"},
        {"&g s(3:5)='a' /\n", "namelist read: substring out of bounds"},
        {"&g a(4)=1 /\n", "namelist read: subscript out of bounds"},
        {"&g i=x /\n", "invalid number: incomprehensible list input"},
        {"&h i=1 /\n", "namelist read: end of file"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.input);
        write_file("in", r.input);
        EXPECT_EXIT(read_fatally(), aborted(), exactly(report(r.first_line, "reading")));
    }
}

// Writes a group whose name is not a name to unit 30 with err off.
void write_fatally() {
    static int32_t i;
    static const recio_nlvar vars[] = {{"i", &i, RECIO_TYPE_INTEGER, 4, 0, nullptr, nullptr}};
    static const recio_namelist g{"no name", vars, 1};
    static olist open{0, 30, "in", 2, nullptr, nullptr, nullptr, 0, nullptr};
    static cilist list{0, 30, 0, nullptr, 0};
    f_open(&open);
    s_wsne(&list, &g);
}

TEST_F(NamelistDeathTest, OutputOfAGroupWithABadName) {
    EXPECT_EXIT(write_fatally(), aborted(), exactly(report("namelist output: bad namelist name", "writing")));
}

}  // namespace
