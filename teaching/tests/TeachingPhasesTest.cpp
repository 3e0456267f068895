// Every phase of the calculation walked end to end through the whole program with the real teaching
// dialogs of every family: the student picks in the mesh view (or gives the solve command), and a
// per-family answerer (PhaseAnswerer.h) presses "Auto" where a dialog has one and then OK until it
// ends, answers the load-kind chooser with its "Ok" and the questions with their default button.
//
// Expected figures (by hand, as in the families' own tests):
// - placa: element 1 (nodes 1, 2, 3) has K = 0.75 [1 -1 0; -1 2 -1; 0 -1 1], element 2 (nodes 1, 3,
//   4) K = 0.75 [1 0 -1; 0 1 -1; -1 -1 2]. After both assemblies the matrix states are 2 wherever K*
//   is non-zero; (1,3) and (3,1) were placed as zero entries by both elements (the hypotenuse 1-3 of
//   two right isosceles triangles couples by k cot 90° / 2 = 0), so they stay 1; nodes 2 and 4 share
//   no element, so (2,4) and (4,2) were never placed (0). The only load is node 3's point flux of 5
//   on element 1: its vector (0, 0, 5) places (3, 3, 4) on equations 1, 2, 3, settled to (1, 1, 2)
//   after OK, and equation 4 is untouched (0).
// - Which element carries which dialogs follows from the examples' files: qu9_conveccion's element 2
//   holds the convection side 15-10-5 and the loaded side with it, element 1 nothing; tri3_cargas
//   (teaching/common/tests/data) has a point flux on node 3, heat generation 6 and the loaded sides
//   1-2 and 2-3, one of them with convection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "PhaseAnswerer.h"
#include "PhaseWalk.h"
#include "core/Element.h"
#include "core/ElementLookup.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/StateTable.h"
#include "shell/ui/PerfilView.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/tests/DocumentFixture.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/global/AssemblyBoard.h"
#include "teaching/global/GlobalDialogs.h"

namespace {

using platform::IDOK;
using Strings = std::vector<std::string>;

using phasetest::ItemWalk;
using phasetest::TeachingPhasesTest;
using phasetest::Text;

TEST_F(TeachingPhasesTest, PlacaWalksFromPhaseOneToSevenWithTheRealDialogs) {
    ASSERT_NE(Open("placa", 0), nullptr);
    ASSERT_EQ(Phase(), 1);

    // Phase 1: conductivity dialog and assembly for each element, then question 62.
    const Strings phaseOne = {"CElemStiffnessDlg", "CAssemblyMatrixDlg"};
    Choose(32770);
    ItemWalk item = Walk([&] { ClickElement(1); });
    EXPECT_EQ(item.dialogs, phaseOne);
    EXPECT_TRUE(item.boxes.empty());
    EXPECT_EQ(item.phaseAfter, 1);
    // The band-profile view shows element 1's assembly at once: its non-zero cells (mark 2), its
    // zero (1,3) (mark 1), and node 4's cells still unplaced (0).
    const CPerfilView& profile = *Frame().PerfilView();
    EXPECT_EQ(profile.MatrixMark(1, 1), 2);
    EXPECT_EQ(profile.MatrixMark(2, 3), 2);
    EXPECT_EQ(profile.MatrixMark(1, 3), 1);
    EXPECT_EQ(profile.MatrixMark(4, 4), 0);
    item = Walk([&] { ClickElement(2); });
    EXPECT_EQ(item.dialogs, phaseOne);
    EXPECT_EQ(item.boxes, Strings{Text(62)});
    ASSERT_EQ(item.phaseAfter, 2);
    const CStateTable& matrixStates = Doc().mAssemblyState;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            const bool hypotenuse = (i == 1 && j == 3) || (i == 3 && j == 1);
            const bool apart = (i == 2 && j == 4) || (i == 4 && j == 2);
            EXPECT_EQ(matrixStates.Get(i, j), hypotenuse ? 1 : apart ? 0 : 2) << i << "," << j;
        }

    // Phase 2: element 2 carries no load; element 1 goes through the chooser, the point-flux dialog
    // and the vector assembly, and question 62 moves on.
    Choose(32771);
    item = Walk([&] { ClickElement(2); });
    EXPECT_TRUE(item.dialogs.empty());
    EXPECT_EQ(item.boxes, Strings{Text(61)});
    EXPECT_EQ(item.phaseAfter, 2);
    item = Walk([&] { ClickElement(1); });
    EXPECT_EQ(item.dialogs, (Strings{"CLoadTypeDlg", "CPointFluxDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"}));
    EXPECT_EQ(item.boxes, Strings{Text(62)});
    ASSERT_EQ(item.phaseAfter, 3);
    EXPECT_EQ((std::vector<int>{Doc().vAssemblyState(1), Doc().vAssemblyState(2), Doc().vAssemblyState(3),
                                Doc().vAssemblyState(4)}),
              (std::vector<int>{1, 1, 2, 0}));

