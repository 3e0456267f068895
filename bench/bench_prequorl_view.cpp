// PreQuorl's editing view on the square grids of BenchGrid.h (unit QU4 elements, held on two opposite
// edges, heat generation inside) at 316 x 316 (99,856 elements), 800 x 800 (640,000) and, for the
// whole-view repaints, 1414 x 1414 (1,999,396), in a view of 1000 x 800 pixels shown on the offscreen
// platform, so that every paint runs as the window's does:
//
// - PreQuorlRepaint/<n>: a repaint of the whole view with the whole mesh fitted in it (elements of
//   about 2.3, 0.9 and 0.5 pixels): where they are smaller than a pixel its cost should not follow
//   the mesh.
// - PreQuorlRepaintAfterEdit/<n>: the same repaint after each change to the document (its edit
//   count moved on, as every edit does), so that what the repaint keeps of the mesh is drawn again.
// - PreQuorlZoomedRepaint/<n>: the same repaint zoomed in on the corner (0, 0)-(45, 36), which shows
//   the same 45 x 36 elements on both grids, at full detail: its cost should not follow the mesh.
// - PreQuorlClick/<n>: the click that completes a new element beside the whole mesh (the fourth
//   corner of a square a twentieth of the mesh wide, off its right edge): the picks, the acceptance
//   test against the mesh, and the repaint of the area the new element covers.
// - PreQuorlOpenAndPaint/<n> against CoreRead/<n>: the read of the project file into a view already
//   shown (as the program opens a file) and its first paint, against the core's read of the same file
//   (the problem built, no solve).
//
// - PreQuorlPickAtTheDeepestZoom/<plate>: a click of the load tools at the view's centre after
//   zooming on it, half the view at a time, as deep as the view goes (a tenth of the fitted
//   half-extent), on the TRI3 plate of BenchGrid.h of side 1e4 (plate 0) and 1e10 (plate 1): the
//   element under it (every element asked in turn, as the tools ask) and its side there.
//
// Run with QUORL_THREADS=8 for the figures of eight threads; --benchmark_repetitions and
// --benchmark_enable_random_interleaving for the ratio of the open to the core's read.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWindow>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BenchWidgets.h"
#include "bench/BenchGrid.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "core/draw/Viewport.h"
#include "platform/qt/WindowSurface.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/ui/OndriselView.h"
#include "resources/strings/PreQuorlStrings.h"

