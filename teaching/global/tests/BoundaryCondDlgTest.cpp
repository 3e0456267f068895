// The boundary-condition dialog and its node-information window on placa, driven through their
// controls inside the modal run, as the document's phase-3 routine hands them the tables.
//
// placa (by hand): two triangles (1, 2, 3) and (1, 3, 4) of the unit square, k = 1.5, nodes 1 and 4
// held at 20, a point flux 5 at node 3. Each triangle has 2A = 1 and Ke = (k / 2) (b b^T + c c^T):
// element 1 gives 0.75 [[1, -1, 0], [-1, 2, -1], [0, -1, 1]], element 2 (nodes 1, 3, 4) gives
// 0.75 [[1, 0, -1], [0, 1, -1], [-1, -1, 2]]. So K* holds 0 exactly at (1, 3), (3, 1), (2, 4), (4, 2) and
// f* = (0, 0, 5, 0). After imposition K has 1 on the diagonal of equations 1 and 4 and 0 elsewhere in
// their rows and columns, and vF = (20, 0 + 0.75 * 20, 5 + 0.75 * 20, 20) = (20, 15, 20, 20).
#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <functional>
#include <set>

#include "GlobalTestSupport.h"
#include "SystemTestSupport.h"
#include "core/FemBase.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TextFit.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/global/BoundaryCondDlg.h"
#include "teaching/global/GlobalDialogs.h"
#include "teaching/global/NodeInfoDlg.h"

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using systemtest::Centre;
using systemtest::PixelAt;

constexpr QRgb kGrey = qRgb(127, 127, 127);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kDarkGreen = qRgb(0, 128, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr int kNoEnd = -100;

class CBoundaryCondDlgTest : public guitest::GuiTest {
protected:
    void Open(int mode, const std::string& name = "placa") {
        // The application object saves its settings when it goes, so the old one goes first.
        document.reset();
        document = std::make_unique<systemtest::OpenDocument>(name, mode);
        ASSERT_TRUE(document->ok);
    }
    CTamberlexDoc& Doc() { return *document->doc; }
    std::unique_ptr<CBoundaryCondDlg> Dialog(int node) {
        return std::make_unique<CBoundaryCondDlg>(Doc().GetProblem(), node, &Doc().KStar, &Doc().vFStar,
                                                  &Doc().mBoundaryState, &Doc().vBoundaryState);
    }
    // Runs the dialog, acting inside the modal run; a run the action does not end is ended with kNoEnd.
    int Run(CBoundaryCondDlg& dlg, const std::function<void(CBoundaryCondDlg&)>& act) {
        guitest::WhenModal([&](QWidget&) {
            guitest::Settle();
            act(dlg);
            if (dlg.isVisible())
                dlg.EndDialog(kNoEnd);
        });
        return dlg.DoModal();
    }
    static bool Ok(CBoundaryCondDlg& dlg) {
        const bool clicked = guitest::ClickControl(dlg, IDOK);
        guitest::Settle();
        return clicked;
    }
    static void Click(CBoundaryCondDlg& dlg, int id) {
        dlg.SendCommand(id);
        guitest::Settle();
    }
    // Both tables as text, to compare whole states.
    std::string Tables() {
        std::string text;
        const int n = Doc().GetProblem()->nEquations;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) text += std::to_string(Doc().mBoundaryState(i, j)) + " ";
            text += "| " + std::to_string(Doc().vBoundaryState(i)) + "\n";
        }
        return text;
    }
    QRgb CellPixel(CBoundaryCondDlg& dlg, int i, int j) {
        return PixelAt(dlg, Centre(dlg.Grid().Cell(i, j)));
    }
    QRgb EntryPixel(CBoundaryCondDlg& dlg, int i) {
        return PixelAt(dlg, Centre(dlg.Grid().Entry(dlg.Grid().ColumnAreaF(), i)));
    }
    static QPoint RowPoint(const CBoundaryCondDlg& dlg, int row) { return Centre(dlg.Grid().Cell(row, row)); }

    std::unique_ptr<systemtest::OpenDocument> document;
};

