/*
 * Measures a top-level window's frame and, from it, the window's outer rectangle. With an X
 * connection the window manager's property is read from the server on each call and scaled to Qt's
 * units; otherwise the frame is the difference between Qt's own two rectangles. Child widgets get
 * null margins, and so does a window whose property cannot be read.
 */
#include "platform/qt/WindowFrame.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// Whether the program runs on an X server, and its connection there.
xcb_connection_t* XConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The window manager's _NET_FRAME_EXTENTS of a window on the X server; null while it has none.
QMargins FrameOnTheServer(xcb_connection_t* connection, const QWindow& window) {
    static const xcb_atom_t extents = [connection] {
        constexpr char kName[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }();
    if (extents == XCB_ATOM_NONE)
        return {};
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()),
                                                extents, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr);
    QMargins frame;
    // The property must hold four 32-bit cardinals, 16 bytes in all; when it is missing or shorter
    // the margins stay null.
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
        xcb_get_property_value_length(reply) == 4 * sizeof(uint32_t)) {
        // left, right, top, bottom
        const auto* side = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, so the middle two change places: 1, 1, 24, 2
        // from the server becomes left 1, top 24, right 1, bottom 2.
        frame = QMargins(int(side[0]), int(side[2]), int(side[1]), int(side[3]));
    }
    free(reply);
    return frame;
}

}  // namespace

QMargins FrameMargins(const QWidget& window) {
    if (!window.isWindow())
        return {};
    const QWindow* handle = window.windowHandle();
    if (xcb_connection_t* connection = XConnection()) {
        // winId() would create a native window for a handle that has none yet, so this test comes
        // before the read.
        if (!handle || !handle->handle())
            return {};
        // The server counts the screen's pixels, the program its own (several of them at a scale).
        const QMargins device = FrameOnTheServer(connection, *handle);
        const qreal ratio = handle->devicePixelRatio() > 0 ? handle->devicePixelRatio() : 1.0;
        if (ratio == 1.0)
            return device;
        // At a ratio of 2, a title bar of 48 device pixels becomes 24.
        return QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio),
                        qRound(device.right() / ratio), qRound(device.bottom() / ratio));
    }
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // QRect's right() and bottom() both lie one short of the true edge, which cancels out in these
    // differences.
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

QRect OuterRectangle(const QWidget& window) {
    if (!window.isWindow())
        return window.frameGeometry();
    return window.geometry().marginsAdded(FrameMargins(window));
}

}  // namespace platform
