// The boundary-condition dialog on a large system: a grid of 100 x 100 unit QU4 elements (10,201
// equations, 103 stored diagonals) held at 0 and 100 on two opposite edges. One iteration opens the
// dialog for node 1 (construction and initialisation, the node-information window made hidden), runs
// "Auto" (the elimination of the node's equation: its whole row and column) and paints the whole
// dialog once. The painting walks the band and the prescribed lines only, so the iteration should stay
// well under a second. The document's open (the solution) is outside the loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <string>

#include "bench/BenchGrid.h"
#include "bench/BenchWidgets.h"
#include "platform/Settings.h"
#include "resources/strings/QuorlStrings.h"
#include "shell/model/TamberlexDoc.h"
#include "shell/ui/QuorlApp.h"
#include "teaching/global/BoundaryCondDlg.h"

namespace {

namespace fs = std::filesystem;

void BoundaryDialogOpenAutoPaint(benchmark::State& state) {
    const std::string path = benchgrid::WriteGrid("quorl-bench-global", static_cast<int>(state.range(0)));
    platform::MemorySettings settings;
    platform::SetSettingsStore(&settings);
    settings.SetInt("Resolucio", 1);
    CQuorlApp app;
    app.Config.Resolucio = 1;
    CTamberlexDoc document(app, app.Config);
    if (!document.OnOpenDocument(path)) {
        state.SkipWithError("the document refused the grid");
        return;
    }
    const CStateTable states = document.mBoundaryState;
    const CIntVectorHandle vectorStates = document.vBoundaryState;
    for (auto _ : state) {
        CBoundaryCondDlg dialog(document.GetProblem(), 1, &document.KStar, &document.vFStar,
                                &document.mBoundaryState, &document.vBoundaryState);
        dialog.Create();
        dialog.show();
        QApplication::processEvents();
        dialog.SendCommand(CBoundaryCondDlg::kIdAuto);
        dialog.Invalidate();
        dialog.repaint();
        QApplication::processEvents();
        // Far from the diagonal the grid's grey lines cover every pixel once the paint has run.
        const PixelRect& square = dialog.Grid().Matrix();
        const QPoint lowerLeft(square.left + square.Width() / 4, square.top + 3 * square.Height() / 4);
        if (dialog.SurfaceImage().isNull() || dialog.SurfaceImage().pixel(lowerLeft) != qRgb(127, 127, 127)) {
            state.SkipWithError("nothing was painted");
            break;
        }
        state.PauseTiming();
        dialog.hide();
        document.mBoundaryState = states;
        document.vBoundaryState = vectorStates;
        state.ResumeTiming();
    }
    platform::SetSettingsStore(nullptr);
    fs::remove(path);
}

}  // namespace

BENCHMARK(BoundaryDialogOpenAutoPaint)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunBenchmarksWithWidgets(argc, argv, resources::InstallQuorlStrings);
}
