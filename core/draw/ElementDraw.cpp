// FEM_Element::Draw: an area element draws itself into the mesh view: its outline filled with the
// element colour (straight, or with the sides of the quadratic elements curved), its number at its
// centre and a small box that marks internal heat generation. Side elements draw nothing.
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/draw/ArcPoints3.h"
#include "core/draw/MeshViewDrawing.h"
#include "core/draw/Viewport.h"

namespace {

// The label box around the centre's pixel, and the larger heat-generation box.
constexpr int kLabelHalfWidth = 10;
constexpr int kLabelHalfHeight = 8;
constexpr int kMarkHalfWidth = 12;
constexpr int kMarkHalfHeight = 10;
// Entry of the problem's load flags that tells internal heat generation.
constexpr int kHeatGenerationFlag = 2;

bool HasCurvableSides(int type) { return type == kElemTri6 || type == kElemQu8 || type == kElemQu9; }

PixelRect BoxAround(const QPoint& c, int halfWidth, int halfHeight) {
    return {c.x() - halfWidth, c.y() - halfHeight, c.x() + halfWidth, c.y() + halfHeight};
}

}  // namespace

int FEM_Element::Draw(CDrawContext& dc, CMeshViewDrawing& view) const {
    const std::span<const int> outlineNodes = OutlineNodes();
    if (IsSideElement() || outlineNodes.empty()) {
        return 0;
    }
    const bool drawNumbers = view.DrawElementNumbers();
    const bool drawHeatMark = view.DrawHeatGenerationMark();
    const bool curvedSides = view.DrawCurvedSides() && HasCurvableSides(nType);
    const CViewport& viewport = view.GetViewport();

    const DrawPen previousPen = dc.SelectPen(view.GetElementPen());
    const DrawBrush previousBrush = dc.SelectBrush(view.GetElementBrush());

    // The label centre is the mean of the outline nodes (QU9's centre node is not one of them).
    CPoint4 sum;
    std::vector<QPoint> pixels;
    pixels.reserve(outlineNodes.size());
    for (const int node : outlineNodes) {
        const CPoint4 p = NodePoint(node);
        sum += p;
        pixels.push_back(viewport.WorldToClient(p));
    }
    const CPoint4 centre = sum / static_cast<double>(outlineNodes.size());

    if (curvedSides) {
        const std::vector<QPoint> outline = CurvedOutline(pixels);
        dc.Polygon(outline.data(), static_cast<int>(outline.size()));
    } else {
        dc.Polygon(pixels.data(), static_cast<int>(pixels.size()));
    }

    const QPoint c = viewport.WorldToClient(centre);
    if (drawNumbers) {
        PixelRect label = BoxAround(c, kLabelHalfWidth, kLabelHalfHeight);
        if (label.Intersects(viewport.m_rcClient)) {
            dc.DrawText(std::to_string(nNumber), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        }
    }
    if (drawHeatMark && view.GetLoadFlag(kHeatGenerationFlag) != 0) {
        dc.SelectPen(view.GetHeatGenerationPen());
        const PixelRect mark = BoxAround(c, kMarkHalfWidth, kMarkHalfHeight);
        if (mark.Intersects(viewport.m_rcClient)) {
            dc.MoveTo(mark.left, mark.top);
            dc.LineTo(mark.right, mark.top);
            dc.LineTo(mark.right, mark.bottom);
            dc.LineTo(mark.left, mark.bottom);
            dc.LineTo(mark.left, mark.top);
        }
    }

    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);
    return 1;
}
