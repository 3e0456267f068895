// The device context over QPainter and the window surface: the pixel conventions the pictures
// rely on (exclusive right and bottom, inverted rubber bands, raster-operation blits, text placement)
// and the surface that keeps what was drawn outside a paint call.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QWidget>

#include "DrawTestSupport.h"
#include "platform/qt/WindowSurface.h"

using drawtest::CountPixels;

namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kRed = 0xffff0000;

QImage WhiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Bounding box of the pixels that differ from white.
QRect InkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kWhite) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

}  // namespace

TEST(DrawContext, RubberBandDrawnTwiceWithR2NotRestoresThePicture) {
    QImage image(60, 60, QImage::Format_RGB32);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            image.setPixel(x, y, qRgb(x * 4, y * 4, 128));
        }
    }
    const QImage original = image.copy();
    // Each context ends before the picture is looked at.
    const auto band = [&image] {
        CDrawContext dc(image);
        dc.SelectPen({PS_SOLID, 0, RGB(0, 0, 0)});  // the pen colour does not matter to R2_NOT
        EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
        dc.MoveTo(5, 5);
        dc.LineTo(50, 10);
        dc.LineTo(30, 55);
        dc.LineTo(5, 5);
    };
    band();
    EXPECT_NE(image, original);
    // Every changed pixel is the inverse of what was there.
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (image.pixel(x, y) != original.pixel(x, y)) {
                EXPECT_EQ(image.pixel(x, y) & 0xffffff, ~original.pixel(x, y) & 0xffffff);
            }
        }
    }
    band();
    EXPECT_EQ(image, original);
}

TEST(DrawContext, ClosedOutlineOfLinesInvertsEveryPixelOnce) {
    // Each line leaves out its last pixel, so the four sides of a 24 x 20 box meet at the corners
    // without gaps and without overlap: 2 (24 + 20) = 88 pixels, each inverted once.
    QImage image = WhiteImage(40, 40);
    {
        CDrawContext dc(image);
        dc.SetROP2(R2_NOT);
        dc.MoveTo(5, 5);
        dc.LineTo(29, 5);
        dc.LineTo(29, 25);
        dc.LineTo(5, 25);
        dc.LineTo(5, 5);
    }
    EXPECT_EQ(CountPixels(image, kBlack), 88);
    EXPECT_EQ(InkBox(image), QRect(5, 5, 25, 21));
    // A polyline through the same corners draws the same pixels.
    QImage again = WhiteImage(40, 40);
    {
        CDrawContext dc(again);
        const QPoint corners[] = {{5, 5}, {29, 5}, {29, 25}, {5, 25}, {5, 5}};
        dc.SetROP2(R2_NOT);
        dc.Polyline(corners, 5);
    }
    EXPECT_EQ(again, image);
}

TEST(DrawContext, RectanglesAndEllipsesLeaveOutRightAndBottom) {
    QImage image = WhiteImage(40, 40);
    CDrawContext dc(image);
    dc.SelectPen({PS_SOLID, 0, RGB(0, 0, 0)});
    dc.SelectBrush(DrawBrush::Solid(RGB(255, 0, 0)));
    EXPECT_TRUE(dc.Rectangle(10, 10, 20, 15));
    EXPECT_EQ(image.pixel(10, 10), kBlack);
    EXPECT_EQ(image.pixel(19, 14), kBlack);
    EXPECT_EQ(image.pixel(20, 12), kWhite);
    EXPECT_EQ(image.pixel(15, 15), kWhite);
    EXPECT_EQ(image.pixel(15, 12), kRed);
    // Without a pen the fill is one pixel smaller on the right and at the bottom.
    dc.SelectPen({PS_NULL, 0, 0});
    EXPECT_TRUE(dc.Rectangle(22, 22, 30, 30));
    EXPECT_EQ(image.pixel(22, 22), kRed);
    EXPECT_EQ(image.pixel(28, 28), kRed);
    EXPECT_EQ(image.pixel(29, 25), kWhite);
    // FillRect covers left..right-1 and top..bottom-1 exactly.
    EXPECT_TRUE(dc.FillSolidRect({0, 30, 5, 33}, RGB(0, 0, 0)));
    EXPECT_EQ(CountPixels(image.copy(0, 28, 10, 12), kBlack), 15);
    // An ellipse touches its box but for the right column and the bottom row.
    QImage round = WhiteImage(40, 40);
    {
        CDrawContext rdc(round);
        rdc.SelectBrush(DrawBrush::Solid(RGB(255, 0, 0)));
        rdc.Ellipse(5, 5, 25, 15);
    }
    EXPECT_EQ(InkBox(round), QRect(5, 5, 20, 10));
}

