// PreQuorl's element-type, working-folder and about dialogs and its splash window, driven by control
// id; the splash's delay runs on a manual clock. The counts of the element types are those of the
// element-type table (TRI3 3/1/2 ... QU9 9/9/3).
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <filesystem>
#include <optional>

#include "platform/Clock.h"
#include "platform/ProgramVersion.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/testing/FolderBrowseDouble.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/ElementTypeDlg.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/PreQuorlAbout.h"
#include "preprocessor/ui/PreQuorlBitmaps.h"
#include "preprocessor/ui/WorkFolderDlg.h"
#include "preprocessor/ui/tests/AppFixture.h"

namespace {

using ElementTypeDlg = AppFixture;
using WorkFolderDlg = AppFixture;
using AboutDlg = PreQuorlUiTest;
using PreQuorlSplash = AppFixture;

// The checks run inside the dialog's own modal loop: the callback is handed to WhenModal first,
// because DoModal does not return until the dialog ends. The click on control 1, the OK button, is
// what ends it and lets the test go on.
TEST_F(ElementTypeDlg, OpensOnTheCurrentTypeWithItsCountsAndPicture) {
    using D = CElementTypeDlg;
    // Names are matched with their case. "QU8" selects index 3 and "TRI6" index 1, while "tri3"
    // matches no entry, so nothing is selected (-1), the three counts read 0 and there is no
    // picture.
    const struct {
        const char* type;
        int selected;
        const char* nodes;
        const char* gauss;
        const char* side;
        bool picture;
    } kCases[] = {
        {"QU8", 3, "Nodos: 8", "Puntos Gauss: 9", "Nodos por lado: 3", true},
        {"TRI6", 1, "Nodos: 6", "Puntos Gauss: 3", "Nodos por lado: 3", true},
        {"tri3", -1, "Nodos: 0", "Puntos Gauss: 0", "Nodos por lado: 0", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        CTaggedString type(c.type);
        D dialog(type);
        guitest::WhenModal([&](QWidget&) {
            EXPECT_EQ(dialog.GetCurSel(D::IDC_ELEMENT_TYPE), c.selected);
            EXPECT_EQ(dialog.GetDlgItemText(D::IDC_NODES), c.nodes);
            EXPECT_EQ(dialog.GetDlgItemText(D::IDC_GAUSS), c.gauss);
            EXPECT_EQ(dialog.GetDlgItemText(D::IDC_SIDE_NODES), c.side);
            EXPECT_EQ(!dialog.Picture().isNull(), c.picture);
            // Sizes are compared only where a picture is expected. The preview control must have
            // the picture's own 48 x 48 pixels, so the two are checked side by side.
            if (c.picture) {
                EXPECT_EQ(dialog.Picture().size(), QSize(48, 48));
                EXPECT_EQ(dialog.GetDlgItem(D::IDC_PREVIEW)->size(), QSize(48, 48));
            }
            guitest::SavePng(guitest::Render(dialog), QString("prequorl-element-type-") + c.type);
            guitest::ClickControl(dialog, 1);
        });
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        EXPECT_EQ(type.Text(), c.type);  // OK keeps the type it opened on (even "tri3")
    }
}

// The dialog is opened here by its menu command in a started application, so that the choice can
// be followed to the three places that hold it: the settings, the edit bar's list and the view's
// prototype element.
TEST_F(ElementTypeDlg, ChoosingTri6AndOkReachesTheListAndThePrototypeCancelChangesNothing) {
    using D = CElementTypeDlg;
    ASSERT_TRUE(Start());
    CMainFrame& frame = *app->MainFrame();
    // Cancel has to come first. It is checked against the starting type TRI3; after an OK the
    // settings would already hold TRI6, and the expected values for Cancel would no longer apply.
    for (int code : {platform::IDCANCEL, platform::IDOK}) {
        guitest::WhenModal([code](QWidget& modal) {
            auto& dialog = static_cast<D&>(modal);
            // The selection is set from code, so the change notification is sent by hand after it,
            // as a user's choice would send it. The node count read next shows that the dialog has
            // followed the new selection.
            dialog.SetCurSel(D::IDC_ELEMENT_TYPE, 1);
            dialog.SendCommand(D::IDC_ELEMENT_TYPE, platform::Notify::SelChange);
            EXPECT_EQ(dialog.GetDlgItemText(D::IDC_NODES), "Nodos: 6");
            guitest::ClickControl(dialog, code);
        });
        // Execute returns once the dialog has closed, so the three values can be read straight
        // after it. OK on index 1 gives "TRI6", list index 1 and type code 10001; Cancel leaves
        // "TRI3", index 0 and code 10000.
        ASSERT_TRUE(frame.Router().Execute(32778));
        const bool ok = code == platform::IDOK;
        EXPECT_EQ(app->Settings().m_ElementType.Text(), ok ? "TRI6" : "TRI3");
        EXPECT_EQ(frame.EditBar()->ElementTypeList()->currentIndex(), ok ? 1 : 0);
        EXPECT_EQ(frame.View()->Prototype()->TypeCode(), ok ? 10001 : 10000);
    }
}

TEST_F(ElementTypeDlg, FivePicturesDrawnInCode) {
    // No application is started in this test, so the pictures are registered here before
    // LoadBitmap is asked for them by number.
    prequorl::RegisterPictures();
    for (int id : {123, 124, 125, 127, 129}) {
        const QImage picture = platform::LoadBitmap(id);
        ASSERT_EQ(picture.size(), QSize(48, 48)) << id;
        // The corner pixel lies outside the drawn element, so it shows the plain light-grey ground
        // that all five pictures share.
        EXPECT_EQ(picture.pixel(0, 0), platform::kPictureLightGrey) << id;
        guitest::SavePng(picture.scaled(96, 96), QString("prequorl-element-picture-%1").arg(id));
    }
    // The centre node of the QU9 only.
    EXPECT_EQ(QColor(platform::LoadBitmap(129).pixel(24, 24)), QColor(0, 0, 255));
    // Pixel (24, 24) is the middle of a 48 x 48 picture. Picture 127 is the counterpart without a
    // node there, so a blue dot drawn in both by mistake would fail here.
    EXPECT_NE(QColor(platform::LoadBitmap(127).pixel(24, 24)), QColor(0, 0, 255));
}

// --- Working folder ---------------------------------------------------------------------------------------

using BrowseDouble = testsupport::FolderBrowseDouble;

// One dialog goes through all the ways of setting the path in a single modal run, so each step
// starts from the path the step before it left. Only the last click on OK is accepted and ends the
// run.
TEST_F(WorkFolderDlg, RefusesAMissingFolderAndTakesCurrentOrBrowsedOnes) {
    using D = CWorkFolderDlg;
    BrowseDouble browse;
    // The double stands in for the system's folder chooser for the whole process. It is a local
    // object, so it has to be taken out again with nullptr before the test returns.
    platform::SetCommonDialogs(&browse);
    const std::string missing = (folder / "no-existe").string();
    D dialog;
    dialog.m_strPath = missing;
    guitest::WhenModal([&](QWidget&) {
        // OK with a missing folder must not close the dialog: the steps below go on using it. The
        // whole list of messages is compared, so a second message box would fail as well, and the
        // refused path stays in the field for correcting.
        guitest::ClickControl(dialog, 1);
        EXPECT_EQ(boxes.texts(),
                  std::vector<std::string>{
                      "La ruta de acceso que ha introducido no existe o el nombre es incorrecto."});
        EXPECT_EQ(boxes.asked().back().style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_PATH), missing);
        guitest::ClickControl(dialog, D::IDC_USE_CURRENT);
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_PATH), std::filesystem::current_path().string());
        browse.answer = folder.string();
        guitest::ClickControl(dialog, D::IDC_BROWSE);
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_PATH), folder.string());
        browse.answer.reset();  // cancelled: nothing changes
        guitest::ClickControl(dialog, D::IDC_BROWSE);
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_PATH), folder.string());
        browse.answer = "";  // an item without a file-system path
        guitest::ClickControl(dialog, D::IDC_BROWSE);
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_PATH), "");
        // The browse before this left the field empty, so an existing folder is written back. The
        // final OK then has a path it can accept, and m_strPath is checked against it after
        // DoModal.
        dialog.SetDlgItemText(D::IDC_PATH, folder.string());
        guitest::SavePng(guitest::Render(dialog), "prequorl-work-folder");
        guitest::ClickControl(dialog, 1);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.m_strPath, folder.string());
    EXPECT_EQ(browse.titles.front(), "Seleccione el directorio (o carpeta) de ejemplos del programa");
    platform::SetCommonDialogs(nullptr);
}

