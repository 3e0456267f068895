// Dialogs built from templates: dialog units, controls by id, the keyboard and the codes of a modal
// run, data exchange, radio groups, attached controls and owner drawing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include "platform/qt/Help.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/testing/GuiTest.h"

namespace {

using namespace platform;

// Each row gives id, kind, text, then x, y, width and height in dialog units, and flags. The order
// matters: the first row takes the initial focus, and a radio group runs from its kGroup row up to
// the next one, so 410 and 411 form one group and 420 and 421 another.
constexpr ControlTemplate kControls[] = {
    {1, ControlKind::PushButton, "Aceptar", 150, 6, 50, 14, kDefault},
    {2, ControlKind::PushButton, "Cancelar", 150, 23, 50, 14},
    {kIdHelp, ControlKind::PushButton, "Ayuda", 150, 40, 50, 14},
    {129, ControlKind::OwnerDrawButton, "Ensamb.", 150, 57, 50, 14},
    {308, ControlKind::PushButton, "&Flujos", 10, 60, 100, 14},
    {405, ControlKind::Text, "&Nodo:", 10, 8, 38, 8},
    {401, ControlKind::Edit, "", 50, 6, 60, 12},
    {402, ControlKind::Edit, "", 50, 20, 60, 12},
    {403, ControlKind::CheckBox, "Fórmula", 10, 36, 60, 10},
    {410, ControlKind::RadioButton, "A", 10, 80, 30, 10, kGroup},
    {411, ControlKind::RadioButton, "B", 40, 80, 30, 10},
    {420, ControlKind::RadioButton, "C", 10, 92, 30, 10, kGroup},
    {421, ControlKind::RadioButton, "D", 40, 92, 30, 10},
    {430, ControlKind::ComboBox, "", 80, 80, 60, 48, kGroup},
    {440, ControlKind::ListBox, "", 80, 96, 60, 30, kNotify},
    {450, ControlKind::BlackFrame, "", 110, 20, 30, 30, kHidden},
    {460, ControlKind::PushButton, "Oculto", 150, 80, 50, 14, kDisabled},
    {kIdStatic, ControlKind::GroupBox, "Grupo", 5, 72, 70, 32},
    {470, ControlKind::Text, "Pulse aquí", 10, 110, 60, 8, kNotify},
};
// The 900 comes back as part of the help context, and 210 x 130 units become 315 x 211 pixels.
constexpr DialogTemplate kTemplate{900, "Prueba", 210, 130, kControls};

// Makes what the dialog reports visible to the tests: two buttons end the run with their own id,
// the other handlers write to log or count, and the overrides record drawing and clicks. The data
// members are public so that a test can read what the exchange stored.
class ProbeDialog : public TemplateDialog {
public:
    ProbeDialog() : TemplateDialog(kTemplate) {
        // Ending with the control's own id lets the result of DoModal tell which button was
        // reached.
        OnCommand(308, [this] { EndDialog(308); });
        OnCommand(129, [this] { EndDialog(129); });
        OnCommand(
            430, [this] { log += "combo "; }, Notify::SelChange);
        // The same control takes one handler for each kind of notice: 440 has this one for a new
        // selection and another for a double click, and each must run only for its own.
        OnCommand(
            440, [this] { log += "list "; }, Notify::SelChange);
        OnCommand(
            440, [this] { log += "double "; }, Notify::DoubleClicked);
        OnCommand(
            401, [this] { ++edits; }, Notify::Changed);
        // Without a notice named, the handler answers a plain click; the static reports one
        // because its row carries kNotify.
        OnCommand(470, [this] { log += "static "; });
    }
    using TemplateDialog::OnCommand;

