#include "core/draw/PixelPolygon.h"

#include <cstdint>
#include <utility>

bool PixelPolygonContains(const QPoint* points, int count, const QPoint& pixel) {
    if (!points || count < 3)
        return false;
    const std::int64_t x = pixel.x(), y = pixel.y();
    bool inside = false;
    for (int i = 0; i < count; ++i) {
        QPoint a = points[i], b = points[(i + 1) % count];
        if (a.y() == b.y())
            continue;
        if (a.y() > b.y())
            std::swap(a, b);
        if (y < a.y() || y >= b.y())
            continue;
        // The crossing at scan line y is a.x + (y - a.y) (b.x - a.x) / (b.y - a.y); it counts when it
        // is at or left of x. Multiplied out by the (positive) height to stay in integers.
        const std::int64_t height = std::int64_t(b.y()) - a.y();
        const std::int64_t run = (y - a.y()) * (std::int64_t(b.x()) - a.x());
        if ((x - a.x()) * height >= run)
            inside = !inside;
    }
    return inside;
}
