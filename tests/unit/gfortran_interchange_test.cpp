// Unformatted files interchange with programs that gfortran builds, when it is present.
#include <cstdlib>
#include <string>

#include "file_kinds_fixture.h"

namespace {

using recio_test::FileKindsTest;

// Checks that unformatted files pass between this layer and a gfortran program in both directions.
// The layer writes layer.bin; the program is then compiled and run, reports what it read from that
// file in seen.txt, and leaves peer.bin and peer_direct.bin for the layer to read. Both sides
// share a working directory and bare file names, so the program must run after the layer's file is
// closed and before the peer's files are opened.
class GfortranInterchangeTest : public FileKindsTest {};

// Writes a sequential and a direct file, and reads back the record the layer wrote.
constexpr const char *peer_program = R"(program peer
  integer :: i, j
  double precision :: d
  open(10, file='peer.bin', form='unformatted', access='sequential', status='replace')
  write(10) 7, 2.5d0
  write(10)
  write(10) 'abc'
  close(10)
  open(11, file='peer_direct.bin', form='unformatted', access='direct', recl=12, status='replace')
  write(11, rec=3) 9, -0.5d0
  close(11)
  open(12, file='layer.bin', form='unformatted', access='sequential', status='old')
  read(12) i, d
  read(12) j
  close(12)
  open(13, file='seen.txt', status='replace')
  write(13, '(I0,1X,F5.2,1X,I0)') i, d, j
  close(13)
end program
)";

TEST_F(GfortranInterchangeTest, FilesGoBothWays) {
    if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on this machine";
    ASSERT_EQ(open_unit(20, "layer.bin", nullptr, "unformatted", 0), 0);
    cilist list{0, 20, 0, nullptr, 0};
    int32_t i = 42;
    double d = 0.25;
    const int32_t one = 1;
    ASSERT_EQ(s_wsue(&list), 0);
    do_uio(&one, &i, 4);
    do_uio(&one, &d, 8);
    ASSERT_EQ(e_wsue(), 0);
    i = -3;
    ASSERT_EQ(s_wsue(&list), 0);
    do_uio(&one, &i, 4);
    ASSERT_EQ(e_wsue(), 0);
    ASSERT_EQ(close_unit(20), 0);
    write_file("peer.f90", peer_program);
    ASSERT_EQ(std::system("gfortran -o peer peer.f90 > /dev/null 2>&1 && ./peer"), 0);
    EXPECT_EQ(read_file("seen.txt"), "42  0.25 -3\n");

    ASSERT_EQ(open_unit(21, "peer.bin", nullptr, "unformatted", 0), 0);
    int32_t rc = 0;
    // Both variables still hold the values written above, so they are cleared before the read.
    i = 0;
    d = 0;
    cilist in{1, 21, 1, nullptr, 0};
    ASSERT_EQ(s_rsue(&in), 0);
    do_uio(&one, &i, 4);
    do_uio(&one, &d, 8);
    e_rsue();
    EXPECT_EQ(i, 7);
    EXPECT_EQ(d, 2.5);
    // The empty record has to be read as a record of its own, or "abc" would not come next.
    EXPECT_EQ(read_bytes(21, 0, rc), "");
    EXPECT_EQ(read_bytes(21, 3, rc), "abc");
    read_bytes(21, 0, rc);
    EXPECT_EQ(rc, -1);

    // Twelve bytes hold one 4-byte integer and one 8-byte real, so record 3 starts at byte 24.
    ASSERT_EQ(open_unit(22, "peer_direct.bin", "direct", "unformatted", 12), 0);
    cilist rec{1, 22, 1, nullptr, 3};
    ASSERT_EQ(s_rdue(&rec), 0);
    do_uio(&one, &i, 4);
    do_uio(&one, &d, 8);
    e_rdue();
    EXPECT_EQ(i, 9);
    EXPECT_EQ(d, -0.5);
}

}  // namespace
