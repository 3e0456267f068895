// The core's threads change no result. The files written for a problem solved directly are
// byte for byte those written before the threads came (data/direct: the steady examples and a
// 196-equation grid, solved and exported by the single-threaded core with the date 5-3-1999, 9:7);
// a system large enough to be shared among threads gives the same solution, fluxes and files,
// bit for bit, on 1, 2, 3 and 8 threads; and the pool runs every block of a piece of work once.
// These are regression checks against the program's own earlier output and against itself, not
// checks of values: the values are checked by the example, flux and band-matrix tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Assembly.h"
#include "core/BandMatrix.h"
#include "core/ElementLookup.h"
#include "core/FemThermal.h"
#include "core/ThermalElements.h"
#include "core/WorkerPool.h"
#include "core/tests/TestProjects.h"
#include "core/tests/ThreadCount.h"
#include "platform/MessageBox.h"
#include "resources/strings/QuorlStrings.h"

namespace {

using namespace testprojects;
using testsupport::ReadFile;

using threadtest::kThreadCounts;
using threadtest::ThreadCount;

std::tm FixedTime() {
    std::tm t{};
    t.tm_year = 99;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 9;
    t.tm_min = 7;
    return t;
}

// What one open, solution and export of a project file gave.
struct Outcome {
    bool solved = false;
    int equations = 0;
    std::vector<double> temperatures;
    std::vector<double> fluxes;  // the smoothed nodal fluxes, column by column
    std::vector<double> reactions;
    std::string mesh;
    std::string results;
    // Elements that were given work objects of their own by the open, solution and export.
    std::vector<int> elementsWithWork;
};

// Opens name (a project file in the current folder), solves it as the document does and exports it
// beside it as name.dat / name.res.
Outcome SolveAndExport(const std::string& name) {
    Outcome outcome;
    auto problem = ReadProblem(name);
    if (problem->nError != 0) {
        ADD_FAILURE() << name << ": " << problem->GetErrorText().Text();
        return outcome;
    }
    CSteadySystem system;
    outcome.solved = SolveSteady(*problem, system);
    outcome.equations = problem->nEquations;
    if (!outcome.solved)
        return outcome;
    problem->fnExportClock = FixedTime;
    const std::string stem = name.substr(0, name.rfind('.'));
    EXPECT_TRUE(problem->Export(CTaggedString(stem + ".dat"), 0));
    outcome.temperatures.assign(problem->vU.Data(), problem->vU.Data() + problem->vU.Count());
    const CMatrixHandle& M = problem->SmoothedNodalFlux();
    for (int n = 1; n <= M.Columns(); ++n)
        for (int c = 1; c <= M.Rows(); ++c) outcome.fluxes.push_back(M(c, n));
    outcome.reactions.assign(system.reactions.Data(), system.reactions.Data() + system.reactions.Count());
    for (int e = 1; e <= problem->nElements; ++e)
        if (problem->Element(e)->pN)
            outcome.elementsWithWork.push_back(e);
    outcome.mesh = ReadFile(stem + ".dat");
    outcome.results = ReadFile(stem + ".res");
    return outcome;
}

// Opens name (a project file in the current folder) and solves it as the document does; nullptr, with
// the failure recorded, if either step fails.
std::unique_ptr<FEM_Thermal> OpenAndSolve(const std::string& name, CSteadySystem& system) {
    auto problem = ReadProblem(name);
    if (problem->nError != 0) {
        ADD_FAILURE() << name << ": " << problem->GetErrorText().Text();
        return nullptr;
    }
    if (!SolveSteady(*problem, system)) {
        ADD_FAILURE() << name << ": not solved";
        return nullptr;
    }
    return problem;
}

// Bit for bit, NaNs and signed zeros included.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

class ThreadCountTest : public ::testing::Test {
protected:
    void SetUp() override { resources::InstallQuorlStrings(); }

