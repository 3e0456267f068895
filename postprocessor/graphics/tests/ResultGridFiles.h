#pragma once
// The mesh file and results file of a cells x cells grid of unit-numbered 4-node elements, laid out
// as the core writes them: points spacing apart, the temperature of point p given by the caller and
// a smoothed flux of (1.5, -0.25 p). Shared by the plot tests and the PostQuorl benchmark; without
// gtest, so the benchmark can use it.
#include <cstdio>
#include <filesystem>
#include <functional>

namespace plottest {

inline bool WriteResultGrid(int cells, double spacing, const std::function<double(int)>& temperature,
                            const std::filesystem::path& mesh, const std::filesystem::path& results) {
    const int n = cells + 1, points = n * n;
    std::FILE* m = std::fopen(mesh.c_str(), "w");
    if (!m)
        return false;
    std::fprintf(m,
                 "#\n# TK-Quorl v.1.00. Fichero de resultados.\n#\n#    Input file: grid.tkq\n"
                 "#    17-12-2026, 7:0\n elementos    puntos     nodos\n%10d%10d%10d\n",
                 cells * cells, points, 4);
    std::fprintf(m, "     node_i        coord_x        coord_y\n");
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            std::fprintf(m, "%11d%15.3f%15.3f\n", j * n + i + 1, i * spacing, j * spacing);
    std::fprintf(m, "  elem_i   node1   node2   node3  material\n");
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int a = j * n + i + 1;
            std::fprintf(m, "%8d%8d%8d%8d%8d%8d\n", j * cells + i + 1, a, a + 1, a + n + 1, a + n, 1);
        }
    std::fclose(m);
    std::FILE* r = std::fopen(results.c_str(), "w");
    if (!r)
        return false;
    std::fprintf(r, "Puntos de Gauss    0    4    1    0\nTemperatura        1    1    1    1    0\n");
    for (int p = 1; p <= points; ++p) std::fprintf(r, "%5d%16.5E\n", p, temperature(p));
    std::fprintf(r, "Flujo suavizado    1    1    2    1    0\n");
    for (int p = 1; p <= points; ++p) std::fprintf(r, "%5d%16.5E%16.5E\n", p, 1.5, -0.25 * p);
    std::fclose(r);
    return true;
}

}  // namespace plottest
