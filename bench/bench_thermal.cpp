// Opening and solving a steady problem as the document does at open: reading the project file, every
// element matrix and load vector assembled, prescribed temperatures, solution and reactions, on the
// square grids of BenchGrid.h.
// - OpenAndSolve: the strip field (a one-dimensional field) at 13 x 13 (196 equations, the direct
//   solver), 100 x 100 and 316 x 316 (the iterative solver), in this process.
// - PointFluxOpenAndSolve/<percent>: the strip field at 316 x 316 with point fluxes on 0 %, 50 % and
//   100 % of the nodes (the lumped unit body load of BenchGrid.h, which leaves the solver's
//   iterations as they are), in this process, one open per iteration; ratios from repetitions:
//   bench_thermal --benchmark_filter=PointFlux --benchmark_repetitions=5
//                 --benchmark_enable_random_interleaving=true
// - FieldOpenAndSolve/<field>/<n>: one open and solve per iteration in a child process, so that its
//   memory peak is its own (counter peak_MB; base_MB is the peak of a child that does nothing, the
//   part of peak_MB that this benchmark process brings along). Wall time (fork included, a few ms),
//   and cpu_s, the child's processor time per open. Fields 0 strip, 1 columns, 2 corner (the
//   two-dimensional field) at 100, 316 and 800; the corner field also at 1000 x 1000 (1,002,001
//   equations), once.
// - ThreadsSideBySide/<n>: open, solve and export of the corner field on one thread and on all the
//   core's threads (QUORL_THREADS, else the machine's), both in every iteration in alternating order
//   and each timed on its own. Counters: one_ms, all_ms, speedup (one_ms / all_ms), threads, and the
//   peaks of one run of each in a child process, taken before the timed runs (peak_one_MB,
//   peak_all_MB; base_MB as above). A loaded machine depresses the speedup: note `uptime` beside the
//   figures.
// - PhasesApart/<n>: the same open, solution and export of the corner field, on one thread and on all
//   (after one untimed run, each count first in one of two iterations), timed phase by phase: read (the
//   project file into the problem), assembly (element loop, point fluxes and the copies of K and F), solve
//   (prescribed values, solution, reactions, the smoothed fluxes' check) and export (mesh and results files).
//   Counters <phase>_one_ms and <phase>_all_ms.
// - ReadAgainstLimit/<n>: the core's read of the corner field's project file (PhasesApart's read)
//   beside what the machine cannot go below for it: one read of the file into fresh memory, then
//   std::from_chars of every number in it, in blocks of lines on the same threads (the core's). Each
//   timed on its own, in alternating order, after one untimed run of both. Counters core_ms, limit_ms,
//   ratio (core_ms / limit_ms), threads, MB (the file).
// - ExportAgainstLimit/<n>: the export of the solved corner field beside its limit: std::to_chars of
//   the same numbers into the files' fields, in blocks of lines on the same threads, then one write of
//   the bytes into two new files. Counters core_ms, limit_ms, ratio, threads, MB (both files), and
//   limit_sync_ms, what flushing the limit's files to the disk takes afterwards (untimed in limit_ms;
//   the core's export flushes its files before they replace the old ones). The replaced pair's blocks
//   are freed after the export returns; the benchmark waits for that, untimed, before the limit runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchGrid.h"
#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "core/ResultsWriter.h"
#include "core/WorkerPool.h"
#include "platform/AtomicFile.h"