namespace {

constexpr int kViewWidth = 1000;
constexpr int kViewHeight = 800;

// The grid file of one size, written once per run and removed when the run ends.
const std::string& GridOfSize(int n) {
    struct Files {
        std::map<int, std::string> paths;
        ~Files() {
            for (const auto& [size, path] : paths) std::remove(path.c_str());
        }
    };
    static Files files;
    std::string& path = files.paths[n];
    if (path.empty())
        path = benchgrid::WriteGrid("prequorl-bench-view", n);
    return path;
}

// The grid read once per size and kept for the run (reading the large one takes a second).
COndriselDoc* GridDocument(int n) {
    static std::map<int, std::unique_ptr<COndriselDoc>> documents;
    std::unique_ptr<COndriselDoc>& doc = documents[n];
    if (!doc) {
        doc = std::make_unique<COndriselDoc>();
        if (GridOfSize(n).empty() || !doc->ReadFile(GridOfSize(n)) || doc->m_Elements.empty())
            doc.reset();
    }
    return doc.get();
}

// Shows the window and lets the platform expose it: an unexposed window paints nothing.
void ShowExposed(QWidget& widget) {
    widget.show();
    for (int i = 0; i < 1000 && !(widget.windowHandle() && widget.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents();
}

// The view on the document, shown, fitted and painted once (the links of the read resolved).
struct ShownView {
    CPreQuorlSettings settings;
    COndriselView view{&settings};
    explicit ShownView(COndriselDoc& doc) {
        settings.m_ElementType = "QU4";
        view.resize(kViewWidth, kViewHeight);
        view.SetDocument(&doc);
        view.RebuildPrototype();
        ShowExposed(view);
        view.OnInitialUpdate();
        view.repaint();
    }
    // Everything drawn again, as after a command that repaints the whole view (the ruler, grid and
    // axes switches, restore zoom).
    void RepaintAll() {
        view.Surface().Invalidate();
        view.repaint();
    }
};

// The whole view repainted, after a change to the document each time when edited.
void RepaintWholeView(benchmark::State& state, bool edited) {
    COndriselDoc* doc = GridDocument(static_cast<int>(state.range(0)));
    if (!doc) {
        state.SkipWithError("the grid did not read");
        return;
    }
    ShownView shown(*doc);
    for (auto _ : state) {
        if (edited)
            doc->SetModifiedFlag(true);
        shown.RepaintAll();
        benchmark::DoNotOptimize(shown.view.Surface().Image().constBits());
    }
}

void PreQuorlRepaint(benchmark::State& state) { RepaintWholeView(state, false); }
BENCHMARK(PreQuorlRepaint)->Arg(316)->Arg(800)->Arg(1414)->Unit(benchmark::kMillisecond);

void PreQuorlRepaintAfterEdit(benchmark::State& state) { RepaintWholeView(state, true); }
BENCHMARK(PreQuorlRepaintAfterEdit)->Arg(316)->Arg(800)->Arg(1414)->Unit(benchmark::kMillisecond);

void PreQuorlZoomedRepaint(benchmark::State& state) {
    COndriselDoc* doc = GridDocument(static_cast<int>(state.range(0)));
    if (!doc) {
        state.SkipWithError("the grid did not read");
        return;
    }
    ShownView shown(*doc);
    shown.view.Viewport().SetWorldBox(CPoint4(0.0, 0.0, 0.0), CPoint4(45.0, 36.0, 0.0));
    shown.view.Viewport().AttachClient(&shown.view.Surface());
    for (auto _ : state) {
        shown.RepaintAll();
        benchmark::DoNotOptimize(shown.view.Surface().Image().constBits());
    }
    if (!shown.view.DrawsDetails())
        state.SkipWithError("the zoomed grid was drawn without its details");
}
BENCHMARK(PreQuorlZoomedRepaint)->Arg(316)->Arg(800)->Unit(benchmark::kMillisecond);

void PreQuorlClick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    COndriselDoc* doc = GridDocument(n);
    if (!doc) {
        state.SkipWithError("the grid did not read");
        return;
    }
    ShownView shown(*doc);
    COndriselView& view = shown.view;
    const std::size_t elements = doc->m_Elements.size();
    const std::size_t nodes = doc->m_Nodes.size();
    auto pixel = [&](double x, double y) { return view.Viewport().WorldToClient(CPoint4(x, y, 0.0)); };
    const double x0 = 1.05 * n, x1 = 1.10 * n, y0 = 0.40 * n, y1 = 0.45 * n;
    for (auto _ : state) {
        state.PauseTiming();
        view.OnElementButtonDown(pixel(x0, y0));
        view.OnElementButtonDown(pixel(x1, y0));
        view.OnElementButtonDown(pixel(x1, y1));
        view.repaint();
        state.ResumeTiming();
        view.OnElementButtonDown(pixel(x0, y1));
        view.repaint();
        state.PauseTiming();
        if (doc->m_Elements.size() != elements + 1) {
            state.SkipWithError("the element was not accepted");
            break;
        }
        doc->m_Elements.pop_back();
        while (doc->m_Nodes.size() > nodes) doc->m_Nodes.pop_back();
        view.repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(PreQuorlClick)->Arg(316)->Arg(800)->Unit(benchmark::kMillisecond);

void PreQuorlPickAtTheDeepestZoom(benchmark::State& state) {
    const double side = state.range(0) == 0 ? 1e4 : 1e10;
    const std::string path = benchgrid::WritePlate("prequorl-bench-pick", side);
    COndriselDoc doc;
    const bool read = !path.empty() && doc.ReadFile(path) && !doc.m_Elements.empty();
    std::remove(path.c_str());
    if (!read) {
        state.SkipWithError("the plate did not read");
        return;
    }
    ShownView shown(doc);
    COndriselView& view = shown.view;
    const QPoint centre(kViewWidth / 2 + 3, kViewHeight / 2 + 2);
    const QPoint half(kViewWidth / 4, kViewHeight / 4);
    int zooms = 0;
    while (zooms < 100 && view.Viewport().ZoomRect(centre.x() - half.x(), centre.y() - half.y(),
                                                   centre.x() + half.x(), centre.y() + half.y()))
        ++zooms;
    const CViewport& viewport = view.Viewport();
    for (auto _ : state) {
        int found = 0, pickedSide = 0;
        for (const auto& element : doc.m_Elements)
            if (element->ContainsPoint(viewport, centre)) {
                found = 1;
                pickedSide = element->PickSide(viewport, centre);
                break;
            }
        if (!found) {
            state.SkipWithError("nothing under the click");
            break;
        }
        benchmark::DoNotOptimize(pickedSide);
    }
    state.counters["zooms"] = zooms;
    state.counters["half_extent_part"] = viewport.m_dScale / viewport.m_dHomeScale;
}
BENCHMARK(PreQuorlPickAtTheDeepestZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void PreQuorlOpenAndPaint(benchmark::State& state) {
    const std::string& path = GridOfSize(static_cast<int>(state.range(0)));
    CPreQuorlSettings settings;
    for (auto _ : state) {
        // The program shows its window on an empty document before it reads the file named, and the
        // read's initial update fits the view that is already shown: showing it is not the open.
        state.PauseTiming();
        auto doc = std::make_unique<COndriselDoc>();
        auto view = std::make_unique<COndriselView>(&settings);
        view->resize(kViewWidth, kViewHeight);
        view->SetDocument(doc.get());
        ShowExposed(*view);
        state.ResumeTiming();
        if (!doc->ReadFile(path) || doc->m_Elements.empty()) {
            state.SkipWithError("the grid did not read");
            break;
        }
        view->OnInitialUpdate();
        view->repaint();
        benchmark::DoNotOptimize(view->Surface().Image().constBits());
        // Closing the window and the document is not part of opening them.
        state.PauseTiming();
        view.reset();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PreQuorlOpenAndPaint)->Arg(316)->Arg(800)->Unit(benchmark::kMillisecond);

void CoreRead(benchmark::State& state) {
    const std::string& path = GridOfSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto problem = std::make_unique<FEM_Thermal>(CTaggedString(path), FORMAT_MEF);
        if (problem->nError != 0 || problem->nElements < 1) {
            state.SkipWithError("the core did not read the grid");
            break;
        }
        benchmark::DoNotOptimize(problem->nNodes);
        state.PauseTiming();
        problem.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(CoreRead)->Arg(316)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunBenchmarksWithWidgets(argc, argv, resources::InstallPreQuorlStrings);
}