TEST_F(CBoundaryCondDlgTest, OpeningShowsTheNonZerosOfTheAssembledSystemInGrey) {
    Open(0);
    // The condition tables as the document prepared them from K* and f*.
    const std::set<std::pair<int, int>> zeros = {{1, 3}, {3, 1}, {2, 4}, {4, 2}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            EXPECT_EQ(Doc().mBoundaryState(i, j), zeros.count({i, j}) ? 0 : 3) << i << "," << j;
    const int vector[] = {0, 0, 3, 0};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Doc().vBoundaryState(i), vector[i - 1]) << i;
    const auto dlg = Dialog(1);
    Run(*dlg, [&](CBoundaryCondDlg& d) {
        const QRgb background = PixelAt(d, {3, 3});
        EXPECT_EQ(CellPixel(d, 1, 1), kGrey);
        EXPECT_EQ(CellPixel(d, 2, 3), kGrey);
        EXPECT_EQ(CellPixel(d, 1, 3), background);
        EXPECT_EQ(EntryPixel(d, 3), kGrey);
        EXPECT_EQ(EntryPixel(d, 1), background);
        EXPECT_EQ(d.GetWindowText(), "Condiciones de contorno - Nodo 1");
        EXPECT_EQ(d.GetDlgItemText(CBoundaryCondDlg::kIdLabel), "Numeración global: 1");
        EXPECT_EQ(systemtest::PaintedTexts(d), std::vector<std::string>{});
    });
}

struct ExampleCase {
    int node;
    int equation;
    friend void PrintTo(const ExampleCase& c, std::ostream* os) { *os << "node " << c.node; }
};

class CBoundaryCondDlgExampleTest : public CBoundaryCondDlgTest,
                                    public ::testing::WithParamInterface<ExampleCase> {};

TEST_P(CBoundaryCondDlgExampleTest, TwoPressesEliminateTheNodesEquationAndAccept) {
    Open(0);
    const int e = GetParam().equation;
    const std::string before = Tables();
    const auto dlg = Dialog(GetParam().node);
    int presses = 0;
    const int result = Run(*dlg, [&](CBoundaryCondDlg& d) {
        EXPECT_FALSE(d.GetDlgItem(CBoundaryCondDlg::kIdMagnifier)->isEnabled());
        EXPECT_EQ(d.CursorRow(), 1);
        ++presses;
        Ok(d);
        EXPECT_EQ(d.CursorRow(), e);
        EXPECT_TRUE(d.Finished());
        // The eliminated row and column: dark green diagonal and f entry, green elsewhere.
        EXPECT_EQ(CellPixel(d, e, e), kDarkGreen);
        EXPECT_EQ(EntryPixel(d, e), kDarkGreen);
        for (int k = 1; k <= 4; ++k)
            if (k != e) {
                EXPECT_EQ(CellPixel(d, e, k), kGreen) << k;
                EXPECT_EQ(CellPixel(d, k, e), kGreen) << k;
            }
        guitest::SavePng(guitest::Render(d), QString("CBoundaryCondDlg-example-%1").arg(GetParam().node));
        while (d.isVisible() && presses < 5) {
            ++presses;
            Ok(d);
        }
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(presses, 2);
    // Committed: 2 on the diagonal and the f entry, 1 in the rest of the row and column, all else as before.
    std::string expected;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const int code = (i == e && j == e) ? 2 : (i == e || j == e) ? 1 : Doc().mBoundaryState(i, j);
            expected += std::to_string(code) + " ";
        }
        expected += "| " + std::to_string(i == e ? 2 : Doc().vBoundaryState(i)) + "\n";
    }
    EXPECT_EQ(Tables(), expected);
    EXPECT_NE(Tables(), before);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            if (i != e && j != e) {
                EXPECT_NE(Doc().mBoundaryState(i, j), 1);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Nodes, CBoundaryCondDlgExampleTest,
                         ::testing::Values(ExampleCase{1, 1}, ExampleCase{4, 4}));

TEST_F(CBoundaryCondDlgTest, NodeWithoutPrescriptionIsRefusedByThePhaseRoutine) {
    Open(0);
    teaching::RegisterGlobalDialogs();
    EXPECT_EQ(Dialog(2)->FindNodeEntry(), 0);
    EXPECT_EQ(Dialog(1)->FindNodeEntry(), 1);
    EXPECT_EQ(Dialog(4)->FindNodeEntry(), 2);
    guitest::ModalAnswerer dialogs([](QWidget& modal) { modal.close(); });
    Doc().DoBoundaryConditions(2);
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"Atención:\n\nEl nodo 2 no está prescrito\nSel.leccione otro nodo"});
}

