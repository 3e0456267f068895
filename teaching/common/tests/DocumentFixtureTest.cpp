// The teaching dialogs' view of the real document: an example opened in the program's
// CTamberlexDoc in either mode, what the document's factories hand a family's creator, the
// condition tables the boundary-condition dialogs colour, and their size on a large grid.
#include <gtest/gtest.h>

#include <cstdio>

#include "DocumentFixture.h"
#include "shell/model/CalcFlow.h"
#include "shell/testing/StandInDialogs.h"
#include "teaching/common/TeachingDialogBase.h"

namespace {

using teachingtest::Handed;
using teachingtest::HandedCapture;
using teachingtest::Source;
namespace fs = std::filesystem;

class DocumentFixtureTest : public teachingtest::DocumentTest, public ::testing::WithParamInterface<int> {};

// Resolucio 0 is the guided example (the flow past its introductions, in phase 1), 1 the exercise
// (the flow stays in phase 0); the dialogs read the same mode.
TEST_P(DocumentFixtureTest, AnExampleOpensInTheDocumentInTheSettingsMode) {
    const int resolucio = GetParam();
    CTamberlexDoc* doc = OpenInDocument("placa", resolucio);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc, app->GetActiveDocument());
    EXPECT_EQ(TeachingExampleMode(), resolucio == 0);
    EXPECT_EQ(doc->IsGuidedMode(), resolucio == 0);
    EXPECT_EQ(doc->GetFlow()->nPhase, resolucio == 0 ? 1 : 0);

    const Handed handed = HandedFor(TeachingFamily::AssemblyMatrix, 2);
    EXPECT_EQ(handed.calls, 1);
    EXPECT_EQ(handed.variant, ElementVariant::Tri3);
    EXPECT_EQ(handed.args.document, doc);
    EXPECT_EQ(handed.args.problem, doc->GetProblem());
    EXPECT_EQ(handed.args.element, 2);
    EXPECT_EQ(handed.args.matrixStates, &doc->mAssemblyState);
    EXPECT_EQ(handed.args.systemMatrix, &doc->KStar);
    EXPECT_EQ(doc->GetFlow()->nPhase, resolucio == 0 ? 1 : 0) << "handing over marks nothing";
}

