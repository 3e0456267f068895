#pragma once
// What a rendered window must show: every text of its labels, buttons and boxes inside the control
// that holds it, and text pixels darker than the background where a text is drawn (fonts differ from
// machine to machine, so no exact colour is asked).
#include <QImage>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

namespace guitest {

// The visible texts of window's labels, push buttons, check boxes and radio buttons that are wider
// or taller than their control, as "text (needs w x h in w x h)"; empty when every text fits.
std::vector<std::string> TextsThatDoNotFit(QWidget& window);
// The window's title, when a window manager's title bar of the window's outer width cannot show it
// whole (the title in a bold font, and about a hundred pixels for the bar's icon, buttons and
// margins); empty when it fits.
std::string TitleThatDoesNotFit(const QWidget& window);
// The number of pixels inside area that are clearly darker than the lightest pixel there.
int DarkPixels(const QImage& image, const QRect& area);

// Every window a test shows (a dialog, a message box, a main window, a file dialog: whatever has a
// title bar), checked once it is laid out: its title whole in its title bar and every text of its
// labels and buttons whole (TitleThatDoesNotFit, TextsThatDoNotFit), at whatever scale the test runs.
// A fault fails the test that showed the window. Installed on the application by every GUI test
// program's main.
class ShownTextsCheck : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace guitest
