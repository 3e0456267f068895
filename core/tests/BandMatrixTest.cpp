// The symmetric band matrix: storage rule, direct and iterative solvers, products. Expected numbers are
// hand calculations or come from a dense Gaussian elimination written here as an independent method.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/BandMatrix.h"
#include "platform/MessageBox.h"

namespace {

CVector MakeVector(std::initializer_list<double> values) {
    CVector v(static_cast<int>(values.size()));
    int i = 1;
    for (double value : values) v(i++) = value;
    return v;
}

// 2 on the diagonal, -1 beside it.
CBandMatrix Tridiagonal(int n) {
    CBandMatrix a(n, 2);
    for (int i = 1; i <= n; ++i) {
        a(i, i) = 2.0;
        if (i < n)
            a(i, i + 1) = -1.0;
    }
    return a;
}

// A deterministic symmetric band matrix with entries in [-1, 1] off the diagonal; the diagonal is 0.5
// plus dominance times the sum of the row's off-diagonal magnitudes.
CBandMatrix PseudoRandomBand(int n, int m, double dominance, std::uint32_t seed) {
    CBandMatrix a(n, m);
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    };
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= std::min(n, i + m - 1); ++j) a(i, j) = next();
    for (int i = 1; i <= n; ++i) {
        double sum = 0.0;
        for (int j = std::max(1, i - m + 1); j <= std::min(n, i + m - 1); ++j)
            if (j != i)
                sum += std::fabs(a(i, j));
        a(i, i) = dominance * sum + 0.5;
    }
    return a;
}

// Dense Gaussian elimination with partial pivoting: a second method for the expected solutions.
std::vector<double> DenseSolve(const CBandMatrix& a, const CVector& b) {
    const int n = a.Dimension();
    std::vector<std::vector<double>> m(n, std::vector<double>(n + 1));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) m[i][j] = a(i + 1, j + 1);
        m[i][n] = b(i + 1);
    }
    for (int c = 0; c < n; ++c) {
        int best = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(m[r][c]) > std::fabs(m[best][c]))
                best = r;
        std::swap(m[c], m[best]);
        for (int r = c + 1; r < n; ++r) {
            const double f = m[r][c] / m[c][c];
            for (int j = c; j <= n; ++j) m[r][j] -= f * m[c][j];
        }
    }
    std::vector<double> x(n);
    for (int i = n - 1; i >= 0; --i) {
        double s = m[i][n];
        for (int j = i + 1; j < n; ++j) s -= m[i][j] * x[j];
        x[i] = s / m[i][i];
    }
    return x;
}

double MaxAbs(const CVector& v) { return v.Norm(4); }

// ---------------------------------------------------------------------------------------------------
// Storage

TEST(BandMatrixStorage, CellsOutsideTheBandOrTheMatrixReadZeroAndLoseWrites) {
    CBandMatrix a(4, 2);
    a(1, 1) = 1.0;
    a(1, 2) = 2.0;
    EXPECT_EQ(a(2, 1), 2.0);  // one cell for (1,2) and (2,1)
    EXPECT_EQ(a.Diagonal(1)[0], 2.0);
    EXPECT_EQ(a(1, 3), 0.0);
    EXPECT_EQ(a(3, 1), 0.0);
    a(1, 3) = 5.0;
    for (auto [i, j] : {std::pair{1, 3}, {3, 1}, {0, 0}, {5, 5}, {0, 1}, {4, 5}, {-3, -3}}) {
        a(i, j) = 7.0;
        EXPECT_EQ(a(i, j), 0.0) << i << "," << j;
        EXPECT_EQ(static_cast<const CBandMatrix&>(a)(i, j), 0.0) << i << "," << j;
    }
    // Nothing stored moved: the three diagonals are as written.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            const double expected = (i == 1 && j == 1) ? 1.0 : ((i + j == 3) ? 2.0 : 0.0);
            EXPECT_EQ(a(i, j), expected) << i << "," << j;
        }
    EXPECT_EQ(a.Diagonal(2), nullptr);
}

TEST(BandMatrixStorage, DefaultIsOneByOneZero) {
    CBandMatrix a;
    EXPECT_EQ(a.Dimension(), 1);
    EXPECT_EQ(a.Diagonals(), 1);
    EXPECT_EQ(a(1, 1), 0.0);
    EXPECT_EQ(a.IsOK(), 1);
}