// Two runs of the same dialog: the first shows that an accepted folder becomes both the stored
// examples folder and the process's current folder, the second that neither changes if the folder
// has vanished by the time the application uses it.
TEST_F(WorkFolderDlg, OkMakesTheExamplesFolderUnlessItWentMeanwhile) {
    using D = CWorkFolderDlg;
    ASSERT_TRUE(Start());
    const auto chosen = folder / "ejemplos";
    std::filesystem::create_directories(chosen);
    guitest::WhenModal([&](QWidget& modal) {
        auto& dialog = static_cast<D&>(modal);
        dialog.SetDlgItemText(D::IDC_PATH, chosen.string());
        guitest::ClickControl(dialog, 1);
    });
    ASSERT_TRUE(app->MainFrame()->Router().Execute(32818));
    EXPECT_EQ(app->Settings().m_ExamplesFolder.Text(), chosen.string());
    EXPECT_EQ(std::filesystem::current_path(), chosen);

    // Accepted, then removed before the application takes it: nothing changes.
    const auto gone = folder / "se-va";
    std::filesystem::create_directories(gone);
    // The current folder is moved away from "ejemplos", where the first half left it. It now
    // differs from both the stored folder and the one about to vanish, so a change to either would
    // show in the last check.
    std::filesystem::current_path(folder);
    guitest::WhenModal([&](QWidget& modal) {
        auto& dialog = static_cast<D&>(modal);
        dialog.SetDlgItemText(D::IDC_PATH, gone.string());
        // The dialog is ended directly instead of through its OK button: UpdateData carries the
        // typed path into the dialog's member and EndDialog sets the result. The folder is removed
        // within the same callback, so it is already gone when OnOptionsFolders gets IDOK back.
        dialog.UpdateData(true);
        dialog.EndDialog(platform::IDOK);
        std::filesystem::remove(gone);
    });
    app->OnOptionsFolders();
    EXPECT_EQ(app->Settings().m_ExamplesFolder.Text(), chosen.string());
    EXPECT_EQ(std::filesystem::current_path(), folder);
}

