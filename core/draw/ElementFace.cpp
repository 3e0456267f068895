/*
 * Paints one area element into a draw context in layers: the filled outline, then the heat mark
 * box, then the number, so that later layers lie over earlier ones. DrawElementFace works from the
 * ElementFace it is given and keeps no state; the outline uses the pen and brush the caller has
 * already selected. The mark and the label are skipped when their boxes miss the viewport's client
 * rectangle. The helpers put back the pen or text colour they change.
 */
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

void DrawTextWithHalo(CDrawContext& dc, const std::string& text, const PixelRect& box, unsigned format) {
    // Setting a colour is how the current one is read; the black set here lasts only until the
    // halo colour is chosen.
    const COLORREF colour = dc.SetTextColor(RGB(0, 0, 0));
    // Luma weights: pure blue is dark to the eye, yellow light.
    const int luma = (299 * GetRValue(colour) + 587 * GetGValue(colour) + 114 * GetBValue(colour)) / 1000;
    // Pure blue gives 114 * 255 / 1000 = 29 and so a white halo, yellow gives 225 and a black one.
    dc.SetTextColor(luma >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255));
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            PixelRect shifted{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
            if (dx != 0 || dy != 0)
                dc.DrawText(text, shifted, format);
        }
    }
    // The text goes last, over its eight shifted copies, and leaves the context with the colour it
    // came with.
    dc.SetTextColor(colour);
    PixelRect place = box;
    dc.DrawText(text, place, format);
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
        constexpr unsigned kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP;
        if (label.Intersects(viewport.m_rcClient)) {
            if (face.numberHalo)
                DrawTextWithHalo(dc, std::to_string(face.number), label, kFormat);
            else
                dc.DrawText(std::to_string(face.number), label, kFormat);
        }
    }
}
