#pragma once
// A window's outer rectangle, with the frame a window manager puts around it (title bar and borders)
// as the X server holds it. Qt keeps its own copy of a window's frame, read once and again only when
// the window is next configured: read before the window manager has framed the window (a splash
// centred over the main window as both come up), it stays empty when the window manager frames the
// window where it stands and so configures nothing, and a box centred over the window by that copy
// stands low by half the title bar. This reads the server instead, wherever there is one and it
// knows the frame; elsewhere (offscreen, no window manager) it gives what Qt gives.
#include <QRect>

class QWidget;

namespace platform {

// window's outer rectangle, frame included, in screen coordinates.
QRect OuterRectangle(const QWidget& window);

}  // namespace platform
