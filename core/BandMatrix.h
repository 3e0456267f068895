#pragma once
// CBandMatrix: the symmetric global conductivity matrix K, stored by diagonals, with a direct solver
// (root-free Cholesky, K = L D L^T, no pivoting) and a diagonally preconditioned biconjugate-gradient
// solver.
//
// Storage. n rows and columns; m stored diagonals: the main diagonal (k = 0) and the m-1 diagonals above
// it. Diagonal k is one block of n-k doubles. Entry (i, j), 1-based, with d = |i - j| < m is element
// min(i, j) of diagonal d, so (i, j) and (j, i) are the same cell and the matrix is symmetric by
// construction. Any other cell (outside the band, or with i or j outside 1..n) reads 0.0, and a write to
// it goes to a spare cell that the next such access resets: it is lost.
//
// Failures are return values: a zero pivot makes the direct solve return false (after the message
// "Matriz Singular\nRango: %d\nDimension: %d\nBanda: %d" in a box), and the iterative solver says
// whether it converged.
//
// The products skip the diagonals that hold only zeros: a finite-element matrix numbered row by row has
// a wide band of which only a few diagonals carry couplings. Which diagonals are zero is cached; new
// storage is zero without being written, and a diagonal never written since is known to be zero, so
// neither a product, nor zeroing, nor copying reads or writes it (a large band then costs memory only
// for the diagonals that hold something). A non-const access to a cell (operator(), MutableDiagonal,
// CopyDiagonals) marks the diagonal as possibly changed, and the next product looks at it again; so a
// reference or pointer obtained that way must not be kept for writing across a product, a Zero or a
// copy. The cache makes const members unsafe to call from two threads at once on the same matrix.
//
// Threads. The products of large matrices and the iterative solver's sweeps run on the core's threads
// (WorkerPool.h) in fixed blocks of rows; every sum over the rows (the solver's dot products and
// norms) is taken per block and the blocks added in order, so the iterates, their count and the
// result are the same bits on any number of threads. A system of one block (4096 rows) sums exactly
// as a single sweep does.
#include <vector>

#include "core/Matrix.h"

// True when pivot is 0.0 in the factorization's sense: its magnitude is at most the smallest normal
// double (2.2250738585072014e-308), or it is not a number.
bool IsZeroPivot(double pivot);

class CBandMatrix {
public:
    // Factorization pivots whose magnitude is at most this fraction of the diagonal entry they came from
    // are rounding residue of a singular matrix, not information.
    static constexpr double kRelativePivotTolerance = 1e-12;

    // A 1 x 1 zero matrix, as embedded in the problem model and the document before a problem is sized.
    CBandMatrix();
    // n rows, m stored diagonals (the half band width including the diagonal), all zero. Negative sizes
    // count as 0; diagonals at k >= n hold no entries.
    CBandMatrix(int n, int m);
    CBandMatrix(const CBandMatrix& other);
    CBandMatrix(CBandMatrix&& other) noexcept;
    // Same shape: copies the entries into the existing storage; other shape: takes the other's shape.
    CBandMatrix& operator=(const CBandMatrix& other);
    CBandMatrix& operator=(CBandMatrix&& other) noexcept;
    virtual ~CBandMatrix();

    // Storage management. Allocate (re)creates the table and the diagonals for the current n and m and
    // returns false when memory runs out; the matrix is then empty (n = m = 0) rather than half-built.
    // Resize frees and reallocates with the new shape, zeroing the entries only when zero is true (the
    // entries are unspecified otherwise, for a caller that overwrites them all at once).
    bool Allocate();
    void Free();
    void Zero();
    bool Resize(int n, int m, bool zero);
    // Copies n-k doubles into each diagonal k from a table of the same shape (m pointers).
    void CopyDiagonals(const double* const* table);

    int Dimension() const { return m_nDimension; }
    int Diagonals() const { return m_nDiagonals; }
    // Diagonal k (0-based, 0 = main), n-k entries, element i-1 is cell (i, i+k). nullptr for k outside
    // 0..m-1. The read-only table is for the views and dialogs that walk the stored band.
    const double* Diagonal(int k) const;
    // Writable diagonal k; marks it as possibly changed for the products.
    double* MutableDiagonal(int k);
    // True when diagonal k is known to hold only zeros without looking at it: it has not been written
    // since the storage was made, zeroed or last found zero. A caller that walks a column of the band
    // can skip such cells, leaving their pages untouched. False for a k outside 0..m-1.
    bool DiagonalKnownZero(int k) const {
        return k >= 0 && k < m_nDiagonals && m_DiagonalStates[static_cast<size_t>(k)] == DiagonalState::Zero;
    }

    // Cell (i, j), 1-based; outside the band or the matrix: the spare cell, reset to 0.0.
    double& operator()(int i, int j);
    double operator()(int i, int j) const;

