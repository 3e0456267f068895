#include "postprocessor/graphics/MswinDevice.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <chrono>
#include <cmath>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "core/WorkerPool.h"
#include "core/draw/FinePicture.h"
#include "vogl/Vogl.h"

namespace {

// The kit polls the buttons; a press and its release that both arrive between two polls would
// leave no trace in the state polled. Each change is kept here in order and handed to the polls one
// at a time, so a quick click is seen once as a press and once as a release.
struct ButtonLatch {
    static constexpr std::size_t kMaxPending = 16;  // eight quick clicks; more are dropped
    std::deque<int> pending;
    int reported = 0;

    void Change(int down) {
        const int last = pending.empty() ? reported : pending.back();
        if (down != last && pending.size() < kMaxPending)
            pending.push_back(down);
    }
    int Poll(int current) {
        if (pending.empty())
            return reported = current;
        reported = pending.front();
        pending.pop_front();
        return reported;
    }
};

struct MswinState {
    MswinWindow* deviceWindow = nullptr;
    MswinWindow* drawingView = nullptr;
    MswinHooks hooks;
    QImage buffer;
    int width = 0;
    int height = 0;
    bool ready = false;
    bool frontMode = true;
    int lineWidth = 1;
    COLORREF background = RGB(255, 255, 255);
    COLORREF current = RGB(0, 0, 0);
    int currentIndex = 0;
    MswinColorTable table{};
    bool fontsExist = false;
    FontDescription smallDescription;
    QFont smallFont;
    QFont largeFont;
    bool largeCurrent = true;
    short charWidth = 0;
    short charHeight = 0;
    int pointerX = 0;
    int pointerY = 0;
    int left = 0, middle = 0, right = 0;
    ButtonLatch leftLatch, middleLatch, rightLatch;
    // Set by the key check: the kit polls the buttons right after it, through the locator. Other
    // locator reads (the pointer's valuators) take no latched change and see the buttons as they are.
    bool buttonPollDue = false;
    int pendingEvent = 0;
    int pendingKey = 0;
    std::unique_ptr<QPainter> painter;
    QColor painterColour;
    bool lastPumpKnown = false;
    std::int64_t lastPump = 0;
    // While MswinDrawOnto runs: the image the runs go to instead of the back buffer, and how device
    // points map onto it.
    QImage* onto = nullptr;
    double ontoSx = 1, ontoOx = 0, ontoSy = 1, ontoOy = 0;
};

std::unique_ptr<MswinState>& stateHolder() {
    static std::unique_ptr<MswinState> s = std::make_unique<MswinState>();
    return s;
}

MswinState& state() { return *stateHolder(); }

std::int64_t Now() {
    MswinState& s = state();
    if (s.hooks.clockMs) {
        return s.hooks.clockMs();
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void EndPainter() { state().painter.reset(); }

QPainter& Painter() {
    MswinState& s = state();
    if (!s.painter) {
        s.painter = std::make_unique<QPainter>(&s.buffer);
        s.painter->setRenderHint(QPainter::Antialiasing, false);
        s.painterColour = QColor();
    }
    return *s.painter;
}

// The pump step that ends a drawing operation: the painter is ended first, so that whatever runs in
// the step (a repaint, a resize, a nested drawing) finds the buffer free.
int DrawingPumpStep() {
    MswinState& s = state();
    const std::int64_t now = Now();
    if (s.lastPumpKnown && now - s.lastPump < kPumpSpacingMs && now >= s.lastPump) {
        return 0;
    }
    s.lastPumpKnown = true;
    s.lastPump = now;
    EndPainter();
    return MswinPumpStep();
}

int ToColumn(double x) { return ClampToPixel(x); }
int ToRow(double y) { return ClampToPixel((state().height - 1) - y); }
// The buffer's y of a polygon's edge at device height y. Qt fills the pixels whose centres a polygon
// holds, its vertices being pixel corners: device pixel row k (y up), row height - 1 - k of the
// buffer, spans the buffer's y from height - 1 - k to height - k, so an edge at device y lies at
// height - y. Taken as a pixel's row (ToRow), a polygon that starts at device 0 would leave the
// buffer's last row out: the background box would never clear it.
int ToEdgeRow(int height, double y) { return ClampToPixel(height - y); }
int ToEdgeRow(double y) { return ToEdgeRow(state().height, y); }

VoglDeviceRecord* Record() { return VoglOpenDevice("mswin"); }

void WriteSizes() {
    if (VoglDeviceRecord* r = Record()) {
        r->sizeX = r->sizeSX = state().width;
        r->sizeY = r->sizeSY = state().height;
    }
}

QFont MakeCourier(const FontDescription& description) {
    FontDescription d = description;
    if (d.faceName == "Courier New" && !QFontDatabase::hasFamily(QStringLiteral("Courier New"))) {
        d.faceName = "DejaVu Sans Mono";
    }
    QFont font = MakeFont(d);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

void MeasureFont() {
    MswinState& s = state();
    if (!s.fontsExist) {
        return;
    }
    const QFontMetrics metrics(s.largeCurrent ? s.largeFont : s.smallFont);
    s.charWidth = static_cast<short>(metrics.averageCharWidth());
    s.charHeight = static_cast<short>(metrics.height());
    if (VoglDeviceRecord* r = Record()) {
        r->hwWidth = s.charWidth;
        r->hwHeight = s.charHeight;
    }
}

// The device rectangle an operation touched, one pixel larger each way, shown in front mode.
void Show(PixelRect rect) {
    MswinState& s = state();
    if (!s.frontMode) {
        return;
    }
    const PixelRect whole{0, 0, s.width, s.height};
    rect = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, whole.right),
            std::min(rect.bottom, whole.bottom)};
    if (rect.IsEmpty()) {
        return;
    }
    if (MswinWindow* target = s.drawingView ? s.drawingView : s.deviceWindow) {
        target->RequestRepaint(rect);
    }
}

// Cuts the segment to the buffer grown by a margin wider than any pen (Liang-Barsky). Qt's rasteriser
// leaves out lines whose end points lie very far off the image, which clamped far points do.
bool ClipToBuffer(double& x0, double& y0, double& x1, double& y1, int width, int height) {
    const double margin = 8 + state().lineWidth;
    const double lo[2] = {-margin, -margin};
    const double hi[2] = {width - 1 + margin, height - 1 + margin};
    const double p0[2] = {x0, y0};
    const double d[2] = {x1 - x0, y1 - y0};
    double t0 = 0, t1 = 1;
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (p0[axis] < lo[axis] || p0[axis] > hi[axis]) {
                return false;
            }
            continue;
        }
        double ta = (lo[axis] - p0[axis]) / d[axis];
        double tb = (hi[axis] - p0[axis]) / d[axis];
        if (ta > tb) {
            std::swap(ta, tb);
        }
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) {
            return false;
        }
    }
    x1 = p0[0] + t1 * d[0];
    y1 = p0[1] + t1 * d[1];
    x0 = p0[0] + t0 * d[0];
    y0 = p0[1] + t0 * d[1];
    return true;
}