namespace {

namespace fs = std::filesystem;
using benchgrid::Field;

// The grid's project file written for a benchmark, or an empty name once the benchmark has been
// marked skipped because it could not be written.
std::string GridFor(benchmark::State& state, int n, Field field = Field::Strip, int fluxPercent = 0) {
    std::string path = benchgrid::WriteGrid("quorl-bench-thermal", n, field, fluxPercent);
    if (path.empty())
        state.SkipWithError("cannot write the project file");
    return path;
}

bool OpenAndSolveOnce(const std::string& path) {
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    CSteadySystem system;
    return problem.nError == 0 && SolveSteady(problem, system);
}

void OpenAndSolve(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, n);
    if (path.empty())
        return;
    for (auto _ : state) {
        FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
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

void FieldOpenAndSolve(benchmark::State& state) {
    const Field field = static_cast<Field>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const std::string path = GridFor(state, n, field);
    if (path.empty())
        return;
    state.SetLabel(benchgrid::FieldName(field));
    double peak = 0.0;
    double cpu = 0.0;
    for (auto _ : state) {
        const benchgrid::ChildUsage usage = benchgrid::RunInChild([&] { return OpenAndSolveOnce(path); });
        if (!usage.ok) {
            state.SkipWithError("the grid was not solved");
            break;
        }
        peak = std::max(peak, usage.peakMegabytes);
        cpu += usage.cpuSeconds;
    }
    state.counters["equations"] = double(n + 1) * double(n + 1);
    state.counters["peak_MB"] = peak;
    state.counters["cpu_s"] = state.iterations() > 0 ? cpu / double(state.iterations()) : 0.0;
    state.counters["base_MB"] = benchgrid::RunInChild([] { return true; }).peakMegabytes;
    std::error_code ignored;
    fs::remove(path, ignored);
}

void PointFluxOpenAndSolve(benchmark::State& state) {
    const int percent = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, 316, Field::Strip, percent);
    if (path.empty())
        return;
    for (auto _ : state)
        if (!OpenAndSolveOnce(path)) {
            state.SkipWithError("the grid was not solved");
            break;
        }
    state.counters["flux_nodes_percent"] = percent;
    std::error_code ignored;
    fs::remove(path, ignored);
}

// The conductivity matrix of every QU4 element of a 100 x 100 grid, per element (items/s is elements
// per second).
void ElementMatrices(benchmark::State& state) {
    const std::string path = GridFor(state, 100);
    if (path.empty())
        return;
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    if (problem.nError != 0) {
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
    state.counters["us_per_element"] =
        benchmark::Counter(double(state.iterations()) * problem.nElements * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::error_code ignored;
    fs::remove(path, ignored);
}

// Open, solve and export, as the document does when the student opens a problem and then asks for
// the postprocessor's files.
bool OpenSolveExportOnce(const std::string& path) {
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    CSteadySystem system;
    return problem.nError == 0 && SolveSteady(problem, system) &&
           problem.Export(CTaggedString(path + ".dat"), 0);
}

void ThreadsSideBySide(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, n, Field::Corner);
    if (path.empty())
        return;
    const int threads = workers::ThreadCount();
    // The peaks first, while this process holds little: a child starts with its parent's resident
    // pages, and after the timed runs those would be most of its peak.
    const double base = benchgrid::RunInChild([] { return true; }).peakMegabytes;
    auto peak = [&](int count) {
        workers::SetThreadCount(count);
        return benchgrid::RunInChild([&] { return OpenSolveExportOnce(path); }).peakMegabytes;
    };
    const double peakOne = peak(1);
    const double peakAll = peak(threads);
    using Clock = std::chrono::steady_clock;
    auto timed = [&](int count, double& seconds) {
        workers::SetThreadCount(count);
        const auto start = Clock::now();
        const bool ok = OpenSolveExportOnce(path);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        return ok;
    };
    double one = 0.0, all = 0.0;
    bool allFirst = false;
    for (auto _ : state) {
        const bool ok =
            allFirst ? timed(threads, all) && timed(1, one) : timed(1, one) && timed(threads, all);
        if (!ok) {
            state.SkipWithError("the grid was not solved");
            break;
        }
        allFirst = !allFirst;
    }
    state.counters["peak_one_MB"] = peakOne;
    state.counters["peak_all_MB"] = peakAll;
    workers::SetThreadCount(0);
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["equations"] = double(n + 1) * double(n + 1);
    state.counters["threads"] = threads;
    state.counters["one_ms"] = 1e3 * one / runs;
    state.counters["all_ms"] = 1e3 * all / runs;
    state.counters["speedup"] = all > 0.0 ? one / all : 0.0;
    state.counters["base_MB"] = base;
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path + ".dat", ignored);
    fs::remove(ResultsFilePath(path + ".dat"), ignored);
}

struct PhaseTimes {
    double read = 0.0, assembly = 0.0, solve = 0.0, exported = 0.0;
};

bool OpenSolveExportInPhases(const std::string& path, PhaseTimes& times) {
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double>(to - from).count();
    };
    const auto start = Clock::now();
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    const auto read = Clock::now();
    if (problem.nError != 0)
        return false;
    CSteadySystem system;
    // 75 % is reported once the element loop, the point fluxes and the copies of K and F are done.
    Clock::time_point assembled = read;
    const bool solved = SolveSteady(problem, system, [&](int percent) {
        if (percent == 75)
            assembled = Clock::now();
    });
    const auto solvedAt = Clock::now();
    if (!solved || !problem.Export(CTaggedString(path + ".dat"), 0))
        return false;
    const auto exported = Clock::now();
    times.read += seconds(start, read);
    times.assembly += seconds(read, assembled);
    times.solve += seconds(assembled, solvedAt);
    times.exported += seconds(solvedAt, exported);
    return true;
}

