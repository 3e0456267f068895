// The pictures of Quorl's toolbar buttons, 18 x 18, drawn in code.
#include <QPainter>
#include <QPainterPath>

#include "platform/qt/Bitmaps.h"
#include "shell/MainFrame.h"

namespace {

const QColor kInk(30, 30, 30);
const QColor kPaper(255, 255, 255);
const QColor kBlue(40, 90, 190);
const QColor kRed(200, 40, 30);
const QColor kGreen(30, 140, 60);
const QColor kYellow(235, 200, 60);

// With antialiasing on, a line one pixel wide fills one crisp row or column only when centred on a
// half coordinate; on a whole number it blurs over two. That is why most outlines here use values
// such as 1.5.
void Setup(QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }

// The size is in pixels, not points, so a letter keeps its fit in the 18 x 18 cell whatever the
// screen's resolution.
QFont Letter(int pixels, bool italic = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

// Leaves the ink pen and the paper brush set, so callers choose their own pen before they draw on
// top.
void Sheet(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(11.5, 1.5), QPointF(14.5, 4.5), QPointF(14.5, 16.5),
                             QPointF(3.5, 16.5)}));
}

// Centres the text on the whole cell and draws over what is already there, so a background has to
// be painted first.
void LetterOn(QPainter& p, const QString& text, const QColor& colour, int pixels = 13) {
    p.setFont(Letter(pixels));
    p.setPen(colour);
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, text);
}

// Like the other painters here, ignores the size passed in and draws in fixed 18 x 18 coordinates,
// the size given in its kPictures entry.
void PaintNew(QPainter& p, const QSize&) {
    Setup(p);
    Sheet(p);
    p.setPen(QPen(kYellow, 2));
    p.drawLine(QPointF(12, 12), QPointF(16, 16));
    p.drawLine(QPointF(16, 12), QPointF(12, 16));
}

void PaintOpen(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF({QPointF(1.5, 4.5), QPointF(6.5, 4.5), QPointF(8, 6.5), QPointF(14.5, 6.5),
                             QPointF(14.5, 15.5), QPointF(1.5, 15.5)}));
    // The lighter front is painted last and covers the folder's lower part; both shapes share the
    // bottom corners (1.5, 15.5) and (14.5, 15.5).
    p.setBrush(QColor(250, 225, 120));
    p.drawPolygon(QPolygonF({QPointF(4, 9.5), QPointF(17, 9.5), QPointF(14.5, 15.5), QPointF(1.5, 15.5)}));
}

void PaintSaveAs(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kBlue);
    p.drawRect(QRectF(2.5, 2.5, 13, 13));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 2.5, 7, 5));
    p.drawRect(QRectF(4.5, 10.5, 9, 5));
}

void PaintPrint(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 1.5, 7, 6));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(1.5, 7.5, 15, 6));
    // The outgoing sheet must follow the grey body: it starts at y = 11.5, while the body reaches
    // down to 13.5, and would otherwise be partly hidden.
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 11.5, 9, 5));
}

// The handle starts 3.5 right and 3.5 down from the centre, about 4.95 away and so just beyond the
// 4.5 radius, and ends at 7, 7. Around (7, 7) the lens spans 2.5 to 11.5 and the handle ends at
// (14, 14).
void Magnifier(QPainter& p, const QPointF& centre) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(centre, 4.5, 4.5);
    p.setPen(QPen(kInk, 2.5));
    p.drawLine(centre + QPointF(3.5, 3.5), centre + QPointF(7, 7));
}

void PaintPreview(QPainter& p, const QSize&) {
    Setup(p);
    Sheet(p);
    Magnifier(p, QPointF(8, 8));
}

void PaintZoom(QPainter& p, const QSize&) {
    Setup(p);
    Magnifier(p, QPointF(7, 7));
    // Magnifier leaves its thick handle pen set; without a thinner one the plus sign would fill
    // much of the lens.
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(5, 7), QPointF(9, 7));
    p.drawLine(QPointF(7, 5), QPointF(7, 9));
}

void PaintRestoreZoom(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 15, 15));
    Magnifier(p, QPointF(7, 7));
    // A single stroke makes this sign a minus, where PaintZoom crosses two for a plus.
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(5, 7), QPointF(9, 7));
}

// The letter pictures need no Setup: they draw no shapes, and a painter smooths text by default.
void PaintStiffness(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("K"), kBlue); }
void PaintVector(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("f"), kBlue, 14); }

void PaintConditions(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(9, 3), QPointF(3.5, 12), QPointF(14.5, 12)}));
    p.drawLine(QPointF(2, 13.5), QPointF(16, 13.5));
    // Five hatch strokes, at x = 4, 7, 10, 13 and 16, each running 2.5 left and 3 down from the
    // ground line.
    for (int x = 4; x <= 16; x += 3) p.drawLine(QPointF(x, 13.5), QPointF(x - 2.5, 16.5));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(9, 3.5), 2, 2);
}

void PaintSolve(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("u"), kRed, 14); }
void PaintFluxes(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("q"), kGreen, 14); }
void PaintReactions(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("R"), kRed); }

