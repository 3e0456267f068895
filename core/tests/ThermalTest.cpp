// The thermal computations: element conductivity and convection matrices, element load vectors,
// assembly, prescribed temperatures, the direct and iterative solutions and the reactions, and the
// whole steady computation that opening a problem runs. Every expected number is worked out by hand
// or in closed form; each test says how.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace {

namespace fs = std::filesystem;

// --- Building problems ---------------------------------------------------------------------------

// A project file described by its parts, written in the layout the preprocessor writes.
struct Project {
    struct Element {
        int material;
        std::vector<int> nodes;
    };
    struct LoadedSide {
        int element;
        std::vector<int> nodes;                     // as the file lists them
        std::vector<std::array<double, 2>> values;  // (flux, external temperature) per listed node
    };

    std::vector<std::array<double, 2>> nodes;
    std::vector<Element> elements;
    std::vector<std::pair<int, double>> prescribed;
    std::vector<std::array<double, 5>> materials;
    std::vector<std::vector<int>> convectionSides;  // element, then the nodes as the file lists them
    bool heatGeneration = false;
    std::vector<std::pair<int, double>> pointFluxes;  // ascending nodes
    std::vector<LoadedSide> loadedSides;

    std::string Text() const;
};

void AppendLine(std::string& text, const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    text += line;
}

std::string Project::Text() const {
    std::string text = "    1\nPrueba\n";
    const size_t perElement = elements.front().nodes.size();
    AppendLine(text, "%5d%5d%5d%5d%5d%5d%5d    2    1\n", static_cast<int>(nodes.size()),
               static_cast<int>(elements.size()), static_cast<int>(prescribed.size()), 0,
               static_cast<int>(perElement), static_cast<int>(materials.size()), 0);
    for (size_t e = 0; e < elements.size(); ++e) {
        AppendLine(text, "%5d%5d", static_cast<int>(e + 1), elements[e].material);
        for (int node : elements[e].nodes) AppendLine(text, "%5d", node);
        text += "\n";
    }
    for (size_t n = 0; n < nodes.size(); ++n)
        AppendLine(text, "%5d %9.5f %9.5f\n", static_cast<int>(n + 1), nodes[n][0], nodes[n][1]);
    for (const auto& [node, value] : prescribed) AppendLine(text, "%5d   %d%12.5f\n", node, 1, value);
    for (size_t m = 0; m < materials.size(); ++m) {
        AppendLine(text, "%5d", static_cast<int>(m + 1));
        for (double value : materials[m]) AppendLine(text, "%15.5g", value);
        text += "                Material\n";
    }
    const int sideNodes = perElement == 3 || perElement == 4 ? 2 : 3;
    AppendLine(text, "%5d%4d\n", static_cast<int>(convectionSides.size()), sideNodes);
    for (const std::vector<int>& side : convectionSides) {
        text += " ";
        for (int value : side) AppendLine(text, "%4d", value);
        text += "\n";
    }
    text += "PARAMETROS DEL ESTADO DE CARGAS\n";
    AppendLine(text, "%5d%5d%5d\n", pointFluxes.empty() ? 0 : 1, heatGeneration ? 1 : 0,
               loadedSides.empty() ? 0 : 1);
    if (!pointFluxes.empty()) {
        for (const auto& [node, value] : pointFluxes) AppendLine(text, "%5d %9.5g\n", node, value);
        if (pointFluxes.back().first != static_cast<int>(nodes.size()))
            AppendLine(text, "%5d %9.5g\n", static_cast<int>(nodes.size()), 0.0);
    }
    if (!loadedSides.empty()) {
        AppendLine(text, "%5d%5d\n", static_cast<int>(loadedSides.size()), sideNodes);
        for (const LoadedSide& side : loadedSides) {
            AppendLine(text, "%5d", side.element);
            for (int node : side.nodes) AppendLine(text, "%5d", node);
            text += "\n";
            for (const auto& value : side.values) AppendLine(text, " %9.3f %9.3f\n", value[0], value[1]);
        }
    }
    text += "PRUEfv\n";
    return text;
}

// A grid of nx x ny four-node quadrilaterals of unit size, numbered across the short direction
// first so that the band stays narrow: node (i, j) is i (ny + 1) + j + 1.
struct Grid {
    int nx, ny;
    int Node(int i, int j) const { return i * (ny + 1) + j + 1; }
    int ElementNumber(int i, int j) const { return i * ny + j + 1; }
    Project Make(const std::array<double, 5>& material) const {
        Project p;
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j <= ny; ++j) p.nodes.push_back({double(i), double(j)});
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j)
                p.elements.push_back({1, {Node(i, j), Node(i + 1, j), Node(i + 1, j + 1), Node(i, j + 1)}});
        p.materials.push_back(material);
        return p;
    }
};

// Writes project texts into a private temporary folder and opens them.
class ProjectFiles {
public:
    ProjectFiles() {
        static std::atomic<int> folders{0};
        m_Folder = fs::temp_directory_path() /
                   ("quorl-thermal-" + std::to_string(::getpid()) + "-" + std::to_string(folders++));
        fs::create_directories(m_Folder);
    }
    ~ProjectFiles() {
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }
    std::unique_ptr<FEM_Thermal> Open(const std::string& text) {
        const fs::path path = m_Folder / ("p" + std::to_string(m_nFiles++) + ".tkq");
        std::ofstream(path, std::ios::binary) << text;
        return OpenPath(path.string());
    }
    static std::unique_ptr<FEM_Thermal> OpenPath(const std::string& path) {
        return testprojects::ReadProblem(path);
    }

private:
    fs::path m_Folder;
    int m_nFiles = 0;
};

class Thermal : public ::testing::Test {
protected:
    std::unique_ptr<FEM_Thermal> Open(const Project& project) {
        return Checked(m_Files.Open(project.Text()));
    }
    std::unique_ptr<FEM_Thermal> OpenFile(const fs::path& path) {
        return Checked(ProjectFiles::OpenPath(path.string()));
    }
    static std::unique_ptr<FEM_Thermal> Checked(std::unique_ptr<FEM_Thermal> problem) {
        EXPECT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
        return problem;
    }

    platform::ScriptedMessageBox m_Boxes;
    ProjectFiles m_Files;
};

