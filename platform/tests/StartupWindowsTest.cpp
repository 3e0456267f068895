// The pieces every program shares for its start and its printouts: timers on the injectable clock,
// the splash base, the about base and the print service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/ProgramVersion.h"
#include "platform/StringTable.h"
#include "platform/qt/AboutDialog.h"
#include "platform/qt/ClockTimer.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/SplashWindow.h"
#include "platform/testing/GuiTest.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// --- Timers on the clock ----------------------------------------------------------------------------

TEST(ClockTimerTest, FiresOnceWhenTheManualClockReachesItsTimeNeverWhenStopped) {
    // The clock is never passed to the timers, yet they run on it: making a ManualClock is enough
    // to put it in place of the system's. It is declared first, so it is there when they start and
    // outlives them.
    ManualClock clock;
    std::vector<int> fired;
    ClockTimer first([&] { fired.push_back(1); });
    ClockTimer second([&] { fired.push_back(2); });
    ClockTimer stopped([&] { fired.push_back(3); });
    first.Start(500);
    second.Start(300);
    stopped.Start(100);
    // Stopped after being started with the earliest time of the three. If Stop left its entry in
    // the clock, a 3 would stand at the front of the list.
    stopped.Stop();
    EXPECT_TRUE(first.IsActive());
    EXPECT_FALSE(stopped.IsActive());

    clock.Sleep(1000);  // a blocking wait takes no events
    EXPECT_TRUE(fired.empty());
    // Adds no time. The sleep already took the clock to 1000, past 300 and 500, so this call only
    // delivers what is due: the 300 before the 500, although the 500 was started first.
    clock.Advance(0);
    EXPECT_EQ(fired, (std::vector<int>{2, 1})) << "in due order";
    EXPECT_FALSE(first.IsActive());
    clock.Advance(10000);
    EXPECT_EQ(fired.size(), 2u) << "one shot each";
    EXPECT_EQ(clock.PendingTimers(), 0);
}

TEST(ClockTimerTest, RestartMovesTheTime) {
    ManualClock clock;
    int fired = 0;
    ClockTimer timer([&] { ++fired; });
    timer.Start(100);
    clock.Advance(60);
    timer.Start(100);  // due at 160 now
    // The clock reads 120 here, past the first due time of 100 and short of 160, so a restart that
    // kept the old time would have fired already.
    clock.Advance(60);
    EXPECT_EQ(fired, 0);
    clock.Advance(40);
    EXPECT_EQ(fired, 1);
}

// The callback resets the pointer that holds the object that holds the timer, so the timer is
// destroyed while its own callback runs. The code that fires a timer must not touch it again after
// the call.
TEST(ClockTimerTest, AnOwnerDeletedByItsTimerIsSafe) {
    ManualClock clock;
    struct Owner {
        // The lambda refers to the caller's pointer itself, not to a copy, so it stays valid after
        // the constructor has returned.
        explicit Owner(std::unique_ptr<Owner>& self) : timer([&self] { self.reset(); }) {}
        ClockTimer timer;
    };
    std::unique_ptr<Owner> owner;
    owner = std::make_unique<Owner>(owner);
    owner->timer.Start(10);
    clock.Advance(10);
    EXPECT_EQ(owner, nullptr);
}

TEST(ClockTimerTest, OnTheSystemClockTheEventLoopRunsIt) {
    int fired = 0;
    ClockTimer timer([&] { ++fired; });
    timer.Start(0);
    EXPECT_TRUE(timer.IsActive());
    // No ManualClock here, so real time counts. qWaitFor runs the event loop until the count is 1
    // and gives up after a second.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 1000));
}

// --- Splash base ------------------------------------------------------------------------------------

// A window that counts the presses it gets.
struct Owner : QWidget {
    Owner() {
        resize(300, 200);
        show();
    }
    // Counts without calling the base class. A press the splash swallows never gets here, so a
    // count of zero proves that it was held back.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
    int presses = 0;
    int keys = 0;
};

