// Quorl on a real X server: what the screen shows while the interface is busy. Windows are looked at
// in screenshots of the display (the X server's own picture, not a rendering of the widget), so a
// window that is mapped but never painted shows as what lay beneath it. The pictures are written under
// /tmp/quorl-gui/ as xvfb-*.png.
#include <QApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QScreen>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/tests/TestProjects.h"
#include "platform/testing/TempFolder.h"
#include "shell/ui/FirstRun.h"
#include "shell/ui/TransientProgressDlg.h"
#include "shell/ui/WelcomeDlg.h"
#include "shell/ui/tests/ProgramHarness.h"

namespace {

using namespace programtest;

// The display's picture of a widget's rectangle.
QImage ScreenOf(const QWidget& widget) {
    const QPoint corner = widget.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, corner.x(), corner.y(), widget.width(), widget.height())
        .toImage();
}

// Pixels clearly darker than the window's background: the text drawn there.
int TextPixels(const QImage& image, const QColor& background) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).lightness() < background.lightness() - 80)
                ++dark;
    return dark;
}

// The share of the bar's middle row drawn in the highlight colour (a blue in the Fusion style),
// inside the groove's two-pixel border.
double FilledShare(const QImage& bar) {
    const int y = bar.height() / 2;
    int filled = 0, inside = 0;
    for (int x = 2; x < bar.width() - 2; ++x) {
        const QColor c = bar.pixelColor(x, y);
        ++inside;
        filled += c.blue() - c.red() > 60;
    }
    return inside > 0 ? static_cast<double>(filled) / inside : 0.0;
}

class ScreenTest : public ProgramTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server: run under scripts/on-own-display";
    }
};

// A transient run of 400 steps. At steps 100, 200 and 300 the solver waits while the interface's
// thread looks at the screen: the progress window is there with its text, and its bar has moved on
// by a quarter each time.
TEST_F(ScreenTest, TransientProgressWindowShowsItsBarMovingDuringTheRun) {
    std::string deck = testsupport::ReadFile(std::string(QUORL_EXAMPLES) + "/qu4_transitorio.tkq");
    const size_t at = deck.find("   20        0.25000");
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, 5, "  400");
    WriteFile(root / "examples" / "largo.tkq", deck);

    struct Shot {
        int step;
        double filled;
        int textPixels;
    };
    std::vector<Shot> shots;
    QSemaphore looked;
    SetTransientStepObserver([&](int step) {
        if (step % 100 != 0 || step == 400)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&, step] {
                QProgressBar* bar = CTransientProgressDlg::GetActiveProgress();
                if (bar) {
                    QWidget* window = bar->window();
                    // The first look may come before the server has shown the window.
                    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
                    // The bar's repaint was asked for after this look: it goes first.
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                    const QImage screen = ScreenOf(*window);
                    guitest::SavePng(screen, QStringLiteral("xvfb-transient-%1").arg(step));
                    QLabel* text = nullptr;
                    for (QLabel* label : window->findChildren<QLabel*>())
                        if (label->text().startsWith(QStringLiteral("Proceso")))
                            text = label;
                    const int ink =
                        text ? TextPixels(ScreenOf(*text), window->palette().color(QPalette::Window)) : 0;
                    shots.push_back({step, FilledShare(ScreenOf(*bar)), ink});
                }
                looked.release();
            },
            Qt::QueuedConnection);
        // Only a guard against a hang: the interface's thread answers at once.
        EXPECT_TRUE(looked.tryAcquire(1, 60000)) << "the interface did not answer at step " << step;
    });
    // The run hands its files to the postprocessor through a file in the current folder: the test's own.
    QDir::setCurrent(QString::fromStdString(root.string()));
    const bool started = StartWorking((root / "examples" / "largo.tkq").string(), 1);
    for (int i = 0; i < 5 && processes.starts.empty(); ++i) guitest::Settle();
    SetTransientStepObserver({});
    ASSERT_TRUE(started);

    ASSERT_EQ(shots.size(), 3u);
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.step);
        // The bar's range is 1..400: at step s it is (s - 1) / 399 full.
        EXPECT_NEAR(shot.filled, (shot.step - 1) / 399.0, 0.05);
        EXPECT_GT(shot.textPixels, 40) << "\"Proceso de cálculo en curso...\" on the screen";
    }
    EXPECT_EQ(processes.starts.size(), 1u) << "the postprocessor after the run";
    EXPECT_EQ(CTransientProgressDlg::GetActiveProgress(), nullptr);
}