    int number = 7;
    double value = 0.5;
    float single = 0.25f;
    int check = 1;
    // An index within the group counted from 0, not an id: 1 stands for 411, the second button
    // after 410.
    int radio = 1;
    int edits = 0;
    std::string log;
    std::vector<int> drawn;
    std::vector<QPoint> clicks;

protected:
    // One list serves both directions: it fills the controls when the dialog starts and reads them
    // back on Aceptar. The order is the order of checking, so a bad 401 is reported before 402 is
    // looked at.
    void DoDataExchange(DataExchange& dx) override {
        dx.Text(401, number);
        dx.Text(402, value);
        dx.Check(403, check);
        dx.Radio(410, radio);
    }
    // Notes the id and still lets the base class draw, so the recorded picture is the usual one.
    void OnDrawItem(int id, DrawItemData& data) override {
        drawn.push_back(id);
        TemplateDialog::OnDrawItem(id, data);
    }
    void OnLButtonDown(const QPoint& point) override { clicks.push_back(point); }
};

TEST(DialogUnits, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    };
    // Worked by hand: 89 * 13 / 8 = 144.625; 14 * 13 / 8 = 22.75; 4 * 13 / 8 = 6.5; 10 * 3 / 4 = 7.5.
    const Case cases[] = {{89, 13, 8, 145}, {14, 13, 8, 23},  {4, 13, 8, 7}, {10, 3, 4, 8},
                          {-10, 3, 4, -8},  {242, 6, 4, 363}, {5, 1, 0, 0},  {7, 1, 2, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DialogUnits, RectanglesConvertPositionAndSizeEachOnTheirOwn) {
    const DialogBaseUnits base{6, 13};
    // x 188 * 6 / 4 = 282, y 4 * 13 / 8 = 6.5 -> 7, w 50 * 6 / 4 = 75, h 14 * 13 / 8 = 22.75 -> 23.
    EXPECT_EQ(MapDialogRect(QRect(188, 4, 50, 14), base), QRect(282, 7, 75, 23));
    // 7.5 -> 8, 24.375 -> 24, 150 and 146.25 -> 146. Converting edges instead of sizes would
    // differ by a pixel in places: in the rectangle above, the bottom at 18 units is 29.25 -> 29,
    // while 7 + 23 = 30.
    EXPECT_EQ(MapDialogRect(QRect(5, 15, 100, 90), base), QRect(8, 24, 150, 146));
}

class TemplateDialogTest : public guitest::GuiTest {};

TEST_F(TemplateDialogTest, TheTemplateFontHasTheOriginalBaseUnits) {
    ProbeDialog dlg;
    // The 8-point dialog face is DejaVu Sans Condensed at 11 pixels here: the 52 letters measure
    // 317 pixels, (317 / 26 + 1) / 2 = 6, and the character height is 13 (measured once by hand).
    // Where only the regular DejaVu face is installed it is narrowed to 322 pixels: 6 as well, where
    // the plain face (359 pixels) would give 7.
    EXPECT_EQ(dlg.BaseUnits().cx, 6);
    EXPECT_EQ(dlg.BaseUnits().cy, 13);
    // 210 x 130 dialog units: 315 x 211 pixels (130 * 13 / 8 = 211.25).
    EXPECT_EQ(dlg.size(), QSize(315, 211));
}

TEST_F(TemplateDialogTest, BuildsTheControlsOfTheTable) {
    ProbeDialog dlg;
    EXPECT_NE(dlg.DlgItem<QPushButton>(1), nullptr);
    EXPECT_TRUE(dlg.DlgItem<QPushButton>(1)->isDefault());
    EXPECT_NE(dlg.DlgItem<OwnerDrawButton>(129), nullptr);
    EXPECT_NE(dlg.DlgItem<QLineEdit>(401), nullptr);
    EXPECT_NE(dlg.DlgItem<QCheckBox>(403), nullptr);
    EXPECT_NE(dlg.DlgItem<QRadioButton>(410), nullptr);
    EXPECT_NE(dlg.DlgItem<QComboBox>(430), nullptr);
    EXPECT_NE(dlg.DlgItem<QListWidget>(440), nullptr);
    // Rows with kIdStatic share that id and cannot be told apart, so they are not found by it; the
    // group box is there all the same.
    EXPECT_EQ(dlg.GetDlgItem(kIdStatic), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(999), nullptr);
    EXPECT_EQ(TemplateDialog::GetDlgCtrlID(dlg.GetDlgItem(308)), 308);
    // (10, 60, 100, 14) -> (15, 98, 150, 23): 60 * 13 / 8 = 97.5 -> 98.
    EXPECT_EQ(dlg.DlgItemRect(308), QRect(15, 98, 150, 23));
    EXPECT_TRUE(dlg.GetDlgItem(450)->isHidden());
    // 110 * 6 / 4 = 165, 20 * 13 / 8 = 32.5 -> 33, 30 * 6 / 4 = 45 and 30 * 13 / 8 = 48.75 -> 49.
    EXPECT_EQ(dlg.DlgItemRect(450), QRect(165, 33, 45, 49)) << "hidden panes keep their place";
    EXPECT_FALSE(dlg.GetDlgItem(460)->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Prueba"));
    // A static shows its mnemonic without the ampersand and keeps its text as written.
    EXPECT_EQ(dlg.DlgItem<QLabel>(405)->text(), QStringLiteral("Nodo:"));
    // The dialog keeps the text as given beside the one the label shows, so a caller reads back
    // what it set, ampersand included.
    EXPECT_EQ(dlg.GetDlgItemText(405), "&Nodo:");
    // A doubled ampersand stands for one visible ampersand, not for a mnemonic.
    dlg.SetDlgItemText(405, "a && b");
    EXPECT_EQ(dlg.DlgItem<QLabel>(405)->text(), QStringLiteral("a & b"));
}

// One way to end a modal run: act works on the open dialog from inside its loop, and expected is
// the code DoModal must return. An act that leaves the dialog open would keep the loop running.
struct KeyCase {
    const char* what;
    std::function<void(ProbeDialog&)> act;
    int expected;
};

TEST_F(TemplateDialogTest, AModalRunReturnsTheCodeOfItsEnd) {
    const KeyCase cases[] = {
        {"click on a button with a handler", [](ProbeDialog& d) { guitest::ClickControl(d, 129); }, 129},
        {"click on a launcher button", [](ProbeDialog& d) { guitest::ClickControl(d, 308); }, 308},
        {"click on Aceptar", [](ProbeDialog& d) { guitest::ClickControl(d, 1); }, IDOK},
        {"click on Cancelar", [](ProbeDialog& d) { guitest::ClickControl(d, 2); }, IDCANCEL},
        {"Escape", [](ProbeDialog& d) { guitest::PressKey(d, Qt::Key_Escape); }, IDCANCEL},
        {"the window's close button", [](ProbeDialog& d) { d.close(); }, IDCANCEL},
        {"Enter on a focused push button",
         [](ProbeDialog& d) {
             d.GotoDlgCtrl(308);
             guitest::PressKey(d, Qt::Key_Return);
         },
         308},
        {"Enter on an owner-drawn button goes to the default button",
         [](ProbeDialog& d) {
             // Unlike the push button 308 above, an owner-drawn button does not take Enter for
             // itself: the result is IDOK from the default button and not 129.
             d.GotoDlgCtrl(129);
             guitest::PressKey(d, Qt::Key_Return);
         },
         IDOK},
        {"Enter in an edit goes to the default button",
         [](ProbeDialog& d) {
             d.GotoDlgCtrl(401);
             guitest::PressKey(d, Qt::Key_Enter);
         },
         IDOK},
        {"Enter with the default button disabled does nothing",
         [](ProbeDialog& d) {
             // Enter must leave the dialog open, so the case checks that and then ends the run
             // through Cancelar; the IDCANCEL expected comes from that click and not from Enter.
             d.EnableDlgItem(1, false);
             d.GotoDlgCtrl(401);
             guitest::PressKey(d, Qt::Key_Return);
             EXPECT_TRUE(d.isVisible());
             guitest::ClickControl(d, 2);
         },
         IDCANCEL},
        {"a disabled button cannot be clicked",
         [](ProbeDialog& d) {
             // ClickControl returns false for a disabled button. 460 has no handler to end the
             // run, hence the click on Cancelar.
             EXPECT_FALSE(guitest::ClickControl(d, 460));
             guitest::ClickControl(d, 2);
         },
         IDCANCEL},
    };
    for (const KeyCase& c : cases) {
        // A new dialog for each case, so that focus, a disabled button or an ended run cannot
        // carry over to the next.
        ProbeDialog dlg;
        guitest::WhenModal([&](QWidget&) { c.act(dlg); });
        EXPECT_EQ(dlg.DoModal(), c.expected) << c.what;
    }
}

TEST_F(TemplateDialogTest, InitialFocusGoesToTheFirstTabStop) {
    ProbeDialog dlg;
    int focused = 0;
    guitest::WhenModal([&](QWidget&) {
        // Read inside the modal loop, while the dialog is up. The starting value 0 is no control's
        // id here, so it cannot pass for the expected 1, the first row of the table.
        focused = TemplateDialog::GetDlgCtrlID(dlg.focusWidget());
        guitest::ClickControl(dlg, 2);
    });
    dlg.DoModal();
    EXPECT_EQ(focused, 1);
}

// EndDialog is called before the modal loop has begun. DoModal has to notice this and skip the
// loop: nothing is queued here that could end it later, so otherwise the test would hang.
TEST_F(TemplateDialogTest, EndingInInitialisationReturnsAtOnce) {
    class Refusing : public TemplateDialog {
    public:
        Refusing() : TemplateDialog(kTemplate) {}
        bool OnInitDialog() override {
            EndDialog(IDCANCEL);
            return false;
        }
    };
    Refusing dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
}

// Follows one run through three presses of Aceptar: two are refused, each with its own message and
// the dialog still open, and the third stores the values and ends with IDOK.
TEST_F(TemplateDialogTest, DataExchangeLoadsAndValidates) {
    ProbeDialog dlg;
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dlg.GetDlgItemText(401), "7");
        EXPECT_EQ(dlg.GetDlgItemText(402), "0.5");
        EXPECT_EQ(dlg.IsDlgButtonChecked(403), 1);
        // radio is 1, which selects the second button of the group that begins at 410.
        EXPECT_TRUE(dlg.DlgItem<QRadioButton>(411)->isChecked());

        dlg.SetDlgItemText(401, "doce");
        // The message box this brings up is answered by the fixture's boxes, which also keep its
        // text and style for the checks after the run.
        guitest::ClickControl(dlg, 1);
        EXPECT_TRUE(dlg.isVisible()) << "a bad whole number keeps the dialog open";
        EXPECT_EQ(TemplateDialog::GetDlgCtrlID(dlg.focusWidget()), 401);

        // Blanks around a whole number are accepted and it is stored as 12. With 401 now good, the
        // check goes on to 402 and stops there.
        dlg.SetDlgItemText(401, " 12 ");
        dlg.SetDlgItemText(402, "1,5");  // a decimal comma is not a number here
        guitest::ClickControl(dlg, 1);
        EXPECT_TRUE(dlg.isVisible());

        dlg.SetDlgItemText(402, "-2.5e-3");
        dlg.CheckDlgButton(403, 0);
        // Picks 410 out of the range 410 to 411, which is stored as index 0.
        dlg.CheckRadioButton(410, 411, 410);
        guitest::ClickControl(dlg, 1);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Exactly two messages, in the order of the two refusals: the one for whole numbers from 401,
    // then the one for numbers from 402.
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"Introduzca un número entero.", "Introduzca un número."}));
    EXPECT_EQ(boxes.asked()[0].style, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(dlg.number, 12);
    EXPECT_DOUBLE_EQ(dlg.value, -2.5e-3);
    EXPECT_EQ(dlg.check, 0);
    EXPECT_EQ(dlg.radio, 0);
}