void ExpectMatrix(const CMatrixHandle& m, const std::vector<std::vector<double>>& expected,
                  double tolerance) {
    ASSERT_EQ(m.Rows(), static_cast<int>(expected.size()));
    ASSERT_EQ(m.Columns(), static_cast<int>(expected.front().size()));
    for (int i = 1; i <= m.Rows(); ++i)
        for (int j = 1; j <= m.Columns(); ++j)
            EXPECT_NEAR(m(i, j), expected[i - 1][j - 1], tolerance) << "(" << i << "," << j << ")";
}

void ExpectVector(const CVector& v, const std::vector<double>& expected, double tolerance) {
    ASSERT_EQ(v.Count(), static_cast<int>(expected.size()));
    for (int i = 1; i <= v.Count(); ++i) EXPECT_NEAR(v(i), expected[i - 1], tolerance) << "entry " << i;
}

// The element geometries of the property and load tests: a right triangle with legs 2 and 3 and a
// 2 x 3 rectangle, quadratic nodes at the mid-sides (and the centre for QU9), in local order.
struct ElementCase {
    const char* name;
    std::vector<std::array<double, 2>> nodes;
    double area;
};

const std::vector<ElementCase>& ElementCases() {
    static const std::vector<ElementCase> cases = {
        {"TRI3", {{0, 0}, {2, 0}, {0, 3}}, 3.0},
        {"TRI6", {{0, 0}, {1, 0}, {2, 0}, {1, 1.5}, {0, 3}, {0, 1.5}}, 3.0},
        {"QU4", {{0, 0}, {2, 0}, {2, 3}, {0, 3}}, 6.0},
        {"QU8", {{0, 0}, {1, 0}, {2, 0}, {2, 1.5}, {2, 3}, {1, 3}, {0, 3}, {0, 1.5}}, 6.0},
        {"QU9", {{0, 0}, {1, 0}, {2, 0}, {2, 1.5}, {2, 3}, {1, 3}, {0, 3}, {0, 1.5}, {1, 1.5}}, 6.0},
    };
    return cases;
}

Project OneElement(const std::vector<std::array<double, 2>>& nodes, const std::array<double, 5>& material) {
    Project p;
    p.nodes = nodes;
    Project::Element element{1, {}};
    for (size_t k = 1; k <= nodes.size(); ++k) element.nodes.push_back(static_cast<int>(k));
    p.elements.push_back(element);
    p.prescribed.push_back({1, 0.0});
    p.materials.push_back(material);
    return p;
}

// --- The bundled example and the unit square ---------------------------------------------------

// placa.tkq: two TRI3 on the unit square, k = 1.5, T1 = T4 = 20, point flux 5 at node 3.
// By hand: each triangle has Ke = k/(4A) (b b^T + c c^T) = 0.75 [[1,-1,0],[-1,2,-1],[0,-1,1]] in
// nodes (1,2,3) and 0.75 [[1,0,-1],[0,1,-1],[-1,-1,2]] in nodes (1,3,4). The free rows give
// 2 T2 - T3 = 20 and -T2 + 2 T3 = 20 + 20/3, so T2 = 200/9, T3 = 220/9; the prescribed rows of the
// assembled system give R1 = 0.75 (2 T1 - T2 - T4) = -5/3 and R4 = 0.75 (2 T4 - T1 - T3) = -10/3.
TEST_F(Thermal, PlacaSolvesToHandValues) {
    auto problem = OpenFile(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    ExpectVector(problem->vU, {20.0, 200.0 / 9.0, 220.0 / 9.0, 20.0}, 1e-12);
    ExpectVector(system.reactions, {-5.0 / 3.0, 0.0, 0.0, -10.0 / 3.0}, 1e-12);
    // The copies are the system before the prescribed temperatures: F holds the point flux alone,
    // K(2, 2) = 0.75 * 2 from the first triangle.
    ExpectVector(system.F, {0.0, 0.0, 5.0, 0.0}, 0.0);
    EXPECT_NEAR(system.K(2, 2), 1.5, 1e-14);
    EXPECT_TRUE(m_Boxes.asked().empty());
}

TEST_F(Thermal, ProgressFollowsTheSteps) {
    auto problem = OpenFile(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    CSteadySystem system;
    std::vector<int> steps;
    ASSERT_TRUE(SolveSteady(*problem, system, [&](int percent) { steps.push_back(percent); }));
    // Two elements: 70 * 1 / 2 and 70 * 2 / 2, then the fixed marks.
    EXPECT_EQ(steps, (std::vector<int>{35, 70, 75, 80, 85, 95, 100}));
}

// cuadrado.tkq: one QU4 on the unit square, k = 1, T1 = T4 = 0, point fluxes 1 at nodes 2 and 3.
// Ke = k (Kx + Ky) with the closed-form rectangle matrices Kx = 1/6 [[2,-2,-1,1],...] and
// Ky = 1/6 [[2,1,-1,-2],...]. Rows 2 and 3: (2/3) T2 - (1/6) T3 = 1 with T2 = T3 gives T = 2, and
// row 1 gives R1 = -(1/6) 2 - (1/3) 2 = -1, likewise R4.
TEST_F(Thermal, UnitSquareQuadrilateral) {
    auto problem = OpenFile(fs::path(QUORL_TEST_DATA) / "cuadrado.tkq");
    const double a = 2.0 / 3.0, b = -1.0 / 6.0, c = -1.0 / 3.0;
    ExpectMatrix(problem->ElementStiffness(1), {{a, b, c, b}, {b, a, b, c}, {c, b, a, b}, {b, c, b, a}},
                 1e-12);
    EXPECT_EQ(problem->nCurElement, 1);

    auto fresh = OpenFile(fs::path(QUORL_TEST_DATA) / "cuadrado.tkq");
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*fresh, system));
    ExpectVector(fresh->vU, {0.0, 2.0, 2.0, 0.0}, 1e-12);
    ExpectVector(system.reactions, {-1.0, 0.0, 0.0, -1.0}, 1e-12);
}

// --- Element conductivity matrices -------------------------------------------------------------

