#include "core/BandMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "core/HugePages.h"
#include "core/TaggedString.h"
#include "core/WorkerPool.h"

// The sweeps are compiled twice, for AVX2 and for any x86-64, and the processor picks at load time.
// ThreadSanitizer cannot run the function that picks (it runs before the sanitizer is set up), so
// its build keeps the generic code alone.
#if defined(__SANITIZE_THREAD__)
#define VECTOR_CLONES
#else
#define VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
// GCC inlines every step into each clone only when told to; Clang refuses flatten on a cloned function
// (and inlines the small steps of a clone on its own).
#if defined(__clang__)
#define INLINE_STEPS
#else
#define INLINE_STEPS __attribute__((flatten))
#endif

namespace {

// Rows per block of the products: a block of the result stays in cache while the used diagonals
// stream through it.
constexpr int kProductBlock = 4096;
// Rows per block when the band is turned between its diagonal storage and the row layout of the
// factorization, so that both sides of the copy stay in cache.
constexpr int kTransposeBlock = 64;
// Rows per block of the iterative solver's first sweep (DirectionProduct): a multiple of four.
constexpr int kDirectionBlock = 1024;
// Rows per block of the work shared among threads, and of every sum over the rows: each block's sum
// is taken on its own and the block sums are added in block order, so a sum has the same bits
// whatever thread ran which block. A multiple of kDirectionBlock. A system of one block sums as one
// sweep over the whole vector.
constexpr int kRowBlock = 4096;
// Below this many rows a sweep costs less than waking the threads (a few microseconds).
constexpr int kSharedRows = 4 * kRowBlock;

int RowBlocks(int n) { return (n + kRowBlock - 1) / kRowBlock; }
int BlockBegin(int b) { return b * kRowBlock; }
int BlockEnd(int b, int n) { return std::min(BlockBegin(b) + kRowBlock, n); }

// The block sums added in block order.
double SumInOrder(const std::vector<double>& sums) {
    double total = 0.0;
    for (size_t b = 0; b < sums.size(); ++b) total = b == 0 ? sums[b] : total + sums[b];
    return total;
}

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

// a . b summed per row block (see kRowBlock).
double BlockDot(const double* a, const double* b, int n, std::vector<double>& sums) {
    sums.assign(static_cast<size_t>(RowBlocks(n)), 0.0);
    workers::ForEachBlock(RowBlocks(n), n >= kSharedRows, [&](int k) {
        const int i0 = BlockBegin(k);
        sums[static_cast<size_t>(k)] = Dot(a + i0, b + i0, BlockEnd(k, n) - i0);
    });
    return SumInOrder(sums);
}

// The divisor of the diagonal preconditioner: a zero diagonal entry leaves its row as it is, and r / 1
// is r to the bit (signed zeros, infinities and every NaN arithmetic makes). Dividing always, by the
// entry or by one, lets the sweeps run four rows at a time; a division under a condition is not
// vectorised, since the division it skips could raise a floating-point exception.
inline double PivotOrOne(double d) { return d != 0.0 ? d : 1.0; }

// Four doubles as one value: element-wise arithmetic on it is the scalar arithmetic lane by lane, and
// the compiler turns it into the widest instructions of each clone. Lanes are read and written through
// a pointer to this type, which may point anywhere a double may and alias doubles.
typedef double Lanes __attribute__((vector_size(4 * sizeof(double)), aligned(alignof(double)), may_alias));

// One sweep of the iteration after the step length ak is known: x += ak p, r -= ak z, z = P^-1 r with
// the diagonal preconditioner. Returns z . r for the next iteration and sets rSquares = |r|^2. Both
// sums take the four partial sums of Dot in the same order, so the returned z . r is bit for bit
// Dot(z, r); in index order they would be two chains of dependent additions that no compiler may
// vectorise. The clones compute the same bits: lane by lane there is no fused multiply-add.
VECTOR_CLONES double UpdateSweep(double ak, const double* __restrict p, const double* __restrict D0, int n,
                                 double* __restrict x, double* __restrict r, double* __restrict z,
                                 double& rSquares) {
    const Lanes akv = {ak, ak, ak, ak};
    const Lanes one = {1.0, 1.0, 1.0, 1.0};
    Lanes q = {0.0, 0.0, 0.0, 0.0};
    Lanes s = {0.0, 0.0, 0.0, 0.0};
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        *reinterpret_cast<Lanes*>(x + i) += akv * *reinterpret_cast<const Lanes*>(p + i);
        const Lanes ri =
            *reinterpret_cast<const Lanes*>(r + i) - akv * *reinterpret_cast<const Lanes*>(z + i);
        *reinterpret_cast<Lanes*>(r + i) = ri;
        q += ri * ri;
        const Lanes d = *reinterpret_cast<const Lanes*>(D0 + i);
        const Lanes zi = ri / (d != 0.0 ? d : one);
        *reinterpret_cast<Lanes*>(z + i) = zi;
        s += zi * ri;
    }
    double q0 = q[0], s0 = s[0];
    for (; i < n; ++i) {
        x[i] += ak * p[i];
        const double ri = r[i] - ak * z[i];
        r[i] = ri;
        q0 += ri * ri;
        const double zi = ri / PivotOrOne(D0[i]);
        z[i] = zi;
        s0 += zi * ri;
    }
    rSquares = (q0 + q[1]) + (q[2] + q[3]);
    return (s0 + s[1]) + (s[2] + s[3]);
}