void PhasesApart(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, n, Field::Corner);
    if (path.empty())
        return;
    const int threads = workers::ThreadCount();
    // One run untimed first: the first run of a process pays for making its memory, and would weigh on
    // whichever count ran first. The counts then alternate which goes first.
    PhaseTimes warmUp, one, all;
    if (!OpenSolveExportInPhases(path, warmUp)) {
        state.SkipWithError("the grid was not solved");
        return;
    }
    bool allFirst = false;
    for (auto _ : state) {
        for (int k = 0; k < 2; ++k) {
            const bool onAll = (k == 0) == allFirst;
            workers::SetThreadCount(onAll ? threads : 1);
            if (!OpenSolveExportInPhases(path, onAll ? all : one)) {
                state.SkipWithError("the grid was not solved");
                break;
            }
        }
        allFirst = !allFirst;
    }
    workers::SetThreadCount(0);
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    for (const auto& [name, times] : {std::pair<const char*, PhaseTimes*>{"one", &one}, {"all", &all}}) {
        const std::string suffix = std::string("_") + name + "_ms";
        state.counters["read" + suffix] = 1e3 * times->read / runs;
        state.counters["asm" + suffix] = 1e3 * times->assembly / runs;
        state.counters["solve" + suffix] = 1e3 * times->solve / runs;
        state.counters["export" + suffix] = 1e3 * times->exported / runs;
    }
    state.counters["threads"] = threads;
    std::error_code ignored;
    fs::remove(path, ignored);
    fs::remove(path + ".dat", ignored);
    fs::remove(ResultsFilePath(path + ".dat"), ignored);
}

