// Namelist groups through recio.hpp: settings written as a group to the console, then
// read back by name from an input deck held in an internal file. A main of its own, as
// statements.cpp.
#include <array>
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

    int steps = 10;
    std::array<double, 3> limits{0.5, 1.5, 2.5};
    std::string title = "run one";
    recio::logical verbose{1};
    const recio::namelist settings{"settings", recio::var("steps", steps),
                                   recio::var("limits", limits, 0),  // subscripts 0 to 2
                                   recio::var("title", title), recio::var("verbose", verbose)};
    if (!recio::write(6, settings)) return 1;

    // Records of 40 characters: another group first, passed over, then ours.
    std::string deck =
        "&other x=1 /                            "
        "&SETTINGS  ! read back by name          "
        " limits(1:2)=2*4.0, title='run two'     "
        " steps=20 /                             ";
    if (!recio::read(recio::internal_file{deck, 40}, settings)) return 1;
    if (!recio::write(6, settings)) return 1;

    // A subscript outside the bounds comes back as a status.
    const recio::status s = recio::read(" &settings limits(3)=1.0 /", settings);
    std::printf("limits(3): %d (%s)\n", static_cast<int>(s.code()), s.message());
    return 0;
}
