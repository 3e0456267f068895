// PostQuorl's pictures, drawn in code: the tool bar's button pictures (18 x 18, under the command
// ids; the buttons every program has take the shared pictures), the program icon 128 and the splash
// picture 154 (560 x 275).
#include "postprocessor/ui/PostBitmaps.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/qt/Bitmaps.h"
#include "platform/qt/Commands.h"
#include "platform/qt/ToolBarPictures.h"

namespace {

using namespace platform::toolbar;

// A small mesh square split by its diagonal, the motif of the mesh commands.
void MeshSquare(QPainter& p, const QRectF& r, const QColor& fill) {
    // The pen and the brush stay set on the painter afterwards, so a caller that draws on sets its
    // own pen first, as both scale pictures do.
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawRect(r);
    p.drawLine(r.bottomLeft(), r.topRight());
}

// Unlike the other programs' zoom, PostQuorl's zooms into a window drawn with a dotted frame.
void PaintZoomWindow(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 10, 10));
    Magnifier(p, QPointF(8, 8));
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(6, 8), QPointF(10, 8));
    p.drawLine(QPointF(8, 6), QPointF(8, 10));
}

void PaintOriginalScale(QPainter& p, const QSize&) {
    Setup(p);
    MeshSquare(p, QRectF(2.5, 2.5, 13, 13), QColor(200, 230, 255));
    p.setPen(QPen(kBlue, 1.5));
    for (const QPointF& c : {QPointF(1, 1), QPointF(17, 1), QPointF(1, 17), QPointF(17, 17)}) {
        // The signs turn each corner's two strokes inward: the corner (17, 1) gets sx = -1 and sy
        // = 1, so its lines end at (13, 1) and (17, 5).
        const double sx = c.x() < 9 ? 1 : -1, sy = c.y() < 9 ? 1 : -1;
        p.drawLine(c, c + QPointF(4 * sx, 0));
        p.drawLine(c, c + QPointF(0, 4 * sy));
    }
}

void PaintPreviousScale(QPainter& p, const QSize&) {
    Setup(p);
    MeshSquare(p, QRectF(5.5, 5.5, 11, 11), QColor(200, 230, 255));
    p.setPen(QPen(kGreen, 2));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: start
    // 90 and span 180 run from the circle's top over its left side to the bottom. The arrow head's
    // strokes meet at that top point, (6, 1.5).
    p.drawArc(QRectF(1.5, 1.5, 9, 9), 90 * 16, 180 * 16);
    p.drawLine(QPointF(6, 1.5), QPointF(8.5, 0));
    p.drawLine(QPointF(6, 1.5), QPointF(8.5, 3.5));
}

void PaintGeometry(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kInk, 1));
    const QPointF n[] = {{2, 16}, {9, 16}, {16, 16}, {2, 9}, {9, 8}, {16, 9}, {5, 2}, {13, 2}};
    // Each row names three corners by their index in n, and fill has one colour per row; a
    // triangle added here needs a colour there and a higher loop bound. Row {3, 4, 6} is the
    // triangle (2, 9), (9, 8), (5, 2).
    const int tri[][3] = {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}, {3, 4, 6}, {4, 7, 6}, {4, 5, 7}};
    const QColor fill[] = {QColor(255, 80, 80),  QColor(255, 80, 80), QColor(80, 160, 255),
                           QColor(80, 160, 255), QColor(255, 80, 80), QColor(90, 200, 90),
                           QColor(80, 160, 255)};
    for (int t = 0; t < 7; ++t) {
        p.setBrush(fill[t]);
        const QPointF corners[] = {n[tri[t][0]], n[tri[t][1]], n[tri[t][2]]};
        p.drawPolygon(corners, 3);
    }
}

void PaintLabels(QPainter& p, const QSize&) {
    Setup(p);
    MeshSquare(p, QRectF(1.5, 1.5, 15, 15), kPaper);
    p.setFont(Letter(7));
    p.setPen(kRed);
    p.drawText(QRectF(2, 9, 8, 8), Qt::AlignCenter, QStringLiteral("1"));
    p.drawText(QRectF(8, 2, 8, 8), Qt::AlignCenter, QStringLiteral("2"));
}

