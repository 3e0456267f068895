#pragma once
// The face of an area element as both editors of the system draw it: the outline through the pixels
// of its boundary nodes filled with the pen and brush selected in the context (straight, or with the
// sides of a quadratic element bent into the arcs of CurvedOutline), a heat-generation mark, the box
// centre +- (12, 10) drawn with its own pen, and the element's number centred in the box
// centre +- (10, 8) on one line without clipping (with the context's font, text colour and mode).
// Quorl's mesh view (FEM_Element::Draw) and PreQuorl's elements call it with their own switches and
// pens.
#include <QPoint>
#include <string>
#include <vector>

#include "platform/qt/DrawContext.h"

class CViewport;

struct ElementFace {
    std::vector<QPoint> boundary;  // pixels of the boundary nodes in order round the element
    bool curved = false;           // bend the sides (a quadratic element: corner, midside, corner)
    QPoint centre;                 // pixel of the label's centre
    bool drawNumber = false;
    int number = 0;
    const DrawPen* heatMark = nullptr;  // the mark's pen, or none
    bool numberHalo = false;            // the number over an outline (DrawTextWithHalo)
};

// Whether an element of that type bends its sides where the view draws curved sides (the quadratic
// elements). The arc of such a side lies within the box of its three nodes grown on every side by
// the largest distance between two of them (CurvedOutline spans at most half a circle where it can,
// and otherwise a circle no wider than that), give or take the pixels' truncation.
bool HasCurvableSides(int type);
// Draws text in box (DrawText with format) in the context's text colour over a one-pixel outline in
// black or white, whichever differs more in luma from that colour: the text then stands out
// from any fill or background under it, in the colour chosen for it.
void DrawTextWithHalo(CDrawContext& dc, const std::string& text, const PixelRect& box, unsigned format);
// Draws the face. Labels and marks wholly outside the viewport's client rectangle are left out.
void DrawElementFace(CDrawContext& dc, const CViewport& viewport, const ElementFace& face);
// The heat-generation box centre +- (12, 10), drawn as a closed line with pen; the context's pen is
// restored after.
void DrawHeatMarkBox(CDrawContext& dc, const QPoint& centre, const DrawPen& pen);
