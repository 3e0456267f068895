#pragma once
// KeepCentredOverOwner: a window shown over its owner (a message box, a dialog, a sheet) stands
// centred on it, and stays so while the two come up on the screen. A window manager puts a main
// window where it wants only once the window is mapped; a box raised right after the main window's
// show (a question from the file opened at start) would otherwise stay where the main window stood
// before the window manager moved it, as Qt centres a dialog once, at its show. So the window is
// centred again each time the owner moves or changes size, and when its own size or frame becomes
// known, until something else moves it (the user dragging it) or it is hidden.
//
// KeepFrameAt: a window that comes back where the user left it (a place kept in the settings) has
// its outer rectangle's top-left corner there, frame included, as that is what was kept. Qt moves
// a window that is already created by its client area until the window manager's frame is known,
// so the window is put there again once the frame is known, until something else moves it or it is
// hidden. Without this, a place kept at each close would drift by the frame at each open.
#include <QPoint>

class QWidget;

namespace platform {

// Centres window over owner now and keeps it there as said above; owner null: nothing is done.
void KeepCentredOverOwner(QWidget* window, QWidget* owner);
// Puts window's outer top-left corner at topLeft (screen coordinates) now and keeps it there.
void KeepFrameAt(QWidget* window, const QPoint& topLeft);
// Puts window's outer bottom-right corner (its frame's last pixel) at bottomRight now and keeps it
// there as above: a window put into a corner of another stays in it whole once the window manager
// has framed it (a frame taken before that lacks the title bar, and the window would stand lower
// by it).
void KeepFrameCornerAt(QWidget* window, const QPoint& bottomRight);

}  // namespace platform