TEST_F(CBoundaryCondDlgTest, ExerciseModeMovesTheCursorAlongTheDiagonalAndEliminatesWithTheMagnifier) {
    Open(1);
    const auto dlg = Dialog(4);
    systemtest::BeepCounter beeps;
    const int result = Run(*dlg, [&](CBoundaryCondDlg& d) {
        EXPECT_FALSE(d.GetDlgItem(IDOK)->isEnabled());
        Click(d, CBoundaryCondDlg::kIdMagnifier);  // (1, 1) is not node 4's equation
        EXPECT_EQ(beeps.count, 1);
        EXPECT_EQ(Doc().mBoundaryState(1, 1), 3);
        Click(d, CBoundaryCondDlg::kIdUpLeft);  // already at (1, 1)
        EXPECT_EQ(beeps.count, 2);
        for (int k = 0; k < 3; ++k) Click(d, CBoundaryCondDlg::kIdDownRight);
        EXPECT_EQ(d.CursorRow(), 4);
        EXPECT_EQ(d.GetDlgItemText(CBoundaryCondDlg::kIdLabel), "Numeración global: 4");
        // The white frame runs along the border of cell (4, 4).
        EXPECT_EQ(PixelAt(d, {d.Grid().X(3), Centre(d.Grid().Cell(4, 4)).y()}), qRgb(255, 255, 255));
        Click(d, CBoundaryCondDlg::kIdDownRight);  // already at (4, 4)
        EXPECT_EQ(beeps.count, 3);
        guitest::SavePng(guitest::Render(d), "CBoundaryCondDlg-exercise-cursor");
        boxes.Answer(IDYES);
        Click(d, CBoundaryCondDlg::kIdMagnifier);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(beeps.count, 3);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{platform::LoadString(36)});
    EXPECT_EQ(Doc().mBoundaryState(4, 4), 2);
    EXPECT_EQ(Doc().mBoundaryState(4, 1), 1);
    EXPECT_EQ(Doc().vBoundaryState(4), 2);
}

TEST_F(CBoundaryCondDlgTest, ExerciseOkBeforeEverythingIsEliminatedSaysTheProcessIsUnfinished) {
    Open(1);
    const auto dlg = Dialog(1);
    const int result = Run(*dlg, [&](CBoundaryCondDlg& d) {
        // OK is off until "Auto"; the framework's OK (Enter on the default) still reaches the rule.
        d.SendCommand(IDOK);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{"Proceso inacabado.\nPulse Cancelar si quiere salir"});
    });
    EXPECT_EQ(result, kNoEnd);
}

struct CancelCase {
    int mode;
    std::vector<int> answers;  // to string 66
    int result;
    int questions;
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << "mode " << c.mode; }
};

