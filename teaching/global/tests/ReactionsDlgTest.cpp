// The reactions dialog, driven through its controls.
//
// placa by hand (see BoundaryCondDlgTest.cpp and GlobalSystemDlgTest.cpp): K* has K*(1,1) = 1.5,
// f* = (0, 0, 5, 0), u = (20, 200/9, 220/9, 20), so R = K* u - f* gives
// R1 = 1.5 * 20 - 0.75 * 200/9 - 0.75 * 20 = -5/3 and R4 = -0.75 * 20 - 0.75 * 220/9 + 1.5 * 20 = -10/3,
// and 0 for the free equations 2 and 3.
//
// qu4_todos_prescritos (fixture): the bar 2 x 1 of qu4_flujos without its point fluxes, every node held
// at T = 10 + 20 x, k = 0.5. For a linear field K u equals the boundary integral of N_i k dT/dn: on
// x = 0, k dT/dn = -10 over a side of length 1 shared by nodes 1 and 4 (half each): -5; on x = 2, +5 for
// nodes 3 and 6; nodes 2 and 5 lie on sides where dT/dn = 0. So R = (-5, 0, 5, -5, 0, 5).
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "SystemTestSupport.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/global/GlobalDialogs.h"
#include "teaching/global/NodeInfoDlg.h"
#include "teaching/global/ReactionsDlg.h"

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;
using systemtest::Centre;
using systemtest::PixelAt;
using D = CReactionsDlg;

// The result Run gives a dialog that act left open, so a test expecting IDOK or IDCANCEL also
// checks that the dialog closed by itself.
constexpr int kNoEnd = -100;
constexpr QRgb kBlue = qRgb(0, 0, 255);

// Dialog hands out pointers to the document's problem, K*, f* and reactions, so Open has to come
// first and the document has to outlive the dialogs. The tests keep their dialogs as locals or
// temporaries, which are gone before the fixture's member is destroyed.
class CReactionsDlgTest : public guitest::GuiTest {
protected:
    void Open(int mode, const std::string& name = "placa", bool fixture = false) {
        // Destroys the old document before the next is built; the assignment alone would build the
        // new one first and have two application objects alive together.
        document.reset();
        document = std::make_unique<systemtest::OpenDocument>(name, mode, fixture);
        ASSERT_TRUE(document->ok);
    }
    CTamberlexDoc& Doc() { return *document->doc; }
    std::unique_ptr<D> Dialog(int node) {
        return std::make_unique<D>(Doc().GetProblem(), node, &Doc().KStar, &Doc().vFStar, &Doc().vReactions);
    }
    // The callback is set before DoModal because DoModal returns only when the dialog has ended;
    // act therefore runs while the dialog is modal. Ending a dialog that is still visible keeps a
    // failed test from hanging.
    int Run(D& dlg, const std::function<void(D&)>& act) {
        guitest::WhenModal([&](QWidget&) {
            guitest::Settle();
            act(dlg);
            if (dlg.isVisible())
                dlg.EndDialog(kNoEnd);
        });
        return dlg.DoModal();
    }
    static void Press(D& dlg, int id, int times = 1) {
        for (int k = 0; k < times; ++k) dlg.SendCommand(id);
        guitest::Settle();
    }
    // The first press turns the value box on and the second turns it off again, so the box has to
    // be off on entry. Anything but exactly one painted text comes back as a count, such as "(0
    // texts)", which then shows in the failed comparison.
    static std::string BoxText(D& dlg) {
        Press(dlg, D::kIdMagnifier);
        const std::vector<std::string> texts = systemtest::PaintedTexts(dlg);
        Press(dlg, D::kIdMagnifier);
        return texts.size() == 1 ? texts.front() : "(" + std::to_string(texts.size()) + " texts)";
    }
    // Moves the cursor to (column, row) with the pad from wherever it is.
    static void GoTo(D& dlg, int column, int row) {
        while (dlg.CursorColumn() < column) Press(dlg, D::kIdRight);
        while (dlg.CursorColumn() > column) Press(dlg, D::kIdLeft);
        while (dlg.CursorRow() < row) Press(dlg, D::kIdDown);
        while (dlg.CursorRow() > row) Press(dlg, D::kIdUp);
    }

    std::unique_ptr<systemtest::OpenDocument> document;
};

