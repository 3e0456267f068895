// The assembly dialogs on the assembly board, driven through their controls: the example walk, the
// drag and drop of exercise mode, Cancel, the block and its labels, the vector's column, the
// factories, and the paint of a large problem.
//
// Expected states come from the element matrices worked out by hand (placa: unit square split along
// its diagonal 1-3, k = 1.5; a 3-node triangle's matrix is A k (b_i b_j + c_i c_j) / (2A)^2):
//   element 1, nodes 1 (0,0), 2 (1,0), 3 (1,1): gradients (-1,0), (1,-1), (0,1), so K = 0.75 [1 -1 0;
//   -1 2 -1; 0 -1 1]: the only zeros are (1,3) and (3,1);
//   element 2, nodes 1 (0,0), 3 (1,1), 4 (0,1): gradients (0,-1), (1,0), (-1,1), so K = 0.75 [1 0 -1;
//   0 1 -1; -1 -1 2]: zeros at local (1,2) and (2,1), global (1,3) and (3,1).
// K* of placa is then non-zero everywhere but at (1,3), (3,1) (both elements zero there) and (2,4),
// (4,2) (no element joins nodes 2 and 4).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <cmath>

#include "GlobalTestSupport.h"
#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "platform/testing/GuiTest.h"
#include "shell/model/StateTable.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/global/AssemblyMatrixDlg.h"
#include "teaching/global/AssemblyVectorDlg.h"
#include "teaching/global/ElemNodeInfoDlg.h"
#include "teaching/global/GlobalDialogs.h"

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// Colour of a placed cell whose entry is zero; the dark green below marks a placed non-zero entry.
const QColor kGreen(0, 255, 0);
const QColor kDarkGreen(0, 128, 0);

// Counts beeps for as long as it lives, by replacing the platform's beep hook. The tests use it to
// see that a move or a drop was refused.
class BeepCount {
public:
    // The hook captures this object. The count is declared before the saved hook, so it is already
    // zero when the new hook goes in.
    BeepCount() : previous_(platform::SetBeepHook([this](unsigned) { ++count; })) {}
    // Putting the earlier hook back keeps a later beep from calling into a destroyed object.
    ~BeepCount() { platform::SetBeepHook(previous_); }
    int count = 0;

private:
    std::function<void(unsigned)> previous_;
};

