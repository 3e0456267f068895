// The batch solver on one deck run steady and as a 100-step transient, in a temporary current folder:
// a strip of 19 x 9 unit QU4 elements (200 nodes) held at 0 on both short ends, conductivity 1, heat
// generation 2, capacity 1. The transient writes its temperatures every step, so the ratio of the
// two runs is what the listing's number formatting and the scratch records cost per step.
//
// VindorGridTransient: square plates of n x n unit QU4 elements (n = 100: 10,201 nodes; n = 200:
// 40,401), 100 steps of the trapezoidal rule, with the run's phases apart (LastRunPhases): read,
// assembly, the factorisation (once), the 100 steps without their writing, and the writing of the
// listing and the postprocessor's files; run_ms is the whole run with nothing timed inside it.
// step_us_per_node_band is a step's cost over nodes times the half bandwidth (n + 2), which stays
// level (or falls, as the part of a step that grows with the nodes alone weighs less) as the plate
// grows when a step costs what it should.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "solver/RecordIO.h"
#include "solver/Vindor.h"

namespace {

namespace fs = std::filesystem;

std::string Right(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

constexpr int kColumns = 20;  // nodes along the strip
constexpr int kRows = 10;     // nodes across it

std::string StripDeck(bool transient) {
    const int nodes = kColumns * kRows;
    const int elements = (kColumns - 1) * (kRows - 1);
    auto node = [](int i, int j) { return j * kColumns + i + 1; };
    std::string deck = "    1\nFranja\n" + Right(std::to_string(nodes), 5) +
                       Right(std::to_string(elements), 5) + Right(std::to_string(2 * kRows), 5) +
                       (transient ? "    1" : "    0") + "    4    1    2    2    0\n";
    int e = 0;
    for (int j = 0; j + 1 < kRows; ++j) {
        for (int i = 0; i + 1 < kColumns; ++i) {
            deck += Right(std::to_string(++e), 5) + "    1" + Right(std::to_string(node(i, j)), 5) +
                    Right(std::to_string(node(i + 1, j)), 5) + Right(std::to_string(node(i + 1, j + 1)), 5) +
                    Right(std::to_string(node(i, j + 1)), 5) + "\n";
        }
    }
    for (int j = 0; j < kRows; ++j) {
        for (int i = 0; i < kColumns; ++i) {
            deck += Right(std::to_string(node(i, j)), 5) + Right(std::to_string(i) + ".00000", 10) +
                    Right(std::to_string(j) + ".00000", 10) + "\n";
        }
    }
    for (int j = 0; j < kRows; ++j) {
        for (int i : {0, kColumns - 1}) {
            deck += Right(std::to_string(node(i, j)), 5) + "   1     0.00000\n";
        }
    }
    deck += "    1              1              1              0              2              1\n";
    if (transient) {
        deck +=
            "  100            0.3            0.5\n" + Right(std::to_string(nodes), 5) + "            0.0\n";
    }
    deck += "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    1    0\nFRANJAfv\n";
    return deck;
}

void Run(benchmark::State& state, bool transient) {
    const fs::path folder = fs::temp_directory_path() /
                            ("quorl-bench-vindor-" + std::to_string(::getpid()) + (transient ? "-t" : "-s"));
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    std::ofstream(folder / "franja.tkq", std::ios::binary) << StripDeck(transient);
    std::ofstream(folder / "Vindor.tmp", std::ios::binary)
        << "franja.tkq\nfranja.out\nfranja.dat\nfranja.res\n";
    for (auto _ : state) {
        if (!vindor::VindorMain()) {
            state.SkipWithError(("vindor stopped: " + vindor::VindorStopText()).c_str());
            break;
        }
    }
    state.counters["listing_bytes"] = static_cast<double>(fs::file_size(folder / "franja.out"));
    fs::current_path(previous);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// The plate's deck: node (i, j) is j (n + 1) + i + 1, the edge i = 0 held at 100 and i = n at 0,
// conductivity and capacity 1, started at 0.
std::string GridDeck(int n, int steps) {
    const int nodes = (n + 1) * (n + 1);
    auto node = [n](int i, int j) { return j * (n + 1) + i + 1; };
    auto field = [](long value, std::size_t width) { return Right(std::to_string(value), width); };
    std::string deck = "    1\nPlaca\n" + field(nodes, 5) + field(n * n, 5) + field(2 * (n + 1), 5) +
                       "    1    4    1    2    2    0\n";
    int e = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            deck += field(++e, 5) + "    1" + field(node(i, j), 5) + field(node(i + 1, j), 5) +
                    field(node(i + 1, j + 1), 5) + field(node(i, j + 1), 5) + "\n";
        }
    }
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            deck += field(node(i, j), 5) + Right(std::to_string(i) + ".00000", 10) +
                    Right(std::to_string(j) + ".00000", 10) + "\n";
        }
    }
    std::vector<std::pair<int, const char*>> fixed;
    for (int j = 0; j <= n; ++j) {
        fixed.emplace_back(node(0, j), "   100.00000");
        fixed.emplace_back(node(n, j), "     0.00000");
    }
    std::sort(fixed.begin(), fixed.end());
    for (const auto& [number, value] : fixed) {
        deck += field(number, 5) + "   1" + value + "\n";
    }
    deck += "    1              1              1              0              0              1\n" +
            field(steps, 5) + "            1.0            0.5\n" + field(nodes, 5) + "            0.0\n";
    deck += "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    0    0\nPLACAfv\n";
    return deck;
}

