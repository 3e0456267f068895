#pragma once
// What the open-and-solve benchmarks share: the project file of the tests' square grid of unit QU4
// elements (node (i, j) is i (n + 1) + j + 1) held in one of three fields, and the memory peak of a
// piece of work run in a child process.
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
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/tests/TestProjects.h"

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

// Writes the grid's project file (testprojects::UnitGridProject) under the temp folder; "" when it
// cannot be written. With fluxPercent above 0, that share of the lines i = const carries point fluxes
// (50: every other line, 100: every line), the nodal loads of a unit heat generation over the line's
// strip: 1.0 inside, 0.5 on the edges j = 0 and j = n. Such a load is what a user converting a body
// load writes, and on the strip field it keeps the field varying along i only, so the solver's work
// stays that of the plain grid and the open's cost of the fluxes shows alone. The list closes on the
// last node, as the reader wants it.
inline std::string WriteGrid(const std::string& prefix, int n, Field field = Field::Strip,
                             int fluxPercent = 0) {
    namespace fs = std::filesystem;
    const std::string fluxes = fluxPercent > 0 ? "-flux" + std::to_string(fluxPercent) : std::string();
    const fs::path path =
        fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + FieldName(field) +
                                     "-" + std::to_string(n) + fluxes + ".tkq");
    const int rows = n + 1;
    std::vector<std::pair<int, double>> pointFluxes;
    for (int i = 0; i <= n && fluxPercent > 0; ++i) {
        const bool loaded = (i + 1) * fluxPercent / 100 != i * fluxPercent / 100;
        for (int j = 0; j <= n; ++j)
            if (loaded)
                pointFluxes.emplace_back(i * rows + j + 1, j == 0 || j == n ? 0.5 : 1.0);
            else if (i == n && j == n)
                pointFluxes.emplace_back(i * rows + j + 1, 0.0);
    }
    std::ofstream out(path, std::ios::binary);
    out << testprojects::UnitGridProject(n, FixedNodes(n, field), pointFluxes);
    out.close();
    return out.fail() ? std::string() : path.string();
}

// The plate of the deep-zoom picks: 10 x 10 squares of TRI3 elements over [0, side]^2 (side 1e4:
// a 10 m plate written in millimetres; 1e10), held at 0 on its first node; "" when it cannot be
// written.
inline std::string WritePlate(const std::string& prefix, double side) {
    namespace fs = std::filesystem;
    char name[64];
    std::snprintf(name, sizeof name, "-%d-plate-%g.tkq", static_cast<int>(::getpid()), side);
    const fs::path path = fs::temp_directory_path() / (prefix + name);
    std::ofstream out(path, std::ios::binary);
    out << testprojects::ProjectText(testprojects::GridMesh(kElemTri3, 10, 10, side, side), {}, {{1, 0.0}});
    out.close();
    return out.fail() ? std::string() : path.string();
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
