#include "core/BandMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "core/TaggedString.h"

namespace {

// Rows per block of the products: a block of the result stays in the first-level cache while each
// stored diagonal streams through it once.
constexpr int kProductBlock = 1024;
// Rows per block when the band is turned between its diagonal storage and the row layout of the
// factorization, so that both sides of the copy stay in cache.
constexpr int kTransposeBlock = 64;

// A dot product with four partial sums: the sum of a long vector is otherwise one chain of dependent
// additions.
double Dot(const double* a, const double* b, int n) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i) s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

bool AllZero(const double* a, int n) {
    for (int i = 0; i < n; ++i)
        if (a[i] != 0.0)  // NaN counts as non-zero
            return false;
    return true;
}

}  // namespace

bool IsZeroPivot(double pivot) {
    return std::isnan(pivot) || std::fabs(pivot) <= std::numeric_limits<double>::min();
}

// ---------------------------------------------------------------------------------------------------
// Construction and storage

CBandMatrix::CBandMatrix() : CBandMatrix(1, 1) {}

CBandMatrix::CBandMatrix(int n, int m) : m_nDimension(std::max(n, 0)), m_nDiagonals(std::max(m, 0)) {
    if (Allocate())
        Zero();
}

CBandMatrix::CBandMatrix(const CBandMatrix& other)
    : m_nDimension(other.m_nDimension), m_nDiagonals(other.m_nDiagonals) {
    if (Allocate()) {
        CopyDiagonals(other.m_ppDiagonals);
        m_DiagonalStates = other.m_DiagonalStates;
        m_NonZeroOffDiagonals = other.m_NonZeroOffDiagonals;
        m_bPatternKnown = other.m_bPatternKnown;
    }
}

CBandMatrix::CBandMatrix(CBandMatrix&& other) noexcept
    : m_ppDiagonals(std::exchange(other.m_ppDiagonals, nullptr)),
      m_nDimension(std::exchange(other.m_nDimension, 0)),
      m_nDiagonals(std::exchange(other.m_nDiagonals, 0)),
      m_bOK(other.m_bOK),
      m_DiagonalStates(std::move(other.m_DiagonalStates)),
      m_NonZeroOffDiagonals(std::move(other.m_NonZeroOffDiagonals)),
      m_bPatternKnown(std::exchange(other.m_bPatternKnown, false)) {
    other.m_DiagonalStates.clear();
    other.m_NonZeroOffDiagonals.clear();
}

CBandMatrix& CBandMatrix::operator=(const CBandMatrix& other) {
    if (this == &other)
        return *this;
    if (m_nDimension != other.m_nDimension || m_nDiagonals != other.m_nDiagonals || !m_ppDiagonals) {
        Free();
        m_nDimension = other.m_nDimension;
        m_nDiagonals = other.m_nDiagonals;
        if (!Allocate())
            return *this;
    }
    CopyDiagonals(other.m_ppDiagonals);
    m_DiagonalStates = other.m_DiagonalStates;
    m_NonZeroOffDiagonals = other.m_NonZeroOffDiagonals;
    m_bPatternKnown = other.m_bPatternKnown;
    return *this;
}

CBandMatrix& CBandMatrix::operator=(CBandMatrix&& other) noexcept {
    if (this == &other)
        return *this;
    Free();
    m_ppDiagonals = std::exchange(other.m_ppDiagonals, nullptr);
    m_nDimension = std::exchange(other.m_nDimension, 0);
    m_nDiagonals = std::exchange(other.m_nDiagonals, 0);
    m_DiagonalStates = std::move(other.m_DiagonalStates);
    m_NonZeroOffDiagonals = std::move(other.m_NonZeroOffDiagonals);
    m_bPatternKnown = std::exchange(other.m_bPatternKnown, false);
    other.m_DiagonalStates.clear();
    other.m_NonZeroOffDiagonals.clear();
    return *this;
}

CBandMatrix::~CBandMatrix() { Free(); }