void UsePenColour(QPainter& painter) {
    MswinState& s = state();
    const COLORREF line = s.currentIndex == 0 ? s.table[MswinContrastColour(s.table[16])] : s.current;
    const QColor colour = ToQColor(line);
    QPen pen(colour);
    pen.setWidth(s.lineWidth <= 1 ? 0 : s.lineWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    s.painterColour = QColor();
}

void UseBrushColour(QPainter& painter) {
    MswinState& s = state();
    const QColor colour = ToQColor(s.current);
    if (s.painterColour != colour) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        s.painterColour = colour;
    }
}

void DrawText(const std::string& text) {
    MswinState& s = state();
    const VoglDeviceRecord* r = Record();
    const int x = r ? ToColumn(r->cpVx) : 0;
    const int y = r ? ToRow(r->cpVy) : 0;
    QPainter& painter = Painter();
    const QFont& font = s.largeCurrent ? s.largeFont : s.smallFont;
    painter.setFont(font);
    painter.setPen(ToQColor(s.current));
    s.painterColour = QColor();
    const QFontMetrics metrics(font);
    const QString qtext = QString::fromUtf8(text.c_str());
    painter.drawText(QPoint(x, y + metrics.ascent()), qtext);
    const long width = static_cast<long>(metrics.horizontalAdvance(qtext));
    Show({x - 1, y - 1, ClampToPixel(double(x) + width + 1), ClampToPixel(double(y) + metrics.height() + 1)});
}

// --- Runs of lines and polygons ----------------------------------------------------------------------
//
// A run is drawn in three steps, each shared among threads. First the chunks whose box reaches the
// buffer are turned into pixels as MswinDraw and MswinFill turn their items, blocks of chunks at a
// time; polygons that cannot cover a pixel centre (all vertices on one row or one column of pixels)
// or lie off the buffer are left out, as their fill draws nothing. Then the blocks, in order, are
// shared out among transparent layers of the buffer's size, each painted by one thread in the items'
// own opaque colours (on a whole layer nothing is clipped but at the buffer's edges, as on the buffer
// itself, so each item covers the pixels it covers there). Last, each pixel takes its colour from the
// last layer that painted it, where the last of the items that painted it left its colour. So the
// picture is the one the items drawn one by one give, on any number of threads.

constexpr int kChunksPerBlock = 16;

