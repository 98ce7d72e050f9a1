// What a namelist input text assigns, compared with a gfortran NAMELIST read of the same
// text, when gfortran is present.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "layer_fixture.h"
#include "namelist_support.h"
#include "recio.h"

namespace {

using namespace recio_test;
using namespace recio_test::namelist;

// Reads case1.txt ... caseN.txt as the group g and writes a line per case: the values,
// x as its bits, or "error" when the read fails.
constexpr const char *peer_program = R"(program peer
  integer :: i, a(5), m(0:1,3), k, n, ios
  double precision :: x
  character(len=6) :: s
  logical :: l
  character(len=32) :: name
  namelist /g/ i, a, x, s, l, m
  read(*,*) n
  open(20, file='seen.txt', status='replace')
  do k = 1, n
    i = 0; a = 0; x = 0; s = 'abcdef'; l = .false.; m = 0
    write(name, '(A,I0,A)') 'case', k, '.txt'
    open(10, file=trim(name), status='old')
    read(10, nml=g, iostat=ios)
    close(10)
    if (ios /= 0) then
      write(20, '(A)') 'error'
    else
      write(20, '(I0,5(1X,I0),1X,Z16.16,1X,A,1X,L1,6(1X,I0))') i, a, transfer(x, 0_8), s, l, m
    end if
  end do
  close(20)
end program
)";

// The start values must equal those the peer program sets before a read (zeros, .false. and
// 'abcdef'). An input that names only some variables leaves the others as they were, and line()
// prints them too, so a different start value would show up as a mismatch.
struct group_state {
    int32_t i = 0, a[5] = {}, m[6] = {}, l = 0;
    double x = 0;
    std::string s = "abcdef";
    // Repeats the peer's write format field by field: i, the five elements of a, x as 16
    // hexadecimal digits, s, l as T or F, then the six elements of m in storage order, with one
    // blank between fields. A change here needs the same change in peer_program.
    std::string line() const {
        std::string out = std::to_string(i);
        for (int32_t v : a) out += " " + std::to_string(v);
        uint64_t bits;
        // x is compared by its bits, so a conversion that is off in the last place fails. For
        // example, 0.1 has to give 3FB999999999999A. PRIX64 prints capitals and %016 keeps leading
        // zeros, as Z16.16 does.
        std::memcpy(&bits, &x, sizeof bits);
        char hex[20];
        std::snprintf(hex, sizeof hex, "%016" PRIX64, bits);
        out += std::string(" ") + hex + " " + s + " " + (l != 0 ? "T" : "F");
        for (int32_t v : m) out += " " + std::to_string(v);
        return out;
    }
};

class NamelistGfortranTest : public LayerTest {};

TEST_F(NamelistGfortranTest, InputAssignsWhatGfortranAssigns) {
    // The shell returns nonzero when it cannot run the command, and the test is then skipped
    // before it writes a file.
    if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on this machine";
    const std::vector<std::string> inputs{
        "&g i=7 /\n",
        " &G\n I = 7\n X=2.5\n/\n",
        "&g x=1e3, i=-2 /\n",
        "&g I=1 &END\n",
        "$g i=1 $end\n",
        "&g\n l=.true. s='it''s' /\n",
        "&g s=\"ab\" l=F /\n",
        "&g a=1 2 3 4 5 /\n",
        "&g a=3*9 /\n",
        "&g a=1,,3 /\n",
        "&g a=2*,4 /\n",
        "&g a(2)=1 2 3 /\n",
        "&g a(2:4)=7,8 /\n",
        "&g a(1:5:2)=1,2,3 /\n",
        "&g a(5:1:-2)=1,2,3 /\n",
        "&g a(4:)=6 6 /\n",
        "&g m(1,2)=5 /\n",
        "&g m(0,2)=5 6 7 /\n",
        "&g m(:,3)=1 2 /\n",
        "&g m(1,:)=1 2 3 /\n",
        "&g m = 1 2 3 4 5 6 /\n",
        "&g s(2:3)='xy' /\n",
        "&g s(5:)='xyz' /\n",
        "&g i=1 ! a comment, with a / in it\n x=2 /\n",
        "&g a=1, 2 ! the third comes next\n 3 /\n",
        "&other i=5 /\n&g i=6 /\n",
        "&g i=1,, /\n",
        "&g x=0.1 a=1,\n 2, 3 /\n",
        "&g x=-1.5e-3 /\n",
        "&g x=123456789.125 /\n",
        "&g x=3 i=4 x=5 /\n",
        "&g l=T a=2*7 i=3 /\n",
        "&g a(2)=1 2 3 4 5 /\n",
        "&g i=3*1 /\n",
        "&g j=1 /\n",
        "&g a(6)=1 /\n",
        "&g i(1)=1 /\n",
    };
    std::vector<std::string> ours;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        // The Fortran loop counts from 1, so inputs[0] goes to case1.txt and ours[0] matches the
        // first line of seen.txt.
        const std::string name = "case" + std::to_string(k + 1) + ".txt";
        write_file(name, inputs[k]);
        group_state v;
        // A recio_nlvar refers to its extents and lower bounds by pointer, so these vectors are
        // declared before vars and outlive the read.
        const std::vector<int32_t> five{5}, two_three{2, 3}, zero_one{0, 1};
        const std::vector<recio_nlvar> vars{
            scalar("i", v.i), array("a", v.a, RECIO_TYPE_INTEGER, 4, five), scalar("x", v.x),
            text("s", v.s), logical("l", v.l), array("m", v.m, RECIO_TYPE_INTEGER, 4, two_three, &zero_one)};
        const recio_namelist g = group("g", vars);
        olist open{0, 30, name.c_str(), static_cast<int32_t>(name.size()), "old", nullptr, nullptr, 0, nullptr};
        ASSERT_EQ(f_open(&open), 0);
        // With err and end set, a failed read returns its code. With both clear it would abort the
        // whole test program.
        cilist list{1, 30, 1, nullptr, 0};
        // Any failure becomes the one word "error", as in the peer, so neither the two libraries'
        // code numbers nor values stored before the failure are compared.
        ours.push_back(s_rsne(&list, &g) == 0 ? v.line() : "error");
        cllist close{0, 30, nullptr};
        // Unit 30 is freed here because the next case connects it to another file.
        f_clos(&close);
    }
    write_file("peer.f90", peer_program);
    write_file("count.txt", std::to_string(inputs.size()) + "\n");
    // The peer runs only if it compiled. It opens the case files by bare name and takes their
    // number from standard input.
    ASSERT_EQ(std::system("gfortran -o peer peer.f90 > /dev/null 2>&1 && ./peer < count.txt"), 0);
    const std::string seen = read_file("seen.txt");
    std::size_t at = 0;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        SCOPED_TRACE(inputs[k]);
        const std::size_t nl = seen.find('\n', at);
        // A missing newline means the peer wrote fewer lines than there are cases. Stopping here
        // matters, since npos + 1 wraps to 0 and the next case would be compared with the first
        // line again.
        ASSERT_NE(nl, std::string::npos);
        EXPECT_EQ(ours[k], seen.substr(at, nl - at));
        at = nl + 1;
    }
}

}  // namespace
