/*
 * Draws lines, shapes, text and images on a QPainter with a drawing model in which pen, brush,
 * font, colours, raster operation and current point are selected first and used later. Selecting
 * changes only the context's own fields; PreparePenAndBrush and PrepareText carry them over to the
 * painter just before drawing, and skip that while the painter still holds the last prepared
 * state. Code that changes the painter in another way must therefore reset m_painterPrepared, as
 * FillRect and StretchBlt do. Short labels take a quicker path in DrawText through layouts kept
 * per thread. With a recorder set, drawing calls also append a DrawRecord, and without a painter
 * they return false or zero.
 */
#include "platform/qt/DrawContext.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QStaticText>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <list>
#include <utility>
#include <vector>

namespace {

// The length is passed along, so a null character inside the text does not end it.
QString ToQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The original's cosmetic dash patterns, in pixels (on, off, ...).
QList<qreal> DashPattern(int style) {
    // Qt counts dash lengths in pen widths, and the zero-width pen of MakePen counts as one pixel.
    // PS_DASHDOT thus repeats every 9 + 6 + 3 + 6 = 24 pixels. A style without a pattern gives an
    // empty list, which MakePen takes as a solid line.
    switch (style) {
        case PS_DASH:
            return {18, 6};
        case PS_DOT:
            return {3, 3};
        case PS_DASHDOT:
            return {9, 6, 3, 6};
        case PS_DASHDOTDOT:
            return {9, 3, 3, 3, 3, 3};
        default:
            return {};
    }
}

// An unknown hatch falls back to horizontal lines, as the default does for the horizontal hatch
// itself.
Qt::BrushStyle HatchStyle(int hatch) {
    switch (hatch) {
        case HS_VERTICAL:
            return Qt::VerPattern;
        case HS_FDIAGONAL:
            return Qt::FDiagPattern;
        case HS_BDIAGONAL:
            return Qt::BDiagPattern;
        case HS_CROSS:
            return Qt::CrossPattern;
        case HS_DIAGCROSS:
            return Qt::DiagCrossPattern;
        default:
            return Qt::HorPattern;
    }
}

// R2_BLACK and R2_WHITE end in the default: they are plain painting with a replaced colour, which
// MakePen and MakeBrush see to. R2_NOP does not get this far, as PreparePenAndBrush refuses it
// first.
QPainter::CompositionMode PenComposition(int rop) {
    switch (rop) {
        case R2_NOT:
            return QPainter::RasterOp_NotDestination;
        case R2_XORPEN:
            return QPainter::RasterOp_SourceXorDestination;
        case R2_NOTXORPEN:
            return QPainter::RasterOp_NotSourceXorDestination;
        case R2_MASKPEN:
            return QPainter::RasterOp_SourceAndDestination;
        case R2_MERGEPEN:
            return QPainter::RasterOp_SourceOrDestination;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

// BLACKNESS, WHITENESS and DSTINVERT need no source, and StretchBlt deals with them before it asks
// here. What is not listed is copied plainly.
QPainter::CompositionMode BlitComposition(std::uint32_t rop) {
    switch (rop) {
        case SRCAND:
            return QPainter::RasterOp_SourceAndDestination;
        case SRCPAINT:
            return QPainter::RasterOp_SourceOrDestination;
        case SRCINVERT:
            return QPainter::RasterOp_SourceXorDestination;
        case NOTSRCCOPY:
            return QPainter::RasterOp_NotSource;
        default:
            return QPainter::CompositionMode_SourceOver;
    }
}

// Relies on the order of Qt's enumeration, where the RasterOp values follow the blending modes and
// RasterOp_SourceOrDestination is the first of them.
bool IsRasterOp(QPainter::CompositionMode mode) { return mode >= QPainter::RasterOp_SourceOrDestination; }

// A line without its last pixel, whichever way it runs, so that the segments of an outline meet
// without gaps or twice-drawn corners (which would show under R2_NOT and R2_XORPEN): the pixels
// from a to the point one step short of b along the major axis, both drawn.
void DrawSegment(QPainter& painter, const QPoint& a, const QPoint& b, bool onePixelPen) {
    // A wide pen is drawn right up to b: its round ends cover the joint between two segments.
    if (!onePixelPen) {
        painter.drawLine(a, b);
        return;
    }
    const double dx = static_cast<double>(b.x()) - a.x();
    const double dy = static_cast<double>(b.y()) - a.y();
    const double n = std::max(std::abs(dx), std::abs(dy));
    // Without its last pixel a segment of no length has nothing left to draw; this also keeps the
    // division below from dividing by zero.
    if (n == 0) {
        return;
    }
    // For neighbouring points only a remains.
    if (n == 1) {
        painter.drawPoint(a);
        return;
    }
    // From (0,0) to (10,4) n is 10 and t is 0.9, so the line ends at (9, 3.6), rounded to (9,4).
    // The next segment then draws (10,4) as its own first pixel.
    const double t = (n - 1) / n;
    painter.drawLine(a, QPoint(a.x() + static_cast<int>(std::lround(dx * t)),
                               a.y() + static_cast<int>(std::lround(dy * t))));
}

}  // namespace

QColor ToQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

// The alpha channel is lost, as a COLORREF carries only red, green and blue.
COLORREF FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

QRect ToQRect(const PixelRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

// A PixelRect's right and bottom lie just outside it, while QRect::right() and bottom() name the
// last pixel inside, so they are computed from the size: a QRect at (2,3) of 4 x 5 gives {2, 3, 6,
// 8}.
PixelRect FromQRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Fields that are zero or empty leave the application font's own face, size, weight and width in
// place. A negative height is the character size in pixels, a positive one the height of the whole
// cell.
QFont MakeFont(const FontDescription& d) {
    QFont font = QGuiApplication::font();
    if (!d.faceName.empty()) {
        font.setFamilies({ToQString(d.faceName)});
    }
    if (d.height < 0) {
        font.setPixelSize(-d.height);
    } else if (d.height > 0) {
        // A cell height includes the internal leading: shrink the character size until the cell fits.
        font.setPixelSize(d.height);
        const int cell = QFontMetrics(font).height();
        if (cell > d.height) {
            // One proportional step, not a search: for a height of 16 whose cell measures 19, the
            // size becomes 16 * 16 / 19 = 13. The lower limit is there because Qt takes no pixel
            // size of zero.
            font.setPixelSize(std::max(1, d.height * d.height / cell));
        }
    }
    if (d.weight > 0) {
        // Qt accepts weights from 1 to 1000 only.
        font.setWeight(static_cast<QFont::Weight>(std::clamp(d.weight, 1, 1000)));
    }
    font.setItalic(d.italic != 0);
    font.setUnderline(d.underline != 0);
    font.setStrikeOut(d.strikeOut != 0);
    if (d.width > 0) {
        // Measured after size, weight and slant are set, since these change the average width. A
        // wanted width of 8 against an average of 7 gives a stretch of 114 percent.
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0) {
            font.setStretch(std::clamp(100 * d.width / average, 1, 4000));
        }
    }
    return font;
}

// The height is written negative, as a character size, so that MakeFont sets the same pixel size
// again without fitting a cell. QFontInfo supplies pixels even for a font that was set in points.
// The width keeps its default, so a stretch is not carried over.
FontDescription DescribeFont(const QFont& font) {
    FontDescription d;
    d.faceName = font.family().toStdString();
    d.height = -QFontInfo(font).pixelSize();
    d.weight = font.weight();
    d.italic = font.italic() ? 1 : 0;
    d.underline = font.underline() ? 1 : 0;
    d.strikeOut = font.strikeOut() ? 1 : 0;
    return d;
}

// --- CDrawContext ----------------------------------------------------------------------------------

// Labels laid out once: the numbers of a mesh are drawn again at every repaint, and laying a text out
// (shaping it, placing its glyphs) costs far more than drawing its glyphs. The layouts are kept per
// font and device resolution, for the life of the thread that drew them, in one store whose size is
// bounded over all fonts together: the least recently drawn label goes first, so a font no longer
// drawn leaves with its labels, and its cache with the last of them.
//
// A repaint that needs more labels than the store holds would throw every label out before its next
// use and lay each out again, which costs more than not keeping any. Each label remembers the last
// repaint that drew it; when the label to be thrown out was drawn by the repaint at hand, this
// repaint alone fills the store, and its remaining labels are drawn the painter's way.
struct CDrawContext::LabelStore {
    // One laid-out text. It names its cache and repeats its key, so that DropOldest can find the
    // matching hash entry from the list alone.
    struct Label {
        LabelCache* cache;
        QString text;
        QStaticText layout;
        QSizeF size;  // as the rectangle placement measures the text
        std::uint64_t repaint;
    };
    using Recency = std::list<Label>;  // least recently drawn first
    // Counted in labels, not bytes, over all the fonts of one thread.
    static constexpr qsizetype kDefaultBound = 32768;

    // Each entry here has one iterator to it in the hash of its cache; the two are added and
    // removed together.
    Recency labels;
    qsizetype bound = kDefaultBound;
    // Entries stay put (a list), so that a context may keep pointing at its own; drops counts the
    // caches removed, after which a context looks its cache up again.
    std::list<LabelCache> caches;
    std::uint64_t drops = 0;
    // The number given to the latest repaint; JoinRepaint raises it before use, so numbering
    // starts at 1.
    std::uint64_t repaints = 0;
    std::vector<std::pair<const QPainter*, std::uint64_t>> painting;  // painters in a repaint now

    static LabelStore& ThisThread();
    LabelCache& Find(const QFont& font, int dpiX, int dpiY);
    // Room for one more label, throwing out the least recently drawn one when the store is full;
    // false when that label was drawn in repaint (nothing is thrown out then). The cache keep stays
    // even when it loses its last label.
    bool MakeRoom(std::uint64_t repaint, const LabelCache* keep);
    // The list of labels must not be empty.
    void DropOldest(const LabelCache* keep);
};

// The labels of one font at one resolution, by text. The hash holds iterators into the store's
// list, which stay valid while other labels are moved, added or dropped.
struct CDrawContext::LabelCache {
    QFont font;
    int dpiX = 0;
    int dpiY = 0;
    QHash<QString, LabelStore::Recency::iterator> labels;
};

// Returns the calling thread's own store, so no locking is needed. For the application's thread it
// also arranges, once, for the store to be emptied when the application is destroyed.
CDrawContext::LabelStore& CDrawContext::LabelStore::ThisThread() {
    thread_local LabelStore store;
    // The layouts hold font engines, which must go before the application does.
    static LabelStore* applicationStore = nullptr;
    const QCoreApplication* application = QCoreApplication::instance();
    // The thread_local store of the application's thread would outlive an application object
    // created in main(). A call made before the application exists registers nothing and leaves
    // that to a later one.
    if (!applicationStore && application && QThread::currentThread() == application->thread()) {
        applicationStore = &store;
        qAddPostRoutine([] {
            applicationStore->labels.clear();
            applicationStore->caches.clear();
            // A context that still points at one of the erased caches sees the changed count and
            // looks its cache up again.
            ++applicationStore->drops;
        });
    }
    return store;
}

// Returns the cache for this font and resolution, adding an empty one when there is none. The
// reference holds until that cache is dropped, which the drops count makes visible.
CDrawContext::LabelCache& CDrawContext::LabelStore::Find(const QFont& font, int dpiX, int dpiY) {
    // Few fonts are ever used for labels: a list searched in order is enough. Caches left without a
    // label (a font whose labels were not kept) go on the way.
    auto cache = caches.begin();
    while (cache != caches.end()) {
        if (cache->dpiX == dpiX && cache->dpiY == dpiY && cache->font == font)
            return *cache;
        // An empty cache is removed only when the search passes over it; the one being looked for
        // is returned by the test above even without labels.
        if (cache->labels.isEmpty()) {
            cache = caches.erase(cache);
            ++drops;
        } else {
            ++cache;
        }
    }
    // Adding to a list moves no other cache, so drops stays as it is.
    caches.push_back({font, dpiX, dpiY, {}});
    return caches.back();
}

void CDrawContext::LabelStore::DropOldest(const LabelCache* keep) {
    LabelCache* cache = labels.front().cache;
    // The hash entry goes first, because its key is read from the list entry that the next line
    // destroys.
    cache->labels.remove(labels.front().text);
    labels.pop_front();
    // An emptied cache is removed unless the caller is still working with it.
    if (cache != keep && cache->labels.isEmpty()) {
        // Compared by address, as the list offers no iterator from a plain pointer.
        caches.remove_if([cache](const LabelCache& c) { return &c == cache; });
        ++drops;
    }
}

bool CDrawContext::LabelStore::MakeRoom(std::uint64_t repaint, const LabelCache* keep) {
    if (labels.size() < static_cast<std::size_t>(bound))
        return true;
    // The list is empty here only with a bound of zero, when nothing is kept. Otherwise the front
    // decides: with a bound of 3, a repaint drawing a, b, c and d keeps the first three, and at d
    // finds a marked with its own number, so d is not kept.
    if (labels.empty() || labels.front().repaint == repaint)
        return false;
    DropOldest(keep);
    return true;
}

// Changes the bound for the calling thread alone and returns the one before, so that a caller can
// put it back. Surplus labels go at once, the least recently drawn first; zero or less empties the
// store and stops any further keeping.
int CDrawContext::SetLabelCacheBound(int labels) {
    LabelStore& store = LabelStore::ThisThread();
    const int previous = static_cast<int>(store.bound);
    store.bound = std::max(labels, 0);
    while (store.labels.size() > static_cast<std::size_t>(store.bound)) store.DropOldest(nullptr);
    return previous;
}

// Gives the context its repaint number. Contexts made on the same painter while an earlier one is
// still at work share that one's number, so that their labels count as one repaint in MakeRoom.
void CDrawContext::JoinRepaint() {
    if (!m_painter)
        return;
    m_labelStore = &LabelStore::ThisThread();
    auto& painting = m_labelStore->painting;
    const auto found = std::find_if(painting.begin(), painting.end(),
                                    [this](const auto& entry) { return entry.first == m_painter; });
    if (found != painting.end()) {
        m_repaint = found->second;
        return;
    }
    m_repaint = ++m_labelStore->repaints;
    // Only the context that entered the painter takes it out again, in its destructor. A painter
    // left in the list would give its old number to a later one at the same address.
    m_repaintStarted = true;
    painting.emplace_back(m_painter, m_repaint);
}

// A null image, or one that cannot be painted on, leaves m_painter null, and IsValid then answers
// false.
CDrawContext::CDrawContext(QImage& image) : m_ownPainter(std::make_unique<QPainter>()), m_painter(nullptr) {
    if (!image.isNull() && m_ownPainter->begin(&image)) {
        m_painter = m_ownPainter.get();
    }
    Init();
}

// Works on a painter owned by the caller, which must outlive the context. An inactive painter is
// treated like none at all.
CDrawContext::CDrawContext(QPainter& painter) : m_painter(&painter), m_borrowed(true) {
    if (m_painter->isActive()) {
        // Saved before Init changes the render hints, so that the restore in the destructor brings
        // back everything the context altered.
        m_painter->save();
        // The caller's own transform; mappings are put on top of it, and ResetMapping returns to
        // it.
        m_baseTransform = m_painter->worldTransform();
    } else {
        m_painter = nullptr;
        m_borrowed = false;
    }
    Init();
}

// Takes the painter off the repaint list, gives it back or ends it, and then calls the release
// function.
CDrawContext::~CDrawContext() {
    if (m_repaintStarted) {
        auto& painting = m_labelStore->painting;
        std::erase_if(painting, [this](const auto& entry) { return entry.second == m_repaint; });
    }
    if (m_painter) {
        if (m_borrowed) {
            m_painter->restore();
        } else if (m_painter->isActive()) {
            // Ended here and not left to the member's own destructor, which would run only after
            // m_release.
            m_painter->end();
        }
    }
    if (m_release) {
        m_release();
    }
}

// Common end of both constructors; m_painter must already have its final value.
void CDrawContext::Init() {
    m_font = QGuiApplication::font();
    JoinRepaint();
    if (m_painter) {
        // Without smoothing, lines fall on whole pixels, which the end-point reckoning of
        // DrawSegment depends on.
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    }
}

bool CDrawContext::IsValid() const { return m_painter != nullptr; }

// Overwrites the record's pen, brush and raster operation with the selected ones. A drawing call
// that used others, such as FillRect, has to append its record itself.
void CDrawContext::Record(DrawRecord record) {
    if (m_recorder) {
        record.pen = m_pen;
        record.brush = m_brush;
        record.rop = m_rop;
        m_recorder->push_back(std::move(record));
    }
}

// These selectors return the previous value, so that the caller can select it again afterwards.
// The painter learns of the change at the next drawing call.
DrawPen CDrawContext::SelectPen(const DrawPen& pen) { return std::exchange(m_pen, pen); }
DrawBrush CDrawContext::SelectBrush(const DrawBrush& brush) { return std::exchange(m_brush, brush); }
QFont CDrawContext::SelectFont(const QFont& font) {
    // The remembered label cache belongs to the old font, and Labels does not compare fonts before
    // using it.
    m_labels = nullptr;
    return std::exchange(m_font, font);
}
COLORREF CDrawContext::SetTextColor(COLORREF color) { return std::exchange(m_textColor, color); }
COLORREF CDrawContext::SetBkColor(COLORREF color) { return std::exchange(m_bkColor, color); }

int CDrawContext::SetBkMode(int mode) {
    const int previous = m_bkMode;
    // An unknown mode is ignored, and the call then just reports the current one.
    if (mode == TRANSPARENT || mode == OPAQUE) {
        m_bkMode = mode;
    }
    return previous;
}

int CDrawContext::SetROP2(int rop) { return std::exchange(m_rop, rop); }

unsigned CDrawContext::SetTextAlign(unsigned align) { return std::exchange(m_textAlign, align); }

// --- Mapping and clipping --------------------------------------------------------------------------

void CDrawContext::SetIsotropicMapping(int windowWidth, int windowHeight, int viewportWidth,
                                       int viewportHeight) {
    if (!m_painter) {
        return;
    }
    // Sizes of zero or less have no usable scale, and would divide by zero below.
    if (windowWidth <= 0 || windowHeight <= 0 || viewportWidth <= 0 || viewportHeight <= 0) {
        ResetMapping();
        return;
    }
    // The smaller ratio keeps the proportions and lets the whole window fit: 200 x 100 shown in
    // 300 x 300 gives min(1.5, 3) = 1.5.
    const double scale = std::min(static_cast<double>(viewportWidth) / windowWidth,
                                  static_cast<double>(viewportHeight) / windowHeight);
    // The scale applies first and the caller's transform after it. Starting from the base
    // transform each time keeps repeated calls from adding up.
    m_painter->setWorldTransform(QTransform::fromScale(scale, scale) * m_baseTransform);
}

void CDrawContext::ResetMapping() {
    if (m_painter) {
        m_painter->setWorldTransform(m_baseTransform);
    }
}

// Replaces whatever clip is set, including one the caller had put on a borrowed painter, until the
// destructor restores it.
void CDrawContext::SelectClipRect(const PixelRect& rect) {
    if (m_painter) {
        m_painter->setClipRect(ToQRect(rect), Qt::ReplaceClip);
    }
}

void CDrawContext::IntersectClipRect(const PixelRect& rect) {
    if (m_painter) {
        // With clipping off there is nothing to intersect, so the rectangle becomes the clip.
        m_painter->setClipRect(ToQRect(rect), m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    }
}

void CDrawContext::SelectClipRegion(const QRegion& region) {
    if (m_painter) {
        m_painter->setClipRegion(region, Qt::ReplaceClip);
    }
}

// The flag tells having no clip from having an empty one, which lets nothing through. Qt gives the
// region in logical coordinates, so SetClip should put it back under the same mapping.
CDrawContext::ClipState CDrawContext::GetClip() const {
    if (!m_painter || !m_painter->hasClipping())
        return {};
    return {true, m_painter->clipRegion()};
}

// Counterpart of GetClip: sets the saved region, or switches clipping off when there was none.
void CDrawContext::SetClip(const ClipState& clip) {
    if (!m_painter)
        return;
    if (clip.on)
        m_painter->setClipRegion(clip.region, Qt::ReplaceClip);
    else
        m_painter->setClipping(false);
}

void CDrawContext::IntersectClipRegion(const QRegion& region) {
    if (m_painter)
        m_painter->setClipRegion(region, m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void CDrawContext::RemoveClip() {
    if (m_painter) {
        m_painter->setClipping(false);
    }
}

// --- Lines and shapes ------------------------------------------------------------------------------

QPen CDrawContext::MakePen() const {
    if (m_pen.style == PS_NULL) {
        return QPen(Qt::NoPen);
    }
    QColor color = ToQColor(m_pen.color);
    // These two operations ignore the pen's colour; they are done as plain painting in black or
    // white.
    if (m_rop == R2_BLACK) {
        color = Qt::black;
    } else if (m_rop == R2_WHITE) {
        color = Qt::white;
    }
    QPen pen(color);
    if (m_pen.width <= 1) {
        // One device pixel, both ends drawn: DrawSegment leaves out the last pixel itself.
        pen.setWidth(0);
        // A cosmetic pen keeps its one-pixel width under any mapping, while wide pens grow with
        // the scale.
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::SquareCap);
        const QList<qreal> pattern = DashPattern(m_pen.style);
        if (!pattern.isEmpty()) {
            pen.setDashPattern(pattern);
        }
    } else {
        // Wide pens are always solid, with round ends and joins.
        pen.setWidth(m_pen.width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

// Replaces the colour for R2_BLACK and R2_WHITE as MakePen does. The gaps of a hatch are not part
// of the brush: they follow the background mode set on the painter.
QBrush CDrawContext::MakeBrush(const DrawBrush& brush) const {
    QColor color = ToQColor(brush.color);
    if (m_rop == R2_BLACK) {
        color = Qt::black;
    } else if (m_rop == R2_WHITE) {
        color = Qt::white;
    }
    switch (brush.kind) {
        case BS_NULL:
            return QBrush(Qt::NoBrush);
        case BS_HATCHED:
            return QBrush(color, HatchStyle(brush.hatch));
        default:
            return QBrush(color);
    }
}

// The pen and brush are read back from the painter itself, because the owner of a borrowed painter
// may have changed them between two calls. Needs a painter.
bool CDrawContext::PreparedStillHolds() const {
    return m_painter->pen() == m_preparedQPen && m_painter->brush() == m_preparedQBrush &&
           m_preparedBkMode == m_bkMode && m_preparedBkColor == m_bkColor;
}

// Returns false when nothing is to be drawn, either for lack of a painter or because of R2_NOP;
// callers tell the two apart by m_painter. Lines pass false for withBrush and get an empty brush.
bool CDrawContext::PreparePenAndBrush(bool withBrush) {
    if (!m_painter || m_rop == R2_NOP) {
        return false;
    }
    // The selected brush is compared only when it is used, so changing it between two lines costs
    // nothing.
    if (m_painterPrepared == Prepared::Shapes && m_preparedPen == m_pen && m_preparedRop == m_rop &&
        m_preparedWithBrush == withBrush && (!withBrush || m_preparedBrush == m_brush) &&
        PreparedStillHolds()) {
        return true;
    }
    QPainter::CompositionMode mode = PenComposition(m_rop);
    const QPaintEngine* engine = m_painter->paintEngine();
    // A paint engine without raster operations gets ordinary painting in the pen's own colour.
    if (IsRasterOp(mode) && !(engine && engine->hasFeature(QPaintEngine::RasterOpModes))) {
        mode = QPainter::CompositionMode_SourceOver;
    }
    m_painter->setCompositionMode(mode);
    m_preparedQPen = MakePen();
    m_preparedQBrush = withBrush ? MakeBrush(m_brush) : QBrush(Qt::NoBrush);
    m_painter->setPen(m_preparedQPen);
    m_painter->setBrush(m_preparedQBrush);
    // The background mode also fills the gaps of hatched brushes and styled pens.
    m_painter->setBackgroundMode(m_bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter->setBackground(QBrush(ToQColor(m_bkColor)));
    m_painterPrepared = Prepared::Shapes;
    // The values just carried over are remembered for the comparison at the next call.
    m_preparedPen = m_pen;
    m_preparedBrush = m_brush;
    m_preparedRop = m_rop;
    m_preparedWithBrush = withBrush;
    m_preparedBkMode = m_bkMode;
    m_preparedBkColor = m_bkColor;
    return true;
}

// Moves the point from which LineTo starts and returns the old one; this works without a painter
// too.
QPoint CDrawContext::MoveTo(int x, int y) { return std::exchange(m_current, QPoint(x, y)); }

bool CDrawContext::LineTo(int x, int y) {
    const QPoint from = m_current;
    // The current point moves even when nothing is drawn, so a chain of lines goes on from the
    // right place.
    m_current = QPoint(x, y);
    if (!PreparePenAndBrush(false)) {
        // R2_NOP counts as success; only a missing painter is a failure.
        return m_painter != nullptr;
    }
    DrawSegment(*m_painter, from, m_current, m_pen.width <= 1);
    Record({DrawRecord::Line, {from, m_current}});
    return true;
}

// Neither uses nor moves the current point. With a one-pixel pen the very last point stays
// undrawn, as in LineTo.
bool CDrawContext::Polyline(const QPoint* points, int count) {
    if (!points || count < 2 || !m_painter) {
        return false;
    }
    if (PreparePenAndBrush(false)) {
        for (int k = 1; k < count; ++k) {
            DrawSegment(*m_painter, points[k - 1], points[k], m_pen.width <= 1);
        }
        Record({DrawRecord::Polyline, std::vector<QPoint>(points, points + count)});
    }
    return true;
}

bool CDrawContext::Polygon(const QPoint* points, int count) {
    if (!points || count < 2 || !m_painter) {
        return false;
    }
    // The painter closes the figure itself, so the first point need not be repeated at the end.
    // Under R2_NOP nothing is drawn or recorded, but the call succeeds.
    if (PreparePenAndBrush(true)) {
        m_painter->drawPolygon(points, count, m_fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        Record({DrawRecord::Polygon, std::vector<QPoint>(points, points + count)});
    }
    return true;
}

namespace {
// Lets callers give the corners in any order; afterwards left and top are the smaller values.
PixelRect Normalised(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}
// The QRect whose one-pixel outline covers left..right-1 and top..bottom-1.
QRect OutlineRect(const PixelRect& r) { return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1); }
}  // namespace

bool CDrawContext::Rectangle(int left, int top, int right, int bottom) {
    if (!m_painter) {
        return false;
    }
    const PixelRect r = Normalised(left, top, right, bottom);
    // A box one pixel wide or high would leave OutlineRect with a size of zero, so nothing is
    // drawn for it. For 0, 0, 10, 5 the painter gets a QRect of 9 x 4, whose outline runs over
    // columns 0 to 9 and rows 0 to 4.
    if (PreparePenAndBrush(true) && r.Width() > 1 && r.Height() > 1) {
        m_painter->drawRect(OutlineRect(r));
    }
    Record({DrawRecord::Rectangle, {}, r});
    return true;
}

// Takes its bounds as Rectangle does: for 0, 0, 10, 10 the curve runs from 0.5 to 9.5 both ways,
// which are the centres of the first and last pixels.
bool CDrawContext::Ellipse(int left, int top, int right, int bottom) {
    if (!m_painter) {
        return false;
    }
    const PixelRect r = Normalised(left, top, right, bottom);
    if (PreparePenAndBrush(true) && r.Width() > 1 && r.Height() > 1) {
        // Through the pixel centres, so that the outline touches left, top, right-1 and bottom-1.
        m_painter->drawEllipse(QRectF(r.left + 0.5, r.top + 0.5, r.Width() - 1, r.Height() - 1));
    }
    Record({DrawRecord::Ellipse, {}, r});
    return true;
}

// Fills without an outline and with the brush given, leaving the selected one alone. An empty
// rectangle or a null brush paints nothing but is still recorded.
bool CDrawContext::FillRect(const PixelRect& rect, const DrawBrush& brush) {
    if (!m_painter) {
        return false;
    }
    if (brush.kind != BS_NULL && !rect.IsEmpty()) {
        // The composition mode and background are changed below without PreparePenAndBrush
        // knowing, so the next shape or text has to set the painter up again.
        m_painterPrepared = Prepared::Nothing;
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter->setBackgroundMode(m_bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        m_painter->setBackground(QBrush(ToQColor(m_bkColor)));
        // In opaque mode the gaps between the hatch lines get the background colour first.
        if (brush.kind == BS_HATCHED && m_bkMode == OPAQUE) {
            m_painter->fillRect(ToQRect(rect), ToQColor(m_bkColor));
        }
        m_painter->fillRect(ToQRect(rect), brush.kind == BS_HATCHED
                                               ? QBrush(ToQColor(brush.color), HatchStyle(brush.hatch))
                                               : QBrush(ToQColor(brush.color)));
    }
    // A fill takes no raster operation; its record has always carried none (0), and replays and
    // recorded pictures compare it so.
    DrawRecord record{DrawRecord::Fill, {}, rect};
    record.rop = 0;
    if (m_recorder) {
        // Appended directly, because Record would put the selected brush and raster operation in
        // place of this fill's own.
        m_recorder->push_back(record);
        m_recorder->back().brush = brush;
        m_recorder->back().pen = m_pen;
    }
    return true;
}

bool CDrawContext::FillSolidRect(const PixelRect& rect, COLORREF color) {
    return FillRect(rect, DrawBrush::Solid(color));
}

bool CDrawContext::FillRegion(const QRegion& region, const DrawBrush& brush) {
    if (!m_painter) {
        return false;
    }
    // The rectangles of a QRegion do not overlap, so no pixel is filled twice. Each one leaves its
    // own record.
    for (const QRect& r : region) {
        FillRect(FromQRect(r), brush);
    }
    return true;
}

// --- Text ------------------------------------------------------------------------------------------

void CDrawContext::PrepareText() {
    // Needs a painter. The font is compared with the painter's own, since shapes do not set it and
    // a borrowed painter may have another.
    if (m_painterPrepared == Prepared::Text && m_preparedTextColor == m_textColor && PreparedStillHolds() &&
        m_painter->font() == m_font) {
        return;
    }
    // Text is painted plainly, whatever raster operation is selected.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter->setFont(m_font);
    m_preparedQPen = QPen(ToQColor(m_textColor));
    // Text needs no brush, so the painter's present one is noted for PreparedStillHolds to compare
    // with.
    m_preparedQBrush = m_painter->brush();
    m_painter->setPen(m_preparedQPen);
    m_painter->setBackgroundMode(m_bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter->setBackground(QBrush(ToQColor(m_bkColor)));
    m_painterPrepared = Prepared::Text;
    m_preparedTextColor = m_textColor;
    m_preparedBkMode = m_bkMode;
    m_preparedBkColor = m_bkColor;
}

// Returns the cache for the selected font at the device's resolution, and remembers it so that a
// run of labels does not search the store each time.
CDrawContext::LabelCache& CDrawContext::Labels() {
    const QPaintDevice* device = m_painter->device();
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    // The drops count must be compared before m_labels is followed: after a drop the pointer may
    // lead to a removed cache.
    if (m_labels && m_labelsDrops == m_labelStore->drops && m_labels->dpiX == dpiX && m_labels->dpiY == dpiY)
        return *m_labels;
    m_labels = &m_labelStore->Find(m_font, dpiX, dpiY);
    // Read after Find, which may itself remove empty caches and raise the count.
    m_labelsDrops = m_labelStore->drops;
    return *m_labels;
}

bool CDrawContext::TextOut(int x, int y, const std::string& text) {
    if (!m_painter) {
        return false;
    }
    const QString s = ToQString(text);
    const QFontMetrics fm(m_font, m_painter->device());
    const int width = fm.horizontalAdvance(s);
    // With TA_UPDATECP the current point replaces the x and y passed in.
    if (m_textAlign & TA_UPDATECP) {
        x = m_current.x();
        y = m_current.y();
    }
    int left = x;
    // TA_CENTER includes the bit of TA_RIGHT, so the whole value is tested first; otherwise
    // centred text would count as right-aligned. TA_BASELINE and TA_BOTTOM below are related in
    // the same way.
    if ((m_textAlign & TA_CENTER) == TA_CENTER) {
        left = x - width / 2;
    } else if (m_textAlign & TA_RIGHT) {
        left = x - width;
    }
    // The painter places text by its baseline, so a y that means the top is moved down by the
    // ascent: y 20 with an ascent of 12 gives 32.
    int baseline = y + fm.ascent();
    if ((m_textAlign & TA_BASELINE) == TA_BASELINE) {
        baseline = y;
    } else if (m_textAlign & TA_BOTTOM) {
        baseline = y - fm.descent();
    }
    PrepareText();
    m_painter->drawText(QPoint(left, baseline), s);
    if (m_textAlign & TA_UPDATECP) {
        // The current point moves on by the text's width, to the left for right-aligned text;
        // centred text leaves it where it is.
        if ((m_textAlign & TA_CENTER) != TA_CENTER) {
            m_current.rx() += (m_textAlign & TA_RIGHT) ? -width : width;
        }
    }
    // Keeps both the reference point actually used and the cell the text covers, from ascent to
    // descent.
    Record({DrawRecord::Text,
            {QPoint(x, y)},
            {left, baseline - fm.ascent(), left + width, baseline + fm.descent()},
            text,
            m_textAlign});
    return true;
}

// Draws text in a rectangle and returns its height, or with DT_CALCRECT only measures it and
// adjusts rect. Plain single-line labels are tried with DrawLabel first.
int CDrawContext::DrawText(const std::string& text, PixelRect& rect, unsigned format) {
    if (!m_painter) {
        return 0;
    }
    // DT_CENTER wins when DT_RIGHT is given as well.
    int flags = (format & DT_CENTER)  ? Qt::AlignHCenter
                : (format & DT_RIGHT) ? Qt::AlignRight
                                      : Qt::AlignLeft;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies to single lines only, as in the original.
        flags |= Qt::TextSingleLine;
        flags |= (format & DT_VCENTER)  ? Qt::AlignVCenter
                 : (format & DT_BOTTOM) ? Qt::AlignBottom
                                        : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
    }
    if (format & DT_WORDBREAK) {
        flags |= Qt::TextWordWrap;
    }
    if (format & DT_NOCLIP) {
        flags |= Qt::TextDontClip;
    }
    if (format & DT_EXPANDTABS) {
        flags |= Qt::TextExpandTabs;
    }
    const QString s = ToQString(text);
    constexpr unsigned kLaidOutOnce = DT_SINGLELINE | DT_NOCLIP;
    // The kept layouts serve only unclipped single lines on a transparent background, drawn at
    // most shifted. Measuring, wrapping, tabs, line breaks and scaled or turned painters take the
    // general way below.
    if ((format & (kLaidOutOnce | DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS)) == kLaidOutOnce &&
        m_bkMode == TRANSPARENT && !s.isEmpty() &&
        m_painter->worldTransform().type() <= QTransform::TxTranslate && !s.contains(QLatin1Char('\n')) &&
        !s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\t'))) {
        // A negative height means that the label was neither kept nor drawn, so the painter draws
        // it below.
        if (const int height = DrawLabel(s, rect, flags, text, format); height >= 0)
            return height;
    }
    const QFontMetrics fm(m_font, m_painter->device());
    if (format & DT_CALCRECT) {
        if (!(format & DT_WORDBREAK) && !s.contains(QLatin1Char('\n'))) {
            // One line: the text's extent, as GetTextExtent gives it.
            rect.right = rect.left + fm.horizontalAdvance(s);
            rect.bottom = rect.top + fm.height();
            return fm.height();
        }
        // Without word wrapping the width is made so large that only the text's own line breaks
        // end a line.
        const int width = (format & DT_WORDBREAK) ? std::max(rect.Width(), 1) : 1 << 20;
        // Measured from the top left whatever the alignment, as centring in this huge rectangle
        // would be of no use; only the size of the box is taken.
        const QRect box = fm.boundingRect(
            QRect(rect.left, rect.top, width, 1 << 20),
            (flags & ~(Qt::AlignVertical_Mask | Qt::AlignHorizontal_Mask)) | Qt::AlignLeft | Qt::AlignTop, s);
        // Wrapped text can widen the rectangle, for a word that does not fit, but does not narrow
        // it: at a width of 100, a text 80 wide leaves 100. Unwrapped text sets the width to 80.
        rect.right =
            (format & DT_WORDBREAK) ? std::max(rect.right, rect.left + box.width()) : rect.left + box.width();
        rect.bottom = rect.top + box.height();
        return box.height();
    }
    PrepareText();
    QRect drawn;
    m_painter->drawText(ToQRect(rect), flags, s, &drawn);
    Record({DrawRecord::Text, {}, rect, text, format});
    // Text that covers no height, such as an empty one, still reports one line of the font.
    return drawn.height() > 0 ? drawn.height() : fm.height();
}

// Draws a label from its kept layout, making that layout first if needed. Returns the height, or
// -1 with nothing drawn when the store has no room for a new label.
int CDrawContext::DrawLabel(const QString& s, const PixelRect& rect, int flags, const std::string& text,
                            unsigned format) {
    LabelCache& cache = Labels();
    LabelStore& store = *m_labelStore;
    LabelStore::Recency::iterator label;
    if (const auto found = cache.labels.constFind(s); found != cache.labels.cend()) {
        label = *found;
        // Moves the label to the recently drawn end; splicing keeps the iterator in the hash
        // valid.
        store.labels.splice(store.labels.end(), store.labels, label);
    } else {
        // The cache is passed along so that it survives losing its last label here: the reference
        // above is still used for the new entry.
        if (!store.MakeRoom(m_repaint, &cache))
            return -1;
        LabelStore::Label entry{&cache, s, QStaticText(s), {}, m_repaint};
        // Otherwise Qt would guess the format, and a text that looks like markup would be drawn as
        // rich text.
        entry.layout.setTextFormat(Qt::PlainText);
        entry.size =
            QFontMetricsF(m_font, m_painter->device())
                .boundingRect(QRectF(0, 0, 0, 0), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, s)
                .size();
        // Into the list first, since the hash stores the iterator this gives.
        label = store.labels.insert(store.labels.end(), std::move(entry));
        cache.labels.insert(s, label);
    }
    // Marks the label as used by this repaint, for MakeRoom to see when it reaches the front.
    label->repaint = m_repaint;
    // Placed in the box as a rectangle of text is.
    const QSizeF size = label->size;
    const QRectF box(ToQRect(rect));
    qreal x = box.x();
    // A text 40 wide in a box of 100 starts 30 to the right. One wider than the box gets a
    // negative offset and sticks out equally on both sides, which DT_NOCLIP allows.
    if (flags & Qt::AlignHCenter) {
        x += (box.width() - size.width()) / 2;
    } else if (flags & Qt::AlignRight) {
        x += box.width() - size.width();
    }
    qreal y = box.y();
    if (flags & Qt::AlignVCenter) {
        y += (box.height() - size.height()) / 2;
    } else if (flags & Qt::AlignBottom) {
        y += box.height() - size.height();
    }
    PrepareText();
    m_painter->drawStaticText(QPointF(x, y), label->layout);
    Record({DrawRecord::Text, {}, rect, text, format});
    // Counts the pixel rows touched: a height of 13 starting at 2.5 reaches 15.5 and so covers
    // rows 2 to 15, which makes 14.
    return QRectF(QPointF(x, y), size).toAlignedRect().height();
}

// Measures for the painter's device when there is one, since the same point size takes more pixels
// at a higher resolution.
QSize CDrawContext::GetTextExtent(const std::string& text) const {
    const QFontMetrics fm = m_painter ? QFontMetrics(m_font, m_painter->device()) : QFontMetrics(m_font);
    return QSize(fm.horizontalAdvance(ToQString(text)), fm.height());
}

// --- Bitmaps ---------------------------------------------------------------------------------------

bool CDrawContext::BitBlt(int x, int y, int w, int h, const QImage& source, int sx, int sy,
                          std::uint32_t rop) {
    return StretchBlt(x, y, w, h, source, sx, sy, w, h, rop);
}

// Copies part of an image into the target rectangle, scaled if the sizes differ, and combined as
// rop says. Returns false, without a record, when nothing was drawn.
bool CDrawContext::StretchBlt(int x, int y, int w, int h, const QImage& source, int sx, int sy, int sw,
                              int sh, std::uint32_t rop) {
    if (!m_painter) {
        return false;
    }
    // The composition mode is changed below, so the next shape or text must prepare the painter
    // afresh.
    m_painterPrepared = Prepared::Nothing;
    const QRect target(x, y, w, h);
    const QPaintEngine* engine = m_painter->paintEngine();
    const bool rasterOps = engine && engine->hasFeature(QPaintEngine::RasterOpModes);
    bool done = true;
    // These two, like DSTINVERT, do not look at the source, so it may be a null image.
    if (rop == BLACKNESS || rop == WHITENESS) {
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_painter->fillRect(target, rop == BLACKNESS ? Qt::black : Qt::white);
    } else if (rop == DSTINVERT) {
        if (rasterOps) {
            m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
            // The colour has no effect, as the operation only inverts what is already there.
            m_painter->fillRect(target, Qt::black);
        }
        // There is no plain painting that could stand in for inverting, so without raster
        // operations the call fails.
        done = rasterOps;
    } else if (source.isNull()) {
        done = false;
    } else {
        QPainter::CompositionMode mode = BlitComposition(rop);
        // On an engine without raster operations the other codes become a plain copy, and the call
        // still succeeds.
        if (mode == QPainter::CompositionMode_SourceOver || !rasterOps) {
            m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            m_painter->drawImage(target, source, QRect(sx, sy, sw, sh));
        } else {
            // Raster operations combine every channel: the source must be opaque like a bitmap.
            m_painter->setCompositionMode(mode);
            m_painter->drawImage(target, source.convertToFormat(QImage::Format_RGB32), QRect(sx, sy, sw, sh));
        }
    }
    // Leaves no raster operation behind for whoever draws next with a borrowed painter.
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (done) {
        Record({DrawRecord::Blit,
                {QPoint(x, y)},
                {x, y, x + w, y + h},
                {},
                rop,
                {},
                {},
                0,
                source,
                QSize(sw, sh)});
    }
    return done;
}

// --- Beep ------------------------------------------------------------------------------------------

namespace platform {

namespace {
// Kept inside a function so that the hook exists from its first use, even during the start-up of
// other static objects.
BeepHook& CurrentBeepHook() {
    static BeepHook hook;
    return hook;
}
}  // namespace

// An installed hook takes the place of the system's sound and receives the type, which the beep
// below does not use.
void MessageBeep(unsigned type) {
    if (CurrentBeepHook()) {
        CurrentBeepHook()(type);
        return;
    }
    // QApplication::beep needs a widgets application; under any other kind, or none, the call
    // stays silent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::beep();
    }
}

// Returns the previous hook so that the caller can put it back; an empty one brings back the
// system's beep.
BeepHook SetBeepHook(BeepHook hook) { return std::exchange(CurrentBeepHook(), std::move(hook)); }

}  // namespace platform