bool AllZero(const double* a, int n) {
    for (int i = 0; i < n; ++i)
        if (a[i] != 0.0)  // NaN counts as non-zero
            return false;
    return true;
}

const std::vector<int>& NoDiagonals() {
    static const std::vector<int> none;
    return none;
}

// ---------------------------------------------------------------------------------------------------
// Diagonal storage
//
// Every diagonal starts out zero without being written. The global matrix of a mesh numbered row by row
// has a band of hundreds of diagonals of which a handful ever hold a coupling; zeroing or copying the
// rest would touch every page of them, and on a virtual machine the first touch of a page costs more
// than the arithmetic the matrix is for. So a large band is one anonymous mapping: the system hands its
// pages out zeroed at their first touch, and a diagonal that is never written costs neither memory nor
// time. A small band keeps one zeroed block per diagonal, so that the sanitizers see each diagonal's
// bounds. The choice follows from the shape alone, and Free finds it again from the shape. The mapping
// reserves no swap for the pages it may never touch (MAP_NORESERVE): the band of a large grid is
// gigabytes of address space of which a few diagonals are used, and the system would otherwise count
// every copy of it against the memory it promises.

// Bands of at least this many bytes are mapped.
constexpr size_t kMappedBandBytes = core::kMappedArrayBytes;

// The stored cells of n rows and m diagonals: n + (n - 1) + ... over the diagonals that have entries.
size_t BandCells(int n, int m) {
    const size_t w = static_cast<size_t>(std::max(std::min(n, m), 0));
    return w * static_cast<size_t>(std::max(n, 0)) - w * (w - (w > 0 ? 1 : 0)) / 2;
}

size_t DiagonalLength(int n, int k) { return static_cast<size_t>(std::max(n - k, 0)); }

bool IsMappedBand(int n, int m) {
#if defined(__linux__)
    return BandCells(n, m) * sizeof(double) >= kMappedBandBytes;
#else
    (void)n;
    (void)m;
    return false;
#endif
}

// Zeroed storage for the cells of a mapped band, starting on a huge-page boundary so that the diagonals
// that are written fill huge pages (one fault for 2 MB instead of 512); nullptr when it cannot be had.
double* MapBand(size_t bytes) { return static_cast<double*>(core::MapZeroed(bytes, true)); }

void UnmapBand(double* cells, size_t bytes) { core::Unmap(cells, bytes, true); }

