// The load-kind chooser and the loaded-side chooser of phase 2, driven through their controls.
//
// Fixtures: placa (element 1 carries the point flux 5 at node 3), tri3_cargas (one triangle with a
// point flux, heat generation and two loaded sides: side 1 nodes 1, 2 and side 2 nodes 2, 3) and
// qu4_cuatro_lados (a unit square loaded on all four sides).
#include <gtest/gtest.h>

#include <array>

#include "LoadTestSupport.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "shell/model/CalcFlow.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/element/LoadTypeDlg.h"
#include "teaching/element/LoadedSideDlg.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;

// Shared fixture for both choosers. It registers the element dialogs, counts beeps through a hook
// and selects the working mode through the setting the dialogs run under. The tests then build a
// work list, open a chooser on it and check the end code, the controls and what the chooser left
// behind.
class LoadChooserTest : public guitest::GuiTest {
protected:
    // Runs again for each test, so registering the dialogs has to tolerate repetition. The hook
    // captures this and counts beeps in place of the previous one.
    LoadChooserTest() {
        teaching::RegisterElementDialogs();
        previousBeep_ = platform::SetBeepHook([this](unsigned) { ++beeps; });
    }
    // The installed hook points into this fixture, so it has to be removed before the object goes
    // away; otherwise a later beep would write to a destroyed counter.
    ~LoadChooserTest() override { platform::SetBeepHook(previousBeep_); }
    // 0 is example mode and 1 is exercise mode. The tests call this before they construct a
    // dialog.
    void SetMode(int mode) { settings.SetInt("Resolucio", mode); }

    int beeps = 0;

private:
    platform::BeepHook previousBeep_;
};

// --- Load-kind chooser -----------------------------------------------------------------------------

using CLoadTypeDlgTest = LoadChooserTest;

// Marks just the given kinds as pending. Pending sides are a separate matter: tests that need them
// call SetSubItem themselves.
CLoadWorkList Pending(std::initializer_list<int> kinds) {
    CLoadWorkList list(4, 2);
    for (int k : kinds) list.SetKind(k, 1);
    return list;
}

// Enabled state of the three load buttons in the order of kinds 1, 2, 4: with only kind 1 pending
// in example mode the result is {true, false, false}.
std::array<bool, 3> LoadButtons(CLoadTypeDlg& dlg) {
    return {dlg.GetDlgItem(308)->isEnabled(), dlg.GetDlgItem(315)->isEnabled(),
            dlg.GetDlgItem(328)->isEnabled()};
}

// The typed lookup is needed to read nBitmapId, which tells the two faces of the button apart; the
// control must exist, since the pointer is dereferenced unchecked.
CImageButton& AssembleButton(CLoadTypeDlg& dlg) {
    return *dlg.DlgItem<CImageButton>(CLoadTypeDlg::kIdAssemble);
}

TEST_F(CLoadTypeDlgTest, ExampleModeShowsOkWhilePendingAndLeadsToThePendingKind) {
    SetMode(0);
    CLoadWorkList list = Pending({1});
    CLoadTypeDlg dlg(&list);
    // The callback is set up before DoModal because DoModal does not return until the dialog ends;
    // whatever acts on the open dialog has to be waiting already.
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(LoadButtons(dlg), (std::array<bool, 3>{true, false, false}));
        EXPECT_EQ(AssembleButton(dlg).nBitmapId, teaching::kBmpNextStep);
        EXPECT_EQ(dlg.GetDlgItemText(CLoadTypeDlg::kIdAssemble), "Ok");
        EXPECT_EQ(dlg.ContentsRect().size(), QSize(372, 205));
        EXPECT_EQ(teachingtest::LayoutFaults(dlg, "CLoadTypeDlg"), std::vector<std::string>{});
        guitest::SavePng(guitest::Render(dlg), "CLoadTypeDlg");
        guitest::ClickControl(dlg, CLoadTypeDlg::kIdAssemble);
    });
    EXPECT_EQ(dlg.DoModal(), 308);

    // Clearing the kind imitates a finished load dialog. A second chooser on the same list then
    // has nothing pending, so the same button assembles and ends with 129.
    list.SetKind(1, 0);
    CLoadTypeDlg next(&list);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(AssembleButton(next).nBitmapId, teaching::kBmpAssemble);
        EXPECT_EQ(next.GetDlgItemText(CLoadTypeDlg::kIdAssemble), "Ensamb.");
        guitest::ClickControl(next, CLoadTypeDlg::kIdAssemble);
    });
    EXPECT_EQ(next.DoModal(), 129);
}