TEST(DrawContext, SelectReturnsWhatWasSelectedBefore) {
    QImage image = WhiteImage(10, 10);
    CDrawContext dc(image);
    const DrawPen first{PS_DOT, 0, RGB(1, 2, 3)};
    EXPECT_EQ(dc.SelectPen(first), (DrawPen{PS_SOLID, 0, RGB(0, 0, 0)}));
    EXPECT_EQ(dc.SelectPen({PS_SOLID, 3, RGB(9, 9, 9)}), first);
    EXPECT_EQ(dc.SelectBrush(DrawBrush::Null()), DrawBrush::Solid(RGB(255, 255, 255)));
    EXPECT_EQ(dc.SetTextColor(RGB(1, 1, 1)), RGB(0, 0, 0));
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(7), TRANSPARENT);  // not a mode: kept
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_EQ(dc.MoveTo(4, 5), QPoint(0, 0));
    EXPECT_EQ(dc.GetCurrentPosition(), QPoint(4, 5));
}

TEST(DrawContext, TextIsPlacedByItsAlignment) {
    QImage image = WhiteImage(200, 60);
    CDrawContext dc(image);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BOTTOM);
    EXPECT_TRUE(dc.TextOut(100, 40, "Nodo 12"));
    dc.Painter().end();
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.bottom(), 39);  // the cell ends at y = 40
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 100.0, 2.0);

    // Measuring: the box grows to the text's extent; nothing is drawn.
    QImage measured = WhiteImage(200, 60);
    CDrawContext mdc(measured);
    PixelRect box{10, 10, 11, 11};
    const int height = mdc.DrawText("Temperatura", box, DT_CALCRECT | DT_SINGLELINE);
    const QSize extent = mdc.GetTextExtent("Temperatura");
    EXPECT_EQ(box.Width(), extent.width());
    EXPECT_EQ(height, extent.height());
    EXPECT_EQ(box.Height(), height);
    // An opaque background fills the text cell with the background colour.
    mdc.SetBkColor(RGB(0, 255, 0));
    mdc.TextOut(10, 10, "Temperatura");
    mdc.Painter().end();
    EXPECT_GT(CountPixels(measured, qRgb(0, 255, 0)), extent.width() * extent.height() / 2);
    const QRect cell = InkBox(measured);
    EXPECT_NEAR(cell.left(), 10, 1);
    EXPECT_NEAR(cell.right(), 10 + extent.width() - 1, 1);
    EXPECT_EQ(cell.top(), 10);
    EXPECT_EQ(cell.bottom(), 10 + extent.height() - 1);
}

TEST(DrawContext, BlitsCombineWithTheirRasterOperation) {
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(1, 0, qRgb(255, 255, 255));
    picture.setPixel(2, 0, qRgb(255, 0, 0));
    picture.setPixel(3, 0, qRgb(0, 255, 255));
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    const QImage original = image.copy();
    {
        CDrawContext dc(image);
        EXPECT_TRUE(dc.BitBlt(0, 0, 4, 1, picture, 0, 0, SRCAND));
        EXPECT_TRUE(dc.BitBlt(0, 1, 4, 1, picture, 0, 0, SRCINVERT));
        EXPECT_TRUE(dc.BitBlt(0, 1, 4, 1, picture, 0, 0, SRCINVERT));
        EXPECT_TRUE(dc.BitBlt(0, 2, 4, 1, picture, 0, 0, NOTSRCCOPY));
        EXPECT_FALSE(dc.BitBlt(0, 2, 4, 1, QImage(), 0, 0, SRCCOPY));
    }
    // AND with green: black, green, black, green.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 255, 0));
    // XOR twice: as before.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(image.pixel(x, 1), original.pixel(x, 1));
    }
    // The inverted source: white, black, cyan, red.
    EXPECT_EQ(image.pixel(0, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(2, 2), qRgb(0, 255, 255));
}