    platform::ScriptedMessageBox boxes;
    TempFolder folder;
};

// --- The direct path ------------------------------------------------------------------------------

const char* const kDirectProblems[] = {
    "grid13",          "placa", "qu4_flujos", "qu8_flujo_lateral", "qu9_conveccion", "tri3_temperaturas",
    "tri6_generacion",
};

TEST_F(ThreadCountTest, DirectlySolvedProblemsWriteTheFilesTheyAlwaysWrote) {
    const fs::path data = fs::path(QUORL_TEST_DATA) / "direct";
    CurrentFolder here(folder.Path());
    for (const int threads : kThreadCounts) {
        ThreadCount count(threads);
        for (const char* problem : kDirectProblems) {
            SCOPED_TRACE(std::string(problem) + " on " + std::to_string(threads) + " threads");
            const std::string name = std::string(problem) + ".tkq";
            fs::copy_file(data / name, folder.Path() / name, fs::copy_options::overwrite_existing);
            const Outcome outcome = SolveAndExport(name);
            ASSERT_TRUE(outcome.solved);
            EXPECT_LE(outcome.equations, 200);
            EXPECT_EQ(outcome.mesh, ReadFile(data / (std::string(problem) + ".dat")));
            EXPECT_EQ(outcome.results, ReadFile(data / (std::string(problem) + ".res")));
        }
    }
}

// --- A system shared among threads ------------------------------------------------------------------

// A distorted strip of nx x ny QU4 elements (nx across, ny along) with heat generation, held at 0
// along x = 0 and at 100 along x = nx, with convection on the end y = 0 and a flux with an outside
// temperature on the end y = ny: every part of the element loop (conductivity, convection,
// generation, side loads) runs for many elements. A narrow strip keeps the band and the iteration
// count small.
std::string SharedQu4Strip(int nx, int ny) {
    const Mesh mesh = GridMesh(kElemQu4, nx, ny, nx, ny, [nx](double x, double y) {
        return Point{x + 0.2 * std::sin(0.3 * y) * x / nx, y + 0.15 * std::sin(0.2 * x)};
    });
    const int rows = nx + 1;
    auto node = [rows](int i, int j) { return j * rows + i + 1; };
    std::vector<std::pair<int, double>> held;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            if (i == 0 || i == nx)
                held.emplace_back(node(i, j), i == 0 ? 0.0 : 100.0);
    std::string text = ProjectText(mesh, {1.5, 0.75, 0.2, 0.5, 0.0}, held);

    std::string convection = std::to_string(nx) + " 2\n";
    for (int i = 0; i < nx; ++i)
        convection += " " + std::to_string(i + 1) + " " + std::to_string(node(i, 0)) + " " +
                      std::to_string(node(i + 1, 0)) + "\n";
    text.replace(text.find("    0   2\n"), 10, convection);

    std::string loads = "    0    1    1\n" + std::to_string(nx) + " 2\n";
    for (int i = 0; i < nx; ++i) {
        loads += " " + std::to_string((ny - 1) * nx + i + 1) + " " + std::to_string(node(i + 1, ny)) + " " +
                 std::to_string(node(i, ny)) + "\n";
        loads += " 2.5 20.0\n 1.5 30.0\n";
    }
    const std::string noLoads = "    0    0    0\n";
    text.replace(text.find(noLoads), noLoads.size(), loads);
    return text;
}

// A strip of nx x ny QU8 elements with heat generation, held at 0 along its border.
std::string SharedQu8Strip(int nx, int ny) {
    const Mesh mesh = GridMesh(kElemQu8, nx, ny, 0.5 * nx, 0.25 * ny);
    std::vector<std::pair<int, double>> held;
    for (size_t n = 0; n < mesh.nodes.size(); ++n)
        if (mesh.onBorder[n])
            held.emplace_back(static_cast<int>(n) + 1, 0.0);
    std::string text = ProjectText(mesh, {1.0, 2.0, 0.0, 3.0, 0.0}, held);
    const std::string noLoads = "    0    0    0\n";
    text.replace(text.find(noLoads), noLoads.size(), "    0    1    0\n");
    return text;
}

struct SharedCase {
    const char* name;
    std::string (*project)(int nx, int ny);
    int nx, ny;
};

// Both strips hold more than 16384 equations, the size from which the solver's sweeps are shared.
const SharedCase kSharedCases[] = {
    {"qu4", SharedQu4Strip, 4, 3400},  // 17005 equations
    {"qu8", SharedQu8Strip, 3, 1500},  // 16511 equations
};

// The element loop on several threads computes each element's matrix and load vector without the
// element's own work objects (GaussPointGeometry): they must be the operations' numbers to the last bit,
// and the element must come out without work storage. Every element type, with convection, loaded
// sides and heat generation among the problems.
TEST_F(ThreadCountTest, SharedElementLoopGivesTheOperationsBitsWithoutWorkStorage) {
    const fs::path data = fs::path(QUORL_TEST_DATA) / "direct";
    CurrentFolder here(folder.Path());
    std::vector<std::string> names(std::begin(kDirectProblems), std::end(kDirectProblems));
    for (const char* name : kDirectProblems)
        fs::copy_file(data / (std::string(name) + ".tkq"), folder.Path() / (std::string(name) + ".tkq"),
                      fs::copy_options::overwrite_existing);
    // Distorted and curved elements, whose numbers round as they fall.
    for (const SharedCase& grid : kSharedCases) {
        folder.Write(std::string(grid.name) + ".tkq", grid.project(3, 4));
        names.push_back(grid.name);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file = name + ".tkq";
        const auto shared = ReadProblem(file);
        const auto plain = ReadProblem(file);
        ASSERT_EQ(shared->nError, 0);
        ASSERT_EQ(plain->nError, 0);
        shared->LoadedSidesOf(1);
        for (int e = 1; e <= shared->nElements; ++e) {
            SCOPED_TRACE("element " + std::to_string(e));
            const bool convection = HasConvectionSides(*shared, e);
            const int n = shared->Element(e)->nNodes;
            double Ke[FEM_Thermal::kMaxLocalNodes * FEM_Thermal::kMaxLocalNodes];
            double Fe[FEM_Thermal::kMaxLocalNodes];
            ASSERT_TRUE(shared->ElementMatrixInto(e, convection, Ke));
            ASSERT_TRUE(shared->ElementLoadVectorInto(e, Fe));
            EXPECT_EQ(shared->Element(e)->pN, nullptr);

            plain->ElementStiffness(e);
            if (convection)
                plain->ConvectionStiffness(e);
            std::vector<double> expected;
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) expected.push_back(plain->mKe(i, j));
            EXPECT_TRUE(SameBits(std::vector<double>(Ke, Ke + n * n), expected));
            const CVector load = plain->ElementLoadVector(e);
            EXPECT_TRUE(
                SameBits(std::vector<double>(Fe, Fe + n), std::vector<double>(load.Data(), load.Data() + n)));
        }
    }
}

