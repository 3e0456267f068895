// The start windows: the version text of the splash window and the about box, when the splash
// closes and what its closing starts, and the welcome and user dialogs driven through their controls.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "platform/Clock.h"
#include "platform/ProgramVersion.h"
#include "platform/testing/GuiTest.h"
#include "shell/ui/AboutDlg.h"
#include "shell/ui/SplashWnd.h"
#include "shell/ui/UserDlg.h"
#include "shell/ui/WelcomeDlg.h"
#include "shell/ui/tests/StartTestHost.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;

// Sets the program's version data for one test.
class VersionOverride {
public:
    // Construct this before the window or dialog under test, since the tests expect the text to
    // reflect the data set here. The destructor passes nullptr, so the override ends with its
    // scope, even when an ASSERT returns early.
    explicit VersionOverride(const FileVersionInfo& info) { SetProgramVersionForTesting(&info); }
    ~VersionOverride() { SetProgramVersionForTesting(nullptr); }
};

// --- Version text -----------------------------------------------------------------------------------

struct VersionCase {
    FileVersionInfo info;
    // The two texts differ in their prefix: the splash has a space after "Versión", the about box
    // has none. An empty FileVersionInfo leaves just that prefix, with no digits.
    const char* splash;
    const char* about;
    // Follows VS_FF_PRERELEASE alone; the row with only VS_FF_DEBUG expects false although its
    // text gets a suffix.
    bool preRelease;
};

// Expected texts from the format "%d.%d%d.%d" of the four version parts (high and low half of each
// word) followed by " Beta" for flag 2 and then " Debug (...)" for flag 1, worked out by hand.
const VersionCase kVersions[] = {
    {FileVersionInfo::Of(2, 0, 0, 2), "Versión 2.00.2", "Versión2.00.2", false},
    {FileVersionInfo::Of(2, 1, 10, 3), "Versión 2.110.3", "Versión2.110.3", false},
    {FileVersionInfo::Of(2, 0, 0, 2, VS_FF_PRERELEASE | VS_FF_DEBUG),
     "Versión 2.00.2 Beta Debug (Uso interno, no distribuir)",
     "Versión2.00.2 Beta Debug (Uso interno, no distribuir)", true},
    {FileVersionInfo::Of(2, 0, 0, 2, VS_FF_DEBUG), "Versión 2.00.2 Debug (Uso interno, no distribuir)",
     "Versión2.00.2 Debug (Uso interno, no distribuir)", false},
    {FileVersionInfo{}, "Versión ", "Versión", false},
};

using VersionTextTest = guitest::GuiTest;

// The second and third parts are joined without a separator, so Of(2, 1, 10, 3) gives "2." + "1" +
// "10" + ".3" = "2.110.3". The row with 10 is there to show that the third part is neither padded
// nor cut to one digit.
TEST_F(VersionTextTest, SplashAndAboutBoxShowTheVersionData) {
    for (const VersionCase& c : kVersions) {
        VersionOverride version(c.info);
        int preRelease = 0;
        // The text is asked for through the class, with no splash on screen; the pre-release flag
        // comes back through the pointer as exactly 0 or 1.
        EXPECT_EQ(CSplashWnd::GetVersionText(CTaggedString(318), &preRelease).Text(), c.splash);
        EXPECT_EQ(preRelease, c.preRelease ? 1 : 0) << c.splash;
        CAboutDlg about;
        ASSERT_TRUE(about.Create());
        EXPECT_EQ(about.GetDlgItemText(IDC_ABOUT_VERSION), c.about);
    }
}

TEST_F(VersionTextTest, AboutBoxRenders) {
    VersionOverride version(FileVersionInfo::Of(2, 0, 0, 2));
    CAboutDlg about;
    ASSERT_TRUE(about.Create());
    about.show();
    EXPECT_EQ(about.GetWindowText(), "Información del programa");
    guitest::SavePng(guitest::Render(about), "about");
    // The handler has to be registered before DoModal, which blocks until the dialog ends. Return
    // is pressed from inside that modal run, and the dialog answers it with IDOK.
    guitest::WhenModal([](QWidget& modal) { guitest::PressKey(modal, Qt::Key_Return); });
    CAboutDlg modal;
    EXPECT_EQ(modal.DoModal(), IDOK);
}

// --- Splash window ---------------------------------------------------------------------------------