void PaintIsolines(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 1.5, 15, 15));
    const QColor lines[] = {QColor(0, 90, 255), QColor(0, 200, 120), QColor(240, 180, 0),
                            QColor(220, 40, 30)};
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k < 4; ++k) {
        p.setPen(QPen(lines[k], 1.4));
        // Quarter circles about the square's lower left corner, with radii 4, 7.5, 11 and 14.5;
        // the largest stays under the side of 15, so no clip is set here.
        const double r = 4 + 3.5 * k;
        p.drawArc(QRectF(1.5 - r, 16.5 - r, 2 * r, 2 * r), 0, 90 * 16);
    }
}

void PaintIsoareas(QPainter& p, const QSize&) {
    Setup(p);
    const QColor bands[] = {QColor(220, 40, 30), QColor(240, 180, 0), QColor(0, 200, 120),
                            QColor(0, 90, 255)};
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(1.5, 1.5, 15, 15), bands[3]);
    // Whole circles are drawn about the lower left corner, so the clip cuts off what falls outside
    // the square.
    p.setClipRect(QRectF(1.5, 1.5, 15, 15));
    // Largest first, with radii 13, 8.5 and 4, since each smaller circle must cover the middle of
    // the one before; in rising order only the largest would be seen.
    for (int k = 2; k >= 0; --k) {
        p.setBrush(bands[k]);
        const double r = 4 + 4.5 * k;
        p.drawEllipse(QPointF(1.5, 16.5), r, r);
    }
    // The clip goes before the outline is drawn, as it would cut away the outer half of the line.
    p.setClipping(false);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 15, 15));
}

void PaintVectors(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(QColor(0, 144, 0), 1.4));
    for (const QPointF& from : {QPointF(2, 15), QPointF(8, 15), QPointF(2, 8)}) {
        const QPointF to = from + QPointF(7, -5);
        p.drawLine(from, to);
        p.drawLine(to, to + QPointF(-3.2, 0.2));
        p.drawLine(to, to + QPointF(-1.2, 2.9));
    }
}

// The program icon: a plate of triangles banded by temperature, with isolines over it.
void PaintProgramIcon(QPainter& p, const QSize&) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor bands[] = {QColor(0, 102, 255), QColor(0, 255, 170), QColor(170, 255, 0),
                            QColor(255, 102, 0), QColor(127, 0, 0)};
    p.setPen(Qt::NoPen);
    // Largest first again: k = 4 gives the blue quarter disc of radius 32, k = 0 the dark red one
    // of radius 6.
    for (int k = 4; k >= 0; --k) {
        p.setBrush(bands[4 - k]);
        const double r = 6 + 6.5 * k;
        p.drawPie(QRectF(2 - r, 30 - r, 2 * r, 2 * r), 0, 90 * 16);
    }
    p.setPen(QPen(QColor(20, 20, 20), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 2.5, 27, 27));
    p.drawLine(QPointF(2.5, 29.5), QPointF(29.5, 2.5));
    p.drawLine(QPointF(16, 2.5), QPointF(16, 29.5));
    p.drawLine(QPointF(2.5, 16), QPointF(29.5, 16));
}

// The splash: the plate's iso-areas on a dark panel at the right, the program's name on a light
// panel at the left. The band from y 92 to 118 stays free for the version line drawn at (18, 100).
constexpr int kPanelSplit = 356;