TEST(BandMatrixStorage, AssignmentKeepsStorageForSameShapeAndTakesOtherShape) {
    CBandMatrix source = Tridiagonal(4);
    CBandMatrix same(4, 2);
    const double* before = same.Diagonal(0);
    same = source;
    EXPECT_EQ(same.Diagonal(0), before);
    EXPECT_EQ(same(2, 3), -1.0);
    EXPECT_EQ(same(4, 4), 2.0);

    CBandMatrix other(7, 3);
    other = source;
    EXPECT_EQ(other.Dimension(), 4);
    EXPECT_EQ(other.Diagonals(), 2);
    EXPECT_EQ(other(3, 2), -1.0);

    CBandMatrix copy(source);  // deep: changing the copy leaves the source
    copy(1, 1) = 9.0;
    EXPECT_EQ(source(1, 1), 2.0);

    source.Resize(3, 3, true);
    EXPECT_EQ(source.Dimension(), 3);
    EXPECT_EQ(source.Diagonals(), 3);
    EXPECT_EQ(source(1, 3), 0.0);
    source.Free();  // a freed matrix has no cells, and accessing one is harmless
    EXPECT_EQ(source.Dimension(), 0);
    EXPECT_EQ(source(1, 1), 0.0);
}

TEST(BandMatrixStorage, MoreDiagonalsThanRowsIsHarmless) {
    CBandMatrix a(2, 5);
    a(1, 2) = 3.0;
    a(1, 1) = a(2, 2) = 1.0;
    EXPECT_EQ(a(2, 1), 3.0);
    CVector x = a.Multiply(MakeVector({1.0, 1.0}));
    EXPECT_EQ(x(1), 4.0);
    EXPECT_EQ(x(2), 4.0);
}

TEST(BandMatrixStorage, DegenerateShapesNeitherCrashNorPretend) {
    platform::ScriptedMessageBox boxes;
    CBandMatrix empty(0, 3);
    CVector x;
    EXPECT_TRUE(empty.Solve(CVector(), x));  // nothing to solve
    EXPECT_EQ(empty(1, 1), 0.0);

    CBandMatrix noDiagonals(3, 0);  // every cell is outside the band: the zero matrix
    noDiagonals(2, 2) = 4.0;
    EXPECT_EQ(noDiagonals(2, 2), 0.0);
    const CVector b = MakeVector({1, 2, 3});
    EXPECT_EQ(MaxAbs(noDiagonals.Multiply(b)), 0.0);
    EXPECT_FALSE(noDiagonals.Solve(b, x));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Matriz Singular\nRango: 1\nDimension: 3\nBanda: 0");
    int iter = 0;
    double err = 0.0;
    EXPECT_FALSE(noDiagonals.SolveBiCG(b, x, iter, err, 1, 1e-9, 10));
}

// Small bands keep a block per diagonal, large ones (here 40,000 x 40: 12.8 MB) take storage that is
// zero until written; both must read, copy, assign and zero alike. Expected products are formed cell by
// cell from the const accessor, a second path to the same numbers.
class BandMatrixShapes : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(BandMatrixShapes, FreshCopiedAssignedAndZeroedBandsHoldWhatWasWritten) {
    // Plain names: Clang 14 does not let the lambda below capture structured bindings.
    const int n = GetParam().first;
    const int m = GetParam().second;
    const int far = m - 1;  // the outermost diagonal, far from the main one in memory
    CVector x(n);
    for (int i = 1; i <= n; ++i) x(i) = 1.0 + (i % 7);
    auto expectProduct = [&](const CBandMatrix& a, const char* step) {
        SCOPED_TRACE(step);
        const CVector r = a.Multiply(x);
        for (int i : {1, 2, far, far + 1, n / 2, n - far, n}) {
            double s = 0.0;
            for (int j = std::max(1, i - far); j <= std::min(n, i + far); ++j) s += a(i, j) * x(j);
            EXPECT_EQ(r(i), s) << i;
        }
    };

