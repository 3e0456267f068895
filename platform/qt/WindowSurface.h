#pragma once
// CWindowSurface: the picture of a window that the original drew into at any time, not only while
// painting (rubber bands, viewport lines, the postprocessor's graphics device). The surface keeps the
// window's picture in an image:
// - the widget's paintEvent calls OnPaint, which first runs the window's paint handler for the parts
//   invalidated through Invalidate (after filling them with the background colour), then shows the
//   exposed part of the image;
// - GetDC gives a context over the image at any time; what it draws shows at the next paint, which
//   the surface asks for when the context ends.
// So an expose of the window shows the picture as it is without asking the program to draw again,
// as the screen kept it; only Invalidate (and a change of size) makes the program draw.
//
// A context taken while another one is open on the same surface (GetDC inside the paint handler)
// draws with the open one's painter and must end first.
#include <QImage>
#include <QRegion>
#include <functional>
#include <memory>

#include "platform/qt/DrawContext.h"

class QPaintEvent;
class QWidget;

class CWindowSurface : public CDrawWindow {
public:
    using PaintHandler = std::function<void(CDrawContext& dc)>;
    using ControlLocator = std::function<QWidget*(int id)>;

    // widget: the widget whose client area this is (a scroll area's viewport, a dialog); not owned.
    explicit CWindowSurface(QWidget* widget, COLORREF background = RGB(255, 255, 255));
    ~CWindowSurface() override;
    CWindowSurface(const CWindowSurface&) = delete;
    CWindowSurface& operator=(const CWindowSurface&) = delete;

    void SetPaintHandler(PaintHandler handler) { m_paint = std::move(handler); }
    // Finds a child control by its dialog id, for GetControlRect.
    void SetControlLocator(ControlLocator locator) { m_locate = std::move(locator); }
    // The colour that invalidated parts are filled with before the paint handler runs.
    void SetBackground(COLORREF color) { m_background = color; }
    COLORREF Background() const { return m_background; }

    PixelRect GetClientRect() const override;
    bool GetControlRect(int id, PixelRect& rect) const override;
    std::unique_ptr<CDrawContext> GetDC() override;

    // The program's picture must be drawn again (all of it, or a part) at the next paint.
    void Invalidate();
    void Invalidate(const PixelRect& rect);
    // From the widget's paintEvent.
    void OnPaint(QPaintEvent* event);
    // The picture as it stands (after OnPaint or drawing through GetDC).
    const QImage& Image() const { return m_image; }

private:
    void EnsureSize();
    void RunPaintHandler();

    QWidget* m_widget;
    COLORREF m_background;
    QImage m_image;
    QRegion m_invalid;
    PaintHandler m_paint;
    ControlLocator m_locate;
    QPainter* m_openPainter = nullptr;
};

// Centres window over owner (over the screen when owner is null), as the framework's CenterWindow.
void CenterOnOwner(QWidget* window, QWidget* owner);
// The running program's visible main window, or null: what a window without an owner stands over.
QWidget* ProgramMainWindow();