bool CBandMatrix::Allocate() {
    const int n = m_nDimension;
    const int m = m_nDiagonals;
    if (m_ppDiagonals) {
        // Allocate on live storage would leak it: start again from the current shape.
        Free();
        m_nDimension = n;
        m_nDiagonals = m;
    }
    m_DiagonalStates.assign(static_cast<size_t>(m), DiagonalState::Unknown);
    m_NonZeroOffDiagonals.clear();
    m_bPatternKnown = false;
    if (m < 1)
        return true;
    m_ppDiagonals = new (std::nothrow) double*[static_cast<size_t>(m)]();
    bool ok = m_ppDiagonals != nullptr;
    for (int k = 0; ok && k < m; ++k) {
        m_ppDiagonals[k] = new (std::nothrow) double[static_cast<size_t>(std::max(n - k, 0))];
        ok = m_ppDiagonals[k] != nullptr;
    }
    if (!ok) {
        // A half-built table would send later accesses to missing diagonals: leave an empty matrix.
        Free();
        TraceMessage("CBandMatrix::Allocate: out of memory");
    }
    return ok;
}

void CBandMatrix::Free() {
    if (m_ppDiagonals) {
        for (int k = 0; k < m_nDiagonals; ++k) delete[] m_ppDiagonals[k];
        delete[] m_ppDiagonals;
        m_ppDiagonals = nullptr;
    }
    // Without storage the shape must not promise cells.
    m_nDimension = 0;
    m_nDiagonals = 0;
    m_DiagonalStates.clear();
    m_NonZeroOffDiagonals.clear();
    m_bPatternKnown = true;
}

void CBandMatrix::Zero() {
    if (!m_ppDiagonals)
        return;
    for (int k = 0; k < m_nDiagonals; ++k) {
        const int length = std::max(m_nDimension - k, 0);
        if (length > 0)
            std::memset(m_ppDiagonals[k], 0, sizeof(double) * static_cast<size_t>(length));
    }
    MarkAllZero();
}

bool CBandMatrix::Resize(int n, int m, bool zero) {
    Free();
    m_nDimension = std::max(n, 0);
    m_nDiagonals = std::max(m, 0);
    if (!Allocate())
        return false;
    if (zero)
        Zero();
    return true;
}

void CBandMatrix::CopyDiagonals(const double* const* table) {
    if (!m_ppDiagonals || !table)
        return;
    for (int k = 0; k < m_nDiagonals; ++k) {
        const int length = std::max(m_nDimension - k, 0);
        if (length > 0)
            std::memcpy(m_ppDiagonals[k], table[k], sizeof(double) * static_cast<size_t>(length));
    }
    MarkAllUnknown();
}

const double* CBandMatrix::Diagonal(int k) const {
    if (!m_ppDiagonals || k < 0 || k >= m_nDiagonals)
        return nullptr;
    return m_ppDiagonals[k];
}

double* CBandMatrix::MutableDiagonal(int k) {
    if (!m_ppDiagonals || k < 0 || k >= m_nDiagonals)
        return nullptr;
    m_DiagonalStates[static_cast<size_t>(k)] = DiagonalState::Unknown;
    m_bPatternKnown = false;
    return m_ppDiagonals[k];
}

double& CBandMatrix::operator()(int i, int j) {
    m_Spare = 0.0;
    if (i < 1 || j < 1 || i > m_nDimension || j > m_nDimension || !m_ppDiagonals)
        return m_Spare;
    const int d = std::abs(i - j);
    if (d >= m_nDiagonals)
        return m_Spare;
    m_DiagonalStates[static_cast<size_t>(d)] = DiagonalState::Unknown;
    m_bPatternKnown = false;
    return m_ppDiagonals[d][std::min(i, j) - 1];
}

double CBandMatrix::operator()(int i, int j) const {
    if (i < 1 || j < 1 || i > m_nDimension || j > m_nDimension || !m_ppDiagonals)
        return 0.0;
    const int d = std::abs(i - j);
    if (d >= m_nDiagonals)
        return 0.0;
    return m_ppDiagonals[d][std::min(i, j) - 1];
}

// ---------------------------------------------------------------------------------------------------
// Which diagonals hold non-zeros

void CBandMatrix::MarkAllUnknown() {
    std::fill(m_DiagonalStates.begin(), m_DiagonalStates.end(), DiagonalState::Unknown);
    m_bPatternKnown = false;
}

void CBandMatrix::MarkAllZero() {
    std::fill(m_DiagonalStates.begin(), m_DiagonalStates.end(), DiagonalState::Zero);
    m_NonZeroOffDiagonals.clear();
    m_bPatternKnown = true;
}

