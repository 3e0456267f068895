#pragma once
// The editing view's mouse work that belongs to no single tool: the zoom drag of mode 104, the
// construction-shape tools of modes 122-125, the pointer's world coordinates in the status bar, and
// the pending repaint region. The view forwards its mouse events here; the tools of the model
// (element entry, loads, the eraser) take the clicks of their own modes.
#include <QPoint>
#include <QRegion>
#include <functional>
#include <memory>
#include <string>

#include "core/Point4.h"
#include "platform/qt/DrawContext.h"

class CAuxShape;
class COndriselView;

namespace prequorl {

class CViewMouse {
public:
    explicit CViewMouse(COndriselView& view) : m_view(view) {}
    ~CViewMouse();

    // Where the x and y texts go (panes 1 and 2); unset while there is no status bar.
    void SetCoordinateSink(std::function<void(const std::string& x, const std::string& y)> sink) {
        m_coordinates = std::move(sink);
    }

    // The client rectangle less the ruler strips while the ruler is shown; right and bottom edges
    // are outside.
    bool InDrawingArea(const QPoint& p) const;

    void OnLButtonDown(const QPoint& p);
    void OnMouseMove(const QPoint& p);
    void OnLButtonUp(const QPoint& p);
    // Modes 122-125: the point typed in the coordinate dialog, given to the shape as a click.
    void OnRButtonDown(const QPoint& p);

    // The shape being entered (none between shapes).
    CAuxShape* PendingShape() const { return m_pAuxShape.get(); }
    bool IsZoomDragging() const { return m_bZooming; }

    // --- Pending repaint region ----------------------------------------------------------------
    void AddPendingRegion(const QRegion& region) { m_PendingRegion += region; }
    // Repaints the collected area (background first) and forgets it.
    void FlushPendingRegion();
    void DiscardPendingRegion() { m_PendingRegion = QRegion(); }

private:
    void ShapeClick(const QPoint& pixel, const CPoint4& world);
    // The eraser and the load and boundary-condition modes.
    void LoadToolClick(const QPoint& p, int mode);
    void DrawZoomRect(CDrawContext& dc) const;

    COndriselView& m_view;
    std::function<void(const std::string&, const std::string&)> m_coordinates;
    std::unique_ptr<CAuxShape> m_pAuxShape;
    bool m_bZooming = false;
    PixelRect m_rcZoom{};
    QRegion m_PendingRegion;
};

}  // namespace prequorl