// --- The machine's limits for the read and the export ----------------------------------------------

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// What a block of the limit's read found: the count of numbers and their sum (so that nothing is left
// out by the compiler).
struct NumbersRead {
    long long count = 0;
    double sum = 0.0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

// Every number of text[from, to): whole numbers with from_chars into a long long, the others (with a
// point or an exponent) into a double; words are passed over.
NumbersRead ParseNumbers(const char* text, size_t from, size_t to) {
    NumbersRead found;
    const char* p = text + from;
    const char* const end = text + to;
    while (p < end) {
        while (p < end && IsBlank(*p)) ++p;
        const char* const start = p;
        bool real = false;
        while (p < end && !IsBlank(*p)) {
            real = real || *p == '.' || *p == 'e' || *p == 'E';
            ++p;
        }
        if (start == p)
            break;
        if (real) {
            double value = 0.0;
            if (std::from_chars(start, p, value).ec == std::errc()) {
                found.sum += value;
                ++found.count;
            }
        } else {
            long long value = 0;
            if (std::from_chars(start, p, value).ec == std::errc()) {
                found.sum += static_cast<double>(value);
                ++found.count;
            }
        }
    }
    return found;
}

// The limit of a read: the file into fresh memory with one read, then its numbers on the core's threads,
// in blocks of whole lines (a block takes the lines that begin in its share of the bytes).
bool ReadLimitOnce(const std::string& path, NumbersRead& total) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    std::unique_ptr<char[]> text(new char[size]);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, text.get() + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != size)
        return false;
    constexpr size_t kBlockBytes = size_t{1} << 20;
    const int blocks = static_cast<int>((size + kBlockBytes - 1) / kBlockBytes);
    auto lineStart = [&](size_t at) {
        if (at == 0 || at >= size)
            return std::min(at, size);
        const void* feed = std::memchr(text.get() + at - 1, '\n', size - at + 1);
        return feed ? static_cast<size_t>(static_cast<const char*>(feed) - text.get()) + 1 : size;
    };
    std::vector<NumbersRead> found(static_cast<size_t>(blocks));
    workers::ForEachBlock(blocks, [&](int b) {
        found[static_cast<size_t>(b)] =
            ParseNumbers(text.get(), lineStart(static_cast<size_t>(b) * kBlockBytes),
                         lineStart(static_cast<size_t>(b + 1) * kBlockBytes));
    });
    total = {};
    for (const NumbersRead& block : found) {
        total.count += block.count;
        total.sum += block.sum;
    }
    return true;
}

void ReadAgainstLimit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, n, Field::Corner);
    if (path.empty())
        return;
    auto coreRead = [&] {
        const auto start = Clock::now();
        auto problem = std::make_unique<FEM_Thermal>(CTaggedString(path), FORMAT_MEF);
        const double seconds = SecondsSince(start);
        // Closing a problem is not part of opening one.
        return problem->nError == 0 ? seconds : -1.0;
    };
    auto limitRead = [&] {
        NumbersRead numbers;
        const auto start = Clock::now();
        const bool ok = ReadLimitOnce(path, numbers);
        const double seconds = SecondsSince(start);
        benchmark::DoNotOptimize(numbers.sum);
        return ok && numbers.count > 0 ? seconds : -1.0;
    };
    if (coreRead() < 0.0 || limitRead() < 0.0) {
        state.SkipWithError("the grid was not read");
        return;
    }
    double core = 0.0, limit = 0.0;
    bool limitFirst = false;
    for (auto _ : state) {
        const double first = limitFirst ? limitRead() : coreRead();
        const double second = limitFirst ? coreRead() : limitRead();
        if (first < 0.0 || second < 0.0) {
            state.SkipWithError("the grid was not read");
            break;
        }
        core += limitFirst ? second : first;
        limit += limitFirst ? first : second;
        limitFirst = !limitFirst;
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["core_ms"] = 1e3 * core / runs;
    state.counters["limit_ms"] = 1e3 * limit / runs;
    state.counters["ratio"] = limit > 0.0 ? core / limit : 0.0;
    state.counters["threads"] = workers::ThreadCount();
    std::error_code ignored;
    state.counters["MB"] = double(fs::file_size(path, ignored)) / 1e6;
    fs::remove(path, ignored);
}

// The numbers of the two files of a solved problem, as the export writes them, in plain arrays.
struct ExportNumbers {
    int nodes = 0, elements = 0, nodesPerElement = 0;
    std::vector<double> coordinates;  // x, y of each node
    std::vector<int> elementNodes;    // nodesPerElement of each element
    std::vector<int> materials;
    std::vector<double> temperatures;
    std::vector<double> fluxes;  // qx, qy of each node
};

