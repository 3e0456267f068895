#pragma once
// The frame a window manager puts around a top-level window (title bar and borders), as the X server
// holds it. Qt keeps its own copy of a window's frame, read once and again only when the window is
// next configured. Read before the window manager has framed the window (a splash centred over the
// main window as both come up), that copy stays empty when the window manager frames the window
// where it stands and so configures nothing: a box centred over the window by it stands low by half
// the title bar. Read while the window manager is building the frame, it can be as small as the
// frame then was (one pixel): a window centred on the screen by it stands with its corner at the
// screen's centre, and the rectangle stored at its close is not the window's. On X these read the
// server instead (no frame there: none yet, or no window manager); elsewhere (offscreen) they give
// what Qt gives.
#include <QMargins>
#include <QRect>

class QWidget;

namespace platform {

// The frame around window's client area; null where it has none, or none yet.
QMargins FrameMargins(const QWidget& window);
// window's outer rectangle, frame included, in screen coordinates.
QRect OuterRectangle(const QWidget& window);

}  // namespace platform
