/*
 * Turns one or two picked points into construction lines and circles that can be drawn, hit with
 * the pointer and snapped to. AddPoint fills a shape until it is complete; from then on Draw,
 * GetRegion, ProjectPoint and Intersect work from the world points, and Draw refreshes the pixel
 * points for the current viewport. While a line or circle is still open, its rubber band keeps the
 * last end in m_ptBand, so that the next call can invert the old figure away. Intersect switches
 * on the other shape's type: in a mixed pair one class does the algebra and the other hands the
 * call over.
 */
#include "core/draw/AuxShape.h"

#include <QPolygon>
#include <QRect>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "core/draw/Viewport.h"

namespace {

// Hit-band half-widths in pixels: 1.1 x 20 / 2 for a line, 10 for circles and axis lines.
constexpr int kLineBandPixels = 20;
constexpr double kLineBandFactor = 0.55;
constexpr int kRingPixels = 10;
constexpr int kAxisBandPixels = 10;
constexpr int kMarkerHalf = 4;

// Only x and y count, so a z carried by the hint cannot change which candidate is nearest.
double Distance(const CPoint4& a, const CPoint4& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool IsFinite(const CPoint4& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Rounding can leave a tangent's square root a step below zero; it stands for zero.
double RootOrZero(double v) { return v > 0.0 ? std::sqrt(v) : 0.0; }

// The candidate nearest the hint; a later one wins a tie, and one that is not a finite number is
// passed over (the hint when none is left).
class Nearest {
public:
    // The best point starts as the hint, so Result gives the hint back when no candidate was
    // accepted.
    explicit Nearest(const CPoint4& hint) : m_hint(hint), m_best(hint) {}
    void Offer(double x, double y) {
        const CPoint4 p(x, y, 0.0);
        if (!IsFinite(p)) {
            return;
        }
        const double d = Distance(p, m_hint);
        // The first finite candidate is taken whatever its distance, because m_distance still
        // holds 0 and would otherwise turn it away.
        if (!m_found || d <= m_distance) {
            m_best = p;
            m_distance = d;
            m_found = true;
        }
    }
    CPoint4 Result() const { return m_best; }

private:
    CPoint4 m_hint;
    CPoint4 m_best;
    double m_distance = 0.0;
    bool m_found = false;
};

// Line and line: this through p1, p2; the other through q1, q2.
CPoint4 LineLine(const CPoint4& p1, const CPoint4& p2, const CPoint4& q1, const CPoint4& q2,
                 const CPoint4& hint) {
    const double dxA = p2.x - p1.x, dyA = p2.y - p1.y;
    const double dxB = q2.x - q1.x, dyB = q2.y - q1.y;
    // The cross product of the two directions: zero when the lines are parallel or when either is
    // given by two equal points. Both lines count as endless, so the crossing may lie beyond the
    // points that define them.
    const double den = dxB * dyA - dyB * dxA;
    if (den == 0.0) {
        return hint;
    }
    CPoint4 r;
    // A vertical line has no slope and is handled apart. Since den is not zero, the other line
    // cannot be vertical too, and the division by its dx is sound.
    if (dxA == 0.0) {
        r = CPoint4(p1.x, q1.y + (p1.x - q1.x) * dyB / dxB, 0.0);
    } else if (dxB == 0.0) {
        r = CPoint4(q1.x, p1.y + (q1.x - p1.x) * dyA / dxA, 0.0);
    } else {
        const double mA = dyA / dxA, mB = dyB / dxB;
        // Equating the two line equations gives x (mA - mB) = mA p1.x - mB q1.x + q1.y - p1.y, and
        // dxA dxB / den is 1 / (mA - mB). For (0,0)-(2,2) and (0,4)-(4,0) the slopes are 1 and -1
        // and den is 16, so x = 4 * 8 / 16 = 2 and y = 2.
        const double x = (mA * p1.x - mB * q1.x + q1.y - p1.y) * (dxA * dxB / den);
        r = CPoint4(x, p1.y + (x - p1.x) * mA, 0.0);
    }
    // Nearly parallel lines pass the exact test on den and can still overflow here; the hint then
    // stands in.
    return IsFinite(r) ? r : hint;
}

// Horizontal line at h and the line through q1, q2.
CPoint4 HorzLine(double h, const CPoint4& q1, const CPoint4& q2, const CPoint4& hint) {
    const double dx = q2.x - q1.x, dy = q2.y - q1.y;
    if (dy == 0.0) {
        // A line lying on h shares every point with it, so the hint is dropped straight onto h; a
        // parallel line elsewhere has no crossing.
        return q1.y == h ? CPoint4(hint.x, h, 0.0) : hint;
    }
    return CPoint4(q1.x + (h - q1.y) * dx / dy, h, 0.0);
}

// Vertical line at v and the line through q1, q2.
CPoint4 VertLine(double v, const CPoint4& q1, const CPoint4& q2, const CPoint4& hint) {
    const double dx = q2.x - q1.x, dy = q2.y - q1.y;
    if (dx == 0.0) {
        return q1.x == v ? CPoint4(v, hint.y, 0.0) : hint;
    }
    return CPoint4(v, q1.y + (v - q1.x) * dy / dx, 0.0);
}

CPoint4 CircleLine(const CPoint4& c, double r, const CPoint4& q1, const CPoint4& q2, const CPoint4& hint) {
    // Two equal points give dx = 0 and are therefore treated as a vertical line through that
    // point.
    const double dx = q2.x - q1.x, dy = q2.y - q1.y;
    Nearest nearest(hint);
    if (dx == 0.0) {
        const double a = q1.x;
        const double d = r * r - (a - c.x) * (a - c.x);
        // Negative means the line passes the circle by. At exactly zero it touches, and both
        // offers below are the same point.
        if (d < 0.0) {
            return hint;
        }
        nearest.Offer(a, c.y + RootOrZero(d));
        nearest.Offer(a, c.y - RootOrZero(d));
        return nearest.Result();
    }
    // Putting y = m x + b into the circle's equation leaves A x^2 + B x + C = 0. For a circle of
    // radius 5 about (0,0) and the line y = 3, A = 1, B = 0 and C = 9 - 25 = -16, so disc = 64 and
    // x is 4 or -4.
    const double m = dy / dx;
    const double b = q1.y - m * q1.x;
    const double A = 1.0 + m * m;
    const double B = 2.0 * (m * b - c.x - m * c.y);
    const double C = c.x * c.x + (b - c.y) * (b - c.y) - r * r;
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0.0) {
        return hint;
    }
    for (const double sign : {1.0, -1.0}) {
        const double x = (-B + sign * RootOrZero(disc)) / (2.0 * A);
        // y is measured from q1 and not from the intercept b, which lies far away for a steep line
        // and would cost digits.
        nearest.Offer(x, q1.y + m * (x - q1.x));
    }
    return nearest.Result();
}

CPoint4 CircleCircle(const CPoint4& c1, double r1, const CPoint4& c2, double r2, const CPoint4& hint) {
    // Circles about one centre have no chord line, and b1 - b2, the divisor below, would be zero
    // with or without the swap.
    if (c1.x == c2.x && c1.y == c2.y) {
        return hint;
    }
    // a runs along x and b along y, unless the centres share their y exactly: then the roles swap
    // so that the chord's slope stays finite.
    const bool swap = c1.y == c2.y;
    const double a1 = swap ? c1.y : c1.x, b1 = swap ? c1.x : c1.y;
    const double a2 = swap ? c2.y : c2.x, b2 = swap ? c2.x : c2.y;
    // Subtracting one circle's equation from the other's cancels the squares and leaves the chord
    // line b = m a + k. Two circles of radius 5 about (0,0) and (8,0) share their y, so the roles
    // swap: m = 0 and k = 64 / 16 = 4, which is the vertical x = 4.
    const double m = -(a1 - a2) / (b1 - b2);
    const double k = (r1 * r1 - r2 * r2 - a1 * a1 + a2 * a2 - b1 * b1 + b2 * b2) / (-2.0 * (b1 - b2));
    // The chord line put into the first circle's equation gives a quadratic in a.
    const double A = 1.0 + m * m;
    const double B = 2.0 * (m * k - a1 - m * b1);
    const double C = k * k + b1 * b1 + a1 * a1 - 2.0 * k * b1 - r1 * r1;
    const double disc = B * B - 4.0 * A * C;
    // Written as a negation so that a discriminant that is not a number also ends at the hint,
    // along with circles that do not meet.
    if (!(disc >= 0.0)) {
        return hint;
    }
    Nearest nearest(hint);
    auto offer = [&](double a, double b) {
        if (swap) {
            // With the roles swapped b runs along x, so the pair is handed over in reverse.
            nearest.Offer(b, a);
        } else {
            nearest.Offer(a, b);
        }
    };
    for (const double sign : {1.0, -1.0}) {
        const double a = (-B + sign * RootOrZero(disc)) / (2.0 * A);
        const double h = RootOrZero(r1 * r1 - (a - a1) * (a - a1));
        offer(a, b1 + h);
        offer(a, b1 - h);
    }
    return nearest.Result();
}

// Puts the pen (and brush) back when a drawing call ends.
class PenScope {
public:
    // m_dc is declared first and so is set first; the pen and brush members then take what the
    // Select calls return, which the destructor selects again.
    PenScope(CDrawContext& dc, const DrawPen& pen, const DrawBrush& brush)
        : m_dc(dc), m_pen(dc.SelectPen(pen)), m_brush(dc.SelectBrush(brush)) {}
    ~PenScope() {
        m_dc.SelectPen(m_pen);
        m_dc.SelectBrush(m_brush);
    }
    // A copy would put the old pen and brush back a second time, possibly in the middle of another
    // drawing call.
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    CDrawContext& m_dc;
    DrawPen m_pen;
    DrawBrush m_brush;
};

// Sets the raster operation for as long as the object lives, so that R2_NOT cannot leak into later
// drawing whichever way the function is left.
class RopScope {
public:
    RopScope(CDrawContext& dc, int rop) : m_dc(dc), m_rop(dc.SetROP2(rop)) {}
    ~RopScope() { m_dc.SetROP2(m_rop); }
    RopScope(const RopScope&) = delete;
    RopScope& operator=(const RopScope&) = delete;

private:
    CDrawContext& m_dc;
    int m_rop;
};

}  // namespace

// --- Base ----------------------------------------------------------------------------------------

CAuxShape::CAuxShape() = default;

CPoint4 CAuxShape::GetWorldPoint(int index) const { return m_ptWorld[index == 1 ? 1 : 0]; }

// The pixel dates from AddPoint or from the last Draw, so after a change of the viewport it is
// stale until the shape is drawn again.
QPoint CAuxShape::GetPixelPoint(int index) const { return m_ptPixel[index == 1 ? 1 : 0]; }

int CAuxShape::DrawMarkers(CDrawContext&, const CAuxShapeOwner&, CViewport&) { return 1; }

int CAuxShape::HitTest(const CViewport& vp, const QPoint& pixel) {
    QRegion region;
    // The region is built anew for each test, so it follows the current viewport without any cache
    // to invalidate.
    if (!GetRegion(region, vp)) {
        return 0;
    }
    return region.contains(pixel) ? 1 : 0;
}

int CAuxShape::EraseRubberBand(CDrawContext& dc, CViewport& vp) {
    if (!HasBandEnd() || m_bComplete || m_nPoints == 0) {
        return 0;
    }
    // Drawing at the stored end inverts the old figure away and the new one back in; a second call
    // without a stored end then removes what remains.
    const QPoint end = m_ptBand;
    DrawRubberBand(dc, end.x(), end.y(), vp);
    m_ptBand = QPoint(-1, -1);
    DrawRubberBand(dc, end.x(), end.y(), vp);
    // The call above has stored the end once more. Left in place, it would make the next rubber
    // band invert a figure that is no longer on the picture.
    m_ptBand = QPoint(-1, -1);
    return 1;
}

// points must not exceed 2, the size of the arrays. Data held by a derived class, such as a
// circle's radius, has to be copied by that class.
void CAuxShape::CopyFrom(const CAuxShape& source, int points) {
    m_bComplete = source.IsComplete();
    m_nPoints = source.GetPointCount();
    for (int i = 0; i < points; ++i) {
        m_ptWorld[i] = source.GetWorldPoint(i);
        m_ptPixel[i] = source.GetPixelPoint(i);
    }
    m_ptBand = QPoint(-1, -1);
}

// --- CLine ---------------------------------------------------------------------------------------

void CLine::AddPoint(const QPoint& pixel, const CPoint4& world) {
    if (m_bComplete || m_nPoints >= 2) {
        return;
    }
    m_ptPixel[m_nPoints] = pixel;
    m_ptWorld[m_nPoints] = world;
    // Two equal points complete the line as well; HitCorners then refuses it a hit band.
    if (++m_nPoints == 2) {
        m_bComplete = 1;
    }
}

int CLine::Draw(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) {
    if (!m_bComplete) {
        return 0;
    }
    // The world points are the lasting data, so the pixels are worked out again for whatever zoom
    // the viewport now has.
    m_ptPixel[0] = vp.WorldToClient(m_ptWorld[0]);
    m_ptPixel[1] = vp.WorldToClient(m_ptWorld[1]);
    // Only the pen changes here; handing in the current brush leaves it as it is.
    PenScope pen(dc, owner.GetShapePen(), dc.GetBrush());
    dc.MoveTo(m_ptPixel[0].x(), m_ptPixel[0].y());
    dc.LineTo(m_ptPixel[1].x(), m_ptPixel[1].y());
    return 1;
}

int CLine::DrawRubberBand(CDrawContext& dc, int x, int y, CViewport&) {
    if (m_bComplete || m_nPoints == 0) {
        return 0;
    }
    RopScope rop(dc, R2_NOT);
    // The first call after the start point has no stored end, and so there is no old line to
    // invert away.
    if (HasBandEnd()) {
        dc.MoveTo(m_ptPixel[0].x(), m_ptPixel[0].y());
        dc.LineTo(m_ptBand.x(), m_ptBand.y());
    }
    dc.MoveTo(m_ptPixel[0].x(), m_ptPixel[0].y());
    dc.LineTo(x, y);
    m_ptBand = QPoint(x, y);
    return 1;
}

bool CLine::HitCorners(const CViewport& vp, CPoint4 corners[4]) const {
    const double w = kLineBandFactor * vp.PixelsToWorld(kLineBandPixels);
    // The cross product with the z axis turns the line's direction by a right angle within the
    // plane: (dx, dy) becomes (dy, -dx), of the same length.
    CPoint4 u = (m_ptWorld[0] - m_ptWorld[1]).Cross(CPoint4(0.0, 0.0, 1.0));
    const double length = u.Length();
    // Two coinciding points have no direction: such a line has no band at all.
    if (w == 0.0 || !(length > 0.0) || !std::isfinite(length)) {
        return false;
    }
    u /= length;
    // The corners run round the rectangle. For (0,0)-(10,0) and w = 2 they are (0,-2), (0,2),
    // (10,2), (10,-2); exchanging two neighbours would make GetRegion's polygon cross itself and
    // lose part of the band.
    corners[0] = m_ptWorld[0] - u * w;
    corners[1] = m_ptWorld[0] + u * w;
    corners[2] = m_ptWorld[1] + u * w;
    corners[3] = m_ptWorld[1] - u * w;
    return true;
}

// The hit band stops at the two defining points, although ProjectPoint and Intersect treat the
// line as endless.
int CLine::GetRegion(QRegion& region, const CViewport& vp) {
    CPoint4 corners[4];
    if (!HitCorners(vp, corners)) {
        return 0;
    }
    QPolygon polygon;
    for (const CPoint4& corner : corners) {
        polygon << vp.WorldToClient(corner);
    }
    region = QRegion(polygon, Qt::OddEvenFill);
    return 1;
}

// The squares mark the corners of the hit band, not the two points that define the line.
int CLine::DrawMarkers(CDrawContext& dc, const CAuxShapeOwner&, CViewport& vp) {
    CPoint4 corners[4];
    if (!HitCorners(vp, corners)) {
        return 0;
    }
    const COLORREF blue = RGB(0, 0, 255);
    PenScope pen(dc, DrawPen{PS_SOLID, 0, blue}, DrawBrush::Solid(blue));
    for (const CPoint4& corner : corners) {
        const QPoint p = vp.WorldToClient(corner);
        dc.Rectangle(p.x() - kMarkerHalf, p.y() - kMarkerHalf, p.x() + kMarkerHalf, p.y() + kMarkerHalf);
    }
    return 1;
}

CPoint4 CLine::ProjectPoint(const CPoint4& p) const {
    const CPoint4& a = m_ptWorld[0];
    const CPoint4& b = m_ptWorld[1];
    // These exact comparisons keep the divisions below away from zero. A line of two equal points
    // lands here too and acts as a vertical one.
    if (a.x == b.x) {
        return CPoint4(a.x, p.y, 0.0);
    }
    if (a.y == b.y) {
        return CPoint4(p.x, a.y, 0.0);
    }
    // The midpoint of the line's points straight across from p and straight above or below it:
    // cheap, and the foot of the perpendicular for lines at 45 degrees.
    const double x = (p.x + a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) / 2.0;
    // The result lies on the line but need not be its nearest point. For a line through (0,0) and
    // (2,4) and p = (4,0), the points across and above are (0,0) and (4,8), which gives (2,4); the
    // foot of the perpendicular is (0.8,1.6).
    return CPoint4(x, a.y + (x - a.x) * (b.y - a.y) / (b.x - a.x), 0.0);
}

CPoint4 CLine::Intersect(const CAuxShape& other, const CPoint4& hint) const {
    switch (other.GetType()) {
        case kAuxLine:
            return LineLine(m_ptWorld[0], m_ptWorld[1], other.GetWorldPoint(0), other.GetWorldPoint(1), hint);
        case kAuxLineHorz:
        case kAuxLineVert:
        case kAuxCircle:
            // The other class does the algebra for a kAuxLine itself and does not pass the call
            // back, so the two cannot call each other endlessly. A new shape type has to keep to
            // this.
            return other.Intersect(*this, hint);
        default:
            return hint;
    }
}

// --- Horizontal and vertical lines ----------------------------------------------------------------

void CAxisLine::AddPoint(const QPoint& pixel, const CPoint4& world) {
    if (m_bComplete) {
        return;
    }
    m_ptPixel[0] = pixel;
    m_ptWorld[0] = world;
    // One point is enough, so the second world point is not set and says nothing about the line.
    m_nPoints = 1;
    m_bComplete = 1;
}

// No band end is stored, which is why EraseRubberBand finds nothing to do for these lines.
int CAxisLine::DrawRubberBand(CDrawContext&, int, int, CViewport&) { return 1; }

int CLineHorz::Draw(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) {
    if (!m_bComplete) {
        return 0;
    }
    const PixelRect client = owner.GetShapeClientRect();
    // Only the y of the defining point matters; the ends come from the owner's client rectangle.
    const int y = vp.WorldToClient(m_ptWorld[0]).y();
    m_ptPixel[0] = QPoint(client.left, y);
    m_ptPixel[1] = QPoint(client.right, y);
    PenScope pen(dc, owner.GetShapePen(), dc.GetBrush());
    dc.MoveTo(client.left, y);
    dc.LineTo(client.right, y);
    return 1;
}

int CLineHorz::GetRegion(QRegion& region, const CViewport& vp) {
    const PixelRect& client = vp.m_rcClient;
    const int y = vp.WorldToClient(m_ptWorld[0]).y();
    // QRect built from two corner points includes both, hence right - 1. A line at y = 100 is hit
    // from row 90 to row 110, 21 rows in all.
    region = QRegion(
        QRect(QPoint(client.left, y - kAxisBandPixels), QPoint(client.right - 1, y + kAxisBandPixels)));
    return 1;
}

CPoint4 CLineHorz::ProjectPoint(const CPoint4& p) const { return CPoint4(p.x, m_ptWorld[0].y, 0.0); }

CPoint4 CLineHorz::Intersect(const CAuxShape& other, const CPoint4& hint) const {
    const double h = m_ptWorld[0].y;
    switch (other.GetType()) {
        case kAuxLine:
            return HorzLine(h, other.GetWorldPoint(0), other.GetWorldPoint(1), hint);
        case kAuxLineHorz:
            // Lines at exactly the same height coincide, and the hint's own x is kept; otherwise
            // they are parallel.
            return other.GetWorldPoint(0).y == h ? CPoint4(hint.x, h, 0.0) : hint;
        case kAuxLineVert:
            return other.Intersect(*this, hint);
        case kAuxCircle: {
            // The cast rests on GetType alone, so kAuxCircle may be returned only by CCircle or a
            // class derived from it.
            const auto& circle = static_cast<const CCircle&>(other);
            const CPoint4 c = circle.GetWorldPoint(0);
            const double r = circle.GetRadius();
            const double d = h - c.y;
            if (r * r - d * d < 0.0) {
                return hint;
            }
            const double s = RootOrZero(r * r - d * d);
            Nearest nearest(hint);
            nearest.Offer(c.x + s, h);
            nearest.Offer(c.x - s, h);
            return nearest.Result();
        }
        default:
            return hint;
    }
}

int CLineVert::Draw(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) {
    if (!m_bComplete) {
        return 0;
    }
    const PixelRect client = owner.GetShapeClientRect();
    const int x = vp.WorldToClient(m_ptWorld[0]).x();
    m_ptPixel[0] = QPoint(x, client.top);
    m_ptPixel[1] = QPoint(x, client.bottom);
    PenScope pen(dc, owner.GetShapePen(), dc.GetBrush());
    dc.MoveTo(x, client.top);
    dc.LineTo(x, client.bottom);
    return 1;
}

int CLineVert::GetRegion(QRegion& region, const CViewport& vp) {
    const PixelRect& client = vp.m_rcClient;
    const int x = vp.WorldToClient(m_ptWorld[0]).x();
    // The same inclusive rectangle as for the horizontal line, turned upright: x = 50 is hit from
    // column 40 to column 60.
    region = QRegion(
        QRect(QPoint(x - kAxisBandPixels, client.top), QPoint(x + kAxisBandPixels, client.bottom - 1)));
    return 1;
}

CPoint4 CLineVert::ProjectPoint(const CPoint4& p) const { return CPoint4(m_ptWorld[0].x, p.y, 0.0); }

CPoint4 CLineVert::Intersect(const CAuxShape& other, const CPoint4& hint) const {
    const double v = m_ptWorld[0].x;
    switch (other.GetType()) {
        case kAuxLine:
            return VertLine(v, other.GetWorldPoint(0), other.GetWorldPoint(1), hint);
        case kAuxLineHorz:
            // These two cross at exactly one point, so the hint is not needed.
            return CPoint4(v, other.GetWorldPoint(0).y, 0.0);
        case kAuxLineVert:
            return other.GetWorldPoint(0).x == v ? CPoint4(v, hint.y, 0.0) : hint;
        case kAuxCircle: {
            const auto& circle = static_cast<const CCircle&>(other);
            const CPoint4 c = circle.GetWorldPoint(0);
            const double r = circle.GetRadius();
            const double d = v - c.x;
            if (r * r - d * d < 0.0) {
                return hint;
            }
            const double s = RootOrZero(r * r - d * d);
            Nearest nearest(hint);
            nearest.Offer(v, c.y + s);
            // Offered last, the crossing with the smaller y wins a tie.
            nearest.Offer(v, c.y - s);
            return nearest.Result();
        }
        default:
            return hint;
    }
}

// --- CCircle -------------------------------------------------------------------------------------

CCircle::CCircle(const CAuxShape& source) {
    CopyFrom(source, 2);
    // The base class knows no radius, so it is fetched separately; made from another kind of
    // shape, the circle keeps radius 0.
    if (source.GetType() == kAuxCircle) {
        m_dRadius = static_cast<const CCircle&>(source).GetRadius();
    }
}

CCircle::CCircle(const CCircle& source) : CAuxShape() {
    // The base is built empty and filled by CopyFrom, so the copy starts without the source's
    // rubber-band end.
    CopyFrom(source, 2);
    m_dRadius = source.m_dRadius;
}

void CCircle::AddPoint(const QPoint& pixel, const CPoint4& world) {
    if (m_bComplete || m_nPoints >= 2) {
        return;
    }
    m_ptPixel[m_nPoints] = pixel;
    m_ptWorld[m_nPoints] = world;
    if (++m_nPoints == 2) {
        m_bComplete = 1;
        // The radius is fixed here in world units; drawing, hit testing and snapping use it from
        // now on, not the distance of the pixel points.
        m_dRadius = (m_ptWorld[1] - m_ptWorld[0]).Length();
    }
}

void CCircle::DrawOutline(CDrawContext& dc, const CViewport& vp, const QPoint& centre, double radius) const {
    const CPoint4 c = vp.ClientToWorld(centre);
    // The world radius becomes pixels by mapping a point that far along x from the centre. The one
    // number serves both axes, so the figure is round on the screen.
    const int r = std::abs(vp.WorldToClient(CPoint4(c.x + radius, c.y, 0.0)).x() - centre.x());
    dc.Ellipse(centre.x() - r, centre.y() - r, centre.x() + r, centre.y() + r);
}

int CCircle::Draw(CDrawContext& dc, const CAuxShapeOwner& owner, CViewport& vp) {
    if (!m_bComplete) {
        return 0;
    }
    m_ptPixel[0] = vp.WorldToClient(m_ptWorld[0]);
    m_ptPixel[1] = vp.WorldToClient(m_ptWorld[1]);
    PenScope pen(dc, owner.GetShapePen(), DrawBrush::Null());
    const QPoint c = m_ptPixel[0];
    const int r =
        std::abs(vp.WorldToClient(CPoint4(m_ptWorld[0].x + m_dRadius, m_ptWorld[0].y, 0.0)).x() - c.x());
    dc.Ellipse(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
    return 1;
}

int CCircle::DrawRubberBand(CDrawContext& dc, int x, int y, CViewport& vp) {
    if (m_bComplete || m_nPoints == 0) {
        return 0;
    }
    RopScope rop(dc, R2_NOT);
    // Under R2_NOT a filling brush would invert the inside of the circle as well; the null brush
    // limits the inversion to the outline.
    const DrawBrush brush = dc.SelectBrush(DrawBrush::Null());
    m_ptWorld[0] = vp.ClientToWorld(m_ptPixel[0]);
    if (HasBandEnd()) {
        // The old radius is derived from the stored end just as when that figure was drawn, so
        // under an unchanged viewport the second inversion meets the same pixels.
        DrawOutline(dc, vp, m_ptPixel[0], (vp.ClientToWorld(m_ptBand) - m_ptWorld[0]).Length());
    }
    // A provisional value: m_nPoints is still 1, so the next AddPoint writes the real second point
    // over it.
    m_ptWorld[1] = vp.ClientToWorld(x, y);
    DrawOutline(dc, vp, m_ptPixel[0], (m_ptWorld[1] - m_ptWorld[0]).Length());
    m_ptBand = QPoint(x, y);
    dc.SelectBrush(brush);
    return 1;
}

int CCircle::GetRegion(QRegion& region, const CViewport& vp) {
    const double t = vp.PixelsToWorld(kRingPixels);
    if (t == 0.0) {
        return 0;
    }
    const CPoint4& c = m_ptWorld[0];
    const QPoint centre = vp.WorldToClient(c);
    const int outer = std::abs(vp.WorldToClient(CPoint4(c.x + m_dRadius + t, c.y, 0.0)).x() - centre.x());
    // A circle smaller than the ring's half-width has no hole.
    const int inner = std::max(0, vp.WorldToClient(CPoint4(c.x + m_dRadius - t, c.y, 0.0)).x() - centre.x());
    // A circle of 50 pixels gets a ring from 40 to 60. One of 6 pixels has outer 16 and an inner
    // value of -4, cut to 0, so the whole disc is hit; the inner value is taken without abs, which
    // would turn -4 into a hole.
    region = QRegion(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer, QRegion::Ellipse);
    if (inner > 0) {
        region -= QRegion(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner, QRegion::Ellipse);
    }
    return 1;
}

CPoint4 CCircle::ProjectPoint(const CPoint4& p) const {
    // Without a second point there is no radius yet, so p stays where it is.
    if (!m_bComplete) {
        return p;
    }
    const CPoint4& c = m_ptWorld[0];
    const double r = m_dRadius;
    if (p.x == c.x) {
        // Straight above or below the centre, and the centre itself, go to the nearer pole (the top
        // on a tie).
        const CPoint4 top(c.x, c.y + r, 0.0), bottom(c.x, c.y - r, 0.0);
        return Distance(p, top) <= Distance(p, bottom) ? top : bottom;
    }
    // The line through p and the centre meets the circle at x offsets d and -d, where d^2 (1 +
    // m^2) = r^2. For radius 5 about (0,0) and p = (6,8), m = 4/3 and d = 3, giving (3,4) and
    // (-3,-4); the first is nearer, 5 against 15.
    const double m = (c.y - p.y) / (c.x - p.x);
    const double d = r / std::sqrt(1.0 + m * m);
    const CPoint4 first(c.x + d, c.y + m * d, 0.0), second(c.x - d, c.y - m * d, 0.0);
    return Distance(p, first) < Distance(p, second) ? first : second;
}

CPoint4 CCircle::Intersect(const CAuxShape& other, const CPoint4& hint) const {
    switch (other.GetType()) {
        case kAuxLine:
            return CircleLine(m_ptWorld[0], m_dRadius, other.GetWorldPoint(0), other.GetWorldPoint(1), hint);
        case kAuxLineHorz:
        case kAuxLineVert:
            // The axis lines solve this pair themselves, with the circle as their other shape.
            return other.Intersect(*this, hint);
        case kAuxCircle:
            return CircleCircle(m_ptWorld[0], m_dRadius, other.GetWorldPoint(0),
                                static_cast<const CCircle&>(other).GetRadius(), hint);
        default:
            return hint;
    }
}