// For a linear field T = a x + b y the energy T^T Ke T equals int (kx a^2 + ky b^2) dA =
// (kx a^2 + ky b^2) * area exactly, for every element type; Ke is symmetric and its rows sum to 0
// (a uniform temperature carries no flux).
TEST_F(Thermal, ConductivityMatrixPropertiesForEveryType) {
    const double kx = 2.0, ky = 5.0;
    for (const ElementCase& item : ElementCases()) {
        SCOPED_TRACE(item.name);
        auto problem = Open(OneElement(item.nodes, {kx, ky, 0, 0, 0}));
        const CMatrixHandle Ke = problem->ElementStiffness(1);
        const int n = static_cast<int>(item.nodes.size());
        ASSERT_EQ(Ke.Rows(), n);
        for (int i = 1; i <= n; ++i) {
            double rowSum = 0.0;
            for (int j = 1; j <= n; ++j) {
                EXPECT_NEAR(Ke(i, j), Ke(j, i), 1e-12);
                rowSum += Ke(i, j);
            }
            EXPECT_NEAR(rowSum, 0.0, 1e-12);
        }
        for (const auto& [ga, gb] : {std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 2.0}}) {
            double energy = 0.0;
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    energy += (ga * item.nodes[i - 1][0] + gb * item.nodes[i - 1][1]) * Ke(i, j) *
                              (ga * item.nodes[j - 1][0] + gb * item.nodes[j - 1][1]);
            EXPECT_NEAR(energy, (kx * ga * ga + ky * gb * gb) * item.area, 1e-10);
        }
    }
}

TEST_F(Thermal, MaterialMatrixIsRebuiltOnlyWhenTheMaterialChanges) {
    Project p = Grid{3, 1}.Make({1, 1, 0, 0, 0});
    p.materials.push_back({4, 7, 0, 0, 0});
    p.elements[1].material = 2;
    p.prescribed.push_back({1, 0.0});
    auto problem = Open(p);
    // SetMaterial gives diag(kx, ky) of the material asked for.
    ExpectMatrix(problem->SetMaterial(2), {{4, 0}, {0, 7}}, 0.0);
    problem->ElementStiffness(1);
    EXPECT_EQ(problem->nCurMaterial, 1);
    // A spoiled mD survives an element of the same material (no rebuild) and is replaced when the
    // material changes.
    problem->mD(1, 1) = 99.0;
    problem->ElementStiffness(1);
    EXPECT_EQ(problem->mD(1, 1), 99.0);
    problem->ElementStiffness(2);
    EXPECT_EQ(problem->nCurMaterial, 2);
    EXPECT_EQ(problem->mD(1, 1), 4.0);
}

// --- Convection/radiation matrices -------------------------------------------------------------