ExportNumbers NumbersOf(FEM_Thermal& problem) {
    ExportNumbers numbers;
    numbers.nodes = problem.nNodes;
    numbers.elements = problem.nElements;
    numbers.nodesPerElement = problem.Element(1)->nNodes;
    const CMatrixHandle& flux = problem.SmoothedNodalFlux();
    for (int p = 1; p <= problem.nNodes; ++p) {
        numbers.coordinates.push_back(problem.mCoordinates(p, 1));
        numbers.coordinates.push_back(problem.mCoordinates(p, 2));
        numbers.temperatures.push_back(problem.vU(p));
        numbers.fluxes.push_back(flux(1, p));
        numbers.fluxes.push_back(flux(2, p));
    }
    for (int e = 1; e <= problem.nElements; ++e) {
        for (int k = 1; k <= numbers.nodesPerElement; ++k)
            numbers.elementNodes.push_back(problem.Element(e)->Node(k));
        numbers.materials.push_back(problem.vElemMaterial(e));
    }
    return numbers;
}

// A number right-aligned in a field of width characters (or more, as printf widens it).
template <class... Format>
void AppendField(std::string& text, int width, auto value, Format... format) {
    char digits[64];
    const char* end = std::to_chars(digits, digits + sizeof digits, value, format...).ptr;
    const auto length = static_cast<int>(end - digits);
    if (width > length)
        text.append(static_cast<size_t>(width - length), ' ');
    text.append(digits, static_cast<size_t>(length));
}

// Lines 0..count-1 made by line(text, i) in blocks of 4096 on the core's threads, each block into a
// buffer of its own, appended to blocks in order.
template <class Line>
void FormatLines(std::vector<std::string>& blocks, int count, const Line& line) {
    constexpr int kLines = 4096;
    const int first = static_cast<int>(blocks.size());
    const int added = (count + kLines - 1) / kLines;
    blocks.resize(blocks.size() + static_cast<size_t>(added));
    workers::ForEachBlock(added, [&](int b) {
        std::string& text = blocks[static_cast<size_t>(first + b)];
        for (int i = b * kLines; i < std::min(count, (b + 1) * kLines); ++i) {
            line(text, i);
            text += '\n';
        }
    });
}

bool WriteBlocks(const std::string& path, const std::vector<std::string>& blocks, int& fd) {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    for (const std::string& text : blocks)
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
    return true;
}

// The limit of an export: to_chars of the numbers in the files' fields on the core's threads, then
// every byte written once; syncSeconds is what flushing the two files to the disk takes after that.
bool ExportLimitOnce(const ExportNumbers& x, const std::string& stem, double& seconds, double& syncSeconds,
                     double& megabytes) {
    const auto start = Clock::now();
    std::vector<std::string> mesh, results;
    const auto fixed = std::chars_format::fixed;
    const auto scientific = std::chars_format::scientific;
    FormatLines(mesh, x.nodes, [&](std::string& text, int i) {
        AppendField(text, 11, i + 1);
        AppendField(text, 15, x.coordinates[2 * size_t(i)], fixed, 3);
        AppendField(text, 15, x.coordinates[2 * size_t(i) + 1], fixed, 3);
    });
    FormatLines(mesh, x.elements, [&](std::string& text, int e) {
        AppendField(text, 8, e + 1);
        for (int k = 0; k < x.nodesPerElement; ++k)
            AppendField(text, 8, x.elementNodes[size_t(e) * size_t(x.nodesPerElement) + size_t(k)]);
        AppendField(text, 8, x.materials[size_t(e)]);
    });
    FormatLines(results, x.nodes, [&](std::string& text, int i) {
        AppendField(text, 5, i + 1);
        AppendField(text, 16, x.temperatures[size_t(i)], scientific, 5);
    });
    FormatLines(results, x.nodes, [&](std::string& text, int i) {
        AppendField(text, 5, i + 1);
        AppendField(text, 16, x.fluxes[2 * size_t(i)], scientific, 5);
        AppendField(text, 16, x.fluxes[2 * size_t(i) + 1], scientific, 5);
    });
    int meshFd = -1, resultsFd = -1;
    bool ok = WriteBlocks(stem + ".dat", mesh, meshFd) && WriteBlocks(stem + ".res", results, resultsFd);
    seconds = SecondsSince(start);
    const auto sync = Clock::now();
    for (const int fd : {meshFd, resultsFd})
        if (fd >= 0)
            ok = ::fsync(fd) == 0 && ::close(fd) == 0 && ok;
    syncSeconds = SecondsSince(sync);
    megabytes = 0.0;
    for (const auto* blocks : {&mesh, &results})
        for (const std::string& text : *blocks) megabytes += double(text.size()) / 1e6;
    return ok;
}