    // Phase 3: the prescribed nodes 1 and 4, then question 72.
    Choose(32780);
    item = Walk([&] { ClickNode(1); });
    EXPECT_EQ(item.dialogs, Strings{"CBoundaryCondDlg"});
    EXPECT_TRUE(item.boxes.empty());
    item = Walk([&] { ClickNode(4); });
    EXPECT_EQ(item.dialogs, Strings{"CBoundaryCondDlg"});
    EXPECT_EQ(item.boxes, Strings{Text(72)});
    ASSERT_EQ(item.phaseAfter, 4);
    // The condition tables carried from node 1 to node 4: both accepted eliminations hold their
    // lines. After imposition K has 1.0 on the diagonals of equations 1 and 4 and zero elsewhere in
    // their rows and columns, so those lines are 1 (zero) but for the diagonal 2 (non-zero); the
    // 2-3 block keeps 3 (non-zero in K*). vF = (20, 15, 20, 20): entries 1 and 4 are 2, entries 2
    // and 3 keep f*'s codes (0, 3) from f* = (0, 0, 5, 0).
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            const bool line = i == 1 || i == 4 || j == 1 || j == 4;
            EXPECT_EQ(Doc().mBoundaryState.Get(i, j), !line ? 3 : i == j ? 2 : 1) << i << "," << j;
        }
    EXPECT_EQ((std::vector<int>{Doc().vBoundaryState(1), Doc().vBoundaryState(2), Doc().vBoundaryState(3),
                                Doc().vBoundaryState(4)}),
              (std::vector<int>{2, 0, 3, 2}));

    // Phase 4: the viewer, and on without a question.
    item = Walk([&] { Frame().Commands().Execute(32772); });
    EXPECT_EQ(item.dialogs, Strings{"CGlobalSystemDlg"});
    EXPECT_TRUE(item.boxes.empty());
    ASSERT_EQ(item.phaseAfter, 5);

    // Phase 5: both elements' flux dialogs, then question 86.
    Choose(32778);
    item = Walk([&] { ClickElement(1); });
    EXPECT_EQ(item.dialogs, Strings{"CFluxVectorDlg"});
    item = Walk([&] { ClickElement(2); });
    EXPECT_EQ(item.dialogs, Strings{"CFluxVectorDlg"});
    EXPECT_EQ(item.boxes, Strings{Text(86)});
    ASSERT_EQ(item.phaseAfter, 6);

    // Phase 6: the reactions of nodes 1 and 4, then question 133 and the end, string 82.
    Choose(32775);
    item = Walk([&] { ClickNode(1); });
    EXPECT_EQ(item.dialogs, Strings{"CReactionsDlg"});
    item = Walk([&] { ClickNode(4); });
    EXPECT_EQ(item.dialogs, Strings{"CReactionsDlg"});
    EXPECT_EQ(item.boxes, (Strings{Text(133), Text(82)}));
    EXPECT_EQ(item.phaseAfter, 7);

    ExpectEveryFlagSet();
    ExpectNothingStuck();
}

// The assembly, boundary-condition and reactions dialogs with their node-information window shown
// ("Num.") when they end: the window goes with its dialog, before the question and the next phase's
// flow dialog that follow the last item of a phase.
TEST_F(TeachingPhasesTest, ANodeInformationWindowShownWhenItsDialogEndsLeavesNothingBehind) {
    ASSERT_NE(Open("placa", 0), nullptr);
    constexpr int kIdNumbers = 6;
    Strings shown;
    answerer->onFirstSight = [&](QWidget& dialog, const std::string& className) {
        if (className.rfind("CAssembly", 0) != 0 && className != "CBoundaryCondDlg" &&
            className != "CReactionsDlg")
            return;
        guitest::ClickControl(static_cast<platform::TemplateDialog&>(dialog), kIdNumbers);
        for (const std::string& window : phasetest::ShownNodeInfoWindows())
            shown.push_back(className + ": " + window);
    };
    WalkAllPhases();
    EXPECT_EQ(Phase(), 7);
    EXPECT_EQ(shown, (Strings{"CAssemblyMatrixDlg: CElemNodeInfoDlg", "CAssemblyMatrixDlg: CElemNodeInfoDlg",
                              "CAssemblyVectorDlg: CElemNodeInfoDlg", "CBoundaryCondDlg: CNodeInfoDlg",
                              "CBoundaryCondDlg: CNodeInfoDlg", "CReactionsDlg: CNodeInfoDlg",
                              "CReactionsDlg: CNodeInfoDlg"}));
    ExpectNothingStuck();
    EXPECT_EQ(phasetest::NodeInfoWindowCount(), 0);
}

// The same dialogs cancelled with the window shown (example mode: the cancel question's default Yes).
TEST_F(TeachingPhasesTest, ANodeInformationWindowShownWhenItsDialogIsCancelledLeavesNothingBehind) {
    ASSERT_NE(Open("placa", 0), nullptr);
    constexpr int kIdNumbers = 6;
    answerer->onFirstSight = [&](QWidget& dialog, const std::string& className) {
        if (className == "CAssemblyMatrixDlg")
            guitest::ClickControl(static_cast<platform::TemplateDialog&>(dialog), kIdNumbers);
    };
    answerer->CancelFamily("CAssemblyMatrixDlg");
    Choose(32770);
    ItemWalk item = Walk([&] { ClickElement(1); });
    EXPECT_EQ(item.dialogs, (Strings{"CElemStiffnessDlg", "CAssemblyMatrixDlg"}));
    EXPECT_FALSE(Flow().IsElementStiffnessDone(1));
    EXPECT_EQ(phasetest::NodeInfoWindowCount(), 0);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(Doc().mAssemblyState.Get(i, j), 0) << i << "," << j;
    ExpectNothingStuck();
}

// A cancelled teaching dialog records nothing: no flag, and the state tables it was lent are as
// they were. Placa in exercise mode (and phase 1 in example mode, where Cancel asks first and the
// question's default Yes leaves); every pick follows its phase's command.
struct CancelCase {
    const char* label;
    int resolucio;
    unsigned command;  // the phase's command, which arms its pick
    bool node;         // picks node 1, else element 1
    const char* cancelled;
    Strings dialogs;
};

void PrintTo(const CancelCase& row, std::ostream* out) { *out << row.label; }

