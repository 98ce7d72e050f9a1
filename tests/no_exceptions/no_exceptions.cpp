// recio.hpp in a program built without exceptions and with every warning an error:
// everything but status::check is there. Exits 0 when the statements wrote what they
// should.
#include <cstring>
#include <string>

#include "recio.h"
#include "recio.hpp"

int main() {
    f_init();
    char area[16];
    const int n = 7;
    const recio::status s = recio::write(recio::internal_file{area, 16}, "(I3,1X,A,L2)", n, "ok", true);
    const recio::status bad = recio::write(recio::internal_file{area, 16}, recio::runtime_format{"(L2)"}, n);
    if (!s.ok() || bad.code() != 117 || bad.error_code().category().name() != std::string("recio")) return 1;
    return std::memcmp(area, "  7 ok T        ", 16) == 0 ? 0 : 1;
}
