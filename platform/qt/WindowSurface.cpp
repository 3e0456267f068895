/*
 * Keeps a widget's picture in an image, so that a plain expose only copies pixels and the paint
 * handler runs just for what was invalidated. OnPaint brings the image to the widget's size, has
 * the handler redraw the pending region, then copies the exposed part to the widget. GetDC opens a
 * context on the same image between paints. Both paths share m_openPainter, which is set while a
 * context is open; it keeps the image from being replaced and a second painter from being started
 * on it.
 */
#include "platform/qt/WindowSurface.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "platform/qt/WindowFrame.h"

CWindowSurface::CWindowSurface(QWidget* widget, COLORREF background)
    : m_widget(widget), m_background(background) {}

CWindowSurface::~CWindowSurface() = default;

PixelRect CWindowSurface::GetClientRect() const {
    if (!m_widget) {
        return {};
    }
    return {0, 0, m_widget->width(), m_widget->height()};
}

bool CWindowSurface::GetControlRect(int id, PixelRect& rect) const {
    QWidget* control = m_locate ? m_locate(id) : nullptr;
    if (!control || !m_widget) {
        return false;
    }
    const QRect inside = control->contentsRect();
    const QPoint topLeft = m_widget->mapFromGlobal(control->mapToGlobal(inside.topLeft()));
    // The right and bottom edges are exclusive: contents 100 by 30 whose corner maps to (10, 20)
    // give {10, 20, 110, 50}.
    rect = {topLeft.x(), topLeft.y(), topLeft.x() + inside.width(), topLeft.y() + inside.height()};
    return true;
}

// An open painter draws into m_image, so the image stays as it is until that painter is released,
// even if the widget has been resized meanwhile. A new size discards the old picture and
// invalidates the whole area.
void CWindowSurface::EnsureSize() {
    if (!m_widget || m_openPainter) {
        return;
    }
    const QSize size = m_widget->size();
    if (m_image.size() == size) {
        return;
    }
    if (size.isEmpty()) {
        m_image = QImage();
        m_invalid = QRegion();
        return;
    }
    m_image = QImage(size, QImage::Format_RGB32);
    m_image.fill(ToQColor(m_background));
    m_invalid = QRegion(0, 0, size.width(), size.height());
}

std::unique_ptr<CDrawContext> CWindowSurface::GetDC() {
    EnsureSize();
    if (m_image.isNull()) {
        return nullptr;
    }
    if (m_openPainter) {
        // A nested context borrows the open painter and gets no release action, so its end leaves
        // m_openPainter set for the outer one. The clip is removed so that it can also draw
        // outside the region being repainted.
        auto dc = std::make_unique<CDrawContext>(*m_openPainter);
        dc->RemoveClip();
        return dc;
    }
    auto dc = std::make_unique<CDrawContext>(m_image);
    m_openPainter = &dc->Painter();
    // The action captures this, so the surface must outlive the context it hands out.
    dc->SetReleaseAction([this] {
        m_openPainter = nullptr;
        if (m_widget) {
            m_widget->update();
        }
    });
    return dc;
}

void CWindowSurface::Invalidate() {
    if (!m_widget) {
        return;
    }
    m_invalid += QRect(0, 0, m_widget->width(), m_widget->height());
    m_widget->update();
}

void CWindowSurface::Invalidate(const PixelRect& rect) {
    if (!m_widget || rect.IsEmpty()) {
        return;
    }
    m_invalid += ToQRect(rect);
    m_widget->update(ToQRect(rect));
}

void CWindowSurface::RunPaintHandler() {
    if (m_openPainter || m_image.isNull()) {
        return;
    }
    // Taken out first: what the handler invalidates while it draws waits for the next paint.
    const QRegion region = std::exchange(m_invalid, QRegion()) & m_image.rect();
    // Cutting to the image drops parts left over from a larger size. An empty result means a plain
    // expose, for which the handler is not called.
    if (region.isEmpty()) {
        return;
    }
    CDrawContext dc(m_image);
    dc.SelectClipRegion(region);
    dc.FillRegion(region, DrawBrush::Solid(m_background));
    // Published before the handler runs, so that a GetDC inside it shares this painter.
    m_openPainter = &dc.Painter();
    if (m_paint) {
        m_paint(dc);
    }
    m_openPainter = nullptr;
}

void CWindowSurface::OnPaint(QPaintEvent* event) {
    EnsureSize();
    RunPaintHandler();
    if (m_image.isNull() || !m_widget) {
        return;
    }
    QPainter painter(m_widget);
    const QRect exposed = event ? event->rect() : m_image.rect();
    // Source and target are the same rectangle because image and widget share one coordinate
    // system.
    painter.drawImage(exposed, m_image, exposed);
}

QWidget* ProgramMainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(window) && window->isVisible())
            return window;
    return nullptr;
}

void CenterOnOwner(QWidget* window, QWidget* owner) {
    if (!window) {
        return;
    }
    QRect area;
    if (owner) {
        // Both forms are in global coordinates: a top-level owner counts with its frame, a child
        // owner with its own area only.
        area = owner->isWindow() ? platform::OuterRectangle(*owner)
                                 : QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    }
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty()) {
        area = available;
    }
    QRect frame = window->frameGeometry();
    frame.moveCenter(area.center());
    // Kept on the screen, as the framework's centring does.
    if (!available.isEmpty()) {
        // Left and top are corrected last, so they win when the window is larger than the screen.
        // A frame 1200 wide on a screen spanning 0 to 999 is first moved to left -200, then to
        // left 0, and the overhang falls on the right.
        if (frame.right() > available.right()) {
            frame.moveRight(available.right());
        }
        if (frame.bottom() > available.bottom()) {
            frame.moveBottom(available.bottom());
        }
        if (frame.left() < available.left()) {
            frame.moveLeft(available.left());
        }
        if (frame.top() < available.top()) {
            frame.moveTop(available.top());
        }
    }
    if (window->isWindow() || !window->parentWidget()) {
        window->move(frame.topLeft());
    } else {
        // A child widget is positioned in its parent's coordinates, so the global corner is
        // converted first.
        window->move(window->parentWidget()->mapFromGlobal(frame.topLeft()));
    }
}
