// PostQuorl's splash and about box: the version line ("Versión " and the version as the program's
// version data give it, with the debug text in a Debug build), the splash's closing at the first key
// press (which goes no further) or after 5000 ms on the clock, and the about box's control 356.
#include <QCoreApplication>
#include <QTest>

#include "platform/Clock.h"
#include "platform/ProgramVersion.h"
#include "platform/testing/GuiTest.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostBitmaps.h"
#include "postprocessor/ui/PostVarnDoc.h"
#include "postprocessor/ui/PostVarnView.h"
#include "postprocessor/ui/ViewerAboutDlg.h"
#include "postprocessor/ui/ViewerSplashWnd.h"
#include "resources/strings/PostQuorlStrings.h"

namespace {

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        keys += event->type() == QEvent::KeyPress;
        return false;
    }
    int keys = 0;
};

struct StringsFirst {
    StringsFirst() { resources::InstallPostQuorlStrings(); }
};

class SplashAbout : public guitest::GuiTest {
protected:
    SplashAbout() { CViewerSplashWnd::EnableSplashScreen(true); }
    ~SplashAbout() override {
        CViewerSplashWnd::HideSplashScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CViewerSplashWnd::EnableSplashScreen(false);
        SetProgramVersionForTesting(nullptr);
    }
    // The version the test gives the program: 2.0.0.2 is written "2.00.2".
    static std::string Expected(std::uint32_t flags) {
        std::string text = "Versión 2.00.2";
        if (flags & VS_FF_PRERELEASE)
            text += " Beta";
        if (flags & VS_FF_DEBUG)
            text += " Debug (Uso interno, no distribuir)";
        return text;
    }
    StringsFirst strings;
    platform::ManualClock clock;
    CPostVarnDoc document;
    CMainFrame frame{&document};
};

TEST_F(SplashAbout, SplashShowsTheVersionAndGoesAtTheFirstKeyWhichGoesNoFurther) {
    const FileVersionInfo debug = FileVersionInfo::Of(2, 0, 0, 2, VS_FF_DEBUG);
    SetProgramVersionForTesting(&debug);
    frame.show();
    CViewerSplashWnd::ShowSplashScreen(&frame);
    CViewerSplashWnd* splash = CViewerSplashWnd::Active();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->VersionText(), Expected(VS_FF_DEBUG));
    EXPECT_EQ(splash->size(), QSize(560, 275));
    const QImage shot = guitest::Render(*splash);
    guitest::SavePng(shot, QStringLiteral("postquorl_splash"));
    // The version line stands over the picture at (18, 100): darker pixels than the picture there.
    int changed = 0;
    const QImage picture = splash->Picture().convertToFormat(QImage::Format_RGB32);
    for (int y = 96; y < 116; ++y)
        for (int x = 17; x < 200; ++x) changed += shot.pixel(x, y) != picture.pixel(x, y);
    EXPECT_GT(changed, 50);

    KeyCounter counter;
    frame.View()->installEventFilter(&counter);
    QTest::keyClick(frame.View(), Qt::Key_A);
    EXPECT_EQ(CViewerSplashWnd::Active(), nullptr);
    EXPECT_EQ(counter.keys, 0);  // the press only closed the splash
    QTest::keyClick(frame.View(), Qt::Key_A);
    EXPECT_EQ(counter.keys, 1);
    frame.View()->removeEventFilter(&counter);
}

TEST_F(SplashAbout, SplashGoesAfterFiveSecondsOnTheClock) {
    CViewerSplashWnd::ShowSplashScreen(&frame);
    ASSERT_NE(CViewerSplashWnd::Active(), nullptr);
    clock.Advance(4999);
    EXPECT_NE(CViewerSplashWnd::Active(), nullptr);
    clock.Advance(1);
    EXPECT_EQ(CViewerSplashWnd::Active(), nullptr);
}

TEST_F(SplashAbout, AboutBoxWritesTheSameVersion) {
    const FileVersionInfo release = FileVersionInfo::Of(2, 0, 0, 2, 0);
    SetProgramVersionForTesting(&release);
    CViewerAboutDlg dialog;
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dialog.GetDlgItemText(CViewerAboutDlg::IDC_VERSION), Expected(0));
        EXPECT_EQ(dialog.GetDlgItemText(CViewerAboutDlg::IDC_EXTRA), "");
        EXPECT_EQ(dialog.GetWindowText(), "Información del programa");
        guitest::SavePng(guitest::Render(dialog), QStringLiteral("postquorl_about"));
        dialog.SendCommand(platform::IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
}

}  // namespace