// A program's splash: a plain picture with a dark bar drawn over it, and a count of its closings.
class TestSplash : public SplashWindow {
public:
    // Asks CanShow before building anything, then lets Create take the picture and the delay. A
    // splash whose Create fails is deleted here and must not count as a closing; one that succeeds
    // is left to its own closing, and the caller must not delete it.
    static TestSplash* Show(QWidget* owner, int* closings, QImage picture = Picture()) {
        if (!CanShow())
            return nullptr;
        auto* splash = new TestSplash(owner, closings);
        if (!splash->Create(picture, kDelay)) {
            delete splash;
            return nullptr;
        }
        return splash;
    }
    static QImage Picture() {
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(QColor(240, 240, 200));
        return image;
    }
    static constexpr unsigned kDelay = 5000;

protected:
    // Covers x 10 to 39 and y 10 to 17, so the pixel (20, 14) shows the drawing and (80, 40) the
    // bare picture.
    void PaintOver(QPainter& painter) override { painter.fillRect(QRect(10, 10, 30, 8), Qt::black); }
    // Writes through the fixture's pointer, so the counter has to outlive the splash.
    void OnSplashClosed() override { ++*closings_; }

private:
    TestSplash(QWidget* owner, int* closings) : SplashWindow(owner), closings_(closings) {}
    int* closings_;
};

class SplashWindowTest : public guitest::GuiTest {
protected:
    SplashWindowTest() { SplashWindow::Enable(true); }
    // Closes a splash the test left up while owner and closings still exist, since closing it
    // writes to the count. The deferred deletes are then sent by hand because no event loop runs
    // here to deliver them.
    ~SplashWindowTest() override {
        if (SplashWindow* splash = SplashWindow::Current())
            splash->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SplashWindow::Enable(false);
    }
    ManualClock clock;
    Owner owner;
    int closings = 0;
};

enum class Way { Click, Key, Timer, FromOutside };
// Gives the parameter a readable name in test output. The value is the index into names, so the
// two lists must keep the same order.
void PrintTo(Way way, std::ostream* os) {
    static const char* names[] = {"click", "key", "timer", "from outside"};
    *os << names[static_cast<int>(way)];
}

class SplashClosingTest : public SplashWindowTest, public ::testing::WithParamInterface<Way> {};

TEST_P(SplashClosingTest, EveryWayOutClosesOnceAndSwallowsThePress) {
    TestSplash* splash = TestSplash::Show(&owner, &closings);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(SplashWindow::Current(), splash);
    EXPECT_FALSE(SplashWindow::CanShow()) << "one splash at a time";
    switch (GetParam()) {
        case Way::Click:
            // Sent to the owner, not to the splash, so the splash has to catch input meant for
            // another window.
            QTest::mouseClick(&owner, Qt::LeftButton, {}, QPoint(20, 20));
            break;
        case Way::Key:
            QTest::keyClick(&owner, Qt::Key_A);
            break;
        case Way::Timer:
            // 5000 - 1 = 4999: still up. One more millisecond reaches the delay exactly and closes
            // it.
            clock.Advance(TestSplash::kDelay - 1);
            ASSERT_EQ(SplashWindow::Current(), splash) << "not before its time";
            clock.Advance(1);
            break;
        case Way::FromOutside:
            splash->close();
            break;
    }
    EXPECT_EQ(SplashWindow::Current(), nullptr);
    EXPECT_EQ(closings, 1);
    EXPECT_EQ(owner.presses + owner.keys, 0) << "the closing press is not passed on";
    EXPECT_EQ(clock.PendingTimers(), 0) << "the delay goes with the window";

    // Later input goes where it was meant to; nothing closes a second time.
    QTest::mouseClick(&owner, Qt::LeftButton, {}, QPoint(20, 20));
    // Ten whole delays: a timer left over from the splash would fire in this stretch and raise the
    // count to 2.
    clock.Advance(10 * TestSplash::kDelay);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(owner.presses, 1);
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(SplashWindow::CanShow());
}

INSTANTIATE_TEST_SUITE_P(Ways, SplashClosingTest,
                         ::testing::Values(Way::Click, Way::Key, Way::Timer, Way::FromOutside));

TEST_F(SplashWindowTest, DisabledOrWithoutAPictureNothingShows) {
    SplashWindow::Enable(false);
    EXPECT_EQ(TestSplash::Show(&owner, &closings), nullptr);
    // Enabled again so that the next refusal comes from the null picture and not from the switch.
    SplashWindow::Enable(true);
    EXPECT_EQ(TestSplash::Show(&owner, &closings, QImage()), nullptr);
    EXPECT_EQ(SplashWindow::Current(), nullptr);
    EXPECT_TRUE(SplashWindow::CanShow());
    EXPECT_EQ(closings, 0);
    EXPECT_EQ(clock.PendingTimers(), 0);
}

