#pragma once
// Test doubles of the drawing tests: a window whose client area is an image, a beep counter, and the
// picks' own answer whether a pixel lies in a polygon of pixels.
#include <QImage>
#include <QPolygon>
#include <map>
#include <memory>

#include "platform/qt/DrawContext.h"

namespace drawtest {

// A window of the given client size whose picture is an image; controls are rectangles by id.
class ImageWindow : public CDrawWindow {
public:
    ImageWindow(int width, int height, QColor background = Qt::white)
        : image(width, height, QImage::Format_RGB32) {
        image.fill(background);
    }
    PixelRect GetClientRect() const override { return {0, 0, image.width(), image.height()}; }
    bool GetControlRect(int id, PixelRect& rect) const override {
        const auto it = controls.find(id);
        if (it == controls.end()) {
            return false;
        }
        rect = it->second;
        return true;
    }
    std::unique_ptr<CDrawContext> GetDC() override { return std::make_unique<CDrawContext>(image); }

    QImage image;
    std::map<int, PixelRect> controls;
};

// Counts beeps for its lifetime.
class BeepCounter {
public:
    BeepCounter() : previous_(platform::SetBeepHook([this](unsigned) { ++count; })) {}
    ~BeepCounter() { platform::SetBeepHook(previous_); }
    int count = 0;

private:
    platform::BeepHook previous_;
};

// Whether pixel (px, py) lies in the polygon, as a crossing count (W. R. Franklin's) at the pixel
// nudged to (px + 1e-5, py + 1e-11): no vertex lies on that scan line, and no crossing of an edge
// shorter than 1e4 pixels lies between the pixel and the nudged point, so a pixel on a left or top
// edge is in and one on a right or bottom edge is out, as a region of the polygon holds them.
inline bool NudgedCrossings(const QPolygon& polygon, int px, int py) {
    const double x = px + 1e-5, y = py + 1e-11;
    bool inside = false;
    const int n = static_cast<int>(polygon.size());
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const double xi = polygon[i].x(), yi = polygon[i].y(), xj = polygon[j].x(), yj = polygon[j].y();
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

inline int CountPixels(const QImage& image, QRgb color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixel(x, y) == color ? 1 : 0;
        }
    }
    return n;
}

}  // namespace drawtest
