#include "teaching/common/TeachingPictures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>

#include "core/Element.h"
#include "platform/qt/Bitmaps.h"
#include "shell/ui/ShellBitmaps.h"
#include "teaching/common/DetailPictures.h"
#include "teaching/common/ElementSketch.h"
#include "teaching/common/FormulaLayout.h"

namespace teaching {
namespace {

using platform::BitmapEntry;
using platform::kPictureBlack;
using platform::kPictureDarkGrey;
using platform::kPictureLightGrey;
using platform::kPictureWhite;

constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kCyan = 0xff00ffff;

// --- Letter pictures of the term buttons ---------------------------------------------------------

// Button pictures are mapped to the system's button colours by their exact greys: no anti-aliasing.
Formula ButtonFormula() { return Formula(17); }

void PaintButtonFormula(QPainter& p, const QSize& size, const Formula& f) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(QColor(kPictureBlack));
    f.DrawCentred(p, QRectF(0, 0, size.width(), size.height()));
}

template <char Letter>
void PaintLetter(QPainter& p, const QSize& size) {
    PaintButtonFormula(p, size, ButtonFormula().Var(QString(QChar(Letter))));
}

void PaintJe(QPainter& p, const QSize& size) {
    PaintButtonFormula(p, size, ButtonFormula().Var("J").Sup("(e)"));
}
void PaintRhoR(QPainter& p, const QSize& size) { PaintButtonFormula(p, size, ButtonFormula().Var("ρ r")); }
void PaintSideCombination(QPainter& p, const QSize& size) {
    Formula inner(13);
    inner.Var("α").Var("φ").Sub("ext").Text(" − ").Var("q̄");
    PaintButtonFormula(p, size, Formula(13).Group(inner, '[', ']'));
}
void PaintFluxVector(QPainter& p, const QSize& size) {
    PaintButtonFormula(p, size, ButtonFormula().Group(Formula(15).Var("q"), '(', ')'));
}
void PaintStrainVector(QPainter& p, const QSize& size) {
    PaintButtonFormula(p, size, ButtonFormula().Group(Formula(15).Var("ε"), '(', ')'));
}
void PaintAlpha(QPainter& p, const QSize& size) { PaintButtonFormula(p, size, ButtonFormula().Var("α")); }

// --- Pane backgrounds ----------------------------------------------------------------------------

// Where a viewport with the default margin of 20 pixels puts the box (x0, y0)-(x1, y1) in a pane of
// this size, so that the labels of a background stand where the panes draw the reference element.
struct PaneMap {
    double scale, cx, cy, mx, my;
    PaneMap(const QSize& size, double x0, double y0, double x1, double y1) {
        const double w = size.width() - 40.0, h = size.height() - 40.0;
        scale = std::min(w / (x1 - x0), h / (y1 - y0));
        cx = size.width() / 2.0;
        cy = size.height() / 2.0;
        mx = (x0 + x1) / 2;
        my = (y0 + y1) / 2;
    }
    QPointF operator()(double x, double y) const { return {cx + (x - mx) * scale, cy - (y - my) * scale}; }
};

QFont LabelFont(int pixels, bool italic = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setItalic(italic);
    return font;
}

void PaintBlack(QPainter&, const QSize&) {}

void PaintGlobalBackground(QPainter& p, const QSize& size) {
    // A small axes sign in the lower-left corner: the global x and y directions.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    const QPointF o(10, size.height() - 10);
    p.drawLine(o, o + QPointF(22, 0));
    p.drawLine(o, o + QPointF(0, -22));
    p.drawLine(o + QPointF(22, 0), o + QPointF(18, -3));
    p.drawLine(o + QPointF(22, 0), o + QPointF(18, 3));
    p.drawLine(o + QPointF(0, -22), o + QPointF(-3, -18));
    p.drawLine(o + QPointF(0, -22), o + QPointF(3, -18));
    p.setFont(LabelFont(10, true));
    p.drawText(o + QPointF(24, 4), QStringLiteral("x"));
    p.drawText(o + QPointF(-3, -25), QStringLiteral("y"));
}

void PaintTriangleBackground(QPainter& p, const QSize& size) {
    const PaneMap map(size, 0, 0, 1, 1);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QColor axes(150, 150, 150);
    p.setPen(QPen(axes, 1));
    p.drawLine(map(0, 0), map(1.18, 0));
    const QPointF top(map(0, 0).x(), 3);  // the beta axis runs up to the picture's top
    p.drawLine(map(0, 0), top);
    p.setPen(QColor(230, 230, 230));
    p.setFont(LabelFont(12, true));
    p.drawText(map(1.18, 0) + QPointF(2, 4), QStringLiteral("α"));
    p.drawText(top + QPointF(5, 10), QStringLiteral("β"));
    p.setFont(LabelFont(9));
    p.drawText(map(0, 0) + QPointF(-30, 13), QStringLiteral("(0,0)"));
    p.drawText(map(1, 0) + QPointF(-4, 16), QStringLiteral("(1,0)"));
    p.drawText(map(0, 1) + QPointF(-32, 4), QStringLiteral("(0,1)"));
    p.setFont(LabelFont(10, true));
    p.drawText(map(0.5, 0.5) + QPointF(6, -4), QStringLiteral("1-α-β=0"));
}

void PaintSquareBackground(QPainter& p, const QSize& size) {
    const PaneMap map(size, -1, -1, 1, 1);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawLine(map(-1.45, 0), map(1.45, 0));
    p.drawLine(map(0, -1.25), map(0, 1.25));
    p.setPen(QColor(230, 230, 230));
    p.setFont(LabelFont(12, true));
    p.drawText(map(1.45, 0) + QPointF(2, 4), QStringLiteral("ξ"));
    p.drawText(map(0, 1.25) + QPointF(4, 8), QStringLiteral("η"));
}

// --- Coefficient grid and vector cells -------------------------------------------------------------

enum CellState { kPending, kDone, kCurrent, kInactive };

void PaintCellFace(QPainter& p, const QRect& cell, CellState state) {
    p.setRenderHint(QPainter::Antialiasing, false);
    const int l = cell.left(), t = cell.top(), r = cell.right(), b = cell.bottom();
    p.fillRect(cell, QColor(state == kDone ? kCyan : kPictureLightGrey));
    const QColor light(kPictureWhite), shadow(kPictureDarkGrey), dark(kPictureBlack);
    if (state == kCurrent) {  // sunken: shadow on the top and left
        p.setPen(dark);
        p.drawLine(l, t, r, t);
        p.drawLine(l, t, l, b);
        p.setPen(shadow);
        p.drawLine(l + 1, t + 1, r - 1, t + 1);
        p.drawLine(l + 1, t + 1, l + 1, b - 1);
        p.setPen(light);
        p.drawLine(l, b, r, b);
        p.drawLine(r, t, r, b);
        return;
    }
    p.setPen(light);  // raised
    p.drawLine(l, t, r - 1, t);
    p.drawLine(l, t, l, b - 1);
    p.setPen(dark);
    p.drawLine(l, b, r, b);
    p.drawLine(r, t, r, b);
    p.setPen(shadow);
    p.drawLine(l + 1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, t + 1, r - 1, b - 1);
}

// The cell's label: the letter with its subscript, as large as the cell allows, two pixels clear of
// the cell's 3-D edges at the sides, crisp from 14 pixels up and anti-aliased below (the vector cells
// of QU8 and QU9). Where even the smallest readable formula is wider than the cell
// (the 16-, 18- and 25-pixel cells of QU9, QU8 and TRI6), the label is written in sans serif
// letters of 9 pixels or more, narrowed where the cell needs it and anti-aliased so that their
// strokes keep their shapes: the letter, and the subscript dropped by a third of its height.
constexpr double kSmallestCrispFormula = 14.0;

void PaintCellLabel(QPainter& p, const QRect& cell, const QString& letter, const QString& subscript,
                    CellState state) {
    p.setRenderHint(QPainter::TextAntialiasing, false);
    const QPoint pressed = state == kCurrent ? QPoint(1, 1) : QPoint();
    const QRect box = cell.adjusted(3, 1, -4, -2).translated(pressed);
    double formulaSize = 17.0;
    Formula f(formulaSize);
    for (; formulaSize >= 10.0; formulaSize -= 0.5) {
        f = Formula(formulaSize);
        f.Var(letter).Sub(subscript);
        if (f.Width() <= box.width() && f.Height() <= box.height())
            break;
    }
    const bool inLine = formulaSize >= 10.0;
    // The small form: the letter up to 13 pixels, its subscript at 9, centred in the cell but with
    // the subscript's baseline no lower than four pixels above the cell's bottom.
    QFont letterFont(QStringLiteral("DejaVu Sans"));
    letterFont.setPixelSize(std::clamp((cell.height() - 4) / 2 + 1, 9, 13));
    QFont scriptFont(QStringLiteral("DejaVu Sans"));
    scriptFont.setPixelSize(9);
    const int room = cell.width() - 4;  // inside the light edge and the two dark ones, a pixel apart
    const double wide = QFontMetricsF(letterFont).horizontalAdvance(letter) +
                        QFontMetricsF(scriptFont).horizontalAdvance(subscript);
    const int stretch = std::min(100, static_cast<int>(100.0 * room / wide));
    letterFont.setStretch(stretch);
    scriptFont.setStretch(stretch);
    const QFontMetricsF letterMetrics(letterFont), scriptMetrics(scriptFont);
    const double drop = std::max(3.0, letterMetrics.capHeight() * 0.35);
    const double block = letterMetrics.capHeight() + drop;
    const double baseline = std::min<double>(cell.bottom() - 3, cell.top() + (cell.height() + block) / 2);
    const double left = cell.left() + 1 +
                        std::max(0.0, (room - letterMetrics.horizontalAdvance(letter) -
                                       scriptMetrics.horizontalAdvance(subscript)) /
                                          2);
    const QPointF letterAt(left, baseline - drop);
    const QPointF subscriptAt(left + letterMetrics.horizontalAdvance(letter), baseline);
    auto draw = [&](const QColor& colour, const QPoint& shift) {
        p.setPen(colour);
        if (inLine) {
            // Below 14 pixels a glyph drawn without anti-aliasing loses its thinnest strokes (the
            // italic f its crossbar, when it reads as an integral sign): small letters are smoothed.
            p.setRenderHint(QPainter::TextAntialiasing, formulaSize < kSmallestCrispFormula);
            f.DrawCentred(p, QRectF(box.translated(shift)));
            p.setRenderHint(QPainter::TextAntialiasing, false);
            return;
        }
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(letterFont);
        p.drawText(letterAt + shift + pressed, letter);
        p.setFont(scriptFont);
        p.drawText(subscriptAt + shift + pressed, subscript);
        p.setRenderHint(QPainter::TextAntialiasing, false);
    };
    if (state == kInactive) {  // greyed caption: etched in the shadow colour
        draw(QColor(kPictureWhite), QPoint(1, 1));
        draw(QColor(kPictureDarkGrey), QPoint(0, 0));
    } else {
        draw(QColor(kPictureBlack), QPoint(0, 0));
    }
}

template <int Type, int State>
void PaintGrid(QPainter& p, const QSize& size) {
    const ElementSketchRow* row = SketchRow(Type);
    const int n = row->table.nNodes;
    const int cw = size.width() / n, ch = size.height() / n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const QRect cell((j - 1) * cw, (i - 1) * ch, cw, ch);
            PaintCellFace(p, cell, static_cast<CellState>(State));
            PaintCellLabel(p, cell, QStringLiteral("K"), QString::number(i) + QString::number(j),
                           static_cast<CellState>(State));
        }
}

