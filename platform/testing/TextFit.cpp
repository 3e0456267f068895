/*
 * Measures the texts of a live widget tree against the room their controls give them, and reports
 * each misfit as a string. TextsThatDoNotFit and TitleThatDoesNotFit do the measuring and only
 * return their findings. ShownTextsCheck::eventFilter calls both from a zero timer after a
 * window's Show event, so the event loop has to turn while the window is still visible for a check
 * to take place. DarkPixels stands apart and works on an image alone.
 */
#include "platform/testing/TextFit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/OwnerDrawButton.h"

namespace guitest {
namespace {

// Buttons draw their text inside the style's margins: the room left for the text itself.
int ButtonTextRoom(const QAbstractButton& button) {
    if (qobject_cast<const QPushButton*>(&button))
        return button.width() - 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    // Whatever is neither a push button nor a check box is measured with the radio button's
    // metrics. A box 120 wide with an indicator of 16 and a spacing of 6 leaves 98 for its text.
    const bool check = qobject_cast<const QCheckBox*>(&button) != nullptr;
    const int indicator = button.style()->pixelMetric(
        check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, &button);
    const int spacing = button.style()->pixelMetric(
        check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, &button);
    return button.width() - indicator - spacing;
}

std::string Fault(const QString& text, int needW, int needH, int haveW, int haveH) {
    return text.toStdString() + " (needs " + std::to_string(needW) + " x " + std::to_string(needH) + " in " +
           std::to_string(haveW) + " x " + std::to_string(haveH) + ")";
}

}  // namespace

std::string TitleThatDoesNotFit(const QWidget& window) {
    QFont font = QGuiApplication::font();
    font.setBold(true);
    // With a title 250 wide, needs is 350: a frame of 350 passes, one of 340 is a fault. Only
    // widths are compared, so both heights are reported as 0.
    const int needs = QFontMetrics(font).horizontalAdvance(window.windowTitle()) + 100;
    const int has = window.frameGeometry().width();
    if (needs <= has)
        return {};
    return Fault(window.windowTitle(), needs, 0, has, 0);
}

std::vector<std::string> TextsThatDoNotFit(QWidget& window) {
    std::vector<std::string> faults;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        const QString text = label->text();
        // Rich text would be measured with its tags as characters, so it is left out.
        if (!label->isVisible() || text.isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        // A label with a buddy shows its '&' as the mnemonic's underline, not as a character.
        QString shown = text;
        // The doubled '&' is parked as \x01 so that removing the single ones spares it: "Save &&
        // &Exit" becomes "Save & Exit". The fault still quotes the label's raw text.
        if (label->buddy())
            shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                .remove(QLatin1Char('&'))
                .replace(QStringLiteral("\x01"), QStringLiteral("&"));
        const QRect room = label->contentsRect();
        const QFontMetrics metrics(label->font());
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        // With word wrap the text is broken at the room's width, so too long a text shows up as
        // excess height; without it, as excess width. A single word wider than the room exceeds
        // the width either way.
        const QRect need = metrics.boundingRect(room, flags, shown);
        if (need.width() > room.width() || need.height() > room.height())
            faults.push_back(Fault(text, need.width(), need.height(), room.width(), room.height()));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (!button->isVisible() || text.isEmpty())
            continue;
        // A tool button that shows its icon only keeps its text for the tooltip; an owner-drawn button
        // draws what it shows itself (a picture, or its caption where its own check measures it).
        const auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
        if (qobject_cast<platform::OwnerDrawButton*>(button))
            continue;
        const QFontMetrics metrics(button->font());
        const int needW = metrics.horizontalAdvance(text);
        const int needH = metrics.height();
        const int haveW = ButtonTextRoom(*button);
        // The width is held against the room inside the margins or beside the indicator, the
        // height against the whole button.
        if (needW > haveW || needH > button->height())
            faults.push_back(Fault(text, needW, needH, haveW, button->height()));
    }
    return faults;
}

int DarkPixels(const QImage& image, const QRect& area) {
    // Clipping keeps pixel() within the image; an area wholly outside it leaves both loops without
    // a pass and the result 0.
    const QRect inside = area.intersected(image.rect());
    int lightest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
    int dark = 0;
    // A second pass is needed because the lightest grey must be known first. The difference must
    // exceed 64: with a lightest of 255, grey 190 counts and 191 does not. An evenly coloured area
    // gives 0.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) + 64 < lightest)
                ++dark;
    return dark;
}

bool ShownTextsCheck::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QWidget*>(watched);
    // The windows with a title bar of their own: dialogs and main windows (a floating tool bar's
    // narrow title is the window manager's business).
    if (event->type() != QEvent::Show || !window || !window->isWindow() ||
        !(qobject_cast<QDialog*>(window) || qobject_cast<QMainWindow*>(window)))
        return false;
    // Even a dialog or main window can be shown as a type without a title bar, and those are
    // passed over.
    const Qt::WindowType type = window->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
        window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return false;
    // Once the window has its size and its texts (a dialog sets them as it opens).
    QTimer::singleShot(0, window, [target = QPointer<QWidget>(window)] {
        // The window may have been closed or hidden between its Show event and this call.
        if (!target || !target->isVisible())
            return;
        std::vector<std::string> faults = TextsThatDoNotFit(*target);
        if (!target->windowTitle().isEmpty())
            if (const std::string title = TitleThatDoesNotFit(*target); !title.empty())
                faults.push_back("title " + title);
        const std::string name = target->metaObject()->className();
        // With this variable set, faults are appended to the log and the return below skips
        // ADD_FAILURE, so the tests do not fail for them.
        if (const char* log = std::getenv("QUORL_TEXT_FIT_LOG")) {
            if (FILE* file = std::fopen(log, "a")) {
                // Null when no test is running, for which "-" is written.
                const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
                for (const std::string& fault : faults)
                    std::fprintf(file, "%s.%s %s: %s\n", test ? test->test_suite_name() : "-",
                                 test ? test->name() : "-", name.c_str(), fault.c_str());
                std::fclose(file);
            }
            return;
        }
        // ADD_FAILURE does not end the test, so all the window's faults are listed.
        for (const std::string& fault : faults) ADD_FAILURE() << name << " shows a text cut: " << fault;
    });
    // The event is never consumed: the window still handles its own Show.
    return false;
}

}  // namespace guitest
