// The PostScript options dialog and the page set-up dialog, driven by control id inside their modal
// runs, and rendered.
#include <QApplication>
#include <QImage>

#include "platform/MessageBox.h"
#include "platform/testing/GuiTest.h"
#include "postprocessor/ui/PrintDialogs.h"
#include "resources/strings/PostQuorlStrings.h"

namespace {

class PrintDialogs : public guitest::GuiTest {
protected:
    // The strings are installed before a test body runs, and so before any dialog is constructed.
    PrintDialogs() { resources::InstallPostQuorlStrings(); }
};

TEST_F(PrintDialogs, PostscriptDialogStartsOnTheNameWithTheFirstPrinter) {
    struct Case {
        int radio;
        int printer;
    };
    // Radio 0 leaves the initial choice untouched; the other two rows select a button explicitly.
    // The printer result is a zero-based index, not a control id: laser writer gives 0, Phaser
    // gives 1.
    for (const Case c :
         {Case{0, 0}, Case{CPostscriptDlg::IDC_PHASER, 1}, Case{CPostscriptDlg::IDC_LASER_WRITER, 0}}) {
        CPostscriptDlg dialog;
        // The lambda captures the local dialog by reference and runs inside DoModal below, while
        // that object is still alive.
        guitest::WhenModal([&](QWidget&) {
            EXPECT_EQ(dialog.IsDlgButtonChecked(CPostscriptDlg::IDC_LASER_WRITER), 1);
            EXPECT_EQ(dialog.IsDlgButtonChecked(CPostscriptDlg::IDC_PHASER), 0);
            // The dialog's own focus child: the application's focus also depends on window activation.
            EXPECT_EQ(dialog.focusWidget(), dialog.GetDlgItem(CPostscriptDlg::IDC_FILE));
            // Only the Phaser pass saves a picture, and it does so before the radio changes, so
            // the image shows the dialog as it opens.
            if (c.radio == CPostscriptDlg::IDC_PHASER)
                guitest::SavePng(guitest::Render(dialog), QStringLiteral("CPostscriptDlg"));
            if (c.radio != 0)
                dialog.CheckRadioButton(CPostscriptDlg::IDC_LASER_WRITER, CPostscriptDlg::IDC_PHASER,
                                        c.radio);
            // The spaces check that the path comes back whole; m_strFile holds it as typed, with
            // no extension added.
            dialog.SetDlgItemText(CPostscriptDlg::IDC_FILE, "/tmp/carpeta con espacios/placa");
            dialog.SendCommand(platform::IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        // The members are read after the dialog has closed, which shows that OK copied the control
        // values into them.
        EXPECT_EQ(dialog.m_nPrinter, c.printer);
        EXPECT_EQ(dialog.m_strFile, "/tmp/carpeta con espacios/placa");
    }
}

TEST_F(PrintDialogs, PostscriptCommandWithAnEmptyNameWritesNothing) {
    guitest::WhenModal(
        [](QWidget& modal) { static_cast<CPostscriptDlg&>(modal).SendCommand(platform::IDOK); });
    // The return value tells how the dialog was closed, not whether a file was made: an empty name
    // still gives IDOK, and no message box appears.
    EXPECT_EQ(OnPostPostscript(nullptr), platform::IDOK);
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(PrintDialogs, PageSetupFillsAndReturnsTheFourSwitches) {
    // Alternating values make a mix-up between neighbouring switches visible.
    PageSwitches switches{1, 0, 1, 0};
    guitest::WhenModal([](QWidget& modal) {
        auto& dialog = static_cast<CPageSetupDlg&>(modal);
        EXPECT_EQ(dialog.IsDlgButtonChecked(CPageSetupDlg::IDC_BLACK_WHITE), 1);
        EXPECT_EQ(dialog.IsDlgButtonChecked(CPageSetupDlg::IDC_LEGEND), 0);
        EXPECT_EQ(dialog.IsDlgButtonChecked(CPageSetupDlg::IDC_INFO_BAR), 1);
        EXPECT_EQ(dialog.IsDlgButtonChecked(CPageSetupDlg::IDC_DATE_TIME), 0);
        guitest::SavePng(guitest::Render(dialog), QStringLiteral("CPageSetupDlg"));
        // Inverting each box turns 1, 0, 1, 0 into 0, 1, 0, 1, so a switch that was not written
        // back would keep its old value and fail below.
        for (int id : {CPageSetupDlg::IDC_BLACK_WHITE, CPageSetupDlg::IDC_LEGEND, CPageSetupDlg::IDC_INFO_BAR,
                       CPageSetupDlg::IDC_DATE_TIME})
            dialog.CheckDlgButton(id, dialog.IsDlgButtonChecked(id) ? 0 : 1);
        dialog.SendCommand(platform::IDOK);
    });
    EXPECT_EQ(OnFilePageSetup(switches, nullptr), platform::IDOK);
    EXPECT_EQ(switches.blackWhite, 0);
    EXPECT_EQ(switches.legend, 1);
    EXPECT_EQ(switches.infoBar, 0);
    EXPECT_EQ(switches.dateTime, 1);

    // The second run starts from the switches the first one left, with the legend at 1. Clearing
    // its box and cancelling must leave the caller's struct, which is passed directly, at 1.
    guitest::WhenModal([](QWidget& modal) {
        auto& dialog = static_cast<CPageSetupDlg&>(modal);
        dialog.CheckDlgButton(CPageSetupDlg::IDC_LEGEND, 0);
        dialog.SendCommand(platform::IDCANCEL);
    });
    EXPECT_EQ(OnFilePageSetup(switches, nullptr), platform::IDCANCEL);
    EXPECT_EQ(switches.legend, 1) << "Cancel changes nothing";
}

}  // namespace
