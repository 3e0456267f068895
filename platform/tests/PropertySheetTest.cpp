// The property sheet's rules, on two small pages: a page is made when first shown, leaving a page
// saves its data exchange (and a refusal keeps it), applying goes through the created pages in order
// and stops at a refusing one, which is shown, and cancelling resets only the created pages.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "platform/qt/PropertySheet.h"
#include "platform/testing/GuiTest.h"

namespace {

using platform::ControlKind;
using platform::IDCANCEL;
using platform::IDOK;

constexpr int kNumber = 100;
constexpr platform::ControlTemplate kControls[] = {
    {kNumber, ControlKind::Edit, "", 10, 10, 60, 12},
};
constexpr platform::DialogTemplate kFirst{701, "Uno", 120, 60, kControls, platform::kDialogChild};
constexpr platform::DialogTemplate kSecond{702, "Dos", 120, 60, kControls, platform::kDialogChild};

// A page with one whole number; its apply can be told to refuse.
class NumberPage : public platform::CPropertyPage {
public:
    explicit NumberPage(const platform::DialogTemplate& t) : platform::CPropertyPage(t) {}
    bool OnApply() override {
        ++applied;
        return !refuse;
    }
    void OnReset() override { ++reset; }
    int value = 7;
    bool refuse = false;
    int applied = 0;
    int reset = 0;

protected:
    void DoDataExchange(platform::DataExchange& dx) override { dx.Text(kNumber, value); }
};

class TwoPageSheet : public platform::CPropertySheet {
public:
    TwoPageSheet() : platform::CPropertySheet("Hoja"), first(kFirst), second(kSecond) {
        AddPage(first);
        AddPage(second);
    }
    NumberPage first;
    NumberPage second;
};

using PropertySheetTest = guitest::GuiTest;

TEST_F(PropertySheetTest, OnlyShownPagesAreMadeAppliedAndReset) {
    TwoPageSheet sheet;
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(sheet.first.GetDlgItemText(kNumber), "7");
    EXPECT_EQ(sheet.second.GetDlgItemText(kNumber), "") << "never shown: never initialised";
    sheet.PressButton(platform::kIdApplyNow);
    EXPECT_EQ(sheet.first.applied, 1);
    EXPECT_EQ(sheet.second.applied, 0);
    sheet.PressButton(IDCANCEL);
    EXPECT_EQ(sheet.EndCode(), IDCANCEL);
    EXPECT_EQ(sheet.first.reset, 1);
    EXPECT_EQ(sheet.second.reset, 0);
}

// A text that is no whole number refuses the switch to another tab: the message is shown and the
// page stays; corrected, the switch goes through and the value is saved.
TEST_F(PropertySheetTest, LeavingAPageSavesItsDataOrStays) {
    TwoPageSheet sheet;
    sheet.Create();
    sheet.first.SetDlgItemText(kNumber, "abc");
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), 0);
    EXPECT_EQ(boxes.asked().size(), 1u);
    sheet.first.SetDlgItemText(kNumber, "12");
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.first.value, 12);
    // Coming back reloads the controls from the members.
    sheet.first.value = 40;
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(sheet.first.GetDlgItemText(kNumber), "40");
}

TEST_F(PropertySheetTest, ARefusingPageIsShownAndTheSheetStaysOpen) {
    TwoPageSheet sheet;
    sheet.Create();
    sheet.SetActivePage(1);
    sheet.SetActivePage(0);
    sheet.second.refuse = true;
    sheet.first.SetModified();
    EXPECT_TRUE(sheet.GetDlgItem(platform::kIdApplyNow)->isEnabled());
    sheet.PressButton(IDOK);
    EXPECT_FALSE(sheet.Ended());
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.first.applied, 1) << "pages before the refusing one have applied";
    EXPECT_TRUE(sheet.GetDlgItem(platform::kIdApplyNow)->isEnabled()) << "still pending";

    sheet.second.refuse = false;
    sheet.PressButton(IDOK);
    EXPECT_TRUE(sheet.Ended());
    EXPECT_EQ(sheet.EndCode(), IDOK);
    EXPECT_FALSE(sheet.first.IsModified());
}

}  // namespace
