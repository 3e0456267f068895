// Opening and solving a steady problem as the document does at open: reading the project file, every
// element matrix and load vector assembled, prescribed temperatures, solution and reactions, on the
// square grids of BenchGrid.h.
// - OpenAndSolve: the strip field (a one-dimensional field) at 13 x 13 (196 equations, the direct
//   solver), 100 x 100 and 316 x 316 (the iterative solver), in this process.
// - PointFluxOpenAndSolve/<percent>: the strip field at 316 x 316 with point fluxes on 0 %, 50 % and
//   100 % of the nodes (the lumped unit body load of BenchGrid.h, which leaves the solver's
//   iterations as they are), in this process, one open per iteration; ratios from repetitions:
//   bench_thermal --benchmark_filter=PointFlux --benchmark_repetitions=5
//                 --benchmark_enable_random_interleaving=true
// - FieldOpenAndSolve/<field>/<n>: one open and solve per iteration in a child process, so that its
//   memory peak is its own (counter peak_MB; base_MB is the peak of a child that does nothing, the
//   part of peak_MB that this benchmark process brings along). Wall time (fork included, a few ms),
//   and cpu_s, the child's processor time per open. Fields 0 strip, 1 columns, 2 corner (the
//   two-dimensional field) at 100, 316 and 800; the corner field also at 1000 x 1000 (1,002,001
//   equations), once.
// - ThreadsSideBySide/<n>: open, solve and export of the corner field on one thread and on all the
//   core's threads (QUORL_THREADS, else the machine's), both in every iteration in alternating order
//   and each timed on its own. Counters: one_ms, all_ms, speedup (one_ms / all_ms), threads, and the
//   peaks of one run of each in a child process, taken before the timed runs (peak_one_MB,
//   peak_all_MB; base_MB as above). A loaded machine depresses the speedup: note `uptime` beside the
//   figures.
// - PhasesApart/<n>: the same open, solution and export of the corner field, on one thread and on all
//   (after one untimed run, each count first in one of two iterations), timed phase by phase: read (the
//   project file into the problem), assembly (element loop, point fluxes and the copies of K and F), solve
//   (prescribed values, solution, reactions, the smoothed fluxes' check) and export (mesh and results files).
//   Counters <phase>_one_ms and <phase>_all_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchGrid.h"
#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "core/ResultsWriter.h"
#include "core/WorkerPool.h"

namespace {

namespace fs = std::filesystem;
using benchgrid::Field;

// The grid's project file written for a benchmark, or an empty name once the benchmark has been
// marked skipped because it could not be written.
std::string GridFor(benchmark::State& state, int n, Field field = Field::Strip, int fluxPercent = 0) {
    std::string path = benchgrid::WriteGrid("quorl-bench-thermal", n, field, fluxPercent);
    if (path.empty())
        state.SkipWithError("cannot write the project file");
    return path;
}

bool OpenAndSolveOnce(const std::string& path) {
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    CSteadySystem system;
    return problem.nError == 0 && SolveSteady(problem, system);
}

void OpenAndSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, n);
    if (path.empty())
        return;
    for (auto _ : state) {
        FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
        CSteadySystem system;
        const bool solved = problem.nError == 0 && SolveSteady(problem, system);
        if (!solved) {
            state.SkipWithError("the grid was not solved");
            break;
        }
        benchmark::DoNotOptimize(problem.vU.Data());
    }
    state.counters["equations"] = double(n + 1) * double(n + 1);
    std::error_code ignored;
    fs::remove(path, ignored);
}

void FieldOpenAndSolve(benchmark::State& state) {
    const Field field = static_cast<Field>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const std::string path = GridFor(state, n, field);
    if (path.empty())
        return;
    state.SetLabel(benchgrid::FieldName(field));
    double peak = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        const benchgrid::ChildUsage usage = benchgrid::RunInChild([&] { return OpenAndSolveOnce(path); });
        if (!usage.ok) {
            state.SkipWithError("the grid was not solved");
            break;
        }
        peak = std::max(peak, usage.peakMegabytes);
        cpu += usage.cpuSeconds;
    }
    state.counters["equations"] = double(n + 1) * double(n + 1);
    state.counters["peak_MB"] = peak;
    state.counters["cpu_s"] = state.iterations() > 0 ? cpu / double(state.iterations()) : 0.0;
    state.counters["base_MB"] = benchgrid::RunInChild([] { return true; }).peakMegabytes;
    std::error_code ignored;
    fs::remove(path, ignored);
}

