#pragma once
// Test doubles of the drawing tests: a window whose client area is an image, and a beep counter.
#include <QImage>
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