    CBandMatrix a(n, m);
    const CBandMatrix& fresh = a;
    for (int k = 0; k < m; ++k) EXPECT_EQ(fresh.Diagonal(k)[n - k - 1], 0.0) << k;
    EXPECT_EQ(MaxAbs(a.Multiply(x)), 0.0);

    for (int i = 1; i <= n; ++i) {
        a(i, i) = 4.0;
        if (i + far <= n)
            a(i, i + far) = -1.0;
    }
    expectProduct(a, "written");
    const CBandMatrix copy(a);
    EXPECT_EQ(copy(n - far, n), -1.0);
    EXPECT_EQ(copy(n / 2, n / 2 + 1), 0.0);
    expectProduct(copy, "copy");

    // Assigned over a matrix of the same shape whose outer diagonal held something: the source's
    // zero diagonal must come out zero.
    CBandMatrix mainOnly(n, m);
    for (int i = 1; i <= n; ++i) mainOnly(i, i) = 2.0;
    CBandMatrix target(copy);
    target.Multiply(x);  // the diagonals' states are now known
    target = mainOnly;
    EXPECT_EQ(target(1, 1 + far), 0.0);
    EXPECT_EQ(target(n, n), 2.0);
    expectProduct(target, "assigned");

    a.Zero();
    EXPECT_EQ(a(n - far, n), 0.0);
    a(3, 3 + far) = 5.0;
    a(1, 1) = 1.0;
    expectProduct(a, "zeroed and written");
    ASSERT_TRUE(a.Resize(n, m, true));
    EXPECT_EQ(a(3, 3 + far), 0.0);
    EXPECT_EQ(MaxAbs(a.Multiply(x)), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BandMatrixShapes, testing::Values(std::pair{300, 12}, std::pair{40000, 40}));

// ---------------------------------------------------------------------------------------------------
// Direct solver

TEST(BandMatrixSolve, TridiagonalOfFiveSolvesToOnesAndLeavesTheRightHandSide) {
    // A (1,...,1) = (2-1, -1+2-1, ..., -1+2) = (1,0,0,0,1) by hand.
    CBandMatrix a = Tridiagonal(5);
    const CVector b = MakeVector({1, 0, 0, 0, 1});
    CVector bCopy(b);
    CVector x;
    ASSERT_TRUE(a.Solve(bCopy, x));
    ASSERT_EQ(x.Count(), 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(x(i), 1.0, 1e-12);
        EXPECT_EQ(bCopy(i), b(i));
    }
    EXPECT_EQ(a.IsOK(), 1);
    // Solving in place (x the same vector as b) gives the same.
    ASSERT_TRUE(a.Solve(bCopy, bCopy));
    EXPECT_NEAR(bCopy(3), 1.0, 1e-12);
}

TEST(BandMatrixSolve, FactorHoldsDOnTheDiagonalAndLBelow) {
    // A = [[4,2,0],[2,5,3],[0,3,10]] by hand: d1 = 4, l21 = 2/4 = 0.5, d2 = 5 - 0.5*2 = 4,
    // l32 = 3/4 = 0.75, d3 = 10 - 0.75*3 = 7.75.
    CBandMatrix a(3, 2);
    a(1, 1) = 4;
    a(1, 2) = 2;
    a(2, 2) = 5;
    a(2, 3) = 3;
    a(3, 3) = 10;
    CBandMatrix f;
    ASSERT_TRUE(a.FactorLDLt(f));
    EXPECT_EQ(f.Dimension(), 3);
    EXPECT_EQ(f.Diagonals(), 2);
    EXPECT_DOUBLE_EQ(f(1, 1), 4.0);
    EXPECT_DOUBLE_EQ(f(2, 1), 0.5);
    EXPECT_DOUBLE_EQ(f(2, 2), 4.0);
    EXPECT_DOUBLE_EQ(f(3, 2), 0.75);
    EXPECT_DOUBLE_EQ(f(3, 3), 7.75);
    // The steps one by one on b = A (1,2,3) = (8, 21, 36): forward y = (8, 17, 23.25),
    // divided (2, 4.25, 3), backward (1, 2, 3).
    CVector y = MakeVector({8, 21, 36});
    CVector forward = CBandMatrix::ForwardSubstitute(f, y);
    EXPECT_DOUBLE_EQ(y(2), 17.0);
    EXPECT_DOUBLE_EQ(forward(3), 23.25);
    CBandMatrix::DivideByDiagonal(f, y);
    EXPECT_DOUBLE_EQ(y(2), 4.25);
    CBandMatrix::BackSubstitute(f, y);
    EXPECT_DOUBLE_EQ(y(1), 1.0);
    EXPECT_DOUBLE_EQ(y(2), 2.0);
    EXPECT_DOUBLE_EQ(y(3), 3.0);
}

struct SolveCase {
    const char* name;
    CBandMatrix a;
    CVector b;
    std::vector<double> expected;  // empty: use the dense elimination
};

std::vector<SolveCase> SolveCases() {
    std::vector<SolveCase> cases;
    CBandMatrix one(1, 1);
    one(1, 1) = 5.0;
    cases.push_back({"oneByOne", one, MakeVector({10.0}), {2.0}});  // 10 / 5
    CBandMatrix indefinite(2, 1);
    indefinite(1, 1) = 1.0;
    indefinite(2, 2) = -2.0;
    cases.push_back({"indefiniteDiagonal", indefinite, MakeVector({3.0, 4.0}), {3.0, -2.0}});
    CBandMatrix coupledIndefinite(2, 2);  // [[1,1],[1,0]] x = (2,1): x2 = 1, x1 = 1 by hand
    coupledIndefinite(1, 1) = 1.0;
    coupledIndefinite(1, 2) = 1.0;
    cases.push_back({"zeroDiagonalNonZeroPivot", coupledIndefinite, MakeVector({2.0, 1.0}), {1.0, 1.0}});
    // Scaled down to 1e-300: every pivot is tiny in absolute terms but not relative to its diagonal.
    CBandMatrix tiny = Tridiagonal(5);
    for (int i = 1; i <= 5; ++i)
        for (int j = i; j <= std::min(5, i + 1); ++j) tiny(i, j) *= 1e-300;
    cases.push_back({"scaledTo1e-300", tiny, MakeVector({1e-300, 0, 0, 0, 1e-300}), {1, 1, 1, 1, 1}});
    for (auto [n, m] : {std::pair{40, 6}, {25, 25}, {30, 40}, {60, 1}}) {
        CBandMatrix a = PseudoRandomBand(n, m, 1.1, static_cast<std::uint32_t>(n * 100 + m));
        CVector b(n);
        for (int i = 1; i <= n; ++i) b(i) = std::sin(0.7 * i) + 0.1 * i;
        cases.push_back({"pseudoRandom", a, b, {}});
    }
    return cases;
}

TEST(BandMatrixSolve, AgreesWithHandValuesAndDenseElimination) {
    platform::ScriptedMessageBox boxes;
    for (SolveCase& c : SolveCases()) {
        SCOPED_TRACE(c.name + std::string(" n=") + std::to_string(c.a.Dimension()) +
                     " m=" + std::to_string(c.a.Diagonals()));
        const std::vector<double> expected = c.expected.empty() ? DenseSolve(c.a, c.b) : c.expected;
        CVector x;
        ASSERT_TRUE(c.a.Solve(c.b, x));
        ASSERT_EQ(x.Count(), c.a.Dimension());
        for (int i = 1; i <= x.Count(); ++i)
            EXPECT_NEAR(x(i), expected[i - 1], 1e-12 * (1.0 + std::fabs(expected[i - 1]))) << i;
    }
    EXPECT_TRUE(boxes.asked().empty());
}

TEST(BandMatrixSolve, ZeroPivotInRowThreeShowsMessageAndReportsFailure) {
    // Row 3 has a zero diagonal and no coupling to rows 1 and 2 (nor 4): its pivot is exactly 0.
    CBandMatrix a(5, 2);
    a(1, 1) = a(2, 2) = a(4, 4) = a(5, 5) = 2.0;
    a(1, 2) = a(4, 5) = -1.0;
    const CVector b = MakeVector({1, 2, 3, 4, 5});
    CVector bCopy(b);
    CVector x = MakeVector({9, 9, 9, 9, 9});
    platform::ScriptedMessageBox boxes;
    EXPECT_FALSE(a.Solve(bCopy, x));
    EXPECT_EQ(a.IsOK(), 0);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], "Matriz Singular\nRango: 3\nDimension: 5\nBanda: 2");
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(x(i), 9.0);  // the caller's vector is not overwritten with b or a partial result
        EXPECT_EQ(bCopy(i), b(i));
    }
    // The next successful solve sets the flag again.
    a(3, 3) = 1.0;
    EXPECT_TRUE(a.Solve(bCopy, x));
    EXPECT_EQ(a.IsOK(), 1);
    EXPECT_NEAR(x(3), 3.0, 1e-15);
}

