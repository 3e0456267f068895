#include "core/draw/Arrows.h"

#include <algorithm>
#include <cmath>

void DrawArrow(CDrawContext& dc, const CViewport& viewport, const CPoint4& A, const CPoint4& B) {
    if (viewport.WorldToClient(A) == viewport.WorldToClient(B))
        return;
    const CPoint4 d = A - B;
    const double L = d.Length();
    if (!(L > 0.0) || !std::isfinite(L))
        return;
    CPoint4 n = d.Cross(CPoint4(0.0, 0.0, 1.0));
    n.Normalize();
    const CPoint4 tooth = n * (L / 4.0);
    const CPoint4 points[] = {A, A - d / 4.0 + tooth, A - d / 2.0, A - d * 0.75 + tooth, B};
    QPoint pixels[5];
    for (int i = 0; i < 5; ++i) pixels[i] = viewport.WorldToClient(points[i]);
    dc.Polyline(pixels, 5);
}

namespace {
constexpr double kMaxSideArrows = 1000.0;
}  // namespace

int DrawSideBand(CDrawContext& dc, const CViewport& viewport, double modelSize, const CPoint4& A,
                 const CPoint4& B) {
    const CPoint4 d = B - A;
    const double h = 0.1 * modelSize;
    const double length = d.Length();
    // A side whose two ends coincide has no direction to put the band on.
    if (h == 0.0 || !std::isfinite(h) || !(length > 0.0) || !std::isfinite(length))
        return 0;
    CPoint4 n = d.Cross(CPoint4(0.0, 0.0, 1.0));
    n.Normalize();
    const CPoint4 offset = n * h;
    const QPoint band[] = {viewport.WorldToClient(A), viewport.WorldToClient(A + offset),
                           viewport.WorldToClient(B + offset), viewport.WorldToClient(B)};
    dc.Polyline(band, 4);
    // A side within the mesh gets at most about 43 arrows; a side reaching far outside it (a node
    // number the coordinates do not hold) must not make the count overflow or the drawing hang.
    const int k = std::max(1, static_cast<int>(std::min(3.0 * length / std::fabs(h), kMaxSideArrows)));
    const CPoint4 step = d / k;
    for (int j = 0; j <= k; ++j) {
        const CPoint4 P = A + step * j;
        DrawArrow(dc, viewport, P + offset, P);
    }
    return 1;
}
