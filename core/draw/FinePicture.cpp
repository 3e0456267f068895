/*
 * Works out the size and map of a fine picture, has a callback paint it into an image, and lays
 * that image over a view by nearest-pixel sampling. LayoutFor gives the layout that Draw needs;
 * Draw keeps the image with its key and layout, Holds tells whether they still match, and Show
 * samples the image through the view's own map. Show does nothing until a Draw has succeeded. The
 * blending writes straight into the target's memory, so Show first cuts the area down to pixels
 * that exist.
 */
#include "core/draw/FinePicture.h"

#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/WorkerPool.h"

namespace finepicture {

// A box 10 wide and 5 high with 5000 elements gives scale sqrt(5000 / 50) = 10, hence 100 x 50
// pixels plus the margins: 104 x 54. With yUp, ymax lands on row 2 and ymin on row 52.
Layout LayoutFor(double xmin, double ymin, double xmax, double ymax, long long elements, bool yUp) {
    Layout layout;
    if (elements < 1 || !std::isfinite(xmin) || !std::isfinite(ymin) || !std::isfinite(xmax) ||
        !std::isfinite(ymax))
        return layout;
    if (xmax < xmin)
        std::swap(xmin, xmax);
    if (ymax < ymin)
        std::swap(ymin, ymax);
    const double w = xmax - xmin, h = ymax - ymin;
    if (!(w > 0.0) || !(h > 0.0))
        return layout;
    constexpr int kMargin = 2;
    const double scale = std::sqrt(static_cast<double>(elements) / (w * h));
    const double width = std::ceil(w * scale) + 2 * kMargin, height = std::ceil(h * scale) + 2 * kMargin;
    // Tested while the sizes are still doubles, so the casts below cannot overflow an int. The
    // negated comparison also refuses NaN, and an infinite scale comes from an area that
    // underflows to zero.
    if (!std::isfinite(scale) || !(width * height <= static_cast<double>(kMostPixels)))
        return layout;
    layout.size = QSize(static_cast<int>(width), static_cast<int>(height));
    layout.scale = scale;
    layout.map.sx = scale;
    layout.map.ox = kMargin - xmin * scale;
    if (yUp) {
        layout.map.sy = -scale;
        layout.map.oy = kMargin + ymax * scale;
    } else {
        layout.map.sy = scale;
        layout.map.oy = kMargin - ymin * scale;
    }
    return layout;
}

}  // namespace finepicture

namespace {

bool SameLayout(const finepicture::Layout& a, const finepicture::Layout& b) {
    return a.size == b.size && a.scale == b.scale && a.map.sx == b.map.sx && a.map.ox == b.map.ox &&
           a.map.sy == b.map.sy && a.map.oy == b.map.oy;
}

// The picture's pixel (along one axis) under the centre of each view pixel from first to last;
// -1 where that lies outside the picture.
std::vector<int> SourceIndices(int first, int last, double viewScale, double viewOffset, double scale,
                               double offset, int extent) {
    // With a view scale of 5 and offset 0, and a picture scale of 10 and offset 2, view pixel 2
    // has its centre at world 0.5 and takes picture pixel 7.
    std::vector<int> index(static_cast<size_t>(std::max(last - first + 1, 0)), -1);
    for (int i = first; i <= last; ++i) {
        const double world = (i + 0.5 - viewOffset) / viewScale;
        const double at = std::floor(scale * world + offset);
        // The range is checked before the cast, as converting a double outside the range of int is
        // undefined.
        if (at >= 0.0 && at < extent)
            index[static_cast<size_t>(i - first)] = static_cast<int>(at);
    }
    return index;
}

// Premultiplied "source over" of one pixel.
inline quint32 Over(quint32 src, quint32 dst) {
    const quint32 alpha = src >> 24;
    if (alpha == 255)
        return src;
    const quint32 keep = 255 - alpha;
    auto scaled = [keep](quint32 v) { return (v * keep + 127) / 255; };
    const quint32 rb = (scaled((dst >> 16) & 0xff) << 16) | scaled(dst & 0xff);
    const quint32 ag = (scaled(dst >> 24) << 24) | (scaled((dst >> 8) & 0xff) << 8);
    // The sum cannot carry from one channel into the next: a premultiplied source channel is at
    // most alpha, and a scaled target channel at most 255 - alpha.
    return src + (rb | ag);
}

}  // namespace

