// Matrices, vectors, points and transforms. Expected values are hand calculations.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/Matrix.h"
#include "core/Point4.h"

namespace {

// Pins down the numeric contract of the matrix, vector, point and transform classes, edge cases
// included. Two helpers carry the matrix tests: one fills a matrix row by row from a flat list,
// the other compares a result with such a list. The handle tests go through storage first (zero
// fill, spare cell, copy, move, reuse) and then arithmetic, determinant and inverse, which rely on
// it. Indices start at 1 throughout. No test depends on another.
CMatrixHandle Make(int rows, int columns, std::initializer_list<double> cells) {
    CMatrixHandle m(rows, columns);
    auto it = cells.begin();
    // The list is read row by row and its end is not checked, so it must hold at least rows times
    // columns numbers.
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j) m(i, j) = *it++;
    return m;
}

void ExpectMatrix(const CMatrixHandle& m, int rows, int columns, std::initializer_list<double> cells) {
    // The sizes come first because a wrong one would walk past the end of the list. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(m.Rows(), rows);
    ASSERT_EQ(m.Columns(), columns);
    auto it = cells.begin();
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j) EXPECT_NEAR(m(i, j), *it++, 1e-14) << "(" << i << "," << j << ")";
}

TEST(MatrixHandle, NewMatrixIsZeroAndOutsideReadsTheSpareCell) {
    CMatrixHandle m(3, 2);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_EQ(m(i, j), 0.0);
    EXPECT_EQ(m(4, 1), -1.0);
    EXPECT_EQ(m(1, 0), -1.0);
    EXPECT_EQ(m(1, 3), -1.0);
    m(0, 0) = 5.0;  // lands on the spare cell and is lost at the next access
    EXPECT_EQ(m(0, 0), -1.0);
    EXPECT_EQ(m(1, 1), 0.0);

    CMatrixHandle d;
    EXPECT_EQ(d.Rows(), 1);
    EXPECT_EQ(d(1, 1), 0.0);
}

TEST(MatrixHandle, CopiesAreDeepAndSelfAssignmentKeepsTheMatrix) {
    CMatrixHandle a = Make(2, 2, {1, 2, 3, 4});
    CMatrixHandle b(a);
    CMatrixHandle c;
    c = a;
    a(1, 1) = 9.0;
    EXPECT_EQ(b(1, 1), 1.0);
    EXPECT_EQ(c(1, 1), 1.0);
    // Going through the address makes this a self-assignment that compilers do not warn about as
    // they may for a plain c = c.
    c = *&c;
    ExpectMatrix(c, 2, 2, {1, 2, 3, 4});
}