TEST(BandMatrixSolve, PivotTinyRelativeToItsDiagonalIsZero) {
    struct Case {
        const char* name;
        CBandMatrix a;
        int row;
    };
    std::vector<Case> cases;
    // [[1,1],[1,1+2^-50]]: second pivot 2^-50 ~ 8.9e-16 of a diagonal of 1, below the tolerance 1e-12.
    CBandMatrix nearlySingular(2, 2);
    nearlySingular(1, 1) = nearlySingular(1, 2) = 1.0;
    nearlySingular(2, 2) = 1.0 + std::ldexp(1.0, -50);
    cases.push_back({"nearlySingular", nearlySingular, 2});
    // A chain of conductances without any fixed end: the rows sum to zero, so the matrix is singular and
    // the last pivot is 0 up to rounding.
    const double c[] = {0.1, 0.3, 0.7, 1.1, 1.3};
    CBandMatrix floating(6, 2);
    for (int e = 0; e < 5; ++e) {
        floating(e + 1, e + 1) += c[e];
        floating(e + 2, e + 2) += c[e];
        floating(e + 1, e + 2) -= c[e];
    }
    cases.push_back({"floatingChain", floating, 6});
    CBandMatrix withNaN = Tridiagonal(3);
    withNaN(2, 2) = std::numeric_limits<double>::quiet_NaN();
    cases.push_back({"notANumber", withNaN, 2});

    for (Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::ScriptedMessageBox boxes;
        CVector x;
        EXPECT_FALSE(k.a.Solve(CVector(k.a.Dimension()), x));
        EXPECT_EQ(x.Count(), 0);
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(boxes.texts()[0], "Matriz Singular\nRango: " + std::to_string(k.row) +
                                        "\nDimension: " + std::to_string(k.a.Dimension()) + "\nBanda: 2");
    }
}

