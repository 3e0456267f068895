// The drawing shared among bands against one painter drawing everything, and its two helpers: the
// flat polygons it leaves out and the short lines it draws once.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <random>
#include <vector>

#include "core/WorkerPool.h"
#include "core/draw/BandPainting.h"

namespace {

// Many small opaque polygons and lines in two colours, some across the bands' edges and beyond the
// image, drawn by one painter and band by band (under a clip rectangle and without one): the same
// pixels, whatever the number of threads.
TEST(BandPaintingTest, BandsGiveThePixelsOfOnePainter) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> place(-20, 420), step(-3, 3), far(-60, 60);
    struct Item {
        std::vector<QPoint> points;
        QColor colour;
    };
    std::vector<Item> items;
    for (int n = 0; n < 4000; ++n) {
        Item item;
        QPoint p(place(random), place(random) * 3 / 4);
        const int corners = 3 + n % 3;
        for (int k = 0; k < corners; ++k) {
            item.points.push_back(p);
            p += n % 40 == 0 ? QPoint(far(random), far(random)) : QPoint(step(random), step(random));
        }
        item.colour = n % 5 == 0 ? QColor(200, 30, 30) : QColor(30, 30, 200);
        items.push_back(item);
    }
    auto draw = [&](QPainter& p, int top, int bottom) {
        p.setPen(Qt::NoPen);
        std::vector<QLine> lines;
        for (const Item& item : items) {
            int low = INT_MAX, high = INT_MIN;
            for (const QPoint& q : item.points) low = std::min(low, q.y()), high = std::max(high, q.y());
            if (high + 1 < top || low - 1 >= bottom)
                continue;
            p.setBrush(item.colour);
            p.drawPolygon(item.points.data(), static_cast<int>(item.points.size()), Qt::OddEvenFill);
            for (size_t k = 0; k < item.points.size(); ++k)
                lines.emplace_back(item.points[k], item.points[(k + 1) % item.points.size()]);
        }
        QPen pen(QColor(0, 0, 0));
        pen.setCosmetic(true);
        pen.setWidth(0);
        p.setPen(pen);
        p.drawLines(lines.data(), static_cast<int>(lines.size()));
    };
    for (const bool clipped : {false, true}) {
        QImage onePainter(400, 300, QImage::Format_RGB32);
        onePainter.fill(Qt::white);
        {
            QPainter p(&onePainter);
            if (clipped)
                p.setClipRect(QRect(23, 17, 331, 250));
            draw(p, INT_MIN, INT_MAX);
        }
        for (const int threads : {1, 3, 8}) {
            SCOPED_TRACE(std::to_string(threads) + (clipped ? " clipped" : ""));
            workers::SetThreadCount(threads);
            QImage bands(400, 300, QImage::Format_RGB32);
            bands.fill(Qt::white);
            {
                QPainter p(&bands);
                if (clipped)
                    p.setClipRect(QRect(23, 17, 331, 250));
                ASSERT_TRUE(banddraw::CanDrawInBands(p));
                banddraw::DrawInBands(
                    p, 1000000, [&](QPainter& layer, int, int top, int bottom) { draw(layer, top, bottom); });
            }
            workers::SetThreadCount(0);
            EXPECT_TRUE(bands == onePainter);
        }
    }
}

TEST(BandPaintingTest, FlatPolygonsAndShortLinesDrawnBefore) {
    const QPoint line[] = {{1, 1}, {3, 3}, {2, 2}, {1, 1}};
    const QPoint point[] = {{4, 4}, {4, 4}, {4, 4}};
    const QPoint square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_TRUE(banddraw::IsFlat(line, 4));
    EXPECT_TRUE(banddraw::IsFlat(point, 3));
    EXPECT_FALSE(banddraw::IsFlat(square, 4));
    banddraw::CShortLines seen(10, 2, 6);
    EXPECT_TRUE(seen.FirstTime(QPoint(3, 3), QPoint(4, 3)));
    EXPECT_FALSE(seen.FirstTime(QPoint(3, 3), QPoint(4, 3)));
    EXPECT_TRUE(seen.FirstTime(QPoint(4, 3), QPoint(3, 3)));  // the other way is another line
    EXPECT_TRUE(seen.FirstTime(QPoint(3, 3), QPoint(5, 3)));  // too long to be kept
    EXPECT_TRUE(seen.FirstTime(QPoint(3, 3), QPoint(5, 3)));
    EXPECT_TRUE(seen.FirstTime(QPointF(3.5, 3), QPointF(4.5, 3)));  // not on whole pixels
    EXPECT_TRUE(seen.FirstTime(QPointF(3.5, 3), QPointF(4.5, 3)));
    EXPECT_TRUE(seen.FirstTime(QPoint(3, 20), QPoint(3, 20)));  // outside the band's rows
    EXPECT_TRUE(seen.FirstTime(QPoint(3, 20), QPoint(3, 20)));
}

