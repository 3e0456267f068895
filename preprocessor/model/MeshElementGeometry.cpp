// The element's screen geometry: rubber band, regions, side bands and the box its drawing covers.
// Regions are QRegions of pixel polygons with odd-even fill. Like the regions of the original
// platform they hold the pixels whose centres lie inside, so a polygon leaves its right and bottom
// edge pixels out and two polygons that share an edge do not meet: the overlap test of element
// entry accepts neighbours.
#include <algorithm>
#include <cmath>

#include "core/draw/PixelPolygon.h"
#include "core/draw/Viewport.h"
#include "platform/qt/DrawContext.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"

namespace {

const CPoint4 kPlaneNormal(0.0, 0.0, 1.0);
// Half-width of a side's pick band, in pixels.
constexpr int kSideBandPixels = 10;

CPoint4 WorldOf(const CNode& node) { return CPoint4(node.m_dX, node.m_dY, 0.0); }

// The band of half-width h along A-B, in pixels; false for a segment without length (its normal
// would not be a number).
bool SegmentBand(const CViewport& viewport, const CNode& a, const CNode& b, double h, QPolygon& band) {
    const CPoint4 A = WorldOf(a), B = WorldOf(b);
    CPoint4 n = (B - A).Cross(kPlaneNormal);
    const double length = n.Length();
    if (length == 0.0 || !std::isfinite(length))
        return false;
    n.Normalize();
    n *= h;
    band.clear();
    for (const CPoint4& corner : {A - n, A + n, B + n, B - n}) band << viewport.WorldToClient(corner);
    return true;
}

}  // namespace

int CMeshElement::RubberBand(CDrawContext& dc, const CViewport& viewport, int x, int y, int erase) {
    if (complete)
        return 0;
    // The band runs from every entered corner but the last one a complete entry would need.
    const int cached = std::min(m_Type.cornerCount - 1, 3);
    for (int i = 0; i < cached; ++i) {
        QPoint& pixel = cornerPixels[static_cast<size_t>(i)];
        if (pixel == QPoint(-1, -1) && nodes[static_cast<size_t>(i)])
            pixel = viewport.WorldToClient(WorldOf(*nodes[static_cast<size_t>(i)]));
    }
    QPoint point(x, y);
    if (erase) {
        if (bandPoint == QPoint(-1, -1))
            return 0;
        point = bandPoint;
    } else {
        bandPoint = point;
    }
    std::vector<QPoint> line;
    for (int i = 0; i < cached && cornerPixels[static_cast<size_t>(i)] != QPoint(-1, -1); ++i)
        line.push_back(cornerPixels[static_cast<size_t>(i)]);
    if (line.empty())
        return 0;
    line.push_back(point);
    if (line.size() > 2)
        line.push_back(line.front());
    const int previous = dc.SetROP2(R2_NOT);
    dc.MoveTo(line[0].x(), line[0].y());
    for (size_t i = 1; i < line.size(); ++i) dc.LineTo(line[i].x(), line[i].y());
    dc.SetROP2(previous);
    return 1;
}

QPolygon CMeshElement::BoundaryPolygon(const CViewport& viewport) const {
    QPolygon polygon;
    for (int k = 1; k <= BoundaryCount(); ++k) {
        if (const CNode* node = GetNode(k))
            polygon << viewport.WorldToClient(WorldOf(*node));
    }
    return polygon;
}

QRegion& CMeshElement::Region(const CViewport& viewport, QRegion& region) const {
    region = QRegion(BoundaryPolygon(viewport), Qt::OddEvenFill);
    return region;
}

int CMeshElement::ContainsPoint(const CViewport& viewport, const QPoint& point) const {
    // Against the outline itself, not a region of it: the same pixels, at a cost that does not grow
    // with the zoom.
    return PixelPolygonContains(BoundaryPolygon(viewport), point) ? 1 : 0;
}

int CMeshElement::SideBands(const CViewport& viewport, int k, std::array<QPolygon, 2>& bands) const {
    const std::array<int, 3> positions = SidePositions(k);
    const double h = viewport.PixelsToWorld(kSideBandPixels);
    int count = 0;
    // A side through a midside node: corner to midside node, then midside node to corner.
    const int segments = positions[2] ? 2 : 1;
    for (int s = 0; s < segments; ++s) {
        const CNode* a = GetNode(positions[static_cast<size_t>(s)]);
        const CNode* b = GetNode(positions[static_cast<size_t>(s + 1)]);
        if (a && b && SegmentBand(viewport, *a, *b, h, bands[static_cast<size_t>(count)]))
            ++count;
    }
    return count;
}

bool CMeshElement::SideBandHolds(const CViewport& viewport, int k, const QPoint& point) const {
    std::array<QPolygon, 2> bands;
    const int count = SideBands(viewport, k, bands);
    for (int s = 0; s < count; ++s)
        if (PixelPolygonContains(bands[static_cast<size_t>(s)], point))
            return true;
    return false;
}

bool CMeshElement::SideBand(const CViewport& viewport, int k, QRegion& region) const {
    std::array<QPolygon, 2> bands;
    const int count = SideBands(viewport, k, bands);
    for (int s = 0; s < count; ++s) region += QRegion(bands[static_cast<size_t>(s)], Qt::OddEvenFill);
    return count > 0;
}

QRegion* CMeshElement::GetSideRegion(const CViewport& viewport, const QPoint& point, QRegion& region) const {
    region = QRegion();
    const int k = PickSide(viewport, point);
    if (k == 0 || !SideBand(viewport, k, region))
        return nullptr;
    return &region;
}

int CMeshElement::PickSide(const CViewport& viewport, const QPoint& point) const {
    if (!complete)
        return 0;
    for (int k = 1; k <= SideCount(); ++k)
        if (SideBandHolds(viewport, k, point))
            return k;
    return 0;
}

QRegion& CMeshElement::FullRegion(const CViewport& viewport, QRegion& region) const {
    const QPolygon boundary = BoundaryPolygon(viewport);
    region = QRegion(boundary, Qt::OddEvenFill);
    const int n = static_cast<int>(boundary.size());
    for (int i = 0; i < n; ++i) {
        const QPoint& a = boundary[i];
        const QPoint& b = boundary[(i + 1) % n];
        // Integer halves truncated toward zero, as the pixel midpoint always was.
        const QPoint middle((a.x() + b.x()) / 2, (a.y() + b.y()) / 2);
        QRegion band;
        if (GetSideRegion(viewport, middle, band))
            region += band;
    }
    return region;
}

PixelRect CMeshElement::BoundingRect(const CViewport& viewport, const COndriselDoc& document,
                                     const CPreQuorlSettings& settings) const {
    const QPolygon boundary = BoundaryPolygon(viewport);
    if (boundary.isEmpty())
        return {};
    PixelRect box{boundary[0].x(), boundary[0].y(), boundary[0].x(), boundary[0].y()};
    for (const QPoint& p : boundary) {
        box.left = std::min(box.left, p.x());
        box.top = std::min(box.top, p.y());
        box.right = std::max(box.right, p.x());
        box.bottom = std::max(box.bottom, p.y());
    }
    for (int k = 1; k <= BoundaryCount(); ++k) {
        if (const CNode* node = GetNode(k)) {
            const PixelRect extent = node->Draw(nullptr, viewport, document, settings);
            box = {std::min(box.left, extent.left), std::min(box.top, extent.top),
                   std::max(box.right, extent.right), std::max(box.bottom, extent.bottom)};
        }
    }
    return box;
}