struct RunPiece {
    bool line = false;
    QRgb colour = 0;
    int n = 0;
    std::size_t first = 0;  // into the block's points
};

// What one block of chunks gives, and the rectangle it touched (front mode shows it).
struct RunBlock {
    std::vector<RunPiece> pieces;
    std::vector<QPoint> points;
    PixelRect touched{kPixelLimit, kPixelLimit, -kPixelLimit, -kPixelLimit};
};

struct RunLayer {
    QImage pixels;  // transparent where no item painted
};

// The threads' layers of the runs drawn onto images, kept for the next picture of that size: a scene
// draws pictures of two sizes (the fine one and one of the view's own pixels) at each change.
std::array<std::vector<RunLayer>, 2>& OntoLayerSets() {
    static std::array<std::vector<RunLayer>, 2> sets;
    return sets;
}

// The set of layers of that size; else an empty set, else the one used less lately, which is drawn
// over at the new size. The set returned is the first from then on.
std::vector<RunLayer>& OntoLayers(QSize size) {
    auto& sets = OntoLayerSets();
    const auto holds = [size](const std::vector<RunLayer>& set) {
        return !set.empty() && set.front().pixels.size() == size;
    };
    if (!holds(sets[0]) && (holds(sets[1]) || !sets[0].empty()))
        std::swap(sets[0], sets[1]);
    return sets[0];
}

void ReleaseOntoLayers() {
    for (std::vector<RunLayer>& set : OntoLayerSets()) set.clear();
}

struct RunPixels : VoglRunSink {
    RunBlock* block = nullptr;
    const std::array<QRgb, 256>* table = nullptr;
    QRgb lineColourOfBlack = 0;
    int width = 0, height = 0;
    // Device points taken onto another image (MswinDrawOnto): x * sx + ox, y * sy + oy.
    bool mapped = false;
    double sx = 1, ox = 0, sy = 1, oy = 0;
    std::vector<QPoint> scratch;

