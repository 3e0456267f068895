// Teaching tips: when CTipDlg::ShowTip shows a tip, and how its check box switches the tip off.
#include <gtest/gtest.h>

#include <QAbstractButton>

#include "platform/testing/GuiTest.h"
#include "shell/ui/TipDlg.h"
#include "shell/ui/tests/StartTestHost.h"

namespace {

using platform::IDOK;
using platform::MB_ICONINFORMATION;

// Fixture for the tip tests: SetSettings writes a case to the store and loads it into host.config,
// which ShowTip goes by and Switch reads back. ShowTip does not return while its dialog is open,
// so each test sets up a ModalAnswerer first; its callback works the dialog from inside the call,
// and its count tells whether a tip appeared.
class TipTest : public guitest::GuiTest {
protected:
    // Stored as given and loaded into the application's settings, as at start-up.
    void SetSettings(int resolucio, int messages, int switchOf2003) {
        settings.SetInt("Background", 0);
        settings.SetInt("Resolucio", resolucio);
        settings.SetInt("Messages", messages);
        // Fills only missing switches, so a value stored by the test beforehand survives.
        for (int k = 0; k < kTipCount; ++k)
            if (!settings.Contains("MessagesArray\\" + std::to_string(k)))
                settings.SetInt("MessagesArray\\" + std::to_string(k), 1);
        // Tip numbers start at 2000, so tip 2003 has switch 3. It is written unconditionally
        // because the table test calls this again for each row, when the key already exists.
        settings.SetInt("MessagesArray\\3", switchOf2003);
        // Without this load, host.config would keep the values of the previous case.
        host.config.Exchange(1);
    }
    int Switch(int k) { return host.config.MessagesArray[static_cast<size_t>(k)]; }

