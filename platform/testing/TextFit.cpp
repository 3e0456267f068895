#include "platform/testing/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>

namespace guitest {
namespace {

// Buttons draw their text inside the style's margins: the room left for the text itself.
int ButtonTextRoom(const QAbstractButton& button) {
    if (qobject_cast<const QPushButton*>(&button))
        return button.width() - 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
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
        if (!label->isVisible() || text.isEmpty() || label->textFormat() == Qt::RichText)
            continue;
        const QRect room = label->contentsRect();
        const QFontMetrics metrics(label->font());
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = metrics.boundingRect(room, flags, text);
        if (need.width() > room.width() || need.height() > room.height())
            faults.push_back(Fault(text, need.width(), need.height(), room.width(), room.height()));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (!button->isVisible() || text.isEmpty())
            continue;
        // A tool button that shows its icon only keeps its text for the tooltip.
        const auto* tool = qobject_cast<QToolButton*>(button);
        if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
        const QFontMetrics metrics(button->font());
        const int needW = metrics.horizontalAdvance(text);
        const int needH = metrics.height();
        const int haveW = ButtonTextRoom(*button);
        if (needW > haveW || needH > button->height())
            faults.push_back(Fault(text, needW, needH, haveW, button->height()));
    }
    return faults;
}

int DarkPixels(const QImage& image, const QRect& area) {
    const QRect inside = area.intersected(image.rect());
    int lightest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            lightest = std::max(lightest, qGray(image.pixel(x, y)));
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) + 64 < lightest)
                ++dark;
    return dark;
}

}  // namespace guitest