INSTANTIATE_TEST_SUITE_P(Modes, DocumentFixtureTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Example" : "Exercise"; });

class DocumentHandOverTest : public teachingtest::DocumentTest {};

// placa: the unit square split along the diagonal 1-3 into two right isosceles triangles, k = 1.5.
// A linear triangle couples the two ends of its hypotenuse by k cot(90 degrees) / 2 = 0, and nodes 2
// and 4 share no element, so K* has exactly 12 non-zeros: all but (1,3), (3,1), (2,4), (4,2). The
// only load is the point flux of 5 at node 3 (node 4's is 0), so F* is non-zero at 3 alone.
TEST_F(DocumentHandOverTest, PlacasConditionTablesMarkTheNonZerosOfTheSystemCopies) {
    ASSERT_NE(OpenInDocument("placa", 0), nullptr);
    const Handed handed = HandedFor(TeachingFamily::BoundaryCond, 1);
    ASSERT_EQ(handed.calls, 1);
    EXPECT_EQ(handed.args.node, 1);
    EXPECT_EQ(handed.args.systemMatrix, &Doc().KStar);
    EXPECT_EQ(handed.args.loadVector, &Doc().vFStar);
    ASSERT_NE(handed.args.conditionMatrixStates, nullptr);
    ASSERT_NE(handed.args.conditionVectorStates, nullptr);
    const CStateTable& cells = *handed.args.conditionMatrixStates;
    const bool zero[4][4] = {{false, false, true, false},
                             {false, false, false, true},
                             {true, false, false, false},
                             {false, true, false, false}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(cells(i, j), zero[i - 1][j - 1] ? 0 : 3) << i << "," << j;
    const int vector[4] = {0, 0, 3, 0};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ((*handed.args.conditionVectorStates)(i), vector[i - 1]) << i;
    EXPECT_FALSE(Doc().GetFlow()->IsNodeConditionDone(1)) << "handing over imposes nothing";

    const Handed reactions = HandedFor(TeachingFamily::Reactions, 4);
    EXPECT_EQ(reactions.args.node, 4);
    EXPECT_EQ(reactions.args.reactions, &Doc().vReactions);
}

TEST_F(DocumentHandOverTest, TheTeachingFixtureHandsItsLoadedSides) {
    ASSERT_NE(OpenInDocument("tri3_cargas", 1, Source::Fixture), nullptr);
    EXPECT_EQ(Doc().GetProblem()->nLoadedSides, 2);
    const Handed side = HandedFor(TeachingFamily::SideLoad, 1, 2);
    EXPECT_EQ(side.args.element, 1);
    EXPECT_EQ(side.args.loadedSide, 2);
    EXPECT_EQ(side.variant, ElementVariant::Tri3);
}

// A capture in the program's own walk passes the creation on: the stand-in still runs (scripted
// here), and the creator registered before comes back when the capture goes.
TEST_F(DocumentHandOverTest, ACaptureLetsTheRegisteredCreatorMakeTheDialog) {
    ASSERT_NE(OpenInDocument("placa", 1), nullptr);
    std::vector<std::string> runs;
    SetStandInScript([&runs](const StandInRun& run) {
        runs.push_back(run.className);
        return 129;
    });
    const TeachingCreator before = RegisteredTeachingCreator(TeachingFamily::ElemStiffness);
    {
        HandedCapture capture(TeachingFamily::ElemStiffness);
        Doc().DoElementStiffness(1);
        EXPECT_EQ(capture.Last().calls, 1);
        EXPECT_EQ(capture.Last().args.element, 1);
    }
    EXPECT_EQ(RegisteredTeachingCreator(TeachingFamily::ElemStiffness), before);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.front(), "CElemStiffnessDlg");
}

// The 100 x 100 grid of unit QU4 elements that the benchmarks open (bench/bench_document.cpp), held
// on its first and last rows of nodes. Nodes are numbered row by row, 101 to a row, so an element
// joins equations at most 102 apart: M = 103 stored diagonals, N = 10,201 equations, P = 202
// prescribed. A condition table keeps the band, N (2M - 1) cells at most, and the P whole rows and
// columns, 2 P N: about 6 N M, where the full N x N table would be 100 N M.
TEST_F(DocumentHandOverTest, TheLargeGridsTablesGrowWithTheBandNotTheSquare) {
    const int n = 100, rows = n + 1;
    const fs::path path = root / "examples" / "malla100.tkq";
    {
        std::FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        auto node = [rows](int i, int j) { return i * rows + j + 1; };
        std::fprintf(file, "    1\nMalla %d x %d\n %d %d %d 0 4 1 2 2 1\n", n, n, rows * rows, n * n,
                     2 * rows);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                std::fprintf(file, " %d 1 %d %d %d %d\n", i * n + j + 1, node(i, j), node(i + 1, j),
                             node(i + 1, j + 1), node(i, j + 1));
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                std::fprintf(file, " %d %9.5f %9.5f\n", node(i, j), double(i), double(j));
        for (int j = 0; j <= n; ++j) std::fprintf(file, " %d   1%12.5f\n", node(0, j), 0.0);
        for (int j = 0; j <= n; ++j) std::fprintf(file, " %d   1%12.5f\n", node(n, j), 100.0);
        std::fprintf(file, "    1%15.5g%15.5g%15.5g%15.5g%15.5g                Acero\n", 1.0, 1.0, 0.0, 0.01,
                     0.0);
        std::fprintf(file, "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    1    0\nMALLfv\n");
        std::fclose(file);
    }
    ASSERT_NE(OpenFileInDocument(path.string(), 1), nullptr);
    const long long N = 10201, M = 103, P = 202;
    ASSERT_EQ(Doc().KStar.Dimension(), N);
    ASSERT_EQ(Doc().KStar.Diagonals(), M);
    const long long bound = N * (2 * M - 1) + 2 * P * N;
    EXPECT_LE(Doc().mBoundaryState.StorageBytes(), bound);
    EXPECT_LE(Doc().mAssemblyState.StorageBytes(), bound);
    EXPECT_LE(bound, 6 * N * M);
    // The cells the boundary dialogs colour are there: a node with its right-hand neighbour and
    // with the node above it, and a prescribed row at its far end.
    EXPECT_EQ(Doc().mBoundaryState(5000, 5001), 3);
    EXPECT_EQ(Doc().mBoundaryState(5000, 5000 + rows), 3);
    EXPECT_EQ(Doc().mBoundaryState(1, N), 0);
}

}  // namespace
