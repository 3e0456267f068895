// The boundary-condition dialog on a large system: a grid of 100 x 100 unit QU4 elements (10,201
// equations, 103 stored diagonals) held at 0 and 100 on two opposite edges. One iteration opens the
// dialog for node 1 (construction and initialisation, the node-information window made hidden), runs
// "Auto" (the elimination of the node's equation: its whole row and column) and paints the whole
// dialog once. The painting walks the band and the prescribed lines only, so the iteration should stay
// well under a second. The document's open (the solution) is outside the loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Settings.h"
#include "resources/strings/QuorlStrings.h"
#include "shell/QuorlApp.h"
#include "shell/TamberlexDoc.h"
#include "teaching/global/BoundaryCondDlg.h"

namespace {

namespace fs = std::filesystem;

std::string WriteGrid(int n) {
    const fs::path path = fs::temp_directory_path() / ("quorl-bench-global-" + std::to_string(::getpid()) + "-" +
                                                       std::to_string(n) + ".tkq");
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return {};
    const int rows = n + 1;
    auto node = [rows](int i, int j) { return i * rows + j + 1; };
    std::fprintf(file, "    1\nMalla %d x %d\n", n, n);
    std::fprintf(file, " %d %d %d 0 4 1 2 2 1\n", rows * rows, n * n, 2 * rows);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            std::fprintf(file, " %d 1 %d %d %d %d\n", i * n + j + 1, node(i, j), node(i + 1, j),
                         node(i + 1, j + 1), node(i, j + 1));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            std::fprintf(file, " %d %9.5f %9.5f\n", node(i, j), double(i), double(j));
    for (int j = 0; j <= n; ++j) std::fprintf(file, " %d   1%12.5f\n", node(0, j), 0.0);
    for (int j = 0; j <= n; ++j) std::fprintf(file, " %d   1%12.5f\n", node(n, j), 100.0);
    std::fprintf(file, "    1%15.5g%15.5g%15.5g%15.5g%15.5g                Acero\n", 1.0, 1.0, 0.0, 0.01,
                 0.0);
    std::fprintf(file, "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    1    0\nMALLfv\n");
    std::fclose(file);
    return path.string();
}

void BoundaryDialogOpenAutoPaint(benchmark::State& state) {
    const std::string path = WriteGrid(static_cast<int>(state.range(0)));
    platform::MemorySettings settings;
    platform::SetSettingsStore(&settings);
    settings.SetInt("Resolucio", 1);
    CQuorlApp app;
    app.Config.Resolucio = 1;
    CTamberlexDoc document(app);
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
        dialog.SendCommand(CBoundaryCondDlg::kIdAuto);
        dialog.Invalidate();
        dialog.repaint();
        benchmark::DoNotOptimize(dialog.SurfaceImage().constBits());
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    resources::InstallQuorlStrings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
