#pragma once
// Small project files made on the fly for the flux, results-file and example tests: structured
// meshes of each element type (optionally distorted, with curved sides for the quadratic types),
// written in the project-file layout into a private temporary folder and opened as problems; and
// the large unit grid that the document, dialog, screen and benchmark programs open.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/testing/TempFolder.h"

namespace testprojects {

namespace fs = std::filesystem;

using testsupport::TempFolder;

using Point = std::array<double, 2>;
using Mapping = std::function<Point(double x, double y)>;

// Runs the test body in a folder of its own, so that a problem can be opened by a relative name as
// the user opens it from the current folder.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& folder) : m_Previous(fs::current_path()) {
        fs::current_path(folder);
    }
    ~CurrentFolder() {
        std::error_code ignored;
        fs::current_path(m_Previous, ignored);
    }

private:
    fs::path m_Previous;
};

struct Mesh {
    int nType = kElemQu4;
    std::vector<Point> nodes;                // node n at nodes[n - 1]
    std::vector<std::vector<int>> elements;  // local order
    std::vector<bool> onBorder;              // node n on the border of the grid
};

// A grid of nx x ny cells over [0, lx] x [0, ly], each cell one element (QU4, QU8, QU9) or two
// (TRI3, TRI6, split along the diagonal from its lower left corner), the node positions passed
// through map when one is given. The quadratic types place their mid-side and centre nodes on the
// half-step lattice before the map, so a non-linear map gives them curved sides.
inline Mesh GridMesh(int type, int nx, int ny, double lx, double ly, const Mapping& map = {}) {
    Mesh mesh;
    mesh.nType = type;
    const bool quadratic = type == kElemTri6 || type == kElemQu8 || type == kElemQu9;
    const int step = quadratic ? 2 : 1;
    const int mx = nx * step, my = ny * step;
    std::map<std::pair<int, int>, int> number;
    for (int j = 0; j <= my; ++j)
        for (int i = 0; i <= mx; ++i) {
            if (type == kElemQu8 && i % 2 == 1 && j % 2 == 1)
                continue;  // the serendipity element has no centre node
            const double x = lx * i / mx, y = ly * j / my;
            mesh.nodes.push_back(map ? map(x, y) : Point{x, y});
            mesh.onBorder.push_back(i == 0 || j == 0 || i == mx || j == my);
            number[{i, j}] = static_cast<int>(mesh.nodes.size());
        }
    for (int cj = 0; cj < ny; ++cj)
        for (int ci = 0; ci < nx; ++ci) {
            const int i = ci * step, j = cj * step;
            auto at = [&](int di, int dj) { return number.at({i + di, j + dj}); };
            switch (type) {
                case kElemTri3:
                    mesh.elements.push_back({at(0, 0), at(1, 0), at(1, 1)});
                    mesh.elements.push_back({at(0, 0), at(1, 1), at(0, 1)});
                    break;
                case kElemQu4:
                    mesh.elements.push_back({at(0, 0), at(1, 0), at(1, 1), at(0, 1)});
                    break;
                case kElemTri6:
                    mesh.elements.push_back({at(0, 0), at(1, 0), at(2, 0), at(2, 1), at(2, 2), at(1, 1)});
                    mesh.elements.push_back({at(0, 0), at(1, 1), at(2, 2), at(1, 2), at(0, 2), at(0, 1)});
                    break;
                case kElemQu8:
                    mesh.elements.push_back(
                        {at(0, 0), at(1, 0), at(2, 0), at(2, 1), at(2, 2), at(1, 2), at(0, 2), at(0, 1)});
                    break;
                case kElemQu9:
                    mesh.elements.push_back({at(0, 0), at(1, 0), at(2, 0), at(2, 1), at(2, 2), at(1, 2),
                                             at(0, 2), at(0, 1), at(1, 1)});
                    break;
                default:
                    break;
            }
        }
    return mesh;
}

struct Material {
    double kx = 1.0, ky = 1.0, h = 0.0, Q = 0.0, rho = 0.0;
};