    int Column(double x) const { return ToColumn(mapped ? x * sx + ox : x); }
    // ToRow with the height at hand.
    int Row(double y) const { return ClampToPixel((height - 1) - (mapped ? y * sy + oy : y)); }
    // ToEdgeRow with the height at hand.
    int EdgeRow(double y) const { return ToEdgeRow(height, mapped ? y * sy + oy : y); }
    void Touch(int left, int top, int right, int bottom) {
        PixelRect& t = block->touched;
        t = {std::min(t.left, left), std::min(t.top, top), std::max(t.right, right),
             std::max(t.bottom, bottom)};
    }
    void Place(bool line, QRgb colour, const QPoint* points, int n) {
        block->pieces.push_back({line, colour, n, block->points.size()});
        block->points.insert(block->points.end(), points, points + n);
    }
    void Item(const VoglRunItem& item) override {
        if (item.line)
            Segments(item);
        else
            Polygon(item);
    }
    void Polygon(const VoglRunItem& item) {
        scratch.resize(static_cast<std::size_t>(item.n));
        int left = kPixelLimit, right = -kPixelLimit, top = kPixelLimit, bottom = -kPixelLimit;
        for (int i = 0; i < item.n; ++i) {
            const int x = Column(item.xs[i]), y = EdgeRow(item.ys[i]);
            scratch[static_cast<std::size_t>(i)] = QPoint(x, y);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        Touch(left - 1, top - 1, right + 2, bottom + 2);
        if (left == right || top == bottom || right < 0 || bottom < 0 || left >= width || top >= height)
            return;
        Place(false, (*table)[static_cast<std::size_t>(item.colour & 0xFF)], scratch.data(), item.n);
    }
    void Segments(const VoglRunItem& item) {
        const QRgb colour =
            item.colour == 0 ? lineColourOfBlack : (*table)[static_cast<std::size_t>(item.colour & 0xFF)];
        for (int i = 1; i < item.n; ++i) {
            const int x0 = Column(item.xs[i - 1]), y0 = Row(item.ys[i - 1]);
            const int x1 = Column(item.xs[i]), y1 = Row(item.ys[i]);
            Touch(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
            double cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
            if (!ClipToBuffer(cx0, cy0, cx1, cy1, width, height))
                continue;
            const QPoint ends[2] = {
                QPoint(static_cast<int>(std::round(cx0)), static_cast<int>(std::round(cy0))),
                QPoint(static_cast<int>(std::round(cx1)), static_cast<int>(std::round(cy1)))};
            Place(true, colour, ends, 2);
        }
    }
};

// Paints blocks first to last - 1 into the layer, the pen or brush changed only with the colour.
void PaintLayer(RunLayer& layer, const std::vector<RunBlock>& blocks, std::size_t first, std::size_t last,
                int lineWidth) {
    layer.pixels.fill(Qt::transparent);
    // Taken before the painter: its pixels are the painter's, and it paints straight into them.
    QRgb* dots = reinterpret_cast<QRgb*>(layer.pixels.bits());
    const qsizetype dotsPerLine = layer.pixels.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const bool dot = lineWidth <= 1;
    QPainter painter(&layer.pixels);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen;
    pen.setWidth(lineWidth <= 1 ? 0 : lineWidth);
    bool penSet = false, brushSet = false;
    QRgb current = 0;
    for (std::size_t b = first; b < last; ++b) {
        const RunBlock& block = blocks[b];
        for (const RunPiece& piece : block.pieces) {
            const QPoint* points = block.points.data() + piece.first;
            if (piece.line) {
                if (!penSet || current != piece.colour) {
                    pen.setColor(QColor::fromRgb(piece.colour));
                    painter.setPen(pen);
                    painter.setBrush(Qt::NoBrush);
                    penSet = true, brushSet = false, current = piece.colour;
                }
                // A line of no length covers its one pixel (Qt's cosmetic line does the same).
                if (dot && points[0] == points[1] && layer.pixels.rect().contains(points[0]))
                    dots[points[0].y() * dotsPerLine + points[0].x()] = piece.colour | 0xFF000000;
                else
                    painter.drawLine(QPointF(points[0]), QPointF(points[1]));
            } else {
                if (!brushSet || current != piece.colour) {
                    painter.setPen(Qt::NoPen);
                    painter.setBrush(QColor::fromRgb(piece.colour));
                    brushSet = true, penSet = false, current = piece.colour;
                }
                painter.drawPolygon(points, piece.n, Qt::WindingFill);
            }
        }
    }
}

// Rows first to last - 1 of the buffer take the colour of the last layer that painted each pixel.
void MergeLayers(uchar* bits, qsizetype bytesPerLine, int width, const std::vector<RunLayer>& layers,
                 std::size_t count, int first, int last) {
    for (int y = first; y < last; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
        for (std::size_t j = 0; j < count; ++j) {
            const QRgb* painted = reinterpret_cast<const QRgb*>(layers[j].pixels.constScanLine(y));
            for (int x = 0; x < width; ++x)
                if (qAlpha(painted[x]) != 0)
                    row[x] = painted[x];
        }
    }
}

// Draws the run onto image (width x height), as MswinDrawRun draws it onto the back buffer; the
// device points are mapped onto the image's as MswinDrawOnto asked when `mapped`. Gives the
// rectangle touched (left > right when no chunk reached the image).
PixelRect DrawRunOnto(const VoglRun& run, QImage& image, int width, int height, bool mapped,
                      std::vector<RunLayer>& layers) {
    MswinState& s = state();
    const auto mapX = [&](double x) { return mapped ? x * s.ontoSx + s.ontoOx : x; };
    const auto mapY = [&](double y) { return mapped ? y * s.ontoSy + s.ontoOy : y; };
    // The chunks that reach the image (lines up to the clipping margin beside it), with the colour
    // in force before each.
    const double margin = 16 + s.lineWidth;
    std::vector<std::pair<int, int>> shown;
    int colour = run.StartColour();
    for (int c = 0; c < run.ChunkCount(); ++c) {
        double box[4];
        if (run.ChunkBox(c, box)) {
            const double x0 = mapX(box[0]), x1 = mapX(box[2]), y0 = mapY(box[1]), y1 = mapY(box[3]);
            if (std::max(x0, x1) >= -margin && std::max(y0, y1) >= -margin &&
                std::min(x0, x1) <= width - 1 + margin && std::min(y0, y1) <= height - 1 + margin)
                shown.emplace_back(c, colour);
        }
        colour = run.ColourAfter(c, colour);
    }
    const std::size_t blockCount = (shown.size() + kChunksPerBlock - 1) / kChunksPerBlock;
    std::vector<RunBlock> blocks(blockCount);
    std::array<QRgb, 256> rgb;
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = ToQColor(s.table[i]).rgb();
    const QRgb black = rgb[static_cast<std::size_t>(MswinContrastColour(s.table[16]))];
    workers::ForEachBlock(static_cast<int>(blockCount), blockCount > 1, [&](int b) {
        RunPixels pixels;
        pixels.block = &blocks[static_cast<std::size_t>(b)];
        pixels.table = &rgb;
        pixels.lineColourOfBlack = black;
        pixels.width = width;
        pixels.height = height;
        if (mapped) {
            pixels.mapped = true;
            pixels.sx = s.ontoSx, pixels.ox = s.ontoOx, pixels.sy = s.ontoSy, pixels.oy = s.ontoOy;
        }
        const std::size_t first = static_cast<std::size_t>(b) * kChunksPerBlock;
        const std::size_t last = std::min(shown.size(), first + kChunksPerBlock);
        for (std::size_t k = first; k < last; ++k) run.Items(shown[k].first, shown[k].second, pixels);
    });
    std::size_t items = 0;
    PixelRect touched{kPixelLimit, kPixelLimit, -kPixelLimit, -kPixelLimit};
    for (const RunBlock& block : blocks) {
        items += block.pieces.size();
        touched = {std::min(touched.left, block.touched.left), std::min(touched.top, block.touched.top),
                   std::max(touched.right, block.touched.right),
                   std::max(touched.bottom, block.touched.bottom)};
    }
    if (items > 0) {
        // Layers of whole blocks in order, about as many as the threads, none of them empty.
        std::vector<std::size_t> bounds{0};
        const std::size_t wanted = std::max<std::size_t>(static_cast<std::size_t>(workers::ThreadCount()), 1);
        const std::size_t share = std::max<std::size_t>(1, (items + wanted - 1) / wanted);
        std::size_t held = 0;
        for (std::size_t b = 0; b < blockCount; ++b) {
            if (held > 0 && held + blocks[b].pieces.size() > share) {
                bounds.push_back(b);
                held = 0;
            }
            held += blocks[b].pieces.size();
        }
        bounds.push_back(blockCount);
        const std::size_t layerCount = bounds.size() - 1;
        if (layers.size() < layerCount)
            layers.resize(layerCount);
        for (std::size_t j = 0; j < layerCount; ++j)
            if (layers[j].pixels.size() != image.size())
                layers[j].pixels = QImage(image.size(), QImage::Format_ARGB32_Premultiplied);
        workers::ForEachBlock(static_cast<int>(layerCount), layerCount > 1, [&](int j) {
            const auto k = static_cast<std::size_t>(j);
            PaintLayer(layers[k], blocks, bounds[k], bounds[k + 1], s.lineWidth);
        });
        constexpr int kRowsPerBlock = 16;
        const int rowBlocks = (height + kRowsPerBlock - 1) / kRowsPerBlock;
        // Taken once: the threads only write through it. An image drawn onto may have a painter open
        // on it, from which bits() would detach it.
        uchar* bits = mapped ? const_cast<uchar*>(image.constBits()) : image.bits();
        const qsizetype bytesPerLine = image.bytesPerLine();
        workers::ForEachBlock(rowBlocks, true, [&](int r) {
            MergeLayers(bits, bytesPerLine, width, layers, layerCount, r * kRowsPerBlock,
                        std::min(height, (r + 1) * kRowsPerBlock));
        });
    }
    if (blockCount == 0)
        touched = {0, 0, -1, -1};
    return touched;
}

}  // namespace

// --- Table and hooks -------------------------------------------------------------------------------

const VoglDevice& MswinDevice() {
    static const VoglDevice device = [] {
        VoglDevice d;
        d.name = "mswin";
        d.largeFontName = "large";
        d.smallFontName = "small";
        d.backBuffer = MswinBackBuffer;
        d.character = MswinChar;
        d.checkKey = MswinCheckKey;
        d.clear = MswinClear;
        d.color = MswinColor;
        d.draw = MswinDraw;
        d.exit = MswinExit;
        d.fill = MswinFill;
        d.font = MswinFont;
        d.frontBuffer = MswinFrontBuffer;
        d.getKey = MswinGetKey;
        d.init = MswinInit;
        d.locator = MswinLocator;
        d.mapColor = MswinMapColor;
        d.setLineStyle = MswinSetLineStyle;
        d.setLineWidth = MswinSetLineWidth;
        d.string = MswinString;
        d.swapBuffers = MswinSwapBuffers;
        d.sync = MswinSync;
        d.fillPolygons = MswinFillPolygons;
        d.drawRun = MswinDrawRun;
        return d;
    }();
    return device;
}

void MswinRegister() { VoglRegisterDevice(MswinDevice()); }

void MswinSetHooks(MswinHooks hooks) { state().hooks = std::move(hooks); }

// --- Device entries --------------------------------------------------------------------------------

int MswinBackBuffer() {
    state().frontMode = false;
    DrawingPumpStep();
    return 1;
}

int MswinChar(int code) {
    if (!state().ready) {
        return 1;
    }
    DrawText(std::string(1, static_cast<char>(code)));
    DrawingPumpStep();
    return 0;
}

int MswinCheckKey() {
    MswinState& s = state();
    EndPainter();
    if (s.hooks.pumpPending) {
        s.hooks.pumpPending();
    }
    s.buttonPollDue = true;
    if (s.pendingEvent != 0) {
        return std::exchange(s.pendingEvent, 0);
    }
    return s.pendingKey & 0xFF;
}

int MswinClear() {
    MswinState& s = state();
    if (!s.ready) {
        return 1;
    }
    if (!s.buffer.isNull()) {
        Painter().fillRect(0, 0, s.width, s.height, ToQColor(s.background));
    }
    Show({0, 0, s.width, s.height});
    DrawingPumpStep();
    return 0;
}

int MswinColor(int index) {
    if (index >= 0 && index <= 255) {
        state().current = state().table[index];
        state().currentIndex = index;
    }
    return 0;
}

int MswinDraw(double x, double y) {
    MswinState& s = state();
    if (!s.ready) {
        return 1;
    }
    const VoglDeviceRecord* r = Record();
    const int x0 = ToColumn(r ? r->cpVx : 0), y0 = ToRow(r ? r->cpVy : 0);
    const int x1 = ToColumn(x), y1 = ToRow(y);
    if (!s.buffer.isNull()) {
        double cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
        if (ClipToBuffer(cx0, cy0, cx1, cy1, s.width, s.height)) {
            QPainter& painter = Painter();
            UsePenColour(painter);
            painter.drawLine(QPointF(std::round(cx0), std::round(cy0)),
                             QPointF(std::round(cx1), std::round(cy1)));
        }
    }
    Show({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1});
    DrawingPumpStep();
    return 0;
}

int MswinExit() { return 1; }

int MswinFill(int n, const double* xs, const double* ys) {
    MswinState& s = state();
    if (!s.ready) {
        return 1;
    }
    if (n > 0 && !s.buffer.isNull()) {
        // Any number of vertices: the polygon is drawn whole.
        // Reused: the polygon is drawn before the pump step, so a nested drawing may take it over.
        static QPolygon polygon;
        polygon.resize(n);
        int left = kPixelLimit, right = -kPixelLimit, top = kPixelLimit, bottom = -kPixelLimit;
        for (int i = 0; i < n; ++i) {
            const int x = ToColumn(xs[i]), y = ToEdgeRow(ys[i]);
            polygon.setPoint(i, x, y);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        QPainter& painter = Painter();
        UseBrushColour(painter);
        painter.drawPolygon(polygon, Qt::WindingFill);
        Show({left - 1, top - 1, right + 2, bottom + 2});
    }
    DrawingPumpStep();
    return 0;
}

int MswinFillPolygons(int count, const int* sizes, const int* colours, const double* xs, const double* ys) {
    MswinState& s = state();
    if (count > 0) {
        MswinColor(colours[count - 1]);
    }
    if (!s.ready) {
        return 1;
    }
    if (count > 0 && !s.buffer.isNull()) {
        // Reused: the polygons are drawn before the pump step, so a nested drawing may take it over.
        static std::vector<QPoint> points;
        int left = kPixelLimit, right = -kPixelLimit, top = kPixelLimit, bottom = -kPixelLimit;
        QPainter& painter = Painter();
        int colour = -1;
        for (int k = 0; k < count; ++k) {
            if (colours[k] != colour) {
                colour = colours[k];
                MswinColor(colour);
                UseBrushColour(painter);
            }
            const int n = sizes[k];
            points.resize(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                const int x = ToColumn(xs[i]), y = ToEdgeRow(ys[i]);
                points[static_cast<std::size_t>(i)] = QPoint(x, y);
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (n > 0) {
                painter.drawPolygon(points.data(), n, Qt::WindingFill);
            }
            xs += n;
            ys += n;
        }
        Show({left - 1, top - 1, right + 2, bottom + 2});
    }
    DrawingPumpStep();
    return 0;
}

int MswinDrawRun(const VoglRun& run) {
    MswinState& s = state();
    if (!s.ready) {
        return 1;
    }
    if (s.onto) {
        // Onto an image of its own, which nothing shows yet: no rectangle is shown and no message
        // pumped, so nothing can draw or show the back buffer in between.
        DrawRunOnto(run, *s.onto, s.onto->width(), s.onto->height(), true, OntoLayers(s.onto->size()));
        return 0;
    }
    if (!s.buffer.isNull()) {
        EndPainter();
        static std::vector<RunLayer> layers;
        const PixelRect touched = DrawRunOnto(run, s.buffer, s.width, s.height, false, layers);
        if (touched.left <= touched.right)
            Show(touched);
    }
    DrawingPumpStep();
    return 0;
}

void MswinDrawOnto(QImage& image, double sx, double ox, double sy, double oy,
                   const std::function<void()>& draw) {
    MswinState& s = state();
    if (image.format() != QImage::Format_ARGB32_Premultiplied || image.isNull()) {
        return;
    }
    EndPainter();
    QImage* const outer = std::exchange(s.onto, &image);
    const double saved[4] = {s.ontoSx, s.ontoOx, s.ontoSy, s.ontoOy};
    s.ontoSx = sx, s.ontoOx = ox, s.ontoSy = sy, s.ontoOy = oy;
    draw();
    s.onto = outer;
    s.ontoSx = saved[0], s.ontoOx = saved[1], s.ontoSy = saved[2], s.ontoOy = saved[3];
}

bool MswinDrawsOnto() {
    const MswinState& s = state();
    return s.ready && !s.buffer.isNull() && s.lineWidth <= 1 && !s.onto &&
           VoglCurrentDevice().dev.drawRun == &MswinDrawRun;
}

void MswinShowFinePicture(const CFinePicture& picture, const finepicture::LinearMap& view) {
    MswinState& s = state();
    if (!s.ready || s.buffer.isNull()) {
        return;
    }
    picture.Show(Painter(), view, QRect(0, 0, s.width, s.height));
    Show({0, 0, s.width, s.height});
}

int MswinFont(const char* name) {
    MswinState& s = state();
    if (!name) {
        return 0;
    }
    const std::string n = name;
    if (n == "small") {
        s.largeCurrent = false;
    } else if (n == "large") {
        s.largeCurrent = true;
    }
    MeasureFont();
    if (s.ready) {
        DrawingPumpStep();
    }
    return 1;
}

int MswinFrontBuffer() {
    state().frontMode = true;
    DrawingPumpStep();
    return 0;
}

int MswinGetKey() { return DrawingPumpStep(); }

int MswinInit() {
    MswinState& s = state();
    s.table.fill(RGB(0, 0, 0));
    static constexpr COLORREF kFirstColours[8] = {RGB(0, 0, 0),     RGB(255, 0, 0),    RGB(0, 255, 0),
                                                  RGB(255, 255, 0), RGB(0, 0, 255),    RGB(255, 0, 255),
                                                  RGB(0, 255, 255), RGB(255, 255, 255)};
    std::copy(std::begin(kFirstColours), std::end(kFirstColours), s.table.begin());
    s.table[16] = s.background;
    if (VoglDeviceRecord* r = Record()) {
        r->depth = 24;
        r->clipOff = true;
    }
    WriteSizes();
    MeasureFont();
    s.ready = true;
    DrawingPumpStep();
    return 1;
}

int MswinLocator(int* x, int* y) {
    MswinState& s = state();
    DrawingPumpStep();
    *x = s.pointerX;
    *y = (s.height - 1) - s.pointerY;
    if (!std::exchange(s.buttonPollDue, false))
        return s.left + 2 * s.right + 4 * s.middle;
    const int left = s.leftLatch.Poll(s.left);
    const int right = s.rightLatch.Poll(s.right);
    const int middle = s.middleLatch.Poll(s.middle);
    return left + 2 * right + 4 * middle;
}

int MswinMapColor(int index, int red, int green, int blue) {
    MswinState& s = state();
    if (index < 0 || index > 255) {
        return -1;
    }
    s.table[index] = index == 16 ? s.background : RGB(red, green, blue);
    DrawingPumpStep();
    return 0;
}

void MswinSetLineStyle(int) {}

void MswinSetLineWidth(int width) { state().lineWidth = std::clamp(width, 1, 100); }

int MswinString(const char* text) {
    if (!state().ready) {
        return 1;
    }
    if (text && *text && state().fontsExist && !state().buffer.isNull()) {
        DrawText(text);
    }
    DrawingPumpStep();
    return 0;
}

int MswinSwapBuffers() {
    MswinState& s = state();
    if (!s.ready) {
        return 1;
    }
    EndPainter();
    if (MswinWindow* target = s.drawingView ? s.drawingView : s.deviceWindow) {
        target->RequestRepaint({0, 0, s.width, s.height});
    }
    s.lastPumpKnown = false;  // the swap always pumps: the finished picture must show
    DrawingPumpStep();
    return 0;
}

int MswinSync() { return -1; }

// --- Program side ----------------------------------------------------------------------------------

int MswinAttachWindow(MswinWindow* view) {
    MswinState& s = state();
    if (!view) {
        return 0;
    }
    EndPainter();
    s.deviceWindow = view;
    s.drawingView = view;
    const PixelRect client = view->ClientRect();
    s.width = std::max(client.Width(), 1);
    s.height = std::max(client.Height(), 1);
    s.buffer = QImage(s.width, s.height, QImage::Format_RGB32);
    s.buffer.fill(ToQColor(s.background));
    WriteSizes();
    s.smallDescription = FontDescription{};
    s.smallDescription.faceName = "Courier New";
    s.smallDescription.height = kSmallFontCell;
    FontDescription large = s.smallDescription;
    large.height = kLargeFontCell;
    s.smallFont = MakeCourier(s.smallDescription);
    s.largeFont = MakeCourier(large);
    s.fontsExist = true;
    s.ready = true;
    MswinFont("large");
    return 1;
}

int MswinSetWindow(MswinWindow* window) {
    if (!window) {
        return 0;
    }
    state().deviceWindow = window;
    return 1;
}

void MswinRunProgram(const std::string& commandLine) {
    if (state().hooks.runProgram) {
        state().hooks.runProgram(commandLine);
    }
}

int MswinPumpStep() {
    EndPainter();
    return state().hooks.pumpStep ? state().hooks.pumpStep() : 0;
}

void MswinResize(MswinWindow* view, int width, int height) {
    MswinState& s = state();
    if (!s.ready || (view && view->IsMinimized()) || !s.deviceWindow) {
        return;
    }
    const PixelRect client = s.deviceWindow->ClientRect();
    if (client.Width() == 0 && client.Height() == 0) {
        return;
    }
    if (width == 0 && height == 0) {
        width = client.Width();
        height = client.Height();
    }
    EndPainter();
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    s.buffer = QImage(s.width, s.height, QImage::Format_RGB32);
    s.buffer.fill(ToQColor(s.background));
    WriteSizes();
    s.pendingEvent = REDRAW;
}

void MswinRelease() {
    MswinState& s = state();
    EndPainter();
    ReleaseOntoLayers();
    s.buffer = QImage();
    s.smallFont = QFont();
    s.largeFont = QFont();
    s.fontsExist = false;
    s.ready = false;
}

void MswinCopyToDC(CDrawContext& dc) {
    MswinState& s = state();
    if (s.buffer.isNull() || !s.ready) {
        return;
    }
    EndPainter();
    dc.BitBlt(0, 0, s.buffer.width(), s.buffer.height(), s.buffer, 0, 0, SRCCOPY);
}

const MswinColorTable& MswinGetPalette() { return state().table; }

const MswinColorTable& MswinGetColorTable() { return state().table; }

void MswinSetBackground(COLORREF background) {
    MswinState& s = state();
    s.background = background;
    s.table[16] = background;
    s.pendingEvent = REDRAW;
}

int MswinContrastColour(COLORREF background) {
    constexpr int kBlack = 0, kWhite = 7;
    // Relative luminance (sRGB) and the contrast ratios (L1 + 0.05) / (L2 + 0.05) against black and white.
    auto linear = [](int part) {
        const double v = part / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * linear(GetRValue(background)) + 0.7152 * linear(GetGValue(background)) +
                     0.0722 * linear(GetBValue(background));
    const double onBlack = (l + 0.05) / 0.05;
    const double onWhite = 1.05 / (l + 0.05);
    return onBlack >= onWhite ? kBlack : kWhite;
}

QFont MswinDeviceFont(bool large) {
    const MswinState& s = state();
    if (!s.fontsExist)
        return QFont();
    return large ? s.largeFont : s.smallFont;
}

bool MswinGetSmallFont(FontDescription& description) {
    if (!state().fontsExist) {
        return false;
    }
    description = state().smallDescription;
    return true;
}

bool MswinSetSmallFont(const FontDescription& description) {
    MswinState& s = state();
    if (description.faceName.empty()) {
        return false;
    }
    s.smallDescription = description;
    s.smallFont = MakeCourier(description);
    s.fontsExist = true;
    MeasureFont();
    s.pendingEvent = REDRAW;
    return true;
}

void MswinError(const char* text) {
    MswinState& s = state();
    if (s.deviceWindow) {
        s.deviceWindow->PostGraphicsError(text ? text : "");
    }
    MswinPumpStep();
}

const QImage& MswinBackBufferImage() {
    EndPainter();
    return state().buffer;
}

// --- Input feeders ---------------------------------------------------------------------------------

void MswinMouseMove(int x, int y) {
    state().pointerX = x;
    state().pointerY = y;
}
void MswinLeftDown() { state().leftLatch.Change(state().left = 1); }
void MswinLeftUp() { state().leftLatch.Change(state().left = 0); }
void MswinMiddleDown() { state().middleLatch.Change(state().middle = 1); }
void MswinMiddleUp() { state().middleLatch.Change(state().middle = 0); }
void MswinRightDown() { state().rightLatch.Change(state().right = 1); }
void MswinRightUp() { state().rightLatch.Change(state().right = 0); }
void MswinKeyChar(int code) { state().pendingKey = code & 0xFF; }

void MswinKeyUp(int virtualKey) {
    switch (virtualKey) {
        case 16:   // Shift
        case 17:   // Control
        case 18:   // Alt
        case 20:   // Caps Lock
        case 144:  // Num Lock
            return;
        default:
            state().pendingKey = 0;
    }
}

void MswinResetForTests() {
    EndPainter();
    ReleaseOntoLayers();
    stateHolder() = std::make_unique<MswinState>();
}