// --- About ---------------------------------------------------------------------------------------------

TEST_F(AboutDlg, VersionLineFromTheVersionData) {
    // The pre-release and debug flags each add their word, and the debug build its notice in
    // brackets. A default FileVersionInfo carries no version, which leaves the bare word "Versión"
    // and its space.
    const struct {
        FileVersionInfo info;
        const char* line;
    } kCases[] = {
        {FileVersionInfo::Of(2, 0, 0, 2, VS_FF_PRERELEASE | VS_FF_DEBUG),
         "Versión 2.00.2 Beta Debug (Uso interno, no distribuir)"},
        {FileVersionInfo{}, "Versión "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.line);
        // The version is replaced through a pointer to the case's own data, so it must be set
        // before the dialog is built and put back to nullptr before the case goes away.
        SetProgramVersionForTesting(&c.info);
        CAboutDlg dialog;
        guitest::WhenModal([&](QWidget&) {
            EXPECT_EQ(dialog.GetDlgItemText(CAboutDlg::IDC_VERSION), c.line);
            guitest::SavePng(guitest::Render(dialog), "prequorl-about");
            guitest::ClickControl(dialog, 1);
        });
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        SetProgramVersionForTesting(nullptr);
    }
}

// --- Splash --------------------------------------------------------------------------------------------