// "Ok" walks the pending kinds in the order 1, 2, 4; the sub-item of a side becomes current.
TEST_F(CLoadTypeDlgTest, OkEndsWithEachPendingKindInTurn) {
    SetMode(0);
    // Kind 4 is not set here: pending sub-items alone are enough for the chooser to end with 328.
    CLoadWorkList list(4, 2);
    for (int k : {1, 2}) list.SetKind(k, 1);
    list.SetSubItem(1, 1);
    list.SetSubItem(2, 1);
    // Each pair is the expected end code and what is finished afterwards. Kinds 1 and 2 go first,
    // then 328 comes twice, once per side, and 129 follows when the list is empty.
    const std::pair<int, int> steps[] = {{308, 1}, {315, 2}, {328, 1}, {328, 2}, {129, 0}};
    for (const auto& [code, clear] : steps) {
        CLoadTypeDlg dlg(&list);
        guitest::WhenModal([&](QWidget&) { guitest::ClickControl(dlg, CLoadTypeDlg::kIdAssemble); });
        // A wrong code stops the test, because the later steps depend on the right item having
        // been cleared.
        ASSERT_EQ(dlg.DoModal(), code);
        // For a side, the item cleared is the one the chooser made current, so reaching 129 also
        // proves that it moved from side 1 to side 2.
        if (code == 328)
            list.SetSubItem(list.CurrentSubItem(), 0);
        else if (code != 129)
            list.SetKind(clear, 0);
    }
}

// Auto settles the pending kinds inside the open dialog: the load buttons go dark and assembling
// becomes possible without ending the chooser first.
TEST_F(CLoadTypeDlgTest, ExerciseModeAssemblesOnlyOnceNothingIsPendingOrAfterAuto) {
    SetMode(1);
    CLoadWorkList list = Pending({1, 2});
    CLoadTypeDlg dlg(&list);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_FALSE(dlg.GetDlgItem(CLoadTypeDlg::kIdAssemble)->isEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(teaching::kIdAuto)->isEnabled());
        EXPECT_EQ(LoadButtons(dlg), (std::array<bool, 3>{true, true, false}));
        guitest::ClickControl(dlg, teaching::kIdAuto);
        EXPECT_TRUE(dlg.GetDlgItem(CLoadTypeDlg::kIdAssemble)->isEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(teaching::kIdAuto)->isEnabled());
        EXPECT_EQ(LoadButtons(dlg), (std::array<bool, 3>{false, false, false}));
        guitest::ClickControl(dlg, CLoadTypeDlg::kIdAssemble);
    });
    EXPECT_EQ(dlg.DoModal(), 129);
    // The dialog works on the caller's list through the pointer, so the effect of Auto is still
    // there after it closes.
    EXPECT_FALSE(list.IsKindPending(1));
    EXPECT_FALSE(list.IsKindPending(2));

    // Both load dialogs ended with IDOK: the next chooser may assemble.
    CLoadWorkList done = Pending({});
    CLoadTypeDlg next(&done);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_TRUE(next.GetDlgItem(CLoadTypeDlg::kIdAssemble)->isEnabled());
        EXPECT_FALSE(next.GetDlgItem(teaching::kIdAuto)->isEnabled());
        guitest::ClickControl(next, CLoadTypeDlg::kIdAssemble);
    });
    EXPECT_EQ(next.DoModal(), 129);
}

// One row per focused control: its id, the outcome, and the help context requested, 0 when none
// is.
struct EnterCase {
    int focus;
    int expected;  // end code, or 0: the dialog stays
    unsigned help;
};

// The base fixture is already a gtest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CLoadTypeDlgEnterTest : public CLoadTypeDlgTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(CLoadTypeDlgEnterTest, EnterActsOnTheFocusedControl) {
    SetMode(0);
    unsigned helpAsked = 0;
    // The handler is shared by all template dialogs and refers to a local variable, hence the
    // reset right after DoModal, ahead of the checks.
    platform::TemplateDialog::SetHelpHandler([&](unsigned context) { helpAsked = context; });
    CLoadWorkList list = Pending({1, 2, 4});
    list.SetSubItem(1, 1);
    CLoadTypeDlg dlg(&list);
    int result = -1;
    guitest::WhenModal([&](QWidget&) {
        dlg.GetDlgItem(GetParam().focus)->setFocus();
        guitest::Settle();
        dlg.ActOnFocus();
        guitest::Settle();
        // Controls that do not close the dialog would leave DoModal waiting. The 77 merely ends
        // it; result = 0 records that it had stayed open, and the check below then ignores the
        // code.
        if (dlg.isVisible()) {
            result = 0;
            dlg.EndDialog(77);
        }
    });
    const int code = dlg.DoModal();
    platform::TemplateDialog::SetHelpHandler({});
    EXPECT_EQ(result == 0 ? 0 : code, GetParam().expected);
    EXPECT_EQ(helpAsked, GetParam().help);
}

