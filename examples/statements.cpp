// recio.hpp: one call per statement, the format checked against the items when the
// program is compiled (C++20). A main of its own, as records.cpp.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "recio.h"
#include "recio.hpp"

int main(int argc, char **argv) {
    f_setarg(argc, argv);
    f_setsig();
    f_init();
    std::atexit(f_exit);

    // One edited record on standard output (unit 6).
    const int n = 42;
    const double x = 3.14159;
    const std::string name = "gauge";
    recio::status s = recio::write(6, "(I5,1X,F8.3,1X,A)", n, x, name);
    if (!s) return 1;

    // A file of its own, closed when f goes out of scope.
    recio::unit_file f = recio::unit_file::open({.unit = 10, .file = "statements.txt", .status = "replace"}, s);
    if (!s) return 1;
    const std::array<int, 3> counts{3, 1, 4};
    if (!recio::write(f.number(), "('counts:',3I3)", counts)) return 1;
    if (!recio::write(f.number(), recio::list, "sum", 8, 2.5)) return 1;
    if (!recio::rewind(f.number())) return 1;

    // Read it back; the end of the file is a status like any other.
    std::array<int, 3> back{};
    std::string label(3, ' ');
    int sum = 0;
    double extra = 0;
    if (!recio::read(f.number(), "(8X,3I3)", back)) return 1;
    if (!recio::read(f.number(), recio::list, label, sum, extra)) return 1;
    s = recio::read(f.number(), recio::list, sum);
    std::printf("read back: %d %d %d, %s %d %.1f; then: %s\n", back[0], back[1], back[2],
                label.c_str(), sum, extra, s.eof() ? "end of file" : s.message());

    // A format known only at run time is checked by the layer: a failure is its code.
    s = recio::write(6, recio::runtime_format{"(I5)"}, x);
    std::printf("a double under I5: %d (%s)\n", s.code(), s.message());

    // An internal file: records in a character area of the program.
    char area[12];
    if (!recio::write(recio::internal_file{area, 12}, "(A,I4)", "id=", n)) return 1;
    std::printf("[%.12s]\n", area);
    return 0;
}
