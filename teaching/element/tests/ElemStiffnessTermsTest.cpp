// The numbers of the conductivity matrix dialog's explanations, on the bundled examples.
//
// Where the expected numbers come from:
// - placa element 1, the triangle (0,0), (1,0), (1,1) with k = 1.5: N1 = 1 - x, N2 = x - y, N3 = y,
//   gradients (-1, 0), (1, -1), (0, 1), area 1/2, so Ke = 0.75 [[1, -1, 0], [-1, 2, -1], [0, -1, 1]];
//   with its one Gauss point the term of K12 is K12 itself, -0.75.
// - qu4_flujos element 1, the unit square with k = 0.5: |J| = 1/4, W = 1, a = 1/sqrt(3); at Gauss
//   point 1 (-a, -a): grad N1 = -(1 + a)/2 (1, 1), grad N2 = ((1 + a)/2, -(1 - a)/2), so the terms
//   are K11^(1) = (1 + a)^2 / 16 = 1/12 + 1/(8 sqrt 3) and K12^(1) = -(a + a^2)/16; the whole
//   matrix by the closed form of the bilinear square: K11 = 2k/3 = 1/3, K12 = -k/6 = -1/12.
// - tri6_generacion element 1, the right triangle (0,0), (1,0), (1,1) with mid-side nodes, k = 1
//   (the quadratic triangle's matrix integrated exactly by a second, symbolic calculation):
//   K22 = 8/3, K12 = -2/3, K13 = 1/6, K15 = 0.
// - qu8_flujo_lateral element 1, the unit square, k = 1 (serendipity element, exact): K11 = 52/45,
//   K12 = -37/45, K24 = 0.
// - qu9_conveccion element 2, [1, 2] x [0, 1], k = 4 (Lagrange element, exact): K11 = 4 * 28/45,
//   K99 = 4 * 256/45; the nine terms of K11 add up to K11.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "teaching/element/ElemStiffnessTerms.h"

