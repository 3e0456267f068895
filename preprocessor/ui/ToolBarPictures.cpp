// The pictures of PreQuorl's tool-bar buttons, 18 x 18, drawn in code; the buttons every program has
// take the shared pictures.
#include "platform/qt/ToolBarPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "platform/qt/Bitmaps.h"
#include "preprocessor/ui/PreQuorlCommands.h"

namespace prequorl {
namespace {

using namespace platform::toolbar;

// Draws a filled disc of radius 2. It leaves the painter without a pen and with the brush set to
// colour, so a caller must draw its outlines first or set the pen again.
void Node(QPainter& p, const QPointF& at, const QColor& colour = kInk) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(at, 2, 2);
}

void Dashed(QPainter& p, const QColor& colour) {
    QPen pen(colour, 1.2);
    pen.setDashPattern({2, 2});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

void PaintRedraw(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    // Qt takes arc angles in sixteenths of a degree, counted anticlockwise from three o'clock. The
    // arc starts at 60 degrees and sweeps 290, to 350, which leaves a gap of 70 degrees at the
    // upper right for the arrowhead.
    p.drawArc(QRectF(3, 3, 12, 12), 60 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygonF({QPointF(10, 0.5), QPointF(15.5, 3.5), QPointF(10, 7)}));
}

void PaintAxes(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(3, 15), QPointF(15, 15));
    // Pixel y grows downwards, so the vertical axis runs from the origin at y = 15 up to y = 3,
    // and its arrowhead has its tip at y = 1.
    p.drawLine(QPointF(3, 15), QPointF(3, 3));
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPolygon(QPolygonF({QPointF(17, 15), QPointF(13, 12.5), QPointF(13, 17.5)}));
    p.drawPolygon(QPolygonF({QPointF(3, 1), QPointF(0.5, 5), QPointF(5.5, 5)}));
}

void PaintGrid(QPainter& p, const QSize&) {
    p.setPen(kInk);
    // Both loops take the values 3, 9 and 15, which gives nine small crosses whose arms reach 2
    // pixels from the centre.
    for (int x = 3; x <= 15; x += 6)
        for (int y = 3; y <= 15; y += 6) {
            p.drawLine(x - 2, y, x + 2, y);
            p.drawLine(x, y - 2, x, y + 2);
        }
}

void PaintRuler(QPainter& p, const QSize&) {
    p.setPen(kInk);
    p.setBrush(kYellow);
    p.drawRect(1, 5, 16, 8);
    // Ticks stand at odd x from 3 to 15. Those at 3, 7, 11 and 15 leave remainder 3 when divided
    // by 4 and reach down to y = 10; those at 5, 9 and 13 stop at y = 7.
    for (int x = 3; x <= 15; x += 2) p.drawLine(x, 5, x, x % 4 == 3 ? 10 : 7);
}

void PaintMoveNode(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(9, 2), QPointF(9, 16));
    p.drawLine(QPointF(2, 9), QPointF(16, 9));
    p.setBrush(kInk);
    for (const QPolygonF& head : {QPolygonF({QPointF(9, 1), QPointF(7, 4), QPointF(11, 4)}),
                                  QPolygonF({QPointF(9, 17), QPointF(7, 14), QPointF(11, 14)}),
                                  QPolygonF({QPointF(1, 9), QPointF(4, 7), QPointF(4, 11)}),
                                  QPolygonF({QPointF(17, 9), QPointF(14, 7), QPointF(14, 11)})})
        p.drawPolygon(head);
    // Drawn last so that the red node covers the crossing of the two lines.
    Node(p, QPointF(9, 9), kRed);
}

void PaintElement(QPainter& p, const QSize&) {
    Setup(p);
    const QPolygonF triangle({QPointF(2.5, 15.5), QPointF(15.5, 15.5), QPointF(6.5, 2.5)});
    p.setPen(kInk);
    p.setBrush(QColor(120, 150, 235));
    p.drawPolygon(triangle);
    // The polygon lists its three corners without repeating the first, since drawPolygon closes
    // the shape itself; the loop therefore draws one node per corner, on top of the fill.
    for (const QPointF& corner : triangle) Node(p, corner);
}

// Draws a wavy arrow pointing down, with its tip at bottom, in the pen the caller has set. The
// line swings 2 units to either side of x in steps of 2 and returns to x at bottom - 3. For x = 9,
// top = 1 and bottom = 14 it passes (11, 3), (7, 5), (11, 7) and (7, 9), then ends at (9, 11).
void Zigzag(QPainter& p, double x, double top, double bottom) {
    QPainterPath path(QPointF(x, top));
    for (double y = top + 2, side = 1; y < bottom - 3; y += 2, side = -side) path.lineTo(x + 2 * side, y);
    path.lineTo(x, bottom - 3);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // The head is filled in the pen's colour; its base at bottom - 4 overlaps the end of the line,
    // so no gap shows between them.
    p.setBrush(p.pen().color());
    p.drawPolygon(
        QPolygonF({QPointF(x, bottom), QPointF(x - 2.5, bottom - 4), QPointF(x + 2.5, bottom - 4)}));
}

void PaintPointFlux(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kRed, 1.5));
    Zigzag(p, 9, 1, 14);
    // The disc reaches up to y = 13.5 and so touches the arrow's tip at y = 14.
    Node(p, QPointF(9, 15.5));
}

void PaintSideFlux(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kRed, 1.2));
    Zigzag(p, 5, 1, 13);
    Zigzag(p, 13, 1, 13);
    // The pen changes after both arrows, because Zigzag takes its colour from it, and the side is
    // drawn before the nodes, because Node removes the pen.
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(1, 15), QPointF(17, 15));
    Node(p, QPointF(2, 15));
    Node(p, QPointF(16, 15));
}

