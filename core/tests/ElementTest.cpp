// The element library: shape functions, Gauss tables, Jacobian and B caches, sides, degeneracy.
// Expected values are hand calculations or a second method (central differences, closed-form
// affine maps); the comment at each check says which.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/ElementTypes.h"

namespace {

// A coordinate matrix whose row k holds the given point: global node k at points[k - 1].
CMatrixHandle Coordinates(const std::vector<CPoint4>& points) {
    CMatrixHandle X(static_cast<int>(points.size()), 2);
    for (int k = 1; k <= X.Rows(); ++k) {
        X(k, 1) = points[k - 1].x;
        X(k, 2) = points[k - 1].y;
    }
    return X;
}

std::vector<int> Identity(int n) {
    std::vector<int> nodes(n);
    for (int k = 0; k < n; ++k) nodes[k] = k + 1;
    return nodes;
}

struct ElementCase {
    const char* name;
    int type;
    int nodes;
    int gauss;
    double weightSum;  // measure of the reference domain: triangle 1/2, square 4, segment 2
    // Local node order of the same element run clockwise: new local node k is old local node
    // clockwise[k - 1] (empty for side elements, which have no orientation).
    std::vector<int> clockwise;
};

const ElementCase kAllTypes[] = {
    {"Tri3", kElemTri3, 3, 1, 0.5, {1, 3, 2}},
    {"Tri6", kElemTri6, 6, 3, 0.5, {1, 6, 5, 4, 3, 2}},
    {"Qu4", kElemQu4, 4, 4, 4.0, {1, 4, 3, 2}},
    {"Qu8", kElemQu8, 8, 9, 4.0, {1, 8, 7, 6, 5, 4, 3, 2}},
    {"Qu9", kElemQu9, 9, 9, 4.0, {1, 8, 7, 6, 5, 4, 3, 2, 9}},
    {"Lin2", kElemLin2, 2, 1, 2.0, {}},
    {"Lin3", kElemLin3, 3, 2, 2.0, {}},
};

std::string CaseName(const testing::TestParamInfo<ElementCase>& info) { return info.param.name; }
void PrintTo(const ElementCase& c, std::ostream* os) { *os << c.name; }

// Points inside every reference domain (the triangle's and the square's).
const double kSamplePoints[][2] = {{0.2, 0.3}, {0.1, 0.6}, {0.25, 0.25}, {0.05, 0.01}, {0.4, 0.45}};

// Shape-function values at (xi, eta), area or side alike.
std::vector<double> Values(FEM_Element& e, double xi, double eta) {
    const CVector* N = e.IsSideElement() ? e.SideShapeFunctions(xi) : e.ShapeFunctions(xi, eta);
    std::vector<double> values;
    for (int k = 1; k <= e.nNodes; ++k) values.push_back((*N)(k));
    return values;
}

// Physical nodes of a curved, non-affine element: the reference nodes under a smooth map whose
// Jacobian stays well away from zero on the element.
std::vector<CPoint4> DistortedNodes(const FEM_Element& e) {
    std::vector<CPoint4> points;
    for (int k = 1; k <= e.nNodes; ++k) {
        const CPoint4 r = e.LocalNode(k);
        points.emplace_back(3.0 + 2.0 * r.x + 0.5 * r.y + 0.2 * r.x * r.y,
                            1.0 + 0.3 * r.x + 1.5 * r.y - 0.1 * r.x * r.x, 0.0);
    }
    return points;
}

// Conductivity-like element quantities with D = I: K_ij = sum_g (B_i . B_j) |J| W_g, and the area.
struct Quantities {
    std::vector<std::vector<double>> K;
    double area = 0.0;
};

Quantities Integrate(FEM_Element& e) {
    Quantities q;
    q.K.assign(e.nNodes, std::vector<double>(e.nNodes, 0.0));
    e.PrepareGeometry();
    for (int g = 1; g <= e.nGauss; ++g) {
        const CMatrixHandle Jinv = e.Jacobian(g)->Inverse();
        const CMatrixHandle& B = *e.GaussDerivatives(&Jinv, g);
        const double w = e.TableWeight(g) * e.DetJacobian(g);
        q.area += w;
        for (int i = 1; i <= e.nNodes; ++i)
            for (int j = 1; j <= e.nNodes; ++j)
                q.K[i - 1][j - 1] += (B(1, i) * B(1, j) + B(2, i) * B(2, j)) * w;
    }
    return q;
}

class EveryElement : public testing::TestWithParam<ElementCase> {};

TEST_P(EveryElement, TypeCountsAndGaussWeightTable) {
    const ElementCase& c = GetParam();
    auto e = CreateElement(c.type, 1, nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->nType, c.type);
    EXPECT_EQ(e->nNodes, c.nodes);
    EXPECT_EQ(e->nGauss, c.gauss);
    EXPECT_EQ(e->nDim, 2);
    EXPECT_EQ(e->nFluxComp, 2);
    EXPECT_EQ(e->mGaussValues.Rows(), c.gauss);
    EXPECT_EQ(e->mGaussValues.Columns(), 2);
    // The sum of a rule's weights is the measure of its reference domain (it integrates 1 exactly).
    // For QU8/QU9 this is the 2-D table, not GaussWeight, which gives the 1-D three-point weights.
    double sum = 0.0;
    for (int g = 1; g <= e->nGauss; ++g) sum += e->TableWeight(g);
    EXPECT_NEAR(sum, c.weightSum, 1e-14);
    ASSERT_EQ(static_cast<int>(e->pWeights.size()), c.gauss);
    ASSERT_EQ(static_cast<int>(e->pGaussPoints.size()), c.gauss);
}

TEST_P(EveryElement, PartitionOfUnity) {
    auto e = CreateElement(GetParam().type, 1, nullptr);
    for (const auto& p : kSamplePoints) {
        double sum = 0.0;
        for (double v : Values(*e, p[0], p[1])) sum += v;
        EXPECT_NEAR(sum, 1.0, 1e-14) << "at (" << p[0] << ", " << p[1] << ")";
    }
}

TEST_P(EveryElement, KroneckerPropertyAtTheNodes) {
    auto e = CreateElement(GetParam().type, 1, nullptr);
    for (int j = 1; j <= e->nNodes; ++j) {
        const CPoint4 node = e->LocalNode(j);
        const std::vector<double> N = Values(*e, node.x, node.y);
        for (int k = 1; k <= e->nNodes; ++k)
            EXPECT_NEAR(N[k - 1], k == j ? 1.0 : 0.0, 1e-14) << "N" << k << " at node " << j;
    }
}

TEST_P(EveryElement, DerivativesMatchCentralDifferences) {
    // The shape functions are at most quadratic in each variable, so the central difference is exact
    // but for rounding of order 1e-16 / h.
    const double h = 1e-5;
    auto e = CreateElement(GetParam().type, 1, nullptr);
    for (const auto& p : kSamplePoints) {
        const double xi = p[0], eta = p[1];
        const std::vector<double> xiPlus = Values(*e, xi + h, eta), xiMinus = Values(*e, xi - h, eta);
        if (e->IsSideElement()) {
            const CVector& dN = *e->SideDerivatives(xi);
            for (int k = 1; k <= e->nNodes; ++k)
                EXPECT_NEAR(dN(k), (xiPlus[k - 1] - xiMinus[k - 1]) / (2 * h), 1e-9) << "dN" << k;
            continue;
        }
        const std::vector<double> etaPlus = Values(*e, xi, eta + h), etaMinus = Values(*e, xi, eta - h);
        const CMatrixHandle& dN = *e->LocalDerivatives(xi, eta);
        for (int k = 1; k <= e->nNodes; ++k) {
            EXPECT_NEAR(dN(1, k), (xiPlus[k - 1] - xiMinus[k - 1]) / (2 * h), 1e-9) << "dN" << k << "/dxi";
            EXPECT_NEAR(dN(2, k), (etaPlus[k - 1] - etaMinus[k - 1]) / (2 * h), 1e-9) << "dN" << k << "/deta";
        }
    }
}

TEST_P(EveryElement, NumberZeroHasGaussTablesButNoWorkStorage) {
    const ElementCase& c = GetParam();
    auto e = CreateElement(c.type, 0, nullptr);
    EXPECT_EQ(static_cast<int>(e->pGaussPoints.size()), c.gauss);
    EXPECT_EQ(static_cast<int>(e->pWeights.size()), c.gauss);
    EXPECT_EQ(e->ShapeFunctions(0.1, 0.1), nullptr);
    EXPECT_EQ(e->SideShapeFunctions(0.1), nullptr);
    EXPECT_EQ(e->LocalDerivatives(0.1, 0.1), nullptr);
    EXPECT_EQ(e->Jacobian(1), nullptr);
    EXPECT_EQ(e->GaussDerivatives(nullptr, 1), nullptr);
    EXPECT_EQ(e->DetJacobian(1), 0.0);
    EXPECT_EQ(e->SideTangent(0.0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Elements, EveryElement, testing::ValuesIn(kAllTypes), CaseName);

// ---------------------------------------------------------------------------------------------------
// Area elements

class AreaElement : public testing::TestWithParam<ElementCase> {};

TEST_P(AreaElement, AffineElementHasConstantJacobianAndExactB) {
    // x = 1 + 2 xi + 0.5 eta, y = -1 + 0.4 xi + 1.5 eta: J = [[2, 0.4], [0.5, 1.5]], det 2.8,
    // J^-1 = [[1.5, -0.4], [-0.5, 2]] / 2.8, worked by hand; B = J^-1 dN at every point.
    const ElementCase& c = GetParam();
    auto ref = CreateElement(c.type, 1, nullptr);
    std::vector<CPoint4> points;
    for (int k = 1; k <= c.nodes; ++k) {
        const CPoint4 r = ref->LocalNode(k);
        points.emplace_back(1.0 + 2.0 * r.x + 0.5 * r.y, -1.0 + 0.4 * r.x + 1.5 * r.y, 0.0);
    }
    const CMatrixHandle X = Coordinates(points);
    const std::vector<int> nodes = Identity(c.nodes);
    auto e = CreateElement(c.type, 1, &X, nodes.data());
    EXPECT_FALSE(e->IsDegenerate());
    e->PrepareGeometry();
    for (int g = 1; g <= e->nGauss; ++g) {
        const CMatrixHandle& J = *e->Jacobian(g);
        EXPECT_NEAR(J(1, 1), 2.0, 1e-13);
        EXPECT_NEAR(J(1, 2), 0.4, 1e-13);
        EXPECT_NEAR(J(2, 1), 0.5, 1e-13);
        EXPECT_NEAR(J(2, 2), 1.5, 1e-13);
        EXPECT_NEAR(e->DetJacobian(g), 2.8, 1e-13);
        const CPoint4 p = e->GaussPoint(g);
        const CMatrixHandle dN = *ref->LocalDerivatives(p.x, p.y);
        const CMatrixHandle& B = *e->GaussDerivatives(nullptr, g);
        for (int k = 1; k <= c.nodes; ++k) {
            EXPECT_NEAR(B(1, k), (1.5 * dN(1, k) - 0.4 * dN(2, k)) / 2.8, 1e-13);
            EXPECT_NEAR(B(2, k), (-0.5 * dN(1, k) + 2.0 * dN(2, k)) / 2.8, 1e-13);
        }
    }
    // Area = det J times the reference area.
    EXPECT_NEAR(Integrate(*e).area, 2.8 * c.weightSum, 1e-12);
}

TEST_P(AreaElement, ClockwiseCopyGivesTheSameQuantitiesUpToThePermutation) {
    const ElementCase& c = GetParam();
    auto ref = CreateElement(c.type, 1, nullptr);
    const CMatrixHandle X = Coordinates(DistortedNodes(*ref));
    const std::vector<int> ccwNodes = Identity(c.nodes);
    std::vector<int> cwNodes;
    for (int k : c.clockwise) cwNodes.push_back(ccwNodes[k - 1]);
    auto ccw = CreateElement(c.type, 1, &X, ccwNodes.data());
    auto cw = CreateElement(c.type, 2, &X, cwNodes.data());
    EXPECT_FALSE(ccw->IsDegenerate());
    EXPECT_FALSE(cw->IsDegenerate()) << "running clockwise is not degenerate";

    const Quantities a = Integrate(*ccw), b = Integrate(*cw);
    EXPECT_GT(a.area, 0.0);
    EXPECT_NEAR(b.area, a.area, 1e-12);
    for (int i = 1; i <= c.nodes; ++i)
        for (int j = 1; j <= c.nodes; ++j)
            EXPECT_NEAR(b.K[i - 1][j - 1], a.K[c.clockwise[i - 1] - 1][c.clockwise[j - 1] - 1], 1e-12)
                << "(" << i << "," << j << ")";
    // The quantity itself is sound: symmetric, zero row sums (a constant field has no gradient) and
    // positive diagonal.
    for (int i = 0; i < c.nodes; ++i) {
        double rowSum = 0.0;
        for (int j = 0; j < c.nodes; ++j) {
            rowSum += a.K[i][j];
            EXPECT_NEAR(a.K[i][j], a.K[j][i], 1e-13);
        }
        EXPECT_NEAR(rowSum, 0.0, 1e-12);
        EXPECT_GT(a.K[i][i], 0.0);
    }
}

TEST_P(AreaElement, CachesNeverPairAJacobianWithDerivativesOfAnotherPoint) {
    const ElementCase& c = GetParam();
    auto ref = CreateElement(c.type, 1, nullptr);
    const CMatrixHandle X = Coordinates(DistortedNodes(*ref));
    const std::vector<int> nodes = Identity(c.nodes);
    auto e = CreateElement(c.type, 1, &X, nodes.data());

    // Reference J, det and B of every Gauss point, each from an element with nothing cached.
    std::vector<CMatrixHandle> Jref, Bref;
    std::vector<double> detRef;
    for (int g = 1; g <= c.gauss; ++g) {
        auto clean = CreateElement(c.type, 1, &X, nodes.data());
        Jref.push_back(*clean->Jacobian(g));
        detRef.push_back(clean->DetJacobian(g));
        Bref.push_back(*clean->GaussDerivatives(nullptr, g));
    }
    auto expectB = [&](const CMatrixHandle& B, int g) {
        for (int i = 1; i <= 2; ++i)
            for (int k = 1; k <= c.nodes; ++k)
                EXPECT_NEAR(B(i, k), Bref[g - 1](i, k), 1e-13) << "B(" << i << "," << k << ") at g " << g;
    };

    // The fault: J at point g, local derivatives evaluated elsewhere, then B at g from that J's
    // inverse must still use the derivatives of g.
    const int g = c.gauss;
    const CMatrixHandle Jinv = e->Jacobian(g)->Inverse();
    e->LocalDerivatives(0.3, 0.1);
    expectB(*e->GaussDerivatives(&Jinv, g), g);

    // Any interleaving of the evaluation routines gives the values of a clean element.
    unsigned seed = 12345;
    for (int step = 0; step < 60; ++step) {
        seed = seed * 1103515245u + 12345u;
        const int point = 1 + static_cast<int>((seed >> 8) % c.gauss);
        switch ((seed >> 20) % 5) {
            case 0:
                e->LocalDerivatives(0.1 * (step % 7), 0.05 * (step % 5));
                break;
            case 1:
                e->ShapeFunctions(0.2, 0.2);
                break;
            case 2: {
                const CMatrixHandle& J = *e->Jacobian(point);
                for (int i = 1; i <= 2; ++i)
                    for (int j = 1; j <= 2; ++j) EXPECT_NEAR(J(i, j), Jref[point - 1](i, j), 1e-13);
                break;
            }
            case 3:
                EXPECT_NEAR(e->DetJacobian(point), detRef[point - 1], 1e-13);
                break;
            default: {
                const CMatrixHandle inverse = Jref[point - 1].Inverse();
                expectB(*e->GaussDerivatives((seed >> 4) & 1 ? &inverse : nullptr, point), point);
            }
        }
    }
}

TEST_P(AreaElement, DegenerateWhenNodesCoincideOrLieOnALine) {
    const ElementCase& c = GetParam();
    auto ref = CreateElement(c.type, 1, nullptr);
    std::vector<CPoint4> onALine, onePoint;
    for (int k = 1; k <= c.nodes; ++k) {
        const CPoint4 r = ref->LocalNode(k);
        onALine.emplace_back(r.x + 2.0 * r.y, 0.5 * (r.x + 2.0 * r.y), 0.0);
        onePoint.emplace_back(4.0, 5.0, 0.0);
    }
    const std::vector<int> nodes = Identity(c.nodes);
    for (const auto& points : {onALine, onePoint}) {
        const CMatrixHandle X = Coordinates(points);
        auto e = CreateElement(c.type, 1, &X, nodes.data());
        EXPECT_TRUE(e->IsDegenerate());
        // Evaluating it anyway gives a zero determinant and no failure.
        e->PrepareGeometry();
        EXPECT_NEAR(e->DetJacobian(1), 0.0, 1e-12);
        EXPECT_NE(e->GaussDerivatives(nullptr, 1), nullptr);
    }
}

// The teaching dialogs walk the Gauss points by grid position; every point must come back to
// itself through GaussIndex, and a point outside the rule has no position.
TEST_P(AreaElement, GaussGridPositionIsTheInverseOfGaussIndex) {
    const ElementCase& c = GetParam();
    auto e = CreateElement(c.type, 1, nullptr);
    const ElementTable& table = e->Table();
    for (int g = 1; g <= c.gauss; ++g) {
        const std::array<int, 2> at = GaussGridPosition(table, g);
        EXPECT_EQ(e->GaussIndex(at[0], at[1]), g) << "point " << g;
        EXPECT_EQ(at[1] == 0, c.type == kElemTri3 || c.type == kElemTri6) << "point " << g;
    }
    EXPECT_EQ(GaussGridPosition(table, 0), (std::array<int, 2>{0, 0}));
    EXPECT_EQ(GaussGridPosition(table, c.gauss + 1), (std::array<int, 2>{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Elements, AreaElement, testing::ValuesIn(kAllTypes, kAllTypes + 5), CaseName);

// ---------------------------------------------------------------------------------------------------
// Single types

TEST(ElemTri3, JacobianDeterminantAndBOfTheRightTriangle) {
    // Nodes (0,0), (2,0), (0,3): J(i, j) = sum_k dN_k/dxi_i x_j = [[2, 0], [0, 3]], det 6,
    // B = J^-1 [[-1, 1, 0], [-1, 0, 1]] = [[-1/2, 1/2, 0], [-1/3, 0, 1/3]] (by hand).
    const CMatrixHandle X = Coordinates({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}});
    const int nodes[] = {1, 2, 3};
    FEM_ElemTri3 e(1, &X, nodes);
    // Formed by the constructor already; any point number gives the held matrices.
    const CMatrixHandle& J = *e.Jacobian(1);
    EXPECT_DOUBLE_EQ(J(1, 1), 2.0);
    EXPECT_DOUBLE_EQ(J(1, 2), 0.0);
    EXPECT_DOUBLE_EQ(J(2, 1), 0.0);
    EXPECT_DOUBLE_EQ(J(2, 2), 3.0);
    EXPECT_DOUBLE_EQ(e.DetJacobian(1), 6.0);
    const CMatrixHandle& B = *e.GaussDerivatives(nullptr, 1);
    const double expected[2][3] = {{-0.5, 0.5, 0.0}, {-1.0 / 3.0, 0.0, 1.0 / 3.0}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 3; ++k) EXPECT_NEAR(B(i, k), expected[i - 1][k - 1], 1e-15);
    // Area 3 = det / 2; K11 = area (1/4 + 1/9) = 13/12, K12 = area (-1/4) = -3/4 (by hand).
    const Quantities q = Integrate(e);
    EXPECT_NEAR(q.area, 3.0, 1e-14);
    EXPECT_NEAR(q.K[0][0], 13.0 / 12.0, 1e-14);
    EXPECT_NEAR(q.K[0][1], -0.75, 1e-14);
    // Its Gauss point is the centroid (2/3, 1).
    const CPoint4 p = e.GaussPointPosition(1);
    EXPECT_NEAR(p.x, 2.0 / 3.0, 1e-14);
    EXPECT_NEAR(p.y, 1.0, 1e-14);
}

TEST(ElemTri3, ClockwiseTriangleHasPositiveDetAndItsGaussPointAtTheCentroid) {
    const CMatrixHandle X = Coordinates({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}});
    const int nodes[] = {1, 3, 2};
    FEM_ElemTri3 e(1, &X, nodes);
    // Signed det J is -6 for this order; the integration uses |J| = 6.
    EXPECT_DOUBLE_EQ(e.DetJacobian(1), 6.0);
    EXPECT_NEAR(e.IntegrationWeight(1), 3.0, 1e-15);
    const CPoint4 p = e.GaussPointPosition(1);
    EXPECT_NEAR(p.x, 2.0 / 3.0, 1e-14);
    EXPECT_NEAR(p.y, 1.0, 1e-14);
    EXPECT_FALSE(e.IsDegenerate());
}

TEST(ElemQu4, DartShapedQuadrilateralIsDegenerate) {
    // Nodes (0,0), (4,0), (c,c), (0,4). For a bilinear map det J is linear in (xi, eta), so it follows
    // from its corner values, each a quarter of the cross product of the two sides at the corner (by
    // hand): 4, c, (c^2 - (4 - c)^2) / 4, c. For c < 2 node 3 is re-entrant and det J < 0 there.
    struct Case {
        const char* name;
        double c;
        bool degenerate;
    };
    const Case cases[] = {
        // c = 1: det J = 1 - 1.5 (xi + eta), +2.73 at Gauss point 1 and -0.73 at Gauss point 3.
        {"signChangesBetweenGaussPoints", 1.0, true},
        // c = 1.7: det J = 1.7 - 1.15 (xi + eta), positive at every Gauss point (0.37 at point 3) but
        // -0.6 at node 3: only the nodes show the fold.
        {"foldOnlyAtTheCorner", 1.7, true},
        // c = 3: a convex kite, det J from 4 down to 2 at node 3.
        {"convexKite", 3.0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const CMatrixHandle X = Coordinates({{0, 0, 0}, {4, 0, 0}, {k.c, k.c, 0}, {0, 4, 0}});
        const int ccw[] = {1, 2, 3, 4}, cw[] = {1, 4, 3, 2};
        FEM_ElemQu4 e(1, &X, ccw);
        FEM_ElemQu4 clockwise(1, &X, cw);
        EXPECT_EQ(e.IsDegenerate(), k.degenerate);
        EXPECT_EQ(clockwise.IsDegenerate(), k.degenerate);
        EXPECT_NEAR(e.DetJacobian(1), k.c + (4.0 - k.c) * 0.577350269189626, 1e-12);
    }
    // Two nodes at one point: det J vanishes at that corner only, which folds nothing.
    const CMatrixHandle collapsed = Coordinates({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}});
    const int nodes[] = {1, 2, 3, 3};
    EXPECT_FALSE(FEM_ElemQu4(1, &collapsed, nodes).IsDegenerate());
}

TEST(Element, DegenerateWithoutUsableCoordinates) {
    const int nodes[] = {1, 2, 3};
    const int outside[] = {1, 2, 4};
    const CMatrixHandle X = Coordinates({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const CMatrixHandle bad = Coordinates({{0, 0, 0}, {NAN, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(FEM_ElemTri3(1, nullptr, nodes).IsDegenerate());
    EXPECT_TRUE(FEM_ElemTri3(1, &X).IsDegenerate()) << "nodes never set";
    EXPECT_TRUE(FEM_ElemTri3(1, &X, outside).IsDegenerate());
    EXPECT_TRUE(FEM_ElemTri3(1, &bad, nodes).IsDegenerate());
    EXPECT_FALSE(FEM_ElemTri3(1, &X, nodes).IsDegenerate());
    // A thin but honest triangle (aspect 1e-4) is not degenerate.
    const CMatrixHandle thin = Coordinates({{0, 0, 0}, {1, 0, 0}, {0.5, 1e-4, 0}});
    EXPECT_FALSE(FEM_ElemTri3(1, &thin, nodes).IsDegenerate());
    // Smallness is judged against the element's own size: a micrometre triangle is sound.
    const CMatrixHandle tiny = Coordinates({{0, 0, 0}, {1e-6, 0, 0}, {0, 1e-6, 0}});
    EXPECT_FALSE(FEM_ElemTri3(1, &tiny, nodes).IsDegenerate());
}

TEST(Element, SideElementsDegenerateWhenTheyHaveNoLength) {
    // Nodes 1 and 4 share the point (0, 0).
    const CMatrixHandle X = Coordinates({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 0}});
    const int straight[] = {1, 2, 3}, ends[] = {2, 3}, together[] = {1, 4}, collapsed[] = {1, 4, 1};
    EXPECT_FALSE(FEM_ElemLin3(1, &X, straight).IsDegenerate());
    EXPECT_FALSE(FEM_ElemLin2(1, &X, ends).IsDegenerate());
    EXPECT_TRUE(FEM_ElemLin2(1, &X, together).IsDegenerate());
    EXPECT_TRUE(FEM_ElemLin3(1, &X, collapsed).IsDegenerate());
}

TEST(ElemQu8, GaussTablesAndWeights) {
    FEM_ElemQu8 e(1, nullptr);
    // 1-D weights of the three-point rule for the teaching dialog; the 2-D table has their products.
    EXPECT_DOUBLE_EQ(e.GaussWeight(1), 5.0 / 9.0);
    EXPECT_DOUBLE_EQ(e.GaussWeight(2), 8.0 / 9.0);
    EXPECT_DOUBLE_EQ(e.GaussWeight(3), 5.0 / 9.0);
    EXPECT_NEAR(e.TableWeight(1), 25.0 / 81.0, 1e-16);
    EXPECT_NEAR(e.TableWeight(2), 40.0 / 81.0, 1e-16);
    EXPECT_NEAR(e.TableWeight(5), 64.0 / 81.0, 1e-16);
    EXPECT_EQ(e.GaussIndex(2, 2), 5);
    EXPECT_EQ(e.GaussIndex(3, 1), 3);
    EXPECT_EQ(e.GaussIndex(1, 3), 7);
    EXPECT_EQ(e.GaussPoint(5).x, 0.0);
    EXPECT_EQ(e.GaussPoint(5).y, 0.0);
    // The rule's own 15-digit abscissa, not sqrt(0.6) to full precision.
    EXPECT_EQ(e.GaussPoint(1).x, -0.774596669241483);
    EXPECT_EQ(e.GaussPoint(9).y, 0.774596669241483);
    EXPECT_EQ(e.GaussPoint(2).y, -0.774596669241483);
}

TEST(ElemQu4, GaussIndexWeightAndPosition) {
    const CMatrixHandle X = Coordinates({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    const int nodes[] = {1, 2, 3, 4};
    FEM_ElemQu4 e(1, &X, nodes);
    EXPECT_EQ(e.GaussIndex(1, 1), 1);
    EXPECT_EQ(e.GaussIndex(2, 1), 2);
    EXPECT_EQ(e.GaussIndex(2, 2), 3);
    EXPECT_EQ(e.GaussIndex(1, 2), 4);
    EXPECT_EQ(e.GaussIndex(3, 1), 0);
    EXPECT_EQ(e.GaussWeight(1), 1.0);
    // On the reference square the map is the identity: Gauss point 1 sits at (-a, -a).
    const CPoint4 p = e.GaussPointPosition(1);
    EXPECT_NEAR(p.x, -0.577350269189626, 1e-15);
    EXPECT_NEAR(p.y, -0.577350269189626, 1e-15);
    EXPECT_EQ(e.GaussPoint(3).x, 0.577350269189626);
}

TEST(ElemTri6, GaussPointPositionUsesTheCorners) {
    // Gauss point 2 is (1/2, 1/2) in area coordinates (0, 1/2, 1/2): the midpoint of corners 3 and 5.
    const CMatrixHandle X = Coordinates({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 2, 0}, {0, 1, 0}});
    const int nodes[] = {1, 2, 3, 4, 5, 6};
    FEM_ElemTri6 e(1, &X, nodes);
    const CPoint4 p = e.GaussPointPosition(2);
    EXPECT_NEAR(p.x, 1.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
}

TEST(Element, SideTables) {
    const int tri[] = {10, 20, 30};
    FEM_ElemTri3 t(1, nullptr, tri);
    // Side 3 of a TRI3 is (3, 1): the nodes in that order match, the reverse does not.
    EXPECT_EQ(t.SideOfNodes(30, 10, 0), 3);
    EXPECT_EQ(t.SideOfNodes(10, 30, 0), 0);
    EXPECT_EQ(t.SideOfNodes(20, 30, 99), 2) << "a linear side ignores the third node";

    const int quad8[] = {1, 2, 3, 4, 5, 6, 7, 8};
    FEM_ElemQu8 q8(1, nullptr, quad8);
    EXPECT_EQ(q8.SideOfNodes(5, 6, 7), 3);
    EXPECT_EQ(q8.SideOfNodes(7, 8, 1), 4);
    EXPECT_EQ(q8.SideOfNodes(7, 6, 5), 0);
    int a = -5, b = -6, c = -7;
    q8.SideNodes(4, a, b, c);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{7, 8, 1}));
    a = -5, b = -6, c = -7;
    q8.SideNodes(5, a, b, c);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{-5, -6, -7})) << "quadratic: nothing written";

    FEM_ElemQu4 q4(1, nullptr);
    q4.SideNodes(5, a, b, c);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{-5, -6, 0})) << "linear: only c = 0";
    q4.SideNodes(2, a, b, c);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{2, 3, 0}));

    FEM_ElemTri6 t6(1, nullptr);
    t6.SideNodes(3, a, b, c);
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{5, 6, 1}));
    EXPECT_EQ(t6.SideCount(), 3);
    EXPECT_EQ(t6.NodesPerSide(), 3);
    EXPECT_EQ(FEM_ElemLin2(1, nullptr).SideCount(), 0);
    EXPECT_EQ(FEM_ElemQu9(1, nullptr).OutlineNodes().size(), 8u) << "the centre node is not drawn";
}

