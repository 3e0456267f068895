// Opening and solving a steady problem as the document does at open: reading the project file, every
// element matrix and load vector assembled, prescribed temperatures, solution and reactions. Square
// grids of unit QU4 elements held at 0 and 100 on two opposite edges with heat generation inside:
// 13 x 13 (196 equations, the direct solver), 100 x 100 and 316 x 316 (the iterative solver).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"

namespace {

namespace fs = std::filesystem;

// Writes the grid's project file. Node and element numbers of five digits would fill their
// five-column fields, so every field gets a blank of its own (the reader splits at blanks).
std::string WriteGrid(int n) {
    const fs::path path = fs::temp_directory_path() / ("quorl-bench-thermal-" + std::to_string(::getpid()) +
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

void OpenAndSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = WriteGrid(n);
    if (path.empty()) {
        state.SkipWithError("cannot write the project file");
        return;
    }
    for (auto _ : state) {
        FEM_Thermal problem(CTaggedString(path), FORMAT_MEF, kElemTri3);
        CSteadySystem system;
        const bool solved = problem.nError == 0 && SolveSteady(problem, system);
        if (!solved) {
            state.SkipWithError("the grid was not solved");
            break;
        }
        benchmark::DoNotOptimize(problem.vU.Data());
    }
    state.counters["equations"] = double(n + 1) * double(n + 1);
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The conductivity matrix of every QU4 element of a 100 x 100 grid, per element (items/s is elements
// per second).
void ElementMatrices(benchmark::State& state) {
    const std::string path = WriteGrid(100);
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF, kElemTri3);
    if (path.empty() || problem.nError != 0) {
        state.SkipWithError("the grid was not read");
        return;
    }
    for (auto _ : state) {
        for (int e = 1; e <= problem.nElements; ++e) {
            CMatrixHandle Ke = problem.ElementStiffness(e);
            benchmark::DoNotOptimize(Ke.Storage());
        }
    }
    state.SetItemsProcessed(state.iterations() * problem.nElements);
    state.counters["us_per_element"] = benchmark::Counter(
        double(state.iterations()) * problem.nElements * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

BENCHMARK(ElementMatrices)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSolve)->Arg(13)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