// The clock of the first run's waits, which looks at the screen at every slice of them.
class ScreenWatchingClock : public platform::ManualClock {
public:
    void Sleep(unsigned ms) override {
        platform::ManualClock::Sleep(ms);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<CConfigProgressDlg*>(window);
            if (!progress || !progress->isVisible() || headingPixels > 0)
                continue;
            ++looks;
            const QWidget* heading = progress->GetDlgItem(IDC_PROGRESS_HEADING);
            const int ink = TextPixels(ScreenOf(*heading), progress->palette().color(QPalette::Window));
            if (ink > 100) {
                headingPixels = ink;
                guitest::SavePng(ScreenOf(*progress), QStringLiteral("xvfb-first-run"));
            }
        }
    }
    int looks = 0;
    int headingPixels = 0;
};

// A fresh installation: the configuration update's window is painted, heading and all, while its
// stages wait (the manual clock makes their 1.6 s instant; the screen is looked at every slice).
TEST_F(ScreenTest, FirstRunWindowShowsItsTextDuringTheWaits) {
    ScreenWatchingClock watching;
    guitest::ModalAnswerer welcome([](QWidget& modal) {
        if (auto* dialog = qobject_cast<CWelcomeDlg*>(&modal))
            guitest::ClickControl(*dialog, platform::IDOK);
        else
            modal.close();
    });
    ASSERT_TRUE(Start());
    ClickSplash();
    for (int i = 0; i < 10 && app->Config.ConfigReady == 0; ++i) guitest::Settle();
    EXPECT_EQ(app->Config.ConfigReady, 1);
    EXPECT_GT(watching.looks, 0) << "the window was up during the waits";
    EXPECT_GT(watching.headingPixels, 100)
        << "\"TK-Quorl está añadiendo una configuración personalizada...\" on the screen";
}

// While a problem is read the message pane's bar is painted on the screen, without the event loop:
// when the bar paints again past half way, the screen already shows it filled to where it was
// painted before.
TEST_F(ScreenTest, ReadingBarIsOnTheScreenDuringTheOpen) {
    ASSERT_TRUE(StartWorking({}, 1));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    const std::string file = (root / "examples" / "malla.tkq").string();
    WriteFile(file, testprojects::UnitGridProject(30, testprojects::OppositeEdgesHeld(30)));
    struct Look : QObject {
        explicit Look(CMainFrame& frame) : frame(frame) { qApp->installEventFilter(this); }
        ~Look() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::Paint || looked)
                return false;
            QProgressBar* bar = frame.Progress().Progress();
            if (!bar || watched != bar)
                return false;
            if (painted >= 50) {
                // What was painted before this paint has reached the screen.
                looked = true;
                shownAt = painted;
                filled = FilledShare(ScreenOf(*bar));
                guitest::SavePng(ScreenOf(*frame.Progress().Pane()), QStringLiteral("xvfb-reading-pane"));
            }
            painted = bar->value();
            return false;
        }
        CMainFrame& frame;
        int painted = 0;
        bool looked = false;
        int shownAt = 0;
        double filled = 0.0;
    } look(Frame());
    ASSERT_NE(app->OpenDocumentFile(file), nullptr);
    ASSERT_TRUE(look.looked);
    EXPECT_NEAR(look.filled, look.shownAt / 100.0, 0.05);
}

}  // namespace