// The fixed coordinates suit the registered 560 x 275 picture; only the panels, the bottom line
// and the outer frame follow size. The plate spans x 380 to 540 and y 38 to 198.
void PaintSplash(QPainter& p, const QSize& size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    platform::PaintSplashPanels(p, size, kPanelSplit);

    // A square plate, hot at its upper right corner, in the five colours of a 5-band plot.
    const QRectF plate(kPanelSplit + 24, 38, 160, 160);
    const QColor bands[] = {QColor(0, 102, 255), QColor(0, 255, 170), QColor(170, 255, 0),
                            QColor(255, 102, 0), QColor(127, 0, 0)};
    p.save();
    p.setClipRect(plate);
    p.fillRect(plate, bands[0]);
    p.setPen(Qt::NoPen);
    // The radii shrink from 196.8 over 153.6 and 110.4 to 67.2, so each circle leaves a ring of
    // the one before. The plate's diagonal is about 226, so bands[0] stays visible at the lower
    // left corner.
    for (int k = 1; k < 5; ++k) {
        p.setBrush(bands[k]);
        const double r = plate.width() * (1.5 - 0.27 * k);
        p.drawEllipse(plate.topRight(), r, r);
    }
    // Brings back the painter as saved, which drops the clip to the plate; with it still set, the
    // texts on the left panel would not appear.
    p.restore();
    p.setPen(QPen(QColor(235, 238, 245), 1.2));
    p.setBrush(Qt::NoBrush);
    for (int k = 0; k <= 4; ++k) {
        const double t = plate.width() * k / 4;
        p.drawLine(QPointF(plate.left() + t, plate.top()), QPointF(plate.left() + t, plate.bottom()));
        p.drawLine(QPointF(plate.left(), plate.top() + t), QPointF(plate.right(), plate.top() + t));
    }
    // One diagonal per cell, from lower left to upper right. The 40 is the plate's side of 160
    // divided by 4 and must follow if either changes.
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 4; ++j)
            p.drawLine(QPointF(plate.left() + 40 * k, plate.top() + 40 * (j + 1)),
                       QPointF(plate.left() + 40 * (k + 1), plate.top() + 40 * j));

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(42);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(24, 44, 110));
    p.drawText(QRect(16, 22, 330, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TK-Quorl"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(22);
    sub.setBold(true);
    p.setFont(sub);
    p.setPen(QColor(240, 140, 50));
    // This box ends at y 90 and the description starts at y 140, which leaves the version line's
    // band free.
    p.drawText(QRect(18, 66, 330, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PostProceso"));
    QFont text(QStringLiteral("DejaVu Sans"));
    text.setPixelSize(14);
    p.setFont(text);
    p.setPen(QColor(60, 70, 95));
    p.drawText(QRect(18, 140, 320, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QString::fromUtf8("Visualización de resultados: mallas, isolíneas, isoáreas, vectores y "
                                 "deformadas"));
    text.setBold(true);
    text.setPixelSize(13);
    p.setFont(text);
    p.setPen(QColor(110, 120, 140));
    p.drawText(QRect(18, size.height() - 34, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Vorna"));
    // Without antialiasing the frame falls on whole pixels; the rectangle is one less each way
    // because a one-pixel outline reaches one pixel beyond the width and height given.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(90, 100, 120), 1));
    p.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
}

using platform::ToolBarPictureId;

// The button painters draw in fixed coordinates for 18 x 18, so another size here needs new
// drawing code as well.
const platform::BitmapEntry kPostQuorlPictures[] = {
    {ToolBarPictureId(platform::ID_FILE_OPEN), nullptr, 18, 18, kFace, PaintOpen},
    {ToolBarPictureId(platform::ID_FILE_PRINT), nullptr, 18, 18, kFace, PaintPrint},
    {ToolBarPictureId(platform::ID_FILE_PRINT_PREVIEW), nullptr, 18, 18, kFace, PaintPreview},
    {ToolBarPictureId(32772), nullptr, 18, 18, kFace, PaintZoomWindow},
    {ToolBarPictureId(32773), nullptr, 18, 18, kFace, PaintOriginalScale},
    {ToolBarPictureId(32774), nullptr, 18, 18, kFace, PaintPreviousScale},
    {ToolBarPictureId(32771), nullptr, 18, 18, kFace, PaintGeometry},
    {ToolBarPictureId(32775), nullptr, 18, 18, kFace, PaintLabels},
    {ToolBarPictureId(32780), nullptr, 18, 18, kFace, PaintIsolines},
    {ToolBarPictureId(32781), nullptr, 18, 18, kFace, PaintIsoareas},
    {ToolBarPictureId(32779), nullptr, 18, 18, kFace, PaintVectors},
    {ToolBarPictureId(platform::ID_HELP_INDEX), nullptr, 18, 18, kFace, PaintHelpIndex},
    {ToolBarPictureId(platform::ID_CONTEXT_HELP), nullptr, 18, 18, kFace, PaintContextHelp},
    {kPostQuorlIcon, nullptr, 32, 32, 0, PaintProgramIcon, platform::PictureKind::Icon},
    {kPostQuorlSplashBitmap, nullptr, 560, 275, 0xffffffff, PaintSplash},
};

}  // namespace

void RegisterPostQuorlBitmaps() {
    // The static's initialiser runs on the first call only, also when threads race, so the table
    // is registered once.
    static const bool registered = [] {
        platform::RegisterBitmaps(kPostQuorlPictures);
        return true;
    }();
    (void)registered;
}