const std::vector<int>& CBandMatrix::NonZeroOffDiagonals() const {
    if (m_bPatternKnown)
        return m_NonZeroOffDiagonals;
    m_NonZeroOffDiagonals.clear();
    // Diagonals at k >= n hold nothing.
    const int last = std::min(m_nDiagonals, m_nDimension);
    for (int k = 1; k < last; ++k) {
        DiagonalState& state = m_DiagonalStates[static_cast<size_t>(k)];
        if (state == DiagonalState::Unknown)
            state =
                AllZero(m_ppDiagonals[k], m_nDimension - k) ? DiagonalState::Zero : DiagonalState::NonZero;
        if (state == DiagonalState::NonZero)
            m_NonZeroOffDiagonals.push_back(k);
    }
    m_bPatternKnown = true;
    return m_NonZeroOffDiagonals;
}

// ---------------------------------------------------------------------------------------------------
// Direct solver

// The factorization works on a row layout of the band: row i (0-based) holds A(i, i), A(i, i+1), ...,
// A(i, i+w-1) contiguously (w = min(m, n); zeros past the last column), so each update of a row by an
// earlier pivot row is one sweep over two contiguous ranges. After the factorization row i holds D_i
// followed by L(i+1, i), ..., L(i+w-1, i): column i of L.
struct CBandMatrix::RowFactor {
    std::unique_ptr<double[]> rows;
    int n = 0;
    int w = 0;
    double* Row(int i) const { return rows.get() + static_cast<size_t>(i) * static_cast<size_t>(w); }
};

bool CBandMatrix::Solve(const CVector& b, CVector& x) {
    m_bOK = 1;
    if (b.Count() != m_nDimension) {
        TraceMessage("CBandMatrix::Solve: right-hand side of the wrong size");
        return false;
    }
    // The factor stays in the row layout of FactorRows: the substitutions then read it contiguously,
    // and no second copy of the band is built.
    RowFactor factor;
    if (!FactorRows(factor)) {
        m_bOK = 0;
        return false;
    }
    CVector v(b);
    double* y = v.Data();
    const int n = factor.n;
    const int w = factor.w;
    // Forward, y := L^-1 y, column by column: once y_k is final it leaves the rows below it.
    for (int k = 0; k < n; ++k) {
        const double* __restrict column = factor.Row(k);
        double* __restrict below = y + k;
        const double yk = y[k];
        const int tmax = std::min(w - 1, n - 1 - k);
        for (int t = 1; t <= tmax; ++t) below[t] -= column[t] * yk;
    }
    for (int i = 0; i < n; ++i) y[i] /= factor.Row(i)[0];
    // Backward, y := L^-T y: row i of L^T is column i of L.
    for (int i = n - 2; i >= 0; --i) {
        const double* column = factor.Row(i);
        const int tmax = std::min(w - 1, n - 1 - i);
        double s = 0.0;
        for (int t = 1; t <= tmax; ++t) s += column[t] * y[i + t];
        y[i] -= s;
    }
    x = v;
    return true;
}

bool CBandMatrix::ZeroPivotAt(int row, double pivot, double original) const {
    if (!IsZeroPivot(pivot) && std::isfinite(pivot) &&
        std::fabs(pivot) > kRelativePivotTolerance * std::fabs(original))
        return false;
    MessageF("Matriz Singular\nRango: %d\nDimension: %d\nBanda: %d", row, m_nDimension, m_nDiagonals);
    return true;
}

