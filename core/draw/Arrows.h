#pragma once
// The arrows of the mesh pictures: the mesh view draws loaded and convection sides with them and the
// teaching dialogs draw the same arrows on their element sketches.
#include "core/Point4.h"
#include "core/draw/Viewport.h"
#include "platform/qt/DrawContext.h"

// A line from A to B (world points) with two equal teeth at a quarter and three quarters of the way,
// a quarter of its length high, on the left of the direction B -> A (y up). Nothing when A and B
// fall on the same pixel.
void DrawArrow(CDrawContext& dc, const CViewport& viewport, const CPoint4& A, const CPoint4& B);
// The band of a loaded side from A to B: an offset line h = 0.1 x model size to the right of A -> B
// (y up) and arrows from it onto the side every ~h/3. 0 (nothing drawn) when the model size is 0.
int DrawSideBand(CDrawContext& dc, const CViewport& viewport, double modelSize, const CPoint4& A,
                 const CPoint4& B);