// A straight two-node side of length L carries h int N_i N_j ds = h L / 6 [[2, 1], [1, 2]]; a
// three-node side h L / 30 [[4, 2, -1], [2, 16, 2], [-1, 2, 4]] (end, middle, end). Each side is a
// block of its own: two sides of one element meet only at their shared corner.
TEST_F(Thermal, ConvectionMatrixIsTheSideIntegral) {
    const std::vector<std::array<double, 2>> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    {
        SCOPED_TRACE("QU4, bottom side listed 2, 1");
        Project p = OneElement(square, {1, 1, 0.6, 0, 0});
        p.convectionSides = {{1, 2, 1}};
        auto problem = Open(p);
        const CMatrixHandle Ke = problem->ElementStiffness(1);
        const CMatrixHandle H = problem->ConvectionStiffness(1);
        ExpectMatrix(H, {{0.2, 0.1, 0, 0}, {0.1, 0.2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 1e-14);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) EXPECT_NEAR(problem->mKe(i, j), Ke(i, j) + H(i, j), 1e-14);
        // A second call returns the same H and adds it to mKe once more.
        ExpectMatrix(problem->ConvectionStiffness(1),
                     {{0.2, 0.1, 0, 0}, {0.1, 0.2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 1e-14);
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) EXPECT_NEAR(problem->mKe(i, j), Ke(i, j) + 2 * H(i, j), 1e-14);
    }
    {
        SCOPED_TRACE("QU4, bottom and right sides");
        Project p = OneElement(square, {1, 1, 0.6, 0, 0});
        p.convectionSides = {{1, 2, 1}, {1, 3, 2}};
        auto problem = Open(p);
        ExpectMatrix(problem->ConvectionStiffness(1),
                     {{0.2, 0.1, 0, 0}, {0.1, 0.4, 0.1, 0}, {0, 0.1, 0.2, 0}, {0, 0, 0, 0}}, 1e-14);
    }
    {
        SCOPED_TRACE("QU8, bottom side listed 3, 2, 1, length 2");
        Project p = OneElement(ElementCases()[3].nodes, {1, 1, 3, 0, 0});
        p.convectionSides = {{1, 3, 2, 1}};
        auto problem = Open(p);
        const CMatrixHandle H = problem->ConvectionStiffness(1);
        const double f = 3.0 * 2.0 / 30.0;
        const double block[3][3] = {{4, 2, -1}, {2, 16, 2}, {-1, 2, 4}};
        for (int i = 1; i <= 8; ++i)
            for (int j = 1; j <= 8; ++j)
                EXPECT_NEAR(H(i, j), i <= 3 && j <= 3 ? f * block[i - 1][j - 1] : 0.0, 1e-13)
                    << "(" << i << "," << j << ")";
    }
}

TEST_F(Thermal, ElementWithoutConvectionSideGetsZeroMatrix) {
    Project p = Grid{2, 1}.Make({1, 1, 0.6, 0, 0});
    p.prescribed.push_back({1, 0.0});
    p.convectionSides = {{2, 5, 3}};
    auto problem = Open(p);
    const CMatrixHandle Ke = problem->ElementStiffness(1);
    const CMatrixHandle H = problem->ConvectionStiffness(1);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            EXPECT_EQ(H(i, j), 0.0);
            EXPECT_EQ(problem->mKe(i, j), Ke(i, j));
        }
}

// A fin: a strip of N unit QU4 (k = 1, h = 0.3) convecting on its top and bottom sides to
// T_ext = 20 (loaded sides with flux 0), held at 100 at x = 0 and insulated at its tip. By symmetry
// top and bottom nodes share theta_i; with alpha = k b / (2a) = 1/2 and beta = h a / 6 = 1/20 each
// interior row reads alpha (2 phi_i - phi_i-1 - phi_i+1) + beta (phi_i-1 + 4 phi_i + phi_i+1) = 0
// for phi = theta - 20, and the tip row alpha (phi_N - phi_N-1) + beta (2 phi_N + phi_N-1) = 0. The
// closed-form solution of these discrete equations is phi_i = 80 cosh(mu (N - i)) / cosh(mu N)
// with cosh(mu) = (alpha + 2 beta) / (alpha - beta).
TEST_F(Thermal, FinMatchesTheDiscreteClosedForm) {
    const int N = 10;
    const Grid grid{N, 1};
    Project p = grid.Make({1, 1, 0.3, 0, 0});
    p.prescribed = {{grid.Node(0, 0), 100.0}, {grid.Node(0, 1), 100.0}};
    for (int i = 0; i < N; ++i) {
        const int e = grid.ElementNumber(i, 0);
        // As the preprocessor lists them: against the element's local order.
        p.convectionSides.push_back({e, grid.Node(i + 1, 0), grid.Node(i, 0)});
        p.convectionSides.push_back({e, grid.Node(i, 1), grid.Node(i + 1, 1)});
        p.loadedSides.push_back({e, {grid.Node(i + 1, 0), grid.Node(i, 0)}, {{0, 20}, {0, 20}}});
        p.loadedSides.push_back({e, {grid.Node(i, 1), grid.Node(i + 1, 1)}, {{0, 20}, {0, 20}}});
    }
    auto problem = Open(p);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    const double alpha = 0.5, beta = 0.05;
    const double mu = std::acosh((alpha + 2 * beta) / (alpha - beta));
    for (int i = 0; i <= N; ++i) {
        const double expected = 20.0 + 80.0 * std::cosh(mu * (N - i)) / std::cosh(mu * N);
        EXPECT_NEAR(problem->vU(grid.Node(i, 0)), expected, 1e-10) << "i = " << i;
        EXPECT_NEAR(problem->vU(grid.Node(i, 1)), expected, 1e-10) << "i = " << i;
    }
}

// --- Element load vectors ----------------------------------------------------------------------

// Q int N_i dA by hand: TRI3 Q A / 3 per node; TRI6 0 at the corners and Q A / 3 at the mid-sides;
// QU4 Q A / 4; QU8 on the unit square -Q/12 at the corners and Q/3 at the mid-sides; QU9 Q/36,
// Q/9, 4Q/9 (products of the 1-D Simpson weights 1/6, 2/3). A negative Q is a heat sink and counts.
TEST_F(Thermal, HeatGenerationVectors) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> nodes;
        double Q;
        std::vector<double> expected;
    };
    const std::vector<std::array<double, 2>> square8 = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5},
                                                        {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
    std::vector<std::array<double, 2>> square9 = square8;
    square9.push_back({0.5, 0.5});
    const double c8 = -1.0 / 12.0, m8 = 1.0 / 3.0;
    const std::vector<Case> cases = {
        {"TRI3", ElementCases()[0].nodes, 6.0, {6, 6, 6}},
        {"TRI3 sink", ElementCases()[0].nodes, -6.0, {-6, -6, -6}},
        {"TRI6", ElementCases()[1].nodes, 1.0, {0, 1, 0, 1, 0, 1}},
        {"QU4", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0, {0.25, 0.25, 0.25, 0.25}},
        {"QU8", square8, 1.0, {c8, m8, c8, m8, c8, m8, c8, m8}},
        {"QU9", square9, 1.0, {1. / 36, 1. / 9, 1. / 36, 1. / 9, 1. / 36, 1. / 9, 1. / 36, 1. / 9, 4. / 9}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Project p = OneElement(item.nodes, {1, 1, 0, item.Q, 0});
        p.heatGeneration = true;
        auto problem = Open(p);
        ExpectVector(problem->ElementLoadVector(1), item.expected, 1e-12);
        ExpectVector(problem->SourceVectorByGaussPoint(1, 0), item.expected, 1e-12);
    }
}

TEST_F(Thermal, HeatGenerationPerGaussPointAndZero) {
    // QU4 unit square, Q = 4: at its Gauss point 1 (-a, -a) N = ((1 + a)^2, 1 - a^2, (1 - a)^2,
    // 1 - a^2) / 4 with a = 0.577350269189626, |J| = 1/4, W = 1.
    Project p = OneElement({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 1, 0, 4, 0});
    p.heatGeneration = true;
    auto problem = Open(p);
    const double a = 0.577350269189626;
    ExpectVector(problem->SourceVectorByGaussPoint(1, 1),
                 {(1 + a) * (1 + a) / 4, (1 - a * a) / 4, (1 - a) * (1 - a) / 4, (1 - a * a) / 4}, 1e-14);

    Project zero = OneElement({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 1, 0, 0, 0});
    zero.heatGeneration = true;
    auto none = Open(zero);
    ExpectVector(none->ElementLoadVector(1), {0, 0, 0, 0}, 0.0);
}

// A straight side of length L with flux q and external temperature T at its two nodes gives each
// node (h T - q) L / 2. A three-node side gives each node q_k int N_k ds: L/6 at the ends, 2L/3 in
// the middle. Each value lands on its own node whichever way the file lists the side.
TEST_F(Thermal, SideLoadsLandOnTheirOwnNodes) {
    struct Case {
        const char* name;
        std::vector<std::array<double, 2>> nodes;
        double h;
        std::vector<int> listed;
        std::vector<std::array<double, 2>> values;
        std::vector<double> expected;
    };
    const std::vector<std::array<double, 2>> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<std::array<double, 2>> square8 = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5},
                                                        {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}};
    const std::vector<Case> cases = {
        {"flux, bottom side as written", square, 0.0, {2, 1}, {{3, 0}, {3, 0}}, {-1.5, -1.5, 0, 0}},
        {"flux, bottom side forward", square, 0.0, {1, 2}, {{3, 0}, {3, 0}}, {-1.5, -1.5, 0, 0}},
        {"convection, vertical side", square, 2.0, {3, 2}, {{0, 5}, {0, 5}}, {0, 5, 5, 0}},
        {"different fluxes, forward", square, 0.0, {1, 2}, {{2, 0}, {6, 0}}, {-1, -3, 0, 0}},
        {"different fluxes, as written", square, 0.0, {2, 1}, {{6, 0}, {2, 0}}, {-1, -3, 0, 0}},
        {"QU8 side 7, 8, 1 as written",
         square8,
         0.0,
         {1, 8, 7},
         {{12, 0}, {3, 0}, {6, 0}},
         {-2, 0, 0, 0, 0, 0, -1, -2}},
        {"QU8 side 7, 8, 1 forward",
         square8,
         0.0,
         {7, 8, 1},
         {{6, 0}, {3, 0}, {12, 0}},
         {-2, 0, 0, 0, 0, 0, -1, -2}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        Project p = OneElement(item.nodes, {1, 1, item.h, 0, 0});
        p.loadedSides.push_back({1, item.listed, item.values});
        auto problem = Open(p);
        ExpectVector(problem->SideTerms(1), item.expected, 1e-12);
        ExpectVector(problem->ElementLoadVector(1), item.expected, 1e-12);
    }
}

