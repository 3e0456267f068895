// FEM_Element::Draw: an area element draws itself into the mesh view: its outline filled with the
// element colour (straight, or with the sides of the quadratic elements curved), its number at its
// centre and a small box that marks internal heat generation. Side elements draw nothing.
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/draw/ElementFace.h"
#include "core/draw/MeshViewDrawing.h"
#include "core/draw/Viewport.h"

namespace {

// Entry of the problem's load flags that tells internal heat generation.
constexpr int kHeatGenerationFlag = 2;

}  // namespace

bool HasCurvableSides(int type) { return type == kElemTri6 || type == kElemQu8 || type == kElemQu9; }

int FEM_Element::Draw(CDrawContext& dc, CMeshViewDrawing& view) const {
    const std::span<const int> outlineNodes = OutlineNodes();
    if (IsSideElement() || outlineNodes.empty()) {
        return 0;
    }
    const CViewport& viewport = view.GetViewport();

    const DrawPen previousPen = dc.SelectPen(view.GetElementPen());
    const DrawBrush previousBrush = dc.SelectBrush(view.GetElementBrush());

    // The label centre is the mean of the outline nodes (QU9's centre node is not one of them).
    ElementFace face;
    CPoint4 sum;
    face.boundary.reserve(outlineNodes.size());
    for (const int node : outlineNodes) {
        const CPoint4 p = NodePoint(node);
        sum += p;
        face.boundary.push_back(viewport.WorldToClient(p));
    }
    face.centre = viewport.WorldToClient(sum / static_cast<double>(outlineNodes.size()));
    face.curved = view.DrawCurvedSides() && HasCurvableSides(nType);
    face.drawNumber = view.DrawElementNumbers();
    face.number = nNumber;
    // On the element's fill the number is outlined, so that it reads whatever the colours.
    face.numberHalo = true;
    const DrawPen heatPen = view.GetHeatGenerationPen();
    if (view.DrawHeatGenerationMark() && view.GetLoadFlag(kHeatGenerationFlag) != 0)
        face.heatMark = &heatPen;
    DrawElementFace(dc, viewport, face);

    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);
    return 1;
}
