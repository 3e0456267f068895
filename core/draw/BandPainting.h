#pragma once
// Drawing a picture of many small opaque items (the outlines of a large mesh) on the core's threads
// with exactly the pixels one painter drawing every item in order would give.
//
// The image is cut into bands of rows. Each band is drawn by one thread on a layer of the image's
// own size, with the painter's clipping, so that every item is rasterized and clipped just as on the
// image itself; the thread draws only the items that reach the band's rows, in the picture's order,
// and then lays the band's rows of the layer over the image. An item that misses a band's rows
// changes none of its pixels, so each band ends as the single painter would leave it. The bands
// follow from the image's height alone, never from the number of threads.
//
// Only opaque drawing without blending or antialiasing may be shared so: a layer's pixel is either
// untouched (clear) or the colour of the last item drawn over it.
#include <QPainter>
#include <QPoint>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace banddraw {

// Whether what painter draws can be shared among bands: it paints onto an image of 32-bit pixels
// without a transformation and without antialiasing.
bool CanDrawInBands(QPainter& painter);

// draw(layer, band, top, bottom) must draw onto layer every item that reaches the rows top ..
// bottom - 1, in the order of the picture; it runs once per band, on the core's threads. When the
// painting is too small to be worth the threads (few items, given as work) it all runs on the
// caller's thread.
void DrawInBands(QPainter& painter, long long work,
                 const std::function<void(QPainter& layer, int band, int top, int bottom)>& draw);

// The bands of an image of that height, and the rows of one.
int BandCount(int height);
void BandRows(int height, int band, int& top, int& bottom);
// The items of each band, in item order: item k reaches the rows first[k] .. last[k] (both
// included; an item with last[k] < first[k] reaches none).
std::vector<std::vector<int>> ItemsOfBands(int height, const std::vector<int>& first,
                                           const std::vector<int>& last);

// Whether the polygon's points all lie on one straight line (or coincide): its fill covers no
// pixel, so it need not be drawn. Where elements are smaller than a pixel most of them map so.
template <class Point>
bool IsFlat(const Point* points, int n) {
    int k = 1;
    while (k < n && points[k] == points[0]) ++k;
    if (k >= n)
        return true;
    const double ax = points[k].x() - points[0].x(), ay = points[k].y() - points[0].y();
    for (int i = k + 1; i < n; ++i)
        if (ax * (points[i].y() - points[0].y()) != ay * (points[i].x() - points[0].x()))
            return false;
    return true;
}

// The short lines (ends at most a pixel apart in each direction) a band has already drawn, by the
// pixel they start from and their direction: the same line drawn again in the same pen changes no
// pixel, so where many elements share a pixel their sides are drawn once each. Lines that start
// outside the band's rows (give or take two) are never taken as drawn.
class CShortLines {
public:
    CShortLines(int width, int top, int bottom)
        : m_width(width),
          m_top(top - 2),
          m_rows(bottom - top + 4),
          m_seen(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(m_rows, 0)), 0) {}
    // False when the line from a to b was drawn before (then it need not be drawn again).
    template <class Point>
    bool FirstTime(const Point& a, const Point& b) {
        const int ax = static_cast<int>(a.x()), ay = static_cast<int>(a.y());
        const int dx = static_cast<int>(b.x()) - ax, dy = static_cast<int>(b.y()) - ay;
        if (ax != a.x() || ay != a.y() || dx + ax != b.x() || dy + ay != b.y() || dx < -1 || dx > 1 ||
            dy < -1 || dy > 1 || ax < 0 || ax >= m_width || ay < m_top || ay >= m_top + m_rows)
            return true;
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << ((dy + 1) * 3 + dx + 1));
        std::uint16_t& cell = m_seen[static_cast<size_t>(ay - m_top) * static_cast<size_t>(m_width) + ax];
        if (cell & bit)
            return false;
        cell = static_cast<std::uint16_t>(cell | bit);
        return true;
    }

private:
    int m_width, m_top, m_rows;
    std::vector<std::uint16_t> m_seen;
};

