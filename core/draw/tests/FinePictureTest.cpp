// The fine picture of a layer whose elements are smaller than a pixel: where it lies, which of its
// pixels a view takes, and that a view of a dense grid shows what drawing every element would.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

#include "core/draw/FinePicture.h"

namespace {

using finepicture::Layout;
using finepicture::LayoutFor;
using finepicture::LinearMap;

TEST(FinePictureTest, LayoutSharesTheBoxAmongTheElements) {
    // 200 elements on a 10 x 5 box: squares of a quarter unit, so 2 pixels per unit, with the margin
    // of 2 pixels on each side.
    const Layout up = LayoutFor(1.0, 2.0, 11.0, 7.0, 200, true);
    ASSERT_FALSE(up.IsNull());
    EXPECT_DOUBLE_EQ(up.scale, 2.0);
    EXPECT_EQ(up.size, QSize(24, 14));
    // The box's top-left corner (x 1, y 7 with y up) at pixel (2, 2), its bottom-right at (22, 12).
    EXPECT_DOUBLE_EQ(up.map.sx * 1.0 + up.map.ox, 2.0);
    EXPECT_DOUBLE_EQ(up.map.sy * 7.0 + up.map.oy, 2.0);
    EXPECT_DOUBLE_EQ(up.map.sx * 11.0 + up.map.ox, 22.0);
    EXPECT_DOUBLE_EQ(up.map.sy * 2.0 + up.map.oy, 12.0);
    const Layout down = LayoutFor(11.0, 7.0, 1.0, 2.0, 200, false);
    EXPECT_DOUBLE_EQ(down.map.sy * 2.0 + down.map.oy, 2.0);
    EXPECT_DOUBLE_EQ(down.map.sy * 7.0 + down.map.oy, 12.0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double xmin, ymin, xmax, ymax;
        long long elements;
    };
    for (const Case& c : {Case{0, 0, 1, 1, 0}, Case{0, 0, 0, 1, 100}, Case{0, 3, 1, 3, 100},
                          Case{0, 0, nan, 1, 100}, Case{0, 0, 1, INFINITY, 100}, Case{0, 0, 1, 1, 1LL << 30}})
        EXPECT_TRUE(LayoutFor(c.xmin, c.ymin, c.xmax, c.ymax, c.elements, true).IsNull())
            << c.xmin << " " << c.ymin << " " << c.xmax << " " << c.ymax << " " << c.elements;

    EXPECT_TRUE(finepicture::ShowsFine(up, 1.9));
    EXPECT_FALSE(finepicture::ShowsFine(up, 2.0));
    EXPECT_FALSE(finepicture::ShowsFine(Layout{}, 1.0));
}

// A picture whose every pixel has its own colour, shown at a third of its scale and shifted: each
// view pixel takes the picture's pixel under its centre, worked out here from the two maps; the
// pixels outside the area, the clip or the picture keep the background.
TEST(FinePictureTest, EachPixelTakesThePicturesPixelUnderItsCentre) {
    const Layout layout = LayoutFor(0.0, 0.0, 96.0, 60.0, 96 * 60, true);
    ASSERT_EQ(layout.size, QSize(100, 64));
    CFinePicture picture;
    picture.Draw(7, layout, [](QPainter& p, const LinearMap&) {
        QImage* image = static_cast<QImage*>(p.device());
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) image->setPixel(x, y, qRgb(x, y, 255));
    });
    ASSERT_TRUE(picture.Holds(7, layout));
    EXPECT_FALSE(picture.Holds(8, layout));
    EXPECT_FALSE(picture.Holds(7, LayoutFor(0.0, 0.0, 96.0, 60.0, 100, true)));