// The shared element loop serves every thread count, one included: K and F as it leaves them are
// those of the loop element by element through the operations (ElementStiffness, ConvectionStiffness,
// assembly, ElementLoadVector, assemblyForces), cell for cell to the last bit.
TEST_F(ThreadCountTest, SharedElementLoopAssemblesTheOperationsBitsOnAnyNumberOfThreads) {
    CurrentFolder here(folder.Path());
    for (const SharedCase& grid : kSharedCases) {
        SCOPED_TRACE(grid.name);
        const std::string name = std::string(grid.name) + ".tkq";
        folder.Write(name, grid.project(grid.nx, 120));  // a few hundred elements: the loop is shared
        const auto plain = ReadProblem(name);
        ASSERT_EQ(plain->nError, 0);
        for (int e = 1; e <= plain->nElements; ++e) {
            plain->ElementStiffness(e);
            if (HasConvectionSides(*plain, e))
                plain->ConvectionStiffness(e);
            plain->assembly(e);
            plain->ElementLoadVector(e);
            plain->assemblyForces(e);
        }
        const CBandMatrix& expectedK = plain->K;
        for (const int threads : kThreadCounts) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            ThreadCount count(threads);
            CSteadySystem system;
            const auto problem = OpenAndSolve(name, system);
            ASSERT_NE(problem, nullptr);
            ASSERT_EQ(system.K.Dimension(), expectedK.Dimension());
            ASSERT_EQ(system.K.Diagonals(), expectedK.Diagonals());
            std::vector<double> got, expected;
            for (int k = 0; k < expectedK.Diagonals(); ++k)
                for (int i = 1; i + k <= expectedK.Dimension(); ++i) {
                    got.push_back(system.K(i, i + k));
                    expected.push_back(expectedK(i, i + k));
                }
            EXPECT_TRUE(SameBits(got, expected));
            EXPECT_TRUE(
                SameBits(std::vector<double>(system.F.Data(), system.F.Data() + system.F.Count()),
                         std::vector<double>(plain->vF.Data(), plain->vF.Data() + plain->vF.Count())));
        }
    }
}

