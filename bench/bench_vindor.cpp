// The batch solver on one deck run steady and as a 100-step transient, in a temporary current folder:
// a strip of 19 x 9 unit QU4 elements (200 nodes) held at 0 on both short ends, conductivity 1, heat
// generation 2, capacity 1. The transient writes its temperatures every step, so the ratio of the
// two runs is what the listing's number formatting and the scratch records cost per step.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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
BENCHMARK_CAPTURE(BM_FormatReal, direct, false);
BENCHMARK_CAPTURE(BM_FormatReal, exact, true);

BENCHMARK_MAIN();