// Small tables come from the heap, large ones (a mesh's coordinates or connectivity) are mappings of their
// own: on both sides of the size that separates them a new table is zero, a copy is deep, a table taken
// over leaves its source a valid table, and the cells outside read the spare cell.
TEST(MatrixHandle, SmallAndLargeTablesBehaveAlike) {
    // With 200000 rows the two columns of doubles take 3.2 MB, with 3 rows only 48 bytes.
    for (const int rows : {3, 200000}) {
        SCOPED_TRACE(rows);
        CMatrixHandle m(rows, 2);
        CIntMatrixHandle n(rows, 9);
        EXPECT_EQ(m(1, 1), 0.0);
        EXPECT_EQ(m(rows, 2), 0.0);
        EXPECT_EQ(n(rows, 9), 0);
        EXPECT_EQ(m(rows + 1, 1), -1.0);
        EXPECT_EQ(n(rows, 10), -1);
        m(rows, 2) = 7.5;
        n(rows, 9) = 11;
        CMatrixHandle copy(m);
        CIntMatrixHandle intCopy;
        intCopy = n;
        // The originals change after the copies are made, so storage shared between them would
        // show in the next checks.
        m(rows, 2) = 1.0;
        n(rows, 9) = 1;
        EXPECT_EQ(copy(rows, 2), 7.5);
        EXPECT_EQ(intCopy(rows, 9), 11);

        CMatrixHandle taken(std::move(copy));
        EXPECT_EQ(taken.Rows(), rows);
        EXPECT_EQ(taken(rows, 2), 7.5);
        // A matrix that was moved from becomes 1 x 1 and zero, the same state as a default one,
        // and can still be indexed.
        EXPECT_EQ(copy.Rows(), 1);
        EXPECT_EQ(copy(1, 1), 0.0);
        CIntMatrixHandle intTaken(2, 2);
        intTaken = std::move(intCopy);
        EXPECT_EQ(intTaken.Rows(), rows);
        EXPECT_EQ(intTaken(rows, 9), 11);
        // Move assignment exchanges the two tables, so the source ends with the 2 x 2 one instead
        // of a fresh 1 x 1.
        EXPECT_EQ(intCopy.Rows(), 2);  // what the target held
        m = CMatrixHandle(5, 5);
        EXPECT_EQ(m.Rows(), 5);
        EXPECT_EQ(m(5, 5), 0.0);

        CVector v(rows);
        EXPECT_EQ(v(rows), 0.0);
        v(rows) = 3.5;
        CVector vectorCopy(v), assigned(7);
        assigned = v;
        v(rows) = 1.0;
        EXPECT_EQ(vectorCopy(rows), 3.5);
        EXPECT_EQ(assigned.Count(), rows);
        EXPECT_EQ(assigned(rows), 3.5);
        CVector vectorTaken(std::move(vectorCopy));
        EXPECT_EQ(vectorTaken(rows), 3.5);
        // Unlike a matrix, a vector that was moved from is left with no entries at all.
        EXPECT_EQ(vectorCopy.Count(), 0);
        assigned = CVector(2);
        EXPECT_EQ(assigned.Count(), 2);
        EXPECT_EQ(assigned(2), 0.0);
    }
}

// A large table's block is kept for reuse when the table goes: the next table of the same size is zero
// all the same, whatever the last one held.
TEST(MatrixHandle, LargeTableMadeAfterOneOfItsSizeIsZero) {
    for (int round = 0; round < 3; ++round) {
        CMatrixHandle m(200000, 2);
        CIntMatrixHandle n(200000, 9);
        // This holds as many doubles as the 200000 x 2 matrix, so the two ask for the same amount
        // of cell storage.
        CVector v(400000);
        for (int i = 1; i <= 200000; i += 997) {
            ASSERT_EQ(m(i, 2), 0.0) << round << " " << i;
            ASSERT_EQ(n(i, 9), 0) << round << " " << i;
            ASSERT_EQ(v(2 * i), 0.0) << round << " " << i;
            // Each value written is nonzero, so a block handed on without clearing fails the
            // checks of the next round.
            m(i, 2) = 1.0 + i;
            n(i, 9) = i;
            v(2 * i) = -1.0;
        }
    }
}

TEST(MatrixHandle, ArithmeticReadsMissingCellsOfTheRightOperandAsMinusOne) {
    const CMatrixHandle a = Make(2, 2, {1, 2, 3, 4});
    // Only cell (1,1) exists on the right: 1 + 10 = 11, and the others add -1, as in 4 - 1 = 3.
    // The result takes the left operand's size.
    ExpectMatrix(a + Make(1, 1, {10}), 2, 2, {11, 1, 2, 3});
    ExpectMatrix(a * 2.0, 2, 2, {2, 4, 6, 8});
    // [[1,2],[3,4]] x [[5,6],[7,8]] = [[19,22],[43,50]]
    ExpectMatrix(a * Make(2, 2, {5, 6, 7, 8}), 2, 2, {19, 22, 43, 50});
    ExpectMatrix(Make(1, 3, {1, 2, 3}) * Make(3, 1, {4, 5, 6}), 1, 1, {32});
    CVector v(2);
    v(1) = 1.0;
    v(2) = -1.0;
    const CVector av = a * v;
    ASSERT_EQ(av.Count(), 2);
    // Row 1 gives 1*1 + 2*(-1) = -1 and row 2 gives 3 - 4 = -1.
    EXPECT_EQ(av(1), -1.0);
    EXPECT_EQ(av(2), -1.0);
}

