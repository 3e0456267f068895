// The message dialog: visible slots, focus from the default-button flags, and the code returned by
// a click, by Enter on the focused slot and by Escape, for every button layout; its look.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QScreen>
#include <map>
#include <set>

#include "platform/testing/GuiTest.h"
#include "shell/ui/MessageBoxDlg.h"

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// Runs the message dialog modally and checks what it shows and which code it returns. DoModal()
// blocks, so each test that opens the dialog first hands WhenModal() a callback that acts while
// the dialog is up; the callback must also close it, or DoModal() would not return. What it saw
// goes into locals that are compared afterwards. A LayoutCase holds the expected slots, codes and
// focus for one layout, and two parameterized tests run over all of them; the remaining tests
// cover closing, placement, icons and the template.
struct LayoutCase {
    unsigned layout;
    std::map<int, int> results;  // visible slot control -> code it returns
    int focusDefault;            // focused slot with no default flag
    int focusSecond;             // with 0x100
    // Layouts with one or two buttons have no third slot, so 0x200 leaves the focus where no flag
    // would put it, for example on 232 in layout 1.
    int focusThird;              // with 0x200
};

// The layout and default-button tables of the message dialog, written out by hand. With no default
// flag the first visible slot in template order (300, 306, 227, 232, 237) has the focus.
const LayoutCase kLayouts[] = {
    {0, {{300, IDOK}}, 300, 300, 300},
    {1, {{232, IDOK}, {237, IDCANCEL}}, 232, 237, 232},
    {2, {{227, IDABORT}, {300, IDRETRY}, {306, IDIGNORE}}, 300, 300, 306},
    {3, {{227, IDYES}, {300, IDNO}, {306, IDCANCEL}}, 300, 300, 306},
    {4, {{232, IDYES}, {237, IDNO}}, 232, 237, 232},
    {5, {{232, IDRETRY}, {237, IDCANCEL}}, 232, 237, 232},
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LayoutCase.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "layout " << c.layout; }

// The parameter comes in through WithParamInterface because GuiTest already derives from
// ::testing::Test; TestWithParam would add that base a second time.
class MessageBoxLayout : public guitest::GuiTest, public ::testing::WithParamInterface<LayoutCase> {};

// isVisibleTo() asks whether a slot would show once the dialog does, so it reflects the slot's own
// hidden state. Every id in kMessageSlotIds must exist in the template, as the control is used
// without a null check.
std::set<int> VisibleSlots(CMessageBoxDlg& dlg) {
    std::set<int> shown;
    for (int id : kMessageSlotIds)
        if (dlg.GetDlgItem(id)->isVisibleTo(&dlg))
            shown.insert(id);
    return shown;
}

TEST_P(MessageBoxLayout, ShowsItsSlotsAndFocusesByTheDefaultFlags) {
    const LayoutCase& c = GetParam();
    const std::pair<unsigned, int> defaults[] = {
        {0x000, c.focusDefault}, {0x100, c.focusSecond}, {0x200, c.focusThird}};
    for (const auto& [flag, expectedFocus] : defaults) {
        // A new dialog for each flag, since one run of DoModal() ends with the dialog closed. The
        // flag is combined with the layout number in the same style word.
        CMessageBoxDlg dlg(nullptr, "Texto", "Titulo", c.layout | flag);
        std::set<int> shown;
        int focus = 0;
        guitest::WhenModal([&](QWidget&) {
            // Slots and focus are read before Enter is pressed, because that key closes the
            // dialog.
            shown = VisibleSlots(dlg);
            focus = platform::TemplateDialog::GetDlgCtrlID(dlg.focusWidget());
            guitest::PressKey(dlg, Qt::Key_Return);
        });
        const int result = dlg.DoModal();
        std::set<int> expected;
        for (const auto& [id, code] : c.results) expected.insert(id);
        EXPECT_EQ(shown, expected) << "layout " << c.layout;
        EXPECT_EQ(focus, expectedFocus) << "layout " << c.layout << " default flags " << flag;
        // Enter answers with the focused slot's code.
        EXPECT_EQ(result, c.results.at(expectedFocus)) << "layout " << c.layout << " default flags " << flag;
    }
}