    // 1 while the last direct solution found no zero pivot (set by Solve, cleared by FactorLDLt).
    int IsOK() const { return m_bOK; }

    // Direct solution of A x = b: the factorization of FactorLDLt, then y := L^-1 b, y := D^-1 y,
    // x := L^-T y, done on the factorization's working copy (no diagonal-stored factor is built). b is
    // never changed and may be the same object as x. On a zero pivot, or when b does not have n entries,
    // returns false and leaves x unchanged; true otherwise.
    bool Solve(const CVector& b, CVector& x);

    // Root-free Cholesky A = L D L^T: factor gets A's shape with D_i = L(i,i) on the main diagonal and
    // the unit lower triangular L below it. A pivot d_i is zero when IsZeroPivot(d_i), when it is not
    // finite, or when |d_i| <= kRelativePivotTolerance |A_ii|: the factorization then shows
    // "Matriz Singular\nRango: i\nDimension: n\nBanda: m" (MessageF), clears the ok flag, leaves a copy
    // of A in factor and returns false. A negative pivot is accepted (no test of definiteness).
    bool FactorLDLt(CBandMatrix& factor);

    // The substitutions on a factor of FactorLDLt, in place on y (n entries); each returns a copy of the
    // new y. Forward: y := L^-1 y. Diagonal: y_i := y_i / D_i. Backward: y := L^-T y.
    static CVector ForwardSubstitute(const CBandMatrix& factor, CVector& y);
    static CVector DivideByDiagonal(const CBandMatrix& factor, CVector& y);
    static CVector BackSubstitute(const CBandMatrix& factor, CVector& y);

    // r := A x; both must have n entries (false and r untouched otherwise). r may be x.
    bool MultiplyInto(const CVector& x, CVector& r) const;
    // A x as a new vector of n entries (zeros when x does not have n entries).
    CVector Multiply(const CVector& x) const;

    // The diagonal preconditioner: z_i := b_i / A_ii, or b_i where A_ii is exactly 0.0. z is resized to
    // n entries when needed; b must have n entries (false otherwise).
    bool PreconditionDiagonal(const CVector& b, CVector& z) const;

    // Preconditioned biconjugate gradients for A x = b, A standing for itself and its transpose.
    // x is the start value (zeros when it does not have n entries) and receives the last iterate; iter
    // the number of iterations run (at most itmax + 1); err the last error estimate, by kind:
    //   1: |r| / |b|                  2: |r| / |P^-1 b|   (P = diag(A); Euclidean norms)
    //   3: estimate of |x - x*| / |x| from the preconditioned residual, Euclidean norm
    //   4: the same with the largest absolute entry
    // Returns true when err fell to tol or below. A zero b gives x = 0, iter 0, err 0 and true at once.
    // A breakdown (a step or direction factor that is not finite; x keeps the iterate before it) or an
    // error estimate that is not finite (NaN, overflow) is divergence: the iteration stops at once with
    // false. false also for a kind outside 1..4 or a b without n entries (x unchanged, err infinite).
    // Never shows a message. The caller picks itmax; the global system uses max(1000, 10 n).
    bool SolveBiCG(const CVector& b, CVector& x, int& iter, double& err, int kind, double tol,
                   int itmax) const;

private:
    enum class DiagonalState : unsigned char { Zero, NonZero, Unknown };

    void MarkAllUnknown();
    void MarkAllZero();
    // The diagonals 1..m-1 that hold a non-zero entry, ascending; the main diagonal is always used.
    const std::vector<int>& NonZeroOffDiagonals() const;
    // r := A x on raw arrays of n entries, no size checks.
    void MultiplyRaw(const double* x, double* r) const;
    void PreconditionRaw(const double* b, double* z) const;
    // The start of SolveBiCG: r = b - A x and z = P^-1 r, with the norms its error estimates divide by
    // (|b| for kind 1, else |P^-1 b|; for kinds 3 and 4 also the first |z|); false when they are no
    // usable divisors.
    bool StartBiCG(const double* bv, const double* xv, double* rv, double* zv, int kind, double& bnrm,
                   double& znrm) const;
    // Shows the singular-matrix message and returns true when pivot counts as zero.
    bool ZeroPivotAt(int row, double pivot, double original) const;
    struct RowFactor;
    // The factorization in a row layout (see the source); false after the message on a zero pivot, or
    // when memory runs out.
    bool FactorRows(RowFactor& factor) const;

    double** m_ppDiagonals = nullptr;
    int m_nDimension = 0;
    int m_nDiagonals = 0;
    int m_bOK = 1;
    double m_Spare = 0.0;

    mutable std::vector<DiagonalState> m_DiagonalStates;
    mutable std::vector<int> m_NonZeroOffDiagonals;
    mutable bool m_bPatternKnown = false;
};