void PaintPostprocess(QPainter& p, const QSize&) {
    Setup(p);
    // Iso-areas of a temperature field.
    const QColor bands[] = {QColor(40, 70, 200), QColor(60, 180, 120), QColor(235, 210, 70), QColor(230, 90, 40)};
    // The four quarter discs share the centre (10, 12): k = 3 gives a square of side 42 at (-11,
    // -9), k = 0 one of side 18 at (1, 3), so the radii are 21, 17, 13 and 9. The largest goes
    // first, since each smaller one must cover its middle. Angles count in sixteenths of a degree,
    // so 90 * 16 is the upper right quarter.
    for (int k = 3; k >= 0; --k) {
        p.setPen(Qt::NoPen);
        p.setBrush(bands[3 - k]);
        p.drawPie(QRectF(1 - k * 4.0, 17 - k * 4.0 - 14, 2 * (4 + k * 4.0) + 10, 2 * (4 + k * 4.0) + 10), 0, 90 * 16);
    }
    // The frame comes last, to lie over the bands, and has no brush, which would paint them out.
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 15, 15));
}

void PaintHelpIndex(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kBlue);
    p.drawRect(QRectF(3.5, 1.5, 11, 15));
    LetterOn(p, QStringLiteral("?"), kPaper, 11);
}

void PaintContextHelp(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(2, 13), QPointF(5, 10), QPointF(7.5, 15), QPointF(9, 14),
                             QPointF(6.5, 9), QPointF(10, 9)}));
    p.setFont(Letter(10));
    p.setPen(kBlue);
    // The mark sits in a box to the right of the pointer; LetterOn would centre it on top of the
    // arrow.
    p.drawText(QRect(9, 1, 9, 12), Qt::AlignCenter, QStringLiteral("?"));
}

void Arrow(QPainter& p, bool right) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kGreen);
    const double s = right ? 1.0 : -1.0;
    // Mirrors about the middle, x = 9, when the arrow points left: the tip at 16 goes to 9 - 7 =
    // 2, and the tail at 2 goes to 16.
    const auto x = [s](double v) { return 9 + s * (v - 9); };
    p.drawPolygon(QPolygonF({QPointF(x(2), 6.5), QPointF(x(9), 6.5), QPointF(x(9), 2.5), QPointF(x(16), 9),
                             QPointF(x(9), 15.5), QPointF(x(9), 11.5), QPointF(x(2), 11.5)}));
}

void PaintPrevious(QPainter& p, const QSize&) { Arrow(p, false); }
void PaintNext(QPainter& p, const QSize&) { Arrow(p, true); }

void PaintTheory(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kYellow);
    p.drawRect(QRectF(3.5, 1.5, 11, 15));
    LetterOn(p, QStringLiteral("T"), kInk, 11);
}

void PaintDiagram(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(QColor(200, 215, 240));
    // The boxes start at y = 1.5, 7 and 12.5 and are 3.5 high, which leaves gaps from 5 to 7 and
    // from 10.5 to 12.5 for the two connecting lines.
    for (int k = 0; k < 3; ++k) p.drawRect(QRectF(4.5, 1.5 + k * 5.5, 9, 3.5));
    p.drawLine(QPointF(9, 5), QPointF(9, 7));
    p.drawLine(QPointF(9, 10.5), QPointF(9, 12.5));
}

constexpr QRgb kFace = 0xffc0c0c0;
// The painters are local to this unit, so one is used only through its entry here, under the id
// that ToolBarPictureId makes from a command id.
const platform::BitmapEntry kPictures[] = {
    {platform::ToolBarPictureId(32792), nullptr, 18, 18, kFace, PaintNew},
    {platform::ToolBarPictureId(platform::ID_FILE_OPEN), nullptr, 18, 18, kFace, PaintOpen},
    {platform::ToolBarPictureId(platform::ID_FILE_SAVE_AS), nullptr, 18, 18, kFace, PaintSaveAs},
    {platform::ToolBarPictureId(platform::ID_FILE_PRINT), nullptr, 18, 18, kFace, PaintPrint},
    {platform::ToolBarPictureId(platform::ID_FILE_PRINT_PREVIEW), nullptr, 18, 18, kFace, PaintPreview},
    {platform::ToolBarPictureId(32776), nullptr, 18, 18, kFace, PaintZoom},
    {platform::ToolBarPictureId(32779), nullptr, 18, 18, kFace, PaintRestoreZoom},
    {platform::ToolBarPictureId(32770), nullptr, 18, 18, kFace, PaintStiffness},
    {platform::ToolBarPictureId(32771), nullptr, 18, 18, kFace, PaintVector},
    {platform::ToolBarPictureId(32780), nullptr, 18, 18, kFace, PaintConditions},
    {platform::ToolBarPictureId(32772), nullptr, 18, 18, kFace, PaintSolve},
    {platform::ToolBarPictureId(32778), nullptr, 18, 18, kFace, PaintFluxes},
    {platform::ToolBarPictureId(32775), nullptr, 18, 18, kFace, PaintReactions},
    {platform::ToolBarPictureId(32789), nullptr, 18, 18, kFace, PaintPostprocess},
    {platform::ToolBarPictureId(platform::ID_HELP_INDEX), nullptr, 18, 18, kFace, PaintHelpIndex},
    {platform::ToolBarPictureId(platform::ID_CONTEXT_HELP), nullptr, 18, 18, kFace, PaintContextHelp},
    {platform::ToolBarPictureId(552), nullptr, 18, 18, kFace, PaintPrevious},
    {platform::ToolBarPictureId(556), nullptr, 18, 18, kFace, PaintTheory},
    {platform::ToolBarPictureId(560), nullptr, 18, 18, kFace, PaintNext},
    {platform::ToolBarPictureId(32791), nullptr, 18, 18, kFace, PaintDiagram},
};

}  // namespace

// The static's initialiser runs on the first call only, so repeated calls do not register the
// pictures twice.
void RegisterToolBarBitmaps() {
    static const bool registered = [] {
        platform::RegisterBitmaps(kPictures);
        return true;
    }();
    (void)registered;
}
