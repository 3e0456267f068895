// Gauss points placed from the tables and the shape functions, the derived components of vector and
// matrix results, and the values at the generated element centres. Expected numbers by hand:
// the 2 x 2 rule's p = 1/sqrt(3) maps xi to x = (1 + xi)/2 on the unit square, so 0.788675 and
// 0.211325; the principal values of (sxx, syy, sxy) are c +- r with c = (sxx + syy)/2,
// r = sqrt(((sxx - syy)/2)^2 + sxy^2).
#include <cmath>
#include <numbers>

#include "postprocessor/model/tests/ModelFixture.h"

namespace {

using namespace posttest;

std::string MeshText(int nodes, const std::vector<std::string>& points, const std::string& element) {
    std::string text =
        "t\nh\nh\nh\nh\nh\n 1 " + std::to_string(points.size()) + " " + std::to_string(nodes) + "\nc\n";
    for (const std::string& p : points) text += p + "\n";
    return text + "c\n" + element + "\n";
}

// Unit squares: QU4 corners; QU8 corners and mid-sides counter-clockwise from (0, 0).
const std::vector<std::string> kQu4 = {"1 0 0", "2 1 0", "3 1 1", "4 0 1"};
const std::vector<std::string> kQu8 = {"1 0 0", "2 0.5 0", "3 1 0", "4 1 0.5",
                                       "5 1 1", "6 0.5 1", "7 0 1", "8 0 0.5"};

class GaussTest : public ModelTest {
protected:
    void ExpectGauss(const std::vector<std::pair<double, double>>& expected) {
        ASSERT_EQ(theModel->gaussPointTotal, static_cast<int>(expected.size()));
        for (std::size_t g = 0; g < expected.size(); ++g) {
            EXPECT_NEAR(theModel->gaussXY[2 * g], expected[g].first, 1e-6) << g;
            EXPECT_NEAR(theModel->gaussXY[2 * g + 1], expected[g].second, 1e-6) << g;
        }
    }
    // A Gauss block of count points per element, computed, and one scalar block so the read keeps a set.
    void LoadGauss(int count, int points) {
        std::string text =
            "Puntos de Gauss    0 " + std::to_string(count) + " 1 0\nT                  1 1 1 1 0\n";
        for (int n = 1; n <= points; ++n) text += std::to_string(n) + " 0\n";
        LoadText("m.res", text);
    }
};

TEST_F(GaussTest, Quadrilateral2x2OnTheUnitSquare) {
    ASSERT_EQ(OpenText("m.dat", MeshText(4, kQu4, "1 1 2 3 4 1")), 254);
    LoadGauss(4, 4);
    const double a = (1 + 1 / std::sqrt(3.0)) / 2, b = (1 - 1 / std::sqrt(3.0)) / 2;
    ExpectGauss({{a, b}, {a, a}, {b, a}, {b, b}});
}

// A straight 6-node triangle on (0,0), (1,0), (0,1): the mapped points are the area coordinates.
TEST_F(GaussTest, SixNodeTriangleThreePoints) {
    const std::vector<std::string> points = {"1 0 0", "2 0.5 0", "3 1 0", "4 0.5 0.5", "5 0 1", "6 0 0.5"};
    ASSERT_EQ(OpenText("m.dat", MeshText(6, points, "1 1 2 3 4 5 6 1")), 254);
    LoadText(
        "m.res",
        "Puntos de Gauss    0    3    1    0\nT                  1 1 1 1 0\n1 0\n2 0\n3 0\n4 0\n5 0\n6 0\n");
    EXPECT_TRUE(Messages().empty());
    ExpectGauss({{2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}, {1.0 / 6, 1.0 / 6}});
    LoadText("m.res", "Puntos de Gauss    0    2    1    0\n");
    EXPECT_EQ(Messages(), NamingFile({"Imposible calc 2 GaussP."}, folder / "m.res"));
}

// Undistorted 8- and 9-node rectangles 2 x 4 at (0, 0): x = 1 + xi, y = 2 + 2 eta.
TEST_F(GaussTest, QuadraticQuadrilateralsThreeByThree) {
    const double q = 0.774596669241483;
    const double xi[9] = {q, q, q, 0, -q, -q, -q, 0, 0}, eta[9] = {-q, 0, q, q, q, 0, -q, -q, 0};
    std::vector<std::pair<double, double>> expected;
    for (int g = 0; g < 9; ++g) expected.emplace_back(1 + xi[g], 2 + 2 * eta[g]);
    const std::vector<std::string> qu8 = {"1 0 0", "2 1 0", "3 2 0", "4 2 2",
                                          "5 2 4", "6 1 4", "7 0 4", "8 0 2"};
    std::vector<std::string> qu9 = qu8;
    qu9.push_back("9 1 2");
    ASSERT_EQ(OpenText("m.dat", MeshText(8, qu8, "1 1 2 3 4 5 6 7 8 1")), 254);
    LoadGauss(9, 8);
    ExpectGauss(expected);
    ASSERT_EQ(OpenText("m.dat", MeshText(9, qu9, "1 1 2 3 4 5 6 7 8 9 1")), 254);
    LoadGauss(9, 9);
    ExpectGauss(expected);
}

// The shape functions sum to one at every Gauss point of every table.
TEST(ShapeFunctionsTest, PartitionOfUnity) {
    for (int nodes : {3, 4, 6, 8, 9}) {
        const ElementFamily family =
            (nodes == 3 || nodes == 6) ? ElementFamily::Triangle : ElementFamily::Quadrilateral;
        for (int count : {1, 3, 4, 6, 7, 9, 16}) {
            for (const NaturalPoint& p : GaussPointTable(family, count)) {
                double N[9];
                ASSERT_TRUE(ShapeFunctions(nodes, p.xi, p.eta, N));
                double sum = 0;
                for (int a = 0; a < nodes; ++a) sum += N[a];
                EXPECT_NEAR(sum, 1.0, 1e-12) << nodes << " nodes, " << count << " points";
            }
        }
    }
    EXPECT_TRUE(GaussPointTable(ElementFamily::Quadrilateral, 3).empty());
    EXPECT_TRUE(GaussPointTable(ElementFamily::Triangle, 9).empty());
}

struct DerivedCase {
    int dataType;
    std::vector<float> given;
    std::vector<std::pair<int, double>> expected;  // component, value
};

const DerivedCase kDerived[] = {
    {kVector, {3, 4}, {{2, 5.0}}},
    {kMatrix3, {1, 1, 0}, {{3, 1.0}, {4, 1.0}, {5, 0.0}}},
    {kMatrix3, {0, 0, 1}, {{3, 1.0}, {4, -1.0}, {5, std::numbers::pi / 4}}},
    // c = 2, r = sqrt(1 + 1): 2 +- 1.414214; the direction atan(1)/2.
    {kMatrix3, {3, 1, 1}, {{3, 3.414214}, {4, 0.585786}, {5, std::numbers::pi / 8}}},
    {kMatrix4, {3, 1, 1, 9}, {{3, 3.414214}, {4, 0.585786}, {5, std::numbers::pi / 8}, {6, 9.0}}},
};

TEST(DerivedValuesTest, ModulusPrincipalValuesAndDirection) {
    for (const DerivedCase& c : kDerived) {
        ResultSet set("S", c.dataType, kAtPoints, 1);
        set.StoreValues(0, c.given.data());
        for (const auto& [component, value] : c.expected)
            EXPECT_NEAR(set.components[static_cast<std::size_t>(component)].values[0], value, 1e-6)
                << "data type " << c.dataType << ", component " << component;
    }
    ResultSet matrix("S", kMatrix4, kAtPoints, 1);
    EXPECT_EQ(matrix.componentCount, 7);
    EXPECT_EQ(matrix.components[6].name, "Szz-S");
    EXPECT_EQ(matrix.components[5].name, "Ang-S");
}

class CentreTest : public ModelTest {};

// T = 10x + 20y at the corners of the unit square: the centre holds T(0.5, 0.5) = 15.
TEST_F(CentreTest, QuadrilateralCentreIsTheMeanOfItsCorners) {
    ASSERT_EQ(OpenText("m.dat", MeshText(4, kQu4, "1 1 2 3 4 1")), 254);
    LoadText("m.res", "T                  1 1 1 1 0\n1 0\n2 10\n3 30\n4 20\n");
    EXPECT_FLOAT_EQ(Value(Set(0, 0, 0), 0, 4), 15.0f);
    EXPECT_FLOAT_EQ(Set(0, 0, 0).components[0].max, 30.0f);
}

// Mended: T = x^2 at the eight nodes; the serendipity centre value is
// 1/2 (0.25 + 1 + 0.25 + 0) - 1/4 (0 + 1 + 1 + 0) = 0.25 = T(0.5, 0.5), where the mean of the eight
// nodes gives 0.4375. A vector (1, 0) at the corners and (0, 0) at the mid-sides has the centre
// value (-1, 0), whose modulus is 1 (a weighted modulus would be -1).
TEST_F(CentreTest, EightNodeCentreUsesTheSerendipityWeights) {
    ASSERT_EQ(OpenText("m.dat", MeshText(8, kQu8, "1 1 2 3 4 5 6 7 8 1")), 254);
    EXPECT_FLOAT_EQ(theModel->points[16], 0.5f);
    EXPECT_FLOAT_EQ(theModel->points[17], 0.5f);
    LoadText("m.res",
             "T                  1 1 1 1 0\n1 0\n2 0.25\n3 1\n4 1\n5 1\n6 0.25\n7 0\n8 0\n"
             "V                  1 1 2 1 0\n1 1 0\n2 0 0\n3 1 0\n4 0 0\n5 1 0\n6 0 0\n7 1 0\n8 0 0\n");
    EXPECT_TRUE(Messages().empty());
    EXPECT_FLOAT_EQ(Value(Set(0, 0, 0), 0, 8), 0.25f);
    EXPECT_FLOAT_EQ(Value(Set(0, 0, 1), 0, 8), -1.0f);
    EXPECT_FLOAT_EQ(Value(Set(0, 0, 1), 2, 8), 1.0f);
}

}  // namespace