// The products r_v := A x_v for V = 1 or 2 vectors at once (the biconjugate gradients need A p and
// A^T pp = A pp together, and the diagonals are then read once for both). A(i, i+k) = D_k[i] and
// A(i, i-k) = D_k[i-k].
//
// Rows whose neighbours i-k and i+k exist for every used diagonal take all the diagonals of a group in
// one sweep, the sum in registers; the few rows near the ends take them one by one with their bounds.
// Rows go in blocks so that the block of r stays in cache between the sweeps.
// First: the group is the first one of the row, and the row is D0 x plus the group's terms, written
// at once; otherwise the group's terms are added to what the row holds. Either way the row's value is
// the same sum in the same order: the main diagonal's term, then the groups in turn.
template <int V, bool First>
void AddFourDiagonals(double* __restrict r1, const double* __restrict x1, double* __restrict r2,
                      const double* __restrict x2, const double* __restrict D0, const double* const* d,
                      const int* k, int begin, int end) {
    const double* __restrict d0 = d[0];
    const double* __restrict d1 = d[1];
    const double* __restrict d2 = d[2];
    const double* __restrict d3 = d[3];
    const int k0 = k[0], k1 = k[1], k2 = k[2], k3 = k[3];
    for (int i = begin; i < end; ++i) {
        const double a0 = d0[i], b0 = d0[i - k0], a1 = d1[i], b1 = d1[i - k1];
        const double a2 = d2[i], b2 = d2[i - k2], a3 = d3[i], b3 = d3[i - k3];
        const double s1 = ((a0 * x1[i + k0] + b0 * x1[i - k0]) + (a1 * x1[i + k1] + b1 * x1[i - k1])) +
                          ((a2 * x1[i + k2] + b2 * x1[i - k2]) + (a3 * x1[i + k3] + b3 * x1[i - k3]));
        if constexpr (First)
            r1[i] = D0[i] * x1[i] + s1;
        else
            r1[i] += s1;
        if constexpr (V == 2) {
            const double s2 = ((a0 * x2[i + k0] + b0 * x2[i - k0]) + (a1 * x2[i + k1] + b1 * x2[i - k1])) +
                              ((a2 * x2[i + k2] + b2 * x2[i - k2]) + (a3 * x2[i + k3] + b3 * x2[i - k3]));
            if constexpr (First)
                r2[i] = D0[i] * x2[i] + s2;
            else
                r2[i] += s2;
        }
    }
}

template <int V>
void AddOneDiagonal(double* __restrict r1, const double* __restrict x1, double* __restrict r2,
                    const double* __restrict x2, const double* __restrict dk, int k, int begin, int end) {
    for (int i = begin; i < end; ++i) {
        r1[i] += dk[i] * x1[i + k] + dk[i - k] * x1[i - k];
        if constexpr (V == 2)
            r2[i] += dk[i] * x2[i + k] + dk[i - k] * x2[i - k];
    }
}

// Rows [begin, end) where some neighbours may be missing.
template <int V>
void AddDiagonalsBounded(double* r1, const double* x1, double* r2, const double* x2, const double* const* D,
                         const std::vector<int>& offDiagonals, int n, int begin, int end) {
    for (int k : offDiagonals) {
        const double* Dk = D[k];
        const int upperEnd = std::min(end, n - k);
        for (int i = begin; i < upperEnd; ++i) {
            r1[i] += Dk[i] * x1[i + k];
            if constexpr (V == 2)
                r2[i] += Dk[i] * x2[i + k];
        }
        for (int i = std::max(begin, k); i < end; ++i) {
            r1[i] += Dk[i - k] * x1[i - k];
            if constexpr (V == 2)
                r2[i] += Dk[i - k] * x2[i - k];
        }
    }
}

// Rows [i0, i1) of the products: the main diagonal first, then the used off-diagonals group by group.
template <int V>
void BandProductRows(const double* const* D, const std::vector<int>& offDiagonals, int n, int i0, int i1,
                     const double* x1, double* r1, const double* x2, double* r2) {
    const int kmax = offDiagonals.empty() ? 0 : offDiagonals.back();
    const int groups = static_cast<int>(offDiagonals.size()) / 4;
    const double* D0 = D[0];
    const int lo = std::max(i0, kmax);
    const int hi = std::max(lo, std::min(i1, n - kmax));
    // Rows [lo, hi) take the main diagonal with the first group of four where there is one.
    const bool folded = groups > 0 && lo < hi;
    auto mainDiagonal = [&](int begin, int end) {
        for (int i = begin; i < end; ++i) {
            r1[i] = D0[i] * x1[i];
            if constexpr (V == 2)
                r2[i] = D0[i] * x2[i];
        }
    };
    if (folded) {
        mainDiagonal(i0, lo);
        mainDiagonal(hi, i1);
    } else {
        mainDiagonal(i0, i1);
    }
    if (lo > i0 || hi < i1) {
        AddDiagonalsBounded<V>(r1, x1, r2, x2, D, offDiagonals, n, i0, lo);
        AddDiagonalsBounded<V>(r1, x1, r2, x2, D, offDiagonals, n, hi, i1);
    }
    if (lo >= hi)
        return;
    for (int g = 0; g < groups; ++g) {
        const int* k = offDiagonals.data() + 4 * g;
        const double* d[4] = {D[k[0]], D[k[1]], D[k[2]], D[k[3]]};
        if (g == 0)
            AddFourDiagonals<V, true>(r1, x1, r2, x2, D0, d, k, lo, hi);
        else
            AddFourDiagonals<V, false>(r1, x1, r2, x2, D0, d, k, lo, hi);
    }
    for (size_t g = 4 * static_cast<size_t>(groups); g < offDiagonals.size(); ++g) {
        const int k = offDiagonals[g];
        AddOneDiagonal<V>(r1, x1, r2, x2, D[k], k, lo, hi);
    }
}