template <int Type, int State>
void PaintVector(QPainter& p, const QSize& size) {
    const ElementSketchRow* row = SketchRow(Type);
    const int n = row->table.nNodes;
    const int ch = size.height() / n;
    for (int i = 1; i <= n; ++i) {
        const QRect cell(0, (i - 1) * ch, size.width(), ch);
        PaintCellFace(p, cell, static_cast<CellState>(State));
        PaintCellLabel(p, cell, QStringLiteral("f"), QString::number(i), static_cast<CellState>(State));
    }
}

// --- Cursors -------------------------------------------------------------------------------------

void PaintPaneCursor(QPainter& p, const QSize& size) {
    // A cross-hair with a small square round its centre, outlined in white so that it shows on the
    // black panes and on the cyan element alike.
    const int c = size.width() / 2;
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c, 2, c, c - 5);
        p.drawLine(c, c + 5, c, size.height() - 3);
        p.drawLine(2, c, c - 5, c);
        p.drawLine(c + 5, c, size.width() - 3, c);
        p.setBrush(Qt::NoBrush);
        p.drawRect(c - 3, c - 3, 6, 6);
    }
}

void PaintTile(QPainter& p, const QRect& tile, bool dashed) {
    p.setPen(QPen(Qt::black, 1, dashed ? Qt::DashLine : Qt::SolidLine));
    p.setBrush(QColor(192, 192, 192, 200));
    p.drawRect(tile);
}