namespace {

std::unique_ptr<FEM_Thermal> OpenExample(const std::string& name) {
    return testprojects::OpenProblem(std::string(QUORL_EXAMPLES) + "/" + name + ".tkq");
}

struct CoefficientCase {
    const char* example;
    int element;
    int i, j;
    double expected;
};

class ElemStiffnessTermsTest : public ::testing::TestWithParam<CoefficientCase> {};

TEST_P(ElemStiffnessTermsTest, TotalIsTheCoefficientOfTheElementMatrix) {
    const CoefficientCase& c = GetParam();
    auto problem = OpenExample(c.example);
    ASSERT_TRUE(problem);
    const CMatrixHandle Ke = problem->ElementStiffness(c.element);
    const KijTerms terms = StiffnessKijTerms(*problem, c.element, Ke, c.i, c.j, 1);
    EXPECT_NEAR(terms.total(1, 1), c.expected, 1e-9);
    // The matrix is symmetric: K_ji is the same coefficient.
    EXPECT_NEAR(StiffnessKijTerms(*problem, c.element, Ke, c.j, c.i, 1).total(1, 1), c.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Examples, ElemStiffnessTermsTest,
                         ::testing::Values(CoefficientCase{"placa", 1, 1, 2, -0.75},
                                           CoefficientCase{"placa", 1, 1, 3, 0.0},
                                           CoefficientCase{"placa", 2, 3, 3, 1.5},
                                           CoefficientCase{"qu4_flujos", 1, 1, 1, 1.0 / 3.0},
                                           CoefficientCase{"qu4_flujos", 1, 1, 2, -1.0 / 12.0},
                                           CoefficientCase{"tri6_generacion", 1, 2, 2, 8.0 / 3.0},
                                           CoefficientCase{"tri6_generacion", 1, 1, 2, -2.0 / 3.0},
                                           CoefficientCase{"tri6_generacion", 1, 1, 3, 1.0 / 6.0},
                                           CoefficientCase{"tri6_generacion", 1, 1, 5, 0.0},
                                           CoefficientCase{"qu8_flujo_lateral", 1, 1, 1, 52.0 / 45.0},
                                           CoefficientCase{"qu8_flujo_lateral", 1, 1, 2, -37.0 / 45.0},
                                           CoefficientCase{"qu8_flujo_lateral", 1, 2, 4, 0.0},
                                           CoefficientCase{"qu9_conveccion", 2, 1, 1, 112.0 / 45.0},
                                           CoefficientCase{"qu9_conveccion", 2, 9, 9, 1024.0 / 45.0}));

TEST(ElemStiffnessTermsGaussTest, SinglePointTermIsTheCoefficient) {
    auto problem = OpenExample("placa");
    ASSERT_TRUE(problem);
    const CMatrixHandle Ke = problem->ElementStiffness(1);
    const KijTerms terms = StiffnessKijTerms(*problem, 1, Ke, 1, 2, 1);
    EXPECT_NEAR(terms.term(1, 1), -0.75, 1e-12);
}

TEST(ElemStiffnessTermsGaussTest, QuadrilateralTermsAtTheFirstGaussPoint) {
    auto problem = OpenExample("qu4_flujos");
    ASSERT_TRUE(problem);
    const CMatrixHandle Ke = problem->ElementStiffness(1);
    const double a = 1.0 / std::sqrt(3.0);
    // The element's abscissa has 15 digits: the terms agree with the closed form to about 1e-14.
    EXPECT_NEAR(StiffnessKijTerms(*problem, 1, Ke, 1, 1, 1).term(1, 1),
                1.0 / 12.0 + 1.0 / (8.0 * std::sqrt(3.0)), 1e-12);
    EXPECT_NEAR(StiffnessKijTerms(*problem, 1, Ke, 1, 2, 1).term(1, 1), -(a + a * a) / 16.0, 1e-12);
}

TEST(ElemStiffnessTermsGaussTest, TermsOfEveryGaussPointAddUpToTheCoefficient) {
    auto problem = OpenExample("qu9_conveccion");
    ASSERT_TRUE(problem);
    const CMatrixHandle Ke = problem->ElementStiffness(2);
    double sum = 0.0;
    for (int k = 1; k <= 9; ++k) {
        sum += StiffnessKijTerms(*problem, 2, Ke, 1, 1, k).term(1, 1);
    }
    EXPECT_NEAR(sum, StiffnessKijTerms(*problem, 2, Ke, 1, 1, 1).total(1, 1), 1e-12);
    EXPECT_NEAR(sum, 112.0 / 45.0, 1e-12);
}

TEST(ElemStiffnessTermsGaussTest, PointOrNodeOutsideTheElementGivesZeros) {
    auto problem = OpenExample("placa");
    ASSERT_TRUE(problem);
    const CMatrixHandle Ke = problem->ElementStiffness(1);
    for (const auto& [i, j, k] : {std::array<int, 3>{1, 1, 2}, {0, 1, 1}, {1, 4, 1}}) {
        const KijTerms terms = StiffnessKijTerms(*problem, 1, Ke, i, j, k);
        EXPECT_EQ(terms.term(1, 1), 0.0);
        EXPECT_EQ(terms.total(1, 1), 0.0);
    }
}

TEST(ElemStiffnessTermsConvectionTest, ConvectionSideTableNamesTheElement) {
    auto conveccion = OpenExample("qu9_conveccion");
    auto placa = OpenExample("placa");
    ASSERT_TRUE(conveccion && placa);
    EXPECT_EQ(ElementHasConvection(*conveccion, 2), 1);
    EXPECT_EQ(ElementHasConvection(*conveccion, 1), 0);
    EXPECT_EQ(ElementHasConvection(*placa, 1), 0);
    EXPECT_EQ(ElementHasConvection(*placa, 2), 0);
}

}  // namespace
