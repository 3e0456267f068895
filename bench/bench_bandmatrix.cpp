// The band matrix's solvers and products.
//
// - Direct solve (factor + substitutions) at n = 10,000 and 100,000 with 101 stored diagonals, beside
//   the band Cholesky (dpbtrf + dpbtrs) of two LAPACKs on the same matrix: the reference LAPACK and
//   OpenBLAS, run serially (one thread). Each pays inside the timing for the same copies our Solve
//   makes: fresh storage for the band, turned from our diagonals into its own layout, and b copied
//   into the solution.
//   Both libraries define the same Fortran names, so neither is linked: each is loaded at run time
//   into a scope of its own (RTLD_LOCAL | RTLD_DEEPBIND), the reference LAPACK together with the
//   reference BLAS, from the folders where Debian installs them side by side.
// - SolveBiCG at n = 1,000,000 with 6 stored diagonals: run with 0 and with 10 iterations; the
//   difference divided by 10 is the cost of one iteration. A streaming triad over arrays of the same
//   length gives the machine's memory bandwidth to compare it with.
// - Products on a row-numbered grid of 316 x 316 quadrilaterals (319 stored diagonals, 5 of them
//   non-zero), on a band of only those 5 diagonals' width and on a full band of 319.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/BandMatrix.h"

namespace {

// A symmetric, diagonally dominant band matrix with every stored diagonal full.
CBandMatrix MakeBand(int n, int m, double margin) {
    CBandMatrix a(n, m);
    std::uint32_t seed = 12345u;
    std::vector<double> rowSum(static_cast<size_t>(n), 0.0);
    for (int k = 1; k < m; ++k) {
        double* diagonal = a.MutableDiagonal(k);
        for (int i = 0; i < n - k; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double value = -static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
            diagonal[i] = value;
            rowSum[static_cast<size_t>(i)] += std::fabs(value);
            rowSum[static_cast<size_t>(i + k)] += std::fabs(value);
        }
    }
    double* main = a.MutableDiagonal(0);
    for (int i = 0; i < n; ++i) main[i] = rowSum[static_cast<size_t>(i)] + margin;
    return a;
}

CVector MakeRightHandSide(int n) {
    CVector b(n);
    for (int i = 1; i <= n; ++i) b(i) = std::sin(0.001 * i) + 1.0;
    return b;
}

void BM_BandSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int m = static_cast<int>(state.range(1));
    CBandMatrix a = MakeBand(n, m, 1.0);
    const CVector b = MakeRightHandSide(n);
    CVector x;
    for (auto _ : state) {
        const bool ok = a.Solve(b, x);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(x.Data());
    }
    state.counters["residual"] = (a.Multiply(x) - b).Norm(4);
}
BENCHMARK(BM_BandSolve)->Args({10000, 101})->Args({100000, 101})->Unit(benchmark::kMillisecond);

// A LAPACK's band Cholesky, found at run time; null functions when the library is not there.
struct BandCholesky {
    // Fortran LAPACK; the trailing size_t is the hidden length of the character argument.
    using Factor = void (*)(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab,
                            int* info, std::size_t uploLength);
    using Solve = void (*)(const char* uplo, const int* n, const int* kd, const int* nrhs, const double* ab,
                           const int* ldab, double* b, const int* ldb, int* info, std::size_t uploLength);
    Factor dpbtrf = nullptr;
    Solve dpbtrs = nullptr;
};

void* OpenLocal(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND); }

BandCholesky Find(void* library) {
    BandCholesky found;
    if (library) {
        found.dpbtrf = reinterpret_cast<BandCholesky::Factor>(dlsym(library, "dpbtrf_"));
        found.dpbtrs = reinterpret_cast<BandCholesky::Solve>(dlsym(library, "dpbtrs_"));
    }
    return found;
}

// The reference LAPACK over the reference BLAS: the BLAS is loaded first, by its own path, so that the
// LAPACK's need of "libblas.so.3" is met by it and not by whatever the system's alternative names.
const BandCholesky& ReferenceLapack() {
    static const BandCholesky found = [] {
        const std::string folder = QUORL_LIBRARY_FOLDER;
        void* blas = OpenLocal(folder + "/blas/libblas.so.3");
        return blas ? Find(OpenLocal(folder + "/lapack/liblapack.so.3")) : BandCholesky{};
    }();
    return found;
}

const BandCholesky& OpenBlas() {
    static const BandCholesky found = [] {
        void* library = OpenLocal("libopenblas.so.0");
        if (library) {
            using SetThreads = void (*)(int);
            if (auto setThreads = reinterpret_cast<SetThreads>(dlsym(library, "openblas_set_num_threads")))
                setThreads(1);
        }
        return Find(library);
    }();
    return found;
}

// Uninitialised doubles, from huge pages where the system gives them, as CBandMatrix's work storage.
struct FreshBuffer {
    explicit FreshBuffer(size_t count) {
        constexpr size_t kHugePage = size_t{2} << 20;
        const size_t bytes = (count * sizeof(double) + kHugePage - 1) / kHugePage * kHugePage;
        data = static_cast<double*>(std::aligned_alloc(kHugePage, bytes));
        if (data)
            madvise(data, bytes, MADV_HUGEPAGE);
    }
    FreshBuffer(const FreshBuffer&) = delete;
    FreshBuffer& operator=(const FreshBuffer&) = delete;
    ~FreshBuffer() { std::free(data); }
    double* data = nullptr;
};