// The shared smoothing serves every thread count, one included: the smoothed nodal fluxes are those of
// the element-by-element smoothing (each element's thermal copy adding its contribution, then every node
// divided by its count), to the last bit.
TEST_F(ThreadCountTest, SharedSmoothingGivesTheElementByElementBitsOnAnyNumberOfThreads) {
    CurrentFolder here(folder.Path());
    for (const SharedCase& grid : kSharedCases) {
        SCOPED_TRACE(grid.name);
        const std::string name = std::string(grid.name) + ".tkq";
        folder.Write(name, grid.project(grid.nx, 120));
        CSteadySystem plainSystem;
        const auto plain = OpenAndSolve(name, plainSystem);
        ASSERT_NE(plain, nullptr);
        CMatrixHandle expected(plain->nFluxComp + 1, plain->nNodes);
        for (int e = 1; e <= plain->nElements; ++e)
            CreateThermalCopy(*plain->Element(e))->NodalContribution(expected, *plain, 0);
        for (int node = 1; node <= plain->nNodes; ++node)
            for (int c = 1; c <= plain->nFluxComp; ++c)
                if (expected(plain->nFluxComp + 1, node) != 0.0)
                    expected(c, node) /= expected(plain->nFluxComp + 1, node);
        for (const int threads : kThreadCounts) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            ThreadCount count(threads);
            CSteadySystem system;
            const auto problem = OpenAndSolve(name, system);
            ASSERT_NE(problem, nullptr);
            ASSERT_TRUE(
                SameBits(std::vector<double>(problem->vU.Data(), problem->vU.Data() + problem->vU.Count()),
                         std::vector<double>(plain->vU.Data(), plain->vU.Data() + plain->vU.Count())));
            const CMatrixHandle& got = problem->SmoothedNodalFlux();
            std::vector<double> gotCells, expectedCells;
            for (int node = 1; node <= plain->nNodes; ++node)
                for (int c = 1; c <= plain->nFluxComp; ++c) {
                    gotCells.push_back(got(c, node));
                    expectedCells.push_back(expected(c, node));
                }
            EXPECT_TRUE(SameBits(gotCells, expectedCells));
            // Only the last element, computed again by the assembly for the work members, has work
            // objects: neither the element loop nor the smoothing gave any other some.
            for (int e = 1; e < problem->nElements; ++e) ASSERT_EQ(problem->Element(e)->pN, nullptr) << e;
        }
    }
}

TEST_F(ThreadCountTest, LargeSystemsGiveTheSameBitsOnAnyNumberOfThreads) {
    CurrentFolder here(folder.Path());
    for (const SharedCase& grid : kSharedCases) {
        SCOPED_TRACE(grid.name);
        const std::string name = std::string(grid.name) + ".tkq";
        folder.Write(name, grid.project(grid.nx, grid.ny));
        Outcome first;
        for (const int threads : kThreadCounts) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            ThreadCount count(threads);
            const Outcome outcome = SolveAndExport(name);
            ASSERT_TRUE(outcome.solved);
            EXPECT_GT(outcome.equations, 16384);
            if (threads == kThreadCounts[0]) {
                first = outcome;
                continue;
            }
            // The shared loops compute without the elements' work objects: only the last element,
            // computed again through the operations for the work members, has them.
            EXPECT_EQ(outcome.elementsWithWork, std::vector<int>{grid.nx * grid.ny});
            EXPECT_TRUE(SameBits(outcome.temperatures, first.temperatures));
            EXPECT_TRUE(SameBits(outcome.fluxes, first.fluxes));
            EXPECT_TRUE(SameBits(outcome.reactions, first.reactions));
            EXPECT_EQ(outcome.mesh, first.mesh);
            EXPECT_EQ(outcome.results, first.results);
        }
    }
}