TEST(Element, SetNodeRefusesLocalNumbersOutsideTheElement) {
    const int nodes[] = {4, 5, 6, 7};
    FEM_ElemQu4 e(1, nullptr, nodes);
    EXPECT_FALSE(e.SetNode(0, 99));
    EXPECT_FALSE(e.SetNode(5, 99));
    EXPECT_EQ(e.pNodes, (std::vector<int>{4, 5, 6, 7}));
    EXPECT_TRUE(e.SetNode(4, 99));
    EXPECT_EQ(e.Node(4), 99);
    EXPECT_EQ(e.Node(5), 0);
}

TEST(Element, SideValuesAreCellsOfTheProblemsMatrices) {
    CMatrixHandle flux(3, 3), external(3, 3);
    FEM_ElemLin3 side(2, nullptr);
    EXPECT_EQ(side.SideValueA(1), 0.0) << "no matrix yet";
    EXPECT_TRUE(side.SetSideValuesA(&flux));
    EXPECT_TRUE(side.SetSideValuesB(&external));
    EXPECT_FALSE(side.SetSideValuesA(nullptr));
    EXPECT_EQ(side.pSideValuesA, &flux) << "a null matrix keeps the previous one";
    side.SideValueA(3) = 7.5;
    side.SideValueB(1) = -2.0;
    EXPECT_EQ(flux(2, 3), 7.5);  // row = the side's number
    EXPECT_EQ(external(2, 1), -2.0);
    EXPECT_EQ(side.SideValueA(4), 0.0) << "outside the side's nodes";

    FEM_ElemQu4 area(1, nullptr);
    area.SetSideValuesA(&flux);
    area.SideValueA(1) = 3.0;
    EXPECT_EQ(area.SideValueA(1), 0.0) << "area elements have no side values";
    EXPECT_EQ(flux(1, 1), 0.0);
}

