// The example problems of the examples folder: each steady one is opened and solved as the
// document does, and its temperatures are checked at every node against the closed-form solution
// of its boundary-value problem (fields the elements hold exactly, so the discrete solution is the
// exact one) or, for the two-triangle plate, against the hand solution of its 2 x 2 system.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/Assembly.h"
#include "core/FemThermal.h"
#include "core/tests/TestProjects.h"
#include "platform/MessageBox.h"
#include "resources/strings/QuorlStrings.h"

namespace {

using namespace testprojects;

int LineCount(const fs::path& file) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    return count;
}

struct ExampleCase {
    const char* file;
    int type;  // element type of every element
    int loadFlags[4];
    std::function<double(double x, double y, int node)> exact;
};

// placa.tkq, by hand: with T1 = T4 = 20 and the two element matrices 0.75 [[1,-1,0],[-1,2,-1],
// [0,-1,1]] (nodes 1 2 3) and 0.75 [[1,0,-1],[0,1,-1],[-1,-1,2]] (nodes 1 3 4), the free rows are
// 2 T2 - T3 = 20 and -T2 + 2 T3 = 20 + 5 / 0.75, so T2 = 200/9 and T3 = 220/9.
double Placa(double, double, int node) {
    const double T[4] = {20.0, 200.0 / 9.0, 220.0 / 9.0, 20.0};
    return T[node - 1];
}

const ExampleCase kSteady[] = {
    {"placa.tkq", kElemTri3, {1, 0, 0, 0}, Placa},
    // Temperatures T = 10 + 2x + 3y prescribed on the whole border: the harmonic field inside is
    // that linear field.
    {"tri3_temperaturas.tkq",
     kElemTri3,
     {0, 0, 0, 0},
     [](double x, double y, int) { return 10.0 + 2.0 * x + 3.0 * y; }},
    // T = 10 at x = 0 and 5 + 5 into the end x = 2 (height 1): a flux of 10 through k = 0.5, so
    // T = 10 + 20x.
    {"qu4_flujos.tkq", kElemQu4, {1, 0, 0, 0}, [](double x, double, int) { return 10.0 + 20.0 * x; }},
    // Q = 8, k = 1, T = 0 at x = 0 and x = 2: -k T'' = Q gives T = 4x (2 - x).
    {"tri6_generacion.tkq",
     kElemTri6,
     {0, 1, 0, 0},
     [](double x, double, int) { return 4.0 * x * (2.0 - x); }},
    // T = 100 at x = 0, a flux of 10 leaving through the side x = 2, k = 1: T = 100 - 10x.
    {"qu8_flujo_lateral.tkq", kElemQu8, {0, 0, 0, 1}, [](double x, double, int) { return 100.0 - 10.0 * x; }},
    // T = 100 at x = 0, convection h = 2 to 20 degrees at x = L = 2, k = 4:
    // T = 100 + s x with k s = -h (T(L) - 20), s = -h 80 / (k + h L) = -20, so T = 100 - 20x.
    {"qu9_conveccion.tkq", kElemQu9, {0, 0, 0, 1}, [](double x, double, int) { return 100.0 - 20.0 * x; }},
};

void PrintTo(const ExampleCase& c, std::ostream* os) { *os << c.file; }

class ExamplesTest : public ::testing::TestWithParam<ExampleCase> {
protected:
    void SetUp() override { resources::InstallQuorlStrings(); }
    platform::ScriptedMessageBox boxes;
};

TEST_P(ExamplesTest, SteadyTemperaturesMatchTheClosedForm) {
    const ExampleCase& c = GetParam();
    auto problem = ReadProblem(fs::path(QUORL_EXAMPLES) / c.file);
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_EQ(problem->nProblemType, 0);
    for (int e = 1; e <= problem->nElements; ++e) EXPECT_EQ(problem->Element(e)->nType, c.type);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(problem->vLoadFlags(k), c.loadFlags[k - 1]) << "flag " << k;

    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    for (int n = 1; n <= problem->nNodes; ++n)
        EXPECT_NEAR(problem->vU(n), c.exact(problem->mCoordinates(n, 1), problem->mCoordinates(n, 2), n),
                    1e-9)
            << c.file << " node " << n;
    EXPECT_TRUE(boxes.asked().empty());

    // The postprocessor's two files: the mesh (7 header lines, a label, the points, a label, the
    // elements) and the three blocks of the results.
    TempFolder folder;
    ASSERT_TRUE(problem->Export(CTaggedString((folder.Path() / "ejemplo.dat").string()), 0));
    EXPECT_EQ(LineCount(folder.Path() / "ejemplo.dat"), 9 + problem->nNodes + problem->nElements);
    EXPECT_EQ(LineCount(folder.Path() / "ejemplo.res"), 3 + 2 * problem->nNodes);
}

INSTANTIATE_TEST_SUITE_P(Steady, ExamplesTest, ::testing::ValuesIn(kSteady), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

// The convection example's side carries both the convection/radiation condition and the external
// temperature of the loaded side, on the same three nodes.
TEST(ExampleFilesTest, ConvectionExampleHasMatchingSides) {
    resources::InstallQuorlStrings();
    auto problem = ReadProblem(fs::path(QUORL_EXAMPLES) / "qu9_conveccion.tkq");
    ASSERT_EQ(problem->nError, 0);
    ASSERT_EQ(problem->nConvSides, 1);
    ASSERT_EQ(problem->nLoadedSides, 1);
    EXPECT_EQ(problem->mConvSides(1, 1), 2);
    for (int k = 1; k <= 3; ++k) EXPECT_DOUBLE_EQ(problem->mSideValuesB(1, k), 20.0);
}

// The transient example is read as a transient problem; its steps are the batch solver's business.
TEST(ExampleFilesTest, TransientExampleReads) {
    resources::InstallQuorlStrings();
    const fs::path file = fs::path(QUORL_EXAMPLES) / "qu4_transitorio.tkq";
    EXPECT_EQ(FEM_Base::GetModel(CTaggedString(file.string()), FORMAT_MEF), 1);
    auto problem = ReadProblem(file);
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_EQ(problem->nProblemType, 1);
    EXPECT_EQ(problem->nTimeSteps, 20);
    EXPECT_DOUBLE_EQ(problem->dTimeIncrement, 0.25);  // the deck's line "20 0.25 1.0"
    EXPECT_EQ(problem->nNodes, 12);
    EXPECT_EQ(problem->nElements, 5);
    EXPECT_DOUBLE_EQ(problem->mMaterials(1, 5), 1.0);
}

}  // namespace