TEST(BandMatrixSolve, WrongSizeRightHandSideFailsQuietly) {
    CBandMatrix a = Tridiagonal(3);
    CVector x = MakeVector({4.0});
    platform::ScriptedMessageBox boxes;
    EXPECT_FALSE(a.Solve(MakeVector({1.0, 2.0}), x));
    EXPECT_EQ(x.Count(), 1);
    EXPECT_TRUE(boxes.asked().empty());
}

// ---------------------------------------------------------------------------------------------------
// Products and preconditioner

TEST(BandMatrixProduct, MatchesTheDenseProduct) {
    // [[4,2,1],[2,5,3],[1,3,10]] (1,-1,2) = (4, 3, 18) by hand.
    CBandMatrix a(3, 3);
    a(1, 1) = 4;
    a(1, 2) = 2;
    a(1, 3) = 1;
    a(2, 2) = 5;
    a(2, 3) = 3;
    a(3, 3) = 10;
    const CVector x = MakeVector({1, -1, 2});
    CVector r = a.Multiply(x);
    EXPECT_EQ(r(1), 4.0);
    EXPECT_EQ(r(2), 3.0);
    EXPECT_EQ(r(3), 18.0);

    CVector inPlace(x);
    ASSERT_TRUE(a.MultiplyInto(inPlace, inPlace));
    EXPECT_EQ(inPlace(3), 18.0);
    CVector wrong(2);
    EXPECT_FALSE(a.MultiplyInto(x, wrong));
    EXPECT_EQ(a.Multiply(wrong).Count(), 3);
}

