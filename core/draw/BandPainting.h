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

// Plots short lines (ends at most a pixel apart each way) of one opaque colour straight into the
// layer a band is drawn on: with a cosmetic pen one pixel wide, the raster engine lights exactly
// the pixels of the two ends (the one pixel of a line without length), so where the painter's clip
// (one rectangle, or none) holds both ends the pixels are written at once, the same pixels for a
// fraction of the cost. A line it cannot plot is left to the painter.
class CShortLinePlotter {
public:
    CShortLinePlotter(QPainter& layer, const QColor& colour);
    // True when the line was plotted; false when the painter must draw it.
    template <class Point>
    bool Plot(const Point& a, const Point& b) {
        if (!m_pixels)
            return false;
        const int ax = static_cast<int>(a.x()), ay = static_cast<int>(a.y());
        const int bx = static_cast<int>(b.x()), by = static_cast<int>(b.y());
        if (ax != a.x() || ay != a.y() || bx != b.x() || by != b.y() || bx - ax < -1 || bx - ax > 1 ||
            by - ay < -1 || by - ay > 1 || !Inside(ax, ay) || !Inside(bx, by))
            return false;
        Pixel(ax, ay) = m_value;
        Pixel(bx, by) = m_value;
        return true;
    }

private:
    bool Inside(int x, int y) const { return x >= m_left && x < m_right && y >= m_top && y < m_bottom; }
    std::uint32_t& Pixel(int x, int y) {
        return reinterpret_cast<std::uint32_t*>(m_pixels + m_bytesPerLine * y)[x];
    }

    uchar* m_pixels = nullptr;
    qsizetype m_bytesPerLine = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    std::uint32_t m_value = 0;
};

}  // namespace banddraw
