// Gradients, Gauss-point fluxes and the smoothed nodal flux: the two-triangle example worked by
// hand, derivative columns against the shape functions differentiated by hand, and the fields that
// each element type must give back exactly at its Gauss points and at the nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "core/ThermalElements.h"
#include "core/tests/TestProjects.h"
#include "platform/MessageBox.h"
#include "resources/strings/QuorlStrings.h"

namespace {

using namespace testprojects;

class FluxTest : public ::testing::Test {
protected:
    void SetUp() override { resources::InstallQuorlStrings(); }

    // A steady problem on the mesh with the given prescribed nodes, opened (not solved).
    std::unique_ptr<FEM_Thermal> OpenMesh(const Mesh& mesh, const Material& material,
                                          const std::vector<std::pair<int, double>>& prescribed) {
        auto problem = ReadProblem(folder.Write("malla.tkq", ProjectText(mesh, material, prescribed)));
        EXPECT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
        return problem;
    }
    // Sets the solution vector to field(x, y) at every node, as if the system had been solved.
    static void SetTemperatures(FEM_Base& problem, const std::function<double(double, double)>& field) {
        for (int n = 1; n <= problem.nNodes; ++n)
            problem.vU(n) = field(problem.mCoordinates(n, 1), problem.mCoordinates(n, 2));
    }

    platform::ScriptedMessageBox boxes;
    TempFolder folder;
};

// ---------------------------------------------------------------------------------------------------
// The two-triangle plate of the examples folder

// Worked by hand from T = (20, 200/9, 220/9, 20) and k = 1.5: element 1 (nodes 1 2 3) has
// dT/dx = T2 - T1 = 20/9 and dT/dy = T3 - T2 = 20/9; element 2 (nodes 1 3 4) has dT/dx = T3 - T4 =
// 40/9 and dT/dy = T4 - T1 = 0. Nodes 1 and 3 belong to both elements and take the mean.
TEST_F(FluxTest, PlacaElementAndNodalFluxesMatchTheHandCalculation) {
    auto problem = ReadProblem(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    ASSERT_EQ(problem->nError, 0);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));

    const CVector f1 = problem->ElementFlux(1, 1);
    const CVector f2 = problem->ElementFlux(2, 1);
    EXPECT_NEAR(f1(1), 10.0 / 3.0, 1e-12);
    EXPECT_NEAR(f1(2), 10.0 / 3.0, 1e-12);
    EXPECT_NEAR(f2(1), 20.0 / 3.0, 1e-12);
    EXPECT_NEAR(f2(2), 0.0, 1e-12);

    const CMatrixHandle M = problem->NodalFlux();
    ASSERT_EQ(M.Rows(), 3);
    ASSERT_EQ(M.Columns(), 4);
    const double expected[4][3] = {
        {5.0, 5.0 / 3.0, 2.0}, {10.0 / 3.0, 10.0 / 3.0, 1.0}, {5.0, 5.0 / 3.0, 2.0}, {20.0 / 3.0, 0.0, 1.0}};
    for (int n = 1; n <= 4; ++n)
        for (int c = 1; c <= 3; ++c) EXPECT_NEAR(M(c, n), expected[n - 1][c - 1], 1e-12) << "node " << n;
    // ElementFlux leaves the element's material in the constitutive matrix.
    EXPECT_EQ(problem->nCurMaterial, 1);
    EXPECT_DOUBLE_EQ(problem->mD(1, 1), 1.5);
}

// ---------------------------------------------------------------------------------------------------
// Derivative columns

// Triangle (0,0), (2,0), (0,3): N1 = 1 - x/2 - y/3, N2 = x/2, N3 = y/3, differentiated by hand.
TEST_F(FluxTest, GradientMatrixOfATriangleIsTheShapeFunctionGradient) {
    Mesh mesh;
    mesh.nType = kElemTri3;
    mesh.nodes = {{0, 0}, {2, 0}, {0, 3}};
    mesh.elements = {{1, 2, 3}};
    auto problem = OpenMesh(mesh, {}, {{1, 0.0}});
    const double expected[3][2] = {{-0.5, -1.0 / 3.0}, {0.5, 0.0}, {0.0, 1.0 / 3.0}};
    for (int i = 1; i <= 3; ++i) {
        const CMatrixHandle Bi = problem->GradientMatrix(1, i, 1);
        ASSERT_EQ(Bi.Rows(), 2);
        ASSERT_EQ(Bi.Columns(), 1);
        EXPECT_NEAR(Bi(1, 1), expected[i - 1][0], 1e-15);
        EXPECT_NEAR(Bi(2, 1), expected[i - 1][1], 1e-15);
    }
}

