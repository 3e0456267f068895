// Quorl's window on a large problem next to the core: the program's open of a steady project, in
// process as the program does it (the teaching libraries registered, the main frame up, the
// document's open, then the three views painted once at their default size), against the core's own
// open and solve of the same file; the same open with loads of every kind; and the core's open with
// the export of the mesh and results files against the open alone.
//
// Grids of unit QU4 elements held at 0 and 100 on two opposite edges, with heat generation inside
// (benchgrid::Field::Strip): 100 x 100 (10,201 equations), 316 x 316 (100,489) and 800 x 800
// (641,601). The loaded grids add a point flux on every hundredth node (1 % of the nodes) and a
// flux on every side of the free edge j = n.
//
// Ratios come from the medians of interleaved repetitions:
//   bench_quorl_window --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "bench/BenchGrid.h"
#include "bench/BenchWidgets.h"
#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "resources/strings/QuorlStrings.h"
#include "shell/model/TamberlexDoc.h"
#include "shell/ui/ColorView.h"
#include "shell/ui/InfoView.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/PerfilView.h"
#include "shell/ui/QuorlApp.h"
#include "shell/ui/SplashWnd.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/global/GlobalDialogs.h"

namespace {

namespace fs = std::filesystem;

// The strip grid with loads of all three kinds on top of its heat generation: point fluxes of 1.0
// on the nodes whose number is a multiple of 100 (the list closes on the last node, with 0 when it
// has none), and a flux of 5.0 on the side between nodes (i, n) and (i + 1, n) of every element
// (i, n - 1).
std::string WriteLoadedGrid(int n) {
    const std::string plain = benchgrid::WriteGrid("quorl-bench-window-plain", n);
    if (plain.empty())
        return {};
    std::FILE* in = std::fopen(plain.c_str(), "r");
    const std::string path = plain.substr(0, plain.size() - 4) + "-loaded.tkq";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!in || !out) {
        if (in)
            std::fclose(in);
        if (out)
            std::fclose(out);
        fs::remove(plain);
        return {};
    }
    // Everything up to the load flags is the plain grid's; the flags and the sections follow here.
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        std::fputs(line, out);
        if (std::string(line).rfind("PARAMETROS DEL ESTADO DE CARGAS", 0) == 0)
            break;
    }
    std::fclose(in);
    fs::remove(plain);
    const int rows = n + 1;
    const int nodes = rows * rows;
    auto node = [rows](int i, int j) { return i * rows + j + 1; };
    std::fprintf(out, "    1    1    1\n");
    for (int k = 100; k <= nodes; k += 100) std::fprintf(out, " %d 1.0\n", k);
    if (nodes % 100 != 0)
        std::fprintf(out, " %d 0.0\n", nodes);
    std::fprintf(out, " %d 2\n", n);
    for (int i = 0; i < n; ++i) {
        std::fprintf(out, " %d %d %d\n", i * n + n, node(i + 1, n), node(i, n));
        std::fprintf(out, " 5.0 0.0\n 5.0 0.0\n");
    }
    std::fprintf(out, "MALLfv\n");
    const bool written = std::fclose(out) == 0;
    return written ? path : std::string();
}

// One grid file per size and kind, written once for the whole run.
std::map<std::pair<int, bool>, std::string>& GridFiles() {
    static std::map<std::pair<int, bool>, std::string> files;
    return files;
}

const std::string& GridFile(int n, bool loaded) {
    std::string& path = GridFiles()[{n, loaded}];
    if (path.empty())
        path = loaded ? WriteLoadedGrid(n) : benchgrid::WriteGrid("quorl-bench-window", n);
    return path;
}

bool CoreOpen(const std::string& path, const std::string& exportTo = {}) {
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    CSteadySystem system;
    if (problem.nError != 0 || !SolveSteady(problem, system))
        return false;
    return exportTo.empty() || problem.Export(CTaggedString(exportTo), FORMAT_MEF);
}

// Quorl as the program runs it, made once: the frame at its default size, no splash, the session
// taken as started (no welcome dialog), in exercise mode (the guided mode asks before it closes an
// example).
CQuorlApp& Quorl() {
    static CQuorlApp* app = [] {
        auto* quorl = new CQuorlApp;
        quorl->Config.ConfigReady = 1;
        CSplashWnd::EnableSplash(false);
        quorl->InitInstance(QStringList());
        quorl->Config.Resolucio = 1;
        return quorl;
    }();
    return *app;
}

// The program's open of the file and one paint of the three views.
bool QuorlOpen(const std::string& path) {
    CQuorlApp& app = Quorl();
    if (!app.OpenDocumentFile(path))
        return false;
    CMainFrame* frame = app.GetMainFrame();
    frame->ColorView()->repaint();
    frame->PerfilView()->repaint();
    frame->InfoView()->repaint();
    return true;
}

void CoreOpenAndSolve(benchmark::State& state) {
    const std::string& path = GridFile(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        if (!CoreOpen(path)) {
            state.SkipWithError("the core did not solve the grid");
            break;
        }
}

void QuorlOpenAndPaint(benchmark::State& state) {
    const std::string& path = GridFile(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        if (!QuorlOpen(path)) {
            state.SkipWithError("Quorl did not open the grid");
            break;
        }
}

void CoreOpenAndExport(benchmark::State& state) {
    const std::string& path = GridFile(static_cast<int>(state.range(0)), false);
    const std::string exportTo = path.substr(0, path.size() - 4) + "-export.dat";
    for (auto _ : state)
        if (!CoreOpen(path, exportTo)) {
            state.SkipWithError("the core did not solve and export the grid");
            break;
        }
    std::error_code ignored;
    fs::remove(exportTo, ignored);
    fs::remove(exportTo.substr(0, exportTo.size() - 4) + ".res", ignored);
}

}  // namespace

// Args: grid size, loads (0 none, 1 point fluxes, side loads and generation).
BENCHMARK(CoreOpenAndSolve)->Args({100, 0})->Args({316, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(CoreOpenAndSolve)->Args({316, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(CoreOpenAndSolve)->Args({800, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(QuorlOpenAndPaint)->Args({100, 0})->Args({316, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(QuorlOpenAndPaint)->Args({800, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(QuorlOpenAndPaint)->Args({100, 1})->Args({316, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(CoreOpenAndExport)->Arg(316)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const int result = RunBenchmarksWithWidgets(argc, argv, InstallQuorl);
    for (const auto& [key, path] : GridFiles()) {
        std::error_code ignored;
        if (!path.empty())
            fs::remove(path, ignored);
    }
    return result;
}