TEST_F(TemplateDialogTest, RadioGroupsAreExclusiveOnlyWithinThemselves) {
    ProbeDialog dlg;
    dlg.CheckRadioButton(410, 411, 410);
    dlg.CheckRadioButton(420, 421, 421);
    EXPECT_EQ(dlg.GetCheckedRadioButton(410, 411), 410);
    EXPECT_EQ(dlg.GetCheckedRadioButton(420, 421), 421);
    // A click as the user's: 410 gives way to 411, and 421 in the other group must stay chosen.
    dlg.DlgItem<QRadioButton>(411)->click();
    EXPECT_EQ(dlg.GetCheckedRadioButton(410, 411), 411);
    EXPECT_EQ(dlg.GetCheckedRadioButton(420, 421), 421);
    // A Qt button group that is exclusive does not let its chosen button simply be unchecked, so
    // CheckDlgButton needs more than a setChecked(false) for this to work.
    dlg.CheckDlgButton(411, 0);
    EXPECT_EQ(dlg.GetCheckedRadioButton(410, 411), 0) << "a group may be left without a choice";
}

TEST_F(TemplateDialogTest, ListsAndCombosReportOnlyTheUsersChanges) {
    ProbeDialog dlg;
    for (const char* entry : {"Punto de Gauss 1", "Punto de Gauss 2", "Punto de Gauss 3"}) {
        dlg.AddString(430, entry);
        dlg.AddString(440, entry);
    }
    dlg.SetCurSel(430, 1);
    dlg.SetCurSel(440, 2);
    EXPECT_EQ(dlg.GetCurSel(430), 1);
    EXPECT_EQ(dlg.GetCurSel(440), 2);
    EXPECT_EQ(dlg.GetCount(440), 3);
    EXPECT_EQ(dlg.GetItemText(430, 2), "Punto de Gauss 3");
    // Adding entries and SetCurSel ran on both controls above and must have called no handler;
    // otherwise a program filling its lists would react to itself.
    EXPECT_EQ(dlg.log, "");
    auto* list = dlg.DlgItem<QListWidget>(440);
    list->setCurrentRow(0);  // as a click would
    emit list->itemDoubleClicked(list->item(0));
    auto* combo = dlg.DlgItem<QComboBox>(430);
    // Qt emits activated only for a choice by the user, unlike the signal for a changed index, so
    // it stands in for picking the third entry.
    emit combo->activated(2);
    EXPECT_EQ(dlg.log, "list double combo ");
    dlg.SetCurSel(440, -1);
    EXPECT_EQ(dlg.GetCurSel(440), -1);
    // The opposite of the lists: a text set by the program is reported too. A handler that sets
    // its own edit's text would therefore be called again.
    dlg.SetDlgItemText(401, "3");
    EXPECT_EQ(dlg.edits, 1) << "an edit reports every change of its text";
}

