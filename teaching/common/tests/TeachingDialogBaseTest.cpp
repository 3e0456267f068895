// The teaching-dialog base through a small dialog of its own: the Enter rule, the help contexts,
// the cancel confirmation, the activation rule and the centring on the owner.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>

#include "platform/StringTable.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/TeachingDialogBase.h"
#include "teaching/common/TeachingPictures.h"

namespace {

using platform::ControlKind;

// The help command on this template reports 0x20000 plus this id, 131072 + 9300 = 140372. That
// differs from kFixedHelp, so the recorded contexts show which help route was taken.
constexpr int kTemplateId = 9300;
constexpr unsigned kFixedHelp = 131181;  // the element-matrix dialogs' context for Enter on "Ayuda"
// String-table id of the cancel question; the Escape test compares the message box with this
// entry.
constexpr unsigned kQuestion = 58;

constexpr platform::ControlTemplate kControls[] = {
    {teaching::kIdOkStep, ControlKind::OwnerDrawButton, "Ok", 140, 6, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancelar", 140, 24, 50, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 140, 42, 50, 14},
    {teaching::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 140, 60, 50, 14},
    {platform::kIdStatic, ControlKind::Text, "Diálogo de prueba", 8, 8, 120, 10},
};
constexpr platform::DialogTemplate kTemplate{kTemplateId, "Prueba", 196, 80, kControls};

// The smallest concrete dialog over the base: its counters record which hooks the base has called,
// and OnActivate is made public so that a test can call it without real window activation.
class ProbeDialog : public TeachingDialogBase {
public:
    explicit ProbeDialog(QWidget* parent = nullptr)
        : TeachingDialogBase(kTemplate, {teaching::kIdOkStep, kFixedHelp, kQuestion}, parent) {}

    using TeachingDialogBase::OnActivate;
    int steps = 0;
    int autos = 0;
    // What IsComplete() answers; a test sets it before activating the dialog.
    bool complete = false;

protected:
    bool OnInitDialog() override {
        TeachingDialogBase::OnInitDialog();
        SetupCommandButton(btnOk, teaching::kIdOkStep,
                           ExampleMode() ? teaching::kBmpNextStep : teaching::kBmpAssemble);
        SetupCommandButton(btnCancel, platform::IDCANCEL, teaching::kBmpCancel);
        SetupCommandButton(btnHelp, teaching::kIdHelp, teaching::kBmpHelp);
        SetupCommandButton(btnAuto, teaching::kIdAuto, teaching::kBmpAuto);
        return true;
    }
    // The count is raised before the test, so the first press only changes the button's look and
    // the second goes to the base, which ends the dialog with kIdOkStep.
    void OnOkButton() override {
        if (++steps == 2)
            TeachingDialogBase::OnOkButton();
        else
            SetButtonLook(btnOk, teaching::kBmpAssemble, &kClosing);
    }
    void OnAuto() override { ++autos; }
    bool IsComplete() const override { return complete; }

private:
    // SetButtonLook takes the caption by pointer to a std::string, so a literal cannot be passed
    // directly.
    inline static const std::string kClosing = "Ensam.";
    CImageButton btnOk, btnCancel, btnHelp, btnAuto;
};

// Routes the dialog's help requests into a vector. The handler is set through a static function
// and captures this fixture.
class TeachingDialogBaseTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        teaching::RegisterTeachingPictures();
        platform::TemplateDialog::SetHelpHandler([this](unsigned context) { contexts.push_back(context); });
    }
    // Replaces the handler with an empty one; otherwise the lambda would keep pointing at a
    // destroyed fixture.
    void TearDown() override { platform::TemplateDialog::SetHelpHandler({}); }
    // 0 is the example mode and 1 the exercise mode. It has to be called before the dialog is
    // constructed, because the mode is read there.
    void SetMode(int mode) { settings.SetInt("Resolucio", mode); }
    std::vector<unsigned> contexts;
};

TEST_F(TeachingDialogBaseTest, ModeIsReadOnceAtConstruction) {
    SetMode(1);
    ProbeDialog dlg;
    SetMode(0);
    EXPECT_EQ(dlg.Mode(), 1);
    EXPECT_FALSE(dlg.ExampleMode());
}