template <int V>
void BandProduct(const double* const* D, const std::vector<int>& offDiagonals, int n, const double* x1,
                 double* r1, const double* x2, double* r2) {
    if (!D) {
        std::fill(r1, r1 + n, 0.0);
        if constexpr (V == 2)
            std::fill(r2, r2 + n, 0.0);
        return;
    }
    for (int i0 = 0; i0 < n; i0 += kProductBlock)
        BandProductRows<V>(D, offDiagonals, n, i0, std::min(i0 + kProductBlock, n), x1, r1, x2, r2);
}

// The product with one vector, every step inlined into each clone: the sum of a row keeps its order
// and there is no fused multiply-add, so the AVX2 clone gives the generic code's bits, four rows at a
// time.
VECTOR_CLONES INLINE_STEPS void BandProductOne(const double* const* D, const std::vector<int>& offDiagonals,
                                               int n, const double* x, double* r) {
    BandProduct<1>(D, offDiagonals, n, x, r, nullptr, nullptr);
}

// The first sweep of an iteration of the iterative solver: the search direction p := z (first) or
// p := bk p + z, then z := A p, and p . z summed per row block into sums (see kRowBlock). One pass
// instead of three: a block of rows of the product needs p up to kmax rows beyond it, so p is brought
// up to date that far ahead and z is overwritten only where p has already taken it; the block's part
// of p . z is summed while the block is in cache. Each row, each p and each block sum come out bit
// for bit as the separate update, product and Dot of the block give them: blocks start at multiples
// of four, so the four partial sums see the terms in Dot's order.
VECTOR_CLONES INLINE_STEPS void DirectionProduct(const double* const* D, const std::vector<int>& offDiagonals,
                                                 int n, bool first, double bk, double* p, double* z,
                                                 double* sums) {
    const int kmax = offDiagonals.empty() ? 0 : offDiagonals.back();
    const Lanes zero = {0.0, 0.0, 0.0, 0.0};
    Lanes s = zero;
    int ready = 0;  // rows of p brought up to date
    for (int i0 = 0; i0 < n; i0 += kDirectionBlock) {
        const int i1 = std::min(i0 + kDirectionBlock, n);
        const int need = static_cast<int>(std::min<long long>(n, static_cast<long long>(i1) + kmax));
        if (first) {
            std::copy(z + ready, z + need, p + ready);
        } else {
            for (int j = ready; j < need; ++j) p[j] = bk * p[j] + z[j];
        }
        ready = need;
        BandProductRows<1>(D, offDiagonals, n, i0, i1, p, z, nullptr, nullptr);
        int i = i0;
        for (; i + 4 <= i1; i += 4)
            s += *reinterpret_cast<const Lanes*>(z + i) * *reinterpret_cast<const Lanes*>(p + i);
        if (i1 % kRowBlock == 0 || i1 == n) {
            // The rows beyond the last four go into the first partial sum, as in Dot.
            double s0 = s[0];
            for (; i < i1; ++i) s0 += z[i] * p[i];
            sums[(i1 - 1) / kRowBlock] = (s0 + s[1]) + (s[2] + s[3]);
            s = zero;
        }
    }
}

// The same sweep shared among threads, in two passes (a block's product reads p in the blocks
// beside it, so every p must be up to date first). The rows and block sums are those of
// DirectionProduct.
VECTOR_CLONES void UpdateDirection(bool first, double bk, double* p, const double* z, int i0, int i1) {
    if (first) {
        std::copy(z + i0, z + i1, p + i0);
        return;
    }
    for (int j = i0; j < i1; ++j) p[j] = bk * p[j] + z[j];
}