TEST_F(TemplateDialogTest, AttachPutsAMemberControlInPlace) {
    ProbeDialog dlg;
    // Declared after dlg so that it is destroyed first and leaves its parent by itself. The other
    // way round, the dialog would delete a child that lives on the stack.
    OwnerDrawButton member;
    QPointer<QWidget> old = dlg.GetDlgItem(129);
    const QRect place = old->geometry();
    // The member takes over place, text and id, and the control built from the table is deleted,
    // which the QPointer shows by turning null. Plain pointers to the old control dangle from here
    // on.
    ASSERT_TRUE(dlg.Attach(129, member));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(dlg.GetDlgItem(129), &member);
    EXPECT_EQ(member.geometry(), place);
    EXPECT_EQ(member.text(), QStringLiteral("Ensamb."));
    EXPECT_EQ(member.ControlId(), 129);
    // No row has the id 777, so nothing is replaced and the member stays where it was put.
    EXPECT_FALSE(dlg.Attach(777, member));
    guitest::WhenModal([&](QWidget&) {
        EXPECT_TRUE(member.isVisible());
        // The handler for 129 was registered in the constructor, before Attach; handlers belong to
        // the id and not to the widget, so the run ends with 129.
        member.click();
    });
    EXPECT_EQ(dlg.DoModal(), 129);
}