// Qt sends a ShortcutOverride before it looks for a shortcut; accepting it makes the key arrive as
// an ordinary press. So Ctrl+N closes the splash instead of starting the command behind it, and
// the query itself closes nothing.
TEST_F(SplashWindowTest, ShortcutQueriesAreTakenWhileItIsUp) {
    QKeyEvent query(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
    // A new event counts as accepted, so it is cleared first; otherwise the isAccepted check below
    // would pass without PreTranslate doing anything.
    query.ignore();
    EXPECT_FALSE(SplashWindow::PreTranslate(&query)) << "no splash, no say";
    ASSERT_NE(TestSplash::Show(&owner, &closings), nullptr);
    EXPECT_TRUE(SplashWindow::PreTranslate(&query));
    EXPECT_TRUE(query.isAccepted());
    EXPECT_EQ(closings, 0) << "the query alone does not close it";
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(SplashWindow::PreTranslate(&release));
}

TEST_F(SplashWindowTest, ShowsThePictureAtItsSizeCentredWithTheProgramsDrawingOverIt) {
    TestSplash* splash = TestSplash::Show(&owner, &closings);
    ASSERT_NE(splash, nullptr);
    guitest::Settle();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->size(), QSize(120, 60));
    // Centres are whole pixels, so the two may differ by one on each axis: a sum of 2 at most.
    EXPECT_LE((splash->geometry().center() - owner.frameGeometry().center()).manhattanLength(), 2);
    const QImage image = guitest::Render(*splash);
    guitest::SavePng(image, "splash-base");
    EXPECT_EQ(image.pixelColor(80, 40), QColor(240, 240, 200)) << "the picture";
    EXPECT_EQ(image.pixelColor(20, 14), QColor(Qt::black)) << "drawn over it";
}

// --- About base -------------------------------------------------------------------------------------

constexpr ControlTemplate kAboutControls[] = {
    {kIdStatic, ControlKind::Text, "Un programa", 10, 10, 150, 9, kNoPrefix},
    {77, ControlKind::Text, "Versión", 10, 24, 200, 9, kNoPrefix},
    {1, ControlKind::PushButton, "Aceptar", 160, 40, 50, 14, kDefault},
};
constexpr DialogTemplate kAboutTemplate{100, "Acerca de", 220, 60, kAboutControls};

struct AboutCase {
    FileVersionInfo info;
    const char* number;  // the version number the line shows after "Versión"
    bool beta;
    bool debug;
};

void PrintTo(const AboutCase& c, std::ostream* os) {
    *os << (c.info.readable ? c.number : "no data") << (c.beta ? " beta" : "") << (c.debug ? " debug" : "");
}

class AboutDialogTest : public guitest::GuiTest, public ::testing::WithParamInterface<AboutCase> {
protected:
    // The program version is set for the whole process and points at this test's parameter, so it
    // is taken back before the next test.
    ~AboutDialogTest() override { SetProgramVersionForTesting(nullptr); }
};

TEST_P(AboutDialogTest, TheVersionLineFollowsTheTemplateTextWithoutABlank) {
    const AboutCase& c = GetParam();
    SetProgramVersionForTesting(&c.info);
    // Suffix texts of this test's own: any string ids of the installed table serve.
    const VersionTexts texts{305, 313};
    AboutDialog about(kAboutTemplate, 77, texts);
    // Queued before DoModal, which blocks: the checks run inside the modal loop, and EndDialog
    // there is what lets DoModal return, with 1.
    guitest::WhenModal([&](QWidget&) {
        std::string expected = std::string("Versión") + c.number;
        if (c.beta)
            expected += LoadString(texts.betaTextId);
        if (c.debug)
            expected += LoadString(texts.debugTextId);
        EXPECT_EQ(about.GetDlgItemText(77), expected);
        guitest::SavePng(guitest::Render(about), "about-base");
        about.EndDialog(1);
    });
    EXPECT_EQ(about.DoModal(), 1);
}

// 2.0.0.2 reads 2.00.2: the second and third parts stand together.
INSTANTIATE_TEST_SUITE_P(
    Versions, AboutDialogTest,
    ::testing::Values(AboutCase{FileVersionInfo::Of(2, 0, 0, 2), "2.00.2", false, false},
                      AboutCase{FileVersionInfo::Of(3, 1, 4, 0, VS_FF_PRERELEASE), "3.14.0", true, false},
                      AboutCase{FileVersionInfo::Of(2, 0, 0, 0, VS_FF_PRERELEASE | VS_FF_DEBUG), "2.00.0",
                                true, true},
                      AboutCase{FileVersionInfo{}, "", false, false}));