TEST(MatrixHandle, DeterminantByOrder) {
    EXPECT_EQ(Make(1, 1, {7}).Determinant(), 7.0);
    EXPECT_EQ(Make(2, 2, {1, 2, 3, 4}).Determinant(), -2.0);
    // Along the first row: 1*(0 - 24) - 2*(0 - 20) + 3*(0 - 5) = -24 + 40 - 15 = 1.
    EXPECT_EQ(Make(3, 3, {1, 2, 3, 0, 1, 4, 5, 6, 0}).Determinant(), 1.0);
    EXPECT_EQ(CMatrixHandle(2, 3).Determinant(), 0.0);
    CMatrixHandle four(4, 4);
    for (int i = 1; i <= 4; ++i) four(i, i) = 2.0;
    // The diagonal multiplies out to 16, yet order 4 answers 0, as a matrix that is not square
    // does. A zero therefore does not prove a matrix singular.
    EXPECT_EQ(four.Determinant(), 0.0);
}

TEST(MatrixHandle, InverseByAdjugateAndUnchangedCopiesOtherwise) {
    ExpectMatrix(Make(2, 2, {2, 0, 0, 4}).Inverse(), 2, 2, {0.5, 0, 0, 0.25});
    // Cofactors of [[1,2,3],[0,1,4],[5,6,0]], determinant 1, transposed.
    ExpectMatrix(Make(3, 3, {1, 2, 3, 0, 1, 4, 5, 6, 0}).Inverse(), 3, 3,
                 {-24, 18, 5, 20, -15, -4, -5, 4, 1});
    // The determinant is 1*4 - 2*2 = 0. The caller gets the matrix back unchanged and no error, so
    // it has to check for itself whether an inverse exists.
    ExpectMatrix(Make(2, 2, {1, 2, 2, 4}).Inverse(), 2, 2, {1, 2, 2, 4});
    // Order 1 is not inverted either: the result is 4, not 0.25.
    ExpectMatrix(Make(1, 1, {4}).Inverse(), 1, 1, {4});
    CMatrixHandle four(4, 4);
    four(1, 1) = 3.0;
    ExpectMatrix(four.Inverse(), 4, 4, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // A general 3 x 3: the inverse times the matrix is the identity.
    const CMatrixHandle g = Make(3, 3, {4, -2, 1, 3, 6, -4, 2, 1, 8});
    ExpectMatrix(g.Inverse() * g, 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1});
}

TEST(IntHandles, ZeroFilledWithSpareCellOutside) {
    CIntVectorHandle list(4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(list(i), 0);
    EXPECT_EQ(list(5), -1);
    EXPECT_EQ(list(0), -1);
    list(2) = 8;
    CIntVectorHandle copy;
    copy = list;
    list(2) = 1;
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy(2), 8);

    CIntMatrixHandle table(2, 3);
    table(2, 3) = 6;
    EXPECT_EQ(table(2, 3), 6);
    EXPECT_EQ(table(3, 1), -1);
    table(3, 1) = 4;
    EXPECT_EQ(table(3, 1), -1);
    CIntMatrixHandle other(table);
    EXPECT_EQ(other(2, 3), 6);
}

TEST(Vector, NormKinds) {
    CVector v(2);
    v(1) = 3.0;
    v(2) = -4.0;
    // Kinds 1 to 3 all give the Euclidean length, sqrt(9 + 16) = 5, while kind 4 gives the largest
    // absolute value.
    for (int kind : {1, 2, 3}) EXPECT_EQ(v.Norm(kind), 5.0) << kind;
    EXPECT_EQ(v.Norm(4), 4.0);
    CVector w(3);
    w(1) = 1.0;
    w(2) = -7.0;
    w(3) = 2.0;
    EXPECT_EQ(w.Norm(4), 7.0);
    EXPECT_EQ(CVector().Norm(1), 0.0);
    EXPECT_EQ(CVector().Norm(4), 0.0);
    // A NaN anywhere, also before larger entries, is not hidden: a diverged solver sees it.
    CVector nan(3);
    nan(1) = std::nan("");
    nan(2) = 5.0;
    nan(3) = -9.0;
    EXPECT_TRUE(std::isnan(nan.Norm(1)));
    // Comparisons with NaN are false, so a running maximum that tested only for greater would skip
    // it and answer 9.
    EXPECT_TRUE(std::isnan(nan.Norm(4)));
}