TEST_F(TemplateDialogTest, OwnerDrawnControlsAreDrawnThroughTheDialog) {
    ProbeDialog dlg;
    dlg.show();
    const QImage shot = guitest::Render(dlg);
    guitest::SavePng(shot, QStringLiteral("template-dialog"));
    EXPECT_NE(std::find(dlg.drawn.begin(), dlg.drawn.end(), 129), dlg.drawn.end());
    // The group box (5, 72, 70, 32) is (8, 117) to (113, 169) in pixels; its frame's top line runs
    // half a text line (13 / 2 = 6 pixels) below its top, above the radio buttons at y = 130, and
    // nothing of it is drawn above that line right of the title.
    const QRgb dark = dlg.palette().color(QPalette::Dark).rgb();
    // 117 + 6 = 123 is the row of the frame's top line; x = 98 lies inside 8 to 113.
    EXPECT_EQ(shot.pixel(98, 123), dark);
    for (int y = 117; y < 123; ++y) EXPECT_NE(shot.pixel(98, y), dark) << "y " << y;
    dlg.hide();
}

TEST_F(TemplateDialogTest, ClicksOnStaticsReachTheDialog) {
    ProbeDialog dlg;
    dlg.show();
    guitest::Settle();
    const QPoint onLabel = dlg.DlgItemRect(405).center();
    // Sent to the window and not to a widget, so Qt itself works out what lies under the pointer.
    // Clicking the label directly would skip the step under test.
    QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, onLabel);
    QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, dlg.DlgItemRect(470).center());
    EXPECT_EQ(dlg.log, "static ") << "a notifying static reports its click instead";
    const QPoint onButton = dlg.DlgItemRect(2).center();
    QTest::mouseClick(dlg.windowHandle(), Qt::LeftButton, {}, onButton);
    // Three clicks but one entry: the plain static lets the press through to the dialog, the
    // notifying one turns it into a command, and the button keeps it.
    ASSERT_EQ(dlg.clicks.size(), 1u) << "the button takes its own click";
    // The point arrives in the dialog's coordinates, not in those of the label that was hit.
    EXPECT_EQ(dlg.clicks[0], onLabel);
}

