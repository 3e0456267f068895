#include "core/draw/BandPainting.h"

#include <QImage>
#include <algorithm>
#include <cstring>

#include "core/WorkerPool.h"

namespace banddraw {

namespace {

// Bands of at least this many rows, and at most this many bands: enough blocks for the threads to
// share the work evenly, few enough that an item across a band edge is seldom drawn twice.
constexpr int kLeastBandRows = 16;
constexpr int kMostBands = 32;
// Below this much work the threads' waking costs more than it saves.
constexpr long long kLeastSharedWork = 20000;

QImage* TargetImage(QPainter& painter) {
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage*>(device);
}

bool Shareable(const QImage& image) {
    const QImage::Format format = image.format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// The layer of the thread running a band: kept between paints, so that only its rows are cleared.
QImage& LayerOfThisThread(const QSize& size) {
    thread_local QImage layer;
    if (layer.size() != size)
        layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
    return layer;
}

}  // namespace

int BandCount(int height) { return std::clamp(height / kLeastBandRows, 1, kMostBands); }

void BandRows(int height, int band, int& top, int& bottom) {
    const int bands = BandCount(height);
    top = static_cast<int>(static_cast<long long>(height) * band / bands);
    bottom = static_cast<int>(static_cast<long long>(height) * (band + 1) / bands);
}

std::vector<std::vector<int>> ItemsOfBands(int height, const std::vector<int>& first,
                                           const std::vector<int>& last) {
    const int bands = BandCount(height);
    std::vector<std::vector<int>> items(static_cast<size_t>(bands));
    if (height < 1)
        return items;
    // The band of every row, looked up rather than worked out per item.
    std::vector<int> bandOfRow(static_cast<size_t>(height));
    for (int b = 0; b < bands; ++b) {
        int top = 0, bottom = 0;
        BandRows(height, b, top, bottom);
        for (int y = top; y < bottom; ++y) bandOfRow[static_cast<size_t>(y)] = b;
    }
    auto bin = [&](size_t from, size_t to, std::vector<std::vector<int>>& into) {
        for (size_t k = from; k < to; ++k) {
            if (last[k] < first[k] || last[k] < 0 || first[k] >= height)
                continue;
            const int b0 = bandOfRow[static_cast<size_t>(std::max(first[k], 0))];
            const int b1 = bandOfRow[static_cast<size_t>(std::min(last[k], height - 1))];
            for (int b = b0; b <= b1; ++b) into[static_cast<size_t>(b)].push_back(static_cast<int>(k));
        }
    };
    // A large mesh's items are binned in runs of a fixed length (never of the thread count) on the
    // core's threads, and each band's lists joined in the runs' order: the lists of one pass.
    constexpr size_t kRun = 32768;
    const size_t count = first.size();
    const size_t runs = (count + kRun - 1) / kRun;
    if (runs <= 1) {
        bin(0, count, items);
        return items;
    }
    std::vector<std::vector<std::vector<int>>> ofRuns(runs, std::vector<std::vector<int>>(items.size()));
    workers::ForEachBlock(static_cast<int>(runs), true, [&](int r) {
        const size_t from = static_cast<size_t>(r) * kRun;
        bin(from, std::min(count, from + kRun), ofRuns[static_cast<size_t>(r)]);
    });
    workers::ForEachBlock(bands, true, [&](int b) {
        std::vector<int>& band = items[static_cast<size_t>(b)];
        size_t total = 0;
        for (const auto& run : ofRuns) total += run[static_cast<size_t>(b)].size();
        band.reserve(total);
        for (const auto& run : ofRuns)
            band.insert(band.end(), run[static_cast<size_t>(b)].begin(), run[static_cast<size_t>(b)].end());
    });
    return items;
}

bool CanDrawInBands(QPainter& painter) {
    const QImage* image = TargetImage(painter);
    return image && !image->isNull() && Shareable(*image) && image->devicePixelRatio() == 1.0 &&
           painter.combinedTransform().type() == QTransform::TxNone &&
           !painter.testRenderHint(QPainter::Antialiasing) &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void DrawInBands(QPainter& painter, long long work,
                 const std::function<void(QPainter& layer, int band, int top, int bottom)>& draw) {
    QImage* target = TargetImage(painter);
    if (!target || target->isNull())
        return;
    const int height = target->height(), width = target->width();
    const int bands = BandCount(height);
    const bool clipped = painter.hasClipping();
    const QRegion clip = clipped ? painter.clipRegion() : QRegion();
    const QPainter::RenderHints hints = painter.renderHints();
    // The rows the painter itself paints on: written band by band, each by one thread.
    uchar* pixels = const_cast<uchar*>(target->constBits());
    const qsizetype bytesPerLine = target->bytesPerLine();
    const QSize size = target->size();
    workers::ForEachBlock(bands, work >= kLeastSharedWork, [&](int band) {
        int top = 0, bottom = 0;
        BandRows(height, band, top, bottom);
        if (top >= bottom)
            return;
        QImage& layer = LayerOfThisThread(size);
        const qsizetype rowBytes = static_cast<qsizetype>(width) * 4;
        for (int y = top; y < bottom; ++y) std::memset(layer.scanLine(y), 0, static_cast<size_t>(rowBytes));
        {
            QPainter p(&layer);
            p.setRenderHints(hints);
            if (clipped)
                p.setClipRegion(clip);
            draw(p, band, top, bottom);
        }
        for (int y = top; y < bottom; ++y) {
            const auto* from = reinterpret_cast<const quint32*>(layer.constScanLine(y));
            auto* to = reinterpret_cast<quint32*>(pixels + bytesPerLine * y);
            for (int x = 0; x < width; ++x)
                if (from[x] >> 24 != 0)
                    to[x] = from[x];
        }
    });
}

CLayerPixels::CLayerPixels(QPainter& layer, const QColor& colour) {
    QImage* image = TargetImage(layer);
    if (!image || image->format() != QImage::Format_ARGB32_Premultiplied || colour.alpha() != 255 ||
        layer.combinedTransform().type() != QTransform::TxNone)
        return;
    QRect area = image->rect();
    if (layer.hasClipping()) {
        const QRegion clip = layer.clipRegion();
        if (clip.rectCount() != 1)
            return;
        area &= clip.boundingRect();
    }
    // The pixels the painter itself paints on.
    m_pixels = const_cast<uchar*>(image->constBits());
    m_bytesPerLine = image->bytesPerLine();
    m_left = area.left();
    m_top = area.top();
    m_right = area.right() + 1;
    m_bottom = area.bottom() + 1;
    m_value = colour.rgba();
}

}  // namespace banddraw