VECTOR_CLONES INLINE_STEPS double ProductAndDot(const double* const* D, const std::vector<int>& offDiagonals,
                                                int n, int i0, int i1, const double* p, double* z) {
    BandProductRows<1>(D, offDiagonals, n, i0, i1, p, z, nullptr, nullptr);
    Lanes s = {0.0, 0.0, 0.0, 0.0};
    int i = i0;
    for (; i + 4 <= i1; i += 4)
        s += *reinterpret_cast<const Lanes*>(z + i) * *reinterpret_cast<const Lanes*>(p + i);
    double s0 = s[0];
    for (; i < i1; ++i) s0 += z[i] * p[i];
    return (s0 + s[1]) + (s[2] + s[3]);
}

void SharedDirectionProduct(const double* const* D, const std::vector<int>& offDiagonals, int n, bool first,
                            double bk, double* p, double* z, double* sums) {
    const int blocks = RowBlocks(n);
    workers::ForEachBlock(blocks,
                          [&](int k) { UpdateDirection(first, bk, p, z, BlockBegin(k), BlockEnd(k, n)); });
    workers::ForEachBlock(blocks, [&](int k) {
        sums[k] = ProductAndDot(D, offDiagonals, n, BlockBegin(k), BlockEnd(k, n), p, z);
    });
}

// Rows [i0, i1) of r := A x.
VECTOR_CLONES INLINE_STEPS void BandProductBlock(const double* const* D, const std::vector<int>& offDiagonals,
                                                 int n, int i0, int i1, const double* x, double* r) {
    BandProductRows<1>(D, offDiagonals, n, i0, i1, x, r, nullptr, nullptr);
}

// The number of stored diagonals a triangular substitution runs over, or 0 when there is nothing
// to do: y of another length than the factor, or an empty factor.
int SubstitutionWidth(int n, int diagonals, const CVector& y) {
    return y.Count() == n ? std::min(diagonals, n) : 0;
}

// A pivot that the factorization takes as zero: IsZeroPivot, not finite, or negligible against the
// diagonal entry it came from (CBandMatrix::kRelativePivotTolerance).
bool NegligiblePivot(double pivot, double original) {
    return IsZeroPivot(pivot) || !std::isfinite(pivot) ||
           !(std::fabs(pivot) > CBandMatrix::kRelativePivotTolerance * std::fabs(original));
}

// Right-looking L D L^T on the row layout of the factorization (row i at rows + i w): once pivot row j
// is final, A(c, c+s) -= L(c,j) D_j L(c+s,j) for the rows c below it in the band; L(c,j) D_j is the
// still unscaled A(j,c), so each update reads row j as it stands. Pivot rows go in pairs, so that each
// row below is loaded and stored once for two updates. Zero couplings are skipped: the profile of a
// finite-element matrix leaves many inside the band. Returns 0, or the 1-based row of the first pivot
// that is zero (the rows are then partly eliminated).
//
// The updates are element by element with no fused multiply-add, so every vector width computes the
// same bits; the AVX2 clone does four columns at once where the processor has it.
VECTOR_CLONES int EliminatePairs(double* rows, int n, int w, const double* original) {
    auto row = [rows, w](int i) { return rows + static_cast<size_t>(i) * static_cast<size_t>(w); };
    for (int j = 0; j < n; j += 2) {
        double* __restrict rowj = row(j);
        const double pivot = rowj[0];
        if (NegligiblePivot(pivot, original[j]))
            return j + 1;
        if (j + 1 == n)
            break;
        double* __restrict rowj1 = row(j + 1);
        if (w >= 2 && rowj[1] != 0.0) {
            const double l = rowj[1] / pivot;
            const int count = std::min(w - 1, n - 1 - j);
            for (int s = 0; s < count; ++s) rowj1[s] -= l * rowj[1 + s];
            rowj[1] = l;
        }
        const double pivot1 = rowj1[0];
        if (NegligiblePivot(pivot1, original[j + 1]))
            return j + 2;
        // Row c = j + t takes both updates; row j reaches it while t < w, row j+1 one row further.
        const int tmax = std::min(w, n - 1 - j);
        for (int t = 2; t <= tmax; ++t) {
            const bool fromJ = t < w;
            const double a = fromJ ? rowj[t] : 0.0;
            const double a1 = rowj1[t - 1];
            if (a == 0.0 && a1 == 0.0)
                continue;
            const double l = a / pivot;
            const double l1 = a1 / pivot1;
            double* __restrict rowc = row(j + t);
            const double* __restrict source = rowj + t;
            const double* __restrict source1 = rowj1 + t - 1;
            const int count1 = std::min(w - t + 1, n - (j + t));
            const int count = fromJ ? std::min(w - t, count1) : 0;
            for (int s = 0; s < count; ++s) rowc[s] -= l * source[s] + l1 * source1[s];
            for (int s = count; s < count1; ++s) rowc[s] -= l1 * source1[s];
            if (fromJ)
                rowj[t] = l;
            rowj1[t - 1] = l1;
        }
    }
    return 0;
}

}  // namespace