bool CBandMatrix::FactorRows(RowFactor& factor) const {
    const int n = m_nDimension;
    const int w = std::min(m_nDiagonals, n);
    factor.n = n;
    factor.w = w;
    if (n == 0)
        return true;
    if (w == 0 || !m_ppDiagonals) {
        // No main diagonal: every cell is 0, and so is the first pivot.
        ZeroPivotAt(1, 0.0, 0.0);
        return false;
    }
    factor.rows.reset(new (std::nothrow) double[static_cast<size_t>(n) * static_cast<size_t>(w)]);
    if (!factor.rows) {
        TraceMessage("CBandMatrix: out of memory for the factorization");
        return false;
    }
    for (int i0 = 0; i0 < n; i0 += kTransposeBlock) {
        const int i1 = std::min(i0 + kTransposeBlock, n);
        for (int t = 0; t < w; ++t) {
            const double* diagonal = m_ppDiagonals[t];
            const int end = std::min(i1, n - t);
            int i = i0;
            for (; i < end; ++i) factor.Row(i)[t] = diagonal[i];
            for (; i < i1; ++i) factor.Row(i)[t] = 0.0;
        }
    }

    // Right-looking L D L^T: once pivot row j is final, A(c, c+s) -= L(c,j) D_j L(c+s,j) for the rows c
    // below it in the band; L(c,j) D_j is the still unscaled A(j,c), so each update reads row j as it
    // stands. Zero couplings are skipped: they add nothing, and the profile of a finite-element matrix
    // leaves many of them inside the band.
    const double* original = m_ppDiagonals[0];
    for (int j = 0; j < n; ++j) {
        double* __restrict rowj = factor.Row(j);
        const double pivot = rowj[0];
        if (ZeroPivotAt(j + 1, pivot, original[j]))
            return false;
        const int tmax = std::min(w - 1, n - 1 - j);
        for (int t = 1; t <= tmax; ++t) {
            const double a = rowj[t];
            if (a == 0.0)
                continue;
            const double l = a / pivot;
            double* __restrict rowc = factor.Row(j + t);
            const double* __restrict source = rowj + t;
            const int smax = std::min(w - t, n - (j + t));
            for (int s = 0; s < smax; ++s) rowc[s] -= l * source[s];
            rowj[t] = l;
        }
    }
    return true;
}

bool CBandMatrix::FactorLDLt(CBandMatrix& factor) {
    if (&factor == this)
        return false;
    const int n = m_nDimension;
    if (factor.m_nDimension != n || factor.m_nDiagonals != m_nDiagonals || !factor.m_ppDiagonals) {
        if (!factor.Resize(n, m_nDiagonals, false)) {
            m_bOK = 0;
            return false;
        }
    }
    RowFactor rows;
    if (!FactorRows(rows)) {
        factor.CopyDiagonals(m_ppDiagonals);
        m_bOK = 0;
        return false;
    }
    for (int i0 = 0; i0 < n; i0 += kTransposeBlock) {
        const int i1 = std::min(i0 + kTransposeBlock, n);
        for (int t = 0; t < rows.w; ++t) {
            double* diagonal = factor.m_ppDiagonals[t];
            const int end = std::min(i1, n - t);
            for (int i = i0; i < end; ++i) diagonal[i] = rows.Row(i)[t];
        }
    }
    // Diagonals at k >= n hold no entries; nothing else is left unwritten.
    factor.MarkAllUnknown();
    m_bOK = 1;
    return true;
}

CVector CBandMatrix::ForwardSubstitute(const CBandMatrix& factor, CVector& y) {
    const int n = factor.m_nDimension;
    const int w = std::min(factor.m_nDiagonals, n);
    if (y.Count() != n || w == 0)
        return y;
    double* v = y.Data();
    double* const* F = factor.m_ppDiagonals;
    // Column by column: once y_k is final it is taken from the rows below it in the band.
    for (int k = 0; k < n; ++k) {
        const double yk = v[k];
        const int dmax = std::min(w - 1, n - 1 - k);
        for (int d = 1; d <= dmax; ++d) v[k + d] -= F[d][k] * yk;
    }
    return y;
}

CVector CBandMatrix::DivideByDiagonal(const CBandMatrix& factor, CVector& y) {
    const int n = factor.m_nDimension;
    if (y.Count() != n || factor.m_nDiagonals == 0)
        return y;
    double* v = y.Data();
    const double* D = factor.m_ppDiagonals[0];
    for (int i = 0; i < n; ++i) v[i] /= D[i];
    return y;
}

CVector CBandMatrix::BackSubstitute(const CBandMatrix& factor, CVector& y) {
    const int n = factor.m_nDimension;
    const int w = std::min(factor.m_nDiagonals, n);
    if (y.Count() != n || w == 0)
        return y;
    double* v = y.Data();
    double* const* F = factor.m_ppDiagonals;
    for (int i = n - 2; i >= 0; --i) {
        double s = 0.0;
        const int dmax = std::min(w - 1, n - 1 - i);
        for (int d = 1; d <= dmax; ++d) s += F[d][i] * v[i + d];
        v[i] -= s;
    }
    return y;
}