TEST_F(TemplateDialogTest, HelpGoesToTheHelpEngineWithTheTemplatesContext) {
    std::vector<unsigned> asked;
    TemplateDialog::SetHelpHandler([&](unsigned context) { asked.push_back(context); });
    ProbeDialog dlg;
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(dlg, kIdHelp);
        // F1, wherever the focus is, asks the same.
        guitest::PressKey(dlg, Qt::Key_F1);
        guitest::ClickControl(dlg, 2);
    });
    dlg.DoModal();
    // The handler is shared by all dialogs and refers to the local asked, so it has to be removed
    // before the test returns.
    TemplateDialog::SetHelpHandler(nullptr);
    // The context is 0x20000 plus the template's id, 900; it is asked for twice, once by the
    // button and once by F1.
    EXPECT_EQ(asked, (std::vector<unsigned>{0x20000u + 900u, 0x20000u + 900u}));
}

TEST_F(TemplateDialogTest, CentresOnTheScreenAndOnItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 120, 600, 500);
    owner.show();
    ProbeDialog dlg;
    dlg.CenterOnOwner(&owner);
    // (600 - 315) / 2 = 142, (500 - 211) / 2 = 144 from the owner's corner.
    EXPECT_EQ(dlg.pos(), QPoint(100 + 142, 120 + 144));
    dlg.CentreOnScreen();
    const QRect screen = dlg.screen()->geometry();
    EXPECT_EQ(dlg.pos(), QPoint((screen.width() - 315) / 2, (screen.height() - 211) / 2));
}

// A dialog without a parent, shown while no window is active (one has just closed): over the
// program's main window, not in the middle of the screen.
TEST_F(TemplateDialogTest, WithoutOwnerOrActiveWindowCentresOnTheMainWindow) {
    QMainWindow main;
    main.setGeometry(60, 70, 600, 500);
    main.show();
    // Showing the window may have made it active, and then the dialog could be centred on it as
    // the active window; with none active only the search for a main window is left.
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ProbeDialog dlg;
    dlg.CenterOnOwner();
    EXPECT_EQ(dlg.frameGeometry().center(), main.frameGeometry().center());
}

// The title: a window manager cuts a title wider than the bar of the window's width. A small
// template (150 x 30 units, 225 x 49 pixels) with one button, its caption short or long, a title set
// while the dialog lays itself out or afterwards, and contents the dialog widens itself.
constexpr ControlTemplate kNarrowControls[] = {{1, ControlKind::PushButton, "Aceptar", 5, 5, 50, 14}};
constexpr char kLongTitle[] = "Valores de la temperatura exterior y el flujo repartido";
constexpr DialogTemplate kNarrow{901, "Corto", 150, 30, kNarrowControls};
constexpr DialogTemplate kNarrowLongCaption{902, kLongTitle, 150, 30, kNarrowControls};
// The same long title and size as the template above, differing in id and by the child flag, so a
// difference in width comes from that flag.
constexpr DialogTemplate kNarrowChild{903, kLongTitle, 150, 30, kNarrowControls, kDialogChild};

// What is done to the dialog and when, and what must come of it. The title can come from the
// template, from OnInitDialog or after showing, and the two flags state whether the window
// outgrows its contents and whether the spare width is shared equally.
struct TitleCase {
    const char* name;
    const DialogTemplate* dialogTemplate;
    const char* initTitle;   // set in OnInitDialog (null: the caption stays)
    int widenBy;             // contents widened in OnInitDialog, after the title
    const char* laterTitle;  // set once the dialog is shown (null: none)
    bool widened;            // wider than its contents
    bool centred;            // margins equal on both sides of the contents
};

class TitleDialog : public TemplateDialog {
public:
    explicit TitleDialog(const TitleCase& c) : TemplateDialog(*c.dialogTemplate), c_(c) {}
    QRect buttonAtInit;  // where the button stood when OnInitDialog read it

protected:
    // The order is part of the test: the base class first, then the title, then the wider
    // contents, and the button's place read last, when it must already include any shift from
    // centring.
    bool OnInitDialog() override {
        TemplateDialog::OnInitDialog();
        if (c_.initTitle)
            SetWindowText(c_.initTitle);
        WidenContents(c_.widenBy);
        buttonAtInit = DlgItemRect(1);
        return true;
    }

private:
    // Refers to the case and does not copy it, so the case must outlive the dialog.
    const TitleCase& c_;
};