class SplashTest : public guitest::GuiTest {
protected:
    // The fixture is destroyed after the test body, so the body's FakeHost is already gone here. A
    // splash left open by a failed assertion is closed first, then pending deleteLater calls are
    // carried out, because no event loop runs between tests to do it. Switching the splash off
    // last keeps the static state from leaking into the next test.
    ~SplashTest() override {
        if (CSplashWnd* splash = CSplashWnd::GetActiveSplash())
            splash->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CSplashWnd::EnableSplash(false);
    }
    // Shows the splash over the host's main window and lets it paint.
    CSplashWnd* Show(starttest::FakeHost& host) {
        // Enabling must come first: with the splash disabled, ShowSplash creates nothing and this
        // helper would return null. Callers check the result before they use it.
        CSplashWnd::EnableSplash(true);
        CSplashWnd::ShowSplash(&host.window);
        guitest::Settle();
        return CSplashWnd::GetActiveSplash();
    }
};

TEST_F(SplashTest, DisabledSplashShowsNothing) {
    starttest::FakeHost host(true);
    CSplashWnd::EnableSplash(false);
    CSplashWnd::ShowSplash(&host.window);
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
}

TEST_F(SplashTest, ShowsThePictureAtItsSizeOnce) {
    starttest::FakeHost host(true);
    CSplashWnd* splash = Show(host);
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(560, 275));
    // The active splash is a single shared pointer, so the same address after the second call
    // shows that the first window was kept.
    CSplashWnd::ShowSplash(&host.window);
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), splash) << "a second call makes no second splash";
}

