#include "platform/qt/WindowFrame.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {

// The window manager's _NET_FRAME_EXTENTS of window, when the program runs on an X server and the
// window has been framed.
std::optional<QMargins> FrameOnTheServer(const QWidget& window) {
    const QWindow* handle = window.isWindow() ? window.windowHandle() : nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!handle || !handle->handle() || !connection)
        return std::nullopt;
    static const xcb_atom_t extents = [connection] {
        constexpr char kName[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }();
    if (extents == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, static_cast<xcb_window_t>(handle->winId()),
                                                extents, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr);
    std::optional<QMargins> frame;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
        xcb_get_property_value_length(reply) == 4 * sizeof(uint32_t)) {
        // left, right, top, bottom
        const auto* side = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        frame = QMargins(int(side[0]), int(side[2]), int(side[1]), int(side[3]));
    }
    free(reply);
    return frame;
}

}  // namespace

QRect OuterRectangle(const QWidget& window) {
    if (!window.isWindow())
        return window.frameGeometry();
    if (const std::optional<QMargins> frame = FrameOnTheServer(window))
        return window.geometry().marginsAdded(*frame);
    return window.frameGeometry();
}

}  // namespace platform