// The two cases with 40 more pixels differ in what decides the width: 225 + 40 = 265 is still less
// than the long title needs, but more than "Corto" does.
const TitleCase kTitleCases[] = {
    {"short caption", &kNarrow, nullptr, 0, nullptr, false, true},
    {"long caption", &kNarrowLongCaption, nullptr, 0, nullptr, true, true},
    {"long caption giving way to a short title", &kNarrowLongCaption, "Corto", 0, nullptr, false, true},
    {"long title made at run time", &kNarrow, kLongTitle, 0, nullptr, true, true},
    {"wider contents inside the title's margins", &kNarrowLongCaption, nullptr, 40, nullptr, true, true},
    {"wider contents than the title needs", &kNarrow, nullptr, 40, nullptr, false, true},
    {"long title once shown: grows to the right", &kNarrow, nullptr, 0, kLongTitle, true, false},
};

TEST_F(TemplateDialogTest, ADialogIsWideEnoughForItsTitleWithItsContentsCentred) {
    for (const TitleCase& c : kTitleCases) {
        SCOPED_TRACE(c.name);
        TitleDialog dlg(c);
        dlg.Create();
        dlg.show();
        if (c.laterTitle)
            dlg.SetWindowText(c.laterTitle);
        guitest::Settle();
        const QRect contents = dlg.ContentsRect();
        const int needed = TitleBarWidth(dlg.windowTitle());
        // 150 x 30 units at 6 x 13 pixels a unit pair: 225 x 49.
        EXPECT_EQ(contents.size(), QSize(225 + c.widenBy, 49));
        EXPECT_EQ(dlg.height(), 49);
        EXPECT_GE(dlg.width(), needed);
        EXPECT_EQ(dlg.width() > contents.width(), c.widened) << dlg.width();
        if (c.widened) {  // no wider than the title needs
            // One pixel over is allowed because equal margins need an even spare width: if the
            // title needs 101 more than the contents, the window grows by 102, 51 on each side.
            EXPECT_LE(dlg.width(), needed + 1);
        }
        // QRect::right() is the last column inside, one less than left plus width, hence the - 1:
        // contents of 225 in a window of 225 give 224 - 224 = 0.
        const int left = contents.left(), right = dlg.width() - 1 - contents.right();
        // A title set once the dialog is shown adds its width on the right only, so controls do
        // not move under the user; that is the one case with unequal margins.
        EXPECT_EQ(left == right, c.centred) << left << " " << right;
        // The button keeps its place in the contents (5, 5 units: 8, 8 pixels), where the dialog
        // read it while laying itself out.
        EXPECT_EQ(dlg.DlgItemRect(1), QRect(left + 8, 8, 75, 23));
        // A program that works out positions in OnInitDialog relies on this: what it reads there
        // must still hold when the dialog is on screen.
        EXPECT_EQ(dlg.buttonAtInit, dlg.DlgItemRect(1));
    }
}

// A child dialog (a property page) has no title bar of its own: it keeps its template's width.
TEST_F(TemplateDialogTest, AChildDialogKeepsItsWidth) {
    QWidget parent;
    const TitleCase c{"child", &kNarrowChild, nullptr, 0, nullptr, false, true};
    TitleDialog dlg(c);
    // The window flags are passed again because setParent with a parent alone would clear the ones
    // that make a widget a window.
    dlg.setParent(&parent, dlg.windowFlags());
    // 225 is less than this title needs, as the long caption cases show, so the width proves that
    // the title is left out of account.
    EXPECT_EQ(dlg.size(), QSize(225, 49));
    EXPECT_EQ(dlg.ContentsRect(), QRect(0, 0, 225, 49));
}

}  // namespace