TEST(BandMatrixProduct, SeesEveryWayADiagonalCanChangeAfterAProduct) {
    // A wide band (m = 8) with couplings only on diagonal 5, the shape of a row-numbered grid; after
    // each product a change in a diagonal that was all zeros must show in the next one.
    const int n = 2000;  // longer than one block of the product
    CBandMatrix a(n, 8);
    for (int i = 1; i <= n; ++i) {
        a(i, i) = 1.0;
        if (i + 5 <= n)
            a(i, i + 5) = 2.0;
    }
    CVector x(n);
    for (int i = 1; i <= n; ++i) x(i) = i;
    auto dense = [&](int i) {
        double s = 0.0;
        for (int j = std::max(1, i - 7); j <= std::min(n, i + 7); ++j)
            s += static_cast<const CBandMatrix&>(a)(i, j) * x(j);
        return s;
    };
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        CVector r = a.Multiply(x);
        for (int i : {1, 2, 6, 1000, 1024, 1025, n - 5, n}) EXPECT_EQ(r(i), dense(i)) << i;
    };
    check("diagonal 5 only");
    a(1000, 1003) = 0.5;
    check("operator()");
    a.MutableDiagonal(7)[1500] = -1.0;
    check("MutableDiagonal");
    CBandMatrix b(n, 8);
    b.Zero();
    b(10, 11) = 4.0;
    b(10, 10) = 1.0;
    a = b;
    check("assignment");
    CBandMatrix c = Tridiagonal(n);
    const double* table[8] = {c.Diagonal(0), c.Diagonal(1), b.Diagonal(2), b.Diagonal(3),
                              b.Diagonal(4), b.Diagonal(5), b.Diagonal(6), b.Diagonal(7)};
    a.CopyDiagonals(table);
    check("CopyDiagonals");
    a.Zero();
    check("Zero");
}

TEST(BandMatrixProduct, PreconditionerPassesEntriesWithZeroDiagonal) {
    CBandMatrix a(3, 2);
    a(1, 1) = 4.0;
    a(3, 3) = -0.5;
    a(1, 2) = 7.0;  // off-diagonal entries play no part
    CVector z;
    ASSERT_TRUE(a.PreconditionDiagonal(MakeVector({2.0, 3.0, 1.0}), z));
    ASSERT_EQ(z.Count(), 3);
    EXPECT_EQ(z(1), 0.5);
    EXPECT_EQ(z(2), 3.0);
    EXPECT_EQ(z(3), -2.0);
}

// ---------------------------------------------------------------------------------------------------
// Iterative solver

TEST(BandMatrixBiCG, DiagonalMatrixConvergesInOneIteration) {
    CBandMatrix a(4, 3);  // band of three diagonals, only the main one used
    const double diagonal[] = {2.0, -4.0, 0.5, 8.0};
    for (int i = 1; i <= 4; ++i) a(i, i) = diagonal[i - 1];
    const CVector b = MakeVector({1, 2, 3, 4});
    CVector x(4);
    int iter = -1;
    double err = -1.0;
    EXPECT_TRUE(a.SolveBiCG(b, x, iter, err, 1, 1e-9, 100));
    EXPECT_EQ(iter, 1);
    EXPECT_LE(err, 1e-9);
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(x(i), b(i) / diagonal[i - 1], 1e-15) << i;
}

struct BiCGCase {
    const char* name;
    CBandMatrix a;
};

class BandMatrixBiCGKinds : public ::testing::TestWithParam<int> {};

