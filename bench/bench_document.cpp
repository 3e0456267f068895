// The document's open of a steady problem next to the core's own open and solve of the same file:
// what the document adds (the flow, the sparse cell-state tables and their marks of K*, the load
// check of every element) must cost little. Grids of unit QU4 elements held at 0 and 100 on two
// opposite edges with heat generation inside: 100 x 100 (10,201 equations) and 316 x 316
// (100,489 equations). Time is measured by the benchmark loop; the memory peak of one open is the
// largest resident size of a child process that does only that open (counter "peak_MB").
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "resources/strings/QuorlStrings.h"
#include "shell/QuorlApp.h"
#include "shell/TamberlexDoc.h"

namespace {

namespace fs = std::filesystem;

std::string WriteGrid(int n) {
    const fs::path path = fs::temp_directory_path() / ("quorl-bench-document-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(n) + ".tkq");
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

bool CoreOpen(const std::string& path) {
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF, kElemTri3);
    CSteadySystem system;
    return problem.nError == 0 && SolveSteady(problem, system);
}

bool DocumentOpen(CQuorlApp& app, const std::string& path) {
    CTamberlexDoc document(app);
    return document.OnOpenDocument(path) && document.GetFlow() != nullptr;
}

// The largest resident size, in MB, of a child that runs open once.
template <class Open>
double PeakMegabytes(Open open) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(open() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return double(usage.ru_maxrss) / 1024.0;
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

}  // namespace

BENCHMARK(CoreOpenAndSolve)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentOpenProblem)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    resources::InstallQuorlStrings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