TEST_F(PreQuorlSplash, ShownAtStartClosedByItsTimerOrTheFirstKey) {
    // The manual clock exists before the start, so that the splash's delay is measured on it and
    // passes only when the test advances it.
    platform::ManualClock clock;
    CSplashWnd::EnableSplashScreen(true);
    ASSERT_TRUE(Start());
    CSplashWnd* splash = CSplashWnd::Active();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(420, 260));
    guitest::SavePng(guitest::Render(*splash), "prequorl-splash");
    // The delay is tested on both sides of its limit: after 4999 ms the splash is still up, and
    // one more millisecond, 5000 in all, closes it.
    clock.Advance(4999);
    EXPECT_NE(CSplashWnd::Active(), nullptr);
    clock.Advance(1);
    // Objects given to deleteLater are destroyed only when their deferred-delete events are
    // delivered. No event loop is running here, so the test delivers them itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CSplashWnd::Active(), nullptr);

    // A second start: the first key closes it and goes no further.
    app.reset();
    ASSERT_TRUE(Start());
    ASSERT_NE(CSplashWnd::Active(), nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // A true result means the key was consumed, so Delete does not go on to the main window behind
    // the splash. The splash is no longer active as soon as the call returns, without waiting for
    // the clock.
    const bool taken = CSplashWnd::PreTranslateAppMessage(&press);
    EXPECT_TRUE(taken);
    EXPECT_EQ(CSplashWnd::Active(), nullptr);
    // The switch is static and outlives this test, so it is turned off again to keep the splash
    // out of later starts.
    CSplashWnd::EnableSplashScreen(false);
}

TEST_F(PreQuorlSplash, VersionLineBlackOverGreyAndRedForAPreRelease) {
    platform::ManualClock clock;
    for (bool beta : {false, true}) {
        SCOPED_TRACE(beta);
        const FileVersionInfo info = FileVersionInfo::Of(2, 0, 0, 2, beta ? VS_FF_PRERELEASE : 0);
        // info lives only for one round of the loop, so its pointer is withdrawn at the end of the
        // round, after the splash that shows it has been closed.
        SetProgramVersionForTesting(&info);
        CSplashWnd::EnableSplashScreen(true);
        prequorl::RegisterPictures();
        QWidget frame;
        CSplashWnd::ShowSplashScreen(&frame);
        CSplashWnd* splash = CSplashWnd::Active();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->VersionText().Text(), beta ? "Versión 2.00.2 Beta" : "Versión 2.00.2");
        const QImage image = guitest::Render(*splash);
        guitest::SavePng(image, beta ? "prequorl-splash-beta" : "prequorl-splash-release");
        // Text pixels of the version line: the first letter's column at x 17..27, y 99..115.
        int ink = 0, grey = 0;
        // The two layers are told apart by colour and counted over 17 rows of 43 pixels, 731 in
        // all.
        for (int y = 99; y < 116; ++y)
            for (int x = 17; x < 60; ++x) {
                const QColor c = image.pixelColor(x, y);
                // Pure red has an HSL lightness of about 127, so it cannot pass for the black
                // text, which must be below 60. The version line in the wrong colour therefore
                // leaves ink near zero.
                if (beta ? (c.red() > 180 && c.green() < 90) : c.lightness() < 60)
                    ++ink;
                // The light-grey copy, blended at its edges by the font's smoothing.
                if (std::abs(c.red() - c.green()) < 6 && std::abs(c.green() - c.blue()) < 6 &&
                    c.red() >= 175 && c.red() <= 205)
                    ++grey;
            }
        // The limits are low on purpose, since the exact number of pixels depends on the font and
        // its smoothing; the test asks only that both layers are there.
        EXPECT_GT(ink, 10);
        EXPECT_GT(grey, 0);
        CSplashWnd::HideSplashScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetProgramVersionForTesting(nullptr);
    }
    CSplashWnd::EnableSplashScreen(false);
}

// The splash is switched on and the pictures are then cleared, so its absence can come only from
// the missing picture. The start must go on silently, without a message box.
TEST_F(PreQuorlSplash, MissingPictureGivesNoSplashAndNoMessage) {
    CSplashWnd::EnableSplashScreen(true);
    prequorl::RegisterPictures();
    platform::ClearBitmaps();
    QWidget frame;
    CSplashWnd::ShowSplashScreen(&frame);
    EXPECT_EQ(CSplashWnd::Active(), nullptr);
    EXPECT_TRUE(boxes.texts().empty());
    CSplashWnd::EnableSplashScreen(false);
}

}  // namespace