void BM_VindorGridTransient(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kSteps = 100;
    const fs::path folder =
        fs::temp_directory_path() /
        ("quorl-bench-vindor-grid-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    std::ofstream(folder / "placa.tkq", std::ios::binary) << GridDeck(n, kSteps);
    std::ofstream(folder / "Vindor.tmp", std::ios::binary) << "placa.tkq\nplaca.out\nplaca.dat\nplaca.res\n";
    vindor::RunPhases sum;
    double untimed = 0.0;
    for (auto _ : state) {
        // The whole run as a user has it, then the same run with its writing timed (the clock read at
        // every record adds a little to writing_ms).
        vindor::MeasureWriting(false);
        const auto start = std::chrono::steady_clock::now();
        const bool ran = vindor::VindorMain();
        untimed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        vindor::MeasureWriting(true);
        if (!ran || !vindor::VindorMain()) {
            state.SkipWithError(("vindor stopped: " + vindor::VindorStopText()).c_str());
            break;
        }
        const vindor::RunPhases p = vindor::LastRunPhases();
        sum.read += p.read;
        sum.assembly += p.assembly;
        sum.factorisation += p.factorisation;
        sum.steps += p.steps;
        sum.writing += p.writing;
    }
    vindor::MeasureWriting(false);
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["run_ms"] = 1e3 * untimed / runs;
    state.counters["read_ms"] = 1e3 * sum.read / runs;
    state.counters["assembly_ms"] = 1e3 * sum.assembly / runs;
    state.counters["factorisation_ms"] = 1e3 * sum.factorisation / runs;
    state.counters["steps_ms"] = 1e3 * sum.steps / runs;
    state.counters["writing_ms"] = 1e3 * sum.writing / runs;
    const double nodes = static_cast<double>((n + 1) * (n + 1));
    state.counters["step_us_per_node_band"] = 1e6 * sum.steps / runs / kSteps / (nodes * (n + 2));
    std::error_code ec;
    state.counters["listing_MB"] = static_cast<double>(fs::file_size(folder / "placa.out", ec)) / 1e6;
    state.counters["results_MB"] = static_cast<double>(fs::file_size(folder / "placa.res", ec)) / 1e6;
    fs::current_path(previous);
    fs::remove_all(folder, ec);
}

void BM_VindorSteady(benchmark::State& state) { Run(state, false); }
void BM_VindorTransient100(benchmark::State& state) { Run(state, true); }

// One real under the listing's most frequent descriptors, the direct path against the exact one.
void BM_FormatReal(benchmark::State& state, bool exact) {
    double v = 12.345678901234;
    for (auto _ : state) {
        std::string a = exact ? recio::FormatExpoExact(v, 15, 6) : recio::FormatExpo(v, 15, 6);
        std::string b = exact ? recio::FormatFixedExact(v, 12, 5) : recio::FormatFixed(v, 12, 5);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        v = v * 1.0001 + 0.37;
    }
    state.SetItemsProcessed(2 * state.iterations());
}

}  // namespace

BENCHMARK(BM_VindorSteady)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VindorTransient100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VindorGridTransient)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_FormatReal, direct, false);
BENCHMARK_CAPTURE(BM_FormatReal, exact, true);

BENCHMARK_MAIN();
