#pragma once
// What the open-and-solve benchmarks share: the project file of a square grid of unit QU4 elements
// numbered row by row (node (i, j) is i (n + 1) + j + 1), and the memory peak of a piece of work run
// in a child process.
//
// The fields a grid can be held in:
// - Strip: 0 on the edge i = 0 and 100 on the opposite edge i = n; T varies along i only, a
//   one-dimensional field (the iterative solver meets it after about n iterations). The fixed nodes
//   are two runs of consecutive equations at the ends of the system.
// - Columns: the same field turned a quarter: 0 on j = 0 and 100 on j = n. The fixed nodes are
//   spread over the whole system, one every n + 1 equations.
// - Corner: 100 on the edge i = n and 0 on the adjacent edge j = 0 (the shared corner node at 0),
//   a two-dimensional field and the honest case for the iterative solver.
// Every field has the same heat generation inside.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace benchgrid {

enum class Field { Strip = 0, Columns = 1, Corner = 2 };

inline const char* FieldName(Field field) {
    switch (field) {
        case Field::Strip:
            return "strip";
        case Field::Columns:
            return "columns";
        case Field::Corner:
            return "corner";
    }
    return "?";
}

// The prescribed temperatures of the field, by ascending node number as the reader wants them.
inline std::vector<std::pair<int, double>> FixedNodes(int n, Field field) {
    const int rows = n + 1;
    auto node = [rows](int i, int j) { return i * rows + j + 1; };
    std::vector<std::pair<int, double>> fixed;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            switch (field) {
                case Field::Strip:
                    if (i == 0 || i == n)
                        fixed.emplace_back(node(i, j), i == 0 ? 0.0 : 100.0);
                    break;
                case Field::Columns:
                    if (j == 0 || j == n)
                        fixed.emplace_back(node(i, j), j == 0 ? 0.0 : 100.0);
                    break;
                case Field::Corner:
                    if (j == 0 || i == n)
                        fixed.emplace_back(node(i, j), j == 0 ? 0.0 : 100.0);
                    break;
            }
        }
    return fixed;  // generated in ascending node order
}

// Writes the grid's project file under the temp folder; "" when it cannot be written. Node and
// element numbers of five digits or more would fill their five-column fields, so every field gets a
// blank of its own (the reader splits at blanks). With fluxPercent above 0, that share of the lines
// i = const carries point fluxes (50: every other line, 100: every line), the nodal loads of a unit
// heat generation over the line's strip: 1.0 inside, 0.5 on the edges j = 0 and j = n. Such a load
// is what a user converting a body load writes, and on the strip field it keeps the field varying
// along i only, so the solver's work stays that of the plain grid and the open's cost of the fluxes
// shows alone. The list closes on the last node, as the reader wants it.
inline std::string WriteGrid(const std::string& prefix, int n, Field field = Field::Strip,
                             int fluxPercent = 0) {
    namespace fs = std::filesystem;
    const std::string fluxes = fluxPercent > 0 ? "-flux" + std::to_string(fluxPercent) : std::string();
    const fs::path path =
        fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + FieldName(field) +
                                     "-" + std::to_string(n) + fluxes + ".tkq");
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return {};
    const int rows = n + 1;
    auto node = [rows](int i, int j) { return i * rows + j + 1; };
    const std::vector<std::pair<int, double>> fixed = FixedNodes(n, field);
    std::fprintf(file, "    1\nMalla %d x %d\n", n, n);
    std::fprintf(file, " %d %d %zu 0 4 1 2 2 1\n", rows * rows, n * n, fixed.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            std::fprintf(file, " %d 1 %d %d %d %d\n", i * n + j + 1, node(i, j), node(i + 1, j),
                         node(i + 1, j + 1), node(i, j + 1));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            std::fprintf(file, " %d %9.5f %9.5f\n", node(i, j), double(i), double(j));
    for (const auto& [number, value] : fixed) std::fprintf(file, " %d   1%12.5f\n", number, value);
    std::fprintf(file, "    1%15.5g%15.5g%15.5g%15.5g%15.5g                Acero\n", 1.0, 1.0, 0.0, 0.01,
                 0.0);
    std::fprintf(file, "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n%5d    1    0\n",
                 fluxPercent > 0 ? 1 : 0);
    for (int i = 0; i <= n && fluxPercent > 0; ++i) {
        const bool loaded = (i + 1) * fluxPercent / 100 != i * fluxPercent / 100;
        for (int j = 0; j <= n; ++j)
            if (loaded)
                std::fprintf(file, " %d %9.5g\n", node(i, j), j == 0 || j == n ? 0.5 : 1.0);
            else if (i == n && j == n)
                std::fprintf(file, " %d %9.5g\n", node(i, j), 0.0);
    }
    std::fprintf(file, "MALLfv\n");
    const bool written = std::fclose(file) == 0;
    return written ? path.string() : std::string();
}

// What a child process used: its largest resident size and its processor time.
struct ChildUsage {
    bool ok = false;
    double peakMegabytes = 0.0;
    double cpuSeconds = 0.0;
};

// Runs work() in a forked child and reports the child's usage; ok is false when work() answered
// false or the child did not finish normally. The child starts with the benchmark process's resident
// pages mapped, so its peak includes them: RunInChild([] { return true; }) measures that base.
template <class Work>
ChildUsage RunInChild(Work work) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    ChildUsage result;
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return result;
    result.ok = true;
    result.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    result.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return result;
}

}  // namespace benchgrid