TEST_P(BandMatrixBiCGKinds, AgreesWithTheDirectSolve) {
    const int kind = GetParam();
    std::vector<BiCGCase> cases;
    cases.push_back({"tridiagonal50", Tridiagonal(50)});
    cases.push_back({"pseudoRandom80x9", PseudoRandomBand(80, 9, 1.05, 7)});
    cases.push_back({"weakDominance", PseudoRandomBand(60, 4, 0.6, 11)});
    CBandMatrix indefinite = Tridiagonal(30);
    for (int i = 16; i <= 30; ++i) indefinite(i, i) = -3.0;
    cases.push_back({"indefinite", indefinite});

    for (BiCGCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = c.a.Dimension();
        CVector b(n);
        for (int i = 1; i <= n; ++i) b(i) = std::cos(0.3 * i) + 0.5;
        const CVector bBefore(b);
        CVector direct;
        ASSERT_TRUE(c.a.Solve(b, direct));

        CVector x;  // no start value: starts from zeros
        int iter = 0;
        double err = 0.0;
        ASSERT_TRUE(c.a.SolveBiCG(b, x, iter, err, kind, 1e-13, std::max(1000, 10 * n)));
        EXPECT_LE(err, 1e-13);
        EXPECT_GE(iter, 1);
        ASSERT_EQ(x.Count(), n);
        EXPECT_LT(MaxAbs(x - direct), 1e-8 * MaxAbs(direct));
        EXPECT_EQ(MaxAbs(b - bBefore), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(NormKinds, BandMatrixBiCGKinds, ::testing::Values(1, 2, 3, 4));

// Textbook preconditioned biconjugate gradients with its shadow sequence (rr, pp, zz updated with
// A^T, here A itself), from a zero start, for a fixed number of steps: the second method the solver's
// iterates are held to on a symmetric matrix.
struct ShadowResult {
    std::vector<double> x;
    double err;  // |r| / |b| of the recurred residual
};

ShadowResult ShadowBiCG(const CBandMatrix& a, const CVector& b, int steps) {
    const int n = a.Dimension();
    CVector x(n);
    CVector r(b), rr(b), z, zz, p(n), pp(n);
    a.PreconditionDiagonal(r, z);
    a.PreconditionDiagonal(rr, zz);
    double bkden = 1.0;
    for (int it = 1; it <= steps; ++it) {
        double bknum = 0.0;
        for (int j = 1; j <= n; ++j) bknum += z(j) * rr(j);
        const double bk = it == 1 ? 0.0 : bknum / bkden;
        for (int j = 1; j <= n; ++j) {
            p(j) = bk * p(j) + z(j);
            pp(j) = bk * pp(j) + zz(j);
        }
        bkden = bknum;
        const CVector ap = a.Multiply(p);
        const CVector atpp = a.Multiply(pp);
        double akden = 0.0;
        for (int j = 1; j <= n; ++j) akden += ap(j) * pp(j);
        const double ak = bknum / akden;
        for (int j = 1; j <= n; ++j) {
            x(j) += ak * p(j);
            r(j) -= ak * ap(j);
            rr(j) -= ak * atpp(j);
        }
        a.PreconditionDiagonal(r, z);
        a.PreconditionDiagonal(rr, zz);
    }
    double rr2 = 0.0, bb = 0.0;
    for (int j = 1; j <= n; ++j) {
        rr2 += r(j) * r(j);
        bb += b(j) * b(j);
    }
    return {std::vector<double>(x.Data(), x.Data() + n), std::sqrt(rr2 / bb)};
}

// The five-point Laplacian of a g x g grid with a prescribed first row (unit diagonal, no coupling):
// a two-dimensional field, which needs many more iterations than its size per side.
CBandMatrix GridLaplacian(int g) {
    CBandMatrix a(g * g, g + 1);
    for (int i = 1; i <= g * g; ++i) {
        a(i, i) = 4.0;
        if (i % g != 0)
            a(i, i + 1) = -1.0;
        if (i + g <= g * g)
            a(i, i + g) = -1.0;
    }
    return a;
}

TEST(BandMatrixBiCG, IteratesMatchTheShadowSequenceMethod) {
    struct Case {
        const char* name;
        CBandMatrix a;
    };
    std::vector<Case> cases;
    cases.push_back({"grid12", GridLaplacian(12)});
    // 2025 equations: long enough for the sums to be split, with a tail of one beyond the blocks of four.
    cases.push_back({"grid45", GridLaplacian(45)});
    cases.push_back({"pseudoRandom80x9", PseudoRandomBand(80, 9, 1.05, 7)});
    CBandMatrix indefinite = Tridiagonal(30);
    for (int i = 16; i <= 30; ++i) indefinite(i, i) = -3.0;
    cases.push_back({"indefinite", indefinite});
    for (Case& c : cases) {
        const int n = c.a.Dimension();
        CVector b(n);
        for (int i = 1; i <= n; ++i) b(i) = std::cos(0.3 * i) + 0.5;
        for (int steps : {1, 2, 5, 17, 40}) {
            SCOPED_TRACE(testing::Message() << c.name << " after " << steps << " iterations");
            const std::vector<double> expected = ShadowBiCG(c.a, b, steps).x;
            CVector x;
            int iter = 0;
            double err = 0.0;
            // A tolerance of zero is never met: exactly steps iterations run (itmax + 1).
            c.a.SolveBiCG(b, x, iter, err, 1, 0.0, steps - 1);
            ASSERT_EQ(iter, steps);
            double scale = 0.0;
            for (double v : expected) scale = std::max(scale, std::fabs(v));
            for (int i = 1; i <= n; ++i) EXPECT_NEAR(x(i), expected[i - 1], 1e-12 * scale) << i;
        }
        // Run to convergence: the method's own residual first falls to the tolerance at the same step.
        CVector x;
        int iter = 0;
        double err = 0.0;
        ASSERT_TRUE(c.a.SolveBiCG(b, x, iter, err, 1, 1e-10, 1000)) << c.name;
        EXPECT_LE(ShadowBiCG(c.a, b, iter).err, 1e-10) << c.name;
        EXPECT_GT(ShadowBiCG(c.a, b, iter - 1).err, 1e-10) << c.name;
    }
}

TEST(BandMatrixBiCG, ZeroRightHandSideGivesZeroAtOnce) {
    CBandMatrix a = Tridiagonal(5);
    for (int kind = 1; kind <= 4; ++kind) {
        CVector x = MakeVector({1, 2, 3, 4, 5});  // start value that is not the solution
        int iter = -1;
        double err = -1.0;
        EXPECT_TRUE(a.SolveBiCG(CVector(5), x, iter, err, kind, 1e-9, 100)) << kind;
        EXPECT_EQ(iter, 0);
        EXPECT_EQ(err, 0.0);
        EXPECT_EQ(MaxAbs(x), 0.0);
    }
}

TEST(BandMatrixBiCG, NotANumberIsDivergence) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CBandMatrix a = Tridiagonal(6);
    CBandMatrix nanMatrix = Tridiagonal(6);
    nanMatrix(3, 4) = nan;
    CVector b = MakeVector({1, 0, 0, 0, 0, 1});
    CVector nanB(b);
    nanB(2) = nan;
    CVector nanStart(6);
    nanStart(5) = nan;
    struct Case {
        const char* name;
        const CBandMatrix& a;
        CVector b;
        CVector x;
    } cases[] = {{"matrix", nanMatrix, b, CVector(6)},
                 {"rightHandSide", a, nanB, CVector(6)},
                 {"startValue", a, b, nanStart}};
    for (Case& c : cases) {
        for (int kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind));
            CVector x(c.x);
            int iter = -1;
            double err = 0.0;
            EXPECT_FALSE(c.a.SolveBiCG(c.b, x, iter, err, kind, 1e-9, 100000));
            EXPECT_LE(iter, 1);  // stopped at once, not at the iteration limit
        }
    }
}