bool CFinePicture::Holds(std::uint64_t key, const finepicture::Layout& layout) const {
    return m_bHeld && m_key == key && SameLayout(m_layout, layout);
}

void CFinePicture::Clear() {
    m_image = QImage();
    m_layout = {};
    m_key = 0;
    m_bHeld = false;
}

void CFinePicture::Draw(
    std::uint64_t key, const finepicture::Layout& layout,
    const std::function<void(QPainter& painter, const finepicture::LinearMap& map)>& draw) {
    // Dropping the old picture first means that a null layout or a failed allocation leaves
    // nothing held, and Show then paints nothing.
    Clear();
    if (layout.IsNull())
        return;
    m_image = QImage(layout.size, QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull())
        return;
    m_image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is marked as held.
        QPainter painter(&m_image);
        draw(painter, layout.map);
    }
    m_layout = layout;
    m_key = key;
    m_bHeld = true;
}

void CFinePicture::Show(QPainter& painter, const finepicture::LinearMap& view, const QRect& area) const {
    QPaintDevice* device = painter.device();
    // The device type must be checked before the cast to QImage below; a zero scale would divide
    // by zero in SourceIndices.
    if (!m_bHeld || !device || device->devType() != QInternal::Image || view.sx == 0.0 || view.sy == 0.0)
        return;
    auto* target = static_cast<QImage*>(device);
    const QImage::Format format = target->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return;
    // Each rectangle of the clip on its own: pixels between them keep what was painted over them.
    QRegion region = QRegion(area & target->rect());
    if (painter.hasClipping())
        region &= painter.deviceTransform().map(painter.clipRegion());
    // The clip region is in the painter's logical coordinates, hence the transform above. These
    // rectangles lie within the target, which ShowIn relies on because it does no bounds check.
    for (const QRect& rect : region) ShowIn(*target, view, rect);
}

void CFinePicture::ShowIn(QImage& target, const finepicture::LinearMap& view, const QRect& rect) const {
    const QImage::Format format = target.format();
    const finepicture::LinearMap& map = m_layout.map;
    // The maps are axis-aligned, so a column's source does not depend on the row: two tables
    // replace a mapping per pixel.
    const std::vector<int> columns =
        SourceIndices(rect.left(), rect.right(), view.sx, view.ox, map.sx, map.ox, m_image.width());
    const std::vector<int> rows =
        SourceIndices(rect.top(), rect.bottom(), view.sy, view.oy, map.sy, map.oy, m_image.height());
    const bool opaqueTarget = format == QImage::Format_RGB32;
    // The pixels the painter itself paints on (bits() could detach them from it).
    uchar* pixels = const_cast<uchar*>(target.constBits());
    const qsizetype bytesPerLine = target.bytesPerLine();
    constexpr int kRowsPerBlock = 32;
    const int height = rect.height();
    // Rounded up: 70 rows make 3 blocks, the last holding rows 64 to 69. Blocks share no target
    // row, so their order does not matter.
    const int blocks = (height + kRowsPerBlock - 1) / kRowsPerBlock;
    workers::ForEachBlock(blocks, static_cast<long long>(rect.width()) * height > 200000, [&](int b) {
        const int last = std::min(height, (b + 1) * kRowsPerBlock);
        for (int r = b * kRowsPerBlock; r < last; ++r) {
            const int from = rows[static_cast<size_t>(r)];
            if (from < 0)
                continue;
            const auto* source = reinterpret_cast<const quint32*>(m_image.constScanLine(from));
            auto* to = reinterpret_cast<quint32*>(pixels + bytesPerLine * (rect.top() + r)) + rect.left();
            for (int c = 0; c < rect.width(); ++c) {
                const int at = columns[static_cast<size_t>(c)];
                if (at < 0)
                    continue;
                const quint32 src = source[at];
                if (src >> 24 == 0)
                    continue;
                const quint32 out = Over(src, to[c]);
                // RGB32 has no alpha of its own, and its top byte is kept at 0xff.
                to[c] = opaqueTarget ? (out | 0xff000000u) : out;
            }
        }
    });
}