TEST_F(CReactionsDlgTest, ExampleModeFramesTheReactionThenShowsTheCheckMarkThenAccepts) {
    Open(0);
    const auto dlg = Dialog(1);
    int presses = 0;
    const int result = Run(*dlg, [&](D& d) {
        EXPECT_EQ(d.GetWindowText(), "Cálculo de reacciones - Nodo 1");
        EXPECT_EQ(d.ReactionStep(), 0);
        ++presses;
        EXPECT_TRUE(guitest::ClickControl(d, IDOK));
        EXPECT_EQ(d.ReactionStep(), 1);
        // The blue frame runs round row 1 across the four areas.
        const PixelRect marker = d.MarkerRect();
        // R is the leftmost area and f the rightmost, so their outer edges bound the frame, which
        // lies one pixel further out on each side.
        EXPECT_EQ(marker.left, d.Grid().ColumnAreaR().left - 1);
        EXPECT_EQ(marker.right, d.Grid().ColumnAreaF().right + 1);
        EXPECT_EQ(PixelAt(d, {marker.left, (marker.top + marker.bottom) / 2}), kBlue);
        guitest::SavePng(guitest::Render(d), "CReactionsDlg-marker");
        ++presses;
        EXPECT_TRUE(guitest::ClickControl(d, IDOK));
        EXPECT_TRUE(d.Finished());
        EXPECT_TRUE(d.MarkerRect().IsEmpty());
        // The third press is expected to close the dialog and end the loop; the limit of 6 only
        // stops the test if the dialog stays open.
        while (d.isVisible() && presses < 6) {
            ++presses;
            guitest::ClickControl(d, IDOK);
        }
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(presses, 3);
}

TEST_F(CReactionsDlgTest, ValueBoxesReadRKStarUAndFStar) {
    Open(1);
    const auto dlg = Dialog(1);
    Run(*dlg, [&](D& d) {
        // The cursor opens on cell (1,1), so no move is needed here. The box texts carry six
        // significant digits: -5/3 reads -1.66667 and 200/9 reads 22.2222.
        EXPECT_EQ(BoxText(d), "K (1,1): 1.5");
        EXPECT_EQ(d.GetDlgItemText(D::kIdLabel), "Grados de libertad: 1, 1");
        GoTo(d, 0, 1);
        EXPECT_EQ(BoxText(d), "R (1): -1.66667");
        EXPECT_EQ(d.GetDlgItemText(D::kIdLabel), "Grados de libertad: 1");
        Press(d, D::kIdMagnifier);
        // An R box starts at the R column's left edge.
        EXPECT_EQ(d.CursorRect().left, d.Grid().ColumnAreaR().left);
        // Turns the box off again, since BoxText starts from a dialog without one.
        Press(d, D::kIdMagnifier);
        // placa has four equations, so column 0 is R, columns 1 to 4 are K*, 5 is u and 6 is f.
        GoTo(d, 4 + 1, 2);
        EXPECT_EQ(BoxText(d), "u (2): 22.2222");
        GoTo(d, 4 + 2, 3);
        EXPECT_EQ(BoxText(d), "f (3): 5");
        GoTo(d, 0, 4);
        EXPECT_EQ(BoxText(d), "R (4): -3.33333");
        GoTo(d, 2, 2);
        EXPECT_EQ(BoxText(d), "K (2,2): 1.5");
        guitest::SavePng(guitest::Render(d), "CReactionsDlg-exercise");
        d.SendCommand(IDCANCEL);
    });
}

TEST_F(CReactionsDlgTest, LeftArrowReachesTheRColumnAndNoFurther) {
    Open(1);
    const auto dlg = Dialog(1);
    systemtest::BeepCounter beeps;
    Run(*dlg, [&](D& d) {
        // From column 1 the first press reaches R silently and the second is refused with a beep;
        // Up from row 1 is refused too and brings the count to 2.
        Press(d, D::kIdLeft);
        EXPECT_EQ(d.CursorColumn(), 0);
        EXPECT_EQ(beeps.count, 0);
        Press(d, D::kIdLeft);
        EXPECT_EQ(d.CursorColumn(), 0);
        EXPECT_EQ(beeps.count, 1);
        Press(d, D::kIdUp);
        EXPECT_EQ(beeps.count, 2);
        // A click on the R column's entry of row 3.
        QTest::mouseClick(&d, Qt::LeftButton, {}, Centre(d.Grid().Entry(d.Grid().ColumnAreaR(), 3)));
        guitest::Settle();
        EXPECT_EQ(d.CursorColumn(), 0);
        EXPECT_EQ(d.CursorRow(), 3);
        d.SendCommand(IDCANCEL);
    });
}

TEST_F(CReactionsDlgTest, FormulaReplacesTheGridAndFreezesThePadAndTheMouse) {
    Open(0);
    const auto dlg = Dialog(1);
    Run(*dlg, [&](D& d) {
        // Moves the cursor to (2,2), so that a click on cell (1,1) would visibly move it if the
        // mouse were still live.
        Press(d, D::kIdDownRight);
        const QPoint cell = Centre(d.Grid().Cell(1, 1));
        // A deep copy, because the dialog paints its surface again for the formula; the grid that
        // returns at the end has to match this picture pixel for pixel.
        const QImage grid = d.SurfaceImage().copy();
        EXPECT_TRUE(guitest::ClickControl(d, D::kIdFormula));
        guitest::Settle();
        for (int id : D::kPadIds) EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
        EXPECT_EQ(d.GetDlgItemText(D::kIdLabel), "");
        QTest::mouseClick(&d, Qt::LeftButton, {}, cell);
        QTest::mouseDClick(&d, Qt::LeftButton, {}, cell);
        guitest::Settle();
        EXPECT_EQ(d.CursorColumn(), 2);
        EXPECT_EQ(d.CursorRow(), 2);
        EXPECT_FALSE(d.ValueBoxMode());
        EXPECT_TRUE(systemtest::PaintedTexts(d).empty());
        const QImage shot = guitest::Render(d);
        EXPECT_EQ(shot.size(), QSize(509, 354));
        guitest::SavePng(shot, "CReactionsDlg-formula");
        EXPECT_TRUE(guitest::ClickControl(d, D::kIdFormula));
        guitest::Settle();
        for (int id : D::kPadIds) EXPECT_TRUE(d.GetDlgItem(id)->isEnabled()) << id;
        EXPECT_EQ(d.GetDlgItemText(D::kIdLabel), "Grados de libertad: 2, 2");
        // Called for the paint it causes, with the texts dropped: the surface has to hold the grid
        // again before it is compared.
        systemtest::PaintedTexts(d);
        EXPECT_EQ(d.SurfaceImage(), grid);
        // Ends the dialog directly, because Cancel in example mode would first ask for
        // confirmation.
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(CReactionsDlgTest, FormulaPictureHasItsSizeAndInk) {
    teaching::RegisterGlobalDialogs();
    const QImage picture = platform::LoadBitmap(D::kFormulaPicture);
    ASSERT_EQ(picture.size(), QSize(453, 315));
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 128;
    // The size check alone would pass a blank picture; more than 500 pixels with a grey value
    // below 128 show that something is drawn on it.
    EXPECT_GT(dark, 500);
    guitest::SavePng(picture, "278");
}

struct FixtureCase {
    int node;
    int oksToTheCheckMark;  // presses until the check mark shows
    std::string box;        // the R box of the node's row
    friend void PrintTo(const FixtureCase& c, std::ostream* os) { *os << "node " << c.node; }
};

// WithParamInterface adds only the parameter, so the helpers of the existing fixture stay usable;
// TestWithParam would bring in a second Test base.
class CReactionsDlgFixtureTest : public CReactionsDlgTest,
                                 public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(CReactionsDlgFixtureTest, EveryNodeHeldShowsItsOwnReaction) {
    Open(0, "qu4_todos_prescritos", true);
    const FixtureCase& c = GetParam();
    const auto dlg = Dialog(c.node);
    int presses = 0;
    const int result = Run(*dlg, [&](D& d) {
        GoTo(d, 0, c.node);
        EXPECT_EQ(BoxText(d), c.box);
        // For node 3 the first OK sets the step to 3 at once, without passing rows 1 and 2, and
        // the second shows the check mark: 2 presses. Node 2, whose reaction is 0, has the check
        // mark after the first. The limit of 8 ends the loop if it never shows.
        while (!d.Finished() && presses < 8) {
            ++presses;
            guitest::ClickControl(d, IDOK);
            if (!d.Finished()) {
                EXPECT_EQ(d.ReactionStep(), c.node);
            }
        }
        EXPECT_TRUE(d.MarkerRect().IsEmpty());
        // This OK closes the dialog and is not counted in presses.
        guitest::ClickControl(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(presses, c.oksToTheCheckMark);
}

INSTANTIATE_TEST_SUITE_P(Nodes, CReactionsDlgFixtureTest,
                         ::testing::Values(FixtureCase{2, 1, "R (2): 0"}, FixtureCase{3, 2, "R (3): 5"},
                                           FixtureCase{4, 2, "R (4): -5"}));

// One mode with the replies queued for the message boxes and the number of questions expected
// before the dialog closes.
struct CancelCase {
    int mode;
    std::vector<int> answers;
    int questions;
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << "mode " << c.mode; }
};

class CReactionsDlgCancelTest : public CReactionsDlgTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CReactionsDlgCancelTest, CancelLeavesAtOnceInExerciseModeAndAsksInExampleMode) {
    const CancelCase& c = GetParam();
    Open(c.mode);
    const auto dlg = Dialog(4);
    for (int answer : c.answers) boxes.Answer(answer);
    const int result = Run(*dlg, [&](D& d) {
        EXPECT_EQ(d.GetDlgItem(IDOK)->isEnabled(), c.mode == 0);
        // In exercise mode the first click closes the dialog. In example mode the first is
        // answered No and the dialog stays, and the second is answered Yes and closes it, so a
        // third click happens only on failure.
        for (int k = 0; k < 3 && d.isVisible(); ++k) guitest::ClickControl(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(static_cast<int>(boxes.texts().size()), c.questions);
    for (const std::string& text : boxes.texts()) EXPECT_EQ(text, platform::LoadString(87));
}

INSTANTIATE_TEST_SUITE_P(Modes, CReactionsDlgCancelTest,
                         ::testing::Values(CancelCase{1, {}, 0}, CancelCase{0, {IDNO, IDYES}, 2}));

TEST_F(CReactionsDlgTest, NumShowsTheNodeInformationWindow) {
    Open(1);
    const auto dlg = Dialog(4);
    Run(*dlg, [&](D& d) {
        EXPECT_TRUE(guitest::ClickControl(d, D::kIdNodeInfo));
        guitest::Settle();
        // A failure here leaves only the lambda, before the window's texts are read; Run then
        // closes the dialog.
        ASSERT_TRUE(d.NodeInfo()->isVisible());
        EXPECT_EQ(d.NodeInfo()->GetWindowText(), "Numeración global - Nodo 4");
        EXPECT_EQ(d.NodeInfo()->GetDlgItemText(CNodeInfoDlg::kIdNodeNumber), "4");
        d.SendCommand(IDCANCEL);
    });
}

TEST_F(CReactionsDlgTest, PhaseSixRoutineRunsTheDialogAndRecordsTheNode) {
    Open(0);
    teaching::RegisterGlobalDialogs();
    // Node 2 of placa is free, so it has no entry, and DoReactions below refuses it with a message
    // instead of opening the dialog.
    EXPECT_EQ(Dialog(2)->FindNodeEntry(), 0);
    guitest::ModalAnswerer answerer([&](QWidget& modal) {
        auto* dlg = qobject_cast<D*>(&modal);
        ASSERT_NE(dlg, nullptr);
        // Three presses are enough for a held node of placa: the frame, the check mark and the
        // close.
        for (int k = 0; k < 4 && dlg->isVisible(); ++k) guitest::ClickControl(*dlg, IDOK);
    });
    Doc().DoReactions(2);
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"Atención:\n\nEl nodo 2 no está prescrito\nSel.leccione otro nodo"});
    // Drops the refusal of node 2, so that the last comparison sees only the texts of the two runs
    // that follow.
    boxes.Clear();
    boxes.Answer(IDCANCEL);  // string 133: stay
    Doc().DoReactions(1);
    Doc().DoReactions(4);
    EXPECT_EQ(answerer.count(), 2);
    // The argument counts the held nodes and is not a node number: placa holds nodes 1 and 4, so
    // the run for node 4 is recorded under entry 2.
    EXPECT_TRUE(Doc().GetFlow()->IsNodeReactionDone(1));
    EXPECT_TRUE(Doc().GetFlow()->IsNodeReactionDone(2));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{platform::LoadString(133)});
}

TEST_F(CReactionsDlgTest, RenderedInExampleMode) {
    Open(0);
    const auto dlg = Dialog(1);
    Run(*dlg, [&](D& d) {
        const QImage shot = guitest::Render(d);
        EXPECT_EQ(shot.size(), QSize(509, 354));
        guitest::SavePng(shot, "CReactionsDlg");
        EXPECT_EQ(teachingtest::LayoutFaults(d, "CReactionsDlg"), std::vector<std::string>{});
        // "Fórmula" ticked disables the arrows: they turn grey.
        EXPECT_TRUE(guitest::ClickControl(d, D::kIdFormula));
        // The image is not kept; the call makes the dialog paint with the formula shown before its
        // layout is checked.
        guitest::Render(d);
        EXPECT_EQ(teachingtest::LayoutFaults(d, "CReactionsDlg-formula"), std::vector<std::string>{});
        d.EndDialog(IDCANCEL);
    });
}

}  // namespace
