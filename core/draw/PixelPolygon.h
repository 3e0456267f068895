#pragma once
// Whether a pixel lies inside a polygon of pixel points, answered from the polygon's edges alone, so
// that the answer costs the same however many pixels the polygon covers (a deep zoom makes an
// element's outline millions of pixels tall, and a region of it as many scan lines).
//
// The answer is the one a QRegion of the polygon with odd-even fill gives: pixel (x, y) is sampled
// at its own integer point; an edge counts on the scan lines from its upper end (included) to its
// lower end (excluded), horizontal edges never; a crossing at or left of x counts, and an odd count
// of crossings is inside. So a polygon leaves its right and bottom edge pixels out, and two polygons
// that share an edge hold each of its pixels once.
//
// Pixels are at most kPixelLimit from the origin (the viewport clamps them), so the crossings are
// worked out exactly in 64-bit integers.
#include <QPoint>
#include <QPolygon>

bool PixelPolygonContains(const QPoint* points, int count, const QPoint& pixel);
inline bool PixelPolygonContains(const QPolygon& polygon, const QPoint& pixel) {
    return PixelPolygonContains(polygon.constData(), static_cast<int>(polygon.size()), pixel);
}
