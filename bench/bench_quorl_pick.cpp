// Quorl's mesh view on the square grids of BenchGrid.h (unit QU4 elements numbered column by column,
// held on two opposite edges) at 316 x 316 (99,856 elements) and 800 x 800 (640,000), the program
// opened as it runs (frame at its default size, exercise mode):
//
// - QuorlPick/<n>/<where>: what a click of the right button asks the view (the node and the element
//   under the mouse; a left click asks one of them), at the centre of the mesh (where 0), on its last
//   element, at the right edge (1), and in the margin beside it, where nothing is hit (2).
// - QuorlPhaseStep/<n>: a step of the flow from the phase list (element matrices to element vectors and
//   back, one per iteration), with the three views painted as the window shows them after it.
// - QuorlMeshRepaint/<n>: the mesh view drawn again whole, as after a document update (the guided
//   walk's step to the next phase ends with one); also at 1414 x 1414 (1,999,396 elements).
// - QuorlMeshRepaintAfterChange/<n>: the same repaint after the element fill colour changed (one of
//   two colours in turn), so that what the repaint keeps from the one before must be drawn again.
// - QuorlZoomedRepaint/<n>: the same repaint zoomed on the middle of the mesh, 45 x 36 elements
//   fitted into the view (without margin, as a dragged zoom fits them), drawn with their details:
//   element numbers, node discs and numbers.
// - QuorlZoomedOutlineRepaint/<n>: the same repaint zoomed on the middle, 150 x 120 elements fitted
//   into the view, about 3 pixels each: below the level of detail, so the outlines alone.
//
// - QuorlPickAtTheDeepestZoom/<plate>/<how>: a click at the view's centre after zooming on it, half
//   the view at a time, as deep as the view goes (a tenth of the fitted half-extent), on the TRI3
//   plate of BenchGrid.h of side 1e4 (plate 0: 10 m in millimetres) and 1e10 (plate 1): how 0 the
//   view's pick, how 1 the element under the click tested as a click was before (a region of its
//   outline in view pixels), for comparison.
//
// Run with QUORL_THREADS=8 for the figures of eight threads.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPolygon>
#include <QRegion>
#include <QStringList>
#include <filesystem>
#include <map>
#include <string>

#include "bench/BenchGrid.h"
#include "bench/BenchWidgets.h"
#include "core/Element.h"
#include "core/FemBase.h"
#include "core/draw/Viewport.h"
#include "platform/qt/WindowSurface.h"
#include "resources/strings/QuorlStrings.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/ProgramConfig.h"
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

std::map<int, std::string>& GridFiles() {
    static std::map<int, std::string> files;
    return files;
}

const std::string& GridFile(int n) {
    std::string& path = GridFiles()[n];
    if (path.empty())
        path = benchgrid::WriteGrid("quorl-bench-pick", n);
    return path;
}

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

// The grid of size n open in the program (opened again only when another size was open) and its
// views painted once.
CMainFrame* OpenGrid(int n) {
    static int open = 0;
    CQuorlApp& app = Quorl();
    if (open != n) {
        open = 0;
        if (GridFile(n).empty() || !app.OpenDocumentFile(GridFile(n)))
            return nullptr;
        open = n;
    }
    CMainFrame* frame = app.GetMainFrame();
    frame->ColorView()->repaint();
    frame->PerfilView()->repaint();
    frame->InfoView()->repaint();
    return frame;
}

