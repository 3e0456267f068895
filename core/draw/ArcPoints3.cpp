#include "core/draw/ArcPoints3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/DrawTypes.h"

namespace {

constexpr double kDegreesPerRadian = 57.29578109593839;
constexpr double kRadiansPerDegree = 0.01745329203777778;
constexpr int kPointsPerSide = 10;

// Polar angle of p about the centre, in (0, 360]: the acos angle, taken as 360 less it when the
// point lies on or below the centre's pixel row. A point exactly to the right of the centre gets 360,
// not 0, and one exactly to its left 360 - 180.000005 = 179.999995.
double PolarAngle(const PixelCircle& c, const QPoint& p) {
    double angle = std::acos((p.x() - c.cx) / c.r) * kDegreesPerRadian;
    if (!(c.cy - p.y() > 0.0)) {
        angle = 360.0 - angle;
    }
    return angle;
}

QPoint PointAtAngle(const PixelCircle& c, double degrees) {
    const double t = degrees * kRadiansPerDegree;
    return QPoint(ClampToPixel(c.cx + c.r * std::cos(t)), ClampToPixel(c.cy - c.r * std::sin(t)));
}

}  // namespace

int CircleThrough3Points(PixelCircle& circle, const QPoint& p1, const QPoint& p2, const QPoint& p3) {
    const double x1 = p1.x(), y1 = p1.y();
    const double x2 = p2.x(), y2 = p2.y();
    const double x3 = p3.x(), y3 = p3.y();
    const double m1 = (x2 - x1) / (y1 - y2);
    const double m2 = (x3 - x2) / (y2 - y3);
    const double mx12 = (x1 + x2) * 0.5, my12 = (y1 + y2) * 0.5;
    const double mx23 = (x2 + x3) * 0.5, my23 = (y2 + y3) * 0.5;
    circle.cx = (mx12 * m1 - mx23 * m2 + (my23 - my12)) * (1.0 / (m1 - m2));
    circle.cy = (circle.cx - mx12) * m1 + my12;
    circle.r = std::sqrt((x1 - circle.cx) * (x1 - circle.cx) + (y1 - circle.cy) * (y1 - circle.cy));
    return 1;
}

int ArcPoints3(QPoint* points, int* count) {
    if (!points || !count || *count < 2) {
        return 0;
    }
    PixelCircle circle;
    CircleThrough3Points(circle, points[0], points[1], points[2]);

    double angles[3];
    for (int k = 0; k < 3; ++k) {
        angles[k] = PolarAngle(circle, points[k]);
    }
    // A non-number angle (no circle, or a cosine rounded just outside -1..1) means no arc.
    const bool finite =
        std::all_of(std::begin(angles), std::end(angles), [](double a) { return std::isfinite(a); });
    if (!finite) {
        *count = 3;
        return 1;
    }
    // Read the points round the circle so that they span at most half of it where that is possible.
    for (int pass = 0; pass < 2; ++pass) {
        const double hi = *std::max_element(std::begin(angles), std::end(angles));
        const double lo = *std::min_element(std::begin(angles), std::end(angles));
        if (!(hi - lo > 180.0)) {
            break;
        }
        for (double& a : angles) {
            if (a == hi) {
                a -= 360.0;
            }
        }
    }
    const double lo = *std::min_element(std::begin(angles), std::end(angles));
    const double hi = *std::max_element(std::begin(angles), std::end(angles));
    if (lo == hi) {
        *count = 3;
        return 1;
    }

    const int n = *count;
    const double step = (hi - lo) / (n - 1);
    points[0] = PointAtAngle(circle, lo);
    double t = lo;
    for (int k = 1; k < n - 1; ++k) {
        t = std::min(t + step, hi);
        points[k] = PointAtAngle(circle, t);
    }
    points[n - 1] = PointAtAngle(circle, hi);
    return 1;
}

std::vector<QPoint> CurvedOutline(const std::vector<QPoint>& boundary) {
    std::vector<QPoint> outline;
    const int sides = static_cast<int>(boundary.size()) / 2;
    for (int s = 0; s < sides; ++s) {
        QPoint side[kPointsPerSide];
        side[0] = boundary[2 * s];
        side[1] = boundary[2 * s + 1];
        side[2] = boundary[(2 * s + 2) % (2 * sides)];
        int count = kPointsPerSide;
        ArcPoints3(side, &count);
        const QPoint& start = boundary[2 * s];
        const bool forward = std::abs(side[0].x() - start.x()) <= 1 && std::abs(side[0].y() - start.y()) <= 1;
        if (forward) {
            outline.insert(outline.end(), side, side + count);
        } else {
            outline.insert(outline.end(), std::make_reverse_iterator(side + count),
                           std::make_reverse_iterator(side));
        }
    }
    if (!outline.empty()) {
        outline.pop_back();
    }
    return outline;
}
