#pragma once
// Where the view's data dialogs for one object (point flux, side load) appear: centred on the screen
// point of the click, the halves of the window's size taken with the division rounded toward zero.
#include <QPoint>
#include <QWidget>

namespace prequorl {

inline void CentreOn(QWidget& window, const QPoint& screenPoint) {
    const QSize size = window.frameGeometry().size();
    window.move(screenPoint - QPoint(size.width() / 2, size.height() / 2));
}

}  // namespace prequorl