TEST(DrawContext, IsotropicMappingScalesBothAxesAlike) {
    // Window 100 x 50 onto 400 x 400: the smaller factor, 4, on both axes.
    QImage page = WhiteImage(400, 400);
    CDrawContext dc(page);
    dc.SetIsotropicMapping(100, 50, 400, 400);
    dc.FillSolidRect({0, 0, 10, 5}, RGB(0, 0, 0));
    dc.Painter().end();
    EXPECT_EQ(InkBox(page), QRect(0, 0, 40, 20));
}

TEST(DrawContext, NothingToDrawOnIsReportedNotCrashed) {
    QImage none;
    CDrawContext dc(none);
    EXPECT_FALSE(dc.IsValid());
    EXPECT_FALSE(dc.LineTo(3, 3));
    const QPoint pts[] = {{0, 0}, {5, 0}, {5, 5}};
    EXPECT_FALSE(dc.Polygon(pts, 3));
    PixelRect r{0, 0, 10, 10};
    EXPECT_EQ(dc.DrawText("x", r, DT_SINGLELINE), 0);
    EXPECT_FALSE(dc.TextOut(0, 0, "x"));
}

namespace {

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget() : surface(this, RGB(255, 255, 255)) {
        resize(100, 80);
        surface.SetPaintHandler([this](CDrawContext& dc) {
            ++paints;
            dc.FillSolidRect({10, 10, 30, 30}, RGB(0, 0, 255));
        });
    }
    CWindowSurface surface;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override { surface.OnPaint(event); }
};

}  // namespace

TEST(WindowSurface, DrawingOutsidePaintShowsAndSurvivesExposes) {
    SurfaceWidget widget;
    EXPECT_EQ(widget.surface.GetClientRect(), (PixelRect{0, 0, 100, 80}));
    QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(widget.paints, 1);  // the first paint draws the whole new picture
    EXPECT_EQ(shown.pixel(20, 20), qRgb(0, 0, 255));

    {
        auto dc = widget.surface.GetDC();
        ASSERT_TRUE(dc);
        dc->SelectPen({PS_SOLID, 0, RGB(255, 0, 0)});
        dc->MoveTo(0, 50);
        dc->LineTo(100, 50);
    }
    shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(widget.paints, 1);  // an expose shows the kept picture without drawing it again
    EXPECT_EQ(shown.pixel(60, 50), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(20, 20), qRgb(0, 0, 255));

    widget.surface.Invalidate();
    shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(widget.paints, 2);
    EXPECT_EQ(shown.pixel(60, 50), qRgb(255, 255, 255));  // drawn again from the background

    // A context taken while painting draws with the paint's own painter.
    widget.surface.SetPaintHandler([&widget](CDrawContext&) {
        auto inner = widget.surface.GetDC();
        ASSERT_TRUE(inner);
        inner->FillSolidRect({50, 50, 60, 60}, RGB(0, 128, 0));
    });
    widget.surface.Invalidate({40, 40, 70, 70});
    shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(55, 55), qRgb(0, 128, 0));
    EXPECT_EQ(shown.pixel(20, 20), qRgb(0, 0, 255));  // outside the invalidated part: kept
}

TEST(WindowSurface, ControlRectanglesAreInTheWindowsClientCoordinates) {
    QWidget dialog;
    dialog.resize(300, 200);
    QWidget picture(&dialog);
    picture.setGeometry(40, 30, 120, 90);
    CWindowSurface surface(&dialog);
    PixelRect rect;
    EXPECT_FALSE(surface.GetControlRect(1050, rect));
    surface.SetControlLocator([&picture](int id) { return id == 1050 ? &picture : nullptr; });
    ASSERT_TRUE(surface.GetControlRect(1050, rect));
    EXPECT_EQ(rect, (PixelRect{40, 30, 160, 120}));
}