// Rectangle [0,2] x [0,1] as one QU4: xi = x - 1, eta = 2y - 1, so dN1/dx = -(1 - eta)/4 and
// dN1/dy = -(1 - xi)/2; at Gauss point 1 (-a, -a) these are -(1 + a)/4 and -(1 + a)/2.
TEST_F(FluxTest, GradientMatrixOfAQuadrilateralAtItsGaussPoints) {
    auto problem = OpenMesh(GridMesh(kElemQu4, 1, 1, 2.0, 1.0), {}, {{1, 0.0}});
    const double a = 0.577350269189626;
    const CMatrixHandle B1 = problem->GradientMatrix(1, 1, 1);
    EXPECT_NEAR(B1(1, 1), -(1 + a) / 4, 1e-14);
    EXPECT_NEAR(B1(2, 1), -(1 + a) / 2, 1e-14);
    // Gauss point 3 (a, a), node 3 (N3 = (1 + xi)(1 + eta)/4): ((1 + a)/4, (1 + a)/2).
    const CMatrixHandle B3 = problem->GradientMatrix(1, 3, 3);
    EXPECT_NEAR(B3(1, 1), (1 + a) / 4, 1e-14);
    EXPECT_NEAR(B3(2, 1), (1 + a) / 2, 1e-14);
    // Out of range: a zero column, no failure.
    for (const auto& [e, i, g] : {std::array{2, 1, 1}, std::array{1, 5, 1}, std::array{1, 1, 5}}) {
        const CMatrixHandle none = problem->GradientMatrix(e, i, g);
        EXPECT_EQ(none(1, 1), 0.0);
        EXPECT_EQ(none(2, 1), 0.0);
    }
}

// T = x + y has gradient (1, 1); with kx = 2, ky = 5 the flux is (2, 5), without a minus sign.
TEST_F(FluxTest, ElementFluxScalesEachGradientComponentByItsConductivity) {
    auto problem = OpenMesh(GridMesh(kElemTri3, 1, 1, 1.0, 1.0), {2.0, 5.0}, {{1, 0.0}});
    SetTemperatures(*problem, [](double x, double y) { return x + y; });
    for (int e = 1; e <= 2; ++e) {
        const CVector f = problem->ElementFlux(e, 1);
        ASSERT_EQ(f.Count(), 2);
        EXPECT_NEAR(f(1), 2.0, 1e-14);
        EXPECT_NEAR(f(2), 5.0, 1e-14);
    }
}

// ---------------------------------------------------------------------------------------------------
// Fields reproduced by every element type

struct TypeCase {
    const char* name;
    int type;
};
const TypeCase kTypes[] = {
    {"TRI3", kElemTri3}, {"TRI6", kElemTri6}, {"QU4", kElemQu4}, {"QU8", kElemQu8}, {"QU9", kElemQu9}};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

// A smooth map of [0,3] x [0,3] onto itself that keeps the border straight and bends the inside:
// interior corners move (the quadrilaterals are no longer parallelograms) and the mid-side nodes
// leave the chords of their sides (the quadratic elements get curved sides).
Point Distort(double x, double y) {
    return {x + 0.1 * (y - 1.5) * x * (3.0 - x) / 2.25, y + 0.1 * (x - 1.5) * y * (3.0 - y) / 2.25};
}

class FieldTest : public FluxTest, public ::testing::WithParamInterface<TypeCase> {};