TEST_F(SplashTest, AClickClosesTheSplashIsSwallowedAndStartsTheWorkOnce) {
    starttest::FakeHost host(true);
    ASSERT_NE(Show(host), nullptr);
    // The click is aimed at the main window, not at the splash, to show that input meant for the
    // program closes the splash. The host counts the presses that reach its window and the session
    // starts.
    QTest::mouseClick(&host.window, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
    EXPECT_EQ(host.window.presses, 0) << "the closing press is not passed on";
    EXPECT_EQ(host.sessionStarts, 1);

    // With the configuration ready and no splash left, the second click goes through as an
    // ordinary press: presses goes from 0 to 1 while sessionStarts stays at 1.
    host.config.ConfigReady = 1;  // as the start of work sets it
    QTest::mouseClick(&host.window, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(host.window.presses, 1);
    EXPECT_EQ(host.sessionStarts, 1);
}

TEST_F(SplashTest, AKeyPressClosesTheSplashAndIsSwallowed) {
    starttest::FakeHost host(true);
    ASSERT_NE(Show(host), nullptr);
    // The key goes to the main window, which holds the focus, so a count of 0 keys means the
    // splash took it before the window's own handler.
    host.window.setFocus();
    QTest::keyClick(&host.window, Qt::Key_A);
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
    EXPECT_EQ(host.window.keys, 0);
    EXPECT_EQ(host.sessionStarts, 1);
}

// Qt asks the focus widget whether it overrides shortcuts before it fires one; the splash says yes,
// so that the key reaches it as a key press (which closes it) and no menu command runs.
TEST_F(SplashTest, ShortcutKeysAreHeldBackForTheSplash) {
    starttest::FakeHost host(true);
    QKeyEvent query(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
    // Qt events start out accepted. Clearing the flag first makes the later isAccepted() check
    // prove that the splash accepted the query itself.
    query.ignore();
    EXPECT_FALSE(CSplashWnd::PreTranslateSplash(&query)) << "no splash, no say";
    ASSERT_NE(Show(host), nullptr);
    EXPECT_TRUE(CSplashWnd::PreTranslateSplash(&query));
    EXPECT_TRUE(query.isAccepted());
    EXPECT_NE(CSplashWnd::GetActiveSplash(), nullptr) << "the query alone does not close it";
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(CSplashWnd::PreTranslateSplash(&press));
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
    // The press has already closed the splash, so the matching release finds none and is passed
    // on, as the false result shows.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(CSplashWnd::PreTranslateSplash(&release));
}

TEST_F(SplashTest, ClosesItselfAfterFiveSeconds) {
    // The manual clock is in place before the splash appears, so the timeout runs on simulated
    // time and the test needs no real wait. The two steps bracket the limit: still open at 4999
    // ms, closed at 4999 + 1 = 5000 ms.
    platform::ManualClock clock;
    starttest::FakeHost host(true);
    ASSERT_NE(Show(host), nullptr);
    clock.Advance(4999);
    EXPECT_NE(CSplashWnd::GetActiveSplash(), nullptr);
    clock.Advance(1);
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
    EXPECT_EQ(host.sessionStarts, 1);
}

TEST_F(SplashTest, ClosingStartsNothingOnceConfiguredAndAsksWhenClosedFromOutside) {
    starttest::FakeHost host(true);
    host.config.ConfigReady = 1;
    ASSERT_NE(Show(host), nullptr);
    QTest::mouseClick(&host.window, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
    EXPECT_EQ(host.sessionStarts, 0);
    // Carries out the first splash's pending deletion before a second one is shown over the same
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    host.config.ConfigReady = 0;
    CSplashWnd* splash = Show(host);
    ASSERT_NE(splash, nullptr);
    // Closes the window directly, without a click, key or timeout. The count goes from 0 to 1
    // because ConfigReady is 0 again; closing with ConfigReady at 1 left it at 0 above.
    splash->close();
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
    EXPECT_EQ(host.sessionStarts, 1) << "a splash closed by another window still starts the work";
}

// Counts pixels of the version line's area that are mainly red, and those that are dark.
struct InkCount {
    int red = 0;
    int dark = 0;
};
// Scans 18 rows, y 99 to 116, and width columns from x 17. The thresholds exclude each other, and
// blended edge pixels that meet neither are left out: pure red (255, 0, 0) counts as red, black as
// dark, and white as nothing.
InkCount VersionInk(const QImage& image, int width) {
    InkCount ink;
    for (int y = 99; y < 99 + 18; ++y)
        for (int x = 17; x < 17 + width; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++ink.red;
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                ++ink.dark;
        }
    return ink;
}

TEST_F(SplashTest, PreReleaseVersionIsDrawnInRedOtherwiseBlack) {
    for (const bool preRelease : {true, false}) {
        VersionOverride version(
            FileVersionInfo::Of(2, 0, 0, 2, preRelease ? VS_FF_PRERELEASE | VS_FF_DEBUG : 0));
        starttest::FakeHost host(true);
        CSplashWnd* splash = Show(host);
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->IsPreRelease(), preRelease);
        const QImage image = guitest::Render(*splash);
        guitest::SavePng(image, preRelease ? "splash-beta" : "splash");
        // The width is measured with the splash's own font and text, so the scan covers the longer
        // "Beta Debug" line as well as the short one and does not run on into the rest of the
        // picture.
        const int width = QFontMetrics(splash->TextFont())
                              .horizontalAdvance(QString::fromStdString(splash->VersionText().Text()));
        const InkCount ink = VersionInk(image, width);
        if (preRelease) {
            EXPECT_GT(ink.red, 20);
        } else {
            EXPECT_EQ(ink.red, 0);
            EXPECT_GT(ink.dark, 20);
        }
        // Each pass must end without an active splash, because ShowSplash keeps an existing one
        // and the next pass would then test the old text. Closing happens while this pass's host
        // still exists.
        splash->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// --- Welcome dialog ----------------------------------------------------------------------------------

using WelcomeTest = guitest::GuiTest;

// Mode 0 is the example and 1 the exercise, both for the preset and for the result.
struct WelcomeCase {
    int presetMode;
    int click;  // radio button clicked, 0 none
    bool tick;
    int expectedMode;
};

// The first two rows confirm the dialog untouched, so the preset must come back unchanged; the
// last two switch to the other button, once in each direction.
const WelcomeCase kWelcome[] = {
    {0, 0, false, 0},
    {1, 0, false, 1},
    {0, IDC_WELCOME_EXERCISE, true, 1},
    {1, IDC_WELCOME_EXAMPLE, false, 0},
};

TEST_F(WelcomeTest, OpensOnThePresetModeAndReturnsTheChoiceOnOk) {
    for (const WelcomeCase& c : kWelcome) {
        CWelcomeDlg dlg;
        // The members carry data both ways: they are set before DoModal to preset the controls,
        // and read after it for the user's choice.
        dlg.m_nResolMode = c.presetMode;
        dlg.m_strUserName = "alumno";
        int checkedAtStart = 0;
        guitest::WhenModal([&](QWidget&) {
            // Read before any click, so it records the button chosen by the preset and not the one
            // the test picks.
            checkedAtStart = dlg.GetCheckedRadioButton(IDC_WELCOME_EXAMPLE, IDC_WELCOME_EXERCISE);
            if (c.click)
                guitest::ClickControl(dlg, c.click);
            if (c.tick)
                guitest::ClickControl(dlg, IDC_WELCOME_DONTSHOW);
            guitest::PressKey(dlg, Qt::Key_Return);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(checkedAtStart, c.presetMode ? IDC_WELCOME_EXERCISE : IDC_WELCOME_EXAMPLE);
        EXPECT_EQ(dlg.m_nResolMode, c.expectedMode);
        EXPECT_EQ(dlg.m_bDontShow, c.tick ? 1 : 0);
    }
}

TEST_F(WelcomeTest, CancelEndsWithCancelAndTheUserNameCannotBeEdited) {
    CWelcomeDlg dlg;
    dlg.m_nResolMode = 1;
    dlg.m_strUserName = "alumno";
    bool readOnly = false;
    std::string shown;
    guitest::WhenModal([&](QWidget&) {
        auto* edit = dlg.DlgItem<QLineEdit>(IDC_WELCOME_USER);
        ASSERT_NE(edit, nullptr);
        readOnly = edit->isReadOnly();
        // Typing into the field must leave "alumno" as it was; the text is read while the dialog
        // is still open and compared after it ends.
        QTest::keyClicks(edit, "xyz");
        shown = dlg.GetDlgItemText(IDC_WELCOME_USER);
        guitest::ClickControl(dlg, 2);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(shown, "alumno");
}

TEST_F(WelcomeTest, BannerShowsItsPicturesAndGreyGreeting) {
    CWelcomeDlg dlg;
    dlg.m_strUserName = "alumno";
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    EXPECT_EQ(dlg.GetWindowText(), "Bienvenido a TK-Quorl");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_WELCOME_DONTSHOW), "No mostrar al iniciar el programa    ");
    const QImage image = guitest::Render(dlg);
    guitest::SavePng(image, "welcome");
    const QRect banner = dlg.DlgItemRect(IDC_WELCOME_BANNER);
    // The black probe below lies 219 pixels from the left edge, so it only says something about
    // the band if the banner is wider than the top picture.
    ASSERT_GT(banner.width(), 217);
    // The black band runs the full width, past the 217-pixel top picture.
    EXPECT_EQ(image.pixelColor(banner.left() + 219, banner.top() + 20), QColor(Qt::black));
    // Below the band and left of the corner picture the face is white.
    EXPECT_EQ(image.pixelColor(banner.left() + 3, banner.bottom() - 10), QColor(Qt::white));
    // The corner picture touches the bottom-right corner: its white edge sits there, while its mesh
    // shows just inside.
    int grey = 0;
    // Samples 40 rows starting 53 pixels below the banner's top. Only exact (127, 127, 127) pixels
    // count, so blended letter edges are ignored and the threshold of 50 can stay low.
    for (int y = banner.top() + 47 + 6; y < banner.top() + 47 + 6 + 40; ++y)
        for (int x = banner.left() + 6; x < banner.left() + 200; ++x)
            if (image.pixelColor(x, y) == QColor(127, 127, 127))
                ++grey;
    EXPECT_GT(grey, 50) << "\"Bienvenidos\" in grey under the band";
    int coloured = 0;
    // QRect's right() and bottom() are the last pixels inside, hence the <= in both loops: 178
    // columns by 123 rows are scanned. White, grey and black have saturation 0, so only coloured
    // pixels of the picture are counted.
    for (int y = banner.bottom() - 122; y <= banner.bottom(); ++y)
        for (int x = banner.right() - 177; x <= banner.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 100)
                ++coloured;
        }
    EXPECT_GT(coloured, 2000) << "the corner picture sits in the bottom-right corner";
}

// --- User dialog --------------------------------------------------------------------------------------

using UserDlgTest = guitest::GuiTest;

TEST_F(UserDlgTest, ShowsTheUserAndTheModeInUse) {
    // Modes other than 0 and 1 must give an empty text; 2 and -1 test both sides of the range.
    const std::pair<int, const char*> cases[] = {{0, "Ejemplo"}, {1, "Ejercicio"}, {2, ""}, {-1, ""}};
    for (const auto& [resolucio, mode] : cases) {
        CProgramConfig config;
        config.UserName = "alumno";
        config.Resolucio = resolucio;
        // The configuration is filled in before it is handed to the constructor, and the texts are
        // read after Create without showing the dialog.
        CUserInfoDlg dlg(config);
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(dlg.GetDlgItemText(IDC_USER_NAME), "alumno");
        EXPECT_EQ(dlg.GetDlgItemText(IDC_USER_MODE), mode) << "Resolucio " << resolucio;
        if (resolucio == 1) {
            dlg.show();
            guitest::SavePng(guitest::Render(dlg), "user");
        }
    }
}

TEST_F(UserDlgTest, AcceptCloses) {
    CProgramConfig config;
    CUserInfoDlg dlg(config);
    // Clicks the button itself, where the about box test above confirms with the Return key.
    guitest::WhenModal([&](QWidget&) { guitest::ClickControl(dlg, IDOK); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
