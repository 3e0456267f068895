#pragma once
// CFinePicture: the layer of a mesh picture whose elements are smaller than a pixel, drawn once at a
// fine scale and shown by sampling. Drawn element by element, such a layer costs every element in
// the window on every repaint, although most of them light no pixel of their own; shown from the
// fine picture it costs a fixed amount per pixel, however large the mesh.
//
// The fine picture maps the mean element of the mesh onto about one of its pixels, so at any scale
// coarser than that a pixel of the view covers at least one of the picture's pixels, and takes the
// one under its centre: where elements are smaller than a pixel the view then shows what it would
// show drawn element by element, up to a pixel along the edges of what is drawn. A view as fine as
// the picture or finer draws its elements itself: it then holds at most about one per pixel.
//
// The picture is drawn onto a clear image (premultiplied ARGB), and only the pixels the drawing
// lit are laid over the view. It is kept under a key the view gives (what the picture shows: the
// document's revision, its colours and switches), and drawn again when the key changes.
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>

class QPainter;

namespace finepicture {

// An axis-aligned map from the world to pixels: x' = sx x + ox, y' = sy y + oy (sy < 0 for y up).
// Pixel (i, j) holds the points whose x' lies in [i, i + 1) and y' in [j, j + 1).
struct LinearMap {
    double sx = 1.0, ox = 0.0, sy = 1.0, oy = 0.0;
};

// Where a fine picture of a world box lies: its size in pixels and its map.
struct Layout {
    QSize size;
    LinearMap map;
    // Pixels per world unit.
    double scale = 0.0;
    bool IsNull() const { return size.isEmpty(); }
};

// At most this many pixels in a fine picture (4 bytes each): a mesh that would need more shows its
// sub-pixel elements drawn one by one.
inline constexpr long long kMostPixels = 1LL << 24;

// The fine picture of the world box [xmin, xmax] x [ymin, ymax] holding `elements` elements: the
// scale maps a square of the box's area shared equally by the elements onto one pixel, with two
// pixels of margin all round for lines on the box's edges, and y up (a larger y higher in the
// picture) when yUp. Null for no elements, a box without area or bounds that are not finite, or a
// picture above kMostPixels.
Layout LayoutFor(double xmin, double ymin, double xmax, double ymax, long long elements, bool yUp);

// Whether a view mapping the world at viewScale pixels per unit shows the layer from a fine picture
// of that layout: its elements are then smaller than a pixel on the mean.
inline bool ShowsFine(const Layout& layout, double viewScale) {
    return !layout.IsNull() && viewScale > 0.0 && viewScale < layout.scale;
}

}  // namespace finepicture

class CFinePicture {
public:
    // Whether the picture held was drawn under key with that layout.
    bool Holds(std::uint64_t key, const finepicture::Layout& layout) const;
    void Clear();

    // Draws the picture: draw(painter, map) paints the layer onto a clear image of the layout's size
    // with the layout's map, as the view would paint it with its own.
    void Draw(std::uint64_t key, const finepicture::Layout& layout,
              const std::function<void(QPainter& painter, const finepicture::LinearMap& map)>& draw);

    // Lays the picture over the pixels of area (device pixels; the painter's clip region, when it
    // has one, narrows it) of the image the painter paints on, for a view whose map to device pixels
    // is view: each pixel takes the picture's pixel under its centre, where the drawing lit it.
    // Nothing when the painter does not paint on an image of 32-bit pixels.
    void Show(QPainter& painter, const finepicture::LinearMap& view, const QRect& area) const;

    const QImage& Image() const { return m_image; }

private:
    // Show within one rectangle of the target's pixels.
    void ShowIn(QImage& target, const finepicture::LinearMap& view, const QRect& rect) const;

    QImage m_image;
    finepicture::Layout m_layout;
    std::uint64_t m_key = 0;
    bool m_bHeld = false;
};