// The export's rounding check sorts the written points in runs on the threads and merges them: on a
// grid of more points than one run, two pairs of nodes that the file's three decimals merge (a pair
// apart in both runs, and a pair later in the points' order) give the first pair, whatever the thread
// count; the grid as read gives no warning.
TEST_F(ThreadCountTest, RoundingWarningNamesTheFirstMergedNodesOnAnyNumberOfThreads) {
    CurrentFolder here(folder.Path());
    folder.Write("grid.tkq", UnitGridProject(130, OppositeEdgesHeld(130)));  // 17161 nodes
    struct Moved {
        int node;
        double x, y;
    };
    struct Case {
        std::vector<Moved> moved;
        std::string warning;
    };
    const std::string merged =
        "Las coordenadas se escriben con tres decimales y el postproceso las guarda con unas siete cifras "
        "significativas: los nodos 20 y 17000 quedan en el mismo punto y la malla que se mostrará no es la "
        "calculada.";
    const Case cases[] = {
        {{}, ""},
        {{{17000, 0.5001, 0.25}, {20, 0.5002, 0.25}, {3, 7.5001, 0.25}, {16999, 7.5002, 0.25}}, merged},
        {{{16999, 7.5002, 0.25}, {3, 7.5001, 0.25}, {20, 0.5002, 0.25}, {17000, 0.5001, 0.25}}, merged},
    };
    const auto problem = ReadProblem("grid.tkq");
    ASSERT_EQ(problem->nError, 0);
    ASSERT_EQ(problem->nNodes, 17161);
    const CMatrixHandle read = problem->mCoordinates;
    for (const Case& c : cases) {
        problem->mCoordinates = read;
        for (const Moved& m : c.moved) {
            problem->mCoordinates(m.node, 1) = m.x;
            problem->mCoordinates(m.node, 2) = m.y;
        }
        for (const int threads : kThreadCounts) {
            ThreadCount count(threads);
            EXPECT_EQ(problem->MeshRoundingWarning().Text(), c.warning) << threads << " threads";
        }
    }
}

