#pragma once
// The circular arc through three pixel points, with which the sides of the quadratic elements are
// drawn curved (main program and preprocessor alike).
//
// Angles are in degrees, counter-clockwise as seen on the screen: the point at angle t of a circle
// (cx, cy, r) is (cx + r cos t, cy - r sin t), pixel y growing downward. The degree conversions rest
// on 3.1415925668 in place of pi, as the pictures always have: 57.29578109593839 degrees per radian
// and 0.01745329203777778 radians per degree (their product is 1, so a round trip is exact, but pi
// radians come out as 180.000004972689 degrees, and a point straight left of the centre, which lies
// on the centre's pixel row and so is read from below, at 360 less that, 179.999995027311).
#include <QPoint>
#include <vector>

struct PixelCircle {
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
};

// The circle through P1, P2, P3 from the crossing of the perpendicular bisectors of P1P2 and P2P3:
//   m1 = (x2 - x1)/(y1 - y2),  m2 = (x3 - x2)/(y2 - y3)
//   cx = (mx12 m1 - mx23 m2 + my23 - my12) / (m1 - m2),  cy = (cx - mx12) m1 + my12
// in plain double arithmetic: collinear points, or P1P2 or P2P3 along one pixel row, give an
// infinite or non-number centre, which ArcPoints3 takes as "no arc". Always returns 1.
int CircleThrough3Points(PixelCircle& circle, const QPoint& p1, const QPoint& p2, const QPoint& p3);

// points[0..2] hold the start, a point in between and the end of a curved line; *count is the number
// of points wanted (2 or more; the array has room for that many, and for 3). Replaces the array by
// *count points along the arc through the three, evenly spaced in angle from the lower polar angle
// to the higher (so the list may start at the end point), each truncated to whole pixels. When the
// points give no arc (collinear, on one pixel row pairwise, or start and end at one angle) the array
// keeps the three points and *count becomes 3. Returns 1; 0, changing nothing, for a null argument
// or a count below 2.
int ArcPoints3(QPoint* points, int* count);

// The outline of a quadratic element with curved sides. boundary holds the boundary nodes' pixels in
// local order, corner and mid-side node alternating (6 for a 6-node triangle, 8 for a quadrilateral).
// Each side (corner, mid-side node, next corner) becomes the 10 points of ArcPoints3, turned round
// when the arc does not start within one pixel of the side's first corner, or its three points when
// it forms no arc; the sides follow each other (a shared corner stands twice) and the very last
// point, which closes the outline on the first corner, is left out: 29 points for a triangle and 39
// for a quadrilateral when every side is an arc.
std::vector<QPoint> CurvedOutline(const std::vector<QPoint>& boundary);