// ---------------------------------------------------------------------------------------------------
// Products and the preconditioner

void CBandMatrix::MultiplyRaw(const double* x, double* r) const {
    const int n = m_nDimension;
    if (m_nDiagonals == 0 || !m_ppDiagonals) {
        std::fill(r, r + n, 0.0);
        return;
    }
    const std::vector<int>& offDiagonals = NonZeroOffDiagonals();
    const double* D0 = m_ppDiagonals[0];
    for (int i0 = 0; i0 < n; i0 += kProductBlock) {
        const int i1 = std::min(i0 + kProductBlock, n);
        for (int i = i0; i < i1; ++i) r[i] = D0[i] * x[i];
        for (int k : offDiagonals) {
            const double* Dk = m_ppDiagonals[k];
            // Above the diagonal: A(i, i+k) x_{i+k}, stored at Dk[i].
            const int upperEnd = std::min(i1, n - k);
            for (int i = i0; i < upperEnd; ++i) r[i] += Dk[i] * x[i + k];
            // Below it: A(i, i-k) x_{i-k}, the same cell as A(i-k, i), stored at Dk[i-k].
            for (int i = std::max(i0, k); i < i1; ++i) r[i] += Dk[i - k] * x[i - k];
        }
    }
}

void CBandMatrix::MultiplyTwoRaw(const double* x1, double* r1, const double* x2, double* r2) const {
    const int n = m_nDimension;
    if (m_nDiagonals == 0 || !m_ppDiagonals) {
        std::fill(r1, r1 + n, 0.0);
        std::fill(r2, r2 + n, 0.0);
        return;
    }
    const std::vector<int>& offDiagonals = NonZeroOffDiagonals();
    const double* D0 = m_ppDiagonals[0];
    for (int i0 = 0; i0 < n; i0 += kProductBlock) {
        const int i1 = std::min(i0 + kProductBlock, n);
        for (int i = i0; i < i1; ++i) {
            r1[i] = D0[i] * x1[i];
            r2[i] = D0[i] * x2[i];
        }
        for (int k : offDiagonals) {
            const double* Dk = m_ppDiagonals[k];
            const int upperEnd = std::min(i1, n - k);
            for (int i = i0; i < upperEnd; ++i) {
                r1[i] += Dk[i] * x1[i + k];
                r2[i] += Dk[i] * x2[i + k];
            }
            for (int i = std::max(i0, k); i < i1; ++i) {
                r1[i] += Dk[i - k] * x1[i - k];
                r2[i] += Dk[i - k] * x2[i - k];
            }
        }
    }
}

bool CBandMatrix::MultiplyInto(const CVector& x, CVector& r) const {
    if (x.Count() != m_nDimension || r.Count() != m_nDimension)
        return false;
    if (&x == &r) {
        CVector result(m_nDimension);
        MultiplyRaw(x.Data(), result.Data());
        r = result;
        return true;
    }
    MultiplyRaw(x.Data(), r.Data());
    return true;
}

CVector CBandMatrix::Multiply(const CVector& x) const {
    CVector result(m_nDimension);
    if (x.Count() == m_nDimension)
        MultiplyRaw(x.Data(), result.Data());
    else
        TraceMessage("CBandMatrix::Multiply: vector of the wrong size");
    return result;
}

void CBandMatrix::PreconditionRaw(const double* b, double* z) const {
    const int n = m_nDimension;
    if (m_nDiagonals == 0 || !m_ppDiagonals) {
        std::copy(b, b + n, z);
        return;
    }
    const double* D0 = m_ppDiagonals[0];
    for (int i = 0; i < n; ++i) z[i] = D0[i] != 0.0 ? b[i] / D0[i] : b[i];
}

