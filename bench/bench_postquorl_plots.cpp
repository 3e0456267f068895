// PostQuorl's pictures of a large result, each interaction as the user makes it, on the 316 x 316 and
// the 800 x 800 grid of 4-node quadrilaterals (100,489 and 641,601 points; 99,856 and 640,000
// elements) in the layout the core writes, drawn into the program's 900 x 720 drawing area:
// - Isoareas, Isolines, Vectors: the plot commands (228 colours of the first component of the
//   temperature, 50 isolines, the flux's arrows coloured by their modulus), each building its
//   picture and drawing the scene;
// - IsoareaRedraw, IsolineRedraw, VectorRedraw: a redraw of that scene (what a menu, a panel or a
//   resize asks for);
// - MeshRedraw: a redraw of the mesh with every side shown;
// - IsoareaFirstRedraw, MeshFirstRedraw: the first redraw after the picture changed, where the
//   elements are smaller than a pixel (800 and above): it draws the layer's fine picture once;
// - Zoom: the rubber-band zoom to the middle fifth of the view with the iso-areas shown, its two
//   corners pressed with the pointer (the window is put back between iterations, untimed);
// - OpenToFirstPicture: opening the mesh file and its results and drawing the model's outline;
// - PostscriptIsoareas: the colour PostScript file of the iso-areas (counter file_mb, its size) on the
//   100, 300 and 700 grids, where the bands smaller than the printer's dot become an image of the
//   page's dots; PostscriptIsoareasItemByItem the same file written polygon by polygon, as before
//   (the kit's run entry taken out of the device), on the 100 and 300 grids only (700 gives gigabytes);
//   PostscriptSteepIsoareas and PostscriptSteepIsoareasItemByItem the same on a field of many bands in
//   each element (the smooth field's file compresses to little; this one's shows the page's bound),
//   the item-by-item file on the 100 grid only (the 300 grid's is 1.3 GB); PostscriptMesh and
//   PostscriptMeshItemByItem the file of the mesh's sides (no labels).
// The temperature runs smoothly from 20 upward; the flux is (1.5, -0.25 p) at point p. The threads
// are the program's (QUORL_THREADS, else the machine's).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "bench/BenchWidgets.h"
#include "postprocessor/graphics/PostscriptOutput.h"
#include "postprocessor/graphics/tests/PlotScenes.h"
#include "postprocessor/graphics/tests/ResultGridFiles.h"
#include "vogl/PostScriptDevice.h"

namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 720;

// The grid's mesh file (its results beside it), written once per run and removed at its end.
class GridFolder {
public:
    ~GridFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // steep: a field of many bands in each element (0.3 degrees a point along the rows and a jump of
    // 40 degrees every seventh point), whose bands are thinner than a printer's dot.
    std::string Mesh(int cells, bool steep = false) {
        const int key = 2 * cells + (steep ? 1 : 0);
        auto found = m_meshes.find(key);
        if (found != m_meshes.end())
            return found->second;
        std::filesystem::create_directories(m_folder);
        const std::string stem = (m_folder / ((steep ? "steep" : "grid") + std::to_string(cells))).string();
        const auto smooth = [](int p) { return 20.0 + 0.001 * p; };
        const auto bands = [](int p) { return 20.0 + 0.3 * (p % 301) + 40.0 * ((p / 7) % 2); };
        const bool written =
            steep ? plottest::WriteResultGrid(cells, 0.01, bands, stem + ".dat", stem + ".res")
                  : plottest::WriteResultGrid(cells, 0.01, smooth, stem + ".dat", stem + ".res");
        return m_meshes[key] = written ? stem + ".dat" : std::string();
    }

private:
    std::filesystem::path m_folder =
        std::filesystem::temp_directory_path() / ("bench_postquorl_plots-" + std::to_string(::getpid()));
    std::map<int, std::string> m_meshes;
};

GridFolder& Grids() {
    static GridFolder folder;
    return folder;
}

// The 1414 grid (1,999,396 elements, 2,002,225 points) is timed for the redraws only: there the
// elements are a third of a pixel wide, and a redraw must cost what 800 costs.
//
// The scene of the grid opened and drawn, with `plot` shown when asked; false (the benchmark told
// why) when it could not be made.
bool OpenGrid(benchmark::State& state, bool withPlot, plottest::Plot plot) {
    plottest::OpenScene(kWidth, kHeight, plottest::SceneClock::Program).release();
    const std::string mesh = Grids().Mesh(static_cast<int>(state.range(0)));
    if (mesh.empty() || !plottest::OpenSceneModel(mesh)) {
        state.SkipWithError("the grid was not written or not read");
        return false;
    }
    if (withPlot && !plottest::ShowPlot(plot)) {
        state.SkipWithError("the plot was not drawn");
        return false;
    }
    return true;
}

void Finish(benchmark::State& state) {
    state.counters["elements"] = theModel ? theModel->elementCount : 0;
    plottest::CloseScene();
}

void BM_Plot(benchmark::State& state, plottest::Plot plot) {
    if (!OpenGrid(state, false, plot))
        return;
    for (auto _ : state)
        if (!plottest::ShowPlot(plot))
            state.SkipWithError("the plot was not drawn");
    Finish(state);
}

