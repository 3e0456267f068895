// The three-point arc: the worked examples of the arc routine, its refusals, and the curved outline
// that the quadratic elements are drawn with.
#include <gtest/gtest.h>

#include <vector>

#include "core/draw/ArcPoints3.h"

namespace {

std::vector<QPoint> RunArc(QPoint a, QPoint b, QPoint c, int wanted, int* countOut = nullptr) {
    std::vector<QPoint> points(std::max(wanted, 3));
    points[0] = a;
    points[1] = b;
    points[2] = c;
    int count = wanted;
    EXPECT_EQ(ArcPoints3(points.data(), &count), 1);
    if (countOut) {
        *countOut = count;
    }
    points.resize(count);
    return points;
}

}  // namespace

TEST(CircleThrough3Points, HalfCircleAndShallowArc) {
    // Perpendicular bisectors by hand: (0,100), (100,0), (200,100) meet at (100,100), radius 100;
    // (0,0), (50,20), (100,0): cx = 50, cy = -52.5 from 50^2 + (20 - cy)^2 = (0 - cy)^2... with
    // r^2 = 50^2 + 52.5^2 = 72.5^2.
    PixelCircle c;
    EXPECT_EQ(CircleThrough3Points(c, {0, 100}, {100, 0}, {200, 100}), 1);
    EXPECT_DOUBLE_EQ(c.cx, 100.0);
    EXPECT_DOUBLE_EQ(c.cy, 100.0);
    EXPECT_DOUBLE_EQ(c.r, 100.0);
    EXPECT_EQ(CircleThrough3Points(c, {0, 0}, {50, 20}, {100, 0}), 1);
    EXPECT_DOUBLE_EQ(c.cx, 50.0);
    EXPECT_DOUBLE_EQ(c.cy, -52.5);
    EXPECT_DOUBLE_EQ(c.r, 72.5);
}

TEST(ArcPoints3, HalfCircleStartsAtTheLowerAngleEnd) {
    // Worked example of the arc routine: angles 179.999995, 90.0000025 and 360 (lowered to 0), so the
    // list runs from the third point round the top to the first, which comes out one pixel high
    // through the 3.1415925668 value of pi.
    int count = 0;
    const std::vector<QPoint> arc = RunArc({0, 100}, {100, 0}, {200, 100}, 10, &count);
    const std::vector<QPoint> expected = {{200, 100}, {193, 65}, {176, 35}, {150, 13}, {117, 1},
                                          {82, 1},    {50, 13},  {23, 35},  {6, 65},   {0, 99}};
    EXPECT_EQ(count, 10);
    EXPECT_EQ(arc, expected);
}

TEST(ArcPoints3, ShallowArcBelowItsCentre) {
    // Worked example: centre (50, -52.5), radius 72.5, the points below the centre on screen.
    const std::vector<QPoint> arc = RunArc({0, 0}, {50, 20}, {100, 0}, 10);
    const std::vector<QPoint> expected = {{0, 0},   {9, 7},   {20, 13}, {31, 17}, {43, 19},
                                          {56, 19}, {68, 17}, {79, 13}, {90, 7},  {99, 0}};
    EXPECT_EQ(arc, expected);
}

TEST(ArcPoints3, NoArcKeepsTheThreePoints) {
    struct Case {
        QPoint a, b, c;
    };
    const Case cases[] = {
        {{0, 0}, {50, 0}, {100, 0}},     // straight along a pixel row
        {{0, 0}, {50, 0}, {100, 30}},    // first chord along a pixel row: no circle is formed
        {{0, 0}, {50, 50}, {100, 100}},  // collinear on a slant: parallel bisectors
        {{10, 10}, {10, 10}, {10, 10}},  // a side collapsed to one pixel
    };
    for (const Case& k : cases) {
        QPoint points[10] = {k.a, k.b, k.c};
        int count = 10;
        EXPECT_EQ(ArcPoints3(points, &count), 1);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(points[0], k.a);
        EXPECT_EQ(points[1], k.b);
        EXPECT_EQ(points[2], k.c);
    }
}