    const LinearMap view{1.0 / 3.0, 5.0, -1.0 / 3.0, 30.0};
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setClipRect(QRect(0, 0, 50, 40));
        picture.Show(p, view, QRect(2, 1, 58, 39));
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            QRgb want = qRgb(0, 0, 0);
            const double wx = (x + 0.5 - 5.0) * 3.0, wy = (y + 0.5 - 30.0) * -3.0;
            const int px = static_cast<int>(std::floor(wx + 2.0)),
                      py = static_cast<int>(std::floor(62.0 - wy));
            if (x >= 2 && x < 50 && y >= 1 && px >= 0 && px < 100 && py >= 0 && py < 64)
                want = qRgb(px, py, 255);
            ASSERT_EQ(image.pixel(x, y), want) << x << ", " << y;
        }
}

// A clip of two rectangles apart: the picture reaches the pixels of each and none between them,
// where what was painted before (a node, a side drawn over the layer) stays.
TEST(FinePictureTest, AClipOfSeveralRectanglesKeepsThePixelsBetweenThem) {
    const Layout layout = LayoutFor(0.0, 0.0, 36.0, 26.0, 36 * 26, true);
    CFinePicture picture;
    picture.Draw(3, layout, [](QPainter& p, const LinearMap&) { p.fillRect(QRect(0, 0, 40, 30), Qt::red); });
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRect a(2, 2, 6, 5), b(20, 15, 8, 9);
    {
        QPainter p(&image);
        p.setClipRegion(QRegion(a) + QRegion(b));
        picture.Show(p, LinearMap{1.0, 2.0, -1.0, 28.0}, image.rect());
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = a.contains(x, y) || b.contains(x, y);
            ASSERT_EQ(image.pixel(x, y), inside ? qRgb(255, 0, 0) : qRgb(0, 0, 0)) << x << ", " << y;
        }
}

// A grid of 300 x 300 unit squares whose outlines are drawn one by one, shown where each square is
// 0.7 pixels wide: every pixel inside the grid is lit, as when the view draws every outline itself,
// and the lit area ends where the grid ends to within one pixel.
TEST(FinePictureTest, ADenseGridShowsWhatDrawingEveryOutlineShows) {
    constexpr int kSquares = 300;
    const QColor line(20, 40, 160);
    auto drawGrid = [&](QPainter& p, const LinearMap& m) {
        p.setPen(QPen(line, 0));
        for (int j = 0; j <= kSquares; ++j)
            for (int i = 0; i < kSquares; ++i) {
                auto at = [&](double x, double y) {
                    return QPointF(std::floor(m.sx * x + m.ox), std::floor(m.sy * y + m.oy));
                };
                p.drawLine(at(i, j), at(i + 1, j));
                p.drawLine(at(j, i), at(j, i + 1));
            }
    };
    const LinearMap view{0.7, 15.0, -0.7, 230.0};
    QImage direct(250, 250, QImage::Format_RGB32), shown(250, 250, QImage::Format_RGB32);
    direct.fill(Qt::white);
    shown.fill(Qt::white);
    {
        QPainter p(&direct);
        drawGrid(p, view);
    }
    const Layout layout = LayoutFor(0.0, 0.0, kSquares, kSquares, kSquares * kSquares, true);
    ASSERT_TRUE(finepicture::ShowsFine(layout, 0.7));
    CFinePicture picture;
    picture.Draw(1, layout, drawGrid);
    {
        QPainter p(&shown);
        picture.Show(p, view, shown.rect());
    }
    // The grid covers x 15 .. 225 and y 20 .. 230 on the view.
    auto litBox = [&](const QImage& image) {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect directBox = litBox(direct), shownBox = litBox(shown);
    EXPECT_LE(std::abs(directBox.left() - shownBox.left()), 1);
    EXPECT_LE(std::abs(directBox.top() - shownBox.top()), 1);
    EXPECT_LE(std::abs(directBox.right() - shownBox.right()), 1);
    EXPECT_LE(std::abs(directBox.bottom() - shownBox.bottom()), 1);
    for (int y = 22; y < 228; ++y)
        for (int x = 17; x < 223; ++x) {
            ASSERT_EQ(direct.pixel(x, y), line.rgb()) << x << ", " << y;
            ASSERT_EQ(shown.pixel(x, y), line.rgb()) << x << ", " << y;
        }
}

}  // namespace
