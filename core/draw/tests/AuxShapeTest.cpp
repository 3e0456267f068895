// Construction shapes: crossings and projections worked by hand, hit bands at several zoom levels,
// the degenerate line, rubber bands that erase themselves, and the pen of Quorl's variant.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "DrawTestSupport.h"
#include "core/draw/AuxShape.h"
#include "core/draw/Viewport.h"

using drawtest::CountPixels;
using drawtest::ImageWindow;

namespace {

// A shape of the given type through world points, complete.
std::unique_ptr<CAuxShape> Make(int type, double x1, double y1, double x2 = 0, double y2 = 0) {
    std::unique_ptr<CAuxShape> s;
    switch (type) {
        case kAuxLine:
            s = std::make_unique<CLine>();
            break;
        case kAuxLineHorz:
            s = std::make_unique<CLineHorz>();
            break;
        case kAuxLineVert:
            s = std::make_unique<CLineVert>();
            break;
        default:
            s = std::make_unique<CCircle>();
            break;
    }
    s->AddPoint(QPoint(), CPoint4(x1, y1, 0));
    s->AddPoint(QPoint(), CPoint4(x2, y2, 0));
    return s;
}

struct ShapeSpec {
    int type;
    double x1, y1, x2, y2;
};

struct CrossCase {
    const char* name;
    ShapeSpec a, b;
    double hx, hy;  // hint
    double ex, ey;  // expected crossing
};

const double kRoot3 = std::sqrt(3.0);

// Every expectation is worked by hand from the two figures' equations.
const CrossCase kCrossCases[] = {
    // x = 2 meets y = 1 + x/2 at (2, 2), whichever shape asks.
    {"VerticalLineAndSloping", {kAuxLine, 2, 0, 2, 5}, {kAuxLine, 0, 1, 4, 3}, 9, 9, 2, 2},
    {"SlopingAndVerticalLine", {kAuxLine, 0, 1, 4, 3}, {kAuxLine, 2, 0, 2, 5}, 9, 9, 2, 2},
    // The diagonals of the square (0,0)-(2,2) cross at its centre.
    {"Diagonals", {kAuxLine, 0, 0, 2, 2}, {kAuxLine, 0, 2, 2, 0}, 9, 9, 1, 1},
    // x = 1 across the circle x^2 + y^2 = 4: (1, +-sqrt 3); a hint below takes the lower one.
    {"VerticalLineAcrossCircle", {kAuxLine, 1, 0, 1, 1}, {kAuxCircle, 0, 0, 2, 0}, 1, -5, 1, -kRoot3},
    {"CircleAcrossVerticalLine", {kAuxCircle, 0, 0, 2, 0}, {kAuxLine, 1, 0, 1, 1}, 1, -5, 1, -kRoot3},
    {"AxisVerticalAcrossCircle", {kAuxLineVert, 1, 0, 0, 0}, {kAuxCircle, 0, 0, 2, 0}, 1, -5, 1, -kRoot3},
    // Circle around (1, 1) of radius 2 and the vertical through its centre, hint near the top.
    {"CircleAndLineThroughCentre", {kAuxCircle, 1, 1, 3, 1}, {kAuxLine, 1, 0, 1, 5}, 1, 2.9, 1, 3},
    // Parallel horizontals 0.001 apart never meet: the hint.
    {"HorizontalsApart", {kAuxLineHorz, 0, 1, 0, 0}, {kAuxLineHorz, 0, 1.001, 0, 0}, 5, 7, 5, 7},
    {"HorizontalLinesApart", {kAuxLine, 0, 1, 3, 1}, {kAuxLine, 0, 1.001, 3, 1.001}, 5, 7, 5, 7},
    // The same horizontal twice: the hint moved onto it.
    {"SameHorizontal", {kAuxLineHorz, 0, 1, 0, 0}, {kAuxLineHorz, 4, 1, 0, 0}, 5, 7, 5, 1},
    // y = 2 meets y = x at (2, 2); x = -1 meets y = 3 at (-1, 3).
    {"HorizontalAndLine", {kAuxLineHorz, 0, 2, 0, 0}, {kAuxLine, 0, 0, 1, 1}, 9, 9, 2, 2},
    {"LineAndHorizontal", {kAuxLine, 0, 0, 1, 1}, {kAuxLineHorz, 0, 2, 0, 0}, 9, 9, 2, 2},
    {"VerticalAndHorizontal", {kAuxLineVert, -1, 0, 0, 0}, {kAuxLineHorz, 0, 3, 0, 0}, 9, 9, -1, 3},
    {"HorizontalAndVertical", {kAuxLineHorz, 0, 3, 0, 0}, {kAuxLineVert, -1, 0, 0, 0}, 9, 9, -1, 3},
    // y = 1 across x^2 + y^2 = 4 at (+-sqrt 3, 1).
    {"HorizontalAndCircle", {kAuxLineHorz, 0, 1, 0, 0}, {kAuxCircle, 0, 0, 2, 0}, 5, 1, kRoot3, 1},
    {"CircleAndHorizontal", {kAuxCircle, 0, 0, 2, 0}, {kAuxLineHorz, 0, 1, 0, 0}, -5, 1, -kRoot3, 1},
    // y = x + 1 across x^2 + y^2 = 25: x^2 + x - 12 = 0, so (3, 4) and (-4, -3).
    {"CircleAndSlopingLineUpper", {kAuxCircle, 0, 0, 5, 0}, {kAuxLine, 0, 1, 1, 2}, 3, 3, 3, 4},
    {"SlopingLineAndCircleLower", {kAuxLine, 0, 1, 1, 2}, {kAuxCircle, 0, 0, 5, 0}, -4, 0, -4, -3},
    // Radius 5 around (0,0) and (7,1): the chord's ends are (3, 4) and (4, -3).
    {"CirclesSlanted", {kAuxCircle, 0, 0, 5, 0}, {kAuxCircle, 7, 1, 12, 1}, 3, 5, 3, 4},
    {"CirclesSlantedOther", {kAuxCircle, 0, 0, 5, 0}, {kAuxCircle, 7, 1, 12, 1}, 4.2, -3.2, 4, -3},
    // Centres on one horizontal: radius 5 around (0,0) and (6,0) meet at (3, +-4).
    {"CirclesSameHeight", {kAuxCircle, 0, 0, 5, 0}, {kAuxCircle, 6, 0, 11, 0}, 3, 10, 3, 4},
    // Centres on one vertical: around (0,0) and (0,6) at (+-4, 3).
    {"CirclesSameColumn", {kAuxCircle, 0, 0, 5, 0}, {kAuxCircle, 0, 6, 5, 6}, 10, 3, 4, 3},
    // Tangent circles: radius 0.3 around (0,0) and 0.7 around (0.6, 0.8) touch at 0.3 (0.6, 0.8).
    {"TangentCirclesSlanted",
     {kAuxCircle, 0, 0, 0.3, 0},
     {kAuxCircle, 0.6, 0.8, 1.3, 0.8},
     0.18,
     0.24,
     0.18,
     0.24},
    {"TangentCirclesLevel",
     {kAuxCircle, 0.1, 0.1, 0.4, 0.1},
     {kAuxCircle, 0.8, 0.1, 1.2, 0.1},
     0.4,
     0.1,
     0.4,
     0.1},
    // Same centre, and circles apart: the hint.
    {"ConcentricCircles", {kAuxCircle, 0, 0, 1, 0}, {kAuxCircle, 0, 0, 2, 0}, 5, 5, 5, 5},
    {"CirclesApart", {kAuxCircle, 0, 0, 1, 0}, {kAuxCircle, 5, 0, 6, 0}, 5, 5, 5, 5},
};

class AuxShapeCross : public ::testing::TestWithParam<CrossCase> {};

}  // namespace