    starttest::FakeHost host{false};
};

struct WhenCase {
    int resolucio;
    int messages;
    int tipSwitch;
    bool shown;
};

// Exercise mode never shows a tip; Messages 0 none, 1 only switched-on tips, 2 every tip; a stored
// Messages of another value reads as 1, a stored Resolucio other than 1 as example mode.
const WhenCase kWhen[] = {
    {1, 2, 1, false}, {1, 1, 1, false}, {0, 0, 1, false}, {0, 1, 1, true}, {0, 1, 0, false},
    {0, 2, 0, true},  {0, 2, 1, true},  {0, 5, 0, false}, {0, 5, 1, true}, {2, 1, 1, true},
};

TEST_F(TipTest, ShowsATipOnlyWhenTheSettingsAllowIt) {
    for (const WhenCase& c : kWhen) {
        // For example, {0, 5, 0, false}: Messages 5 reads as 1, and the switch is off, so no tip;
        // with Messages 2 the same switch is ignored and the tip shows.
        SetSettings(c.resolucio, c.messages, c.tipSwitch);
        guitest::ModalAnswerer answer([](QWidget& modal) {
            auto& tip = static_cast<CTipDlg&>(modal);
            guitest::ClickControl(tip, 300);
        });
        // IDOK comes back whether or not a tip was shown, so only the count below tells the two
        // apart.
        EXPECT_EQ(CTipDlg::ShowTip(2003, "Consejo", "Quorl", MB_ICONINFORMATION), IDOK);
        EXPECT_EQ(answer.count(), c.shown ? 1 : 0)
            << "Resolucio " << c.resolucio << " Messages " << c.messages << " switch " << c.tipSwitch;
        EXPECT_EQ(Switch(3), c.tipSwitch) << "closing without ticking leaves the switch";
    }
}

TEST_F(TipTest, TickingTheCheckBoxSwitchesThatTipOffForGood) {
    settings.SetInt("MessagesArray\\0", 1);
    SetSettings(0, 1, 1);
    bool checkBoxShown = false;
    {
        guitest::ModalAnswerer answer([&](QWidget& modal) {
            auto& tip = static_cast<CTipDlg&>(modal);
            // Kept in a variable outside the callback, so the check after the call also fails if
            // the callback never ran.
            checkBoxShown = tip.GetDlgItem(IDC_MSG_DONTSHOW)->isVisibleTo(&tip);
            EXPECT_EQ(tip.GetDlgItemText(IDC_MSG_DONTSHOW), "Desactivar el mensaje a partir de ahora");
            guitest::ClickControl(tip, IDC_MSG_DONTSHOW);
            guitest::ClickControl(tip, 300);
        });
        EXPECT_EQ(CTipDlg::ShowTip(2003, "Consejo", "Quorl", MB_ICONINFORMATION), IDOK);
        EXPECT_EQ(answer.count(), 1);
    }
    EXPECT_TRUE(checkBoxShown);
    EXPECT_EQ(Switch(3), 0);
    EXPECT_EQ(Switch(0), 1) << "only the tip's own switch changes";

    // Closes a tip that appears against expectation, so the test fails on the count instead of
    // hanging.
    guitest::ModalAnswerer again([](QWidget& modal) { modal.close(); });
    EXPECT_EQ(CTipDlg::ShowTip(2003, "Consejo", "Quorl", MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(again.count(), 0);
}

TEST_F(TipTest, TheCheckBoxCountsWhicheverWayTheTipCloses) {
    SetSettings(0, 1, 1);
    guitest::ModalAnswerer answer([](QWidget& modal) {
        auto& tip = static_cast<CTipDlg&>(modal);
        guitest::ClickControl(tip, IDC_MSG_DONTSHOW);
        // Escape makes ShowTip return IDCANCEL, yet the tick made before it must still reach the
        // switch.
        guitest::PressKey(tip, Qt::Key_Escape);
    });
    EXPECT_EQ(CTipDlg::ShowTip(2003, "Consejo", "Quorl", MB_ICONINFORMATION), platform::IDCANCEL);
    EXPECT_EQ(Switch(3), 0);
}

TEST_F(TipTest, RefusesATipWithoutASwitch) {
    // Messages 2 shows every tip whatever its switch, so a refusal here can only come from the tip
    // number.
    SetSettings(0, 2, 1);
    guitest::ModalAnswerer answer([](QWidget& modal) { modal.close(); });
    EXPECT_EQ(CTipDlg::ShowTip(1999, "Consejo", "Quorl", MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(CTipDlg::ShowTip(2020, "Consejo", "Quorl", MB_ICONINFORMATION), IDOK);
    EXPECT_EQ(answer.count(), 0);
}

// One truth for the settings: a mode chosen but not saved yet counts, and a tip switched off stays
// off in what the application saves.
TEST_F(TipTest, FollowsTheApplicationsSettingsNotTheStore) {
    SetSettings(0, 1, 1);
    // Changes only the loaded settings; the store still holds 0, so a ShowTip that read the store
    // would show the tip.
    host.config.Resolucio = 1;
    {
        guitest::ModalAnswerer none([](QWidget& modal) { modal.close(); });
        CTipDlg::ShowTip(2003, "Consejo", "Quorl", MB_ICONINFORMATION);
        EXPECT_EQ(none.count(), 0) << "exercise mode chosen, not saved";
    }

    host.config.Resolucio = 0;
    {
        guitest::ModalAnswerer answer([](QWidget& modal) {
            auto& tip = static_cast<CTipDlg&>(modal);
            guitest::ClickControl(tip, IDC_MSG_DONTSHOW);
            guitest::ClickControl(tip, 300);
        });
        CTipDlg::ShowTip(2003, "Consejo", "Quorl", MB_ICONINFORMATION);
    }
    host.config.Save();
    // The default of -1 keeps a missing key from passing as a switched-off tip.
    EXPECT_EQ(settings.GetInt("MessagesArray\\3", -1), 0) << "the save keeps the tip off";
}

TEST_F(TipTest, RendersTheTipWithItsCheckBox) {
    SetSettings(0, 1, 1);
    QImage shot;
    guitest::ModalAnswerer answer([&](QWidget& modal) {
        // Rendered before the click, which closes the dialog.
        shot = guitest::Render(modal);
        guitest::ClickControl(static_cast<CTipDlg&>(modal), 300);
    });
    // Tip 2000 uses switch 0, which SetSettings filled with 1, so Messages 1 lets it show.
    CTipDlg::ShowTip(2000,
                     "En este caso existe un único punto de integración. La matriz de rigidez se puede "
                     "calcular explícitamente. Vea la teoría para más información.",
                     "TK-Quorl", MB_ICONINFORMATION);
    // The image stays null if no tip appeared.
    ASSERT_FALSE(shot.isNull());
    guitest::SavePng(shot, QStringLiteral("tip-2000"));
}

}  // namespace