TEST(BandMatrixBiCG, BreakdownAndIterationLimitReportFailure) {
    CBandMatrix zero(4, 2);  // A p = 0: the step length divides by zero
    CVector x;
    int iter = 0;
    double err = 0.0;
    EXPECT_FALSE(zero.SolveBiCG(MakeVector({1, 1, 1, 1}), x, iter, err, 1, 1e-9, 1000));
    EXPECT_EQ(iter, 1);
    ASSERT_EQ(x.Count(), 4);
    EXPECT_EQ(MaxAbs(x), 0.0);  // no step was taken

    // The 1-D Laplacian of 200 unknowns needs far more than 3 iterations; itmax 2 runs 3.
    CBandMatrix a = Tridiagonal(200);
    CVector b(200);
    b(1) = 1.0;
    CVector y;
    EXPECT_FALSE(a.SolveBiCG(b, y, iter, err, 1, 1e-9, 2));
    EXPECT_EQ(iter, 3);
    EXPECT_GT(err, 1e-9);

    EXPECT_FALSE(a.SolveBiCG(b, y, iter, err, 5, 1e-9, 10));  // no such norm
    EXPECT_EQ(iter, 0);
    EXPECT_FALSE(a.SolveBiCG(MakeVector({1.0}), y, iter, err, 1, 1e-9, 10));
}

}  // namespace
