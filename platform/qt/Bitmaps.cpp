/*
 * Paints registered pictures on demand, caches them and recolours copies for buttons.
 * RegisterBitmaps fills one shared registry; the Load functions go through Find, which paints an
 * entry at its first request and afterwards returns the kept image. MapToButtonColours and
 * DisabledCopy work on copies, so the cached pictures keep their original colours. RenderIcon and
 * RepaintBitmap call the entry's painter directly and bypass the cache.
 */
#include "platform/qt/Bitmaps.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace platform {
namespace {

// Numbers and names are separate keys, as MAKEINTRESOURCE ids and resource names were.
using Key = std::tuple<PictureKind, int, std::string>;

// Both maps use the same keys. entries points into the callers' tables, which is why those must
// stay alive; painted holds the finished images and must lose a key whenever its entry is
// replaced.
struct Registry {
    std::map<Key, const BitmapEntry*> entries;
    std::map<Key, QImage> painted;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

QImage Paint(const BitmapEntry& entry) {
    if (entry.width <= 0 || entry.height <= 0 || !entry.paint)
        return {};
    const bool icon = entry.kind == PictureKind::Icon;
    QImage image(entry.width, entry.height,
                 icon ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(icon ? QColor(Qt::transparent) : QColor::fromRgb(entry.background));
    QPainter painter(&image);
    entry.paint(painter, image.size());
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

QImage Find(const Key& key) {
    Registry& registry = TheRegistry();
    if (auto done = registry.painted.find(key); done != registry.painted.end())
        return done->second;
    auto entry = registry.entries.find(key);
    if (entry == registry.entries.end())
        return {};
    QImage image = Paint(*entry->second);
    // A null image from an entry that cannot be painted is kept too, so it is not tried again. The
    // copies handed out share their pixel data with this one, and BitmapIdOf relies on that.
    registry.painted.emplace(key, image);
    return image;
}

QImage MapColours(const QImage& image, std::span<const std::pair<QRgb, QRgb>> map) {
    if (image.isNull())
        return image;
    // The two 32-bit formats let a pixel be compared as one QRgb value. If the format already
    // fits, the pixels are still shared with the source, and scanLine makes them separate before
    // the first write.
    QImage out =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The colours in the map are opaque, so translucent edge pixels of an icon are left
            // alone.
            if (qAlpha(line[x]) != 255)
                continue;
            for (const auto& [from, to] : map) {
                if (line[x] == from) {
                    line[x] = to;
                    // Stopping at the first match keeps a pixel from being mapped twice, for
                    // instance black to white and then white to the highlight colour.
                    break;
                }
            }
        }
    }
    return out;
}

}  // namespace

void RegisterBitmaps(std::span<const BitmapEntry> table) {
    Registry& registry = TheRegistry();
    for (const BitmapEntry& entry : table) {
        if (entry.id != 0) {
            Key key{entry.kind, entry.id, {}};
            registry.entries[key] = &entry;
            // Drops the image painted from the earlier entry; otherwise Find would go on returning
            // it. An entry with both an id and a name is stored under two keys, and each key gets
            // its own painted image.
            registry.painted.erase(key);
        }
        if (entry.name) {
            Key key{entry.kind, 0, entry.name};
            registry.entries[key] = &entry;
            registry.painted.erase(key);
        }
    }
}

void ClearBitmaps() {
    TheRegistry().entries.clear();
    TheRegistry().painted.clear();
}

// Id 0 marks the keys of named pictures, so it is refused here as a number.
QImage LoadBitmap(int id) { return id == 0 ? QImage() : Find({PictureKind::Bitmap, id, {}}); }

QImage LoadBitmap(std::string_view name) {
    return name.empty() ? QImage() : Find({PictureKind::Bitmap, 0, std::string(name)});
}

// Asks only whether an entry is registered and paints nothing, so it can be true for an entry
// whose image comes out null.
bool HasBitmap(int id) { return id != 0 && TheRegistry().entries.count({PictureKind::Bitmap, id, {}}) > 0; }

QImage LoadIcon(int id) { return id == 0 ? QImage() : Find({PictureKind::Icon, id, {}}); }

QImage RenderIcon(int id, int size) {
    const auto entry = TheRegistry().entries.find({PictureKind::Icon, id, {}});
    if (id == 0 || size <= 0 || entry == TheRegistry().entries.end() || !entry->second->paint ||
        entry->second->width <= 0 || entry->second->height <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The drawing is made for its own size; the scale keeps its proportions in the square.
    const double scale = double(size) / std::max(entry->second->width, entry->second->height);
    // The longer side fills the square and the drawing starts at the top left: a 32 x 16 icon at
    // size 64 is scaled by 2 and covers 64 x 32, leaving the lower half transparent.
    painter.scale(scale, scale);
    entry->second->paint(painter, QSize(entry->second->width, entry->second->height));
    painter.end();
    return image;
}

int BitmapIdOf(const QImage& image) {
    if (image.isNull())
        return 0;
    // Copies of a QImage have the same cacheKey until one of them is modified, so a recoloured
    // picture is no longer recognised. Only pictures already painted and still in the cache can be
    // found.
    for (const auto& [key, painted] : TheRegistry().painted)
        if (std::get<0>(key) == PictureKind::Bitmap && painted.cacheKey() == image.cacheKey())
            return std::get<1>(key);
    return 0;
}

bool RepaintBitmap(int id, QPainter& painter) {
    const auto entry = TheRegistry().entries.find({PictureKind::Bitmap, id, {}});
    if (id == 0 || entry == TheRegistry().entries.end() || !entry->second->paint)
        return false;
    // The entry's background is not filled in here; the caller must have done that on its own
    // device.
    entry->second->paint(painter, QSize(entry->second->width, entry->second->height));
    return true;
}

ButtonColours SystemButtonColours() {
    // A palette needs a QGuiApplication; a plain QCoreApplication gets the fixed colours as well.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {QColor(0, 0, 0), QColor(128, 128, 128), QColor(192, 192, 192), QColor(255, 255, 255),
                QColor(0, 0, 0)};
    const QPalette palette = QGuiApplication::palette();
    // Whole 8-bit colours, as pictures and the screen hold them (a palette may carry finer values).
    auto colour = [&palette](QPalette::ColorRole role) {
        return QColor(palette.color(QPalette::Active, role).rgb());
    };
    return {colour(QPalette::ButtonText), colour(QPalette::Dark), colour(QPalette::Button),
            colour(QPalette::Light), colour(QPalette::Shadow)};
}

QImage MapToButtonColours(const QImage& image, const ButtonColours& colours) {
    // rgb() gives full alpha, so replaced pixels stay opaque. The frame colour has no counterpart
    // in the pictures and is not used.
    const std::pair<QRgb, QRgb> map[] = {{kPictureBlack, colours.text.rgb()},
                                         {kPictureDarkGrey, colours.shadow.rgb()},
                                         {kPictureLightGrey, colours.face.rgb()},
                                         {kPictureWhite, colours.highlight.rgb()}};
    return MapColours(image, map);
}

QImage DisabledCopy(const QImage& image, const QColor& shadow, const QColor& face) {
    if (image.isNull())
        return image;
    QImage out =
        image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // A coloured pixel (the blue arrows, a green check mark) would keep the button looking usable:
    // it becomes a grey between the shadow and the face by its own lightness, as disabled icons do.
    const auto mix = [](int from, int to, int weight) { return from + (to - from) * weight / 255; };
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) != 255)
                continue;
            if (pixel == kPictureBlack) {
                line[x] = shadow.rgb();
            } else if (pixel == kPictureLightGrey) {
                line[x] = face.rgb();
            } else if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel)) {
                // With shadow 128 and face 192 in each channel, pure blue has qGray 39 and becomes
                // 128 + 64 * 39 / 255 = 137. Greys other than black and light grey match no branch
                // and stay.
                const int grey = qGray(pixel);
                line[x] = qRgb(mix(shadow.red(), face.red(), grey), mix(shadow.green(), face.green(), grey),
                               mix(shadow.blue(), face.blue(), grey));
            }
        }
    }
    return out;
}

void PaintSplashPanels(QPainter& painter, const QSize& size, int split) {
    QLinearGradient light(0, 0, 0, size.height());
    light.setColorAt(0, QColor(250, 250, 252));
    light.setColorAt(1, QColor(222, 228, 238));
    painter.fillRect(QRect(0, 0, split, size.height()), light);
    // Runs diagonally from the top of the split to the bottom right corner, while the pale panel
    // shades straight down. The two rectangles meet at split without overlapping.
    QLinearGradient dark(split, 0, size.width(), size.height());
    dark.setColorAt(0, QColor(24, 36, 70));
    dark.setColorAt(1, QColor(10, 16, 36));
    painter.fillRect(QRect(split, 0, size.width() - split, size.height()), dark);
}

}  // namespace platform