const CancelCase kCancels[] = {
    {"ExampleStiffness", 0, 32770, false, "CElemStiffnessDlg", {"CElemStiffnessDlg"}},
    {"ExampleMatrixAssembly",
     0,
     32770,
     false,
     "CAssemblyMatrixDlg",
     {"CElemStiffnessDlg", "CAssemblyMatrixDlg"}},
    {"Stiffness", 1, 32770, false, "CElemStiffnessDlg", {"CElemStiffnessDlg"}},
    {"MatrixAssembly", 1, 32770, false, "CAssemblyMatrixDlg", {"CElemStiffnessDlg", "CAssemblyMatrixDlg"}},
    {"LoadKindChooser", 1, 32771, false, "CLoadTypeDlg", {"CLoadTypeDlg"}},
    {"VectorAssembly",
     1,
     32771,
     false,
     "CAssemblyVectorDlg",
     {"CLoadTypeDlg", "CPointFluxDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"}},
    {"BoundaryCondition", 1, 32780, true, "CBoundaryCondDlg", {"CBoundaryCondDlg"}},
    {"Flux", 1, 32778, false, "CFluxVectorDlg", {"CFluxVectorDlg"}},
    {"Reactions", 1, 32775, true, "CReactionsDlg", {"CReactionsDlg"}},
};

class TeachingPhasesCancelTest : public TeachingPhasesTest, public ::testing::WithParamInterface<CancelCase> {
protected:
    // Every flag of the flow and every cell of the four state tables.
    std::vector<int> Recorded() {
        std::vector<int> all;
        for (int e = 1; e <= Problem().nElements; ++e)
            for (bool flag :
                 {Flow().IsElementStiffnessDone(e), Flow().IsElementLoadDone(e), Flow().IsElementFluxDone(e)})
                all.push_back(flag);
        for (int p = 1; p <= Problem().nPrescribed; ++p)
            for (bool flag : {Flow().IsNodeConditionDone(p), Flow().IsNodeReactionDone(p)})
                all.push_back(flag);
        const int n = Problem().nEquations;
        for (int i = 1; i <= n; ++i) {
            all.push_back(Doc().vAssemblyState(i));
            all.push_back(Doc().vBoundaryState(i));
            for (int j = 1; j <= n; ++j) {
                all.push_back(Doc().mAssemblyState.Get(i, j));
                all.push_back(Doc().mBoundaryState.Get(i, j));
            }
        }
        return all;
    }
};

TEST_P(TeachingPhasesCancelTest, ACancelledDialogRecordsNothingAndThePhaseStays) {
    const CancelCase& row = GetParam();
    ASSERT_NE(Open("placa", row.resolucio), nullptr);
    const int phase = Phase();
    if (row.command != 0) {
        Frame().Commands().Execute(row.command);  // may complete the earlier phases first (138 / 143, Yes)
        guitest::Settle();
    }
    const std::vector<int> before = Recorded();
    answerer->CancelFamily(row.cancelled);
    const ItemWalk item = Walk([&] {
        if (row.node)
            ClickNode(1);
        else
            ClickElement(1);
    });
    EXPECT_EQ(item.dialogs, row.dialogs);
    EXPECT_EQ(Recorded(), before);
    EXPECT_EQ(item.phaseAfter, phase);
    EXPECT_EQ(phasetest::NodeInfoWindowCount(), 0);
    ExpectNothingStuck();
}

INSTANTIATE_TEST_SUITE_P(Placa, TeachingPhasesCancelTest, ::testing::ValuesIn(kCancels),
                         [](const ::testing::TestParamInfo<CancelCase>& info) {
                             return std::string(info.param.label);
                         });

// A transient problem is run by the batch solver at once: its phase commands are disabled, and even
// the document's phase operations open no teaching dialog.
TEST_F(TeachingPhasesTest, ATransientExampleOpensNoTeachingDialog) {
    ASSERT_NE(Open("qu4_transitorio", 1), nullptr);
    for (unsigned id : {32770u, 32771u, 32780u, 32772u, 32778u, 32775u}) EXPECT_FALSE(Enabled(id)) << id;
    answerer->Clear();
    for (int e = 1; e <= Problem().nElements; ++e) {
        Doc().DoElementStiffness(e);
        Doc().DoElementLoad(e);
        Doc().DoElementFlux(e);
    }
    for (int p = 1; p <= Problem().nPrescribed; ++p) {
        Doc().DoBoundaryConditions(Problem().vPrescribedNodes(p));
        Doc().DoReactions(Problem().vPrescribedNodes(p));
    }
    Doc().ShowSolvedSystem();
    guitest::Settle();
    EXPECT_EQ(answerer->teaching, Strings{});
    ExpectNothingStuck();
}

// Walking one problem, then opening another and walking it: nothing of the first (dialogs, node
// windows, tables) is left for the second to meet (the sanitizers watch the memory).
TEST_F(TeachingPhasesTest, AnotherProblemOpenedAfterAWalkIsWalkedFromTheStart) {
    ASSERT_NE(Open("placa", 0), nullptr);
    constexpr int kIdNumbers = 6;
    answerer->onFirstSight = [&](QWidget& dialog, const std::string& className) {
        if (className.rfind("CAssembly", 0) == 0 || className == "CBoundaryCondDlg")
            guitest::ClickControl(static_cast<platform::TemplateDialog&>(dialog), kIdNumbers);
    };
    WalkAllPhases();
    ASSERT_EQ(Phase(), 7);

    boxes.Answer(platform::IDYES);  // string 135: close the example
    ASSERT_NE(app->OpenDocumentFile(Example("qu9_conveccion.tkq")), nullptr);
    for (int i = 0; i < 10; ++i) guitest::Settle();
    ASSERT_EQ(Problem().nElements, 2);
    ASSERT_EQ(Phase(), 1);
    for (int i = 1; i <= Problem().nEquations; ++i) {
        EXPECT_EQ(Doc().vAssemblyState(i), 0) << i;
        for (int j = 1; j <= Problem().nEquations; ++j)
            EXPECT_EQ(Doc().mAssemblyState.Get(i, j), 0) << i << "," << j;
    }
    WalkAllPhases();
    EXPECT_EQ(items[1][1].dialogs,
              (Strings{"CElemStiffnessDlgQu9", "CConvStiffnessDlgQu9", "CAssemblyMatrixDlgQu9"}));
    EXPECT_EQ(Phase(), 7);
    ExpectEveryFlagSet();
    ExpectNothingStuck();
    EXPECT_EQ(phasetest::NodeInfoWindowCount(), 0);
}