// With focus on 129 the expected code is 308, not 129: kinds are still pending in example mode, so
// the button leads to the first of them. Help and Auto leave the dialog open, and only Help asks
// for a context.
INSTANTIATE_TEST_SUITE_P(Focus, CLoadTypeDlgEnterTest,
                         ::testing::Values(EnterCase{308, 308, 0}, EnterCase{315, 315, 0},
                                           EnterCase{328, 328, 0}, EnterCase{129, 308, 0},
                                           EnterCase{IDCANCEL, IDCANCEL, 0},
                                           EnterCase{teaching::kIdHelp, 0, 131216},
                                           EnterCase{teaching::kIdAuto, 0, 0}));

// The button and the Escape key must give the same end code, and neither may ask for confirmation
// even though a load is still pending.
TEST_F(CLoadTypeDlgTest, CancelAndEscapeEndWithIdCancel) {
    SetMode(0);
    CLoadWorkList list = Pending({2});
    CLoadTypeDlg dlg(&list);
    guitest::WhenModal([&](QWidget&) { guitest::ClickControl(dlg, IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    CLoadTypeDlg escaped(&list);
    guitest::WhenModal([&](QWidget&) { guitest::PressKey(escaped, Qt::Key_Escape); });
    EXPECT_EQ(escaped.DoModal(), IDCANCEL);
    EXPECT_TRUE(boxes.asked().empty());
}

// --- Loaded-side chooser ---------------------------------------------------------------------------

class CLoadedSideDlgTest : public LoadChooserTest {
protected:
    // Both sides of the triangle start as pending. If the problem fails to open, the fatal
    // assertion keeps the test body from running with a null pointer.
    void SetUp() override {
        problem = loadtest::Open("tri3_cargas", loadtest::Source::CommonFixture);
        ASSERT_TRUE(problem);
        list.SetKind(4, 1);
        list.SetSubItem(1, 1);
        list.SetSubItem(2, 1);
    }
    // Runs the chooser, acting inside; returns its end code.
    int Run(const std::function<void(CLoadedSideDlg&)>& act) {
        CLoadedSideDlg dlg(&list, sides.data(), &chosen, problem.get());
        guitest::WhenModal([&](QWidget&) {
            act(dlg);
            // Closes a dialog that act left open, as after a refused side, so that DoModal
            // returns. Tests of a refusal therefore expect IDCANCEL. It also runs when an ASSERT
            // inside act returns early.
            if (dlg.isVisible())
                guitest::ClickControl(dlg, IDCANCEL);
        });
        return dlg.DoModal();
    }

    std::unique_ptr<FEM_Thermal> problem;
    CLoadWorkList list{4, 2};
    // Numbers of the loaded sides; the trailing zeros produce no rows, so the list shows two.
    std::array<int, 4> sides{1, 2, 0, 0};
    // A value no side can have, which makes an untouched result recognizable.
    int chosen = -5;
};

TEST_F(CLoadedSideDlgTest, ListsEachSideByItsNodesAndAcceptsTheSelectedRow) {
    SetMode(0);
    list.NextPending();  // "Ok" made sub-item 1 current
    const int code = Run([&](CLoadedSideDlg& dlg) {
        ASSERT_EQ(dlg.GetCount(CLoadedSideDlg::kIdList), 2);
        EXPECT_EQ(dlg.GetItemText(CLoadedSideDlg::kIdList, 0), "Lado cargado, Nodos: 1, 2");
        EXPECT_EQ(dlg.GetItemText(CLoadedSideDlg::kIdList, 1), "Lado cargado, Nodos: 2, 3");
        EXPECT_EQ(dlg.GetCurSel(CLoadedSideDlg::kIdList), 0);
        EXPECT_EQ(dlg.ContentsRect().size(), QSize(278, 150));
        EXPECT_EQ(teachingtest::LayoutFaults(dlg, "CLoadedSideDlg"), std::vector<std::string>{});
        guitest::SavePng(guitest::Render(dlg), "CLoadedSideDlg");
        // Rows count from 0 and sides from 1: row 1 is the side with nodes 2, 3, and chosen
        // becomes 2.
        dlg.SetCurSel(CLoadedSideDlg::kIdList, 1);
        guitest::ClickControl(dlg, IDOK);
    });
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(chosen, 2);
}

// The refusal shows a message box and leaves the dialog open with the refused row still selected,
// so the user can pick another.
TEST_F(CLoadedSideDlgTest, ExampleModeRefusesAComputedSideAndKeepsTheSelection) {
    SetMode(0);
    list.SetSubItem(1, 0);  // side 1's dialog ended with IDOK
    const int code = Run([&](CLoadedSideDlg& dlg) {
        // No sub-item current yet: the first side still to compute.
        EXPECT_EQ(dlg.GetCurSel(CLoadedSideDlg::kIdList), 1);
        dlg.SetCurSel(CLoadedSideDlg::kIdList, 0);
        guitest::ClickControl(dlg, IDOK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.GetCurSel(CLoadedSideDlg::kIdList), 0);
    });
    EXPECT_EQ(code, IDCANCEL);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Aquest costat ja està calculat");
    // Masking compares the icon bits alone, whatever other style flags the box carries.
    EXPECT_EQ(boxes.asked()[0].style & platform::MB_ICONEXCLAMATION, platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(chosen, -5);  // Cancel leaves the caller's int as it was
}

// Same starting state as the example-mode refusal, opposite outcome: the computed side is
// preselected and accepted without a message.
TEST_F(CLoadedSideDlgTest, ExerciseModePreselectsTheFirstRowAndAcceptsAComputedSide) {
    SetMode(1);
    list.SetSubItem(1, 0);
    const int code = Run([&](CLoadedSideDlg& dlg) {
        EXPECT_EQ(dlg.GetCurSel(CLoadedSideDlg::kIdList), 0);
        guitest::ClickControl(dlg, IDOK);
    });
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(chosen, 1);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(CLoadedSideDlgTest, DoubleClickAcceptsAndNoSelectionOnlyBeeps) {
    SetMode(1);
    const int code = Run([&](CLoadedSideDlg& dlg) {
        // -1 removes the selection, so OK has no row to accept: one beep, the dialog stays, and
        // chosen is not written.
        dlg.SetCurSel(CLoadedSideDlg::kIdList, -1);
        guitest::ClickControl(dlg, IDOK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(chosen, -5);
        dlg.SetCurSel(CLoadedSideDlg::kIdList, 1);
        // The double click is delivered as the list's notification and ends the dialog just as OK
        // does with a selected row.
        dlg.SendCommand(CLoadedSideDlg::kIdList, platform::Notify::DoubleClicked);
    });
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(chosen, 2);
}

// A square loaded on all four sides: four rows, each with a sub-item of its own, the fourth
// refused once computed like the others.
TEST_F(CLoadedSideDlgTest, FourSidesGetFourRowsAndTheFourthIsRefusedOnceComputed) {
    SetMode(0);
    problem = loadtest::Open("qu4_cuatro_lados", loadtest::Source::Fixture);
    ASSERT_TRUE(problem);
    // Replaces the two-side list from SetUp, since this problem needs four sub-items; sides is
    // refilled to match.
    list = CLoadWorkList(4, 4);
    // Sub-item 4 is left unset, so the fourth side counts as computed while the other three are
    // pending.
    for (int k = 1; k <= 3; ++k) list.SetSubItem(k, 1);
    sides = {1, 2, 3, 4};
    const int code = Run([&](CLoadedSideDlg& dlg) {
        ASSERT_EQ(dlg.GetCount(CLoadedSideDlg::kIdList), 4);
        // The last side closes the square, so its second node wraps round to 1.
        EXPECT_EQ(dlg.GetItemText(CLoadedSideDlg::kIdList, 3), "Lado cargado, Nodos: 4, 1");
        dlg.SetCurSel(CLoadedSideDlg::kIdList, 3);
        guitest::ClickControl(dlg, IDOK);
        EXPECT_TRUE(dlg.isVisible());
    });
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Aquest costat ja està calculat"});
}

}  // namespace