TEST_F(TeachingDialogBaseTest, EnterOnAyudaOpensTheFixedContextAndAClickTheHelpCommand) {
    ProbeDialog dlg;
    // The callback is registered before DoModal(), which does not return until the dialog is
    // ended.
    guitest::WhenModal([&](QWidget&) {
        dlg.GetDlgItem(teaching::kIdHelp)->setFocus();
        guitest::PressKey(dlg, Qt::Key_Return);
        guitest::ClickControl(dlg, teaching::kIdHelp);
        // Enter on "Auto" must run that button's own command: autos rises to 1 and no help context
        // is added.
        dlg.GetDlgItem(teaching::kIdAuto)->setFocus();
        guitest::PressKey(dlg, Qt::Key_Return);
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
    // Enter gives the fixed context 131181, then the click gives 140372, in that order.
    EXPECT_EQ(contexts, (std::vector<unsigned>{kFixedHelp, 0x20000u + kTemplateId}));
    EXPECT_EQ(dlg.autos, 1);
}

TEST_F(TeachingDialogBaseTest, EnterOnOkTakesTheStepAndTheClosingLook) {
    ProbeDialog dlg;
    guitest::WhenModal([&](QWidget&) {
        dlg.GetDlgItem(teaching::kIdOkStep)->setFocus();
        guitest::PressKey(dlg, Qt::Key_Return);
        EXPECT_EQ(dlg.GetDlgItemText(teaching::kIdOkStep), "Ensam.");
        guitest::SavePng(guitest::Render(dlg), "TeachingDialogBase");
        guitest::ClickControl(dlg, teaching::kIdOkStep);
    });
    EXPECT_EQ(dlg.DoModal(), teaching::kIdOkStep);
    EXPECT_EQ(dlg.steps, 2);
}

TEST_F(TeachingDialogBaseTest, EscapeInExampleModeAsksAndNoKeepsTheDialog) {
    SetMode(0);
    ProbeDialog dlg;
    // The answers are queued in the order the questions will come: No for the first Escape, Yes
    // for the second.
    boxes.Answer(platform::IDNO);
    boxes.Answer(platform::IDYES);
    bool stillOpen = false;
    guitest::WhenModal([&](QWidget&) {
        guitest::PressKey(dlg, Qt::Key_Escape);
        // Read between the two presses, since after DoModal() the dialog is closed whatever the
        // first answer did.
        stillOpen = dlg.isVisible();
        guitest::PressKey(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(stillOpen);
    // An ASSERT, because the next line indexes the list and needs an entry there.
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(kQuestion));
}

TEST_F(TeachingDialogBaseTest, EscapeInExerciseModeLeavesAtOnce) {
    SetMode(1);
    ProbeDialog dlg;
    guitest::WhenModal([&](QWidget&) { guitest::PressKey(dlg, Qt::Key_Escape); });
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(boxes.texts().empty());
}

// A starting state and the buttons expected after reactivation. In the cases below okAfter is true
// in example mode or when complete, and autoAfter is the opposite of complete.
struct ActivationCase {
    int mode;
    bool complete;
    bool okAfter;
    bool autoAfter;
};

class TeachingActivationTest : public TeachingDialogBaseTest,
                               public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(TeachingActivationTest, DeactivationDisablesTheCommandsAndReactivationFollowsCompleteness) {
    const ActivationCase c = GetParam();
    SetMode(c.mode);
    ProbeDialog dlg;
    dlg.complete = c.complete;
    // Opens the dialog without a modal loop, so the test can drive the activation itself.
    dlg.Create();
    dlg.OnActivate(false);
    for (int id : {teaching::kIdOkStep, platform::IDCANCEL, teaching::kIdHelp, teaching::kIdAuto})
        EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled()) << id;
    dlg.OnActivate(true);
    EXPECT_TRUE(dlg.GetDlgItem(platform::IDCANCEL)->isEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(teaching::kIdHelp)->isEnabled());
    EXPECT_EQ(dlg.GetDlgItem(teaching::kIdOkStep)->isEnabled(), c.okAfter);
    EXPECT_EQ(dlg.GetDlgItem(teaching::kIdAuto)->isEnabled(), c.autoAfter);
}

INSTANTIATE_TEST_SUITE_P(Rules, TeachingActivationTest,
                         ::testing::Values(ActivationCase{0, false, true, true},  // example: OK always back
                                           ActivationCase{0, true, true,
                                                          false},  // complete: nothing for Auto
                                           ActivationCase{1, false, false, true},  // exercise, unfinished
                                           ActivationCase{1, true, true, false}));

TEST_F(TeachingDialogBaseTest, ShownDialogIsCentredOnItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 80, 700, 500);
    owner.show();
    guitest::Settle();
    ProbeDialog dlg(&owner);
    QRect shown;
    guitest::WhenModal([&](QWidget&) {
        guitest::Settle();
        // Taken while the dialog is still open, after its events have settled.
        shown = dlg.frameGeometry();
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
    const QPoint ownerCentre = owner.frameGeometry().center();
    // One pixel of tolerance allows for whole-pixel centres: a frame from x = 100 that is 700 wide
    // has its centre at (100 + 799) / 2, rounded down to 449.
    EXPECT_LE(std::abs(shown.center().x() - ownerCentre.x()), 1);
    EXPECT_LE(std::abs(shown.center().y() - ownerCentre.y()), 1);
}

}  // namespace