// The other examples, each walked from phase 1 to phase 7. A row says, from the example's file,
// which elements carry a convection side (three dialogs in phase 1) and what phase 2 runs for the
// elements that carry loads (the others answer string 61).
struct WalkCase {
    const char* name;
    teachingtest::Source source;
    const char* suffix;  // the classes' element variant
    std::vector<int> convection;
    std::map<int, Strings> loads;
};

void PrintTo(const WalkCase& row, std::ostream* out) { *out << row.name; }

Strings Dialogs(const char* suffix, std::initializer_list<const char*> families) {
    Strings names;
    for (const char* family : families) {
        const std::string name = family;
        const bool perElement = name != "CLoadTypeDlg" && name != "CLoadedSideDlg";
        names.push_back(perElement ? name + suffix : name);
    }
    return names;
}

const WalkCase kWalks[] = {
    {"placa",
     teachingtest::Source::Example,
     "",
     {},
     {{1, Dialogs("", {"CLoadTypeDlg", "CPointFluxDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})}}},
    {"tri6_generacion",
     teachingtest::Source::Example,
     "Tri6",
     {},
     {{1, Dialogs("Tri6", {"CLoadTypeDlg", "CSourceLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})},
      {2, Dialogs("Tri6", {"CLoadTypeDlg", "CSourceLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})},
      {3, Dialogs("Tri6", {"CLoadTypeDlg", "CSourceLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})},
      {4, Dialogs("Tri6", {"CLoadTypeDlg", "CSourceLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})}}},
    // The point fluxes act on nodes 3 and 6, which only element 2 holds.
    {"qu4_flujos",
     teachingtest::Source::Example,
     "Qu4",
     {},
     {{2, Dialogs("Qu4", {"CLoadTypeDlg", "CPointFluxDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})}}},
    {"qu8_flujo_lateral",
     teachingtest::Source::Example,
     "Qu8",
     {},
     {{2, Dialogs("Qu8", {"CLoadTypeDlg", "CSideLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})}}},
    {"qu9_conveccion",
     teachingtest::Source::Example,
     "Qu9",
     {2},
     {{2, Dialogs("Qu9", {"CLoadTypeDlg", "CSideLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})}}},
    // Made from a Gmsh mesh: the outer ring, elements 5 to 8, cooled by convection on its outer sides.
    {"qu8_gmsh_tubo",
     teachingtest::Source::Example,
     "Qu8",
     {5, 6, 7, 8},
     {{5, Dialogs("Qu8", {"CLoadTypeDlg", "CSideLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})},
      {6, Dialogs("Qu8", {"CLoadTypeDlg", "CSideLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})},
      {7, Dialogs("Qu8", {"CLoadTypeDlg", "CSideLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})},
      {8, Dialogs("Qu8", {"CLoadTypeDlg", "CSideLoadDlg", "CLoadTypeDlg", "CAssemblyVectorDlg"})}}},
    // Three kinds: the point flux, the heat generation, and two sides through the side chooser.
    {"tri3_cargas",
     teachingtest::Source::Fixture,
     "",
     {1},
     {{1, Dialogs("", {"CLoadTypeDlg", "CPointFluxDlg", "CLoadTypeDlg", "CSourceLoadDlg", "CLoadTypeDlg",
                       "CLoadedSideDlg", "CSideLoadDlg", "CLoadTypeDlg", "CLoadedSideDlg", "CSideLoadDlg",
                       "CLoadTypeDlg", "CAssemblyVectorDlg"})}}},
};

class TeachingPhasesWalkTest : public TeachingPhasesTest, public ::testing::WithParamInterface<WalkCase> {
protected:
    // What every pick opened, as the row says; the same in both modes.
    void ExpectTheRowsDialogs(const WalkCase& row) {
        const int elements = Problem().nElements;
        ASSERT_EQ(items[1].size(), static_cast<size_t>(elements));
        for (int e = 1; e <= elements; ++e) {
            const bool convection =
                std::find(row.convection.begin(), row.convection.end(), e) != row.convection.end();
            const Strings expected =
                convection
                    ? Dialogs(row.suffix, {"CElemStiffnessDlg", "CConvStiffnessDlg", "CAssemblyMatrixDlg"})
                    : Dialogs(row.suffix, {"CElemStiffnessDlg", "CAssemblyMatrixDlg"});
            EXPECT_EQ(items[1][e - 1].dialogs, expected) << "phase 1, element " << e;
        }
        // Phase 2 runs the elements without loads first (string 61), then the loaded ones.
        ASSERT_EQ(items[2].size(), static_cast<size_t>(elements));
        const size_t unloaded = elements - row.loads.size();
        for (size_t k = 0; k < unloaded; ++k) {
            EXPECT_TRUE(items[2][k].dialogs.empty()) << k;
            EXPECT_EQ(items[2][k].boxes, Strings{Text(61)}) << k;
        }
        size_t k = unloaded;
        for (const auto& [e, dialogs] : row.loads)
            EXPECT_EQ(items[2][k++].dialogs, dialogs) << "phase 2, element " << e;
        for (const ItemWalk& item : items[3]) EXPECT_EQ(item.dialogs, Strings{"CBoundaryCondDlg"});
        EXPECT_EQ(items[4].front().dialogs, Strings{"CGlobalSystemDlg"});
        for (const ItemWalk& item : items[5])
            EXPECT_EQ(item.dialogs, Dialogs(row.suffix, {"CFluxVectorDlg"}));
        for (const ItemWalk& item : items[6]) EXPECT_EQ(item.dialogs, Strings{"CReactionsDlg"});
    }
};

TEST_P(TeachingPhasesWalkTest, ExampleModeReachesPhaseSevenWithEveryFlagSet) {
    const WalkCase& row = GetParam();
    ASSERT_NE(Open(row.name, 0, row.source), nullptr);
    ASSERT_EQ(Phase(), 1);
    WalkAllPhases();
    ExpectTheRowsDialogs(row);

    // Each phase ends with its question at its last item, which moves the flow on.
    const std::pair<int, Strings> endings[] = {{1, {Text(62)}}, {2, {Text(62)}}, {3, {Text(72)}},
                                               {4, {}},         {5, {Text(86)}}, {6, {Text(133), Text(82)}}};
    for (const auto& [phase, boxesAtEnd] : endings) {
        ASSERT_FALSE(items[phase].empty()) << phase;
        EXPECT_EQ(items[phase].back().boxes, boxesAtEnd) << "phase " << phase;
        EXPECT_EQ(items[phase].back().phaseAfter, phase + 1) << "phase " << phase;
        for (size_t i = 0; i + 1 < items[phase].size(); ++i)
            EXPECT_EQ(items[phase][i].phaseAfter, phase) << "phase " << phase << ", item " << i;
    }
    EXPECT_EQ(Phase(), 7);
    ExpectEveryFlagSet();
    ExpectNothingStuck();
}

// Exercise mode: every phase command runs its real dialog for each picked element or node, nothing
// is asked but string 61, and the phase never leaves 0. The document records the element matrices,
// vectors and conditions in either mode; fluxes and reactions only in example mode. The reactions
// dialog keeps OK for the student's own work, so the answerer leaves it.
TEST_P(TeachingPhasesWalkTest, ExerciseModeRunsEveryPhaseCommandsDialogsAndNeverAdvances) {
    const WalkCase& row = GetParam();
    ASSERT_NE(Open(row.name, 1, row.source), nullptr);
    ASSERT_EQ(Phase(), 0);
    WalkAllPhases();
    ExpectTheRowsDialogs(row);
    for (size_t phase = 1; phase <= 6; ++phase)
        for (const ItemWalk& item : items[phase]) {
            EXPECT_EQ(item.phaseAfter, 0) << phase;
            if (phase != 2 || !item.dialogs.empty()) {
                EXPECT_EQ(item.boxes, Strings{}) << phase;
            }
        }
    for (int e = 1; e <= Problem().nElements; ++e) {
        EXPECT_TRUE(Flow().IsElementStiffnessDone(e)) << e;
        EXPECT_TRUE(Flow().IsElementLoadDone(e)) << e;
        EXPECT_FALSE(Flow().IsElementFluxDone(e)) << e;
    }
    for (int p = 1; p <= Problem().nPrescribed; ++p) {
        EXPECT_TRUE(Flow().IsNodeConditionDone(p)) << p;
        EXPECT_FALSE(Flow().IsNodeReactionDone(p)) << p;
    }
    EXPECT_EQ(Phase(), 0);
    ExpectNothingStuck();
}

INSTANTIATE_TEST_SUITE_P(Examples, TeachingPhasesWalkTest, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<WalkCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// --- All the dialogs side by side ------------------------------------------------------------------------
//
// Every teaching dialog class, each on an example of its element type (the element that carries what
// the dialog teaches), rendered into one folder, with the assembly, boundary-condition and reactions
// dialogs' node-information windows, the choosers, the global dialogs and, from two walks without
// "Auto", every detail dialog and viewer that a step opens. Sheets of each family put the element
// types beside each other; they are what is looked at. Each picture's text is checked to be darker
// than its face (fonts differ from machine to machine: never an exact colour).

namespace {

// QUORL_SHOTS names another folder (a trailing '/'), so that two checkouts never write into one.
const QString kShots = qEnvironmentVariableIsSet("QUORL_SHOTS") ? qEnvironmentVariable("QUORL_SHOTS")
                                                                : QStringLiteral("/tmp/shots/30/");

struct GalleryDoc {
    const char* name;
    const char* folder;  // under the repository
};

// Per element type, the documents in order of preference: the first that has what a family shows.
const GalleryDoc kGalleryDocs[] = {
    {"tri3_cargas", "teaching/common/tests/data"},
    {"tri6_conveccion", "teaching/element/tests/data"},
    {"tri6_lado", "teaching/element/tests/data"},
    {"qu4_conveccion", "teaching/element/tests/data"},
    {"qu4_cuatro_lados", "teaching/element/tests/data"},
    {"qu8_conveccion", "teaching/element/tests/data"},
    {"qu9_conveccion", "examples"},
    {"qu4_unidad", "teaching/element/tests/data"},
    {"qu8_unidad", "teaching/element/tests/data"},
    {"qu9_unidad", "teaching/element/tests/data"},
};

constexpr TeachingFamily kElementFamilies[] = {
    TeachingFamily::ElemStiffness,  TeachingFamily::ConvStiffness, TeachingFamily::AssemblyMatrix,
    TeachingFamily::AssemblyVector, TeachingFamily::PointFlux,     TeachingFamily::SourceLoad,
    TeachingFamily::SideLoad,       TeachingFamily::FluxVector,    TeachingFamily::StrainVector,
};

}  // namespace

class TeachingGalleryTest : public TeachingPhasesTest {
protected:
    void Save(QWidget& window, const std::string& name) {
        for (int i = 0; i < 3; ++i) guitest::Settle();
        const QImage image = window.grab().toImage();
        QDir().mkpath(kShots);
        image.save(kShots + QString::fromStdString(name) + ".png");
        shots.push_back({name, image});
        CheckLayout(window, name);
    }

    // What the student reads, on the window as it was just rendered (see LayoutChecks.h).
    void CheckLayout(QWidget& window, const std::string& name,
                     const std::vector<teachingtest::PaintedArea>& painted = {}) {
        auto add = [](Strings& to, const Strings& found) { to.insert(to.end(), found.begin(), found.end()); };
        add(cutTexts, teachingtest::TextsThatDoNotFit(window, name));
        add(cutTitles, teachingtest::TitleCut(window, name));
        add(overlaps, teachingtest::OverlapsAndOverruns(window, name, painted));
        add(colouredButtons, teachingtest::ColouredDisabledButtons(window, name));
        add(shrunkPictures, teachingtest::PicturesDrawnSmall(window, name));
        add(smallLetters, teachingtest::SmallPictureLetters(window, name));
        // The reference pane of every dialog that draws the element (a side-load dialog's local pane
        // shows its side instead).
        auto* dialog = dynamic_cast<PaintedDialog*>(&window);
        if (!dialog || !teachingtest::DrawsReferencePane(*dialog) || name.rfind("CSideLoadDlg", 0) == 0)
            return;
        ++referencePanes;
        add(misplacedAxes, teachingtest::ReferencePaneFaults(*dialog, name));
    }

    // Every fault found, listed one a line.
    static void ExpectNone(const Strings& faults, const char* what) {
        std::string listing;
        for (const std::string& fault : faults) listing += "  " + fault + "\n";
        EXPECT_TRUE(faults.empty()) << faults.size() << " " << what << ":\n" << listing;
    }
    void ExpectSoundLayouts() {
        ExpectNone(cutTexts, "texts that do not fit");
        ExpectNone(cutTitles, "titles cut in the title bar, or dialogs widened for them off centre");
        ExpectNone(overlaps, "overlaps or overruns");
        ExpectNone(colouredButtons, "disabled buttons in colour");
        ExpectNone(misplacedAxes, "misplaced reference axes");
        ExpectNone(shrunkPictures, "pictures drawn smaller than painted");
        ExpectNone(smallLetters, "pictures with letters too small to read");
    }

    CTamberlexDoc* OpenDoc(const GalleryDoc& doc) {
        const std::filesystem::path from =
            std::filesystem::path(QUORL_EXAMPLES) / ".." / doc.folder / (std::string(doc.name) + ".tkq");
        const std::filesystem::path to = root / "examples" / (std::string(doc.name) + ".tkq");
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        answerer.reset();
        boxes.Answer(platform::IDYES);  // string 135 when an example is open: close it
        CTamberlexDoc* opened = OpenFileInDocument(to.string(), 0);
        answerer = std::make_unique<phasetest::PhaseAnswerer>();
        return opened;
    }

    // The element of the document that carries what the family shows; 0 when none does.
    int ElementFor(TeachingFamily family) {
        if (lenient)
            return 1;
        for (int e = 1; e <= Problem().nElements; ++e) {
            CIntVectorHandle kinds;
            switch (family) {
                case TeachingFamily::ConvStiffness:
                    if (HasConvectionSides(Problem(), e))
                        return e;
                    break;
                case TeachingFamily::SideLoad:
                    if (Doc().ElementHasLoadedSides(e))
                        return e;
                    break;
                case TeachingFamily::PointFlux:
                case TeachingFamily::SourceLoad:
                case TeachingFamily::AssemblyVector:
                    if (Doc().ElementLoadKinds(e, kinds) &&
                        (family == TeachingFamily::AssemblyVector ||
                         kinds(family == TeachingFamily::PointFlux ? 1 : 2) != 0))
                        return e;
                    break;
                default:
                    return e;
            }
        }
        return 0;
    }

    // Shows a dialog modeless, renders it (and its node-information window), and closes it.
    void Shoot(CTeachingDialog& dialog, const std::string& name) {
        auto& window = dynamic_cast<platform::TemplateDialog&>(dialog);
        window.show();
        Save(window, name);
        constexpr int kIdNumbers = 6;
        if (guitest::ClickControl(window, kIdNumbers))
            for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isWindow() && child->isVisible())
                    Save(*child, std::string(child->metaObject()->className()) + "_" + name);
        window.hide();
        guitest::Settle();
    }

    void ShootElementFamilies(const std::string& docName) {
        for (TeachingFamily family : kElementFamilies) {
            const int e = ElementFor(family);
            if (e == 0)
                continue;
            const int side = family == TeachingFamily::SideLoad ? Doc().NextLoadedSide(e, 1) : 1;
            const teachingtest::Handed handed = HandedFor(family, e, side);
            const std::string name = TeachingClassName(family, handed.variant);
            if (std::find(classes.begin(), classes.end(), name) != classes.end())
                continue;
            classes.push_back(name);
            const std::unique_ptr<CTeachingDialog> dialog =
                CreateTeachingDialog(family, handed.variant, handed.args);
            Shoot(*dialog, name + "_" + docName);
            if (family != TeachingFamily::AssemblyMatrix && family != TeachingFamily::AssemblyVector)
                ShootFirstStep(*CreateTeachingDialog(family, handed.variant, handed.args),
                               name + "_" + docName + "_paso1");
        }
    }

    // The dialog after its first step (OK in example mode): a node and a Gauss point chosen, so that
    // the term buttons carry their indices.
    void ShootFirstStep(CTeachingDialog& dialog, const std::string& name) {
        auto& window = dynamic_cast<platform::TemplateDialog&>(dialog);
        window.show();
        // The buttons follow activation, and offscreen activates nothing by itself.
        for (int i = 0; i < 5 && QApplication::activeWindow() != &window; ++i) {
            window.activateWindow();
            guitest::Settle();
        }
        const bool stiffness =
            name.rfind("CElemStiffnessDlg", 0) == 0 || name.rfind("CConvStiffnessDlg", 0) == 0;
        const bool clicked = guitest::ClickControl(window, stiffness ? teaching::kIdOkStep : platform::IDOK);
        guitest::Settle();
        if (clicked && window.isVisible())
            Save(window, name);
        window.hide();
        guitest::Settle();
    }

    // One sheet per family: its pictures side by side, three to a row.
    void WriteSheets() {
        std::map<std::string, std::vector<const std::pair<std::string, QImage>*>> families;
        for (const auto& shot : shots) {
            std::string family = shot.first.substr(0, shot.first.find('_'));
            for (const char* suffix : {"Tri6", "Qu4", "Qu8", "Qu9"})
                if (family.size() > strlen(suffix) &&
                    family.compare(family.size() - strlen(suffix), std::string::npos, suffix) == 0)
                    family.erase(family.size() - strlen(suffix));
            families[family].push_back(&shot);
        }
        for (const auto& [family, members] : families) {
            int width = 0, height = 0, rowHeight = 0, x = 0;
            for (size_t k = 0; k < members.size(); ++k) {
                if (k % 3 == 0) {
                    height += rowHeight;
                    rowHeight = 0;
                    x = 0;
                }
                x += members[k]->second.width() + 8;
                width = std::max(width, x);
                rowHeight = std::max(rowHeight, members[k]->second.height() + 8);
            }
            height += rowHeight;
            QImage sheet(width, height, QImage::Format_RGB32);
            sheet.fill(Qt::darkGray);
            QPainter painter(&sheet);
            int y = 0;
            x = 0;
            rowHeight = 0;
            for (size_t k = 0; k < members.size(); ++k) {
                if (k % 3 == 0 && k > 0) {
                    y += rowHeight;
                    rowHeight = 0;
                    x = 0;
                }
                painter.drawImage(x, y, members[k]->second);
                x += members[k]->second.width() + 8;
                rowHeight = std::max(rowHeight, members[k]->second.height() + 8);
            }
            painter.end();
            sheet.save(kShots + "sheet_" + QString::fromStdString(family) + ".png");
        }
    }

    std::vector<std::pair<std::string, QImage>> shots;
    Strings cutTexts, cutTitles, overlaps, colouredButtons, misplacedAxes, shrunkPictures, smallLetters;
    int referencePanes = 0;
    Strings classes;
    bool lenient = false;  // element 1 for every family, whether it carries the dialog's subject or not
};

TEST_F(TeachingGalleryTest, EveryDialogRenderedSideBySide) {
    QDir(kShots).removeRecursively();
    // The element families, five types each.
    for (const GalleryDoc& doc : kGalleryDocs) {
        ASSERT_NE(OpenDoc(doc), nullptr) << doc.name;
        ShootElementFamilies(doc.name);
    }
    // A type whose examples carry no such load (point fluxes on 6-, 8- and 9-node elements): the
    // dialog on element 1, showing that nothing acts.
    lenient = true;
    for (const GalleryDoc& doc : kGalleryDocs) {
        ASSERT_NE(OpenDoc(doc), nullptr) << doc.name;
        ShootElementFamilies(doc.name);
    }
    for (TeachingFamily family : kElementFamilies)
        for (ElementVariant variant : {ElementVariant::Tri3, ElementVariant::Tri6, ElementVariant::Qu4,
                                       ElementVariant::Qu8, ElementVariant::Qu9}) {
            const std::string name = TeachingClassName(family, variant);
            EXPECT_NE(std::find(classes.begin(), classes.end(), name), classes.end()) << name;
        }

    // The choosers on tri3_cargas, every kind pending and both sides listed.
    ASSERT_NE(OpenDoc(kGalleryDocs[0]), nullptr);
    CLoadWorkList work(4, 2);
    for (int k : {1, 2, 4}) work.SetKind(k, 1);
    for (int k : {1, 2}) work.SetSubItem(k, 1);
    int sides[4] = {1, 2, 0, 0};
    int chosen = 0;
    TeachingDialogArgs args;
    args.document = &Doc();
    args.problem = &Problem();
    args.element = 1;
    args.workList = &work;
    args.loadedSides = sides;
    args.chosenSide = &chosen;
    Shoot(*CreateTeachingDialog(TeachingFamily::LoadType, ElementVariant::Tri3, args),
          "CLoadTypeDlg_tri3_cargas");
    Shoot(*CreateTeachingDialog(TeachingFamily::LoadedSide, ElementVariant::Tri3, args),
          "CLoadedSideDlg_tri3_cargas");

    // The global dialogs on placa; the solved-system information from the viewer's "Info.".
    boxes.Answer(platform::IDYES);
    ASSERT_NE(Open("placa", 0), nullptr);
    for (TeachingFamily family : {TeachingFamily::BoundaryCond, TeachingFamily::Reactions}) {
        const teachingtest::Handed handed = HandedFor(family, 1);
        Shoot(*CreateTeachingDialog(family, ElementVariant::Tri3, handed.args),
              TeachingClassName(family, ElementVariant::Tri3) + "_placa");
    }
    answerer->onFirstSightOther = [&](QWidget& window, const std::string& className) {
        Save(window, className + "_placa");
    };
    const std::unique_ptr<CTeachingDialog> viewer = CreateTeachingDialog(
        TeachingFamily::GlobalSystem, ElementVariant::Tri3, TeachingDialogArgs{&Doc(), &Problem()});
    Shoot(*viewer, "CGlobalSystemDlg_placa");
    dynamic_cast<QWidget&>(*viewer).show();
    guitest::Settle();
    constexpr int kIdInfo = 6;
    guitest::ClickControl(dynamic_cast<platform::TemplateDialog&>(*viewer), kIdInfo);
    dynamic_cast<QWidget&>(*viewer).hide();

    // The detail dialogs and viewers, as the demonstration's steps open them (no "Auto"), on placa
    // and on tri3_cargas (heat generation, side values, convection).
    answerer->useAuto = false;
    Strings seen;
    answerer->onFirstSightOther = [&](QWidget& window, const std::string& className) {
        if (std::find(seen.begin(), seen.end(), className) == seen.end()) {
            seen.push_back(className);
            Save(window, className + "_walk");
        }
    };
    WalkAllPhases();
    EXPECT_EQ(Phase(), 7);
    boxes.Answer(platform::IDYES);
    answerer->useAuto = false;
    ASSERT_NE(OpenDoc(kGalleryDocs[0]), nullptr);
    answerer->useAuto = false;
    answerer->onFirstSightOther = [&](QWidget& window, const std::string& className) {
        if (std::find(seen.begin(), seen.end(), className) == seen.end()) {
            seen.push_back(className);
            Save(window, className + "_walk");
        }
    };
    for (unsigned command : {32770u, 32771u}) {
        Choose(command);
        ClickElement(1);
    }
    ExpectNothingStuck();

    // Legible everywhere: every picture holds pixels darker than its own face.
    for (const auto& [name, image] : shots) {
        const QColor face = QColor(image.pixel(2, image.height() - 3));
        bool darker = false;
        for (int y = 0; y < image.height() && !darker; y += 2)
            for (int x = 0; x < image.width() && !darker; x += 2)
                darker = QColor(image.pixel(x, y)).lightness() + 60 < face.lightness();
        EXPECT_TRUE(darker) << name;
    }
    WriteSheets();
    std::cout << shots.size() << " pictures in " << kShots.toStdString() << "\n";
    ExpectSoundLayouts();
    // Every element family and node-information window draws a reference pane.
    EXPECT_GE(referencePanes, 40);
}

// The assembly boards of every element type at N = n, n + 1, 10 and 1000 equations, n the type's
// node count (no mesh gives fewer equations than an element has nodes): the column (or the board),
// the element's block, its row labels, the arrow pad and the local picture stay apart and inside the
// dialog, the texts fit, and the labels count from equation 1 on. The problem is the type's gallery
// document with its equation count set to N (the states tables the dialogs get are of that size).
TEST_F(TeachingGalleryTest, AssemblyBoardsFitEveryProblemSize) {
    QDir(kShots).mkpath(QStringLiteral("."));
    Strings labelFaults;
    for (size_t d : {0u, 1u, 3u, 5u, 6u}) {
        const GalleryDoc& doc = kGalleryDocs[d];
        ASSERT_NE(OpenDoc(doc), nullptr) << doc.name;
        const int realEquations = Problem().nEquations;
        const int n = Problem().Element(1)->nNodes;
        for (int equations : std::set<int>{n, n + 1, 10, 1000}) {
            Problem().nEquations = equations;
            CStateTable matrixStates(equations, std::min(equations, Problem().BandWidth()));
            CIntVectorHandle vectorStates(equations);
            for (TeachingFamily family : {TeachingFamily::AssemblyVector, TeachingFamily::AssemblyMatrix}) {
                const teachingtest::Handed handed = HandedFor(family, 1);
                TeachingDialogArgs args = handed.args;
                args.matrixStates = &matrixStates;
                args.vectorStates = &vectorStates;
                const std::unique_ptr<CTeachingDialog> made =
                    CreateTeachingDialog(family, handed.variant, args);
                auto& board = dynamic_cast<CAssemblyBoardDlg&>(*made);
                ASSERT_EQ(board.Equations(), equations);
                ASSERT_EQ(board.Tiles(), n);
                board.show();
                const std::string name =
                    board.ClassName() + "_" + doc.name + "_N" + std::to_string(equations);
                for (int i = 0; i < 3; ++i) guitest::Settle();
                board.grab().toImage().save(kShots + QString::fromStdString(name) + ".png");
                const bool column = family == TeachingFamily::AssemblyVector;
                // The block's frame lies on the board, a pixel round the element's cells: the two
                // are one area, which must keep off the labels, the pad and the picture.
                const QRect cells =
                    board.CellRect(1, 1).united(board.CellRect(equations, column ? 1 : equations));
                CheckLayout(
                    board, name,
                    {{"board and block", cells.united(board.BlockRect())},
                     {"local picture", board.TileRect(1, 1).united(board.TileRect(n, column ? 1 : n))}});
                for (int id : {CAssemblyBoardDlg::kIdRowLabels, CAssemblyBoardDlg::kIdColumnLabels}) {
                    const auto* labels = qobject_cast<const QLabel*>(board.GetDlgItem(id));
                    if (!labels || labels->text().isEmpty())
                        continue;
                    const int first =
                        labels->text().split(QRegularExpression("[,\\n]")).front().trimmed().toInt();
                    if (first < 1)
                        labelFaults.push_back(name + " " + std::to_string(id) + ": labels from " +
                                              std::to_string(first));
                }
                board.hide();
                guitest::Settle();
            }
        }
        Problem().nEquations = realEquations;
    }
    ExpectSoundLayouts();
    ExpectNone(labelFaults, "boards labelled below equation 1");
}