void QuorlPick(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMainFrame* frame = OpenGrid(n);
    if (!frame) {
        state.SkipWithError("Quorl did not open the grid");
        return;
    }
    const CColorView& view = *frame->ColorView();
    const CViewport& viewport = view.GetViewport();
    CPoint4 world(0.5 * n + 0.5, 0.5 * n + 0.5, 0.0);
    if (state.range(1) == 1)
        world = CPoint4(n - 0.5, n - 0.5, 0.0);
    QPoint point = viewport.WorldToClient(world);
    if (state.range(1) == 2)
        point = viewport.WorldToClient(CPoint4(n, 0.5 * n, 0.0)) + QPoint(20, 0);
    const bool hits = state.range(1) != 2;
    for (auto _ : state) {
        const int node = view.PickNode(point);
        const int element = view.PickElement(point);
        benchmark::DoNotOptimize(node);
        if ((element > 0) != hits) {
            state.SkipWithError("the pick did not find what lies there");
            break;
        }
    }
}
BENCHMARK(QuorlPick)
    ->Args({316, 0})
    ->Args({316, 1})
    ->Args({316, 2})
    ->Args({800, 0})
    ->Args({800, 1})
    ->Args({800, 2})
    ->Unit(benchmark::kMillisecond);

void QuorlPickAtTheDeepestZoom(benchmark::State& state) {
    static std::map<int, std::string> plates;
    const int plate = static_cast<int>(state.range(0));
    std::string& path = plates[plate];
    if (path.empty())
        path = benchgrid::WritePlate("quorl-bench-pick", plate == 0 ? 1e4 : 1e10);
    CQuorlApp& app = Quorl();
    if (path.empty() || !app.OpenDocumentFile(path)) {
        state.SkipWithError("Quorl did not open the plate");
        return;
    }
    CColorView& view = *app.GetMainFrame()->ColorView();
    view.repaint();
    const PixelRect client = view.Surface().GetClientRect();
    const QPoint centre((client.left + client.right) / 2 + 3, (client.top + client.bottom) / 2 + 2);
    const QPoint half((client.right - client.left) / 4, (client.bottom - client.top) / 4);
    int zooms = 0;
    view.m_viewport.m_nMargin = 0;
    while (zooms < 100 && view.m_viewport.ZoomRect(centre.x() - half.x(), centre.y() - half.y(),
                                                   centre.x() + half.x(), centre.y() + half.y()))
        ++zooms;
    const int element = view.PickElement(centre);
    if (element < 1) {
        state.SkipWithError("nothing under the click");
        return;
    }
    const FEM_Element* picked = app.GetActiveDocument()->GetProblem()->aElements.GetAt(element - 1);
    const CMatrixHandle xy = app.GetActiveDocument()->GetProblem()->GetCoordinates();
    for (auto _ : state) {
        if (state.range(1) == 0) {
            benchmark::DoNotOptimize(view.PickElement(centre));
        } else {
            QPolygon outline;
            for (int i : picked->OutlineNodes()) {
                const int node = picked->Node(i);
                outline << view.GetViewport().WorldToClient(CPoint4(xy(node, 1), xy(node, 2), 0.0));
            }
            benchmark::DoNotOptimize(QRegion(outline, Qt::OddEvenFill).contains(centre));
        }
    }
    state.counters["zooms"] = zooms;
    state.counters["half_extent_part"] = view.m_viewport.m_dScale / view.m_viewport.m_dHomeScale;
}
BENCHMARK(QuorlPickAtTheDeepestZoom)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void QuorlPhaseStep(benchmark::State& state) {
    CMainFrame* frame = OpenGrid(static_cast<int>(state.range(0)));
    CTamberlexDoc* doc = Quorl().GetActiveDocument();
    if (!frame || !doc) {
        state.SkipWithError("Quorl did not open the grid");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        step = 1 - step;
        frame->SetFlowStep(step);
        doc->OnSelchangePhaseCombo();
        frame->ColorView()->repaint();
        frame->PerfilView()->repaint();
        frame->InfoView()->repaint();
        if (doc->GetFlow()->nPhase != step + 1) {
            state.SkipWithError("the flow did not take the phase");
            break;
        }
    }
}
BENCHMARK(QuorlPhaseStep)->Arg(316)->Arg(800)->Unit(benchmark::kMillisecond);