TEST(ElemLin3, ShapeFunctionsAndTangent) {
    FEM_ElemLin3 probe(1, nullptr);
    const CVector& N0 = *probe.SideShapeFunctions(0.0);
    EXPECT_EQ(N0(1), 0.0);
    EXPECT_EQ(N0(2), 1.0);
    EXPECT_EQ(N0(3), 0.0);
    const CVector& N1 = *probe.SideShapeFunctions(1.0);
    EXPECT_EQ(N1(1), 0.0);
    EXPECT_EQ(N1(2), 0.0);
    EXPECT_EQ(N1(3), 1.0);
    EXPECT_EQ(probe.ShapeFunctions(0.0, 0.0), nullptr) << "no area operations on a side";
    EXPECT_EQ(probe.Jacobian(1), nullptr);

    // A parabolic side x = 1 + 2 xi, y = xi^2 through (-1, 1), (1, 0), (3, 1): dx/dxi = (2, 2 xi).
    const CMatrixHandle X = Coordinates({{-1, 1, 0}, {1, 0, 0}, {3, 1, 0}});
    const int nodes[] = {1, 2, 3};
    FEM_ElemLin3 side(1, &X, nodes);
    const CVector& t = *side.SideTangent(0.5);
    EXPECT_NEAR(t(1), 2.0, 1e-15);
    EXPECT_NEAR(t(2), 1.0, 1e-15);
    // Its Gauss point 2 (xi = a) lies on the curve.
    const CPoint4 p = side.GaussPointPosition(2);
    EXPECT_NEAR(p.x, 1.0 + 2.0 * 0.577350269189626, 1e-14);
    EXPECT_NEAR(p.y, 0.577350269189626 * 0.577350269189626, 1e-14);

    // LIN2 along (0,0)-(4,3): tangent = half the chord, (2, 1.5).
    const CMatrixHandle Y = Coordinates({{0, 0, 0}, {4, 3, 0}});
    const int ends[] = {1, 2};
    FEM_ElemLin2 chord(1, &Y, ends);
    EXPECT_NEAR((*chord.SideTangent(0.3))(1), 2.0, 1e-15);
    EXPECT_NEAR((*chord.SideTangent(0.3))(2), 1.5, 1e-15);
    EXPECT_EQ(chord.TableWeight(1), 2.0);
}