namespace bandmatrix_detail {

// Scratch storage of the solvers: doubles, zeroed when asked, and no exception when memory runs out
// (data() is then nullptr). A large buffer is fresh memory each time, and the first touch of each page is a
// fault: tens of thousands for one factorization of a wide band, which on a virtual machine cost more than
// the arithmetic. Large buffers are therefore asked for in huge pages where the system offers them.
class WorkBuffer {
public:
    WorkBuffer() = default;
    WorkBuffer(size_t count, bool zero) {
        size_t bytes = std::max<size_t>(count, 1) * sizeof(double);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        constexpr size_t kHugePage = size_t{2} << 20;
        if (bytes >= kHugePage) {
            bytes = (bytes + kHugePage - 1) / kHugePage * kHugePage;
            m_pData = static_cast<double*>(std::aligned_alloc(kHugePage, bytes));
            if (m_pData)
                madvise(m_pData, bytes, MADV_HUGEPAGE);
        }
#endif
        if (!m_pData)
            m_pData = static_cast<double*>(std::malloc(bytes));
        if (m_pData && zero)
            std::memset(m_pData, 0, bytes);
    }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;
    WorkBuffer& operator=(WorkBuffer&& other) noexcept {
        std::swap(m_pData, other.m_pData);
        return *this;
    }
    ~WorkBuffer() { std::free(m_pData); }
    double* data() const { return m_pData; }

private:
    double* m_pData = nullptr;
};

}  // namespace bandmatrix_detail

using bandmatrix_detail::WorkBuffer;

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
    // Fresh storage is zero, so the assignment writes only the diagonals that hold something.
    if (Allocate())
        *this = other;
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
    // A diagonal known to be zero in the source is not read, and is written here only when this one
    // may hold something in it: copying the global matrix leaves its empty diagonals untouched.
    for (int k = 0; k < m_nDiagonals && m_ppDiagonals; ++k) {
        const size_t bytes = sizeof(double) * DiagonalLength(m_nDimension, k);
        if (bytes == 0)
            continue;
        const size_t index = static_cast<size_t>(k);
        if (other.m_DiagonalStates[index] != DiagonalState::Zero)
            std::memcpy(m_ppDiagonals[k], other.m_ppDiagonals[k], bytes);
        else if (m_DiagonalStates[index] != DiagonalState::Zero)
            std::memset(m_ppDiagonals[k], 0, bytes);
    }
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
    m_bOK = other.m_bOK;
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
    m_DiagonalStates.clear();
    m_NonZeroOffDiagonals.clear();
    m_bPatternKnown = false;
    if (m < 1) {
        m_bPatternKnown = true;
        return true;
    }
    m_ppDiagonals = new (std::nothrow) double*[static_cast<size_t>(m)]();
    bool ok = m_ppDiagonals != nullptr;
    if (ok && IsMappedBand(n, m)) {
        double* cells = MapBand(BandCells(n, m) * sizeof(double));
        ok = cells != nullptr;
        for (int k = 0; ok && k < m; ++k) {
            m_ppDiagonals[k] = cells;
            cells += DiagonalLength(n, k);
        }
    } else {
        for (int k = 0; ok && k < m; ++k) {
            m_ppDiagonals[k] =
                static_cast<double*>(std::calloc(std::max<size_t>(DiagonalLength(n, k), 1), sizeof(double)));
            ok = m_ppDiagonals[k] != nullptr;
        }
    }
    if (!ok) {
        // A half-built table would send later accesses to missing diagonals: leave an empty matrix.
        Free();
        TraceMessage("CBandMatrix::Allocate: out of memory");
        return false;
    }
    // Whatever was stored before, the new storage is zero and known to be.
    m_DiagonalStates.assign(static_cast<size_t>(m), DiagonalState::Zero);
    m_bPatternKnown = true;
    return true;
}