namespace {

constexpr platform::ControlTemplate kScrollControls[] = {
    {601, platform::ControlKind::HScrollBar, "", 1, 80, 168, 11},
    {603, platform::ControlKind::VScrollBar, "", 170, 2, 11, 77},
};
constexpr platform::DialogTemplate kScrollTemplate{361, "Matriz del elemento", 240, 96, kScrollControls};

// Records each scroll notice with its code and position, and each timer tick by id, so that the
// tests can compare whole sequences and notice any extra call.
class ScrollDialog : public platform::TemplateDialog {
public:
    ScrollDialog() : TemplateDialog(kScrollTemplate) {}
    std::vector<std::pair<platform::ScrollCode, int>> horizontal, vertical;
    std::vector<int> ticks;
    using TemplateDialog::KillTimer;
    using TemplateDialog::SetTimer;

protected:
    void OnHScroll(platform::ScrollCode code, int position, QScrollBar*) override {
        horizontal.emplace_back(code, position);
    }
    void OnVScroll(platform::ScrollCode code, int position, QScrollBar*) override {
        vertical.emplace_back(code, position);
    }
    void OnTimer(int id) override {
        ticks.push_back(id);
        // Stops the timer from inside its own tick, which turns a repeating timer into a single
        // shot.
        KillTimer(id);
    }
};

TEST_F(TemplateDialogTest, ScrollBarsReportTheOriginalCodes) {
    using platform::ScrollCode;
    ScrollDialog dlg;
    auto* across = dlg.DlgItem<QScrollBar>(601);
    auto* down = dlg.DlgItem<QScrollBar>(603);
    ASSERT_NE(across, nullptr);
    ASSERT_EQ(down->orientation(), Qt::Vertical);
    // Setting the range is the program's doing and must report nothing: the lists compared below
    // hold the triggered actions alone.
    across->setRange(0, 6);
    across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // From 1 a page back would pass the lower end, so it stops at 0. The position reported is the
    // one after the move.
    across->triggerAction(QAbstractSlider::SliderPageStepSub);
    down->setRange(0, 4);
    down->triggerAction(QAbstractSlider::SliderToMaximum);
    // The codes have vertical names for both bars: one step to the right is LineDown, a page to
    // the left PageUp.
    EXPECT_EQ(dlg.horizontal,
              (std::vector<std::pair<ScrollCode, int>>{{ScrollCode::LineDown, 1}, {ScrollCode::PageUp, 0}}));
    EXPECT_EQ(dlg.vertical, (std::vector<std::pair<ScrollCode, int>>{{ScrollCode::Bottom, 4}}));
}

TEST_F(TemplateDialogTest, TimersCallOnTimerWithTheirId) {
    ScrollDialog dlg;
    // Only created, not run modally, so events are delivered just where the test asks for them.
    dlg.Create();
    // A zero interval is due at once, so delivering the pending events fires it without waiting on
    // the clock; the second pass shows that the kill inside OnTimer stopped it.
    dlg.SetTimer(7, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.ticks, std::vector<int>{7});
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.ticks, std::vector<int>{7});
}

}  // namespace

namespace {

TEST(Help, WithoutAHelpFileTheUserIsToldPlainlyWhereItWasLookedFor) {
    const std::string missing = "/nonexistent-quorl-help/ayuda.qch";
    platform::SetHelpFile(missing);
    // Takes the place of the real message box, which would wait for a user, and records what it
    // was asked to show.
    platform::ScriptedMessageBox boxes;
    platform::TemplateDialog::RequestHelp(0x20000u + 900u);
    // Taken back before the checks, since a failing ASSERT leaves the test at once and later tests
    // would keep the missing path.
    platform::SetHelpFile("");
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text,
              "No hay ningún archivo de ayuda instalado.\nSe ha buscado en:\n" + missing);
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK | platform::MB_ICONINFORMATION);
    // Being told is all that happens: no help window may be left open without a file to show.
    EXPECT_EQ(platform::CurrentHelpWindow(), nullptr);
}

TEST(Help, TheFileIsLookedForBesideTheProgramThenInTheInstallationsDataFolder) {
    const std::string bin = QCoreApplication::applicationDirPath().toStdString();
    const std::vector<std::string> places = platform::HelpFilePlaces();
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0], bin + "/ayuda.qch");
    // For a program in /opt/q/bin the second place is /opt/q/share/quorl/ayuda.qch: the last
    // folder of the path is dropped, not the file's own folder searched again. The order counts,
    // as a file beside the program comes first.
    EXPECT_EQ(places[1], (std::filesystem::path(bin).parent_path() / "share/quorl/ayuda.qch").string());
}

}  // namespace