TEST(Element, HeldBIsReturnedForTheSamePointWhateverInverseIsPassed) {
    const CMatrixHandle X = Coordinates({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    const int nodes[] = {1, 2, 3, 4};
    FEM_ElemQu4 e(1, &X, nodes);
    const CMatrixHandle Jinv = e.Jacobian(2)->Inverse();
    const CMatrixHandle first = *e.GaussDerivatives(&Jinv, 2);
    CMatrixHandle other(2, 2);
    const CMatrixHandle& second = *e.GaussDerivatives(&other, 2);
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 4; ++k) EXPECT_EQ(second(i, k), first(i, k));
    // Rectangle 2 x 1: J = diag(1, 1/2), so dN1/dx = -(1 - eta)/4 at Gauss point 2 (xi = a, eta = -a).
    EXPECT_NEAR(first(1, 1), -(1.0 + 0.577350269189626) / 4.0, 1e-15);
    EXPECT_EQ(e.nJacobianPoint, 2);
    EXPECT_EQ(e.nBPoint, 2);
    // DetJacobian at another point recomputes and caches that point.
    EXPECT_NEAR(e.DetJacobian(3), 0.5, 1e-15);
    EXPECT_EQ(e.nJacobianPoint, 3);
}

TEST(Element, CopyKeepsNumberNodesAndSourcesAndStartsAfresh) {
    // The copy constructor is what the flux smoothing's thermal copies are made with.
    const CMatrixHandle X = Coordinates({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    CMatrixHandle values(4, 1), flux(1, 2);
    const int nodes[] = {1, 2, 3, 4};
    FEM_ElemQu4 e(7, &X, nodes, &values);
    e.Jacobian(2);
    e.SetSideValuesA(&flux);
    const FEM_ElemQu4 copy(e);
    EXPECT_EQ(copy.nNumber, 7);
    EXPECT_EQ(copy.pNodes, e.pNodes);
    EXPECT_EQ(copy.pCoordinates, &X);
    EXPECT_EQ(copy.pNodalValues, &values);
    EXPECT_EQ(copy.nJacobianPoint, 0);
    EXPECT_EQ(copy.pSideValuesA, nullptr);
    EXPECT_NE(copy.pN, e.pN);

    const int sideNodes[] = {2, 3};
    const FEM_ElemLin2 original(3, &X, sideNodes);
    const FEM_ElemLin2 side(original);
    EXPECT_EQ(side.Node(2), 3);
}

TEST(Element, CreateElementKnowsTheSevenTypes) {
    EXPECT_EQ(CreateElement(10005, 1, nullptr), nullptr);
    EXPECT_EQ(CreateElement(0, 1, nullptr), nullptr);
    for (const ElementCase& c : kAllTypes)
        EXPECT_EQ(CreateElement(c.type, 1, nullptr)->IsSideElement(), c.type < 10000);
}

TEST(Element, AreaElementPlaceIsTheTypesPlaceInTheTableOfAreaTypes) {
    const auto tables = AreaElementTables();
    ASSERT_EQ(tables.size(), 5u);
    for (int place = 0; place < 5; ++place) {
        EXPECT_EQ(tables[static_cast<size_t>(place)]->nType, kAllTypes[place].type);
        EXPECT_EQ(AreaElementPlace(kAllTypes[place].type), place);
    }
    for (int other : {kElemLin2, kElemLin3, 0, 10005}) EXPECT_EQ(AreaElementPlace(other), -1) << other;
}

// ---------------------------------------------------------------------------------------------------
// Storage: a large mesh is read into elements that are created and checked, most of them evaluated
// only later, so the type's tables are shared and the work objects made at the first evaluation.

TEST_P(EveryElement, SharesItsTypeTablesAndMakesWorkStorageAtFirstEvaluation) {
    const ElementCase& c = GetParam();
    // The reference element itself: global node k at local node k.
    std::vector<CPoint4> points;
    for (int k = 1; k <= c.nodes; ++k) points.push_back(CreateElement(c.type, 0, nullptr)->LocalNode(k));
    const CMatrixHandle X = Coordinates(points);
    const std::vector<int> nodes = Identity(c.nodes);
    auto first = CreateElement(c.type, 1, &X, nodes.data());
    auto second = CreateElement(c.type, 2, &X, nodes.data());
    EXPECT_EQ(first->pWeights.data(), second->pWeights.data());
    EXPECT_EQ(first->pWeights.data(), first->Table().weights.data());
    // The view gives the table's numbers as points, in order.
    int g = 1;
    for (const CPoint4 p : first->pGaussPoints) {
        EXPECT_EQ(p.x, first->Table().gaussPoints[g - 1][0]);
        EXPECT_EQ(p.y, first->pGaussPoints[g - 1].y);
        EXPECT_EQ(p.z, first->GaussPoint(g).z);
        ++g;
    }
    EXPECT_EQ(g - 1, c.gauss);

    // Reading, checking and preparing an element make nothing.
    first->PrepareGeometry();
    EXPECT_FALSE(first->IsDegenerate());
    EXPECT_EQ(first->pN, nullptr);
    EXPECT_EQ(first->pDerivatives, nullptr);
    EXPECT_EQ(first->pB, nullptr);
    EXPECT_EQ(first->pTangent, nullptr);
    EXPECT_FALSE(first->mGaussValues.IsMade());

    // Any evaluation makes the set of the element's kind, and only that.
    if (first->IsSideElement()) {
        ASSERT_NE(first->SideTangent(0.0), nullptr);
        EXPECT_NE(first->pN, nullptr);
        EXPECT_NE(first->pSideDerivatives, nullptr);
        EXPECT_EQ(first->pJacobian, nullptr);
    } else {
        ASSERT_NE(first->Jacobian(1), nullptr);
        EXPECT_NE(first->pN, nullptr);
        EXPECT_NE(first->pB, nullptr);
        EXPECT_EQ(first->pTangent, nullptr);
    }
    EXPECT_EQ(second->pN, nullptr);
}

TEST(Element, Tri3FormsItsGeometryFromTheCoordinatesAtFirstUse) {
    // Unit right triangle, then node 2 moved to (3, 0) before the element is prepared: J = [[3, 0],
    // [0, 1]] by hand (rows dx/dxi, dx/deta), |J| = 3, and dN1/dx = -1/3.
    CMatrixHandle X = Coordinates({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const int nodes[] = {1, 2, 3};
    FEM_ElemTri3 e(1, &X, nodes);
    X(2, 1) = 3.0;
    e.PrepareGeometry();
    EXPECT_EQ(e.DetJacobian(1), 3.0);
    const CMatrixHandle& B = *e.GaussDerivatives(nullptr, 1);
    EXPECT_NEAR(B(1, 1), -1.0 / 3.0, 1e-15);
    EXPECT_NEAR(B(2, 3), 1.0, 1e-15);
    // The constant derivatives are there without a Gauss point: dN/dxi = (-1, 1, 0) by hand.
    FEM_ElemTri3 fresh(2, &X, nodes);
    const CMatrixHandle& dN = *fresh.LocalDerivatives(0.7, 0.1);
    EXPECT_EQ(dN(1, 1), -1.0);
    EXPECT_EQ(dN(1, 2), 1.0);
    EXPECT_EQ(dN(2, 2), 0.0);
}

TEST(Element, GaussValuesHaveTheirShapeBeforeTheirCells) {
    FEM_ElemQu4 e(1, nullptr);
    const CDeferredMatrix& values = e.mGaussValues;
    // A fresh nGauss x 2 matrix reads 0.0 inside and the spare -1 outside, made or not.
    EXPECT_EQ(values(4, 2), 0.0);
    EXPECT_EQ(values(5, 1), -1.0);
    EXPECT_FALSE(values.IsMade());
    e.mGaussValues(3, 2) = 1.5;
    EXPECT_TRUE(values.IsMade());
    EXPECT_EQ(values(3, 2), 1.5);
    EXPECT_EQ(e.mGaussValues.Matrix().Rows(), 4);
    EXPECT_EQ(values(0, 1), -1.0);
}

}  // namespace