void CBandMatrix::Free() {
    if (m_ppDiagonals) {
        if (IsMappedBand(m_nDimension, m_nDiagonals)) {
            if (m_ppDiagonals[0])
                UnmapBand(m_ppDiagonals[0], BandCells(m_nDimension, m_nDiagonals) * sizeof(double));
        } else {
            for (int k = 0; k < m_nDiagonals; ++k) std::free(m_ppDiagonals[k]);
        }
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
        // A diagonal known to be zero is left as it is: its pages may never have been touched.
        if (m_DiagonalStates[static_cast<size_t>(k)] == DiagonalState::Zero)
            continue;
        const size_t length = DiagonalLength(m_nDimension, k);
        if (length > 0)
            std::memset(m_ppDiagonals[k], 0, sizeof(double) * length);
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
    WorkBuffer rows;
    int n = 0;
    int w = 0;
    double* Row(int i) const { return rows.data() + static_cast<size_t>(i) * static_cast<size_t>(w); }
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
    if (!NegligiblePivot(pivot, original))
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
    factor.rows = WorkBuffer(static_cast<size_t>(n) * static_cast<size_t>(w), false);  // all written below
    if (!factor.rows.data()) {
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

    const int zeroRow = EliminatePairs(factor.rows.data(), n, w, m_ppDiagonals[0]);
    if (zeroRow == 0)
        return true;
    ZeroPivotAt(zeroRow, factor.Row(zeroRow - 1)[0], m_ppDiagonals[0][zeroRow - 1]);
    return false;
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
        factor = *this;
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
    const int w = SubstitutionWidth(n, factor.m_nDiagonals, y);
    if (w == 0)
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
    const int w = SubstitutionWidth(n, factor.m_nDiagonals, y);
    if (w == 0)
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
    const std::vector<int>& offDiagonals = m_nDiagonals > 0 ? NonZeroOffDiagonals() : NoDiagonals();
    const int n = m_nDimension;
    if (!m_ppDiagonals || n < kSharedRows || workers::ThreadCount() == 1) {
        BandProductOne(m_ppDiagonals, offDiagonals, n, x, r);
        return;
    }
    // Each row is the same sum in the same order whichever block it falls in.
    workers::ForEachBlock(RowBlocks(n), [&](int k) {
        BandProductBlock(m_ppDiagonals, offDiagonals, n, BlockBegin(k), BlockEnd(k, n), x, r);
    });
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
    for (int i = 0; i < n; ++i) z[i] = b[i] / PivotOrOne(D0[i]);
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

namespace {

// What an iteration's error estimate allows: a test against the tolerance, the next iteration
// without a test (the estimate cannot be trusted this time), or the end (no finite estimate).
enum class BiCGEstimate { Test, Untested, Diverged };

// The error estimate after an iteration, by the norm kind: for kinds 1 and 2 |r| / |b| (|r| from the
// squares the update sweep summed); for kinds 3 and 4 |z| / |b| while the change of |z| is too small
// to divide by, else |z| / change * |ak p| relative to |x| when that is at most half of |x|.
BiCGEstimate EstimateBiCGError(int kind, double rSquares, double bnrm, double zm1nrm, double ak,
                               const double* zv, const double* pv, const double* xv, int n, double& znrm,
                               double& err) {
    if (kind <= 2) {
        znrm = 1.0;
        err = std::sqrt(rSquares) / bnrm;
        return std::isfinite(err) ? BiCGEstimate::Test : BiCGEstimate::Diverged;
    }
    znrm = VectorNorm(zv, n, kind);
    const double change = std::fabs(zm1nrm - znrm);
    if (change > 1e-14 * znrm) {
        err = znrm / change * std::fabs(ak) * VectorNorm(pv, n, kind);
        const double xnrm = VectorNorm(xv, n, kind);
        if (0.5 * xnrm >= err) {
            err /= xnrm;
            return std::isfinite(err) ? BiCGEstimate::Test : BiCGEstimate::Diverged;
        }
    }
    err = znrm / bnrm;
    return std::isfinite(err) ? BiCGEstimate::Untested : BiCGEstimate::Diverged;
}

}  // namespace

bool CBandMatrix::StartBiCG(const double* bv, const double* xv, double* rv, double* zv, int kind,
                            double& bnrm, double& znrm) const {
    const int n = m_nDimension;
    MultiplyRaw(xv, rv);
    for (int j = 0; j < n; ++j) rv[j] = bv[j] - rv[j];
    znrm = 1.0;
    bnrm = 0.0;
    if (kind == 1) {
        bnrm = VectorNorm(bv, n, kind);
    } else {
        PreconditionRaw(bv, zv);
        bnrm = VectorNorm(zv, n, kind);
        if (kind >= 3) {
            PreconditionRaw(rv, zv);
            znrm = VectorNorm(zv, n, kind);
        }
    }
    PreconditionRaw(rv, zv);
    return std::isfinite(bnrm) && bnrm != 0.0 && std::isfinite(znrm);
}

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
    if (m_nDiagonals == 0 || !m_ppDiagonals)
        return false;  // no stored diagonal: A is zero and b is not

    // The matrix is symmetric by its storage, so the shadow sequence of biconjugate gradients (rr, pp,
    // zz, started from r and updated by A^T = A) repeats the primal one value for value: only r, p and
    // z are kept, and rr, pp, zz are read as r, p, z.
    const WorkBuffer work(3 * static_cast<size_t>(n), true);
    if (!work.data()) {
        TraceMessage("CBandMatrix::SolveBiCG: out of memory");
        return false;
    }
    double* xv = x.Data();
    double* rv = work.data();
    double* pv = rv + n;
    double* zv = pv + n;
    const double* D0 = m_ppDiagonals[0];

    double bnrm = 0.0, znrm = 1.0;
    if (!StartBiCG(b.Data(), xv, rv, zv, kind, bnrm, znrm))
        return false;
    // Every sum over the rows is taken per row block and the blocks added in order, so that the
    // iterates are the same whether the blocks run on one thread or on several.
    const int blocks = RowBlocks(n);
    const bool shared = n >= kSharedRows && workers::ThreadCount() > 1;
    std::vector<double> sums(static_cast<size_t>(blocks), 0.0);
    std::vector<double> squares(static_cast<size_t>(blocks), 0.0);
    // bknum = z . r opens every iteration; the sweep that updates r at the end of an iteration computes
    // it for the next one.
    double bknum = BlockDot(zv, rv, n, sums);

    double bkden = 1.0;
    while (iter <= itmax) {
        const double zm1nrm = znrm;
        ++iter;

        double bk = 0.0;
        if (iter > 1) {
            bk = bknum / bkden;
            if (!std::isfinite(bk))
                break;  // breakdown: z . r vanished
        }

        bkden = bknum;
        // p = z (first) or bk p + z; z = A p; A p . p.
        const std::vector<int>& offDiagonals = NonZeroOffDiagonals();
        if (shared)
            SharedDirectionProduct(m_ppDiagonals, offDiagonals, n, iter == 1, bk, pv, zv, sums.data());
        else
            DirectionProduct(m_ppDiagonals, offDiagonals, n, iter == 1, bk, pv, zv, sums.data());
        const double akden = SumInOrder(sums);
        const double ak = bknum / akden;
        if (!std::isfinite(ak))
            break;  // breakdown: A p . p vanished

        // x += ak p; r -= ak z; z = P^-1 r; with |r|^2 for kinds 1 and 2 and the next iteration's z . r.
        workers::ForEachBlock(blocks, shared, [&](int k) {
            const int i0 = BlockBegin(k);
            sums[static_cast<size_t>(k)] = UpdateSweep(ak, pv + i0, D0 + i0, BlockEnd(k, n) - i0, xv + i0,
                                                       rv + i0, zv + i0, squares[static_cast<size_t>(k)]);
        });
        bknum = SumInOrder(sums);

        const BiCGEstimate estimate =
            EstimateBiCGError(kind, SumInOrder(squares), bnrm, zm1nrm, ak, zv, pv, xv, n, znrm, err);
        if (estimate == BiCGEstimate::Diverged)
            break;  // divergence, never convergence
        if (estimate == BiCGEstimate::Test && err <= tol)
            return true;
    }
    return false;
}