void PointFluxOpenAndSolve(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, 316, Field::Strip, percent);
    if (path.empty())
        return;
    for (auto _ : state)
        if (!OpenAndSolveOnce(path)) {
            state.SkipWithError("the grid was not solved");
            break;
        }
    state.counters["flux_nodes_percent"] = percent;
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The conductivity matrix of every QU4 element of a 100 x 100 grid, per element (items/s is elements
// per second).
void ElementMatrices(benchmark::State& state) {
    const std::string path = GridFor(state, 100);
    if (path.empty())
        return;
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    if (problem.nError != 0) {
        state.SkipWithError("the grid was not read");
        return;
    }
    for (auto _ : state) {
        for (int e = 1; e <= problem.nElements; ++e) {
            CMatrixHandle Ke = problem.ElementStiffness(e);
            benchmark::DoNotOptimize(Ke.Storage());
        }
    }
    state.SetItemsProcessed(state.iterations() * problem.nElements);
    state.counters["us_per_element"] =
        benchmark::Counter(double(state.iterations()) * problem.nElements * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Open, solve and export, as the document does when the student opens a problem and then asks for
// the postprocessor's files.
bool OpenSolveExportOnce(const std::string& path) {
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    CSteadySystem system;
    return problem.nError == 0 && SolveSteady(problem, system) &&
           problem.Export(CTaggedString(path + ".dat"), 0);
}

void ThreadsSideBySide(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, n, Field::Corner);
    if (path.empty())
        return;
    const int threads = workers::ThreadCount();
    // The peaks first, while this process holds little: a child starts with its parent's resident
    // pages, and after the timed runs those would be most of its peak.
    const double base = benchgrid::RunInChild([] { return true; }).peakMegabytes;
    auto peak = [&](int count) {
        workers::SetThreadCount(count);
        return benchgrid::RunInChild([&] { return OpenSolveExportOnce(path); }).peakMegabytes;
    };
    const double peakOne = peak(1);
    const double peakAll = peak(threads);
    using Clock = std::chrono::steady_clock;
    auto timed = [&](int count, double& seconds) {
        workers::SetThreadCount(count);
        const auto start = Clock::now();
        const bool ok = OpenSolveExportOnce(path);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        return ok;
    };
    double one = 0.0, all = 0.0;
    bool allFirst = false;
    for (auto _ : state) {
        const bool ok =
            allFirst ? timed(threads, all) && timed(1, one) : timed(1, one) && timed(threads, all);
        if (!ok) {
            state.SkipWithError("the grid was not solved");
            break;
        }
        allFirst = !allFirst;
    }
    state.counters["peak_one_MB"] = peakOne;
    state.counters["peak_all_MB"] = peakAll;
    workers::SetThreadCount(0);
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["equations"] = double(n + 1) * double(n + 1);
    state.counters["threads"] = threads;
    state.counters["one_ms"] = 1e3 * one / runs;
    state.counters["all_ms"] = 1e3 * all / runs;
    state.counters["speedup"] = all > 0.0 ? one / all : 0.0;
    state.counters["base_MB"] = base;
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path + ".dat", ignored);
    fs::remove(ResultsFilePath(path + ".dat"), ignored);
}

struct PhaseTimes {
    double read = 0.0, assembly = 0.0, solve = 0.0, exported = 0.0;
};

bool OpenSolveExportInPhases(const std::string& path, PhaseTimes& times) {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    const auto start = Clock::now();
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    const auto read = Clock::now();
    if (problem.nError != 0)
        return false;
    CSteadySystem system;
    // 75 % is reported once the element loop, the point fluxes and the copies of K and F are done.
    Clock::time_point assembled = read;
    const bool solved = SolveSteady(problem, system, [&](int percent) {
        if (percent == 75)
            assembled = Clock::now();
    });
    const auto solvedAt = Clock::now();
    if (!solved || !problem.Export(CTaggedString(path + ".dat"), 0))
        return false;
    const auto exported = Clock::now();
    times.read += seconds(start, read);
    times.assembly += seconds(read, assembled);
    times.solve += seconds(assembled, solvedAt);
    times.exported += seconds(solvedAt, exported);
    return true;
}

void PhasesApart(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, n, Field::Corner);
    if (path.empty())
        return;
    const int threads = workers::ThreadCount();
    // One run untimed first: the first run of a process pays for making its memory, and would weigh on
    // whichever count ran first. The counts then alternate which goes first.
    PhaseTimes warmUp, one, all;
    if (!OpenSolveExportInPhases(path, warmUp)) {
        state.SkipWithError("the grid was not solved");
        return;
    }
    bool allFirst = false;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool onAll = (k == 0) == allFirst;
            workers::SetThreadCount(onAll ? threads : 1);
            if (!OpenSolveExportInPhases(path, onAll ? all : one)) {
                state.SkipWithError("the grid was not solved");
                break;
            }
        }
        allFirst = !allFirst;
    }
    workers::SetThreadCount(0);
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    for (const auto& [name, times] : {std::pair<const char*, PhaseTimes*>{"one", &one}, {"all", &all}}) {
        const std::string suffix = std::string("_") + name + "_ms";
        state.counters["read" + suffix] = 1e3 * times->read / runs;
        state.counters["asm" + suffix] = 1e3 * times->assembly / runs;
        state.counters["solve" + suffix] = 1e3 * times->solve / runs;
        state.counters["export" + suffix] = 1e3 * times->exported / runs;
    }
    state.counters["threads"] = threads;
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path + ".dat", ignored);
    fs::remove(ResultsFilePath(path + ".dat"), ignored);
}

}  // namespace

BENCHMARK(PhasesApart)->Arg(316)->Arg(800)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreadsSideBySide)->Arg(316)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreadsSideBySide)->Arg(800)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ElementMatrices)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSolve)->Arg(13)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(PointFluxOpenAndSolve)->Arg(0)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldOpenAndSolve)
    ->ArgsProduct({{int(Field::Strip), int(Field::Columns), int(Field::Corner)}, {100, 316, 800}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FieldOpenAndSolve)
    ->Args({int(Field::Corner), 1000})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