// Two unit squares side by side (h = 2) with six loaded sides listed out of element order, element 1
// loaded on three sides and twice on its bottom. Each unit side gives each of its nodes (h T - q) / 2
// of its own values:
//   side 1, element 2 bottom 5-3, q = 2 and 4:         node 5: -1, node 3: -2
//   side 2, element 1 top 2-4, T = 3 and 5:            node 2: 3,  node 4: 5
//   side 3, element 2 right 5-6, (q, T) (6, 1), (-2, 0): node 5: -2, node 6: 1
//   side 4, element 1 bottom 1-3, q = 8:               node 1: -4, node 3: -4
//   side 5, element 1 left 1-2, T = 1:                 node 1: 1,  node 2: 1
//   side 6, element 1 bottom again, 3-1, q = 2:        node 3: -1, node 1: -1
// Element 1 (nodes 1, 3, 4, 2) sums to -4, -5, 5, 4; element 2 (nodes 3, 5, 6, 4) to -2, -3, 1, 0.
TEST_F(Thermal, SeveralLoadedSidesPerElementInAnyOrder) {
    Project p = Grid{2, 1}.Make({1, 1, 2, 0, 0});
    p.prescribed.push_back({1, 0.0});
    p.loadedSides = {
        {2, {5, 3}, {{2, 0}, {4, 0}}}, {1, {2, 4}, {{0, 3}, {0, 5}}}, {2, {5, 6}, {{6, 1}, {-2, 0}}},
        {1, {1, 3}, {{8, 0}, {8, 0}}}, {1, {1, 2}, {{0, 1}, {0, 1}}}, {1, {3, 1}, {{2, 0}, {2, 0}}},
    };
    auto problem = Open(p);
    ASSERT_EQ(problem->nLoadedSides, 6);
    const std::vector<std::vector<int>> sidesOf = {{2, 4, 5, 6}, {1, 3}};
    const std::vector<std::vector<double>> expected = {{-4, -5, 5, 4}, {-2, -3, 1, 0}};
    for (int e = 1; e <= 2; ++e) {
        SCOPED_TRACE(e);
        const std::span<const int> sides = problem->LoadedSidesOf(e);
        EXPECT_EQ(std::vector<int>(sides.begin(), sides.end()), sidesOf[static_cast<size_t>(e - 1)]);
        const CVector f = problem->ElementLoadVector(e);
        ExpectVector(f, expected[static_cast<size_t>(e - 1)], 1e-12);
        // The sum side by side over the whole table, in the order the file lists the sides, gives
        // the same numbers to the last bit.
        CVector sum(4);
        for (int s = 1; s <= problem->nLoadedSides; ++s)
            if (problem->vLoadedSideElem(s) == e) {
                const CVector terms = problem->SideTerms(s);
                for (int i = 1; i <= 4; ++i) sum(i) += terms(i);
            }
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(f(i), sum(i)) << "entry " << i;
    }
    EXPECT_TRUE(problem->LoadedSidesOf(0).empty());
    EXPECT_TRUE(problem->LoadedSidesOf(3).empty());
}

TEST_F(Thermal, SideGaussValues) {
    // The QU8 side 7, 8, 1 (length 1) with fluxes 6, 3, 12 and external temperatures 1, 2, 3,
    // h = 0.5. At side Gauss point 1 (xi = -a, W = 1): ds = W |dx/dxi| = 1/2; the middle node's
    // N = 1 - a^2.
    Project p = OneElement({{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}, {0, 1}, {0, 0.5}},
                           {1, 1, 0.5, 0, 0});
    p.loadedSides.push_back({1, {1, 8, 7}, {{12, 3}, {3, 2}, {6, 1}}});
    auto problem = Open(p);
    const double a = 0.577350269189626;
    ExpectVector(problem->SideGaussValues(1, 8, 1), {2, 0.5, 3, 0.5, 1 - a * a, 0, 1, 0}, 1e-14);
    // A node off the side: its own values are 0, the side's factors stay.
    ExpectVector(problem->SideGaussValues(1, 3, 1), {0, 0.5, 0, 0.5, 0, 0, 1, 0}, 1e-14);
}

// placa.tkq's point flux (node 3) belongs to element 1, where node 3 is local node 3; element 2
// also holds node 3 (its local node 2) and shows nothing.
TEST_F(Thermal, PointFluxTableAttachesToTheFirstElement) {
    auto problem = OpenFile(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    ExpectMatrix(problem->PointFluxTable(1), {{0}, {0}, {5}}, 0.0);
    ExpectMatrix(problem->PointFluxTable(2), {{0}, {0}, {0}}, 0.0);
    // Point fluxes are not part of any element vector.
    ExpectVector(problem->ElementLoadVector(1), {0, 0, 0}, 0.0);
}

// --- Assembly, prescribed values, reactions ----------------------------------------------------

TEST_F(Thermal, ImposingAPrescribedValue) {
    // placa's mesh with node 3 prescribed at 20: row and column 3 become the unit vector,
    // F(3) = 20 and every other F(j) loses 20 K(j, 3) of the assembled matrix.
    Project p;
    p.nodes = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    p.elements = {{1, {1, 2, 3}}, {1, {1, 3, 4}}};
    p.prescribed = {{3, 20.0}};
    p.materials = {{1.5, 1.5, 0, 0, 0}};
    p.pointFluxes = {{2, 1.0}};
    auto problem = Open(p);
    for (int e = 1; e <= 2; ++e) {
        problem->ElementStiffness(e);
        problem->assembly(e);
    }
    for (int node = 1; node <= 4; ++node) problem->AssemblePointFluxes(node);
    const CBandMatrix K0 = problem->K;
    const CVector F0 = problem->vF;
    problem->ImposePrescribed(1);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(problem->K(j, 3), j == 3 ? 1.0 : 0.0);
        if (j != 3) {
            EXPECT_DOUBLE_EQ(problem->vF(j), F0(j) - 20.0 * K0(j, 3));
        }
        for (int i = 1; i <= 4; ++i) {
            if (i != 3 && j != 3) {
                EXPECT_EQ(problem->K(i, j), K0(i, j));
            }
        }
    }
    EXPECT_EQ(problem->vF(3), 20.0);
}

