// Whether a pixel lies in a polygon of pixel points, against two answers worked out here: the region
// of the polygon (how a pick was always answered, at a cost of the polygon's height in scan lines),
// and a plain crossing count at the pixel nudged right and down by less than any crossing can lie
// from it, which puts a pixel on a left or top edge in and one on a right or bottom edge out.
#include <gtest/gtest.h>

#include <QPolygon>
#include <QRegion>
#include <random>

#include "DrawTestSupport.h"
#include "core/draw/PixelPolygon.h"
#include "platform/DrawTypes.h"

namespace {

using drawtest::NudgedCrossings;

// Random polygons of 3 to 8 points (self-crossing ones, repeated and collinear points among them)
// within radii of 8, 40 and 300 pixels, every pixel of their box and a margin round it.
TEST(PixelPolygonTest, AnswersAsTheRegionOfThePolygonAndTheNudgedCrossingCount) {
    std::mt19937 random(87);
    int tested = 0, inside = 0;
    for (int t = 0; t < 240; ++t) {
        const int radius = t % 3 == 0 ? 8 : (t % 3 == 1 ? 40 : 300);
        std::uniform_int_distribution<int> place(-radius, radius);
        QPolygon polygon;
        const int count = 3 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) {
            if (i > 1 && random() % 6 == 0)
                polygon << polygon[i - 1] + (polygon[i - 1] - polygon[i - 2]);
            else if (i > 0 && random() % 6 == 0)
                polygon << polygon[i - 1];
            else
                polygon << QPoint(place(random), place(random));
        }
        const QRegion region(polygon, Qt::OddEvenFill);
        const QRect box = polygon.boundingRect().adjusted(-2, -2, 2, 2);
        const int step = radius > 100 ? 7 : 1;
        for (int y = box.top(); y <= box.bottom(); y += step)
            for (int x = box.left(); x <= box.right(); x += step) {
                const QPoint pixel(x, y);
                const bool answer = PixelPolygonContains(polygon, pixel);
                ASSERT_EQ(answer, region.contains(pixel)) << "polygon " << t << " at " << x << "," << y;
                ASSERT_EQ(answer, NudgedCrossings(polygon, x, y))
                    << "polygon " << t << " at " << x << "," << y;
                ++tested;
                inside += answer;
            }
    }
    EXPECT_GT(inside, tested / 20) << "the table holds too few pixels inside";
}

// Two triangles sharing the diagonal of a square, and the square's own edges: each pixel of the
// square is in exactly one, its left and top edges in, its right and bottom edges out.
TEST(PixelPolygonTest, NeighboursShareTheirEdgePixelsOnce) {
    const QPolygon lower({QPoint(0, 0), QPoint(10, 10), QPoint(0, 10)});
    const QPolygon upper({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10)});
    for (int y = -1; y <= 11; ++y)
        for (int x = -1; x <= 11; ++x) {
            const int holders =
                PixelPolygonContains(lower, QPoint(x, y)) + PixelPolygonContains(upper, QPoint(x, y));
            EXPECT_EQ(holders, x >= 0 && x < 10 && y >= 0 && y < 10 ? 1 : 0) << x << "," << y;
        }
    // On the diagonal x = y the upper triangle's interior is to the right: the pixel is its.
    EXPECT_TRUE(PixelPolygonContains(upper, QPoint(4, 4)));
    EXPECT_FALSE(PixelPolygonContains(lower, QPoint(4, 4)));
}

// An outline that reaches the viewport's clamp, as a deep zoom makes it: the crossings stay exact.
// The triangle (-L, -L), (L, -L), (-L, L) holds the pixels with x + y < 0, and those on x + y = 0 by
// the rule of the right edge (its interior lies left of it): out.
TEST(PixelPolygonTest, OutlinesAtThePixelLimitAnswerExactly) {
    const int L = kPixelLimit;
    const QPolygon triangle({QPoint(-L, -L), QPoint(L, -L), QPoint(-L, L)});
    const struct {
        QPoint pixel;
        bool inside;
    } cases[] = {
        {{0, 0}, false},           {{-1, 0}, true},
        {{0, -1}, true},           {{L - 1, -L}, true},
        {{L, -L}, false},          {{-L, L - 1}, true},
        {{-L, L}, false},          {{-L - 1, 0}, false},
        {{123456, -123457}, true}, {{123456, -123456}, false},
        {{-L, -L - 1}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelPolygonContains(triangle, c.pixel), c.inside) << c.pixel.x() << "," << c.pixel.y();
    EXPECT_FALSE(PixelPolygonContains(nullptr, 0, QPoint(0, 0)));
    EXPECT_FALSE(PixelPolygonContains(QPolygon({QPoint(0, 0), QPoint(5, 5)}), QPoint(2, 2)));
}

}  // namespace