// The project file of a steady problem on the mesh: one material, the given prescribed
// temperatures (node, value), no loads. Reals are written with all their digits (the core's
// reader takes tokens, so the fields need not keep their columns) so that a field evaluated at the
// coordinates read back is the field the file prescribes.
inline std::string ProjectText(const Mesh& mesh, const Material& material,
                               const std::vector<std::pair<int, double>>& prescribed) {
    std::string text;
    char line[512];
    auto add = [&](const std::string& s) { text += s + "\n"; };
    // A five-column field, with a blank of its own for a number that fills it (the reader splits at
    // blanks), so that meshes of 10000 nodes or more read back.
    auto field = [](size_t value) {
        char digits[32];
        std::snprintf(digits, sizeof digits, value >= 10000 ? " %zu" : "%5zu", value);
        return std::string(digits);
    };
    const size_t n = mesh.elements.empty() ? 0 : mesh.elements.front().size();
    add("    1");
    add("Malla de prueba");
    add(field(mesh.nodes.size()) + field(mesh.elements.size()) + field(prescribed.size()) + field(0) +
        field(n) + field(1) + field(0) + "    2    1");
    for (size_t e = 0; e < mesh.elements.size(); ++e) {
        std::string row = field(e + 1) + field(1);
        for (int node : mesh.elements[e]) row += field(static_cast<size_t>(node));
        add(row);
    }
    for (size_t i = 0; i < mesh.nodes.size(); ++i) {
        std::snprintf(line, sizeof line, " %.17g %.17g", mesh.nodes[i][0], mesh.nodes[i][1]);
        add(field(i + 1) + line);
    }
    for (const auto& [node, value] : prescribed) {
        std::snprintf(line, sizeof line, "   1 %.17g", value);
        add(field(static_cast<size_t>(node)) + line);
    }
    std::snprintf(line, sizeof line, "%5d %.17g %.17g %.17g %.17g %.17g                Prueba", 1,
                  material.kx, material.ky, material.h, material.Q, material.rho);
    add(line);
    add("    0   2");
    add("PARAMETROS DEL ESTADO DE CARGAS");
    add("    0    0    0");
    add("PRUEfv");
    return text;
}

// A k x k grid of unit QU4 squares with heat generation 0.5, numbered row by row and held at 0 along
// its lower edge (nodes 1 .. k + 1): n = (k + 1)^2 equations and a band of k + 3 diagonals. loads is
// the load section that replaces the empty one (its three flags and their lines).
inline std::string HeldGridProject(int k, const std::string& loads) {
    std::vector<std::pair<int, double>> held;
    for (int node = 1; node <= k + 1; ++node) held.emplace_back(node, 0.0);
    std::string text = ProjectText(GridMesh(kElemQu4, k, k, k, k), {1.0, 1.0, 0.0, 0.5, 0.0}, held);
    const std::string noLoads = "    0    0    0\nPRUEfv\n";
    text.replace(text.find(noLoads), noLoads.size(), loads + "PRUEfv\n");
    return text;
}

// The project file of a square n x n grid of unit QU4 elements numbered column by column: node
// (i, j), at x = i and y = j, is i (n + 1) + j + 1, and element (i, j) is i n + j + 1. held: the
// prescribed temperatures (node, value) in ascending node order. One material ("Acero", k = 1)
// generates heat 0.01 everywhere. Every field has a blank of its own, so that numbers of five digits
// or more, which would fill their five-column fields, read as well as small ones.
inline std::string UnitGridProject(int n, const std::vector<std::pair<int, double>>& held,
                                   const std::vector<std::pair<int, double>>& pointFluxes = {}) {
    const int rows = n + 1;
    auto node = [rows](int i, int j) { return i * rows + j + 1; };
    std::string text;
    char line[256];
    auto add = [&](int length) { text.append(line, static_cast<size_t>(std::max(length, 0))); };
    add(std::snprintf(line, sizeof line, "    1\nMalla %d x %d\n", n, n));
    add(std::snprintf(line, sizeof line, " %d %d %zu 0 4 1 2 2 1\n", rows * rows, n * n, held.size()));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            add(std::snprintf(line, sizeof line, " %d 1 %d %d %d %d\n", i * n + j + 1, node(i, j),
                              node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            add(std::snprintf(line, sizeof line, " %d %9.5f %9.5f\n", node(i, j), double(i), double(j)));
    for (const auto& [number, value] : held)
        add(std::snprintf(line, sizeof line, " %d   1%12.5f\n", number, value));
    add(std::snprintf(line, sizeof line, "    1%15.5g%15.5g%15.5g%15.5g%15.5g                Acero\n", 1.0,
                      1.0, 0.0, 0.01, 0.0));
    text += "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n";
    add(std::snprintf(line, sizeof line, "%5d    1    0\n", pointFluxes.empty() ? 0 : 1));
    for (const auto& [number, value] : pointFluxes)
        add(std::snprintf(line, sizeof line, " %d %9.5g\n", number, value));
    text += "MALLfv\n";
    return text;
}

// The unit grid's nodes on the edge x = 0, held at 0, and on the opposite edge x = n, held at 100.
inline std::vector<std::pair<int, double>> OppositeEdgesHeld(int n) {
    std::vector<std::pair<int, double>> held;
    for (int j = 0; j <= n; ++j) held.emplace_back(j + 1, 0.0);
    for (int j = 0; j <= n; ++j) held.emplace_back(n * (n + 1) + j + 1, 100.0);
    return held;
}

}  // namespace testprojects