void PaintArrowPointer(QPainter& p) {
    const QPoint arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow, 7);
}

void PaintDragTile(QPainter& p, const QSize&) {
    PaintTile(p, QRect(8, 12, 20, 12), false);
    PaintArrowPointer(p);
}

void PaintDragTileDashed(QPainter& p, const QSize&) {
    PaintTile(p, QRect(8, 12, 20, 12), true);
    PaintArrowPointer(p);
}

constexpr int kCursorSize = 32;
constexpr QRgb kFace = kPictureLightGrey;
constexpr QRgb kBlackPane = kBlack;

const BitmapEntry kPictures[] = {
    {470, nullptr, 24, 24, kFace, PaintLetter<'K'>},
    {516, nullptr, 24, 24, kFace, PaintLetter<'B'>},
    {430, nullptr, 24, 24, kFace, PaintLetter<'D'>},
    {519, nullptr, 34, 24, kFace, PaintJe},
    // W, N and f no wider than their letters: their buttons in the load dialogs are narrow, and the
    // indices written right of the picture must stay inside them.
    {521, nullptr, 18, 24, kFace, PaintLetter<'W'>},
    {527, nullptr, 16, 24, kFace, PaintLetter<'N'>},
    {531, nullptr, 30, 24, kFace, PaintRhoR},
    {523, nullptr, 14, 24, kFace, PaintLetter<'f'>},
    {529, nullptr, 84, 24, kFace, PaintSideCombination},
    {533, nullptr, 30, 24, kFace, PaintFluxVector},
    {534, nullptr, 24, 24, kFace, PaintLetter<'a'>},
    {536, nullptr, 30, 24, kFace, PaintStrainVector},
    {602, nullptr, 24, 24, kFace, PaintAlpha},

    {146, nullptr, kPaneWidth, kPaneHeight, kBlackPane, PaintGlobalBackground},
    {144, nullptr, kPaneWidth, kPaneHeight, kBlackPane, PaintTriangleBackground},
    {424, nullptr, kPaneWidth, kPaneHeight, kBlackPane, PaintSquareBackground},
    {238, nullptr, kPaneWidth, kPaneHeight, kBlackPane, PaintBlack},

    {134, nullptr, 150, 150, kFace, PaintGrid<kElemTri3, kPending>},
    {324, nullptr, 150, 150, kFace, PaintGrid<kElemTri3, kDone>},
    {139, nullptr, 150, 150, kFace, PaintGrid<kElemTri3, kCurrent>},
    {344, nullptr, 150, 150, kFace, PaintGrid<kElemTri6, kPending>},
    {363, nullptr, 150, 150, kFace, PaintGrid<kElemTri6, kDone>},
    {358, nullptr, 150, 150, kFace, PaintGrid<kElemTri6, kCurrent>},
    {426, nullptr, 148, 148, kFace, PaintGrid<kElemQu4, kPending>},
    {428, nullptr, 148, 148, kFace, PaintGrid<kElemQu4, kDone>},
    {427, nullptr, 148, 148, kFace, PaintGrid<kElemQu4, kCurrent>},
    {448, nullptr, 144, 144, kFace, PaintGrid<kElemQu8, kPending>},
    {451, nullptr, 144, 144, kFace, PaintGrid<kElemQu8, kDone>},
    {449, nullptr, 144, 144, kFace, PaintGrid<kElemQu8, kCurrent>},
    {476, nullptr, 144, 144, kFace, PaintGrid<kElemQu9, kPending>},
    {477, nullptr, 144, 144, kFace, PaintGrid<kElemQu9, kDone>},
    {478, nullptr, 144, 144, kFace, PaintGrid<kElemQu9, kCurrent>},

    {206, nullptr, 150, 150, kFace, PaintVector<kElemTri3, kPending>},
    {332, nullptr, 150, 150, kFace, PaintVector<kElemTri3, kDone>},
    {209, nullptr, 150, 150, kFace, PaintVector<kElemTri3, kCurrent>},
    {283, nullptr, 150, 150, kFace, PaintVector<kElemTri3, kInactive>},
    {366, nullptr, 150, 150, kFace, PaintVector<kElemTri6, kPending>},
    {371, nullptr, 150, 150, kFace, PaintVector<kElemTri6, kDone>},
    {368, nullptr, 150, 150, kFace, PaintVector<kElemTri6, kCurrent>},
    {402, nullptr, 150, 150, kFace, PaintVector<kElemTri6, kInactive>},
    {440, nullptr, 148, 148, kFace, PaintVector<kElemQu4, kPending>},
    {442, nullptr, 148, 148, kFace, PaintVector<kElemQu4, kDone>},
    {441, nullptr, 148, 148, kFace, PaintVector<kElemQu4, kCurrent>},
    {443, nullptr, 148, 148, kFace, PaintVector<kElemQu4, kInactive>},
    {471, nullptr, 138, 144, kFace, PaintVector<kElemQu8, kPending>},
    {473, nullptr, 138, 144, kFace, PaintVector<kElemQu8, kDone>},
    {472, nullptr, 138, 144, kFace, PaintVector<kElemQu8, kCurrent>},
    {474, nullptr, 138, 144, kFace, PaintVector<kElemQu8, kInactive>},
    {506, nullptr, 138, 144, kFace, PaintVector<kElemQu9, kPending>},
    {512, nullptr, 138, 144, kFace, PaintVector<kElemQu9, kDone>},
    {509, nullptr, 138, 144, kFace, PaintVector<kElemQu9, kCurrent>},
    {514, nullptr, 138, 144, kFace, PaintVector<kElemQu9, kInactive>},

    {245, nullptr, kCursorSize, kCursorSize, 0, PaintPaneCursor, platform::PictureKind::Icon},
    {130, nullptr, kCursorSize, kCursorSize, 0, PaintDragTile, platform::PictureKind::Icon},
    {247, nullptr, kCursorSize, kCursorSize, 0, PaintDragTileDashed, platform::PictureKind::Icon},
};

}  // namespace

void RegisterTeachingPictures() {
    static const bool registered = [] {
        RegisterShellBitmaps();
        platform::RegisterBitmaps(kPictures);
        RegisterDetailPictures();
        return true;
    }();
    (void)registered;
}

QFont PaneNumberFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

QCursor TeachingCursor(int id) {
    RegisterTeachingPictures();
    const QImage image = platform::LoadIcon(id);
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    const QPoint hotSpot = id == 245 ? QPoint(image.width() / 2, image.height() / 2) : QPoint(0, 0);
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

}  // namespace teaching