TEST(Vector, AssignmentReallocatesOnlyWhenCountsDiffer) {
    CVector three(3), other(3), five(5);
    other(2) = 2.5;
    const double* before = three.Data();
    three = other;
    // With equal counts the entries are copied into the existing buffer, so a pointer taken from
    // Data() earlier still points at the vector's entries.
    EXPECT_EQ(three.Data(), before);
    EXPECT_EQ(three(2), 2.5);
    five = other;
    EXPECT_EQ(five.Count(), 3);
    EXPECT_EQ(five(2), 2.5);
    five = CVector();
    EXPECT_EQ(five.Count(), 0);
    EXPECT_EQ(five.Data(), nullptr);
    const CVector copyOfEmpty(five);
    EXPECT_EQ(copyOfEmpty.Count(), 0);

    const CVector sum = other + other, difference = other - other;
    EXPECT_EQ(sum(2), 5.0);
    EXPECT_EQ(difference(2), 0.0);
}

TEST(Point4, ArithmeticKeepsWAtOne) {
    CPoint4 a(1, 2, 3), b(4, 5, 6);
    // Both w differ from 1, so a sum that carried them along would show 5 and not 1.
    a.w = 7.0;
    b.w = -2.0;
    for (const CPoint4& p : {a + b, a - b, a * 2.0, a / 2.0}) EXPECT_EQ(p.w, 1.0);
    CPoint4 c(1, 2, 3);
    c.w = 5.0;
    c += b;
    EXPECT_EQ(c.w, 1.0);
    EXPECT_EQ(c.x, 5.0);
    // The w parts stay out of the product; with 7*(-2) added it would be 18.
    EXPECT_EQ(a.Dot(b), 32.0);  // 4 + 10 + 18
    const CPoint4 cross = CPoint4(1, 0, 0).Cross(CPoint4(0, 1, 0));
    EXPECT_EQ(cross.z, 1.0);
    EXPECT_EQ(CPoint4(3, 4, 0).Length(), 5.0);
    CPoint4 n(0, 3, 4);
    n.Normalize();
    EXPECT_DOUBLE_EQ(n.y, 0.6);
    CPoint4 zero;
    // The length is 0 and there is no guard, so 0/0 leaves NaN. Callers must rule out a zero
    // vector beforehand.
    zero.Normalize();
    EXPECT_TRUE(std::isnan(zero.x));
}

TEST(Matrix4, FourthColumnTranslatesBecauseWEntersTheProduct) {
    CMatrix4 identity;
    const CPoint4 p = identity * CPoint4(1.5, -2, 3);
    EXPECT_EQ(p.x, 1.5);
    EXPECT_EQ(p.y, -2.0);
    EXPECT_EQ(p.z, 3.0);

    CMatrix4 move;
    move(1, 4) = 2;
    move(2, 4) = 3;
    move(3, 4) = 4;
    // The point's w is 1 from its constructor, so x becomes 1*1 + 2*1 = 3.
    const CPoint4 q = move * CPoint4(1, 1, 1);
    EXPECT_EQ(q.x, 3.0);
    EXPECT_EQ(q.y, 4.0);
    EXPECT_EQ(q.z, 5.0);
    EXPECT_EQ(q.w, 1.0);

    const CMatrix4 twice = move * move;
    // Translations add up when multiplied: 2 + 2 = 4.
    EXPECT_EQ(twice(1, 4), 4.0);
    EXPECT_EQ(move.Transpose()(4, 1), 2.0);
}

TEST(Matrix4, DegToRadUsesTheTwelveDigitPi) {
    EXPECT_NEAR(DegToRad(180.0), 3.14159265359, 1e-14);
    // The twelve-digit value lies about 2e-13 from M_PI, well outside the 1e-14 tolerance above,
    // so switching constants fails both checks.
    EXPECT_NE(DegToRad(180.0), M_PI);
}

}  // namespace
