// The menu bar's output commands through the running program: "&Postproceso/&Postscript" runs its
// dialog and writes the file only after OK with a name, and is greyed (and does nothing) without a
// mesh; "Preparar Pá&gina" changes the page switches only after OK, black and white being the
// application's saved setting and the other three the view's.
#include <algorithm>

#include "postprocessor/ui/PrintDialogs.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"

namespace {

using namespace posttest;

constexpr unsigned kPostscriptCommand = 32793;
constexpr unsigned kPageSetupCommand = 32796;

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(PostQuorlRun, PostscriptCommandWritesOnlyAfterOkWithAName) {
    struct Case {
        int printer;  // 0: the dialog's first printer as it starts
        const char* name;
        int button;
        std::vector<std::string> filesAfter;
    };
    const std::vector<Case> cases = {
        {CPostscriptDlg::IDC_PHASER, "placa", platform::IDOK, {"placa.cps"}},
        {0, "gris", platform::IDOK, {"gris.ps", "placa.cps"}},
        {CPostscriptDlg::IDC_PHASER, "cancelado", platform::IDCANCEL, {"gris.ps", "placa.cps"}},
        {0, "", platform::IDOK, {"gris.ps", "placa.cps"}},
    };
    Start({Placa()});
    AwaitTopMenu();
    Then([&] {
        Frame().Commands().UpdateAll();
        ASSERT_TRUE(Frame().Commands().Action(kPostscriptCommand)->isEnabled());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            boxes.Clear();
            const std::string typed = *c.name ? (tempFolder / c.name).string() : std::string();
            bool opened = false;
            guitest::WhenModal([&](QWidget& modal) {
                auto& dialog = static_cast<CPostscriptDlg&>(modal);
                opened = dialog.windowTitle() == QStringLiteral("Opciones de postscript");
                if (c.printer)
                    dialog.CheckRadioButton(CPostscriptDlg::IDC_LASER_WRITER, CPostscriptDlg::IDC_PHASER,
                                            c.printer);
                dialog.SetDlgItemText(CPostscriptDlg::IDC_FILE, typed);
                dialog.SendCommand(c.button);
            });
            Frame().Commands().Execute(kPostscriptCommand);
            EXPECT_TRUE(opened);
            EXPECT_EQ(FilesIn(tempFolder), c.filesAfter);
            if (c.button == platform::IDOK && *c.name) {
                const std::string written =
                    typed + (c.printer == CPostscriptDlg::IDC_PHASER ? ".cps" : ".ps");
                EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Archivo '" + written + "' creado."});
            } else {
                EXPECT_TRUE(boxes.asked().empty());
            }
        }
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, PostscriptCommandWithoutAMeshIsGreyedAndOpensNothing) {
    Start({});
    AwaitTopMenu();
    Then([this] {
        Frame().Commands().UpdateAll();
        EXPECT_FALSE(Frame().Commands().Action(kPostscriptCommand)->isEnabled());
        // Sent anyway (not through the greyed item): no dialog, no file, no box.
        guitest::ModalAnswerer cancel([](QWidget& modal) {
            static_cast<platform::TemplateDialog&>(modal).SendCommand(platform::IDCANCEL);
        });
        Frame().Commands().Execute(kPostscriptCommand);
        EXPECT_EQ(cancel.count(), 0);
        EXPECT_TRUE(FilesIn(tempFolder).empty());
        EXPECT_TRUE(boxes.asked().empty());
    });
    Click(3);
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, PageSetupChangesTheSwitchesOnlyAfterOkAndKeepsBlackAndWhite) {
    Start({});
    AwaitTopMenu();
    Then([this] {
        Frame().Commands().UpdateAll();
        EXPECT_TRUE(Frame().Commands().Action(kPageSetupCommand)->isEnabled());
        CPostVarnView& view = *Frame().View();
        // OK after switching black and white and the legend off; the dialog starts from the four.
        guitest::WhenModal([](QWidget& modal) {
            auto& dialog = static_cast<CPageSetupDlg&>(modal);
            for (int id : {CPageSetupDlg::IDC_BLACK_WHITE, CPageSetupDlg::IDC_LEGEND,
                           CPageSetupDlg::IDC_INFO_BAR, CPageSetupDlg::IDC_DATE_TIME})
                EXPECT_EQ(dialog.IsDlgButtonChecked(id), 1) << id;
            dialog.CheckDlgButton(CPageSetupDlg::IDC_BLACK_WHITE, 0);
            dialog.CheckDlgButton(CPageSetupDlg::IDC_LEGEND, 0);
            dialog.SendCommand(platform::IDOK);
        });
        Frame().Commands().Execute(kPageSetupCommand);
        EXPECT_EQ(app->m_bBlackWhite, 0);
        EXPECT_EQ(view.m_bLegend, 0);
        EXPECT_EQ(view.m_bInfoBar, 1);
        EXPECT_EQ(view.m_bDateTime, 1);
        // Cancel after changing every switch: nothing changes; the dialog showed the new state.
        guitest::WhenModal([](QWidget& modal) {
            auto& dialog = static_cast<CPageSetupDlg&>(modal);
            EXPECT_EQ(dialog.IsDlgButtonChecked(CPageSetupDlg::IDC_BLACK_WHITE), 0);
            EXPECT_EQ(dialog.IsDlgButtonChecked(CPageSetupDlg::IDC_LEGEND), 0);
            for (int id : {CPageSetupDlg::IDC_BLACK_WHITE, CPageSetupDlg::IDC_LEGEND,
                           CPageSetupDlg::IDC_INFO_BAR, CPageSetupDlg::IDC_DATE_TIME})
                dialog.CheckDlgButton(id, dialog.IsDlgButtonChecked(id) ? 0 : 1);
            dialog.SendCommand(platform::IDCANCEL);
        });
        Frame().Commands().Execute(kPageSetupCommand);
        EXPECT_EQ(app->m_bBlackWhite, 0);
        EXPECT_EQ(view.m_bLegend, 0);
        EXPECT_EQ(view.m_bInfoBar, 1);
        EXPECT_EQ(view.m_bDateTime, 1);
    });
    Click(3);
    EXPECT_EQ(Run(), 0);
    // Black and white is the application's setting and outlives the run; the view's three do not.
    EXPECT_EQ(settings.GetInt("PageSetup\\B/N", 1), 0);
}

}  // namespace
