// The solver's element technology: integration tables, shape functions, Jacobian, conductivity and
// convection matrices, checked against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solver/Vindor.h"
#include "solver/VindorRoutines.h"
#include "solver/tests/TestFolder.h"

namespace {

using namespace vindor;

class ElementTechnology : public testing::Test {
protected:
    void SetUp() override {
        Channels().CloseAll(recio::Disposition::Keep);
        ResetCommon();
        S.NTIPO = 1;
        S.NGDLN = 1;
        // Tables of a small deck, as the deck reader sizes them.
        S.LNODS.Size(10);
        S.COORD.Size(20);
        S.PROPS.Size(10);
        S.LCONV.Size(10);
    }
    void TearDown() override {
        Channels().CloseAll(recio::Disposition::Keep);
        ResetCommon();
    }
    void SetElement(int ndime, int nnode, int ngaus, const std::vector<std::vector<float>>& coords) {
        S.NDIME = static_cast<int16>(ndime);
        S.NTENS = static_cast<int16>(ndime);
        S.NNODE = static_cast<int16>(nnode);
        S.NEVAB = static_cast<int16>(nnode);
        S.NGAUS = static_cast<int16>(ngaus);
        for (int a = 1; a <= nnode; ++a) {
            for (int d = 1; d <= ndime; ++d) {
                S.ELCOD(d, a) = coords[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(d - 1)];
            }
        }
        PUNGAU(S.NDIME, S.NNODE, S.NGAUS);
    }
};

// ---- integration tables ---------------------------------------------------------------------------

TEST_F(ElementTechnology, LineRulesHoldTheirTablesAndIntegrateExactly) {
    struct Rule {
        int points;
        std::vector<float> positions, weights;
    };
    const Rule rules[] = {{1, {0.0f}, {2.0f}},
                          {2, {-0.57735026f, 0.57735026f}, {1.0f, 1.0f}},
                          {3, {-0.77459669f, 0.0f, 0.77459669f}, {0.55555556f, 0.88888889f, 0.55555556f}}};
    for (const Rule& rule : rules) {
        PUNGAU(1, 2, static_cast<int16>(rule.points));
        for (int i = 1; i <= rule.points; ++i) {
            EXPECT_FLOAT_EQ(S.POSGP(i), rule.positions[static_cast<std::size_t>(i - 1)]) << rule.points;
            EXPECT_FLOAT_EQ(S.WEIGP(i), rule.weights[static_cast<std::size_t>(i - 1)]) << rule.points;
        }
        // An n-point Gauss rule integrates x^k exactly for k <= 2n - 1: 2/(k+1) for even k, 0 for odd.
        for (int k = 0; k <= 2 * rule.points - 1; ++k) {
            double sum = 0.0;
            for (int i = 1; i <= rule.points; ++i) {
                sum += S.WEIGP(i) * std::pow(S.POSGP(i), k);
            }
            EXPECT_NEAR(sum, k % 2 == 0 ? 2.0 / (k + 1) : 0.0, 1e-6) << rule.points << " points, x^" << k;
        }
    }
}

TEST_F(ElementTechnology, TriangleRulesIntegrateMonomials) {
    // Closed form on the reference triangle: integral of s^a t^b = a! b! / (a + b + 2)!.
    struct Monomial {
        int a, b;
        double integral;
    };
    const Monomial monomials[] = {{0, 0, 0.5},      {1, 0, 1.0 / 6},  {0, 1, 1.0 / 6},  {2, 0, 1.0 / 12},
                                  {1, 1, 1.0 / 24}, {3, 0, 1.0 / 20}, {2, 2, 1.0 / 180}};
    struct Rule {
        int points;
        int degree;  // highest total degree integrated exactly
    };
    for (Rule rule : {Rule{1, 1}, Rule{3, 2}, Rule{4, 3}, Rule{7, 5}}) {
        PUNGAU(2, 3, static_cast<int16>(rule.points));
        for (const Monomial& m : monomials) {
            if (m.a + m.b > rule.degree) {
                continue;
            }
            double sum = 0.0;
            for (int k = 1; k <= rule.points; ++k) {
                sum += S.WEITR(k) * std::pow(S.POSTR(k), m.a) * std::pow(S.POSTR(rule.points + k), m.b);
            }
            EXPECT_NEAR(sum, m.integral, 2e-7) << rule.points << " points, s^" << m.a << " t^" << m.b;
        }
    }
    PUNGAU(2, 3, 4);
    EXPECT_FLOAT_EQ(S.WEITR(1), -0.28125f);
}

// ---- shape functions ------------------------------------------------------------------------------

struct ElementFamily {
    const char* name;
    int ndime;
    std::vector<std::vector<float>> nodes;  // local coordinates of the nodes
    std::vector<std::vector<float>> samples;
};

std::vector<ElementFamily> Families() {
    const std::vector<float> c = {-1, 0, 1};
    std::vector<std::vector<float>> hex = {{1, -1, -1}, {1, 0, -1},   {1, 1, -1},  {0, 1, -1},  {-1, 1, -1},
                                           {-1, 0, -1}, {-1, -1, -1}, {0, -1, -1}, {1, -1, 0},  {1, 1, 0},
                                           {-1, 1, 0},  {-1, -1, 0},  {1, -1, 1},  {1, 0, 1},   {1, 1, 1},
                                           {0, 1, 1},   {-1, 1, 1},   {-1, 0, 1},  {-1, -1, 1}, {0, -1, 1}};
    std::vector<std::vector<float>> quad8 = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                             {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
    std::vector<std::vector<float>> quad9 = quad8;
    quad9.push_back({0, 0});
    return {
        {"Line2", 1, {{-1}, {1}}, {{0.3f}, {-0.7f}}},
        {"Line3", 1, {{-1}, {0}, {1}}, {{0.3f}, {-0.7f}}},
        {"Tri3", 2, {{0, 0}, {1, 0}, {0, 1}}, {{0.2f, 0.3f}, {0.6f, 0.1f}}},
        {"Tri6",
         2,
         {{0, 0}, {0.5f, 0}, {1, 0}, {0.5f, 0.5f}, {0, 1}, {0, 0.5f}},
         {{0.2f, 0.3f}, {0.6f, 0.1f}}},
        {"Quad4", 2, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {{0.3f, -0.4f}, {-0.8f, 0.6f}}},
        {"Quad8", 2, quad8, {{0.3f, -0.4f}, {-0.8f, 0.6f}}},
        {"Quad9", 2, quad9, {{0.3f, -0.4f}, {-0.8f, 0.6f}}},
        {"Hex20", 3, hex, {{0.3f, -0.4f, 0.5f}, {-0.8f, 0.6f, -0.2f}}},
    };
}

class ShapeFunctions : public testing::TestWithParam<ElementFamily> {
protected:
    void Evaluate(const std::vector<float>& p, Vec<float, kMaxElementNodes>& shape,
                  Mat<float, 3, kMaxElementNodes>& deriv) {
        const ElementFamily& f = GetParam();
        FUNFOR(p[0], f.ndime > 1 ? p[1] : 0.0f, f.ndime > 2 ? p[2] : 0.0f, static_cast<int16>(f.ndime),
               static_cast<int16>(f.nodes.size()), shape, deriv);
    }
};

TEST_P(ShapeFunctions, AreOneAtTheirNodeAndSumToOne) {
    const ElementFamily& f = GetParam();
    const int n = static_cast<int>(f.nodes.size());
    Vec<float, kMaxElementNodes> shape{};
    Mat<float, 3, kMaxElementNodes> deriv{};
    for (int b = 1; b <= n; ++b) {
        Evaluate(f.nodes[static_cast<std::size_t>(b - 1)], shape, deriv);
        for (int a = 1; a <= n; ++a) {
            EXPECT_NEAR(shape(a), a == b ? 1.0f : 0.0f, 1e-6f) << f.name << " N" << a << " at node " << b;
        }
    }
    for (const auto& p : f.samples) {
        Evaluate(p, shape, deriv);
        float sum = 0.0f;
        for (int a = 1; a <= n; ++a) {
            sum += shape(a);
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6f) << f.name;
        for (int k = 1; k <= f.ndime; ++k) {
            float derivativeSum = 0.0f;
            for (int a = 1; a <= n; ++a) {
                derivativeSum += deriv(k, a);
            }
            EXPECT_NEAR(derivativeSum, 0.0f, 1e-5f) << f.name << " direction " << k;
        }
    }
}

TEST_P(ShapeFunctions, DerivativesMatchCentralDifferences) {
    const ElementFamily& f = GetParam();
    const int n = static_cast<int>(f.nodes.size());
    const float h = 1e-2f;  // the functions are at most cubic: the difference error is O(h^2)
    Vec<float, kMaxElementNodes> shape{}, plus{}, minus{};
    Mat<float, 3, kMaxElementNodes> deriv{}, scratch{};
    for (const auto& p : f.samples) {
        Evaluate(p, shape, deriv);
        for (int k = 1; k <= f.ndime; ++k) {
            std::vector<float> up = p, down = p;
            up[static_cast<std::size_t>(k - 1)] += h;
            down[static_cast<std::size_t>(k - 1)] -= h;
            Evaluate(up, plus, scratch);
            Evaluate(down, minus, scratch);
            for (int a = 1; a <= n; ++a) {
                EXPECT_NEAR(deriv(k, a), (plus(a) - minus(a)) / (2 * h), 1e-3f)
                    << f.name << " dN" << a << "/d" << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Solver, ShapeFunctions, testing::ValuesIn(Families()),
                         [](const testing::TestParamInfo<ElementFamily>& info) { return info.param.name; });

// ---- conductivity ---------------------------------------------------------------------------------

// K_ij = sum_g B_i^T D B_j |J| W_g through the solver's own routines, as the element loop forms it.
Mat<float, kMaxElementNodes, kMaxElementNodes> Conductivity(bool triangle, std::vector<float>* detJ) {
    Mat<float, kMaxElementNodes, kMaxElementNodes> K{};
    TIPELE(1);
    int kgasp = 0;
    auto atPoint = [&](float s, float t, float weight) {
        ++kgasp;
        FUNFOR(s, t, 0.0f, S.NDIME, S.NNODE, S.SHAPE, S.DERIV);
        float djacb = 0.0f;
        EXPECT_TRUE(JACOBM(1, djacb, static_cast<int16>(kgasp)));
        detJ->push_back(djacb);
        EXPECT_TRUE(MATCON(1, static_cast<int16>(kgasp)));
        PRODBM();
        for (int i = 1; i <= S.NEVAB; ++i) {
            for (int j = 1; j <= S.NEVAB; ++j) {
                for (int k = 1; k <= S.NTENS; ++k) {
                    K(i, j) += S.BMATX(k, i) * S.DBMAT(k, j) * djacb * weight;
                }
            }
        }
    };
    if (triangle) {
        for (int k = 1; k <= S.NGAUS; ++k) {
            atPoint(S.POSTR(k), S.POSTR(S.NGAUS + k), S.WEITR(k));
        }
    } else {
        for (int i = 1; i <= S.NGAUS; ++i) {
            for (int j = 1; j <= S.NGAUS; ++j) {
                atPoint(S.POSGP(i), S.POSGP(j), S.WEIGP(i) * S.WEIGP(j));
            }
        }
    }
    return K;
}

TEST_F(ElementTechnology, UnitSquareQuadConductivity) {
    // Bilinear square of side 1, nodes counter-clockwise from the origin. By hand,
    // Kx = kx/6 [2 -2 -1 1; -2 2 1 -1; -1 1 2 -2; 1 -1 -2 2] and Ky likewise with the x and y neighbours
    // exchanged; for kx = ky = 1 the diagonal is 2/3, the neighbours -1/6 and the opposite node -1/3.
    struct Material {
        float kx, ky;
    };
    for (Material m : {Material{1.0f, 1.0f}, Material{3.0f, 0.5f}}) {
        SetElement(2, 4, 2, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        S.PROPS(1, 1) = m.kx;
        S.PROPS(1, 2) = m.ky;
        std::vector<float> detJ;
        auto K = Conductivity(false, &detJ);
        const float kx[4] = {2, -2, -1, 1}, ky[4] = {2, 1, -1, -2};  // row 1 of each, times 1/6
        for (int j = 1; j <= 4; ++j) {
            EXPECT_NEAR(K(1, j), (m.kx * kx[j - 1] + m.ky * ky[j - 1]) / 6.0f, 1e-6f) << m.kx << " " << j;
        }
        EXPECT_NEAR(K(3, 3), K(1, 1), 1e-6f);
        EXPECT_NEAR(K(2, 4), K(1, 3), 1e-6f);  // the other diagonal pair
        for (float d : detJ) {
            EXPECT_FLOAT_EQ(d, 0.25f);  // the square is a quarter of the reference square's area
        }
    }
    // The Gauss points of the 2 x 2 rule in Cartesian coordinates: (1 -+ 1/sqrt(3)) / 2, t fastest.
    EXPECT_NEAR(S.GPCOD(1, 1), 0.2113249f, 1e-6f);
    EXPECT_NEAR(S.GPCOD(2, 2), 0.7886751f, 1e-6f);
}

TEST_F(ElementTechnology, RightTriangleConductivity) {
    // Linear triangle (0,0), (1,0), (0,1), k = 1: K = 1/2 [2 -1 -1; -1 1 0; -1 0 1] (area 1/2, constant
    // gradients (-1,-1), (1,0), (0,1)); its Jacobian determinant is 1.
    SetElement(2, 3, 1, {{0, 0}, {1, 0}, {0, 1}});
    S.PROPS(1, 1) = S.PROPS(1, 2) = 1.0f;
    std::vector<float> detJ;
    auto K = Conductivity(true, &detJ);
    const float expected[3][3] = {{1, -0.5f, -0.5f}, {-0.5f, 0.5f, 0}, {-0.5f, 0, 0.5f}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(K(i, j), expected[i - 1][j - 1], 1e-6f);
        }
    }
    EXPECT_FLOAT_EQ(detJ.at(0), 1.0f);
}

TEST_F(ElementTechnology, JacobianOfLineAndHexahedron) {
    // A line from x = 1 to x = 5: half its length per unit of s.
    SetElement(1, 2, 2, {{1, 0}, {5, 0}});
    FUNFOR(0.3f, 0, 0, 1, 2, S.SHAPE, S.DERIV);
    float djacb = 0;
    ASSERT_TRUE(JACOBM(1, djacb, 1));
    EXPECT_FLOAT_EQ(djacb, 2.0f);
    EXPECT_FLOAT_EQ(S.CARTD(1, 2), 0.25f);  // dN2/dx = (1/2) / 2
    EXPECT_FLOAT_EQ(S.GPCOD(1, 1), 3.6f);   // x at s = 0.3

    // The reference cube stretched by 2, 3 and 4 along the axes: det J = 2 * 3 * 4 / 8.
    std::vector<std::vector<float>> hex = {{1, -1, -1}, {1, 0, -1},   {1, 1, -1},  {0, 1, -1},  {-1, 1, -1},
                                           {-1, 0, -1}, {-1, -1, -1}, {0, -1, -1}, {1, -1, 0},  {1, 1, 0},
                                           {-1, 1, 0},  {-1, -1, 0},  {1, -1, 1},  {1, 0, 1},   {1, 1, 1},
                                           {0, 1, 1},   {-1, 1, 1},   {-1, 0, 1},  {-1, -1, 1}, {0, -1, 1}};
    for (auto& node : hex) {
        node = {node[0] * 1.0f, node[1] * 1.5f, node[2] * 2.0f};
    }
    SetElement(3, 20, 2, hex);
    FUNFOR(0.2f, -0.3f, 0.4f, 3, 20, S.SHAPE, S.DERIV);
    ASSERT_TRUE(JACOBM(1, djacb, 0));
    EXPECT_NEAR(djacb, 3.0f, 1e-5f);
    EXPECT_NEAR(S.XJACI(2, 2), 1.0f / 1.5f, 1e-6f);
    EXPECT_NEAR(S.XJACI(1, 2), 0.0f, 1e-6f);
}

TEST_F(ElementTechnology, ClockwiseElementStopsTheRun) {
    solvertest::TempFolder folder;
    ASSERT_EQ(
        Channels().Open(kListingUnit, folder / "listing.out", recio::Form::Formatted, recio::Access::Write),
        recio::Status::Ok);
    // The unit square with its nodes listed clockwise: det J = -0.25.
    SetElement(2, 4, 2, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    FUNFOR(S.POSGP(1), S.POSGP(1), 0, 2, 4, S.SHAPE, S.DERIV);
    float djacb = 0;
    EXPECT_FALSE(JACOBM(7, djacb, 1));
    EXPECT_FLOAT_EQ(djacb, -0.25f);

    // The stop closed the listing and reset the state.
    EXPECT_FALSE(Channels().IsOpen(kListingUnit));
    EXPECT_EQ(S.NNODE, 0);
    EXPECT_NE(VindorStopText().find("JACOBM"), std::string::npos);
    const std::vector<std::string> expected = {"", "", "PROGRAMA DETENIDO EN SUBRUTINA JACOBM",
                                               "            DETERMINANTE DEL JACOBIANO CERO O NEGATIVO",
                                               "           EN ELEMENTO NUMERO    7"};
    EXPECT_EQ(solvertest::ReadLines(folder / "listing.out"), expected);
}

// ---- convection matrix ----------------------------------------------------------------------------

class ConvectionMatrix : public ElementTechnology {
protected:
    // A 4-node element whose nodes are the global nodes 5, 9, 2, 7.
    void SetQuad(int ngaus, float x3, float y3) {
        SetElement(2, 4, ngaus, {{0, 0}, {3, 0}, {x3, y3}, {0, 4}});
        const int nodes[4] = {5, 9, 2, 7};
        const float xy[4][2] = {{0, 0}, {3, 0}, {x3, y3}, {0, 4}};
        for (int a = 1; a <= 4; ++a) {
            S.LNODS(1, a) = static_cast<int16>(nodes[a - 1]);
            S.COORD(nodes[a - 1], 1) = xy[a - 1][0];
            S.COORD(nodes[a - 1], 2) = xy[a - 1][1];
        }
        S.NPROP = 4;
        S.PROPS(1, 3) = 2.5f;  // h
        S.NNCON = 2;
    }
    void AddSide(int element, std::vector<int> nodes) {
        ++S.NCONV;
        S.LCONV(S.NCONV, 1) = static_cast<int16>(element);
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            S.LCONV(S.NCONV, static_cast<int>(j) + 2) = static_cast<int16>(nodes[j]);
        }
    }
};

TEST_F(ConvectionMatrix, TwoNodeSideGivesTheLineMassBlock) {
    // The side from (3,0) to (x3,y3) joins local positions 2 and 3. Closed form: h L/6 [2 1; 1 2] for a
    // rule exact for quadratics (2 or 3 points); the 1-point rule gives h L/4 in every entry.
    struct Case {
        int ngaus;
        float x3, y3;
        bool reversed;
    };
    const Case cases[] = {
        {2, 3, 4, false}, {2, 3, 4, true}, {3, 4, 4, false}, {3, 7, 3, true}, {1, 4, 4, false}};
    for (const Case& c : cases) {
        SetQuad(c.ngaus, c.x3, c.y3);
        AddSide(1, c.reversed ? std::vector<int>{2, 9} : std::vector<int>{9, 2});
        ASSERT_TRUE(INTLAD(1, S.ECONV, 1));
        const float h = 2.5f;
        const float length = std::hypot(c.x3 - 3.0f, c.y3);
        const float diagonal = c.ngaus == 1 ? h * length / 4 : h * length / 3;
        const float offDiagonal = c.ngaus == 1 ? h * length / 4 : h * length / 6;
        for (int j = 1; j <= 4; ++j) {
            for (int i = 1; i <= j; ++i) {
                float expected = 0.0f;
                if (i >= 2 && j <= 3) {
                    expected = i == j ? diagonal : offDiagonal;
                }
                EXPECT_NEAR(S.ECONV(i, j), expected, 1e-5f) << c.ngaus << " points, entry " << i << "," << j;
            }
        }
    }
}

TEST_F(ConvectionMatrix, ThreeNodeSideGivesTheQuadraticLineMassBlock) {
    // A 6-node triangle; its first side runs along x from (0,0) through (1,0) to (2,0), L = 2.
    // Closed form of h * integral N N^T for the quadratic line: h L/30 [4 2 -1; 2 16 2; -1 2 4].
    SetElement(2, 6, 3, {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 1}});
    for (int a = 1; a <= 6; ++a) {
        S.LNODS(1, a) = static_cast<int16>(a);
        S.COORD(a, 1) = S.ELCOD(1, a);
        S.COORD(a, 2) = S.ELCOD(2, a);
    }
    S.PROPS(1, 3) = 3.0f;
    S.NNCON = 3;
    AddSide(1, {3, 2, 1});  // as the project file lists a side: reversed
    ASSERT_TRUE(INTLAD(1, S.ECONV, 1));
    const float block[3][3] = {{4, 2, -1}, {2, 16, 2}, {-1, 2, 4}};
    for (int j = 1; j <= 6; ++j) {
        for (int i = 1; i <= j; ++i) {
            float expected = i <= 3 && j <= 3 ? 3.0f * 2.0f / 30.0f * block[i - 1][j - 1] : 0.0f;
            EXPECT_NEAR(S.ECONV(i, j), expected, 1e-5f) << i << "," << j;
        }
    }
}

TEST_F(ConvectionMatrix, LastRowOfAnElementWins) {
    SetQuad(2, 3, 4);
    AddSide(1, {9, 5});  // local 1-2, replaced by the next row
    AddSide(2, {1, 2});  // another element
    AddSide(1, {2, 9});  // local 2-3, length 4
    ASSERT_TRUE(INTLAD(1, S.ECONV, 1));
    EXPECT_FLOAT_EQ(S.ECONV(1, 1), 0.0f);
    EXPECT_FLOAT_EQ(S.ECONV(1, 2), 0.0f);
    EXPECT_NEAR(S.ECONV(2, 3), 2.5f * 4.0f / 6.0f, 1e-5f);

    // An element without a row gets the zero matrix.
    ASSERT_TRUE(INTLAD(3, S.ECONV, 1));
    EXPECT_FLOAT_EQ(S.ECONV(2, 3), 0.0f);
}

}  // namespace