void QuorlMeshRepaint(benchmark::State& state) {
    CMainFrame* frame = OpenGrid(static_cast<int>(state.range(0)));
    if (!frame) {
        state.SkipWithError("Quorl did not open the grid");
        return;
    }
    CColorView& view = *frame->ColorView();
    for (auto _ : state) {
        view.OnUpdate();
        view.repaint();
        benchmark::DoNotOptimize(view.Surface().Image().constBits());
    }
}
BENCHMARK(QuorlMeshRepaint)->Arg(316)->Arg(800)->Arg(1414)->Unit(benchmark::kMillisecond);

void QuorlMeshRepaintAfterChange(benchmark::State& state) {
    CMainFrame* frame = OpenGrid(static_cast<int>(state.range(0)));
    if (!frame) {
        state.SkipWithError("Quorl did not open the grid");
        return;
    }
    CProgramConfig& config = Quorl().Config;
    const COLORREF kept = config.ElemBrush;
    CColorView& view = *frame->ColorView();
    bool other = false;
    for (auto _ : state) {
        other = !other;
        config.ElemBrush = other ? RGB(200, 220, 240) : kept;
        view.OnUpdate();
        view.repaint();
        benchmark::DoNotOptimize(view.Surface().Image().constBits());
    }
    config.ElemBrush = kept;
    view.OnUpdate();
}
BENCHMARK(QuorlMeshRepaintAfterChange)->Arg(316)->Arg(800)->Arg(1414)->Unit(benchmark::kMillisecond);

void QuorlZoomedRepaint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMainFrame* frame = OpenGrid(n);
    if (!frame) {
        state.SkipWithError("Quorl did not open the grid");
        return;
    }
    CProgramConfig& config = Quorl().Config;
    const int kept[] = {config.DrawNosElem, config.DrawShowNodes, config.DrawNosNodes};
    config.DrawNosElem = config.DrawShowNodes = config.DrawNosNodes = 1;
    CColorView& view = *frame->ColorView();
    const CPoint4 centre(0.5 * n, 0.5 * n, 0.0);
    view.m_viewport.m_nMargin = 0;
    view.m_viewport.SetWorldBox(centre - CPoint4(22.5, 18.0, 0.0), centre + CPoint4(22.5, 18.0, 0.0));
    view.m_viewport.AttachClient(const_cast<CWindowSurface*>(&view.Surface()));
    if (!view.ShowsElementDetails())
        state.SkipWithError("the zoomed view shows no details");
    for (auto _ : state) {
        view.OnUpdate();
        view.repaint();
        benchmark::DoNotOptimize(view.Surface().Image().constBits());
    }
    view.OnViewRestoreZoom();
    config.DrawNosElem = kept[0];
    config.DrawShowNodes = kept[1];
    config.DrawNosNodes = kept[2];
}
BENCHMARK(QuorlZoomedRepaint)->Arg(316)->Arg(800)->Unit(benchmark::kMillisecond);

void QuorlZoomedOutlineRepaint(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CMainFrame* frame = OpenGrid(n);
    if (!frame) {
        state.SkipWithError("Quorl did not open the grid");
        return;
    }
    CColorView& view = *frame->ColorView();
    const CPoint4 centre(0.5 * n, 0.5 * n, 0.0);
    view.m_viewport.m_nMargin = 0;
    view.m_viewport.SetWorldBox(centre - CPoint4(75.0, 60.0, 0.0), centre + CPoint4(75.0, 60.0, 0.0));
    view.m_viewport.AttachClient(const_cast<CWindowSurface*>(&view.Surface()));
    if (view.ShowsElementDetails())
        state.SkipWithError("the zoomed view shows details");
    for (auto _ : state) {
        view.OnUpdate();
        view.repaint();
        benchmark::DoNotOptimize(view.Surface().Image().constBits());
    }
    view.OnViewRestoreZoom();
}
BENCHMARK(QuorlZoomedOutlineRepaint)->Arg(316)->Arg(800)->Arg(1414)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const int result = RunBenchmarksWithWidgets(argc, argv, InstallQuorl);
    for (const auto& [size, path] : GridFiles()) {
        std::error_code ignored;
        if (!path.empty())
            fs::remove(path, ignored);
    }
    return result;
}