void PaintPrescribed(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(3, 3, 12, 12));
    Node(p, QPointF(9, 9));
}

void PaintInitial(QPainter& p, const QSize&) {
    Setup(p);
    // A green square of side 8 sets this picture apart from the prescribed one, which has a blue
    // square of side 12 around the same node.
    p.setPen(QPen(kGreen, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5, 5, 8, 8));
    Node(p, QPointF(9, 9));
}

void PaintConvection(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kGreen, 1.2));
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row < 3; ++row) {
        QPainterPath wave(QPointF(2, 3 + row * 4));
        // Each wave starts and ends at the same height, 3, 7 or 11 by row. The control points lie
        // 3 above and 3 below that height, so the curve rises first and then dips.
        wave.cubicTo(QPointF(6, 0 + row * 4), QPointF(10, 6 + row * 4), QPointF(16, 3 + row * 4));
        p.drawPath(wave);
    }
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(QPointF(1, 15), QPointF(17, 15));
}

void PaintEraser(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(QColor(235, 130, 150));
    p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(10, 4), QPointF(16, 9), QPointF(8, 17)}));
    p.setBrush(kPaper);
    // Covers half of the block just drawn, so it must come second: (6, 8) and (12, 13) are the
    // midpoints of the block's long edges.
    p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(6, 8), QPointF(12, 13), QPointF(8, 17)}));
}

void PaintAuxLine(QPainter& p, const QSize&) {
    Setup(p);
    Dashed(p, kBlue);
    p.drawLine(QPointF(2, 16), QPointF(16, 2));
}

void PaintAuxHorizontal(QPainter& p, const QSize&) {
    Dashed(p, kBlue);
    p.drawLine(QPointF(1, 9), QPointF(17, 9));
}

void PaintAuxVertical(QPainter& p, const QSize&) {
    Dashed(p, kBlue);
    p.drawLine(QPointF(9, 1), QPointF(9, 17));
}

void PaintAuxCircle(QPainter& p, const QSize&) {
    Setup(p);
    Dashed(p, kBlue);
    p.drawEllipse(QPointF(9, 9), 7, 7);
    // Node replaces the dashed pen and the empty brush, so the centre is drawn after the circle.
    Node(p, QPointF(9, 9));
}

constexpr int Id(unsigned command) { return platform::ToolBarPictureId(command); }

// Ties each command to the function that paints its button. Paint functions not defined above come
// from platform::toolbar.
const platform::BitmapEntry kPictures[] = {
    {Id(platform::ID_FILE_NEW), nullptr, 18, 18, kFace, PaintNew},
    {Id(platform::ID_FILE_OPEN), nullptr, 18, 18, kFace, PaintOpen},
    {Id(platform::ID_FILE_SAVE), nullptr, 18, 18, kFace, PaintSave},
    {Id(platform::ID_FILE_PRINT), nullptr, 18, 18, kFace, PaintPrint},
    {Id(platform::ID_FILE_PRINT_PREVIEW), nullptr, 18, 18, kFace, PaintPreview},
    {Id(ID_VIEW_ZOOM), nullptr, 18, 18, kFace, PaintZoom},
    {Id(ID_VIEW_RESTORE_ZOOM), nullptr, 18, 18, kFace, PaintRestoreZoom},
    {Id(ID_VIEW_REDRAW), nullptr, 18, 18, kFace, PaintRedraw},
    {Id(ID_VIEW_AXES), nullptr, 18, 18, kFace, PaintAxes},
    {Id(ID_VIEW_GRID), nullptr, 18, 18, kFace, PaintGrid},
    {Id(ID_VIEW_RULER), nullptr, 18, 18, kFace, PaintRuler},
    {Id(platform::ID_HELP_INDEX), nullptr, 18, 18, kFace, PaintHelpIndex},
    {Id(platform::ID_CONTEXT_HELP), nullptr, 18, 18, kFace, PaintContextHelp},
    {Id(ID_TOOL_NODE), nullptr, 18, 18, kFace, PaintMoveNode},
    {Id(ID_TOOL_ELEMENT), nullptr, 18, 18, kFace, PaintElement},
    {Id(ID_TOOL_POINT_FLUX), nullptr, 18, 18, kFace, PaintPointFlux},
    {Id(ID_TOOL_SIDE_FLUX), nullptr, 18, 18, kFace, PaintSideFlux},
    {Id(ID_TOOL_PRESCRIBED), nullptr, 18, 18, kFace, PaintPrescribed},
    {Id(ID_TOOL_INITIAL), nullptr, 18, 18, kFace, PaintInitial},
    {Id(ID_TOOL_CONVECTION), nullptr, 18, 18, kFace, PaintConvection},
    {Id(ID_TOOL_ERASER), nullptr, 18, 18, kFace, PaintEraser},
    {Id(ID_AUX_LINE), nullptr, 18, 18, kFace, PaintAuxLine},
    {Id(ID_AUX_HORIZONTAL), nullptr, 18, 18, kFace, PaintAuxHorizontal},
    {Id(ID_AUX_VERTICAL), nullptr, 18, 18, kFace, PaintAuxVertical},
    {Id(ID_AUX_CIRCLE), nullptr, 18, 18, kFace, PaintAuxCircle},
};

}  // namespace

// The table has static storage, so the entries passed here stay valid for the whole run.
void RegisterToolBarPictures() { platform::RegisterBitmaps(kPictures); }

}  // namespace prequorl