// T = 10 + 2x + 3y on a distorted 3 x 3 grid, prescribed on the border and solved for the inside.
// Every element type contains the linear fields, and for a linear T its Gauss rule sums
// B_i^T D grad T |J| W exactly (B_i |J| = adj(J) dN_i is a polynomial of low degree, on curved sides
// too), so the residual of each free row vanishes and the inner temperatures must come out as the
// field itself; the flux D grad T = (2 kx, 3 ky) = (4, 15) must
// then be found at every Gauss point and, smoothed, at every node.
TEST_P(FieldTest, LinearTemperatureIsReproducedOnDistortedMeshes) {
    const Mesh mesh = GridMesh(GetParam().type, 3, 3, 3.0, 3.0, Distort);
    auto field = [](double x, double y) { return 10.0 + 2.0 * x + 3.0 * y; };
    std::vector<std::pair<int, double>> prescribed;
    for (size_t n = 0; n < mesh.nodes.size(); ++n)
        if (mesh.onBorder[n])
            prescribed.push_back({static_cast<int>(n + 1), field(mesh.nodes[n][0], mesh.nodes[n][1])});
    auto problem = OpenMesh(mesh, {2.0, 5.0}, prescribed);
    // The map really bends the mesh: the inner corner (1, 1) has moved.
    ASSERT_GT(std::fabs(Distort(1.0, 1.0)[0] - 1.0), 0.01);

    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    for (int n = 1; n <= problem->nNodes; ++n)
        EXPECT_NEAR(problem->vU(n), field(problem->mCoordinates(n, 1), problem->mCoordinates(n, 2)), 1e-10)
            << "node " << n;

    for (int e = 1; e <= problem->nElements; ++e)
        for (int g = 1; g <= problem->Element(e)->nGauss; ++g) {
            const CVector f = problem->ElementFlux(e, g);
            EXPECT_NEAR(f(1), 4.0, 1e-9) << "element " << e << " point " << g;
            EXPECT_NEAR(f(2), 15.0, 1e-9) << "element " << e << " point " << g;
        }
    const CMatrixHandle M = problem->NodalFlux();
    for (int n = 1; n <= problem->nNodes; ++n) {
        EXPECT_NEAR(M(1, n), 4.0, 1e-9) << "node " << n;
        EXPECT_NEAR(M(2, n), 15.0, 1e-9) << "node " << n;
        EXPECT_GE(M(3, n), 1.0) << "node " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, FieldTest, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.name); });