void BM_Redraw(benchmark::State& state, plottest::Plot plot) {
    if (!OpenGrid(state, true, plot))
        return;
    for (auto _ : state) RedrawScene(0, BaseDrawingObject());
    Finish(state);
}

void BM_MeshRedraw(benchmark::State& state) {
    if (!OpenGrid(state, false, plottest::Plot::Isoareas))
        return;
    ShowMesh();
    for (auto _ : state) RedrawScene(0, BaseDrawingObject());
    Finish(state);
}

// The redraw after a change of what the layer shows: an entry of the colour table that the plot
// does not use is mapped anew, untimed, which the layer's picture depends on all the same.
void BM_FirstRedraw(benchmark::State& state, bool mesh) {
    if (!OpenGrid(state, !mesh, plottest::Plot::Isoareas))
        return;
    if (mesh)
        ShowMesh();
    short shade = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shade = static_cast<short>(1 - shade);
        mapcolor(20, shade, shade, shade);
        state.ResumeTiming();
        RedrawScene(0, BaseDrawingObject());
    }
    Finish(state);
}

void BM_Zoom(benchmark::State& state) {
    if (!OpenGrid(state, true, plottest::Plot::Isoareas))
        return;
    float home[4];
    std::copy(theModel->window, theModel->window + 4, home);
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(home, home + 4, theModel->window);
        state.ResumeTiming();
        if (plottest::ZoomToMiddle(kWidth, kHeight) != 254)
            state.SkipWithError("no zoom");
    }
    Finish(state);
}

void BM_PostscriptPlot(benchmark::State& state, plottest::Plot plot, bool itemByItem, bool steep) {
    plottest::OpenScene(kWidth, kHeight, plottest::SceneClock::Program).release();
    const std::string mesh = Grids().Mesh(static_cast<int>(state.range(0)), steep);
    // The mesh is shown with its sides alone: a label per node and element would time the texts.
    const auto show = [plot] {
        if (plot != plottest::Plot::MeshLabels)
            return plottest::ShowPlot(plot);
        ShowMesh();
        return true;
    };
    if (mesh.empty() || !plottest::OpenSceneModel(mesh) || !show()) {
        state.SkipWithError("the grid was not written, read or plotted");
        return;
    }
    const std::string name =
        (std::filesystem::temp_directory_path() / ("bench_postscript-" + std::to_string(::getpid())))
            .string();
    const std::string file = PostscriptFileName(kPrinterPhaser, name);
    // The device as the kit registered it; without its run entry the kit hands each item over alone.
    VoglDevice device = PostScriptDevice();
    if (itemByItem)
        device.drawRun = nullptr;
    VoglRegisterDevice(device);
    for (auto _ : state)
        if (!WritePostscriptScene(kPrinterPhaser, name))
            state.SkipWithError("the file was not written");
    std::error_code ignored;
    state.counters["file_mb"] = static_cast<double>(std::filesystem::file_size(file, ignored)) / 1e6;
    std::filesystem::remove(file, ignored);
    VoglRegisterDevice(PostScriptDevice());
    Finish(state);
}

void BM_OpenToFirstPicture(benchmark::State& state) {
    plottest::OpenScene(kWidth, kHeight, plottest::SceneClock::Program).release();
    const std::string mesh = Grids().Mesh(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (mesh.empty() || !plottest::OpenSceneModel(mesh))
            state.SkipWithError("the grid was not written or not read");
    Finish(state);
}

BENCHMARK_CAPTURE(BM_Plot, Isoareas, plottest::Plot::Isoareas)
    ->Arg(316)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, IsoareaRedraw, plottest::Plot::Isoareas)
    ->Arg(316)
    ->Arg(800)
    ->Arg(1414)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstRedraw, IsoareaFirstRedraw, false)
    ->Arg(800)
    ->Arg(1414)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plot, Isolines, plottest::Plot::Isolines)
    ->Arg(316)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, IsolineRedraw, plottest::Plot::Isolines)
    ->Arg(316)
    ->Arg(800)
    ->Arg(1414)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Plot, Vectors, plottest::Plot::Vectors)
    ->Arg(316)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, VectorRedraw, plottest::Plot::Vectors)
    ->Arg(316)
    ->Arg(800)
    ->Arg(1414)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshRedraw)->Arg(316)->Arg(800)->Arg(1414)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstRedraw, MeshFirstRedraw, true)->Arg(800)->Arg(1414)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zoom)->Arg(316)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToFirstPicture)->Arg(316)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostscriptPlot, PostscriptIsoareas, plottest::Plot::Isoareas, false, false)
    ->Arg(100)
    ->Arg(300)
    ->Arg(700)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostscriptPlot, PostscriptIsoareasItemByItem, plottest::Plot::Isoareas, true, false)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostscriptPlot, PostscriptSteepIsoareas, plottest::Plot::Isoareas, false, true)
    ->Arg(100)
    ->Arg(300)
    ->Arg(700)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostscriptPlot, PostscriptSteepIsoareasItemByItem, plottest::Plot::Isoareas, true, true)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostscriptPlot, PostscriptMesh, plottest::Plot::MeshLabels, false, false)
    ->Arg(100)
    ->Arg(300)
    ->Arg(700)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PostscriptPlot, PostscriptMeshItemByItem, plottest::Plot::MeshLabels, true, false)
    ->Arg(100)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksWithWidgets(argc, argv, nullptr); }
