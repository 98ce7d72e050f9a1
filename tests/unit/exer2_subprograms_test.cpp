// The numeric subprograms of exer2: their results and the trace they write to unit 6.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "gaussjo_trace.h"
#include "linear_algebra.h"
#include "recio.h"
#include "temp_dir.h"

namespace {

using recio_test::TempDirTest;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class SubprogramTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        f_init();
    }

    // Runs fn with standard output sent to a file of the test directory; returns what
    // unit 6 wrote meanwhile.
    template <class F>
    std::string capture_unit6(F fn) {
        std::fflush(stdout);
        int saved = dup(STDOUT_FILENO);
        int fd = open("unit6.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(fd, 0);
        dup2(fd, STDOUT_FILENO);
        close(fd);
        fn();
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
        return read_text("unit6.txt");
    }
};

template <std::size_t N>
std::array<uint64_t, N> bits(const std::array<double, N> &values) {
    std::array<uint64_t, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = std::bit_cast<uint64_t>(values[i]);
    return out;
}

std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

using recio_test::gaussjo_trace_head;
using recio_test::gaussjo_trace_tail;

TEST_F(SubprogramTest, GaussjoSolvesAndInvertsTheWorkedSystem) {
    int32_t n = 2;
    std::array<double, 4> a{1.0, 3.0, 2.0, 4.0};  // ((1, 2), (3, 4)) by rows
    const std::array<double, 2> b{2.0, -3.0};
    const auto b_before = bits(b);
    // The entry content of the results must not matter.
    std::array<double, 4> ainv{nan, nan, 7.0, -7.0};
    std::array<double, 2> xvec{nan, 1e300};

    std::string trace =
        capture_unit6([&] { gaussjo(&n, a.data(), ainv.data(), b.data(), xvec.data()); });

    EXPECT_EQ(a, (std::array<double, 4>{1.0, 0.0, 0.0, -2.0}));  // pivots stay on the diagonal
    EXPECT_EQ(ainv, (std::array<double, 4>{-2.0, 1.5, 1.0, -0.5}));
    EXPECT_EQ(xvec, (std::array<double, 2>{-7.0, 4.5}));
    EXPECT_EQ(bits(b), b_before);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(trace, recio_test::gaussjo_worked_trace);
}

TEST_F(SubprogramTest, GaussjoOfOrderOneDividesOnce) {
    int32_t n = 1;
    std::array<double, 1> a{4.0}, ainv{nan}, xvec{nan};
    const std::array<double, 1> b{3.0};
    capture_unit6([&] { gaussjo(&n, a.data(), ainv.data(), b.data(), xvec.data()); });
    EXPECT_EQ(a[0], 4.0);
    EXPECT_EQ(ainv[0], 0.25);
    EXPECT_EQ(xvec[0], 0.75);
}

// Below order 1 no element is touched (the arrays are null) and the row blocks vanish.
TEST_F(SubprogramTest, GaussjoBelowOrderOneWritesOnlyTheFixedRecords) {
    for (int32_t n : {0, -3}) {
        SCOPED_TRACE(n);
        const int32_t n_before = n;
        std::string trace = capture_unit6([&] { gaussjo(&n, nullptr, nullptr, nullptr, nullptr); });
        EXPECT_EQ(n, n_before);
        EXPECT_EQ(trace, gaussjo_trace_head + " " + std::to_string(n) +
                             "\n"
                             " YOUR Input-MATRIX - \n"
                             " B-Vector -\n"
                             "\n"
                             " FINAL Gauss-Jordan reduced MATRIX - \n"
                             " FINAL Gauss-Jordan INVERSE MATRIX - \n"
                             " xvec(i)=...\n"
                             "\n" +
                             gaussjo_trace_tail);
    }
}

