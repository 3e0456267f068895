// PreQuorl opening a 100 x 100 grid of four-node quadrilaterals (10,201 nodes, 10,000 elements) and
// painting it, as the editing view paints, into a 1000 x 800 image.
//
// PreQuorlOpenAndPaint/<n> against CoreOpenAndSolve/<n>: the square grids of BenchGrid.h (held at 0
// and 100 on two opposite edges, heat generation inside, so the view draws its support and heat
// marks where the elements are large enough) at 100 x 100 and 316 x 316. PreQuorl reads the project
// file and paints it once into a 1000 x 800 view; the core reads the same file and solves it. Run
// them with --benchmark_repetitions and --benchmark_enable_random_interleaving for the ratio.
// PreQuorlZoomedPaint: one repaint of the 316 x 316 grid zoomed in on a corner, at full detail.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchWidgets.h"
#include "bench/BenchGrid.h"
#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "core/draw/Viewport.h"
#include "platform/MessageBox.h"
#include "platform/qt/WindowSurface.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "preprocessor/ui/OndriselView.h"
#include "resources/strings/PreQuorlStrings.h"

namespace {

// The grid written once by the model itself, removed when the run ends.
struct GridFile {
    std::string path;
    GridFile() {
        path = (std::filesystem::temp_directory_path() /
                ("prequorl-grid-" + std::to_string(::getpid()) + ".tkq"))
                   .string();
        COndriselDoc doc;
        if (modeltest::BuildHundredGrid(doc, true))
            doc.WriteText(path);
    }
    ~GridFile() { std::remove(path.c_str()); }
};

// PreQuorl's open of the file and the first paint of its editing view at the default size.
void OpenAndPaint(benchmark::State& state, const std::string& path) {
    CPreQuorlSettings settings;
    for (auto _ : state) {
        COndriselDoc doc;
        if (!doc.ReadFile(path) || doc.m_Elements.empty()) {
            state.SkipWithError("the grid did not read");
            break;
        }
        COndriselView view(&settings);
        view.resize(1000, 800);
        view.SetDocument(&doc);
        view.OnInitialUpdate();
        const QImage image = view.RenderImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void OpenAndPaintGrid(benchmark::State& state) {
    static GridFile file;
    OpenAndPaint(state, file.path);
}
BENCHMARK(OpenAndPaintGrid)->Unit(benchmark::kMillisecond);

// The grid file of one size, written once per run and removed when the run ends.
const std::string& GridOfSize(int n) {
    struct Files {
        std::string small, large;
        ~Files() {
            std::remove(small.c_str());
            std::remove(large.c_str());
        }
    };
    static Files files;
    std::string& path = n == 100 ? files.small : files.large;
    if (path.empty())
        path = benchgrid::WriteGrid("prequorl-bench-paint", n);
    return path;
}

void PreQuorlOpenAndPaint(benchmark::State& state) {
    OpenAndPaint(state, GridOfSize(static_cast<int>(state.range(0))));
}
BENCHMARK(PreQuorlOpenAndPaint)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

// One paint of the 316 x 316 grid, opened once, zoomed in on a corner so that its elements show their
// numbers and marks (about 20 pixels each): what a repaint costs at the full level of detail.
void PreQuorlZoomedPaint(benchmark::State& state) {
    const std::string& path = GridOfSize(316);
    CPreQuorlSettings settings;
    COndriselDoc doc;
    if (!doc.ReadFile(path)) {
        state.SkipWithError("the grid did not read");
        return;
    }
    COndriselView view(&settings);
    view.resize(1000, 800);
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    view.Viewport().SetWorldBox(CPoint4(0.0, 0.0, 0.0), CPoint4(45.0, 36.0, 0.0));
    view.Viewport().AttachClient(&view.Surface());
    for (auto _ : state) {
        const QImage image = view.RenderImage();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (!view.DrawsDetails())
        state.SkipWithError("the zoomed grid was drawn without its details");
}
BENCHMARK(PreQuorlZoomedPaint)->Unit(benchmark::kMillisecond);

void CoreOpenAndSolve(benchmark::State& state) {
    const std::string& path = GridOfSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
        CSteadySystem system;
        if (problem.nError != 0 || !SolveSteady(problem, system)) {
            state.SkipWithError("the grid did not solve");
            break;
        }
        benchmark::DoNotOptimize(system);
    }
}
BENCHMARK(CoreOpenAndSolve)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithWidgets(argc, argv, resources::InstallPreQuorlStrings);
}
