/*
 * Drives dialogs, answers modal windows and measures rendered pictures for GUI tests. A modal
 * dialog blocks the code that opens it, so WhenModal and ModalAnswerer poll from timers that fire
 * inside the dialog's own event loop; they have to be set up before the step that opens it.
 * RunTestsInApplication prepares the environment and the application in which the tests run.
 */
#include "platform/testing/GuiTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtMessageBox.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/testing/TextFit.h"

namespace guitest {

bool ClickControl(platform::TemplateDialog& dialog, int id) {
    auto* button = dialog.DlgItem<QAbstractButton>(id);
    // isVisibleTo asks whether the button would show if the dialog did, so this also works on a
    // dialog that has not been shown.
    if (!button || !button->isEnabled() || !button->isVisibleTo(&dialog))
        return false;
    button->click();
    return true;
}

void PressKey(QWidget& window, int key) {
    QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(target, static_cast<Qt::Key>(key));
}

void WhenModal(std::function<void(QWidget&)> action, int timeoutMs) {
    // Remembered so that a modal window already open at the call is not taken for the new one.
    QWidget* before = QApplication::activeModalWidget();
    // Timer and clock live on the heap because this function returns before the window opens; the
    // callback frees them on either way out.
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, before, action, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before && modal->isVisible()) {
            // Stopped before the action, which may run an event loop of its own: another tick
            // there would use the deleted clock. The timer goes through deleteLater because its
            // own signal is still being delivered.
            timer->stop();
            timer->deleteLater();
            delete clock;
            action(*modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "no modal window opened";
        }
    });
    timer->start();
}

ModalAnswerer::ModalAnswerer(std::function<void(QWidget&)> action)
    : action_(std::move(action)), timer_(new QTimer) {
    QObject::connect(timer_, &QTimer::timeout, [this] { Poll(); });
    timer_->start(5);
}

ModalAnswerer::~ModalAnswerer() { delete timer_; }

void ModalAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A property, not the address: the next dialog may be built where the last one was.
    if (!modal || !modal->isVisible() || modal->property("guitestAnswered").toBool())
        return;
    // Marked before the action runs, since a tick during the action would otherwise answer the
    // same window again.
    modal->setProperty("guitestAnswered", true);
    ++count_;
    action_(*modal);
}

QImage Render(QWidget& widget) {
    Settle();
    return widget.grab().toImage();
}

QString SavePng(const QImage& image, const QString& name) {
    const QString folder = QStringLiteral("/tmp/quorl-gui");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

double Lightness(const QColor& colour) {
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double Y =
        0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    // The two branches meet at Y = 216/24389, where both give 8. Pure blue has Y = 0.0722, whose
    // cube root is about 0.416, so its lightness is about 32.
    return Y <= 216.0 / 24389.0 ? Y * 24389.0 / 27.0 : 116.0 * std::cbrt(Y) - 16.0;
}

LightnessChange CompareLightness(const QImage& with, const QImage& without, QRect box, double strong) {
    LightnessChange change;
    // Limits the loops to pixels that both pictures have; an empty intersection yields all zeros.
    box &= with.rect() & without.rect();
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            const double difference =
                std::abs(Lightness(with.pixelColor(x, y)) - Lightness(without.pixelColor(x, y)));
            ++change.changed;
            // A difference equal to the threshold does not count as strong. White turned to pure
            // blue differs by about 68, so it counts at a threshold of 50.
            change.strong += difference > strong ? 1 : 0;
            change.largest = std::max(change.largest, difference);
        }
    }
    return change;
}

void Settle() {
    // Handling events can post further ones, which the later rounds pick up.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QPoint PlaceOffScreenCentre(QWidget& main) {
    main.show();
    Settle();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Off the centre, but far enough from the screen's edge that a box centred over it stays whole
    // on the screen (a box is kept on the screen before it is centred).
    main.setGeometry(screen.left() + screen.width() / 10, screen.top() + 20, screen.width() / 2,
                     screen.height() / 2);
    Settle();
    const QPoint centre = main.frameGeometry().center();
    // Guards the tests that rely on the offset. On an 800 by 800 screen at the origin, a frameless
    // window is centred near (279, 219) against (399, 399), a distance of 300.
    EXPECT_GT((centre - screen.center()).manhattanLength(), 100)
        << "the window stands at the screen's centre";
    return centre;
}

QRect ShownModalFrame(const std::function<void()>& open) {
    QRect shown;
    // Registered first because open does not return until the modal window has closed.
    WhenModal([&shown](QWidget& modal) {
        shown = modal.frameGeometry();
        modal.close();
    });
    open();
    return shown;
}

::testing::AssertionResult CentredOver(const QRect& shown, const QPoint& centre) {
    if (shown.isNull())
        return ::testing::AssertionFailure() << "no window opened";
    // The distance is the sum of both offsets: 4 across and 2 down passes, 4 and 3 does not.
    if ((shown.center() - centre).manhattanLength() <= 6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "centred at " << shown.center().x() << "," << shown.center().y()
                                         << " instead of " << centre.x() << "," << centre.y();
}

void AskInRealBox(platform::MessageBoxService& testBoxes) {
    platform::QtMessageBox real;
    platform::SetMessageBoxService(&real);
    // Blocks until the box is answered, so the caller arranges the answer beforehand. The test's
    // service is put back before the local box is destroyed.
    platform::ShowMessageBox("¿Desea continuar?", platform::MB_YESNO | platform::MB_ICONQUESTION);
    platform::SetMessageBoxService(&testBoxes);
}

GuiTest::GuiTest() { platform::SetSettingsStore(&settings); }

// The store is a member of this fixture, so the global pointer is cleared before the member goes.
GuiTest::~GuiTest() { platform::SetSettingsStore(nullptr); }

int RunTestsInApplication(int argc, char** argv) {
    // Declared before the application, so the folder is removed only after the application has
    // been destroyed. The variables are set before it is created, so that its start already sees
    // them.
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
        // The help keeps its collection and search index in the cache folder: a private one too.
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication app(argc, argv);
    // Declared after the application, so the filter is destroyed first. Installed on the
    // application object, it sees the events of the widgets too.
    ShownTextsCheck texts;
    app.installEventFilter(&texts);
    return RUN_ALL_TESTS();
}

}  // namespace guitest
