// The folder command: its dialog refuses a missing folder and stays open, a valid folder becomes the
// working folder and the setting "PathExamples"; the current-folder button fills the edit box.
#include <unistd.h>

#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <filesystem>
#include <optional>

#include "platform/qt/CommonDialogs.h"
#include "platform/testing/FolderBrowseDouble.h"
#include "platform/testing/GuiTest.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/WorkFolderDlg.h"
#include "resources/strings/PostQuorlStrings.h"

namespace fs = std::filesystem;

namespace {

// The working folder belongs to the whole process, so the fixture records it on construction and
// puts it back on destruction. Each test gets an existing folder of its own, whose name carries
// the process number so that test programs running side by side do not share it.
class WorkFolder : public guitest::GuiTest {
protected:
    WorkFolder() : startFolder(fs::current_path()) {
        resources::InstallPostQuorlStrings();
        chosen = fs::temp_directory_path() / ("postquorl-folder-" + std::to_string(::getpid()));
        fs::create_directories(chosen);
    }
    ~WorkFolder() override {
        // Leaves the chosen folder before deleting it, because a test may have made it the working
        // folder. Later calls of current_path() need a folder that still exists.
        fs::current_path(startFolder);
        std::error_code error;
        // The overload with an error code does not throw when the removal fails, which matters
        // inside a destructor.
        fs::remove_all(chosen, error);
    }
    fs::path startFolder, chosen;
};

TEST_F(WorkFolder, MissingFolderKeepsTheDialogThenValidFolderIsKept) {
    CPostVarnApp app;
    app.m_strPathExamples = startFolder.string();
    int okPresses = 0;
    guitest::WhenModal([&](QWidget& modal) {
        auto& dialog = static_cast<CWorkFolderDlg&>(modal);
        // Nothing creates "nada" below the chosen folder, so this path is missing although its
        // parent exists.
        dialog.SetDlgItemText(CWorkFolderDlg::IDC_PATH, (chosen / "nada").string());
        dialog.SendCommand(platform::IDOK);
        ++okPresses;
        EXPECT_TRUE(dialog.isVisible());  // refused: still open
        dialog.SetDlgItemText(CWorkFolderDlg::IDC_PATH, chosen.string());
        dialog.SendCommand(platform::IDOK);
    });
    app.OnOptionsFolders();
    // One count shows that the callback ran, and ran once; without it the checks inside could be
    // skipped unnoticed.
    EXPECT_EQ(okPresses, 1);
    // Exactly one box: the refusal asked it, and the valid folder added none.
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text,
              "La ruta de acceso que ha introducido no existe o el nombre es incorrecto.");
    EXPECT_EQ(app.m_strPathExamples, chosen.string());
    EXPECT_EQ(fs::current_path(), chosen);
    EXPECT_EQ(settings.GetString("Settings\\PathExamples", ""), chosen.string());
}

TEST_F(WorkFolder, CancelChangesNothing) {
    CPostVarnApp app;
    app.m_strPathExamples = startFolder.string();
    guitest::WhenModal([&](QWidget& modal) {
        auto& dialog = static_cast<CWorkFolderDlg&>(modal);
        // The path typed is a valid one, so only the cancel can account for nothing being changed.
        dialog.SetDlgItemText(CWorkFolderDlg::IDC_PATH, chosen.string());
        dialog.SendCommand(platform::IDCANCEL);
    });
    app.OnOptionsFolders();
    EXPECT_EQ(app.m_strPathExamples, startFolder.string());
    EXPECT_EQ(fs::current_path(), startFolder);
    // The setting must not have been written at all; the member was set directly above, without
    // going through the settings.
    EXPECT_FALSE(settings.Contains("Settings\\PathExamples"));
}

TEST_F(WorkFolder, CurrentFolderButtonFillsTheEdit) {
    // Moves away from the start folder, so the button has to read the working folder at the time
    // it is pressed.
    fs::current_path(chosen);
    CWorkFolderDlg dialog;
    guitest::WhenModal([&](QWidget&) {
        dialog.SendCommand(CWorkFolderDlg::IDC_USE_CURRENT);
        EXPECT_EQ(dialog.GetDlgItemText(CWorkFolderDlg::IDC_PATH), chosen.string());
        guitest::SavePng(guitest::Render(dialog), QStringLiteral("postquorl_workfolder"));
        dialog.SendCommand(platform::IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.m_strPath, chosen.string());
}

using BrowseDouble = testsupport::FolderBrowseDouble;

TEST_F(WorkFolder, BrowseTakesTheChosenFolderAndRefusalsShowNoIcon) {
    BrowseDouble browse;
    platform::SetCommonDialogs(&browse);
    CWorkFolderDlg dialog;
    // The missing path is set before DoModal, so the first OK is refused without any typing.
    dialog.m_strPath = (chosen / "nada").string();
    guitest::WhenModal([&](QWidget&) {
        dialog.SendCommand(platform::IDOK);
        ASSERT_EQ(boxes.asked().size(), 1u);
        // Equality with plain MB_OK means that no icon bit is set in the style.
        EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK);
        browse.answer = chosen.string();
        dialog.SendCommand(CWorkFolderDlg::IDC_BROWSE);
        EXPECT_EQ(dialog.GetDlgItemText(CWorkFolderDlg::IDC_PATH), chosen.string());
        // An answer without a value stands for a cancelled browse, and the edit box must keep the
        // earlier choice.
        browse.answer.reset();  // cancelled: nothing changes
        dialog.SendCommand(CWorkFolderDlg::IDC_BROWSE);
        EXPECT_EQ(dialog.GetDlgItemText(CWorkFolderDlg::IDC_PATH), chosen.string());
        dialog.SendCommand(platform::IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.m_strPath, chosen.string());
    // Both browse calls are recorded, the cancelled one included.
    ASSERT_EQ(browse.titles.size(), 2u);
    EXPECT_EQ(browse.titles[0], "Seleccione el directorio (o carpeta) de ejemplos del programa");
    // The double is a local of this test, so the pointer to it is withdrawn before it goes out of
    // scope.
    platform::SetCommonDialogs(nullptr);
}

TEST_F(WorkFolder, FrameBasics) {
    CMainFrame frame;
    EXPECT_EQ(frame.minimumSize(), QSize(400, 300));
    // createPopupMenu hands the menu over to its caller, so the test has to delete it.
    std::unique_ptr<QMenu> popup(frame.createPopupMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), QStringLiteral("&Herramientas"));
    EXPECT_TRUE(frame.acceptDrops());
    EXPECT_EQ(frame.StatusText(), "Pulse F1 para ayuda");
}

}  // namespace