// Degenerate fills cover nothing: what the drawing shared among bands leaves out changes no pixel.
TEST(BandPaintingTest, FlatPolygonsFillNoPixel) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage white = image.copy();
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        const QPoint flat[][4] = {{{2, 2}, {8, 2}, {5, 2}, {2, 2}},
                                  {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
                                  {{1, 1}, {9, 9}, {5, 5}, {1, 1}},
                                  {{4, 10}, {4, 15}, {4, 12}, {4, 10}}};
        for (const auto& polygon : flat) {
            ASSERT_TRUE(banddraw::IsFlat(polygon, 4));
            p.drawPolygon(polygon, 4, Qt::OddEvenFill);
            p.drawConvexPolygon(polygon, 4);
            const QPointF real[] = {polygon[0], polygon[1], polygon[2], polygon[3]};
            p.drawConvexPolygon(real, 4);
            p.drawPolygon(real, 4, Qt::WindingFill);
        }
    }
    EXPECT_TRUE(image == white);
}

}  // namespace

namespace {

// Every short line (ends at most a pixel apart) and lines along rows and columns, inside the clip,
// across its edge and outside it, plotted where the plotter can and drawn by the painter elsewhere:
// the pixels of the painter alone.
TEST(BandPaintingTest, PlottedShortLinesAreThePaintersPixels) {
    std::vector<QLine> lines;
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 30; x += 3)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) lines.emplace_back(x, y, x + dx, y + dy);
    // Along a row or a column, of every length to 12 either way, from inside the clip to inside
    // it, across its edge and beyond it.
    for (int from : {6, 10, 19})
        for (int length = -12; length <= 12; ++length) {
            lines.emplace_back(from, 9, from + length, 9);
            lines.emplace_back(11, from, 11, from + length);
        }
    lines.emplace_back(4, 4, 6, 5);  // too long to plot
    const QColor colour(0, 0, 128);
    for (const bool clipped : {false, true}) {
        auto picture = [&](bool plot) {
            QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            if (clipped)
                p.setClipRect(QRect(5, 7, 17, 13));
            QPen pen(colour);
            pen.setCosmetic(true);
            pen.setWidth(0);
            p.setPen(pen);
            std::vector<QLine> drawn;
            banddraw::CShortLinePlotter plotter(p, colour);
            int plotted = 0;
            for (const QLine& line : lines) {
                if (plot && plotter.Plot(line.p1(), line.p2()))
                    ++plotted;
                else
                    drawn.push_back(line);
            }
            p.drawLines(drawn.data(), static_cast<int>(drawn.size()));
            p.end();
            if (plot) {
                EXPECT_GT(plotted, 0);
            }
            return image;
        };
        EXPECT_TRUE(picture(true) == picture(false)) << clipped;
    }
}

}  // namespace

