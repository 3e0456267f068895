// The viewport: the aspect-preserving fit, the world/pixel mapping, the zoom and its refusals, the
// palette and shading, the view transform, and drawing through the owner window.
#include <gtest/gtest.h>

#include <cmath>

#include "DrawTestSupport.h"
#include "core/draw/Viewport.h"
#include "platform/qt/Bitmaps.h"

using drawtest::BeepCounter;
using drawtest::CountPixels;
using drawtest::ImageWindow;

namespace {

struct FitCase {
    double x1, y1, x2, y2;  // world box
    int width, height;      // client area
    double scale;           // expected half-extent s
    int spanX, spanY;       // expected pixel size of the box
};

// Worked by hand with margin 20 and L = the smaller inner side:
// 10 x 10 in 400 x 200: rWorld 1 is not below 1, s = 5, L = 160, 10/5 * 80 = 160 each way.
// 10 x 2 in 800 x 400: rWorld 0.2 < rWin 0.5 < 1, hx = 5 * 0.5, s = 2.5, L = 360: 10/2.5 * 180 = 720,
//   2/2.5 * 180 = 144.
// 10 x 8 in 800 x 400: rWorld 0.8 > 0.5 and < 1, hx = 4, hy = 3.2, s = 4: 450 x 360.
// 2 x 10 in 400 x 800: rWorld 5 > rWin 2 but not below 1, s = 5, L = 360: 72 x 360.
// A box away from the origin maps the same way as its copy at the origin.
const FitCase kFitCases[] = {
    {0, 0, 10, 10, 400, 200, 5.0, 160, 160},    {0, 0, 10, 2, 800, 400, 2.5, 720, 144},
    {0, 0, 10, 8, 800, 400, 4.0, 450, 360},     {0, 0, 2, 10, 400, 800, 5.0, 72, 360},
    {100, 50, 90, 48, 800, 400, 2.5, 720, 144},
};

class ViewportFit : public ::testing::TestWithParam<FitCase> {};

}  // namespace