// The pointer moved over a window without a button held (QTest's move follows the screen cursor,
// which the offscreen platform shares among all windows).
void MovePointer(QWidget& window, const QPoint& point) {
    QMouseEvent move(QEvent::MouseMove, QPointF(point), QPointF(window.mapToGlobal(point)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns and does not take ownership, so the event can
    // live on the stack and the caller can check the result at once.
    QApplication::sendEvent(&window, &move);
}

// Shared fixture of the matrix, vector and node-window tests; the aliases below only give each
// group its own suite name.
class AssemblyTest : public guitest::GuiTest {
protected:
    void SetUp() override { teaching::RegisterGlobalDialogs(); }
    // Mode 0 is the example walk and mode 1 the exercise with drag and drop. The tests that call
    // this do so before they build the dialog.
    void SetMode(int mode) { settings.SetInt("Resolucio", mode); }
    // An empty table for the problem. The tests read its cells as 0 for nothing placed, 1 for a
    // placed zero and 2 for a placed non-zero; while a dialog is open, its own placements read 3
    // and 4 instead, and OK turns them into 1 and 2.
    static CStateTable States(const FEM_Base& problem) {
        return CStateTable(problem.nEquations, problem.BandWidth());
    }
    // Reads one full row, with indices from 1, so that a mismatch prints the whole row and not a
    // single cell.
    static std::vector<int> Row(const CStateTable& t, int i) {
        std::vector<int> row;
        for (int j = 1; j <= t.Columns(); ++j) row.push_back(t.Get(i, j));
        return row;
    }
    static std::vector<int> Entries(const CIntVectorHandle& v) {
        std::vector<int> out;
        for (int i = 1; i <= v.Count(); ++i) out.push_back(v(i));
        return out;
    }
    // Drags a tile of the local picture onto a cell of the board.
    static void Drag(CAssemblyBoardDlg& dlg, int tileRow, int tileColumn, int row, int column) {
        // Both points are in the dialog's own coordinates, so press and release go to the same
        // widget. For a vector board the tile column and the cell column are both 1.
        QTest::mousePress(&dlg, Qt::LeftButton, Qt::NoModifier, dlg.TileRect(tileRow, tileColumn).center());
        QTest::mouseRelease(&dlg, Qt::LeftButton, Qt::NoModifier, dlg.CellRect(row, column).center());
    }
};

using CAssemblyMatrixDlgTest = AssemblyTest;
using CAssemblyVectorDlgTest = AssemblyTest;
using CElemNodeInfoDlgTest = AssemblyTest;

// --- The matrix board ---------------------------------------------------------------------------------

TEST_F(CAssemblyMatrixDlgTest, ExampleWalkPlacesInReadingOrderAndCommitsOnTheTenthPress) {
    SetMode(0);
    auto placa = globaltest::Open("placa");
    ASSERT_TRUE(placa);
    CStateTable states = States(*placa);
    QColor cell12, cell13;
    bool finishedBeforeLast = false;
    {
        CAssemblyMatrixDlg dlg(placa.get(), &states, 1);
        // The callback is registered before DoModal because DoModal does not return until the
        // dialog closes; the presses happen inside it.
        guitest::WhenModal([&](QWidget&) {
            // A 3-node triangle has 3 x 3 = 9 entries, one for each press. The ninth finishes the
            // walk but leaves the dialog open, so that the full board can be looked at.
            for (int press = 1; press <= 9; ++press) ASSERT_TRUE(guitest::ClickControl(dlg, IDOK));
            finishedBeforeLast = dlg.Finished();
            const QImage image = guitest::Render(dlg);
            cell12 = globaltest::PixelAt(image, dlg.CellRect(1, 2).center());
            cell13 = globaltest::PixelAt(image, dlg.CellRect(1, 3).center());
            guitest::SavePng(image, "CAssemblyMatrixDlg");
            guitest::ClickControl(dlg, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_TRUE(finishedBeforeLast);
    // K12 = -0.75 gives the dark cell and K13 = 0 the light one; both were sampled after the ninth
    // press, before the commit.
    EXPECT_EQ(cell12, kDarkGreen);
    EXPECT_EQ(cell13, kGreen);
    // Column 4 stays 0 because element 1 has no node 4, while (1,3) is 1: it was placed, but with
    // a zero.
    EXPECT_EQ(Row(states, 1), (std::vector<int>{2, 2, 1, 0}));
    EXPECT_EQ(Row(states, 2), (std::vector<int>{2, 2, 2, 0}));
    EXPECT_EQ(Row(states, 3), (std::vector<int>{1, 2, 2, 0}));
    EXPECT_EQ(Row(states, 4), (std::vector<int>{0, 0, 0, 0}));

    // The second element works on the table that the first one committed, so the rows checked at
    // the end hold both contributions.
    CAssemblyMatrixDlg second(placa.get(), &states, 2);
    guitest::WhenModal([&](QWidget&) {
        // The focus has to be on Auto for Return to press that button.
        second.GetDlgItem(CAssemblyBoardDlg::kIdAuto)->setFocus();
        guitest::PressKey(second, Qt::Key_Return);  // Enter on "Auto" places everything
        EXPECT_FALSE(second.GetDlgItem(CAssemblyBoardDlg::kIdAuto)->isEnabled());
        guitest::ClickControl(second, IDOK);  // Auto leaves one press before the closing look
        EXPECT_TRUE(second.Finished());
        guitest::ClickControl(second, IDOK);
    });
    EXPECT_EQ(second.DoModal(), IDOK);
    // Element 2 adds (1,4), its local (1,3) = -0.75. Its local (1,2) is zero and falls on (1,3),
    // which stays 1.
    EXPECT_EQ(Row(states, 1), (std::vector<int>{2, 2, 1, 2}));
    // Element 2 does not hold node 2, so this row is as element 1 left it.
    EXPECT_EQ(Row(states, 2), (std::vector<int>{2, 2, 2, 0}));
    EXPECT_EQ(Row(states, 3), (std::vector<int>{1, 2, 2, 2}));
    // Local row 3 of element 2 is global row 4: -0.75, -0.75 and 1.5 land in columns 1, 3 and 4.
    // Column 2 stays 0, since no element joins nodes 2 and 4.
    EXPECT_EQ(Row(states, 4), (std::vector<int>{2, 0, 2, 2}));
}

TEST_F(CAssemblyMatrixDlgTest, ExerciseDropsOnlyOnTheEntrysGlobalCell) {
    SetMode(1);
    auto placa = globaltest::Open("placa");
    ASSERT_TRUE(placa);
    CStateTable states = States(*placa);
    BeepCount beeps;
    CAssemblyMatrixDlg dlg(placa.get(), &states, 2);  // nodes 1, 3, 4
    // The two answers are queued in the order in which the boxes will appear; the texts are
    // compared after the dialog has closed.
    boxes.Answer(IDOK);                               // string 27
    boxes.Answer(IDYES);                              // question 23
    guitest::WhenModal([&](QWidget&) {
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
        // This drop takes the local indices for global ones. It must beep, leave the tile where it
        // was and write nothing in the table.
        Drag(dlg, 2, 3, 2, 3);  // K23 belongs to row 3, column 4
        EXPECT_EQ(beeps.count, 1);
        EXPECT_FALSE(dlg.Taken(2, 3));
        EXPECT_EQ(states.CountNonZero(), 0);
        Drag(dlg, 2, 3, 3, 4);
        EXPECT_TRUE(dlg.Taken(2, 3));
        // K23 of element 2 is -0.75, so the cell reads 4, the non-zero code of a dialog that is
        // still open.
        EXPECT_EQ(states.Get(3, 4), 4);
        // Global number of each local node of element 2; the tile (i, j) belongs on cell
        // (local[i-1], local[j-1]).
        const int local[] = {1, 3, 4};
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                // The tile (2,3) is already on the board, and (3,3) is held back so that OK can be
                // tried with one tile missing. The loop therefore drops seven.
                if ((i == 2 && j == 3) || (i == 3 && j == 3))
                    continue;
                Drag(dlg, i, j, local[i - 1], local[j - 1]);
            }
        dlg.SendCommand(IDOK);  // one tile left: string 27
        EXPECT_TRUE(dlg.isVisible());
        Drag(dlg, 3, 3, 4, 4);  // the last: question 23, Yes runs OK
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(27));
    EXPECT_EQ(boxes.texts()[1], platform::LoadString(23));
    // Only element 2 was assembled here, so column 2 is empty in each row checked, and (1,3) is 1
    // from the zero K12.
    EXPECT_EQ(Row(states, 1), (std::vector<int>{2, 0, 1, 2}));
    EXPECT_EQ(Row(states, 3), (std::vector<int>{1, 0, 2, 2}));
    EXPECT_EQ(Row(states, 4), (std::vector<int>{2, 0, 2, 2}));
}

TEST_F(CAssemblyMatrixDlgTest, CancelPutsTheStatesBackExactly) {
    auto placa = globaltest::Open("placa");
    ASSERT_TRUE(placa);
    CStateTable states = States(*placa);
    // These two cells stand for what an earlier element committed. Element 2 covers both, so
    // Cancel has to bring back old values and not merely clear the cells.
    states.Set(1, 1, 2);
    states.Set(1, 3, 1);
    // Taken before a dialog runs, so the loops below compare each row with the state that Cancel
    // must restore.
    const CStateTable before = states;
    SetMode(1);
    {
        CAssemblyMatrixDlg dlg(placa.get(), &states, 2);
        guitest::WhenModal([&](QWidget&) {
            Drag(dlg, 1, 1, 1, 1);
            Drag(dlg, 1, 2, 1, 3);
            // K12 of element 2 is zero and its cell is (1,3): the committed 1 has become the
            // pending 3.
            EXPECT_EQ(states.Get(1, 3), 3);
            guitest::ClickControl(dlg, IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Row(states, i), Row(before, i)) << i;
    // In exercise mode Cancel closed the dialog without asking, although two tiles had been
    // placed.
    EXPECT_TRUE(boxes.texts().empty());

    SetMode(0);
    CAssemblyMatrixDlg dlg(placa.get(), &states, 2);
    // In example mode Cancel asks first. No keeps the dialog open and Yes, at the second Cancel,
    // closes it.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    bool keptOpen = false;
    guitest::WhenModal([&](QWidget&) {
        // One entry is placed first, so that there is something for Cancel to undo.
        guitest::ClickControl(dlg, IDOK);
        guitest::ClickControl(dlg, IDCANCEL);
        keptOpen = dlg.isVisible();
        guitest::ClickControl(dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(keptOpen);
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(57));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Row(states, i), Row(before, i)) << i;
}

TEST_F(CAssemblyMatrixDlgTest, BlockLabelsArrowsAndMagnifier) {
    auto placa = globaltest::Open("placa");
    ASSERT_TRUE(placa);
    CStateTable states = States(*placa);
    BeepCount beeps;
    CAssemblyMatrixDlg dlg(placa.get(), &states, 1);
    dlg.Create();
    EXPECT_EQ(dlg.GetDlgItemText(CAssemblyBoardDlg::kIdColumnLabels), "1, 2, 3");
    EXPECT_EQ(dlg.GetDlgItemText(CAssemblyBoardDlg::kIdRowLabels), "1\n2\n3");
    // The 3 x 3 block can start at columns 1 to N - n + 1 = 4 - 3 + 1 = 2, so the first step right
    // is allowed and the second is refused with a beep.
    dlg.SendCommand(CAssemblyBoardDlg::kIdRight);
    EXPECT_EQ(dlg.GetDlgItemText(CAssemblyBoardDlg::kIdColumnLabels), "2, 3, 4");
    EXPECT_EQ(beeps.count, 0);
    dlg.SendCommand(CAssemblyBoardDlg::kIdRight);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(dlg.BlockColumn(), 2);
    dlg.SendCommand(CAssemblyBoardDlg::kIdMagnifier);
    EXPECT_TRUE(dlg.Magnified());
    // The block's three cells of the 4 x 4 board: S n / N = 3/4 of the board's side (312 pixels).
    EXPECT_GE(dlg.MagnifierRect().width(), 234 + 2);
    EXPECT_GE(dlg.MagnifierRect().height(), 234 + 2);
    // A click on the board with the magnifier on switches it off and leaves the block.
    QTest::mouseClick(&dlg, Qt::LeftButton, Qt::NoModifier, dlg.CellRect(4, 4).center());
    // The click fell on cell (4,4), yet the block did not move: with the magnifier on, a click
    // only turns it off.
    EXPECT_FALSE(dlg.Magnified());
    EXPECT_EQ(dlg.BlockColumn(), 2);
    // With the magnifier off the same kind of click moves the block, here towards column 4.
    QTest::mouseClick(&dlg, Qt::LeftButton, Qt::NoModifier, dlg.CellRect(1, 4).center());
    EXPECT_EQ(dlg.BlockColumn(), 2);  // limited to N - n + 1
    EXPECT_EQ(dlg.BlockRow(), 1);

    // This problem has as many equations as the element has nodes, three, so the block fills the
    // board and has nowhere to go.
    auto cargas = globaltest::Open("tri3_cargas", false, true);
    ASSERT_TRUE(cargas);
    CStateTable small = States(*cargas);
    CAssemblyMatrixDlg whole(cargas.get(), &small, 1);
    whole.Create();
    // The earlier refusal is cleared from the count, leaving one expected beep for each of the
    // eight arrows.
    beeps.count = 0;
    for (int id : {CAssemblyBoardDlg::kIdUpLeft, CAssemblyBoardDlg::kIdUp, CAssemblyBoardDlg::kIdUpRight,
                   CAssemblyBoardDlg::kIdLeft, CAssemblyBoardDlg::kIdRight, CAssemblyBoardDlg::kIdDownLeft,
                   CAssemblyBoardDlg::kIdDown, CAssemblyBoardDlg::kIdDownRight})
        whole.SendCommand(id);
    EXPECT_EQ(beeps.count, 8);
    EXPECT_EQ(whole.GetDlgItemText(CAssemblyBoardDlg::kIdColumnLabels), "1, 2, 3");
}

// tri3_cargas (nodes (0,0), (1,0), (0,1), k = 1, alpha = 2 on side 2-3 of length sqrt 2): conduction
// K23 = 0.5 (1,0).(0,1) = 0, convection alpha L / 6 = sqrt(2)/3, so the cell is placed non-zero.
TEST_F(CAssemblyMatrixDlgTest, PlacesTheAssembledMatrixWithConvection) {
    SetMode(0);
    auto cargas = globaltest::Open("tri3_cargas", false, true);
    ASSERT_TRUE(cargas);
    CStateTable states = States(*cargas);
    CAssemblyMatrixDlg dlg(cargas.get(), &states, 1);
    // With alpha = 2 and L = sqrt(2), alpha L / 6 is about 0.471. The next check shows that
    // conduction alone gives 0 there, so the two together prove that the dialog's matrix includes
    // convection.
    EXPECT_NEAR(dlg.ElementMatrix()(2, 3), std::sqrt(2.0) / 3.0, 1e-12);
    EXPECT_EQ(cargas->ElementStiffness(1)(2, 3), 0.0);
    guitest::WhenModal([&](QWidget&) {
        dlg.SendCommand(CAssemblyBoardDlg::kIdAuto);
        // From conduction alone this cell would read 3, a placed zero; 4 shows that the sum was
        // placed.
        EXPECT_EQ(states.Get(2, 3), 4);
        EXPECT_EQ(states.Get(1, 3), 4);  // conduction 0.5 (-1,-1).(0,1) = -0.5
        // EndDialog closes the dialog directly. The Cancel command would ask its question in this
        // mode, and no answer is queued.
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

// A 100 x 100 QU4 grid has 10,201 equations: the board is a few hundred pixels, so what a paint
// draws must follow the pixels and the band, never N^2 cells or N lines.
TEST_F(CAssemblyMatrixDlgTest, LargeProblemPaintsInProportionToThePixels) {
    auto grid = globaltest::Open(globaltest::WriteQu4Grid(100));
    ASSERT_TRUE(grid);
    // 100 x 100 elements have 101 x 101 = 10,201 nodes, with one equation each.
    ASSERT_EQ(grid->nEquations, 10201);
    CStateTable states = States(*grid);
    CAssemblyMatrixDlg dlg(grid.get(), &states, 5050);
    dlg.Create();
    dlg.SendCommand(CAssemblyBoardDlg::kIdAuto);
    dlg.show();
    guitest::Settle();
    std::vector<DrawRecord> log;
    // The recorder goes in after the window has settled, so that the log holds the repaint forced
    // below and not the first showing.
    dlg.SetDrawRecorder(&log);
    dlg.Invalidate();
    dlg.repaint();
    // The log is declared after the dialog and is destroyed before it, so the dialog must not keep
    // a pointer to it; this also leaves the render below out of the count.
    dlg.SetDrawRecorder(nullptr);
    const int side = dlg.DlgItemRect(CAssemblyBoardDlg::kIdBoard).height();
    // Without this check a paint that drew nothing would pass the upper limit.
    EXPECT_GT(log.size(), 0u);
    // For a side of 312 pixels the limit is 2,496 records, well below one for each of the 10,201
    // rows, let alone the 104 million cells.
    EXPECT_LT(log.size(), static_cast<size_t>(8 * side));
    guitest::SavePng(guitest::Render(dlg), "CAssemblyMatrixDlg_grid");
}

// --- The vector board --------------------------------------------------------------------------------

// placa: the point flux 5 at node 3 belongs to element 1 (the first that holds node 3); no other load.
TEST_F(CAssemblyVectorDlgTest, ExampleWalkAndTheLastContributionRule) {
    SetMode(0);
    auto placa = globaltest::Open("placa");
    ASSERT_TRUE(placa);
    CIntVectorHandle states(4);
    {
        CAssemblyVectorDlg dlg(placa.get(), &states, 1);
        guitest::WhenModal([&](QWidget&) {
            // A 3-node element has three vector entries; the fourth press closes the dialog.
            for (int press = 1; press <= 3; ++press) guitest::ClickControl(dlg, IDOK);
            EXPECT_TRUE(dlg.Finished());
            guitest::SavePng(guitest::Render(dlg), "CAssemblyVectorDlg");
            guitest::ClickControl(dlg, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        dlg.CommitAssemblyState(&states);  // the document's second commit changes nothing
    }
    // Rows 1 and 2 received zeros, row 3 the flux 5, and row 4 is not a node of element 1.
    EXPECT_EQ(Entries(states), (std::vector<int>{1, 1, 2, 0}));
    CAssemblyVectorDlg second(placa.get(), &states, 2);
    guitest::WhenModal([&](QWidget&) {
        for (int press = 1; press <= 4; ++press) guitest::ClickControl(second, IDOK);
    });
    EXPECT_EQ(second.DoModal(), IDOK);
    // Element 2 brings zeros to rows 1, 3 and 4. Row 3 falls from 2 to 1 although its sum is still
    // 5, because the state follows the last entry placed and not the running total.
    EXPECT_EQ(Entries(states), (std::vector<int>{1, 1, 1, 1}));
}

// qu4_flujos element 2 (nodes 2, 3, 6, 5) with point fluxes 5 at nodes 3 and 6.
TEST_F(CAssemblyVectorDlgTest, ExerciseDropsATileOnlyOnItsRow) {
    SetMode(1);
    auto flujos = globaltest::Open("qu4_flujos");
    ASSERT_TRUE(flujos);
    CIntVectorHandle states(flujos->nEquations);
    BeepCount beeps;
    CAssemblyVectorDlg dlg(flujos.get(), &states, 2);
    guitest::WhenModal([&](QWidget&) {
        // Local node 2 is global node 3. Row 6 belongs to the same element, but to its local node
        // 3, so the drop is refused.
        Drag(dlg, 2, 1, 6, 1);
        EXPECT_EQ(beeps.count, 1);
        EXPECT_FALSE(dlg.Taken(2, 1));
        Drag(dlg, 2, 1, 3, 1);
        EXPECT_TRUE(dlg.Taken(2, 1));
        Drag(dlg, 1, 1, 2, 1);
        Drag(dlg, 3, 1, 6, 1);
        // Node 2 carries no load, so its row reads 3; nodes 3 and 6 carry the flux 5 and read 4.
        EXPECT_EQ(states(2), 3);
        EXPECT_EQ(states(3), 4);
        EXPECT_EQ(states(6), 4);
        guitest::ClickControl(dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    for (int i = 1; i <= states.Count(); ++i) EXPECT_EQ(states(i), 0) << i;

    // Starts from the zeros that Cancel left. It is only created, not run modally, which shows
    // that Auto writes the states at once, without waiting for OK.
    CAssemblyVectorDlg autoDlg(flujos.get(), &states, 2);
    autoDlg.Create();
    autoDlg.SendCommand(CAssemblyBoardDlg::kIdAuto);
    EXPECT_EQ(states(2), 3);
    EXPECT_EQ(states(3), 4);
    // Row 5 is local node 4, which the exercise above never placed; its load is zero.
    EXPECT_EQ(states(5), 3);
    EXPECT_EQ(states(6), 4);
}

TEST_F(CAssemblyVectorDlgTest, LoadedTriangleAndAOneElementColumn) {
    SetMode(1);
    auto cargas = globaltest::Open("tri3_cargas", false, true);
    ASSERT_TRUE(cargas);
    CIntVectorHandle states(3);
    BeepCount beeps;
    CAssemblyVectorDlg dlg(cargas.get(), &states, 1);
    dlg.Create();
    // The block already covers all three rows, so neither Up nor Down can move it.
    dlg.SendCommand(CAssemblyBoardDlg::kIdUp);
    dlg.SendCommand(CAssemblyBoardDlg::kIdDown);
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(dlg.GetDlgItemText(CAssemblyBoardDlg::kIdRowLabels), "1\n2\n3");
    dlg.SendCommand(CAssemblyBoardDlg::kIdAuto);
    // Each of the three nodes has a non-zero load in this example, so no row reads 3.
    EXPECT_EQ(Entries(states), (std::vector<int>{4, 4, 4}));
}

// A column of 10,201 rows in a board 300 pixels high is h / N = 0 pixels wide: drawn one pixel wide.
TEST_F(CAssemblyVectorDlgTest, ColumnNarrowerThanAPixelIsDrawnAndHit) {
    auto grid = globaltest::Open(globaltest::WriteQu4Grid(100));
    ASSERT_TRUE(grid);
    CIntVectorHandle states(grid->nEquations);
    CAssemblyVectorDlg dlg(grid.get(), &states, 1);
    dlg.Create();
    EXPECT_EQ(dlg.CellRect(1, 1).width(), 1);
    // The board's last pixel row holds some thirty rows: the block starts on that pixel row.
    const QPoint bottom(dlg.CellRect(1, 1).center().x(), dlg.CellRect(10201, 1).top() - 1);
    QTest::mouseClick(&dlg, Qt::LeftButton, Qt::NoModifier, bottom);
    // About 34 rows share one pixel row, so a click next to the bottom falls far beyond row
    // 10,100. The upper limit, 10,198, is the last start at which a block of four rows still fits.
    EXPECT_GT(dlg.BlockRow(), 10100);
    EXPECT_LE(dlg.BlockRow(), 10201 - 4 + 1);
}

// --- The node-information window ----------------------------------------------------------------------

TEST_F(CElemNodeInfoDlgTest, ClickOnANodeWritesItsNumbersAndHidingKeepsThem) {
    auto placa = globaltest::Open("placa");
    ASSERT_TRUE(placa);
    CStateTable states = States(*placa);
    BeepCount beeps;
    CAssemblyMatrixDlg dlg(placa.get(), &states, 2);
    dlg.Create();
    // The command is sent twice on purpose: the second must reuse the open window, which the count
    // of child windows below confirms.
    dlg.SendCommand(CAssemblyBoardDlg::kIdNodeInfo);
    dlg.SendCommand(CAssemblyBoardDlg::kIdNodeInfo);
    CElemNodeInfoDlg* info = dlg.NodeInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(dlg.findChildren<CElemNodeInfoDlg*>().size(), 1);
    // The pane's node list starts at 0, so index 1 is local node 2, which in element 2 is global
    // node 3.
    const QPoint node2 = info->Sketch().globalPane.Pixel(info->Sketch().globalPane.nodes[1]);
    QTest::mouseClick(info, Qt::LeftButton, Qt::NoModifier, node2);
    EXPECT_EQ(info->GetDlgItemText(CElemNodeInfoDlg::kIdGlobalNumber), "3");
    EXPECT_EQ(info->GetDlgItemText(CElemNodeInfoDlg::kIdLocalNumber), "2");
    EXPECT_EQ(info->GetDlgItemText(CElemNodeInfoDlg::kIdDof), "3");
    guitest::SavePng(guitest::Render(*info), "CElemNodeInfoDlg");
    // Closing only hides the window, so the pointer stays valid and the numbers are still there
    // when it is shown again.
    info->SendCommand(IDCANCEL);
    EXPECT_FALSE(info->isVisible());
    dlg.SendCommand(CAssemblyBoardDlg::kIdNodeInfo);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->GetDlgItemText(CElemNodeInfoDlg::kIdGlobalNumber), "3");

    const QRect pane = info->DlgItemRect(teaching::kIdGlobalPane);
    // Two pixels inside the pane's corner there is no node: the click beeps and empties the three
    // fields.
    QTest::mouseClick(info, Qt::LeftButton, Qt::NoModifier, pane.topLeft() + QPoint(2, 2));
    EXPECT_EQ(beeps.count, 1);
    for (int id :
         {CElemNodeInfoDlg::kIdGlobalNumber, CElemNodeInfoDlg::kIdLocalNumber, CElemNodeInfoDlg::kIdDof})
        EXPECT_EQ(info->GetDlgItemText(id), "");
}

TEST_F(CElemNodeInfoDlgTest, PointerReadOuts) {
    auto placa = globaltest::Open("placa");
    ASSERT_TRUE(placa);
    CElemNodeInfoDlg tri(placa.get(), 1);
    tri.Create();
    tri.show();
    const ElementPane& global = tri.Sketch().globalPane;
    // Node 2 of element 1 lies at (1,0), and its local coordinates are also (1,0). The pointer is
    // over the global pane, yet both read-outs fill and the local pane gets a cross at the
    // matching point.
    MovePointer(tri, global.Pixel(global.nodes[1]));
    EXPECT_EQ(tri.GetDlgItemText(teaching::kIdGlobalReadout), "x: 1.00  y:0.00");
    EXPECT_EQ(tri.GetDlgItemText(teaching::kIdLocalReadout), "a: 1.00  b:0.00");
    EXPECT_TRUE(tri.Sketch().localPane.cross.has_value());
    // The window's bottom right corner is outside both panes, so both read-outs must empty.
    MovePointer(tri, QPoint(tri.width() - 2, tri.height() - 2));
    EXPECT_EQ(tri.GetDlgItemText(teaching::kIdGlobalReadout), "");
    EXPECT_EQ(tri.GetDlgItemText(teaching::kIdLocalReadout), "");

    tri.hide();
    auto flujos = globaltest::Open("qu4_flujos");
    ASSERT_TRUE(flujos);
    CElemNodeInfoDlgQu4 quad(flujos.get(), 1);
    quad.Create();
    quad.show();
    const ElementPane& local = quad.Sketch().localPane;
    // The first local node of the quadrilateral is (-1,-1). Here the pointer is over the local
    // pane, and only that pane's read-out fills; the global one gets neither text nor a cross.
    MovePointer(quad, local.Pixel(local.nodes[0]));
    EXPECT_EQ(quad.GetDlgItemText(teaching::kIdLocalReadout), "a: -1.00  b:-1.00");
    EXPECT_EQ(quad.GetDlgItemText(teaching::kIdGlobalReadout), "");
    EXPECT_FALSE(quad.Sketch().globalPane.cross.has_value());
    guitest::SavePng(guitest::Render(quad), "CElemNodeInfoDlgQu4");
}

}  // namespace

namespace {

// Every class of the three families on an element of its type: its name, its window size and its
// picture (written as <class name>.png to be looked at).
struct AssemblyVariantCase {
    const char* example;
    ElementVariant variant;
    const char* suffix;
};
// AssemblyTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second test base.
class AssemblyVariantTest : public AssemblyTest, public ::testing::WithParamInterface<AssemblyVariantCase> {};

TEST_P(AssemblyVariantTest, RendersEachClass) {
    SetMode(0);
    const AssemblyVariantCase c = GetParam();
    auto problem = globaltest::Open(c.example);
    ASSERT_TRUE(problem);
    CStateTable matrixStates = States(*problem);
    CIntVectorHandle vectorStates(problem->nEquations);
    TeachingDialogArgs args;
    args.problem = problem.get();
    args.element = 1;
    args.matrixStates = &matrixStates;
    args.vectorStates = &vectorStates;
    const std::pair<TeachingFamily, QSize> kFamilies[] = {{TeachingFamily::AssemblyMatrix, QSize(509, 354)},
                                                          {TeachingFamily::AssemblyVector, QSize(431, 354)}};
    // Each family is built through the factory from the same arguments, and its picture must have
    // exactly the size listed for it.
    for (const auto& [family, size] : kFamilies) {
        auto dialog = CreateTeachingDialog(family, c.variant, args);
        auto* board = dynamic_cast<CAssemblyBoardDlg*>(dialog.get());
        ASSERT_NE(board, nullptr);
        // A class name is the family's Tri3 name plus the suffix of the type, which is empty for
        // Tri3 itself.
        EXPECT_EQ(board->ClassName(), TeachingClassName(family, ElementVariant::Tri3) + c.suffix);
        board->Create();
        // Two presses place the first two entries, so the picture shows a walk under way and not
        // an empty board.
        board->SendCommand(IDOK);
        board->SendCommand(IDOK);
        board->show();
        guitest::Settle();
        const QImage image = guitest::Render(*board);
        EXPECT_EQ(image.size(), size);
        guitest::SavePng(image, QString::fromStdString(board->ClassName()));
        const int n = board->Tiles(), N = board->Equations();
        const bool column = family == TeachingFamily::AssemblyVector;
        // The first and last cells are united to give the extent of the whole board and of the
        // whole local picture; a vector has a single column. Comparing with an empty list makes a
        // failure print the faults found.
        EXPECT_EQ(teachingtest::LayoutFaults(
                      *board, board->ClassName(),
                      {{"board", board->CellRect(1, 1).united(board->CellRect(N, column ? 1 : N))},
                       {"local picture", board->TileRect(1, 1).united(board->TileRect(n, column ? 1 : n))}}),
                  std::vector<std::string>{});
        board->hide();
        // The node window does not depend on the family, so it is checked once for each element
        // type.
        if (family != TeachingFamily::AssemblyMatrix)
            continue;
        CElemNodeInfoDlg* info = board->NodeInfo();
        info->show();
        guitest::Settle();
        const QImage infoImage = guitest::Render(*info);
        EXPECT_EQ(info->ContentsRect().size(), QSize(380, 203));
        EXPECT_EQ(teachingtest::LayoutFaults(*info, "CElemNodeInfoDlg"), std::vector<std::string>{});
        EXPECT_EQ(teachingtest::ReferencePaneFaults(*info, "CElemNodeInfoDlg"), std::vector<std::string>{});
        guitest::SavePng(infoImage, QString("CElemNodeInfoDlg") + c.suffix);
        info->hide();
    }
}

// Each example must hold elements of the type beside it, because the variant is passed to the
// factory as given and element 1 is used for all of them.
INSTANTIATE_TEST_SUITE_P(
    Types, AssemblyVariantTest,
    ::testing::Values(AssemblyVariantCase{"placa", ElementVariant::Tri3, ""},
                      AssemblyVariantCase{"tri6_generacion", ElementVariant::Tri6, "Tri6"},
                      AssemblyVariantCase{"qu4_flujos", ElementVariant::Qu4, "Qu4"},
                      AssemblyVariantCase{"qu8_flujo_lateral", ElementVariant::Qu8, "Qu8"},
                      AssemblyVariantCase{"qu9_conveccion", ElementVariant::Qu9, "Qu9"}));

}  // namespace