namespace {

// Rectangles along the rows and columns from every corner and either way round, and quadrilaterals
// that are not such rectangles, each on an image of its own: filled where the filler can and by the
// painter elsewhere, inside the clip, across it and beyond the image, they give the painter's
// pixels.
TEST(BandPaintingTest, FilledRectanglesAreThePaintersPixels) {
    std::vector<std::vector<QPoint>> polygons;
    for (int x0 = -2; x0 < 34; x0 += 5)
        for (int y0 = -1; y0 < 33; y0 += 4)
            for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(7, 11), QSize(30, 4)}) {
                const int x1 = x0 + size.width(), y1 = y0 + size.height();
                const QPoint across[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
                const QPoint down[] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
                for (const QPoint* corners : {across, down})
                    for (int start = 0; start < 4; ++start) {
                        std::vector<QPoint> polygon;
                        for (int k = 0; k < 4; ++k) polygon.push_back(corners[(start + k) % 4]);
                        polygons.push_back(polygon);
                    }
                // Not rectangles along the rows: one corner moved (each way round), and a bow tie.
                polygons.push_back({{x0, y0}, {x1, y0}, {x1 + 1, y1}, {x0, y1}});
                polygons.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1 + 3}});
                polygons.push_back({{x0, y0}, {x0, y1}, {x1, y1}, {x1 + 3, y0}});
                polygons.push_back({{x0, y0}, {x1, y1}, {x1, y0}, {x0, y1}});
            }
    polygons.push_back({{-40000, 3}, {40000, 3}, {40000, 9}, {-40000, 9}});  // left to the engine
    const QColor colour(0, 0, 128);
    for (const bool clipped : {false, true}) {
        int filled = 0, painted = 0;
        for (const std::vector<QPoint>& polygon : polygons) {
            auto picture = [&](bool fill) {
                QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter p(&image);
                if (clipped)
                    p.setClipRect(QRect(5, 7, 17, 13));
                p.setPen(Qt::NoPen);
                p.setBrush(colour);
                banddraw::CRectangleFiller filler(p, colour);
                if (fill && filler.Fill(polygon.data(), 4))
                    ++filled;
                else if (fill)
                    ++painted;
                if (!fill || !filler.Fill(polygon.data(), 4))
                    p.drawPolygon(polygon.data(), 4, Qt::OddEvenFill);
                p.end();
                return image;
            };
            EXPECT_TRUE(picture(true) == picture(false))
                << clipped << " " << polygon[0].x() << "," << polygon[0].y() << " " << polygon[2].x() << ","
                << polygon[2].y();
        }
        EXPECT_GT(filled, 0);
        EXPECT_GT(painted, 0);
    }
}

}  // namespace

namespace {

// The items of each band by their definition: every k, in order, whose rows first[k] .. last[k] meet
// the band's rows.
std::vector<std::vector<int>> ItemsMeetingEachBand(int height, const std::vector<int>& first,
                                                   const std::vector<int>& last) {
    std::vector<std::vector<int>> items(static_cast<size_t>(banddraw::BandCount(height)));
    if (height < 1)
        return items;
    for (int b = 0; b < banddraw::BandCount(height); ++b) {
        int top = 0, bottom = 0;
        banddraw::BandRows(height, b, top, bottom);
        for (size_t k = 0; k < first.size(); ++k)
            if (first[k] <= last[k] && first[k] < bottom && last[k] >= top)
                items[static_cast<size_t>(b)].push_back(static_cast<int>(k));
    }
    return items;
}

}  // namespace

// Items across band edges, beyond the image either way, reaching no row, and as many as a large mesh
// binned in several runs on the threads: each band's items, in order, whatever the number of threads.
TEST(BandPaintingTest, ItemsOfBandsAreThoseMeetingEachBand) {
    std::mt19937 random(11);
    for (const int height : {0, 1, 37, 800}) {
        for (const size_t count : {size_t{0}, size_t{5}, size_t{40000}, size_t{100001}}) {
            std::uniform_int_distribution<int> row(-30, height + 30), span(-2, 60);
            std::vector<int> first(count), last(count);
            for (size_t k = 0; k < count; ++k) {
                first[k] = row(random);
                last[k] = k % 97 == 0 ? first[k] + 5 * height : first[k] + span(random);
            }
            const auto expected = ItemsMeetingEachBand(height, first, last);
            for (const int threads : {1, 3, 8}) {
                SCOPED_TRACE(std::to_string(height) + " rows, " + std::to_string(count) + " items, " +
                             std::to_string(threads) + " threads");
                workers::SetThreadCount(threads);
                EXPECT_EQ(banddraw::ItemsOfBands(height, first, last), expected);
                workers::SetThreadCount(0);
            }
        }
    }
}