class CBoundaryCondDlgCancelTest : public CBoundaryCondDlgTest,
                                   public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CBoundaryCondDlgCancelTest, CancelAfterAnEliminationRestoresBothTablesExactly) {
    const CancelCase& c = GetParam();
    Open(c.mode);
    const std::string before = Tables();
    const auto dlg = Dialog(4);
    for (int answer : c.answers) boxes.Answer(answer);
    const int result = Run(*dlg, [&](CBoundaryCondDlg& d) {
        Click(d, CBoundaryCondDlg::kIdAuto);
        EXPECT_EQ(Doc().mBoundaryState(4, 4), 20);
        for (size_t k = 0; k < c.answers.size() && d.isVisible(); ++k) d.SendCommand(IDCANCEL);
        if (c.answers.empty())
            d.SendCommand(IDCANCEL);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(static_cast<int>(boxes.texts().size()), c.questions);
    for (const std::string& text : boxes.texts())
        EXPECT_EQ(text, "Está seguro de que quiere anular el cálculo ?");
    EXPECT_EQ(Tables(), before);
}

INSTANTIATE_TEST_SUITE_P(Modes, CBoundaryCondDlgCancelTest,
                         ::testing::Values(CancelCase{1, {}, IDCANCEL, 0},
                                           CancelCase{0, {IDNO, IDYES}, IDCANCEL, 2}));

TEST_F(CBoundaryCondDlgTest, ExampleOkFindsTheEquationBehindTheCursor) {
    Open(0);
    const auto dlg = Dialog(1);
    int presses = 0;
    const int result = Run(*dlg, [&](CBoundaryCondDlg& d) {
        // A double click on row 4 moves the cursor there; equation 4 is not node 1's, so nothing goes.
        QTest::mouseDClick(&d, Qt::LeftButton, {}, RowPoint(d, 4));
        guitest::Settle();
        EXPECT_EQ(d.CursorRow(), 4);
        EXPECT_EQ(Doc().mBoundaryState(1, 1), 3);
        ++presses;
        Ok(d);
        EXPECT_EQ(Doc().mBoundaryState(1, 1), 20);
        EXPECT_TRUE(d.Finished());
        while (d.isVisible() && presses < 5) {
            ++presses;
            Ok(d);
        }
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(Doc().mBoundaryState(1, 1), 2);
}

class CBoundaryCondDlgZeroDiagonalTest : public CBoundaryCondDlgTest,
                                         public ::testing::WithParamInterface<int> {};

TEST_F(CBoundaryCondDlgTest, ExerciseAutoFindsTheEquationBehindTheCursorAndEnablesOk) {
    Open(1);
    const auto dlg = Dialog(1);
    const int result = Run(*dlg, [&](CBoundaryCondDlg& d) {
        QTest::mouseClick(&d, Qt::LeftButton, {}, RowPoint(d, 4));
        guitest::Settle();
        EXPECT_EQ(d.CursorRow(), 4);
        EXPECT_EQ(d.GetDlgItemText(CBoundaryCondDlg::kIdLabel), "Numeración global: 4");
        Click(d, CBoundaryCondDlg::kIdAuto);
        EXPECT_EQ(Doc().mBoundaryState(1, 1), 20);
        EXPECT_TRUE(d.AllEliminated());
        EXPECT_FALSE(d.GetDlgItem(CBoundaryCondDlg::kIdAuto)->isEnabled());
        EXPECT_TRUE(Ok(d));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(boxes.texts().empty());
}

// A prescribed equation whose diagonal is zero (no imposed 1.0, as in a matrix never assembled)
// is eliminated once: its code 10 marks it done, so Auto and example mode's OK end.
TEST_P(CBoundaryCondDlgZeroDiagonalTest, AnEquationWithAZeroDiagonalIsEliminatedOnce) {
    Open(GetParam());
    Doc().GetProblem()->K(1, 1) = 0.0;
    const auto dlg = Dialog(1);
    const int result = Run(*dlg, [&](CBoundaryCondDlg& d) {
        if (GetParam() == 1) {
            Click(d, CBoundaryCondDlg::kIdAuto);
        } else {
            EXPECT_TRUE(Ok(d));
        }
        EXPECT_EQ(Doc().mBoundaryState(1, 1), 10);
        EXPECT_TRUE(d.AllEliminated());
        EXPECT_FALSE(d.CanEliminate(1));
        EXPECT_TRUE(Ok(d));
        if (GetParam() == 0) {
            EXPECT_TRUE(Ok(d));  // the check mark's press accepts
        }
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Doc().mBoundaryState(1, 1), 1);
}
INSTANTIATE_TEST_SUITE_P(BothModes, CBoundaryCondDlgZeroDiagonalTest, ::testing::Values(0, 1));

// "Auto" holds the student for no time: it eliminates everything inside its own click, takes no timer
// and waits on no clock, so the Ok pressed right after it (in example mode the press that shows the
// check mark, then the one that accepts) ends the dialog at once. Time is the test's clock, which any
// wait of the program would have to move.
class CBoundaryCondDlgAutoTest : public CBoundaryCondDlgTest, public ::testing::WithParamInterface<int> {};
TEST_P(CBoundaryCondDlgAutoTest, OkRightAfterAutoEndsTheDialogAtOnce) {
    Open(GetParam(), "qu8_flujo_lateral");
    platform::ManualClock clock;
    const auto dlg = Dialog(1);
    unsigned okPressed = 0;
    const int result = Run(*dlg, [&](CBoundaryCondDlg& d) {
        const unsigned before = clock.TickCount();
        EXPECT_TRUE(guitest::ClickControl(d, CBoundaryCondDlg::kIdAuto));
        EXPECT_EQ(clock.TickCount(), before);
        EXPECT_EQ(clock.PendingTimers(), 0);
        EXPECT_TRUE(d.AllEliminated());
        if (GetParam() == 0) {
            EXPECT_TRUE(Ok(d));
            EXPECT_TRUE(d.Finished());
        }
        okPressed = clock.TickCount();
        EXPECT_TRUE(Ok(d));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_LE(clock.TickCount() - okPressed, 150u);
    EXPECT_EQ(clock.Slept(), 0u);
    EXPECT_EQ(Doc().mBoundaryState(1, 1), CBoundaryCondDlg::kAcceptedNonZero);
}
INSTANTIATE_TEST_SUITE_P(BothModes, CBoundaryCondDlgAutoTest, ::testing::Values(0, 1));

TEST_F(CBoundaryCondDlgTest, SecondRunAfterAcceptanceHasNothingLeftToEliminate) {
    Open(1);
    {
        const auto first = Dialog(1);
        ASSERT_EQ(Run(*first,
                      [&](CBoundaryCondDlg& d) {
                          Click(d, CBoundaryCondDlg::kIdAuto);
                          Ok(d);
                      }),
                  IDOK);
    }
    ASSERT_EQ(Doc().mBoundaryState(1, 1), 2);
    const std::string accepted = Tables();
    systemtest::BeepCounter beeps;
    const auto again = Dialog(1);
    Run(*again, [&](CBoundaryCondDlg& d) {
        EXPECT_TRUE(d.AllEliminated());
        // The earlier elimination shows in purple and magenta.
        EXPECT_EQ(CellPixel(d, 1, 1), qRgb(128, 0, 128));
        EXPECT_EQ(CellPixel(d, 1, 2), qRgb(255, 0, 255));
        Click(d, CBoundaryCondDlg::kIdMagnifier);
        EXPECT_EQ(beeps.count, 1);
        guitest::SavePng(guitest::Render(d), "CBoundaryCondDlg-second-run");
    });
    EXPECT_EQ(Tables(), accepted);

    // In example mode the first OK already shows the check mark (the session's mode, as the welcome
    // dialog sets it).
    document->app.Config.Resolucio = 0;
    const auto example = Dialog(1);
    int presses = 0;
    EXPECT_EQ(Run(*example,
                  [&](CBoundaryCondDlg& d) {
                      ++presses;
                      Ok(d);
                      EXPECT_TRUE(d.Finished());
                      EXPECT_EQ(Tables(), accepted);
                      ++presses;
                      Ok(d);
                  }),
              IDOK);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(Tables(), accepted);
}

struct BandCase {
    const char* example;
    int node;
    bool outline;
    friend void PrintTo(const BandCase& c, std::ostream* os) { *os << c.example; }
};

class CBoundaryCondDlgBandTest : public CBoundaryCondDlgTest,
                                 public ::testing::WithParamInterface<BandCase> {};

TEST_P(CBoundaryCondDlgBandTest, RedOutlineOnlyWhenTheBandIsNarrowerThanTheSystem) {
    Open(1, GetParam().example);
    const auto dlg = Dialog(GetParam().node);
    Run(*dlg, [&](CBoundaryCondDlg& d) {
        const GlobalSystemGrid& grid = d.Grid();
        // The outline's first step runs down x_M between y_0 and y_1.
        const QRgb step = PixelAt(d, {grid.X(grid.M()), (grid.Y(0) + grid.Y(1)) / 2});
        EXPECT_EQ(step == kRed, GetParam().outline);
        const QImage image = d.SurfaceImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == kRed;
        EXPECT_EQ(red > 0, GetParam().outline);
        guitest::SavePng(guitest::Render(d), QString("CBoundaryCondDlg-%1").arg(GetParam().example));
    });
}

// tri3_temperaturas: 12 equations, largest node difference in one element 5, so M = 6.
INSTANTIATE_TEST_SUITE_P(Examples, CBoundaryCondDlgBandTest,
                         ::testing::Values(BandCase{"placa", 1, false},
                                           BandCase{"tri3_temperaturas", 1, true}));

TEST_F(CBoundaryCondDlgTest, PhaseRoutineRunsTheDialogAndRecordsEachAcceptedNode) {
    Open(0);
    teaching::RegisterGlobalDialogs();
    std::vector<std::string> classes;
    guitest::ModalAnswerer answerer([&](QWidget& modal) {
        auto* dlg = qobject_cast<CBoundaryCondDlg*>(&modal);
        ASSERT_NE(dlg, nullptr);
        classes.push_back(dlg->ClassName());
        for (int k = 0; k < 3 && dlg->isVisible(); ++k) Ok(*dlg);
    });
    boxes.Answer(IDCANCEL);  // string 72: stay in the phase
    Doc().DoBoundaryConditions(1);
    EXPECT_TRUE(Doc().GetFlow()->IsNodeConditionDone(1));
    EXPECT_FALSE(Doc().GetFlow()->IsNodeConditionDone(2));
    EXPECT_TRUE(boxes.texts().empty());
    Doc().DoBoundaryConditions(4);
    EXPECT_TRUE(Doc().GetFlow()->IsNodeConditionDone(2));
    EXPECT_EQ(classes, (std::vector<std::string>{"CBoundaryCondDlg", "CBoundaryCondDlg"}));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{platform::LoadString(72)});
    EXPECT_EQ(Doc().mBoundaryState(1, 1), 2);
    EXPECT_EQ(Doc().mBoundaryState(4, 4), 2);
    // Asked again: string 73, and No keeps what was recorded without opening the dialog.
    boxes.Clear();
    boxes.Answer(IDNO);
    Doc().DoBoundaryConditions(1);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{platform::LoadString(73)});
    EXPECT_EQ(answerer.count(), 2);
}

TEST_F(CBoundaryCondDlgTest, LargeGridOpensEliminatesWithAutoAndPaints) {
    // 100 x 100 QU4 elements: 10,201 equations, node 1 held at 0 on the edge x = 0; its neighbours in
    // one element are nodes 2, 102 and 103, so the band holds 103 diagonals.
    const std::string grid = globaltest::WriteQu4Grid(100);
    Open(1, grid);
    std::remove(grid.c_str());
    ASSERT_EQ(Doc().GetProblem()->nEquations, 10201);
    const auto dlg = Dialog(1);
    ASSERT_EQ(dlg->FindNodeEntry(), 1);
    const int result = Run(*dlg, [&](CBoundaryCondDlg& d) {
        EXPECT_EQ(d.Grid().M(), 103);
        Click(d, CBoundaryCondDlg::kIdAuto);
        EXPECT_TRUE(d.AllEliminated());
        // Equation 1 after imposition: 1 on the diagonal (dark green), prescribed value 0 in f (green).
        EXPECT_EQ(Doc().mBoundaryState(1, 1), 20);
        EXPECT_EQ(Doc().mBoundaryState(1, 5000), 10);
        EXPECT_EQ(Doc().mBoundaryState(5000, 1), 10);
        EXPECT_EQ(Doc().vBoundaryState(1), 10);
        EXPECT_EQ(Doc().mBoundaryState(2, 2), 3);
        guitest::SavePng(guitest::Render(d), "CBoundaryCondDlg-grid100");
        Ok(d);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Doc().mBoundaryState(1, 10201), 1);
}

TEST_F(CBoundaryCondDlgTest, RenderedInBothModes) {
    for (int mode : {0, 1}) {
        Open(mode);
        const auto dlg = Dialog(1);
        Run(*dlg, [&](CBoundaryCondDlg& d) {
            if (mode == 1)
                QTest::mouseClick(&d, Qt::LeftButton, {}, RowPoint(d, 2));
            else
                Ok(d);
            const QImage image = guitest::Render(d);
            EXPECT_EQ(image.size(), QSize(509, 354));
            guitest::SavePng(image, mode == 0 ? "CBoundaryCondDlg" : "CBoundaryCondDlg-exercise");
            // Example mode disables two arrows of the pad: they must not look usable.
            EXPECT_EQ(teachingtest::LayoutFaults(d, "CBoundaryCondDlg"), std::vector<std::string>{}) << mode;
        });
    }
}

// --- Node-information window ----------------------------------------------------------------------

using CNodeInfoDlgTest = CBoundaryCondDlgTest;

TEST_F(CNodeInfoDlgTest, NumShowsOneWindowThatCancelHidesAndNumShowsAgain) {
    Open(1);
    const auto dlg = Dialog(1);
    Run(*dlg, [&](CBoundaryCondDlg& d) {
        CNodeInfoDlg* info = d.NodeInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->isVisible());
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(guitest::ClickControl(d, CBoundaryCondDlg::kIdNodeInfo));
            guitest::Settle();
            EXPECT_TRUE(info->isVisible());
            EXPECT_EQ(d.NodeInfo(), info);
            EXPECT_EQ(info->GetWindowText(), "Numeración global - Nodo 1");
            EXPECT_EQ(info->GetDlgItemText(CNodeInfoDlg::kIdNodeNumber), "1");
            if (round == 0) {
                const QImage image = guitest::Render(*info);
                EXPECT_EQ(image.height(), 67);
                EXPECT_EQ(guitest::TitleThatDoesNotFit(*info), "");
                guitest::SavePng(image, "CNodeInfoDlg");
                EXPECT_TRUE(guitest::ClickControl(*info, IDCANCEL));
            } else {
                QTest::keyClick(info, Qt::Key_Escape);
            }
            guitest::Settle();
            EXPECT_FALSE(info->isVisible());
        }
        d.SendCommand(IDCANCEL);
    });
}

}  // namespace
