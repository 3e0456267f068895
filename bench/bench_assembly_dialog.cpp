// The stiffness assembly dialog of one element on a large problem: a 100 x 100 grid of QU4
// elements has 10,201 equations, an N x N board of about 10^8 cells. Opening the dialog (the copy
// of the document's band-limited state table), painting it and cancelling it (putting the table
// back) must take well under a second: the work follows the band and the board's pixels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "BenchGrid.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "resources/strings/QuorlStrings.h"
#include "shell/model/StateTable.h"
#include "teaching/global/AssemblyMatrixDlg.h"
#include "teaching/global/GlobalDialogs.h"

namespace {

void OpenPaintCancel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = benchgrid::WriteGrid("quorl-bench-assembly", n);
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF, kElemTri3);
    if (problem.nError != 0) {
        state.SkipWithError("the grid was not read");
        return;
    }
    CStateTable states(problem.nEquations, problem.BandWidth());
    const int element = (n * n) / 2;
    for (auto _ : state) {
        CAssemblyMatrixDlg dialog(&problem, &states, element);
        dialog.Create();
        dialog.SendCommand(CAssemblyBoardDlg::kIdAuto);
        QImage image(dialog.size(), QImage::Format_ARGB32);
        dialog.render(&image);
        dialog.SendCommand(platform::IDCANCEL);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["equations"] = problem.nEquations;
}
BENCHMARK(OpenPaintCancel)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    resources::InstallQuorlStrings();
    // Exercise mode: Cancel leaves without a question.
    platform::MemorySettings settings;
    settings.SetInt("Resolucio", 1);
    platform::SetSettingsStore(&settings);
    teaching::RegisterGlobalDialogs();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    platform::SetSettingsStore(nullptr);
    return 0;
}