// Writes pixels of one opaque colour straight into the layer a band is drawn on, where the
// painter's clip (one rectangle, or none) holds them: the raster engine would light the same pixels,
// for many times the cost. Anything it cannot write is left to the painter.
class CLayerPixels {
public:
    CLayerPixels(QPainter& layer, const QColor& colour);

protected:
    bool Usable() const { return m_pixels != nullptr; }
    bool Inside(int x, int y) const { return x >= m_left && x < m_right && y >= m_top && y < m_bottom; }
    // Lights the pixels x0 .. x1 - 1 of the rows y0 .. y1 - 1, within the clip.
    void Span(int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, m_left);
        x1 = std::min(x1, m_right);
        y0 = std::max(y0, m_top);
        y1 = std::min(y1, m_bottom);
        for (int y = y0; y < y1; ++y) std::fill(&Pixel(x0, y), &Pixel(x0, y) + std::max(x1 - x0, 0), m_value);
    }
    std::uint32_t& Pixel(int x, int y) {
        return reinterpret_cast<std::uint32_t*>(m_pixels + m_bytesPerLine * y)[x];
    }

    std::uint32_t m_value = 0;

private:
    uchar* m_pixels = nullptr;
    qsizetype m_bytesPerLine = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

// Plots lines of a cosmetic pen one pixel wide whose ends are at most a pixel apart each way, or lie
// on one row or one column: the raster engine lights exactly the pixels of the two ends (the one
// pixel of a line without length), and every pixel between them on a row or column. Both ends must
// lie inside the clip, which then holds every pixel between them.
class CShortLinePlotter : public CLayerPixels {
public:
    using CLayerPixels::CLayerPixels;
    // True when the line was plotted; false when the painter must draw it.
    template <class Point>
    bool Plot(const Point& a, const Point& b) {
        if (!Usable())
            return false;
        const int ax = static_cast<int>(a.x()), ay = static_cast<int>(a.y());
        const int bx = static_cast<int>(b.x()), by = static_cast<int>(b.y());
        if (ax != a.x() || ay != a.y() || bx != b.x() || by != b.y() || !Inside(ax, ay) || !Inside(bx, by))
            return false;
        if (ax == bx || ay == by) {
            Span(std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1);
            return true;
        }
        if (bx - ax < -1 || bx - ax > 1 || by - ay < -1 || by - ay > 1)
            return false;
        Pixel(ax, ay) = m_value;
        Pixel(bx, by) = m_value;
        return true;
    }
};

// Fills polygons of four corners that make a rectangle along the rows and columns: without
// antialiasing the raster engine fills the pixels whose centres lie inside, those from the least
// corner up to, not including, the greatest one each way (within the clip).
class CRectangleFiller : public CLayerPixels {
public:
    using CLayerPixels::CLayerPixels;
    // True when the polygon was filled; false when the painter must fill it.
    template <class Point>
    bool Fill(const Point* p, int n) {
        if (!Usable() || n != 4)
            return false;
        // Far outside the image the engine's own clipping comes first: left to it.
        constexpr int kNear = 1 << 14;
        for (int i = 0; i < 4; ++i)
            if (!(p[i].x() > -kNear && p[i].x() < kNear && p[i].y() > -kNear && p[i].y() < kNear) ||
                static_cast<int>(p[i].x()) != p[i].x() || static_cast<int>(p[i].y()) != p[i].y())
                return false;
        const bool acrossFirst =
            p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x();
        const bool downFirst =
            p[0].x() == p[1].x() && p[1].y() == p[2].y() && p[2].x() == p[3].x() && p[3].y() == p[0].y();
        if (!acrossFirst && !downFirst)
            return false;
        const int x0 = static_cast<int>(p[0].x()), y0 = static_cast<int>(p[0].y());
        const int x2 = static_cast<int>(p[2].x()), y2 = static_cast<int>(p[2].y());
        Span(std::min(x0, x2), std::min(y0, y2), std::max(x0, x2), std::max(y0, y2));
        return true;
    }
};

}  // namespace banddraw