// A row-numbered grid of 6 x 5 QU4 couples node (i, j) with the nodes 1, 5, 6 and 7 equations away,
// so of its 8 stored diagonals 2, 3 and 4 stay empty. Imposing the prescribed temperatures of the
// column j = 0 (one node every 6 equations, spread over the whole system) must give exactly what the
// textbook imposition on a dense copy of K gives (F_j -= K_jk v, row and column k cleared, K_kk = 1,
// F_k = v, node by node), and must leave the empty diagonals unwritten.
TEST_F(Thermal, ImposingPrescribedValuesTouchesOnlyTheDiagonalsInUse) {
    const Grid grid{6, 5};
    Project p = grid.Make({1.5, 1.5, 0, 2.0, 0});
    for (int i = 0; i <= grid.nx; ++i) p.prescribed.push_back({grid.Node(i, 0), 10.0 * i - 25.0});
    p.heatGeneration = true;
    auto problem = Open(p);
    ASSERT_EQ(problem->K.Diagonals(), 8);
    for (int e = 1; e <= problem->nElements; ++e) {
        problem->ElementStiffness(e);
        problem->assembly(e);
        problem->ElementLoadVector(e);
        problem->assemblyForces(e);
    }
    const int n = problem->nEquations;
    const CBandMatrix& K = problem->K;
    std::vector<std::vector<double>> dense(n + 1, std::vector<double>(n + 1, 0.0));
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) dense[i][j] = K(i, j);
    CVector F = problem->vF;
    for (int q = 1; q <= problem->nPrescribed; ++q) {
        const int k = problem->vPrescribedNodes(q);
        const double v = problem->mPrescribedValues(q, 1);
        for (int j = 1; j <= n; ++j) F(j) -= dense[j][k] * v;
        for (int j = 1; j <= n; ++j) dense[j][k] = dense[k][j] = j == k ? 1.0 : 0.0;
        F(k) = v;
    }

    for (int q = 1; q <= problem->nPrescribed; ++q) problem->ImposePrescribed(q);
    for (int d : {2, 3, 4}) EXPECT_TRUE(K.DiagonalKnownZero(d)) << "diagonal " << d;
    for (int d : {0, 1, 5, 6, 7}) EXPECT_FALSE(K.DiagonalKnownZero(d)) << "diagonal " << d;
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(problem->vF(i), F(i)) << "F(" << i << ")";
        for (int j = 1; j <= n; ++j) EXPECT_EQ(K(i, j), dense[i][j]) << "(" << i << "," << j << ")";
    }
}