void ExportAgainstLimit(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string path = GridFor(state, n, Field::Corner);
    if (path.empty())
        return;
    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    CSteadySystem system;
    if (problem.nError != 0 || !SolveSteady(problem, system)) {
        state.SkipWithError("the grid was not solved");
        return;
    }
    const ExportNumbers numbers = NumbersOf(problem);
    const std::string meshPath = path + ".dat";
    const std::string limitStem = path + "-limit";
    double megabytes = 0.0, sync = 0.0;
    auto coreExport = [&] {
        const auto start = Clock::now();
        const bool ok = problem.Export(CTaggedString(meshPath), 0);
        const double seconds = SecondsSince(start);
        // The replaced pair is freed after the export returns; the limit is not to pay for it.
        platform::AwaitReplacedFilesFreed();
        return ok ? seconds : -1.0;
    };
    auto limitExport = [&] {
        double seconds = 0.0, syncSeconds = 0.0;
        const bool ok = ExportLimitOnce(numbers, limitStem, seconds, syncSeconds, megabytes);
        sync += syncSeconds;
        return ok ? seconds : -1.0;
    };
    if (coreExport() < 0.0 || limitExport() < 0.0) {
        state.SkipWithError("the files were not written");
        return;
    }
    sync = 0.0;
    double core = 0.0, limit = 0.0;
    bool limitFirst = false;
    for (auto _ : state) {
        const double first = limitFirst ? limitExport() : coreExport();
        const double second = limitFirst ? coreExport() : limitExport();
        if (first < 0.0 || second < 0.0) {
            state.SkipWithError("the files were not written");
            break;
        }
        core += limitFirst ? second : first;
        limit += limitFirst ? first : second;
        limitFirst = !limitFirst;
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["core_ms"] = 1e3 * core / runs;
    state.counters["limit_ms"] = 1e3 * limit / runs;
    state.counters["limit_sync_ms"] = 1e3 * sync / runs;
    state.counters["ratio"] = limit > 0.0 ? core / limit : 0.0;
    state.counters["threads"] = workers::ThreadCount();
    state.counters["MB"] = megabytes;
    std::error_code ignored;
    for (const std::string& file :
         {path, meshPath, ResultsFilePath(meshPath), limitStem + ".dat", limitStem + ".res"})
        fs::remove(file, ignored);
}

}  // namespace

BENCHMARK(PhasesApart)->Arg(316)->Arg(800)->Arg(1000)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAgainstLimit)->Arg(1000)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportAgainstLimit)->Arg(1000)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreadsSideBySide)->Arg(316)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreadsSideBySide)->Arg(800)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ElementMatrices)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAndSolve)->Arg(13)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);
BENCHMARK(PointFluxOpenAndSolve)->Arg(0)->Arg(50)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FieldOpenAndSolve)
    ->ArgsProduct({{int(Field::Strip), int(Field::Columns), int(Field::Corner)}, {100, 316, 800}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(FieldOpenAndSolve)
    ->Args({int(Field::Corner), 1000})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
