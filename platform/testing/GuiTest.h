#pragma once
// Helpers of the GUI tests: every GUI test executable links the library gui_test_main, whose main
// creates the application on the offscreen platform with the settings in a temporary folder. Tests
// drive dialogs through their controls by id, answer the modal dialogs a step opens, and render
// windows to images (written under /tmp/quorl-gui/ to be looked at).
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>

#include "platform/MessageBox.h"
#include "platform/Settings.h"

class QTimer;
class QWidget;

namespace platform {
class TemplateDialog;
}

namespace guitest {

// Clicks control id as the user would: only when it exists, is enabled and would be visible with
// its dialog. Returns whether it was clicked.
bool ClickControl(platform::TemplateDialog& dialog, int id);
// Sends a key press and release to the widget that has the focus in window (or to window).
void PressKey(QWidget& window, int key);
// Runs action on the next modal window that opens, inside its modal loop. The action is dropped
// (and the test fails) when no modal window opens within timeoutMs.
void WhenModal(std::function<void(QWidget& modal)> action, int timeoutMs = 5000);
// Answers every modal window that opens while it lives (one action per window), counting them.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QWidget& modal)> action);
    ~ModalAnswerer();
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;
    int count() const { return count_; }

private:
    void Poll();
    std::function<void(QWidget&)> action_;
    QTimer* timer_;
    int count_ = 0;
};

// The widget as drawn now, at its own size.
QImage Render(QWidget& widget);
// Writes the image as /tmp/quorl-gui/<name>.png and returns the path.
QString SavePng(const QImage& image, const QString& name);
// Processes pending events (paints, activation) a few times.
void Settle();
// CIE lightness L* (0 black .. 100 white) of an sRGB colour: how light it looks, so that pure blue
// (32) counts as dark and yellow (97) as light, as on a projector.
double Lightness(const QColor& colour);
// Where with and without (two pictures of one size) differ within box: how many pixels, how many of
// those differ in Lightness by more than strong, and the largest difference. A mark drawn in with
// only is so compared with what lies under it.
struct LightnessChange {
    int changed = 0;
    int strong = 0;
    double largest = 0.0;
};
LightnessChange CompareLightness(const QImage& with, const QImage& without, QRect box, double strong);

// Window placement. PlaceOffScreenCentre shows main near the screen's top-left corner at half the
// screen's size, so that a window centred on the screen and one centred over main are told apart,
// and returns main's centre, frame included. ShownModalFrame runs open (which runs until the window
// it opens closes) and gives the outer rectangle of that modal window as it was shown, closing it at
// once; null when none opened. CentredOver allows a few pixels, as a window is centred before the
// platform's frame around it is known.
QPoint PlaceOffScreenCentre(QWidget& main);
QRect ShownModalFrame(const std::function<void()>& open);
::testing::AssertionResult CentredOver(const QRect& shown, const QPoint& centre);
// Asks a yes/no question in the real message box, as a program does, then gives the boxes back to
// the test's double.
void AskInRealBox(platform::MessageBoxService& testBoxes);

// What every GUI test program's main does once gtest has its flags and the platform is chosen: the
// settings of the programs in a temporary folder, a fixed style so that rendered images do not depend
// on the desktop, the application, then the tests.
int RunTestsInApplication(int argc, char** argv);

// A fixture with the settings in memory and every message box answered by the scripted double.
class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    platform::MemorySettings settings;
    platform::ScriptedMessageBox boxes;
};

}  // namespace guitest
