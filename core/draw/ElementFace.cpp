#include "core/draw/ElementFace.h"

#include "core/draw/ArcPoints3.h"
#include "core/draw/Viewport.h"

namespace {

constexpr int kLabelHalfWidth = 10;
constexpr int kLabelHalfHeight = 8;
constexpr int kMarkHalfWidth = 12;
constexpr int kMarkHalfHeight = 10;

PixelRect BoxAround(const QPoint& c, int halfWidth, int halfHeight) {
    return {c.x() - halfWidth, c.y() - halfHeight, c.x() + halfWidth, c.y() + halfHeight};
}

}  // namespace

void DrawHeatMarkBox(CDrawContext& dc, const QPoint& centre, const DrawPen& pen) {
    const DrawPen previous = dc.SelectPen(pen);
    const PixelRect mark = BoxAround(centre, kMarkHalfWidth, kMarkHalfHeight);
    dc.MoveTo(mark.left, mark.top);
    dc.LineTo(mark.right, mark.top);
    dc.LineTo(mark.right, mark.bottom);
    dc.LineTo(mark.left, mark.bottom);
    dc.LineTo(mark.left, mark.top);
    dc.SelectPen(previous);
}

void DrawElementFace(CDrawContext& dc, const CViewport& viewport, const ElementFace& face) {
    if (face.curved) {
        const std::vector<QPoint> outline = CurvedOutline(face.boundary);
        dc.Polygon(outline.data(), static_cast<int>(outline.size()));
    } else {
        dc.Polygon(face.boundary.data(), static_cast<int>(face.boundary.size()));
    }
    if (face.heatMark &&
        BoxAround(face.centre, kMarkHalfWidth, kMarkHalfHeight).Intersects(viewport.m_rcClient))
        DrawHeatMarkBox(dc, face.centre, *face.heatMark);
    if (face.drawNumber) {
        PixelRect label = BoxAround(face.centre, kLabelHalfWidth, kLabelHalfHeight);
        if (label.Intersects(viewport.m_rcClient))
            dc.DrawText(std::to_string(face.number), label,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
}
