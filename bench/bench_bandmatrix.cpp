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
// - One iteration of SolveBiCG on the 316 x 316 grid against one pass over what it must read, at the
//   triad bandwidth of the same run (BM_BiCGIterationAgainstOnePass).
// - Products on a row-numbered grid of 316 x 316 quadrilaterals (319 stored diagonals, 5 of them
//   non-zero), on a band of only those 5 diagonals' width and on a full band of 319.
// - The triad and SolveBiCG on one thread and on all the core's threads (BM_StreamTriadThreads,
//   BM_BiCGThreads): whether the memory bandwidth grows with the threads.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/BandMatrix.h"
#include "core/WorkerPool.h"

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

void* OpenLocal(const std::string& path) {
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
}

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

// What bounds the solver on several threads: the triad of BM_StreamTriad over n = range(0) entries in
// blocks of 4096 (the solver's row blocks) on range(1) of the core's threads (0: all of them), and
// 20 iterations of SolveBiCG at n = 1,000,000 on as many (BM_BiCGThreads; per iteration: time / 20).
// When the triad's bandwidth does not grow with the threads, neither can the iteration's.
void BM_StreamTriadThreads(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    workers::SetThreadCount(static_cast<int>(state.range(1)));
    constexpr int kBlock = 4096;
    std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 2.0);
    for (auto _ : state) {
        workers::ForEachBlock((n + kBlock - 1) / kBlock, [&](int k) {
            const size_t end = std::min<size_t>(static_cast<size_t>(n), static_cast<size_t>(k + 1) * kBlock);
            for (size_t i = static_cast<size_t>(k) * kBlock; i < end; ++i) a[i] = b[i] + 1.5 * c[i];
        });
        benchmark::DoNotOptimize(a.data());
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = workers::ThreadCount();
    workers::SetThreadCount(0);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 3 * n * 8);
}
BENCHMARK(BM_StreamTriadThreads)->ArgsProduct({{1000000, 16000000}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_BiCGThreads(benchmark::State& state) {
    const int n = 1000000;
    workers::SetThreadCount(static_cast<int>(state.range(0)));
    const CBandMatrix a = MakeBand(n, 6, 1e-3);
    const CVector b = MakeRightHandSide(n);
    int iter = 0;
    double err = 0.0;
    for (auto _ : state) {
        CVector x(n);
        benchmark::DoNotOptimize(a.SolveBiCG(b, x, iter, err, 1, 0.0, 19));
        benchmark::DoNotOptimize(x.Data());
    }
    state.counters["threads"] = workers::ThreadCount();
    workers::SetThreadCount(0);
    state.counters["iter"] = iter;
}
BENCHMARK(BM_BiCGThreads)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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

// One iteration of SolveBiCG on the 316 x 316 grid (100,489 equations, 319 stored diagonals of which
// the main one and 4 others hold couplings; 1e-3 added to the main diagonal so that the system is
// regular and the iteration runs its full count) beside the least memory traffic an iteration can
// have: one pass over the non-zero diagonals and the iteration's four vectors x, r, p, z, timed at
// the bandwidth of a triad over arrays of the same length. Both are timed in every repetition, one
// after the other: the per-iteration time is (time of 51 iterations - time of 1) / 50. Counters:
// iteration_us, pass_us (bytes of that pass / triad bandwidth) and their ratio.
void BM_BiCGIterationAgainstOnePass(benchmark::State& state) {
    CBandMatrix a = MakeGridMatrix(316);
    const int n = a.Dimension();
    double* main = a.MutableDiagonal(0);
    for (int i = 0; i < n; ++i) main[i] += 1e-3;
    const CVector b = MakeRightHandSide(n);
    std::vector<double> ta(static_cast<size_t>(n), 0.0), tb(static_cast<size_t>(n), 1.0),
        tc(static_cast<size_t>(n), 2.0);
    using Clock = std::chrono::steady_clock;
    constexpr int kIterations = 50;
    constexpr int kTriads = 20;
    double iterationSeconds = 0.0, triadSeconds = 0.0;
    int fullRuns = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int repeat = 0; repeat < kTriads; ++repeat) {
            const double s = 1.5 + repeat;
            for (int i = 0; i < n; ++i)
                ta[static_cast<size_t>(i)] = tb[static_cast<size_t>(i)] + s * tc[static_cast<size_t>(i)];
            benchmark::DoNotOptimize(ta.data());
            benchmark::ClobberMemory();
        }
        const auto t1 = Clock::now();
        int iter = 0;
        double err = 0.0;
        CVector x1(n);
        a.SolveBiCG(b, x1, iter, err, 1, 0.0, 0);
        benchmark::DoNotOptimize(x1.Data());
        const auto t2 = Clock::now();
        CVector x2(n);
        a.SolveBiCG(b, x2, iter, err, 1, 0.0, kIterations);
        benchmark::DoNotOptimize(x2.Data());
        const auto t3 = Clock::now();
        fullRuns += iter == kIterations + 1 ? 1 : 0;
        triadSeconds += std::chrono::duration<double>(t1 - t0).count() / kTriads;
        iterationSeconds += (std::chrono::duration<double>(t3 - t2).count() -
                             std::chrono::duration<double>(t2 - t1).count()) /
                            kIterations;
    }
    if (fullRuns != state.iterations()) {
        state.SkipWithError("the iteration stopped early");
        return;
    }
    const double runs = static_cast<double>(state.iterations());
    const double bandwidth = 24.0 * n / (triadSeconds / runs);  // bytes per second, as BM_StreamTriad
    int nonZeroCells = n;
    for (int k = 1; k < a.Diagonals(); ++k)
        if (!a.DiagonalKnownZero(k))
            nonZeroCells += n - k;
    const double passSeconds = 8.0 * (nonZeroCells + 4.0 * n) / bandwidth;
    state.counters["iteration_us"] = 1e6 * iterationSeconds / runs;
    state.counters["pass_us"] = 1e6 * passSeconds;
    state.counters["ratio"] = iterationSeconds / runs / passSeconds;
    state.counters["triad_GBps"] = bandwidth * 1e-9;
}
BENCHMARK(BM_BiCGIterationAgainstOnePass)->Unit(benchmark::kMillisecond);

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