// placa's first triangle assembled twice: every cell it touches holds twice its matrix entry
// (0.75 [[1,-1,0],[-1,2,-1],[0,-1,1]] by hand), node 4 stays untouched.
TEST_F(Thermal, AssemblingAnElementTwiceDoublesItsEntries) {
    auto problem = OpenFile(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    problem->ElementStiffness(1);
    problem->assembly(1);
    problem->assembly(1);
    const double expected[4][4] = {{1.5, -1.5, 0, 0}, {-1.5, 3.0, -1.5, 0}, {0, -1.5, 1.5, 0}, {0, 0, 0, 0}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_NEAR(problem->K(i, j), expected[i - 1][j - 1], 1e-14) << "(" << i << "," << j << ")";
}

// A node with two point-flux records receives both values in the global vector, while the
// element's point-flux table shows the later one. A file cannot hold two such records (it lists each
// node once, in ascending order, and a repeated line is refused), so the second record is added to
// the tables after reading.
TEST_F(Thermal, PointFluxesOfOneNodeAddUp) {
    Project p;
    p.nodes = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    p.elements = {{1, {1, 2, 3}}, {1, {1, 3, 4}}};
    p.prescribed = {{1, 0.0}};
    p.materials = {{1, 1, 0, 0, 0}};
    p.pointFluxes = {{3, 5.0}, {3, 2.0}};
    EXPECT_NE(m_Files.Open(p.Text())->nError, 0);
    p.pointFluxes = {{3, 5.0}};
    auto problem = Open(p);
    ASSERT_EQ(problem->nPointFluxes, 1);  // the closing line of node 4 carries nothing
    problem->nPointFluxes = 2;
    problem->vPointFluxNodes = CIntVectorHandle(2);
    problem->mPointFluxValues = CMatrixHandle(2, 1);
    problem->vPointFluxNodes(1) = 3;
    problem->vPointFluxNodes(2) = 3;
    problem->mPointFluxValues(1, 1) = 5.0;
    problem->mPointFluxValues(2, 1) = 2.0;
    for (int node = 1; node <= 4; ++node) problem->AssemblePointFluxes(node);
    ExpectVector(problem->vF, {0, 0, 7, 0}, 0.0);
    ExpectMatrix(problem->PointFluxTable(1), {{0}, {0}, {2}}, 0.0);
}

// The point fluxes of the given nodes added the textbook way, every flux of the list compared with
// each node, into a copy of F: what AddNodePointFluxes must give, to the last bit, whatever the
// order in which the nodes are asked and whatever the order of the list.
CVector AddedByFullScan(const FEM_Base& problem, CVector F, const std::vector<int>& nodes) {
    for (const int node : nodes)
        for (int p = 1; p <= problem.nPointFluxes; ++p)
            if (problem.vPointFluxNodes(p) == node)
                F(node) += problem.mPointFluxValues(p, 1);
    return F;
}

void ExpectSameBits(const CVector& actual, const CVector& expected) {
    ASSERT_EQ(actual.Count(), expected.Count());
    for (int i = 1; i <= actual.Count(); ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(actual(i)), std::bit_cast<std::uint64_t>(expected(i)))
            << "F(" << i << ") = " << actual(i) << ", expected " << expected(i);
}

// A 6 x 5 grid with heat generation, so that the fluxes land on element loads that do not add up
// exactly, and a flux on every node (values of five digits that no sum reproduces exactly).
Project FluxGrid(int everyNth) {
    Project p = Grid{6, 5}.Make({1.5, 1.5, 0, 2.0 / 3.0, 0});
    p.heatGeneration = true;
    p.prescribed = {{1, 0.0}};
    for (int node = 1; node <= static_cast<int>(p.nodes.size()); node += everyNth)
        p.pointFluxes.push_back({node, 0.1 * node + 1.0 / 3.0});
    return p;
}

TEST_F(Thermal, PointFluxesAddTheSameBitsInAnyCallOrder) {
    const int nodes = 42;
    std::vector<int> ascending(nodes), descending(nodes);
    for (int k = 0; k < nodes; ++k) ascending[k] = k + 1, descending[k] = nodes - k;
    std::vector<int> fluxNodes;
    for (int node = 1; node <= nodes; node += 2) fluxNodes.push_back(node);
    const struct {
        const char* name;
        std::vector<int> calls;
    } orders[] = {
        {"every node ascending", ascending},
        {"only the loaded nodes", fluxNodes},
        {"descending", descending},
        {"repeats and jumps back", {3, 3, 9, 1, 2, 40, 41, 42, 7, 7, 8, 0, 43}},
    };
    for (const int everyNth : {1, 2}) {
        for (const auto& order : orders) {
            SCOPED_TRACE(std::string(order.name) + ", a flux on every node " + std::to_string(everyNth));
            auto problem = Open(FluxGrid(everyNth));
            for (int e = 1; e <= problem->nElements; ++e) {
                problem->ElementLoadVector(e);
                problem->assemblyForces(e);
            }
            const CVector expected = AddedByFullScan(*problem, problem->vF, order.calls);
            // Twice: a second pass over the same problem starts its walk afresh.
            for (const int node : order.calls) problem->AssemblePointFluxes(node);
            ExpectSameBits(problem->vF, expected);
            for (const int node : order.calls) problem->AssemblePointFluxes(node);
            ExpectSameBits(problem->vF, AddedByFullScan(*problem, expected, order.calls));
        }
    }
}

// A list that a program builds out of order, with a node listed apart twice.
TEST_F(Thermal, PointFluxesOfAListOutOfOrderAllCount) {
    auto problem = Open(FluxGrid(1));
    const int list[] = {5, 2, 5, 1, 42};
    problem->nPointFluxes = 5;
    problem->vPointFluxNodes = CIntVectorHandle(5);
    problem->mPointFluxValues = CMatrixHandle(5, 1);
    for (int p = 1; p <= 5; ++p) {
        problem->vPointFluxNodes(p) = list[p - 1];
        problem->mPointFluxValues(p, 1) = 0.1 * p;
    }
    const std::vector<int> calls = {1, 2, 3, 4, 5, 42};
    const CVector expected = AddedByFullScan(*problem, problem->vF, calls);
    for (const int node : calls) problem->AssemblePointFluxes(node);
    ExpectSameBits(problem->vF, expected);
    EXPECT_DOUBLE_EQ(problem->vF(5), 0.4);
}

// The open's load vector with a flux on every node and on every other one equals the element
// vectors assembled in order plus the fluxes added the textbook way.
TEST_F(Thermal, TheOpensLoadVectorHasTheTextbookPointFluxes) {
    for (const int everyNth : {1, 2}) {
        SCOPED_TRACE(everyNth);
        auto solved = Open(FluxGrid(everyNth));
        CSteadySystem system;
        ASSERT_TRUE(SolveSteady(*solved, system));
        auto replay = Open(FluxGrid(everyNth));
        for (int e = 1; e <= replay->nElements; ++e) {
            replay->ElementLoadVector(e);
            replay->assemblyForces(e);
        }
        std::vector<int> all(static_cast<size_t>(replay->nNodes));
        for (int k = 0; k < replay->nNodes; ++k) all[static_cast<size_t>(k)] = k + 1;
        ExpectSameBits(system.F, AddedByFullScan(*replay, replay->vF, all));
    }
}

// The three-node triangle's shape values (1 - xi - eta, xi, eta) for a triangle mesh; a mesh of
// other elements gets an empty vector.
TEST_F(Thermal, ShapeFunctionsAtServesTriangleMeshesOnly) {
    auto triangles = OpenFile(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    ExpectVector(triangles->ShapeFunctionsAt(0.25, 0.5), {0.25, 0.25, 0.5}, 1e-15);
    auto quadrilateral = OpenFile(fs::path(QUORL_TEST_DATA) / "cuadrado.tkq");
    EXPECT_EQ(quadrilateral->ShapeFunctionsAt(0.25, 0.5).Count(), 0);
}

TEST_F(Thermal, ReactionsBelowTheThresholdAreZero) {
    auto problem = OpenFile(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    problem->vU = CVector(4);
    CVector f(4);
    f(1) = -3e-13;
    f(2) = -2e-12;
    f(4) = 1.0;
    // With u = 0, R = -f.
    ExpectVector(problem->Reactions(CBandMatrix(4, 1), f), {0.0, 2e-12, 0.0, -1.0}, 0.0);
    ExpectVector(problem->vReactions, {0.0, 2e-12, 0.0, -1.0}, 0.0);
}

// --- Solution: direct, iterative, failures -----------------------------------------------------

// 150 unit QU4 in a row (302 equations, the iterative path), held at 0 and 100 at its ends: the
// exact solution is linear, 50 at mid-length.
TEST_F(Thermal, LongStripSolvesIteratively) {
    const Grid grid{150, 1};
    Project p = grid.Make({1, 1, 0, 0, 0});
    p.prescribed = {{grid.Node(0, 0), 0.0},
                    {grid.Node(0, 1), 0.0},
                    {grid.Node(150, 0), 100.0},
                    {grid.Node(150, 1), 100.0}};
    auto problem = Open(p);
    ASSERT_EQ(problem->nEquations, 302);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    EXPECT_NEAR(problem->vU(grid.Node(75, 0)), 50.0, 1e-6);
    EXPECT_NEAR(problem->vU(grid.Node(75, 1)), 50.0, 1e-6);
    EXPECT_NEAR(problem->vU(grid.Node(30, 1)), 20.0, 1e-6);
    // The heat flow through the strip is k * 100 / 150 per unit height, held by the two ends.
    EXPECT_NEAR(system.reactions(grid.Node(150, 0)) + system.reactions(grid.Node(150, 1)), 100.0 / 150.0,
                1e-6);
    EXPECT_TRUE(m_Boxes.asked().empty());
}

TEST_F(Thermal, IterationCap) {
    EXPECT_EQ(IterationLimit(1), 1000);
    EXPECT_EQ(IterationLimit(100), 1000);
    EXPECT_EQ(IterationLimit(302), 3020);
}

// A node that belongs to no element has an empty row: the system is singular. The problem is
// refused with the singular-matrix message, shown once, and the temperatures are not the load
// vector. singular.tkq is placa.tkq with a fifth node at (2, 2) in no element.
TEST_F(Thermal, SingularProblemIsRefusedDirect) {
    auto problem = OpenFile(fs::path(QUORL_TEST_DATA) / "singular.tkq");
    CSteadySystem system;
    EXPECT_FALSE(SolveSteady(*problem, system));
    EXPECT_EQ(m_Boxes.texts(),
              (std::vector<std::string>{"Matriz Singular\nRango: 5\nDimension: 5\nBanda: 4"}));
    ExpectVector(problem->vU, {0, 0, 0, 0, 0}, 0.0);
    EXPECT_EQ(system.reactions.Count(), 0);
}

// A strip held at one end and a loose unit QU4 beside it that nothing holds: the island's rows sum
// to zero, the uniform temperature is in the kernel of K. Both solvers refuse it with the row of the
// zero pivot, the island's last equation: 12 of 12 with the direct solver (a 3-element strip),
// 306 of 306 with the iterative one (a 150-element strip). A node in no element is the smallest
// such island (303 of 303).
TEST_F(Thermal, FloatingPartsAreRefusedByBothSolvers) {
    struct Case {
        int length;
        bool island;
        const char* message;
    };
    for (const Case& item : {Case{3, true, "Matriz Singular\nRango: 12\nDimension: 12\nBanda: 4"},
                             Case{150, true, "Matriz Singular\nRango: 306\nDimension: 306\nBanda: 4"},
                             Case{150, false, "Matriz Singular\nRango: 303\nDimension: 303\nBanda: 4"}}) {
        SCOPED_TRACE(item.message);
        const Grid grid{item.length, 1};
        Project p = grid.Make({1, 1, 0, 0, 0});
        const int first = static_cast<int>(p.nodes.size()) + 1;
        if (item.island) {
            p.nodes.insert(p.nodes.end(), {{0, 5}, {1, 5}, {1, 6}, {0, 6}});
            p.elements.push_back({1, {first, first + 1, first + 2, first + 3}});
        } else {
            p.nodes.push_back({0, 5});
        }
        p.prescribed = {{grid.Node(0, 0), 0.0}, {grid.Node(0, 1), 0.0}};
        auto problem = Open(p);
        m_Boxes.Clear();
        CSteadySystem system;
        EXPECT_FALSE(SolveSteady(*problem, system));
        EXPECT_EQ(m_Boxes.texts(), std::vector<std::string>{item.message});
    }
}

// The same loose QU4 held by convection alone (h = 2 on its bottom side, external temperature 30 as
// a loaded side): H T = h T_ext int N has the uniform T = 30 as its solution, which the iterative
// solver must find beside the strip's linear 0..100.
TEST_F(Thermal, ConvectionAloneHoldsAnIsland) {
    const Grid grid{150, 1};
    Project p = grid.Make({1, 1, 2, 0, 0});
    const int first = static_cast<int>(p.nodes.size()) + 1;
    p.nodes.insert(p.nodes.end(), {{0, 5}, {1, 5}, {1, 6}, {0, 6}});
    p.elements.push_back({1, {first, first + 1, first + 2, first + 3}});
    const int island = static_cast<int>(p.elements.size());
    p.convectionSides = {{island, first + 1, first}};
    p.loadedSides = {{island, {first + 1, first}, {{0, 30}, {0, 30}}}};
    p.prescribed = {{grid.Node(0, 0), 0.0},
                    {grid.Node(0, 1), 0.0},
                    {grid.Node(150, 0), 100.0},
                    {grid.Node(150, 1), 100.0}};
    auto problem = Open(p);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    for (int node = first; node < first + 4; ++node)
        EXPECT_NEAR(problem->vU(node), 30.0, 1e-6) << "node " << node;
    EXPECT_NEAR(problem->vU(grid.Node(75, 0)), 50.0, 1e-6);
    EXPECT_TRUE(m_Boxes.asked().empty());
}

// A singular system with a full diagonal: rows 1 and 2 both (1, 1) with right-hand sides 1 and 0,
// the rest the identity. The direct solver meets the zero pivot d2 = 1 - 1 * 1 = 0 in row 2; the
// iterative one (from 201 equations on) cannot converge and says so in its own words, once.
TEST_F(Thermal, SolverChoiceAndFailureMessages) {
    const std::string noConvergence = platform::LoadString(kNoConvergenceText);
    ASSERT_FALSE(noConvergence.empty());
    for (const auto& [n, message] :
         {std::pair<int, std::string>{200, "Matriz Singular\nRango: 2\nDimension: 200\nBanda: 2"},
          std::pair<int, std::string>{201, noConvergence}}) {
        SCOPED_TRACE(n);
        Project p = Grid{99, 1}.Make({1, 1, 0, 0, 0});
        if (n == 201)
            p.nodes.push_back({0, 5});
        p.prescribed = {{1, 0.0}};
        auto problem = Open(p);
        ASSERT_EQ(problem->nEquations, n);
        problem->K = CBandMatrix(n, 2);
        for (int i = 1; i <= n; ++i) problem->K(i, i) = 1.0;
        problem->K(1, 2) = 1.0;
        problem->vF = CVector(n);
        problem->vF(1) = 1.0;
        m_Boxes.Clear();
        EXPECT_FALSE(problem->SolveSystem());
        EXPECT_EQ(m_Boxes.texts(), std::vector<std::string>{message});
    }
}

}  // namespace
