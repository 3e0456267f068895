// Fields never run together and reals keep their columns: the field rules in a table, then the files
// read back by the two other readers of the system, the core (core/ProjectReader.cpp) and the batch
// solver, run as its own program `vindor` (its fixed-column reader, nothing of it linked here).
#include <gtest/gtest.h>

#include <cmath>

#include "core/Assembly.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/MessageBox.h"
#include "preprocessor/model/ProjectFields.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "preprocessor/model/tests/VindorRun.h"

namespace {

using namespace modeltest;
using projectfields::After;

struct FieldCase {
    const char* name;
    std::string text;
    const char* expected;
};

// Values that fit are printf's own ("%9.5f", "%12.5f" ...); the others by the rules of
// ProjectFields.h: 1234.56789 needs 10 characters in "%9.5f", 9 fit after a blank, so 4 decimals;
// 123456.7 in "%12.5f" after the code digit may take 11, so 4 decimals; 1.5e9 has 10 digits before the
// point, so E form with 3 decimals ("1.500E+09", 9 characters); -1.2346e-05 in "%9.5g" is 11
// characters, 3 significant digits fit ("-1.23e-05").
const FieldCase kFields[] = {
    {"CoordinateThatFits", projectfields::Fixed(1.0, 9, 5, After::LineStartOrBlank), "  1.00000"},
    {"CoordinateTooWide", projectfields::Fixed(1234.56789, 9, 5, After::LineStartOrBlank), "1234.5679"},
    {"NegativeCoordinate", projectfields::Fixed(-123.456789, 9, 5, After::LineStartOrBlank), "-123.4568"},
    {"CoordinateInEForm", projectfields::Fixed(1.5e9, 9, 5, After::LineStartOrBlank), "1.500E+09"},
    {"PrescribedThatFits", projectfields::Fixed(20.0, 12, 5, After::Field), "    20.00000"},
    {"PrescribedTooWide", projectfields::Fixed(123456.7, 12, 5, After::Field), " 123456.7000"},
    {"FluxThatFits", projectfields::General(5.0, 9, 5, After::LineStartOrBlank), "        5"},
    {"SmallFlux", projectfields::General(-1.2346e-05, 9, 5, After::LineStartOrBlank), "-1.23e-05"},
    {"LargeFlux", projectfields::General(123456.78, 9, 5, After::LineStartOrBlank), "1.235e+05"},
    {"MaterialValue", projectfields::General(2000000.0, 15, 5, After::Field), "          2e+06"},
    {"InitialTemperature", projectfields::Exponent(-1.0e-300, 15, 5, After::Field), "  -1.00000E-300"},
    {"IntegerThatFits", projectfields::Int(9999, 5, After::Field), " 9999"},
    {"IntegerFillingItsField", projectfields::Int(10000, 5, After::Field), " 10000"},
    {"FirstIntegerOfALine", projectfields::Int(10201, 5, After::LineStartOrBlank), "10201"},
    {"ConvectionNode", projectfields::Int(1000, 4, After::Field), " 1000"},
    {"NegativeMaterial", projectfields::Int(-1, 5, After::Field), "   -1"},
};

class FieldRule : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldRule, WritesTheExpectedField) { EXPECT_EQ(GetParam().text, GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(FieldWidths, FieldRule, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The other readers -------------------------------------------------------------------------------

using testprojects::ReadProblem;

// placa scaled by 1234.56789, held at 123456.7 on nodes 1 and 4, a point flux of 123456.78 on node 3.
// The temperatures are placa's: T2 = T1 + q 4/9 and T3 = T1 + q 8/9 at k = 1.5 (from its 2 x 2 free
// system, 0.75 (2 T2 - T3) = 0.75 T1 and 0.75 (2 T3 - T2) = 0.75 T1 + q; the scale leaves the
// triangles' matrices unchanged), with the flux as written, q = 123500:
// T2 = 123456.7 + 123500 x 4/9 = 178345.59, T3 = 123456.7 + 123500 x 8/9 = 233234.48.
TEST(FieldWidths, WideValuesReadByTheCoreAndTheSolver) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    COndriselDoc doc;
    BuildPlaca(doc);
    for (const auto& node : doc.m_Nodes) {
        node->m_dX *= 1234.56789;
        node->m_dY *= 1234.56789;
        if (node->m_bPrescribed)
            node->m_dPrescribedTemperature = 123456.7;
    }
    NodeNumbered(doc, 3)->m_dPointFlux = 123456.78;
    ASSERT_TRUE(doc.WriteText(folder / "wide.tkq"));
    KeepCopy(folder / "wide.tkq", "wide.tkq");
    const std::vector<std::string> lines = Lines(ReadFile(folder / "wide.tkq"));
    EXPECT_EQ(lines[6], "    2 1234.5679   0.00000");
    EXPECT_EQ(lines[7], "    3 1234.5679 1234.5679");
    EXPECT_EQ(lines[9], "    1   1 123456.7000");
    EXPECT_EQ(lines[15], "    3 1.235e+05");

    const double T2 = 123456.7 + 123500.0 * 4.0 / 9.0;
    const double T3 = 123456.7 + 123500.0 * 8.0 / 9.0;
    auto problem = ReadProblem(folder / "wide.tkq");
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    ASSERT_EQ(problem->nNodes, 4);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    EXPECT_NEAR(problem->vU(2), T2, 1e-6 * T2);
    EXPECT_NEAR(problem->vU(3), T3, 1e-6 * T3);

#ifdef QUORL_VINDOR
    ASSERT_EQ(RunVindor(folder.Path(), "wide.tkq"), 0) << ReadFile(folder.Path() / "vindor.stderr");
    const std::vector<double> T = ListedValues(folder.Path() / "wide.out", "NODO  TEMPERATURA", 4);
    ASSERT_EQ(T.size(), 4u);
    // Single precision, listed with six digits.
    EXPECT_NEAR(T[0], 123456.7, 1e-5 * 123456.7);
    EXPECT_NEAR(T[1], T2, 1e-5 * T2);
    EXPECT_NEAR(T[2], T3, 1e-5 * T3);
#endif
}

TEST(FieldWidths, HundredByHundredGridOpensInTheCore) {
    TempFolder folder;
    COndriselDoc doc;
    ASSERT_TRUE(BuildHundredGrid(doc, true));
    ASSERT_TRUE(doc.WriteText(folder / "grid.tkq"));
    const std::vector<std::string> lines = Lines(ReadFile(folder / "grid.tkq"));
    EXPECT_EQ(lines[2], "10201 10000  101    0    4    1    2    2    1");
    // No two fields joined: every element line has six tokens and every node line three.
    for (int e = 1; e <= 10000; ++e)
        EXPECT_EQ(CTaggedString(lines[static_cast<size_t>(2 + e)]).GetToken(7, " ").Text(), "")
            << lines[2 + e];
    for (int e = 1; e <= 10000; e += 999)
        EXPECT_NE(CTaggedString(lines[static_cast<size_t>(2 + e)]).GetToken(6, " ").Text(), "")
            << lines[2 + e];
    // Node (i, j) of the grid is 101 j + i + 1: element 9999 is the cell (98, 99), element 10000 (99, 99).
    EXPECT_EQ(lines[10001], " 9999    1 10098 10099 10200 10199");
    EXPECT_EQ(lines[10002], "10000    1 10099 10100 10201 10200");

    auto problem = ReadProblem(folder / "grid.tkq");
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_EQ(problem->nNodes, 10201);
    EXPECT_EQ(problem->nElements, 10000);
}

TEST(FieldWidths, EveryNodeWithItsOwnInitialTemperatureReadsInTheCoreAndTheSolver) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    COndriselDoc doc;
    EnterGrid(doc, kElemQu4, 4, 1);
    doc.m_Problem.SetType(1);
    doc.m_Problem.m_nTimeSteps = 2;
    doc.m_Problem.m_dTimeIncrement = 0.1;
    doc.m_Problem.m_dAlpha = 1.0;
    doc.m_Materials[0]->m_dDensity = 1.0;
    for (const auto& node : doc.m_Nodes) {
        node->m_dInitialTemperature = 10.0 + 0.5 * node->m_nNumber;
        if (node->m_dX == 0.0) {
            node->m_bPrescribed = 1;
            node->m_dPrescribedTemperature = 100.0;
        }
    }
    ASSERT_TRUE(doc.WriteText(folder / "initial_all.tkq"));
    KeepCopy(folder / "initial_all.tkq", "initial_all.tkq");

    auto problem = ReadProblem(folder / "initial_all.tkq");
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_EQ(problem->nNodes, 10);
    EXPECT_TRUE(boxes.asked().empty());

#ifdef QUORL_VINDOR
    ASSERT_EQ(RunVindor(folder.Path(), "initial_all.tkq"), 0) << ReadFile(folder.Path() / "vindor.stderr");
    const std::vector<double> T0 = ListedValues(folder.Path() / "initial_all.out", "NODO   TEMP.o", 10);
    ASSERT_EQ(T0.size(), 10u);
    for (int n = 1; n <= 10; ++n)
        EXPECT_NEAR(T0[static_cast<size_t>(n - 1)], 10.0 + 0.5 * n, 1e-4) << "node " << n;
#endif
}

}  // namespace