TEST_P(ViewportFit, BoxFillsTheInnerRectangleAsFarAsTheRuleAllows) {
    const FitCase& k = GetParam();
    ImageWindow window(k.width, k.height);
    CViewport vp;
    vp.SetWorldBox(CPoint4(k.x1, k.y1, 0), CPoint4(k.x2, k.y2, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    EXPECT_NEAR(vp.m_dScale, k.scale, 1e-12);
    EXPECT_NEAR(vp.m_dUnit, 1.0 / k.scale, 1e-12);
    const QPoint lowLeft = vp.WorldToClient(CPoint4(std::min(k.x1, k.x2), std::min(k.y1, k.y2), 0));
    const QPoint highRight = vp.WorldToClient(CPoint4(std::max(k.x1, k.x2), std::max(k.y1, k.y2), 0));
    // Each end is truncated toward the centre on its own, so a span may come out up to 2 short.
    EXPECT_NEAR(highRight.x() - lowLeft.x(), k.spanX, 2);
    EXPECT_NEAR(lowLeft.y() - highRight.y(), k.spanY, 2);  // world y up, pixels down
    // The box's centre sits at the client centre, and the box inside the inner rectangle.
    EXPECT_EQ(vp.WorldToClient(CPoint4((k.x1 + k.x2) / 2, (k.y1 + k.y2) / 2, 0)),
              QPoint(k.width / 2, k.height / 2));
    EXPECT_GE(lowLeft.x(), vp.m_rcInner.left);
    EXPECT_LE(highRight.x(), vp.m_rcInner.right);
    EXPECT_GE(highRight.y(), vp.m_rcInner.top);
    EXPECT_LE(lowLeft.y(), vp.m_rcInner.bottom);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewportFit, ::testing::ValuesIn(kFitCases));

TEST(Viewport, BindingSetsTheRectanglesAndTheHomeBox) {
    ImageWindow window(400, 200);
    CViewport vp;
    EXPECT_FALSE(vp.m_bAttached);
    vp.SetWorldBox(CPoint4(4, 4, 0), CPoint4(-4, -4, 0));
    EXPECT_FALSE(vp.AttachClient(nullptr));
    EXPECT_FALSE(vp.m_bAttached);
    ASSERT_TRUE(vp.AttachClient(&window));
    EXPECT_TRUE(vp.m_bAttached);
    EXPECT_EQ(vp.m_rcClient, (PixelRect{0, 0, 400, 200}));
    EXPECT_EQ(vp.m_rcInner, (PixelRect{20, 20, 380, 180}));
    EXPECT_EQ(vp.m_ptCentre, QPoint(200, 100));
    EXPECT_DOUBLE_EQ(vp.m_dRefLength, 160.0);
    EXPECT_DOUBLE_EQ(vp.m_ptSaved1.x, 4.0);
    EXPECT_DOUBLE_EQ(vp.m_ptSaved2.y, -4.0);
    // A point s above the centre maps L/2 = 80 pixels above it (s = 4 exactly here).
    EXPECT_EQ(vp.WorldToClient(CPoint4(0, 4, 0)), QPoint(200, 20));
    EXPECT_EQ(vp.WorldToClient(CPoint4(4, 0, 0)), QPoint(280, 100));
}

TEST(Viewport, AttachToAPictureControl) {
    ImageWindow dialog(300, 200);
    dialog.controls[1050] = {50, 30, 250, 130};
    CViewport vp;
    vp.m_nMargin = 10;
    vp.SetWorldBox(CPoint4(0, 0, 0), CPoint4(2, 2, 0));
    EXPECT_FALSE(vp.Attach(&dialog, 999));
    EXPECT_FALSE(vp.m_bAttached);
    ASSERT_TRUE(vp.Attach(&dialog, 1050));
    EXPECT_EQ(vp.m_ptOrigin, QPoint(50, 30));
    EXPECT_EQ(vp.m_ptCentre, QPoint(150, 80));
    // Inner 180 x 80, L = 80, s = 1: the world box (0..2) spans 80 pixels around (150, 80).
    EXPECT_EQ(vp.WorldToClient(CPoint4(1, 1, 0)), QPoint(150, 80));
    EXPECT_EQ(vp.WorldToClient(CPoint4(2, 2, 0)), QPoint(190, 40));
}

TEST(Viewport, WorldAndClientRoundTripWithinAPixel) {
    ImageWindow window(640, 480);
    CViewport vp;
    vp.SetWorldBox(CPoint4(-3.7, 1.25, 0), CPoint4(12.9, 7.5, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    const double pixel = vp.PixelsToWorld(1);
    // One pixel is 2 s / L world units.
    EXPECT_NEAR(pixel, 2.0 * vp.m_dScale / vp.m_dRefLength, 1e-12);
    for (int x = 0; x <= 640; x += 37) {
        for (int y = 0; y <= 480; y += 29) {
            const QPoint back = vp.WorldToClient(vp.ClientToWorld(x, y));
            EXPECT_LE(std::abs(back.x() - x), 1);
            EXPECT_LE(std::abs(back.y() - y), 1);
        }
    }
    for (double wx = -3.7; wx <= 12.9; wx += 1.3) {
        for (double wy = 1.25; wy <= 7.5; wy += 0.7) {
            const CPoint4 back = vp.ClientToWorld(vp.WorldToClient(CPoint4(wx, wy, 0)));
            EXPECT_LE(std::abs(back.x - wx), pixel);
            EXPECT_LE(std::abs(back.y - wy), pixel);
        }
    }
}

// The linear map before the truncation, after a fit and after a zoom: one pixel per 2 s / L world
// units each way (y down), the world centre on the client centre, and every mapped point within a
// pixel of its truncated pixel, on the centre's side of it.
TEST(Viewport, UntruncatedMapIsTheMappingBeforeItsTruncation) {
    ImageWindow window(640, 480);
    CViewport vp;
    vp.SetWorldBox(CPoint4(-3.7, 1.25, 0), CPoint4(12.9, 7.5, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    for (const bool zoomed : {false, true}) {
        SCOPED_TRACE(zoomed ? "zoomed" : "fitted");
        if (zoomed) {
            ASSERT_TRUE(vp.ZoomRect(100, 80, 300, 220));
        }
        const finepicture::LinearMap map = vp.UntruncatedMap();
        const double perUnit = 1.0 / vp.PixelsToWorld(1);
        EXPECT_NEAR(map.sx, perUnit, 1e-9);
        EXPECT_NEAR(map.sy, -perUnit, 1e-9);
        const CPoint4 centre = vp.ClientToWorld(vp.m_ptCentre);
        EXPECT_NEAR(map.sx * centre.x + map.ox, vp.m_ptCentre.x(), 1e-6);
        EXPECT_NEAR(map.sy * centre.y + map.oy, vp.m_ptCentre.y(), 1e-6);
        for (double wx = -3.7; wx <= 12.9; wx += 0.37)
            for (double wy = 1.25; wy <= 7.5; wy += 0.29) {
                const QPoint pixel = vp.WorldToClient(CPoint4(wx, wy, 0));
                const double x = map.sx * wx + map.ox, y = map.sy * wy + map.oy;
                EXPECT_LT(std::abs(x - pixel.x()), 1.0);
                EXPECT_LT(std::abs(y - pixel.y()), 1.0);
                EXPECT_LE(std::abs(pixel.x() - vp.m_ptCentre.x()), std::abs(x - vp.m_ptCentre.x()) + 1e-9);
                EXPECT_LE(std::abs(pixel.y() - vp.m_ptCentre.y()), std::abs(y - vp.m_ptCentre.y()) + 1e-9);
            }
    }
}

TEST(Viewport, ZoomRefusesARectangleWithoutAreaWithABeep) {
    ImageWindow window(400, 400);
    CViewport vp;
    vp.SetWorldBox(CPoint4(0, 0, 0), CPoint4(1, 1, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    const QPoint before = vp.WorldToClient(CPoint4(0.3, 0.7, 0));
    BeepCounter beeps;
    EXPECT_FALSE(vp.ZoomRect(100, 100, 100, 200));
    EXPECT_FALSE(vp.ZoomRect(100, 150, 300, 150));
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(vp.WorldToClient(CPoint4(0.3, 0.7, 0)), before);
    EXPECT_TRUE(CViewport::RectHasArea(0, 0, 1, 1));
    EXPECT_FALSE(CViewport::RectHasArea(5, 0, 5, 1));

    // A 40 x 40 window less its 20-pixel margins has no inner rectangle (L = 0), so no pixel maps
    // back to a world point: the zoom is refused, not taken with an infinite box.
    ImageWindow tiny(40, 40);
    CViewport squeezed;
    squeezed.SetWorldBox(CPoint4(0, 0, 0), CPoint4(1, 1, 0));
    ASSERT_TRUE(squeezed.AttachClient(&tiny));
    EXPECT_FALSE(squeezed.ZoomRect(0, 0, 30, 30));
    EXPECT_EQ(beeps.count, 3);
    EXPECT_DOUBLE_EQ(squeezed.m_ptCorner2.x, 1.0);
    EXPECT_TRUE(std::isfinite(squeezed.m_ptWorldCentre.x));
}

// The smallest half-extent is a hundredth of the fitted one, whatever the mesh's units: a plate of
// side 1 (metres), 10000 (millimetres) or 1e10, placed at the origin or far from it, takes the same
// zooms by the same pixels. The 400 x 400 window fits the side on L = 360 pixels (half-extent s/2);
// each zoom to the middle 160 x 160 pixels multiplies the half-extent by 160 / 360 = 0.444, so five
// are taken (0.444^5 = 0.0173) and the sixth (0.0077) is refused.
TEST(Viewport, ZoomStopsAtAHundredthOfTheFittedBoxWhateverItsUnits) {
    for (const double side : {1.0, 1e4, 1e10}) {
        for (const double origin : {0.0, 3.0 * side}) {
            SCOPED_TRACE(testing::Message() << "side " << side << " at " << origin);
            ImageWindow window(400, 400);
            CViewport vp;
            vp.SetWorldBox(CPoint4(origin, origin, 0), CPoint4(origin + side, origin + side, 0));
            ASSERT_TRUE(vp.AttachClient(&window));
            EXPECT_NEAR(vp.m_dScale, side / 2, 1e-12 * side);
            BeepCounter beeps;
            double expected = side / 2;
            for (int zoom = 1; zoom <= 5; ++zoom) {
                EXPECT_TRUE(vp.ZoomRect(120, 120, 280, 280)) << zoom;
                expected *= 160.0 / 360.0;
                EXPECT_NEAR(vp.m_dScale, expected, 1e-9 * side) << zoom;
            }
            EXPECT_EQ(beeps.count, 0);
            EXPECT_FALSE(vp.ZoomRect(120, 120, 280, 280));
            EXPECT_EQ(beeps.count, 1);
            EXPECT_NEAR(vp.m_dScale, expected, 1e-9 * side) << "the refused zoom leaves the view";
            // Home again, the limit is the home box's: 3 of 360 pixels are below a hundredth, 4 above.
            vp.RestoreBox(0, 0, 400, 400);
            EXPECT_NEAR(vp.m_dScale, side / 2, 1e-12 * side);
            EXPECT_FALSE(vp.ZoomRect(198, 198, 201, 201));
            EXPECT_TRUE(vp.ZoomRect(198, 198, 202, 202));
        }
    }
}

TEST(Viewport, ZoomBelowTheSmallestHalfExtentIsRefusedAndLeavesTheView) {
    // World 0..1 on L = 360: one pixel is 1/360. A 3-pixel square is 0.0083 wide, half-extent 0.0042,
    // below a hundredth of the fitted 0.5: refused. A 40-pixel square is 0.111 wide, half-extent
    // 0.056: accepted.
    ImageWindow window(400, 400);
    CViewport vp;
    vp.SetWorldBox(CPoint4(0, 0, 0), CPoint4(1, 1, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    const QPoint before = vp.WorldToClient(CPoint4(0.3, 0.7, 0));
    const double scaleBefore = vp.m_dScale, unitBefore = vp.m_dUnit;
    BeepCounter beeps;
    EXPECT_FALSE(vp.ZoomRect(200, 200, 203, 203));
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(vp.WorldToClient(CPoint4(0.3, 0.7, 0)), before);
    EXPECT_DOUBLE_EQ(vp.m_dScale, scaleBefore);
    EXPECT_DOUBLE_EQ(vp.m_dUnit, unitBefore);
    EXPECT_DOUBLE_EQ(vp.m_ptCorner2.x, 1.0);

    // Dragged from bottom-right to top-left: the rectangle's world box now fills the inner square.
    const CPoint4 topLeft = vp.ClientToWorld(160, 160);
    const CPoint4 bottomRight = vp.ClientToWorld(200, 200);
    EXPECT_TRUE(vp.ZoomRect(200, 200, 160, 160));
    EXPECT_EQ(beeps.count, 1);
    EXPECT_NEAR(vp.m_dScale, 20.0 / 360.0, 1e-12);
    const QPoint a = vp.WorldToClient(topLeft);
    const QPoint b = vp.WorldToClient(bottomRight);
    EXPECT_NEAR(a.x(), 20, 1);
    EXPECT_NEAR(a.y(), 20, 1);
    EXPECT_NEAR(b.x(), 380, 1);
    EXPECT_NEAR(b.y(), 380, 1);
    // The home box is untouched by zooming; restoring brings the first picture back.
    vp.RestoreBox(0, 0, 400, 400);
    EXPECT_EQ(vp.WorldToClient(CPoint4(0.3, 0.7, 0)), before);
}

TEST(Viewport, FarPointsAndDeepZoomsAreClampedNotOverflowed) {
    ImageWindow window(400, 400);
    CViewport vp;
    vp.SetWorldBox(CPoint4(0, 0, 0), CPoint4(1000, 1000, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    EXPECT_EQ(vp.WorldToClient(CPoint4(1e15, -1e15, 0)), QPoint(kPixelLimit, kPixelLimit));
    EXPECT_EQ(vp.WorldToClient(CPoint4(-1e300, 1e300, 0)), QPoint(-kPixelLimit, -kPixelLimit));
    // A unit scale of a deep zoom set by hand puts ordinary points far outside the int range.
    vp.SetUnitScale(1e12);
    const QPoint p = vp.WorldToClient(CPoint4(1000, 0, 0));
    EXPECT_EQ(p.x(), kPixelLimit);
    EXPECT_EQ(p.y(), 380);  // y: 200 + trunc((0 - 500/500) * 360 * -0.5)
}

TEST(Viewport, OnePointBoxIsShownAtTheCentre) {
    ImageWindow window(300, 300);
    CViewport vp;
    vp.SetWorldBox(CPoint4(5, 5, 0), CPoint4(5, 5, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    EXPECT_EQ(vp.WorldToClient(CPoint4(5, 5, 0)), QPoint(150, 150));
    EXPECT_GT(vp.PixelsToWorld(10), 0.0);
}

TEST(Viewport, PaletteAndColourSelection) {
    // Entries from the palette table.
    EXPECT_EQ(PaletteColour(0), RGB(63, 0, 63));
    EXPECT_EQ(PaletteColour(10), RGB(0, 255, 127));
    EXPECT_EQ(PaletteColour(20), RGB(255, 0, 0));
    EXPECT_EQ(PaletteColour(21), RGB(192, 192, 192));
    EXPECT_EQ(PaletteColour(29), RGB(255, 255, 255));
    EXPECT_EQ(PaletteColour(36), RGB(0, 128, 0));
    CViewport vp;
    EXPECT_EQ(vp.m_crPen, RGB(0, 0, 0));         // entry 30
    EXPECT_EQ(vp.m_crFill, RGB(255, 255, 255));  // entry 29
    EXPECT_EQ(vp.SetPenColor(24), RGB(0, 0, 0));
    EXPECT_EQ(vp.SetPenColor(37), RGB(0, 0, 255));
    EXPECT_EQ(vp.m_crPen, RGB(0, 0, 255));  // an index outside the palette changes nothing
    EXPECT_EQ(vp.SetFillColor(-1), RGB(255, 255, 255));
    EXPECT_EQ(vp.SetFillColor(4), RGB(255, 255, 255));
    EXPECT_EQ(vp.m_crFill, RGB(0, 0, 255));
}

TEST(Viewport, ViewTransformFromTheTeachingEyePoint) {
    // (a, b, c) = (1.7, -1, 1): the eye point goes to the origin (T first); the origin goes to
    // (0, 0, (c^2 - d1^2) / d2) by multiplying out T R1 R2 R3 by hand, d1^2 = 3.89, d2 = sqrt(4.89).
    CViewport vp;
    vp.SetViewDirection(1.7, -1.0, 1.0);
    EXPECT_TRUE(vp.m_bRotate);
    const CPoint4 eye = vp.RotatePoint(CPoint4(1.7, -1.0, 1.0));
    EXPECT_NEAR(eye.x, 0.0, 1e-12);
    EXPECT_NEAR(eye.y, 0.0, 1e-12);
    EXPECT_NEAR(eye.z, 0.0, 1e-12);
    const CPoint4 origin = vp.RotatePoint(CPoint4(0, 0, 0));
    EXPECT_NEAR(origin.x, 0.0, 1e-12);
    EXPECT_NEAR(origin.y, 0.0, 1e-12);
    EXPECT_NEAR(origin.z, (1.0 - 3.89) / std::sqrt(4.89), 1e-12);
    // The unit x axis through R1 = rows (b/d1, a/d1), (-a/d1, b/d1) and the mirror R3:
    // x' = -(1 - 1.7) b/d1 ... taken relative to the origin's image: -(b/d1) = 1/sqrt(3.89).
    const CPoint4 ex = vp.RotatePoint(CPoint4(1, 0, 0)) - origin;
    EXPECT_NEAR(ex.x, 1.0 / std::sqrt(3.89), 1e-12);
    // Straight down the z axis is allowed and keeps the points' x and y up to the mirror of x.
    vp.SetViewDirection(0, 0, 5);
    const CPoint4 p = vp.RotatePoint(CPoint4(2, 3, 0));
    EXPECT_NEAR(p.x, -2.0, 1e-12);
    EXPECT_NEAR(p.y, -3.0, 1e-12);
}

TEST(Viewport, DrawingDoesNothingWhileUnbound) {
    CViewport vp;
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDrawContext dc(image);
    const CPoint4 square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_FALSE(vp.LineTo(1, 1, 0));
    EXPECT_FALSE(vp.DrawPolygon(square, 4, &dc));
    EXPECT_FALSE(vp.DrawBitmap(dc, 1, 0, 0));
}

TEST(Viewport, PolygonIsFilledOutlinedOrSkipped) {
    // World box -1..1 on a 200 x 200 window with margin 0: L = 200, s = 1, pixel = 100 (1 + x).
    ImageWindow window(200, 200);
    CViewport vp;
    vp.m_nMargin = 0;
    vp.SetWorldBox(CPoint4(-1, -1, 0), CPoint4(1, 1, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    vp.SetPenColor(30);   // black
    vp.SetFillColor(24);  // blue
    const CPoint4 square[] = {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}};
    EXPECT_TRUE(vp.DrawPolygon(square, 4, nullptr));
    EXPECT_EQ(window.image.pixel(100, 100), qRgb(0, 0, 255));
    EXPECT_EQ(window.image.pixel(50, 100), qRgb(0, 0, 0));  // the left edge, x = 100 (1 - 0.5)
    EXPECT_EQ(window.image.pixel(40, 100), qRgb(255, 255, 255));

    // All points outside the drawing rectangle: nothing drawn.
    window.image.fill(Qt::white);
    const CPoint4 outside[] = {{-5, -5, 0}, {5, -5, 0}, {5, -4, 0}};
    EXPECT_FALSE(vp.DrawPolygon(outside, 3, nullptr));
    EXPECT_EQ(CountPixels(window.image, qRgb(255, 255, 255)), 200 * 200);

    // Fill mode 1: the closed outline only, its closing segment included (the left side, from the
    // fourth point back to the first).
    vp.m_nFillMode = 1;
    EXPECT_TRUE(vp.DrawPolygon(square, 4, nullptr));
    EXPECT_EQ(window.image.pixel(100, 100), qRgb(255, 255, 255));
    EXPECT_EQ(window.image.pixel(50, 100), qRgb(0, 0, 0));
    EXPECT_EQ(window.image.pixel(150, 100), qRgb(0, 0, 0));
}

TEST(Viewport, ShadingPicksTheRampEntryOfTheFaceAngle) {
    // cos = |N . light| / (|N| |light|); entry 10 - trunc(10 cos).
    struct Case {
        CPoint4 p1, p2, p3;
        int entry;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},               // facing the light along z: cos 1
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 10},              // edge-on: cos 0
        {{0, 0, 0}, {1, 0, 0}, {0, 1, std::sqrt(3.0)}, 5},  // normal 60 degrees off: cos 0.5
        {{0, 0, 0}, {1, 0, 0}, {0, 1, -1}, 3},              // 45 degrees: 10 - trunc(7.07) = 3
    };
    ImageWindow window(100, 100);
    CViewport vp;
    vp.SetWorldBox(CPoint4(-2, -2, 0), CPoint4(2, 2, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    vp.m_vLight = CPoint4(0, 0, 1);
    for (const Case& k : cases) {
        const CPoint4 face[] = {k.p1, k.p2, k.p3};
        vp.SetFillColor(29);
        vp.DrawPolygon(face, 3, nullptr);
        EXPECT_EQ(vp.m_crFill, PaletteColour(k.entry)) << "entry " << k.entry;
    }
    // A face without area keeps its fill colour.
    vp.SetFillColor(29);
    const CPoint4 flat[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    vp.DrawPolygon(flat, 3, nullptr);
    EXPECT_EQ(vp.m_crFill, PaletteColour(29));
}

TEST(Viewport, LineToDrawsFromTheCurrentPointOnTheOwnerWindow) {
    ImageWindow window(200, 200);
    CViewport vp;
    vp.m_nMargin = 0;
    vp.SetWorldBox(CPoint4(-1, -1, 0), CPoint4(1, 1, 0));
    ASSERT_TRUE(vp.AttachClient(&window));
    vp.m_ptCurrent = CPoint4(-0.5, 0, 0);
    EXPECT_TRUE(vp.LineTo(0.5, 0, 0));
    EXPECT_DOUBLE_EQ(vp.m_ptCurrent.x, 0.5);
    // From pixel (50, 100) to (150, 100), the last pixel left out.
    EXPECT_EQ(window.image.pixel(50, 100), qRgb(0, 0, 0));
    EXPECT_EQ(window.image.pixel(149, 100), qRgb(0, 0, 0));
    EXPECT_EQ(window.image.pixel(150, 100), qRgb(255, 255, 255));
    EXPECT_EQ(CountPixels(window.image, qRgb(0, 0, 0)), 100);
}

namespace {
void PaintHalfBlack(QPainter& painter, const QSize& size) {
    painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::black);
}
const platform::BitmapEntry kTestBitmaps[] = {
    {9301, nullptr, 20, 10, qRgb(255, 255, 255), &PaintHalfBlack},
};
}  // namespace

TEST(Viewport, BitmapsAreStretchedOrCentredAndCombined) {
    platform::RegisterBitmaps(kTestBitmaps);
    ImageWindow dialog(200, 100, QColor(255, 0, 0));
    dialog.controls[7] = {40, 20, 140, 80};  // 100 x 60
    CViewport vp;
    ASSERT_TRUE(vp.Attach(&dialog, 7));
    CDrawContext dc(dialog.image);

    // Centred at its own size: origin + ((100 - 20)/2, (60 - 10)/2).
    vp.m_bCentreBitmap = true;
    EXPECT_EQ(vp.BitmapOrigin(9301), QPoint(80, 45));
    vp.m_bAndBitmap = true;
    EXPECT_TRUE(vp.DrawBitmap(dc, 9301, 0, 0));
    // AND: the black half blackens, the white half leaves the red underneath.
    EXPECT_EQ(dialog.image.pixel(85, 50), qRgb(0, 0, 0));
    EXPECT_EQ(dialog.image.pixel(95, 50), qRgb(255, 0, 0));
    EXPECT_EQ(dialog.image.pixel(79, 50), qRgb(255, 0, 0));

    // Stretched over the whole 100 x 60 rectangle, copied, moved by (dx, dy) = (0, 0).
    vp.m_bCentreBitmap = false;
    vp.m_bAndBitmap = false;
    EXPECT_EQ(vp.BitmapOrigin(9301), QPoint(40, 20));
    EXPECT_TRUE(vp.DrawBitmap(dc, 9301, 0, 0));
    EXPECT_EQ(dialog.image.pixel(45, 25), qRgb(0, 0, 0));
    EXPECT_EQ(dialog.image.pixel(135, 75), qRgb(255, 255, 255));
    EXPECT_EQ(dialog.image.pixel(39, 25), qRgb(255, 0, 0));
    EXPECT_FALSE(vp.DrawBitmap(dc, 9399, 0, 0));  // no such bitmap
}