// range(2): 0 the reference LAPACK, 1 OpenBLAS.
void BM_LapackBandSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int m = static_cast<int>(state.range(1));
    const BandCholesky& lapack = state.range(2) == 0 ? ReferenceLapack() : OpenBlas();
    state.SetLabel(state.range(2) == 0 ? "reference LAPACK" : "OpenBLAS, 1 thread");
    if (!lapack.dpbtrf || !lapack.dpbtrs) {
        state.SkipWithError("library not found");
        return;
    }
    const int kd = m - 1;
    const int ldab = m;
    CBandMatrix a = MakeBand(n, m, 1.0);
    const CVector b = MakeRightHandSide(n);
    std::vector<double> x(static_cast<size_t>(n));
    const int one = 1;
    int info = 0;
    for (auto _ : state) {
        // Lower band storage, column by column: AB(1 + i - j, j) = A(i, j), which for column j is
        // diagonal k = i - j at position j: the same numbers as our diagonal k. The cells past the end
        // of the matrix are never read. A fresh copy per solve, as our Solve makes its own, in memory
        // got the same way (huge pages where the system gives them): on a virtual machine the first
        // touch of each small page costs more than the arithmetic.
        const FreshBuffer ab(static_cast<size_t>(ldab) * n);
        for (int k = 0; k < m; ++k) {
            const double* diagonal = a.Diagonal(k);
            for (int j = 0; j < n - k; ++j) ab.data[static_cast<size_t>(j) * ldab + k] = diagonal[j];
        }
        std::copy(b.Data(), b.Data() + n, x.begin());
        lapack.dpbtrf("L", &n, &kd, ab.data, &ldab, &info, 1);
        lapack.dpbtrs("L", &n, &kd, &one, ab.data, &ldab, x.data(), &n, &info, 1);
        benchmark::DoNotOptimize(x.data());
    }
    CVector solution(n);
    std::copy(x.begin(), x.end(), solution.Data());
    state.counters["residual"] = (a.Multiply(solution) - b).Norm(4);
    state.counters["info"] = info;
}
BENCHMARK(BM_LapackBandSolve)->ArgsProduct({{10000, 100000}, {101}, {0, 1}})->Unit(benchmark::kMillisecond);

// SolveBiCG with iterations = range(0): itmax = iterations - 1 runs exactly that many (tolerance 0 is
// never met by this slowly converging matrix).
void BM_BiCG(benchmark::State& state) {
    const int n = 1000000;
    const int iterations = static_cast<int>(state.range(0));
    const CBandMatrix a = MakeBand(n, 6, 1e-3);
    const CVector b = MakeRightHandSide(n);
    int iter = 0;
    double err = 0.0;
    for (auto _ : state) {
        CVector x(n);
        const bool converged = a.SolveBiCG(b, x, iter, err, 1, 0.0, iterations - 1);
        benchmark::DoNotOptimize(converged);
        benchmark::DoNotOptimize(x.Data());
    }
    state.counters["iter"] = iter;
    state.counters["err"] = err;
}
BENCHMARK(BM_BiCG)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// a[i] = b[i] + s c[i]: 24 bytes per entry moved (32 with the write's line fill). n = range(0); the
// BiCG iteration's arrays (8 vectors and 6 diagonals of 8 MB) are far larger than the caches.
void BM_StreamTriad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 2.0);
    for (auto _ : state) {
        const double s = 1.5;
        for (int i = 0; i < n; ++i)
            a[static_cast<size_t>(i)] = b[static_cast<size_t>(i)] + s * c[static_cast<size_t>(i)];
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * n * 8);
}
BENCHMARK(BM_StreamTriad)->Arg(1000000)->Arg(16000000)->Unit(benchmark::kMillisecond);

// Row-numbered grid of cells x cells four-node quadrilaterals: node (r, c) is r (cells+1) + c + 1 and
// couples with its neighbours at offsets 1, N-1, N, N+1 (N = cells + 1).
CBandMatrix MakeGridMatrix(int cells) {
    const int N = cells + 1;
    const int n = N * N;
    CBandMatrix a(n, N + 2);
    for (int r = 0; r < cells; ++r)
        for (int c = 0; c < cells; ++c) {
            const int corner[4] = {r * N + c + 1, r * N + c + 2, (r + 1) * N + c + 2, (r + 1) * N + c + 1};
            for (int p : corner)
                for (int q : corner)
                    if (p >= q)
                        a(p, q) += (p == q) ? 2.0 / 3.0 : -1.0 / 6.0;
        }
    return a;
}

void BM_ProductGrid(benchmark::State& state) {
    const CBandMatrix a = MakeGridMatrix(316);
    const CVector x = MakeRightHandSide(a.Dimension());
    CVector r(a.Dimension());
    for (auto _ : state) {
        a.MultiplyInto(x, r);
        benchmark::DoNotOptimize(r.Data());
    }
    state.counters["n"] = a.Dimension();
    state.counters["diagonals"] = a.Diagonals();
}
BENCHMARK(BM_ProductGrid)->Unit(benchmark::kMicrosecond);

void BM_ProductFullBand(benchmark::State& state) {
    const int m = static_cast<int>(state.range(0));
    const CBandMatrix a = MakeBand(317 * 317, m, 1.0);
    const CVector x = MakeRightHandSide(a.Dimension());
    CVector r(a.Dimension());
    for (auto _ : state) {
        a.MultiplyInto(x, r);
        benchmark::DoNotOptimize(r.Data());
    }
}
BENCHMARK(BM_ProductFullBand)->Arg(5)->Arg(319)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