// --- Print service ----------------------------------------------------------------------------------

// Dialog steps answered by the test: accepted or not, the page set-up turning the paper, the
// printouts going to a PDF file.
class ScriptedPrinting : public PrintService {
public:
    // Installs itself as the service Printing() returns, and the destructor takes it out again.
    // The object must therefore live as long as the calls under test.
    explicit ScriptedPrinting(fs::path pdf) : pdf_(std::move(pdf)) { SetPrintService(this); }
    ~ScriptedPrinting() override { SetPrintService(nullptr); }
    bool accept = true;
    int previews = 0;

protected:
    bool RunPageSetup(QPrinter& printer, QWidget*) override {
        if (accept)
            printer.setPageOrientation(QPageLayout::Landscape);
        return accept;
    }
    // The printer is pointed at the PDF even when the dialog is refused, so a missing file
    // afterwards shows that Print stopped and not that the output went elsewhere.
    bool RunPrintDialog(QPrinter& printer, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf_.string()));
        return accept;
    }
    void RunPreview(QPrinter&, QWidget*, const PagePainter& paint) override {
        ++previews;
        // A printer of its own: the preview draws a real page without changing the settings of the
        // service's printer.
        QPrinter page;
        page.setOutputFormat(QPrinter::PdfFormat);
        page.setOutputFileName(QString::fromStdString(pdf_.string()));
        PrintTo(page, paint);
    }

private:
    fs::path pdf_;
};

class PrintServiceTest : public guitest::GuiTest {
protected:
    PrintServiceTest() { fs::remove(pdf); }
    // A folder of its own: the suite may run beside other copies of itself.
    QTemporaryDir dir;
    // Records the pages drawn.
    PagePainter Recorder() {
        return [this](QPainter& painter, const QRect& page) {
            pages.push_back(page);
            painter.fillRect(
                page.adjusted(page.width() / 4, page.height() / 4, -page.width() / 4, -page.height() / 4),
                Qt::black);
        };
    }
    // Built from dir, which must stay declared above it, since members are initialised in the
    // order of declaration.
    const fs::path pdf = fs::path(dir.path().toStdString()) / "print-service.pdf";
    std::vector<QRect> pages;
};

TEST_F(PrintServiceTest, PrintsAfterTheDialogOntoThePrintableAreaNothingWhenCancelled) {
    ScriptedPrinting printing(pdf);
    EXPECT_EQ(&Printing(), &printing);
    printing.accept = false;
    EXPECT_FALSE(Printing().Print(nullptr, Recorder()));
    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(fs::exists(pdf));

    printing.accept = true;
    EXPECT_TRUE(Printing().Print(nullptr, Recorder()));
    ASSERT_EQ(pages.size(), 1u);
    // The painter gets a rectangle starting at (0, 0) with the size of the printable area in
    // printer pixels; the margins are not part of its coordinates.
    const QRect area = printing.Printer().pageLayout().paintRectPixels(printing.Printer().resolution());
    EXPECT_EQ(pages[0], QRect(0, 0, area.width(), area.height()));
    EXPECT_GT(fs::file_size(pdf), 0u);
}

TEST_F(PrintServiceTest, ThePageSetUpHoldsForTheNextPrintout) {
    ScriptedPrinting printing(pdf);
    EXPECT_TRUE(Printing().Print(nullptr, Recorder()));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GT(pages[0].height(), pages[0].width()) << "portrait at first";
    // Changes only the orientation held by the service. The second Print is given nothing new, so
    // its wider page shows that both calls share one printer.
    EXPECT_TRUE(Printing().PageSetup(nullptr));
    EXPECT_TRUE(Printing().Print(nullptr, Recorder()));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_GT(pages[1].width(), pages[1].height()) << "the set-up's landscape paper";
}

TEST_F(PrintServiceTest, PreviewDrawsThePageAndTheServiceGoesBackToTheProgramsOwn) {
    {
        ScriptedPrinting printing(pdf);
        Printing().Preview(nullptr, Recorder());
        EXPECT_EQ(printing.previews, 1);
        EXPECT_EQ(pages.size(), 1u);
    }
    // Leaving the block destroyed the scripted service; Printing() must again give a usable
    // service of another type, not a dangling reference.
    EXPECT_EQ(dynamic_cast<ScriptedPrinting*>(&Printing()), nullptr);
}

}  // namespace