TEST(ArcPoints3, MissingArgumentsChangeNothing) {
    QPoint points[3] = {{0, 100}, {100, 0}, {200, 100}};
    int count = 10;
    EXPECT_EQ(ArcPoints3(nullptr, &count), 0);
    EXPECT_EQ(ArcPoints3(points, nullptr), 0);
    EXPECT_EQ(count, 10);
    int one = 1;  // fewer than two points cannot span an arc
    EXPECT_EQ(ArcPoints3(points, &one), 0);
    EXPECT_EQ(one, 1);
    EXPECT_EQ(points[0], QPoint(0, 100));
}

TEST(ArcPoints3, EndsOfTheArcAreTheLowAndHighAngles) {
    // Two points wanted: only the two ends, in angle order. On the circle about (100,100) of radius
    // 100, (100,0) lies at 90 degrees, (160,20) at 53 and (200,100) at 0, so the list starts at the
    // right-hand end.
    const std::vector<QPoint> arc = RunArc({100, 0}, {160, 20}, {200, 100}, 2);
    ASSERT_EQ(arc.size(), 2u);
    EXPECT_NEAR(arc[0].x(), 200, 1);
    EXPECT_NEAR(arc[0].y(), 100, 1);
    EXPECT_NEAR(arc[1].x(), 100, 1);
    EXPECT_NEAR(arc[1].y(), 0, 1);
}

TEST(CurvedOutline, SideStartingAtItsEndCornerIsTurnedRound) {
    // Worked example: the side (302,52), (217,86), (162,15) gives an arc that starts at (161,14) (its
    // end corner, one pixel off through truncation), so the side is appended from (301,52) to
    // (161,14). The other two sides are straight here and come back as their three node pixels.
    const std::vector<QPoint> arc = RunArc({302, 52}, {217, 86}, {162, 15}, 10);
    ASSERT_EQ(arc.size(), 10u);
    EXPECT_EQ(arc.front(), QPoint(161, 14));
    EXPECT_EQ(arc.back(), QPoint(301, 52));

    const std::vector<QPoint> boundary = {{302, 52},  {217, 86},  {162, 15},
                                          {162, 100}, {162, 200}, {232, 126}};
    const std::vector<QPoint> outline = CurvedOutline(boundary);
    ASSERT_EQ(outline.size(), 10u + 3u + 3u - 1u);
    EXPECT_EQ(outline[0], QPoint(301, 52));
    EXPECT_EQ(outline[9], QPoint(161, 14));
    EXPECT_EQ(outline[10], QPoint(162, 15));      // the straight second side, from its first corner
    EXPECT_EQ(outline.back(), QPoint(232, 126));  // the closing corner is left out
}

TEST(CurvedOutline, PointCountsOfTheQuadraticElements) {
    // Every side bowed outwards: 3 x 10 - 1 and 4 x 10 - 1 points.
    const std::vector<QPoint> tri6 = {{100, 300}, {200, 320}, {300, 300}, {220, 200}, {200, 100}, {130, 190}};
    EXPECT_EQ(CurvedOutline(tri6).size(), 29u);
    const std::vector<QPoint> qu8 = {{100, 300}, {200, 320}, {300, 300}, {320, 200},
                                     {300, 100}, {200, 80},  {100, 100}, {80, 200}};
    const std::vector<QPoint> outline = CurvedOutline(qu8);
    ASSERT_EQ(outline.size(), 39u);
    // Each side runs from its first corner to its last, within the one pixel of truncation.
    for (int side = 0; side < 4; ++side) {
        const QPoint start = outline[side * 10];
        EXPECT_LE(std::abs(start.x() - qu8[2 * side].x()), 1) << "side " << side + 1;
        EXPECT_LE(std::abs(start.y() - qu8[2 * side].y()), 1) << "side " << side + 1;
    }
    // All straight: the nodes in order, 3 x 3 - 1 and 4 x 3 - 1 points.
    const std::vector<QPoint> straight = {{0, 0}, {50, 0}, {100, 0}, {50, 50}, {0, 100}, {0, 50}};
    const std::vector<QPoint> expected = {{0, 0},   {50, 0},  {100, 0}, {100, 0},
                                          {50, 50}, {0, 100}, {0, 100}, {0, 50}};
    EXPECT_EQ(CurvedOutline(straight), expected);
}
