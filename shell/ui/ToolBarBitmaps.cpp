// The pictures of Quorl's toolbar buttons, 18 x 18, drawn in code.
#include <QPainter>
#include <QPainterPath>

#include "platform/qt/Bitmaps.h"
#include "platform/qt/ToolBarPictures.h"
#include "shell/ui/MainFrame.h"

namespace {

using namespace platform::toolbar;

void PaintStiffness(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("K"), kBlue); }
// The letter pictures differ only in letter, colour and size; where no size is passed, LetterOn's
// default applies.
void PaintVector(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("f"), kBlue, 14); }

void PaintConditions(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kGreen);
    p.drawPolygon(QPolygonF({QPointF(9, 3), QPointF(3.5, 12), QPointF(14.5, 12)}));
    p.drawLine(QPointF(2, 13.5), QPointF(16, 13.5));
    // Five hatching strokes start on the ground line at x 4, 7, 10, 13 and 16, and each runs 2.5
    // left and 3 down.
    for (int x = 4; x <= 16; x += 3) p.drawLine(QPointF(x, 13.5), QPointF(x - 2.5, 16.5));
    // The circle comes last so that it covers the triangle's apex at (9, 3).
    p.setBrush(kRed);
    p.drawEllipse(QPointF(9, 3.5), 2, 2);
}

void PaintSolve(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("u"), kRed, 14); }
void PaintFluxes(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("q"), kGreen, 14); }
void PaintReactions(QPainter& p, const QSize&) { LetterOn(p, QStringLiteral("R"), kRed); }

void PaintPostprocess(QPainter& p, const QSize&) {
    Setup(p);
    // Iso-areas of a temperature field.
    const QColor bands[] = {QColor(40, 70, 200), QColor(60, 180, 120), QColor(235, 210, 70),
                            QColor(230, 90, 40)};
    // The sectors share the centre (10, 12): for k = 0 the square starts at (1, 3) with side 18,
    // for k = 3 at (-11, -9) with side 42. The radii run 21, 17, 13, 9, largest first, because
    // each smaller sector is painted over the one before.
    for (int k = 3; k >= 0; --k) {
        p.setPen(Qt::NoPen);
        p.setBrush(bands[3 - k]);
        p.drawPie(QRectF(1 - k * 4.0, 17 - k * 4.0 - 14, 2 * (4 + k * 4.0) + 10, 2 * (4 + k * 4.0) + 10), 0,
                  90 * 16);
    }
    p.setPen(QPen(kInk, 1));
    // Without this the frame would be filled with the last band's colour and hide the sectors.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 15, 15));
}

void Arrow(QPainter& p, bool right) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kGreen);
    const double s = right ? 1.0 : -1.0;
    // Mirrors x about the middle, 9, for the left arrow: the tip at 16 moves to 2. The y values
    // need no change because the shape is symmetric about y = 9.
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
    // The letter follows the page, whose fill would otherwise cover it.
    LetterOn(p, QStringLiteral("T"), kInk, 11);
}

void PaintDiagram(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(QColor(200, 215, 240));
    for (int k = 0; k < 3; ++k) p.drawRect(QRectF(4.5, 1.5 + k * 5.5, 9, 3.5));
    // The boxes start at y 1.5, 7 and 12.5 and are 3.5 high, so the connectors span the gaps from
    // 5 to 7 and from 10.5 to 12.5.
    p.drawLine(QPointF(9, 5), QPointF(9, 7));
    p.drawLine(QPointF(9, 10.5), QPointF(9, 12.5));
}

// ToolBarPictureId turns a button's command id into its picture's id, so a button whose command
// changes needs its row changed too. Painters not defined above come from the included headers.
const platform::BitmapEntry kPictures[] = {
    {platform::ToolBarPictureId(32792), nullptr, 18, 18, kFace, PaintNew},
    {platform::ToolBarPictureId(platform::ID_FILE_OPEN), nullptr, 18, 18, kFace, PaintOpen},
    {platform::ToolBarPictureId(platform::ID_FILE_SAVE_AS), nullptr, 18, 18, kFace, PaintSave},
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

// The table is handed over on the first call only, when the local static is initialised.
void RegisterToolBarBitmaps() {
    static const bool registered = [] {
        platform::RegisterBitmaps(kPictures);
        return true;
    }();
    (void)registered;
}