TEST_P(MessageBoxLayout, EachSlotReturnsItsCodeAndEscapeCancels) {
    const LayoutCase& c = GetParam();
    for (const auto& [id, code] : c.results) {
        CMessageBoxDlg dlg(nullptr, "Texto", "Titulo", c.layout);
        // The init capture id = id is needed because a C++17 lambda cannot capture a structured
        // binding directly.
        guitest::WhenModal([&, id = id](QWidget&) { EXPECT_TRUE(guitest::ClickControl(dlg, id)); });
        EXPECT_EQ(dlg.DoModal(), code) << "slot " << id;
    }
    CMessageBoxDlg dlg(nullptr, "Texto", "Titulo", c.layout);
    // Escape gives IDCANCEL in every layout, even in those without a cancel slot, such as 0 and 4.
    guitest::WhenModal([&](QWidget&) { guitest::PressKey(dlg, Qt::Key_Escape); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// The generated names, Layout0 to Layout5, must be unique and hold only letters, digits or
// underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(AllLayouts, MessageBoxLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return "Layout" + std::to_string(info.param.layout); });

using MessageBoxDlgTest = guitest::GuiTest;

TEST_F(MessageBoxDlgTest, AnUnknownLayoutShowsNoSlotAndOnlyEscapeCloses) {
    // 6 is the first number after the layouts in the table. The dialog still opens and Layout()
    // still reports 6, but no slot is there to answer.
    CMessageBoxDlg dlg(nullptr, "Texto", "Titulo", 6);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_TRUE(VisibleSlots(dlg).empty());
        guitest::PressKey(dlg, Qt::Key_Return);  // no slot has the focus: nothing happens
        // Has to come between the two keys: it shows that Enter left the dialog open, so the
        // IDCANCEL below can only come from Escape.
        EXPECT_TRUE(dlg.isVisible());
        guitest::PressKey(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.Layout(), 6);
}

TEST_F(MessageBoxDlgTest, ClosingWithTheWindowButtonCancels) {
    CMessageBoxDlg dlg(nullptr, "Texto", "Titulo", MB_YESNOCANCEL);
    guitest::WhenModal([&](QWidget&) { dlg.close(); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(MessageBoxDlgTest, ShowsTextAndCaptionAndKeepsTheCheckBoxHidden) {
    CMessageBoxDlg dlg(nullptr, "Primera línea\nSegunda línea", "Quorl", platform::MB_OKCANCEL);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dlg.GetDlgItemText(IDC_MSG_TEXT), "Primera línea\nSegunda línea");
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Quorl");
        EXPECT_FALSE(dlg.GetDlgItem(IDC_MSG_DONTSHOW)->isVisibleTo(&dlg));
        // In the OK and Cancel layout slot 232 is OK, hence the IDOK expected below.
        guitest::ClickControl(dlg, 232);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.DoNotShowAgain(), 0);
}

TEST_F(MessageBoxDlgTest, IsCentredOnTheScreen) {
    CMessageBoxDlg dlg(nullptr, "Texto", "Titulo", 0);
    QRect placed;
    // The geometry is taken while the dialog is on screen, and with its frame, since the whole
    // window is what gets centred.
    guitest::WhenModal([&](QWidget&) {
        placed = dlg.frameGeometry();
        guitest::ClickControl(dlg, 300);
    });
    dlg.DoModal();
    // On a screen 1920 pixels wide a window of 363 would start at 1557 / 2 = 778, the half pixel
    // dropped.
    const QRect screen = dlg.screen()->geometry();
    // left = (screen width - window width) / 2, top likewise, in whole pixels.
    EXPECT_EQ(placed.left(), (screen.width() - placed.width()) / 2);
    EXPECT_EQ(placed.top(), (screen.height() - placed.height()) / 2);
}

// Colours of a rendered region.
std::set<QRgb> ColoursIn(const QImage& image, const QRect& area) {
    // QRect's bottom() and right() are the last row and column inside the area, so the loops
    // include them. Alpha is forced to 0xff so that the entries can equal qRgb() values, which are
    // opaque.
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) colours.insert(image.pixel(x, y) | 0xff000000u);
    return colours;
}

TEST_F(MessageBoxDlgTest, RendersWithTheTemplateProportionsAndTheFlagIcon) {
    struct IconCase {
        unsigned flags;
        QRgb mark;  // a colour only that icon has
        const char* name;
    };
    // The last case has no icon flag and so checks the picture shown when the caller asks for
    // none. The four cases also use four different button layouts, while the size expected below
    // stays the same.
    const IconCase cases[] = {{platform::MB_ICONINFORMATION | platform::MB_OKCANCEL, qRgb(0, 0, 200), "info"},
                              {platform::MB_ICONSTOP | MB_RETRYCANCEL, qRgb(208, 0, 0), "stop"},
                              {platform::MB_ICONQUESTION | MB_YESNOCANCEL, qRgb(0, 0, 200), "question"},
                              {MB_ABORTRETRYIGNORE, qRgb(40, 70, 220), "program-icon"}};
    for (const IconCase& c : cases) {
        CMessageBoxDlg dlg(nullptr,
                           "El cálculo del elemento ha terminado.\nDesea pasar al siguiente elemento de la "
                           "malla ?",
                           "TK-Quorl", c.flags);
        QImage shot;
        guitest::WhenModal([&](QWidget&) {
            shot = guitest::Render(dlg);
            // Escape closes every layout, so one callback serves all the cases. The picture has to
            // be taken before it.
            guitest::PressKey(dlg, Qt::Key_Escape);
        });
        dlg.DoModal();
        guitest::SavePng(shot, QStringLiteral("message-%1").arg(QLatin1String(c.name)));
        // 242 x 89 dialog units at base units 6 x 13: 242 * 6 / 4 = 363, 89 * 13 / 8 = 144.6 -> 145.
        EXPECT_EQ(shot.size(), QSize(363, 145)) << c.name;
        // Control 109 / 624 at (8, 8) dialog units = (12, 13) pixels, 32 pixels square.
        EXPECT_TRUE(ColoursIn(shot, QRect(12, 13, 32, 32)).count(c.mark)) << c.name;
    }
}

TEST_F(MessageBoxDlgTest, TheTemplateHasTheMessageDialogsControls) {
    const platform::DialogTemplate& t = MessageBoxTemplate();
    EXPECT_EQ(t.id, 107);
    EXPECT_EQ(t.cx, 242);
    EXPECT_EQ(t.cy, 89);
    // A set compares the ids without regard to their order in the template. That order decides the
    // default focus and is covered by the layout tests.
    std::set<int> ids;
    for (const auto& control : t.controls) ids.insert(control.id);
    EXPECT_EQ(ids, (std::set<int>{300, 306, 227, 232, 237, 545, 590, 624, 109}));
}

}  // namespace
