// The document's open of a steady problem next to the core's own open and solve of the same file:
// what the document adds (the flow, the sparse cell-state tables and their marks of K*, the load
// check of every element) must cost little. Grids of unit QU4 elements held at 0 and 100 on two
// opposite edges with heat generation inside: 100 x 100 (10,201 equations) and 316 x 316
// (100,489 equations). Time is measured by the benchmark loop, and by OpenSideBySide, which times
// both opens in every iteration in alternating order; the memory peak of one open is the largest
// resident size of a child process that does only that open (counter "peak_MB").
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/BenchGrid.h"
#include "bench/BenchWidgets.h"
#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "resources/strings/QuorlStrings.h"
#include "shell/model/TamberlexDoc.h"
#include "shell/ui/QuorlApp.h"

namespace {

namespace fs = std::filesystem;

std::string WriteGrid(int n) { return benchgrid::WriteGrid("quorl-bench-document", n); }

bool CoreOpen(const std::string& path) {
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    CSteadySystem system;
    return problem.nError == 0 && SolveSteady(problem, system);
}

bool DocumentOpen(CQuorlApp& app, const std::string& path) {
    CTamberlexDoc document(app, app.Config);
    return document.OnOpenDocument(path) && document.GetFlow() != nullptr;
}

// The largest resident size, in MB, of a child that runs open once (it includes the benchmark
// process's own resident size at the fork, the same for both opens).
template <class Open>
double PeakMegabytes(Open open) {
    const benchgrid::ChildUsage usage = benchgrid::RunInChild(open);
    return usage.ok ? usage.peakMegabytes : -1.0;
}

void CoreOpenAndSolve(benchmark::State& state) {
    const std::string path = WriteGrid(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (!CoreOpen(path)) {
            state.SkipWithError("the grid was not solved");
            break;
        }
    state.counters["peak_MB"] = PeakMegabytes([&] { return CoreOpen(path); });
    fs::remove(path);
}

void DocumentOpenProblem(benchmark::State& state) {
    const std::string path = WriteGrid(static_cast<int>(state.range(0)));
    CQuorlApp app;
    app.Config.Resolucio = 1;
    for (auto _ : state)
        if (!DocumentOpen(app, path)) {
            state.SkipWithError("the document refused the grid");
            break;
        }
    state.counters["peak_MB"] = PeakMegabytes([&] { return DocumentOpen(app, path); });
    fs::remove(path);
}

// Both opens in every iteration, in alternating order, each timed on its own: the fairest ratio on a
// shared, loaded machine. Counters: core_ms, document_ms (means) and ratio (document / core).
void OpenSideBySide(benchmark::State& state) {
    const std::string path = WriteGrid(static_cast<int>(state.range(0)));
    CQuorlApp app;
    app.Config.Resolucio = 1;
    using Clock = std::chrono::steady_clock;
    double core = 0.0, document = 0.0;
    bool documentFirst = false;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool runDocument = (k == 0) == documentFirst;
            const auto start = Clock::now();
            const bool ok = runDocument ? DocumentOpen(app, path) : CoreOpen(path);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            if (!ok) {
                state.SkipWithError("an open failed");
                break;
            }
            (runDocument ? document : core) += seconds;
        }
        documentFirst = !documentFirst;
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["core_ms"] = 1e3 * core / runs;
    state.counters["document_ms"] = 1e3 * document / runs;
    state.counters["ratio"] = core > 0.0 ? document / core : 0.0;
    fs::remove(path);
}

}  // namespace

BENCHMARK(CoreOpenAndSolve)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentOpenProblem)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenSideBySide)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenSideBySide)->Arg(316)->Iterations(4)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksWithWidgets(argc, argv, resources::InstallQuorlStrings);
}