TEST_P(AuxShapeCross, GivesTheCrossingNearestTheHint) {
    const CrossCase& k = GetParam();
    const auto a = Make(k.a.type, k.a.x1, k.a.y1, k.a.x2, k.a.y2);
    const auto b = Make(k.b.type, k.b.x1, k.b.y1, k.b.x2, k.b.y2);
    const CPoint4 r = a->Intersect(*b, CPoint4(k.hx, k.hy, 0));
    ASSERT_TRUE(std::isfinite(r.x) && std::isfinite(r.y));
    EXPECT_NEAR(r.x, k.ex, 1e-6);
    EXPECT_NEAR(r.y, k.ey, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(AuxShape, AuxShapeCross, ::testing::ValuesIn(kCrossCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

struct ProjectCase {
    const char* name;
    ShapeSpec s;
    double px, py;
    double ex, ey;
};

const ProjectCase kProjectCases[] = {
    // Midpoint of (0, 1)'s points across, x = 2, and above, (0, 0): (1, 0.5), not the foot (0.4, 0.2).
    {"SlopingLine", {kAuxLine, 0, 0, 2, 1}, 0, 1, 1, 0.5},
    {"VerticalLine", {kAuxLine, 2, 0, 2, 1}, 5, 7, 2, 7},
    {"HorizontalLine", {kAuxLine, 0, 3, 1, 3}, 5, 7, 5, 3},
    {"AxisHorizontal", {kAuxLineHorz, 0, 2, 0, 0}, 3, 7, 3, 2},
    {"AxisVertical", {kAuxLineVert, -1, 0, 0, 0}, 3, 7, -1, 7},
    // Radius 2 around (1, 1): straight above gives the top, below the bottom, the centre the top.
    {"CircleAbove", {kAuxCircle, 1, 1, 3, 1}, 1, 5, 1, 3},
    {"CircleBelow", {kAuxCircle, 1, 1, 3, 1}, 1, -4, 1, -1},
    {"CircleCentre", {kAuxCircle, 1, 1, 3, 1}, 1, 1, 1, 3},
    // Radius 5 around the origin: (6, 8) goes along its ray to (3, 4), (-6, -8) to (-3, -4).
    {"CircleRay", {kAuxCircle, 0, 0, 5, 0}, 6, 8, 3, 4},
    {"CircleRayOpposite", {kAuxCircle, 0, 0, 5, 0}, -6, -8, -3, -4},
};

class AuxShapeProject : public ::testing::TestWithParam<ProjectCase> {};

}  // namespace

TEST_P(AuxShapeProject, SnapsOntoTheShape) {
    const ProjectCase& k = GetParam();
    const auto s = Make(k.s.type, k.s.x1, k.s.y1, k.s.x2, k.s.y2);
    const CPoint4 r = s->ProjectPoint(CPoint4(k.px, k.py, 0));
    EXPECT_NEAR(r.x, k.ex, 1e-12);
    EXPECT_NEAR(r.y, k.ey, 1e-12);
    EXPECT_EQ(r.z, 0.0);
}

INSTANTIATE_TEST_SUITE_P(AuxShape, AuxShapeProject, ::testing::ValuesIn(kProjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// A 400 x 400 window showing the box (0,0)-(f,f); each shape is placed through the box's centre.
class AuxShapeBand : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override {
        f = GetParam();
        vp.SetWorldBox(CPoint4(0, 0, 0), CPoint4(f, f, 0));
        ASSERT_TRUE(vp.AttachClient(&window));
    }
    // Whether the pixel d away from centre (along dx, dy) hits, for several d.
    bool Hits(CAuxShape& s, QPoint from, int dx, int dy, int d) {
        return s.HitTest(vp, from + QPoint(dx * d, dy * d)) != 0;
    }
    ImageWindow window{400, 400};
    CViewport vp;
    double f = 1.0;
};

}  // namespace

TEST_P(AuxShapeBand, BandsKeepTheirPixelWidthAtEveryZoom) {
    // Line: 0.55 x 20 = 11 pixels on each side; the corners are truncated to pixels, so one pixel of
    // slack either way.
    CLine line;
    line.AddPoint(QPoint(), CPoint4(0.2 * f, 0.5 * f, 0));
    line.AddPoint(QPoint(), CPoint4(0.8 * f, 0.5 * f, 0));
    const QPoint mid = vp.WorldToClient(CPoint4(0.5 * f, 0.5 * f, 0));
    for (const int dir : {-1, 1}) {
        EXPECT_TRUE(Hits(line, mid, 0, dir, 10));
        EXPECT_FALSE(Hits(line, mid, 0, dir, 13));
    }
    // Horizontal and vertical lines: 10 pixels either side, across the whole client area.
    CLineHorz horz;
    horz.AddPoint(QPoint(), CPoint4(0.5 * f, 0.5 * f, 0));
    CLineVert vert;
    vert.AddPoint(QPoint(), CPoint4(0.5 * f, 0.5 * f, 0));
    for (const int dir : {-1, 1}) {
        EXPECT_TRUE(Hits(horz, mid, 0, dir, 10));
        EXPECT_FALSE(Hits(horz, mid, 0, dir, 11));
        EXPECT_TRUE(Hits(vert, mid, dir, 0, 10));
        EXPECT_FALSE(Hits(vert, mid, dir, 0, 11));
    }
    EXPECT_TRUE(horz.HitTest(vp, QPoint(1, mid.y())));
    EXPECT_TRUE(vert.HitTest(vp, QPoint(mid.x(), 398)));
    // Circle of radius 0.25 f: a ring of 10 pixels either side of its pixel radius.
    CCircle circle;
    circle.AddPoint(QPoint(), CPoint4(0.5 * f, 0.5 * f, 0));
    circle.AddPoint(QPoint(), CPoint4(0.75 * f, 0.5 * f, 0));
    const int r = vp.WorldToClient(CPoint4(0.75 * f, 0.5 * f, 0)).x() - mid.x();
    const QPoint rim = mid + QPoint(r, 0);
    EXPECT_TRUE(Hits(circle, rim, 1, 0, 9));
    EXPECT_TRUE(Hits(circle, rim, -1, 0, 9));
    EXPECT_FALSE(Hits(circle, rim, 1, 0, 12));
    EXPECT_FALSE(Hits(circle, rim, -1, 0, 12));
    EXPECT_FALSE(circle.HitTest(vp, mid));
}

// A box of 1, 100 and 0.01 world units in the same window: three zoom levels.
INSTANTIATE_TEST_SUITE_P(AuxShape, AuxShapeBand, ::testing::Values(1.0, 100.0, 0.01));

TEST(AuxShape, LineOfTwoEqualPointsHasNoBandNoHitAndNoMarkers) {
    ImageWindow window(200, 200);
    CViewport vp;
    vp.SetWorldBox(CPoint4(0, 0, 0), CPoint4(1, 1, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    CLine line;
    line.AddPoint(QPoint(), CPoint4(0.5, 0.5, 0));
    line.AddPoint(QPoint(), CPoint4(0.5, 0.5, 0));
    ASSERT_TRUE(line.IsComplete());
    QRegion region;
    EXPECT_EQ(line.GetRegion(region, vp), 0);
    EXPECT_EQ(line.HitTest(vp, vp.WorldToClient(CPoint4(0.5, 0.5, 0))), 0);
    auto dc = window.GetDC();
    const QImage before = window.image.copy();
    CQuorlShapeOwner owner(window.GetClientRect());
    EXPECT_EQ(line.DrawMarkers(*dc, owner, vp), 0);
    dc.reset();
    EXPECT_EQ(window.image, before);
}

TEST(AuxShape, PointsEntryCompletesAndCopiesKeepTheShape) {
    CCircle circle;
    EXPECT_FALSE(circle.IsComplete());
    circle.AddPoint(QPoint(10, 10), CPoint4(1, 1, 0));
    EXPECT_EQ(circle.GetPointCount(), 1);
    circle.AddPoint(QPoint(40, 50), CPoint4(4, 5, 0));
    circle.AddPoint(QPoint(0, 0), CPoint4(9, 9, 0));  // ignored once complete
    ASSERT_TRUE(circle.IsComplete());
    EXPECT_DOUBLE_EQ(circle.GetRadius(), 5.0);  // 3-4-5
    const CCircle copy(static_cast<const CAuxShape&>(circle));
    EXPECT_TRUE(copy.IsComplete());
    EXPECT_DOUBLE_EQ(copy.GetRadius(), 5.0);
    EXPECT_DOUBLE_EQ(copy.GetWorldPoint(1).x, 4.0);
    EXPECT_EQ(copy.GetPixelPoint(1), QPoint(40, 50));

    CLineHorz horz;
    horz.AddPoint(QPoint(3, 4), CPoint4(2, 7, 0));
    EXPECT_TRUE(horz.IsComplete());
    EXPECT_EQ(horz.GetPointCount(), 1);
    const CLineHorz horzCopy(horz);
    EXPECT_EQ(horzCopy.GetType(), kAuxLineHorz);
    EXPECT_DOUBLE_EQ(horzCopy.GetWorldPoint(0).y, 7.0);
}

namespace {

class AuxShapeDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        vp.SetWorldBox(CPoint4(0, 0, 0), CPoint4(10, 10, 0));
        ASSERT_TRUE(vp.AttachClient(&window));
    }
    QPoint Px(double x, double y) const { return vp.WorldToClient(CPoint4(x, y, 0)); }
    ImageWindow window{300, 300};
    CViewport vp;
};

}  // namespace

TEST_F(AuxShapeDrawing, QuorlVariantDrawsInLightGrey) {
    CQuorlShapeOwner owner(window.GetClientRect());
    CLine line;
    line.AddPoint(Px(1, 1), CPoint4(1, 1, 0));
    line.AddPoint(Px(9, 5), CPoint4(9, 5, 0));
    CCircle circle;
    circle.AddPoint(Px(5, 5), CPoint4(5, 5, 0));
    circle.AddPoint(Px(8, 5), CPoint4(8, 5, 0));
    CLineVert vert;
    vert.AddPoint(Px(2, 2), CPoint4(2, 2, 0));
    {
        auto dc = window.GetDC();
        EXPECT_EQ(line.Draw(*dc, owner, vp), 1);
        EXPECT_EQ(circle.Draw(*dc, owner, vp), 1);
        EXPECT_EQ(vert.Draw(*dc, owner, vp), 1);
    }
    const int grey = CountPixels(window.image, qRgb(192, 192, 192));
    const int white = CountPixels(window.image, qRgb(255, 255, 255));
    EXPECT_GT(grey, 300);                // the vertical line alone spans 300 rows
    EXPECT_EQ(grey + white, 300 * 300);  // nothing else: the circle is not filled
    // The vertical line spans the whole height at its column.
    const int x = Px(2, 2).x();
    EXPECT_EQ(window.image.pixel(x, 0), qRgb(192, 192, 192));
    EXPECT_EQ(window.image.pixel(x, 299), qRgb(192, 192, 192));
}

TEST_F(AuxShapeDrawing, RubberBandErasesItsPreviousFigure) {
    const QImage blank = window.image.copy();
    for (const int type : {int(kAuxLine), int(kAuxCircle)}) {
        auto moved = Make(type, 0, 0);  // complete; replaced below by a half-entered one
        moved = type == kAuxLine ? std::unique_ptr<CAuxShape>(new CLine)
                                 : std::unique_ptr<CAuxShape>(new CCircle);
        moved->AddPoint(Px(5, 5), CPoint4(5, 5, 0));
        auto direct = type == kAuxLine ? std::unique_ptr<CAuxShape>(new CLine)
                                       : std::unique_ptr<CAuxShape>(new CCircle);
        direct->AddPoint(Px(5, 5), CPoint4(5, 5, 0));
        window.image = blank.copy();
        {
            auto dc = window.GetDC();
            EXPECT_EQ(moved->DrawRubberBand(*dc, 200, 60, vp), 1);
            EXPECT_EQ(moved->DrawRubberBand(*dc, 230, 120, vp), 1);
        }
        const QImage afterMove = window.image.copy();
        EXPECT_NE(afterMove, blank);
        window.image = blank.copy();
        {
            auto dc = window.GetDC();
            direct->DrawRubberBand(*dc, 230, 120, vp);
        }
        EXPECT_EQ(afterMove, window.image) << "type " << type;
    }
    // Horizontal lines draw no band; a complete line draws none either.
    window.image = blank.copy();
    CLineHorz horz;
    horz.AddPoint(Px(5, 5), CPoint4(5, 5, 0));
    CLine done;
    done.AddPoint(Px(1, 1), CPoint4(1, 1, 0));
    done.AddPoint(Px(2, 1), CPoint4(2, 1, 0));
    {
        auto dc = window.GetDC();
        EXPECT_EQ(horz.DrawRubberBand(*dc, 20, 20, vp), 1);
        EXPECT_EQ(done.DrawRubberBand(*dc, 20, 20, vp), 0);
    }
    EXPECT_EQ(window.image, blank);
}

TEST_F(AuxShapeDrawing, MarkersAreBlueSquaresAtTheBandCorners) {
    CQuorlShapeOwner owner(window.GetClientRect());
    CLine line;
    line.AddPoint(Px(2, 5), CPoint4(2, 5, 0));
    line.AddPoint(Px(8, 5), CPoint4(8, 5, 0));
    {
        auto dc = window.GetDC();
        line.Draw(*dc, owner, vp);
        EXPECT_EQ(line.DrawMarkers(*dc, owner, vp), 1);
    }
    // Four 8 x 8 squares, centred 11 pixels above and below the line's ends.
    EXPECT_EQ(CountPixels(window.image, qRgb(0, 0, 255)), 4 * 8 * 8);
    const QPoint end = Px(2, 5);
    EXPECT_EQ(window.image.pixel(end.x(), end.y() - 11), qRgb(0, 0, 255));
    EXPECT_EQ(window.image.pixel(end.x(), end.y() + 11), qRgb(0, 0, 255));
    if (const char* dir = std::getenv("QUORL_SHOTS_DIR")) {
        CCircle circle;
        circle.AddPoint(Px(5, 5), CPoint4(5, 5, 0));
        circle.AddPoint(Px(7, 7), CPoint4(7, 7, 0));
        CLineHorz horz;
        horz.AddPoint(Px(3, 3), CPoint4(3, 3, 0));
        CLineVert vert;
        vert.AddPoint(Px(7, 2), CPoint4(7, 2, 0));
        CLine band;
        band.AddPoint(Px(1, 9), CPoint4(1, 9, 0));
        auto dc = window.GetDC();
        circle.Draw(*dc, owner, vp);
        horz.Draw(*dc, owner, vp);
        vert.Draw(*dc, owner, vp);
        band.DrawRubberBand(*dc, 250, 200, vp);
        dc.reset();
        window.image.save(QString(dir) + "/aux_shapes.png");
    }
}