// The export's range check looks for the first node at fault in blocks on the threads: on a grid of
// more nodes than one block, a fault late in the file named alone, and an earlier one in the first
// block named in its place, whatever the thread count; a coordinate at fault outranks a value at fault
// at an earlier node, as the viewer meets the mesh before the results. Which node a value fault makes
// first follows from a plain pass over the values as the results file writes them ("%16.5E") and the
// viewer reads them (into a float).
TEST_F(ThreadCountTest, RangeWarningNamesTheFirstNodeAtFaultOnAnyNumberOfThreads) {
    CurrentFolder here(folder.Path());
    folder.Write("grid.tkq", UnitGridProject(130, OppositeEdgesHeld(130)));  // 17161 nodes
    const auto problem = ReadProblem("grid.tkq");
    ASSERT_EQ(problem->nError, 0);
    ASSERT_EQ(problem->nNodes, 17161);
    ASSERT_EQ(problem->nDofNode, 1);
    const CMatrixHandle read = problem->mCoordinates;
    auto readAsFloat = [](double value) {
        char field[64];
        std::snprintf(field, sizeof field, "%16.5E", value);
        return std::strtof(field, nullptr);
    };
    auto firstValueBeyond = [&] {
        const CMatrixHandle& flux = problem->SmoothedNodalFlux();
        for (int n = 1; n <= problem->nNodes; ++n) {
            const float T = readAsFloat(problem->vU(n));
            const float qx = readAsFloat(flux(1, n));
            const float qy = readAsFloat(flux(2, n));
            if (!std::isfinite(T) || !std::isfinite(qx) || !std::isfinite(qy) ||
                !std::isfinite(std::hypot(static_cast<double>(qx), static_cast<double>(qy))))
                return n;
        }
        return 0;
    };
    const auto coordinateWarning = [](int node) {
        return "El postproceso admite coordenadas de hasta 1E+37: el nodo " + std::to_string(node) +
               " queda más lejos del origen y el postproceso no podrá mostrar la malla calculada.";
    };
    const auto valueWarning = [](int node) {
        return "El postproceso guarda los resultados en precisión simple, hasta unos 3,4E+38: la "
               "temperatura, el flujo o el módulo del flujo del nodo " +
               std::to_string(node) +
               " lo supera y el postproceso no podrá mostrar los resultados calculados.";
    };
    struct Case {
        const char* name;
        std::vector<int> farNodes;    // moved to x = 2e37
        std::vector<int> largeNodes;  // temperature 3.5e38
        bool lateBlock;               // the node named lies beyond the first block
        bool coordinate;
    };
    const Case cases[] = {
        {"none", {}, {}, false, false},
        {"coordinate late", {17000}, {}, true, true},
        {"coordinates late and early", {17000, 20}, {}, false, true},
        {"coordinate late, value early", {17000}, {40}, true, true},
        {"value late", {}, {17100}, true, false},
        {"values late and early", {}, {17100, 400}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        problem->mCoordinates = read;
        for (const int n : c.farNodes) problem->mCoordinates(n, 1) = 2e37;
        problem->vU = CVector(problem->nNodes);
        for (int n = 1; n <= problem->nNodes; ++n) problem->vU(n) = 0.0;
        for (const int n : c.largeNodes) problem->vU(n) = 3.5e38;
        std::string expected;
        if (c.coordinate) {
            const int node = *std::min_element(c.farNodes.begin(), c.farNodes.end());
            EXPECT_EQ(node > 16384, c.lateBlock);
            expected = coordinateWarning(node);
        } else if (const int node = firstValueBeyond(); node != 0) {
            EXPECT_EQ(node > 16384, c.lateBlock);
            expected = valueWarning(node);
        }
        EXPECT_EQ(expected.empty(), c.farNodes.empty() && c.largeNodes.empty());
        for (const int threads : kThreadCounts) {
            ThreadCount count(threads);
            EXPECT_EQ(problem->ViewerRangeWarning().Text(), expected) << threads << " threads";
        }
    }
}

// The iterative solver on its own: a band of 20000 rows whose five used diagonals sit as a grid's
// do, iterated the same way on any number of threads (iterates, count and error estimate), and the
// band product the same row for row.
TEST_F(ThreadCountTest, IterativeSolverIteratesTheSameOnAnyNumberOfThreads) {
    const int n = 20000, side = 100;
    CBandMatrix A(n, side + 2);
    for (int i = 1; i <= n; ++i) {
        A(i, i) = 6.0 + 0.25 * std::sin(0.01 * i);
        if (i + 1 <= n)
            A(i, i + 1) = -1.0;
        for (int d = side - 1; d <= side + 1 && i + d <= n; ++d) A(i, i + d) = d == side ? -1.0 : -0.125;
    }
    CVector b(n);
    for (int i = 1; i <= n; ++i) b(i) = std::cos(0.003 * i);

    CVector firstX, firstProduct;
    int firstIterations = 0;
    double firstError = 0.0;
    for (const int threads : kThreadCounts) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        ThreadCount count(threads);
        CVector x(n);
        int iterations = 0;
        double error = 0.0;
        ASSERT_TRUE(A.SolveBiCG(b, x, iterations, error, 1, 1e-10, 10000));
        const CVector product = A.Multiply(x);
        if (threads == kThreadCounts[0]) {
            firstX = x;
            firstProduct = product;
            firstIterations = iterations;
            firstError = error;
            continue;
        }
        EXPECT_EQ(iterations, firstIterations);
        EXPECT_EQ(std::memcmp(&error, &firstError, sizeof error), 0);
        EXPECT_EQ(std::memcmp(x.Data(), firstX.Data(), sizeof(double) * n), 0);
        EXPECT_EQ(std::memcmp(product.Data(), firstProduct.Data(), sizeof(double) * n), 0);
    }
}

// Every block of a piece of work runs exactly once, whatever the thread count, also when a block
// starts work of its own (which runs on the thread that started it).
TEST(WorkerPoolTest, EveryBlockRunsOnce) {
    for (const int threads : {1, 2, 3, 8, 13}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        ThreadCount count(threads);
        for (const int blocks : {0, 1, 2, 7, 64, 1000}) {
            std::vector<std::atomic<int>> runs(static_cast<size_t>(blocks) * 3);
            workers::ForEachBlock(blocks, [&](int b) {
                runs[static_cast<size_t>(b) * 3].fetch_add(1);
                workers::ForEachBlock(
                    2, [&](int inner) { runs[static_cast<size_t>(b) * 3 + 1 + inner].fetch_add(1); });
            });
            for (size_t i = 0; i < runs.size(); ++i)
                EXPECT_EQ(runs[i].load(), 1) << "entry " << i << " of " << blocks;
        }
    }
}

}  // namespace