// ((0, 1), (1, 0)) needs a row exchange, which the elimination never makes.
TEST_F(SubprogramTest, GaussjoZeroPivotGivesNaNsWithoutMessage) {
    int32_t n = 2;
    std::array<double, 4> a{0.0, 1.0, 1.0, 0.0}, ainv{};
    const std::array<double, 2> b{1.0, 2.0};
    std::array<double, 2> xvec{};
    std::string trace =
        capture_unit6([&] { gaussjo(&n, a.data(), ainv.data(), b.data(), xvec.data()); });
    for (double v : ainv) EXPECT_TRUE(std::isnan(v)) << v;
    for (double v : xvec) EXPECT_TRUE(std::isnan(v)) << v;

    // The number records are the layer's business; the texts and their count are not.
    std::vector<std::string> got = lines(trace);
    ASSERT_EQ(got.size(), 21u);
    const std::vector<std::pair<std::size_t, std::string>> texts{
        {5, " YOUR Input-MATRIX - "},
        {10, " FINAL Gauss-Jordan reduced MATRIX - "},
        {13, " FINAL Gauss-Jordan INVERSE MATRIX - "},
        {16, " xvec(i)=..."},
        {19, "   END Gauss-Jordan subroutine"}};
    for (const auto &[index, text] : texts) EXPECT_EQ(got[index], text) << "line " << index;
}

TEST_F(SubprogramTest, MatmultOfMatrixAndInverseIsExactlyTheUnitMatrix) {
    int32_t n = 2;
    const std::array<double, 4> a{1.0, 3.0, 2.0, 4.0};    // ((1, 2), (3, 4)) by rows
    const std::array<double, 4> b{-2.0, 1.5, 1.0, -0.5};  // ((-2, 1), (1.5, -0.5)) by rows
    const auto a_before = bits(a), b_before = bits(b);
    std::array<double, 4> c{nan, nan, nan, nan};
    std::string out = capture_unit6([&] { matmult(&n, &n, a.data(), b.data(), c.data()); });
    EXPECT_EQ(c, (std::array<double, 4>{1.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(bits(a), a_before);
    EXPECT_EQ(bits(b), b_before);
    EXPECT_EQ(out, " Matrix Multiplication\n");
}

// The leading dimension is nrow, and b is read only in its first ncol rows.
TEST_F(SubprogramTest, MatmultTakesTheLeadingDimensionFromNrow) {
    int32_t nrow = 3, ncol = 2;
    const std::array<double, 6> a{1.0, 2.0, 3.0, 4.0, 5.0, 6.0};   // ((1, 4), (2, 5), (3, 6))
    const std::array<double, 6> b{1.0, 10.0, nan, 0.0, 1.0, nan};  // ((1, 0), (10, 1), unread)
    std::array<double, 6> c{};
    capture_unit6([&] { matmult(&nrow, &ncol, a.data(), b.data(), c.data()); });
    EXPECT_EQ(c, (std::array<double, 6>{41.0, 52.0, 63.0, 4.0, 5.0, 6.0}));
    EXPECT_EQ(nrow, 3);
    EXPECT_EQ(ncol, 2);
}

// Each sum runs over ascending k, and each product is rounded before it is added: c(1,1)
// is 1 when summed the other way round, c(2,2) is 2^-54 when 0.1*10 is fused with -1.
TEST_F(SubprogramTest, MatmultRoundsEachProductAndSumsInAscendingOrder) {
    int32_t n = 3;
    // a = ((1, 1, 1), (-1, 0.1, 0), (0, 0, 0)), b = ((1, 1, 0), (1e16, 10, 0), (-1e16, 0, 0))
    const std::array<double, 9> a{1.0, -1.0, 0.0, 1.0, 0.1, 0.0, 1.0, 0.0, 0.0};
    const std::array<double, 9> b{1.0, 1e16, -1e16, 1.0, 10.0, 0.0, 0.0, 0.0, 0.0};
    std::array<double, 9> c{};
    capture_unit6([&] { matmult(&n, &n, a.data(), b.data(), c.data()); });
    // c = ((0, 11, 0), (999999999999999, 0, 0), (0, 0, 0)) by rows
    EXPECT_EQ(c, (std::array<double, 9>{0.0, 999999999999999.0, 0.0, 11.0, 0.0, 0.0, 0.0, 0.0,
                                        0.0}));
}

TEST_F(SubprogramTest, MatmultWithAnEmptyDimensionWritesOnlyTheHeading) {
    const std::array<std::pair<int32_t, int32_t>, 3> cases{{{0, 2}, {2, 0}, {-1, -1}}};
    for (auto [nrow, ncol] : cases) {
        SCOPED_TRACE(testing::Message() << nrow << " x " << ncol);
        std::string out = capture_unit6([&] { matmult(&nrow, &ncol, nullptr, nullptr, nullptr); });
        EXPECT_EQ(out, " Matrix Multiplication\n");
    }
}

}  // namespace