bool CBandMatrix::PreconditionDiagonal(const CVector& b, CVector& z) const {
    if (b.Count() != m_nDimension)
        return false;
    if (z.Count() != m_nDimension)
        z = CVector(m_nDimension);
    PreconditionRaw(b.Data(), z.Data());
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Iterative solver

bool CBandMatrix::SolveBiCG(const CVector& b, CVector& x, int& iter, double& err, int kind, double tol,
                            int itmax) const {
    const int n = m_nDimension;
    iter = 0;
    err = std::numeric_limits<double>::infinity();
    if (b.Count() != n || kind < 1 || kind > 4) {
        TraceMessage("CBandMatrix::SolveBiCG: bad right-hand side or norm kind");
        return false;
    }
    if (x.Count() != n)
        x = CVector(n);
    if (AllZero(b.Data(), n)) {
        // The iteration would divide 0 by 0 here; the solution of A x = 0 is x = 0.
        x = CVector(n);
        err = 0.0;
        return true;
    }

    CVector r(n), rr(n), p(n), pp(n), z(n), zz(n);
    double* xv = x.Data();
    double* rv = r.Data();
    double* rrv = rr.Data();
    double* pv = p.Data();
    double* ppv = pp.Data();
    double* zv = z.Data();
    double* zzv = zz.Data();
    const double* bv = b.Data();
    const double* D0 = m_nDiagonals > 0 ? m_ppDiagonals[0] : nullptr;

    MultiplyRaw(xv, rv);
    for (int j = 0; j < n; ++j) {
        rv[j] = bv[j] - rv[j];
        rrv[j] = rv[j];
    }

    double znrm = 1.0;
    double bnrm = 0.0;
    if (kind == 1) {
        bnrm = b.Norm(kind);
    } else {
        PreconditionRaw(bv, zv);
        bnrm = z.Norm(kind);
        if (kind >= 3) {
            PreconditionRaw(rv, zv);
            znrm = z.Norm(kind);
        }
    }
    PreconditionRaw(rv, zv);
    if (!std::isfinite(bnrm) || bnrm == 0.0 || !std::isfinite(znrm))
        return false;

    bool converged = false;
    double bkden = 1.0;
    while (iter <= itmax) {
        const double zm1nrm = znrm;
        ++iter;

        // zz = P^-1 rr and bknum = z . rr in one sweep.
        double bknum = 0.0;
        if (D0) {
            for (int j = 0; j < n; ++j) {
                zzv[j] = D0[j] != 0.0 ? rrv[j] / D0[j] : rrv[j];
                bknum += zv[j] * rrv[j];
            }
        } else {
            std::copy(rrv, rrv + n, zzv);
            bknum = Dot(zv, rrv, n);
        }

        if (iter == 1) {
            std::copy(zv, zv + n, pv);
            std::copy(zzv, zzv + n, ppv);
        } else {
            const double bk = bknum / bkden;
            if (!std::isfinite(bk))
                break;  // breakdown: z . rr vanished
            for (int j = 0; j < n; ++j) {
                pv[j] = bk * pv[j] + zv[j];
                ppv[j] = bk * ppv[j] + zzv[j];
            }
        }

        bkden = bknum;
        MultiplyTwoRaw(pv, zv, ppv, zzv);  // z = A p, zz = A^T pp = A pp
        const double akden = Dot(zv, ppv, n);
        const double ak = bknum / akden;
        if (!std::isfinite(ak))
            break;  // breakdown: A p . pp vanished

        // x += ak p; r -= ak z; rr -= ak zz; then z = P^-1 r, with |r|^2 on the way for kinds 1 and 2.
        double rSquares = 0.0;
        for (int j = 0; j < n; ++j) {
            xv[j] += ak * pv[j];
            const double rj = rv[j] - ak * zv[j];
            rv[j] = rj;
            rrv[j] -= ak * zzv[j];
            rSquares += rj * rj;
            zv[j] = (D0 && D0[j] != 0.0) ? rj / D0[j] : rj;
        }

        if (kind <= 2) {
            znrm = 1.0;
            err = std::sqrt(rSquares) / bnrm;
        } else {
            znrm = z.Norm(kind);
            const double change = std::fabs(zm1nrm - znrm);
            if (!(change > 1e-14 * znrm)) {
                // The estimate below divides by the change of |z|: too small to trust.
                err = znrm / bnrm;
                if (!std::isfinite(err))
                    break;
                continue;
            }
            err = znrm / change * std::fabs(ak) * p.Norm(kind);
            const double xnrm = x.Norm(kind);
            if (0.5 * xnrm >= err) {
                err /= xnrm;
            } else {
                err = znrm / bnrm;
                if (!std::isfinite(err))
                    break;
                continue;
            }
        }
        if (!std::isfinite(err))
            break;  // divergence, never convergence
        if (err <= tol) {
            converged = true;
            break;
        }
    }
    return converged;
}