// T = x^2 + 3xy + 2y^2 on a sheared grid (parallelograms: the quadratic elements then hold every
// quadratic field exactly), set directly as the solution. The flux D grad T = (kx (2x + 3y),
// ky (3x + 4y)) is linear; each element's Gauss values are exact and the smoothing must carry them
// to every node without loss.
class LinearFluxTest : public FluxTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(LinearFluxTest, LinearFluxIsReproducedAtEveryNode) {
    const Mesh mesh = GridMesh(GetParam().type, 3, 2, 3.0, 2.0, [](double x, double y) {
        return Point{x + 0.4 * y, y};
    });
    auto problem = OpenMesh(mesh, {2.0, 0.5}, {{1, 0.0}});
    SetTemperatures(*problem, [](double x, double y) { return x * x + 3 * x * y + 2 * y * y; });
    const CMatrixHandle M = problem->NodalFlux();
    for (int n = 1; n <= problem->nNodes; ++n) {
        const double x = problem->mCoordinates(n, 1), y = problem->mCoordinates(n, 2);
        EXPECT_NEAR(M(1, n), 2.0 * (2 * x + 3 * y), 1e-9) << "node " << n;
        EXPECT_NEAR(M(2, n), 0.5 * (3 * x + 4 * y), 1e-9) << "node " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(QuadraticTypes, LinearFluxTest, ::testing::Values(kTypes[1], kTypes[3], kTypes[4]),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------
// What the smoothing does where it does not reproduce

// One QU4 on [-1,1]^2 with T = xy: the flux (y, x) is linear, v(g) = (eta_g, xi_g). Node 1 gets
// sum_g N_1(g) v_x(g) = -a (1 + a)^2/4 - a/6 + a (1 - a)^2/4 + a/6 = -a^2 = -1/3 (a^2 = 1/3; the
// mixed points weigh N_1 = (1 - a^2)/4 = 1/6): the 2 x 2 rule averages a varying flux, which is
// what the four-node quadrilateral is meant to show.
TEST_F(FluxTest, FourNodeQuadrilateralAveragesALinearFlux) {
    auto problem = OpenMesh(GridMesh(kElemQu4, 1, 1, 2.0, 2.0,
                                     [](double x, double y) {
                                         return Point{x - 1.0, y - 1.0};
                                     }),
                            {}, {{1, 0.0}});
    SetTemperatures(*problem, [](double x, double y) { return x * y; });
    const CMatrixHandle M = problem->NodalFlux();
    const double a2 = 0.577350269189626 * 0.577350269189626;
    EXPECT_NEAR(M(1, 1), -a2, 1e-14);
    EXPECT_NEAR(M(2, 1), -a2, 1e-14);
    // Node 4 is the corner (1, 1): sum_g N_3(g) eta_g = +a^2 by the same sums.
    EXPECT_NEAR(M(1, 4), a2, 1e-14);
    EXPECT_EQ(M(3, 1), 1.0);
}

// A curved six-node triangle whose mid-side nodes 2, 4, 6 lie on one line, (1, -1/4), (1/2, 3/8),
// (0, 1), and which is still valid: the plane through the Gauss values cannot be placed at those
// positions. Under T = x + 2y (flux (1, 2) at every Gauss point, since the element holds linear
// fields) every node, corners included, must still get exactly (1, 2), not a non-finite value.
TEST_F(FluxTest, CurvedTriangleWithAlignedMidSideNodesStillSmooths) {
    Mesh mesh;
    mesh.nType = kElemTri6;
    mesh.nodes = {{0, 0}, {1, -0.25}, {2, 0}, {0.5, 0.375}, {0, 2}, {0, 1}};
    mesh.elements = {{1, 2, 3, 4, 5, 6}};
    auto problem = OpenMesh(mesh, {}, {{1, 0.0}});
    ASSERT_EQ(problem->nError, 0);
    SetTemperatures(*problem, [](double x, double y) { return x + 2.0 * y; });
    const CMatrixHandle M = problem->NodalFlux();
    for (int n = 1; n <= 6; ++n) {
        EXPECT_NEAR(M(1, n), 1.0, 1e-12) << "node " << n;
        EXPECT_NEAR(M(2, n), 2.0, 1e-12) << "node " << n;
    }
}

// A 2 x 2 QU4 grid: the centre node is shared by four elements, the mid-edge nodes by two, the
// corners by one. A node that no element holds keeps a zero flux and a zero count.
TEST_F(FluxTest, NodalFluxCountsTheContributingElements) {
    Mesh mesh = GridMesh(kElemQu4, 2, 2, 2.0, 2.0);
    mesh.nodes.push_back({5.0, 5.0});  // node 10, in no element
    auto problem = OpenMesh(mesh, {}, {{1, 0.0}});
    SetTemperatures(*problem, [](double x, double) { return 3.0 * x; });
    const CMatrixHandle M = problem->NodalFlux();
    const double counts[10] = {1, 2, 1, 2, 4, 2, 1, 2, 1, 0};
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(M(3, n), counts[n - 1]) << "node " << n;
    EXPECT_NEAR(M(1, 5), 3.0, 1e-14);
    EXPECT_EQ(M(1, 10), 0.0);
    EXPECT_EQ(M(2, 10), 0.0);
}

// ---------------------------------------------------------------------------------------------------
// The flux of a solution, computed once

// The Gauss-point flux is D times the sum of the derivative columns times the temperature
// differences, to the last bit, on a curved QU8 mesh whose Jacobian changes from point to point.
TEST_F(FluxTest, GaussPointFluxIsDTimesTheDerivativeColumnsToTheLastBit) {
    const Mesh mesh = GridMesh(kElemQu8, 2, 2, 2.0, 1.0, [](double x, double y) {
        return Point{x + 0.1 * y * y, y + 0.05 * x * x};
    });
    Material material;
    material.kx = 1.5;
    material.ky = 0.25;
    auto problem = OpenMesh(mesh, material, {{1, 0.0}});
    ASSERT_EQ(problem->nError, 0);
    SetTemperatures(*problem, [](double x, double y) { return 1e3 + x * x * y - 3.0 * y; });
    for (int e = 1; e <= problem->nElements; ++e)
        for (int g = 1; g <= problem->Element(e)->nGauss; ++g) {
            const FEM_Element& E = *problem->Element(e);
            const double T1 = problem->vU(E.Node(1));
            double gx = 0.0, gy = 0.0;
            for (int i = 1; i <= E.nNodes; ++i) {
                const CMatrixHandle B = problem->GradientMatrix(e, i, g);
                gx += B(1, 1) * (problem->vU(E.Node(i)) - T1);
                gy += B(2, 1) * (problem->vU(E.Node(i)) - T1);
            }
            const CVector q = problem->ElementFlux(e, g);
            EXPECT_EQ(q(1), 0.0 + 1.5 * gx + 0.0 * gy) << e << " " << g;
            EXPECT_EQ(q(2), 0.0 + 0.0 * gx + 0.25 * gy) << e << " " << g;
            double into[2] = {-1.0, -1.0};
            problem->ElementFluxInto(e, g, into);
            EXPECT_EQ(into[0], q(1));
            EXPECT_EQ(into[1], q(2));
        }
}

// The kept smoothing is the smoothing of the temperatures there are now: after vU changes it is
// taken again, and a new solution is smoothed anew even when its temperatures are the old ones
// (every node held: the flux follows the conductivity alone).
TEST_F(FluxTest, SmoothedFluxIsTheFluxOfTheCurrentSolution) {
    auto grid = OpenMesh(GridMesh(kElemQu4, 2, 2, 2.0, 2.0), {}, {{1, 0.0}});
    SetTemperatures(*grid, [](double x, double) { return 3.0 * x; });
    const CMatrixHandle& first = grid->SmoothedNodalFlux();
    for (int n = 1; n <= grid->nNodes; ++n) {
        EXPECT_NEAR(first(1, n), 3.0, 1e-14) << n;
        EXPECT_NEAR(first(2, n), 0.0, 1e-14) << n;
    }
    SetTemperatures(*grid, [](double, double y) { return 5.0 * y; });
    const CMatrixHandle& second = grid->SmoothedNodalFlux();
    for (int n = 1; n <= grid->nNodes; ++n) {
        EXPECT_NEAR(second(1, n), 0.0, 1e-14) << n;
        EXPECT_NEAR(second(2, n), 5.0, 1e-14) << n;
    }

    // One QU4 square with its four nodes held at T = 10 x: the solution is the same whatever k.
    const Mesh square = GridMesh(kElemQu4, 1, 1, 1.0, 1.0);
    auto held = OpenMesh(square, {}, {{1, 0.0}, {2, 10.0}, {3, 0.0}, {4, 10.0}});
    ASSERT_EQ(held->nError, 0);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*held, system));
    EXPECT_NEAR(held->SmoothedNodalFlux()(1, 1), 10.0, 1e-12);
    held->mMaterials(1, 1) = 4.0;
    ASSERT_TRUE(SolveSteady(*held, system));
    for (int n = 1; n <= 4; ++n) EXPECT_NEAR(held->SmoothedNodalFlux()(1, n), 40.0, 1e-12) << n;
}

// ---------------------------------------------------------------------------------------------------
// Point fluxes by element

// Three QU4 squares in a row (nodes 1-4 below, 5-8 above): a flux of 4 on node 2 (elements 1 and 2),
// one of 0 on node 7 (elements 2 and 3) and one of 7 on node 8 (element 3 alone). A flux belongs to
// the lowest-numbered element that holds its node, and a zero flux loads no element.
TEST_F(FluxTest, PointFluxesBelongToTheLowestElementHoldingTheirNode) {
    std::string text = ProjectText(GridMesh(kElemQu4, 3, 1, 3.0, 1.0), {}, {{1, 0.0}});
    const std::string noLoads = "    0    0    0\nPRUEfv";
    ASSERT_NE(text.find(noLoads), std::string::npos);
    text.replace(text.find(noLoads), noLoads.size(),
                 "    1    0    0\n    2 4.0\n    7 0.0\n    8 7.0\nPRUEfv");
    auto problem = ReadProblem(folder.Write("puntuales.tkq", text));
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    ASSERT_EQ(problem->nPointFluxes, 3);

    const std::vector<bool> loaded = problem->ElementsWithPointFlux();
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_TRUE(loaded[1]);
    EXPECT_FALSE(loaded[2]);
    EXPECT_TRUE(loaded[3]);

    // Element 1 is (1 2 6 5): node 2 at local position 2. Element 3 is (3 4 8 7): node 8 at 3.
    const double expected[3][4] = {{0.0, 4.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 7.0, 0.0}};
    for (int e = 1; e <= 3; ++e) {
        const CMatrixHandle table = problem->PointFluxTable(e);
        ASSERT_EQ(table.Rows(), 4);
        for (int l = 1; l <= 4; ++l) EXPECT_EQ(table(l, 1), expected[e - 1][l - 1]) << e << " " << l;
    }
}

// The thermal copies are chosen by type code; side elements have none.
TEST(ThermalCopyTest, EachAreaTypeHasItsThermalCopy) {
    CMatrixHandle coordinates(9, 2);
    const int nodes[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const TypeCase& c : kTypes) {
        std::unique_ptr<FEM_Element> element = CreateElement(c.type, 1, &coordinates, nodes);
        ASSERT_TRUE(element) << c.name;
        std::unique_ptr<FEM_Element> copy = CreateThermalCopy(*element);
        ASSERT_TRUE(copy) << c.name;
        EXPECT_EQ(copy->nType, c.type);
        EXPECT_EQ(copy->nNumber, 1);
        EXPECT_EQ(copy->pNodes, element->pNodes);
    }
    std::unique_ptr<FEM_Element> side = CreateElement(kElemLin2, 1, &coordinates, nodes);
    EXPECT_FALSE(CreateThermalCopy(*side));
}

}  // namespace
