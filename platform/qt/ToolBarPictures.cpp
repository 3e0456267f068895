/*
 * Draws the shared button pictures as vector shapes at fixed coordinates on an 18 by 18 grid; the
 * size handed to the painters is ignored. Each picture calls Setup first and then layers its
 * shapes from back to front. The drawing helpers leave their pen, brush or font set on the
 * painter, so a caller chooses its own again before drawing more.
 */
#include "platform/qt/ToolBarPictures.h"

#include <QPainter>
#include <QPolygonF>

namespace platform::toolbar {

void Setup(QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }

QFont Letter(int pixels, bool italic) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    font.setItalic(italic);
    return font;
}

// The corners lie on half coordinates so that the one-pixel outline fills whole pixels instead of
// blurring over two; (11.5, 1.5) to (14.5, 4.5) is the cut corner.
void Sheet(QPainter& p) {
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(11.5, 1.5), QPointF(14.5, 4.5), QPointF(14.5, 16.5),
                             QPointF(3.5, 16.5)}));
}

void LetterOn(QPainter& p, const QString& text, const QColor& colour, int pixels) {
    p.setFont(Letter(pixels));
    p.setPen(colour);
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, text);
}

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
    // The lighter front shares the bottom edge y = 15.5 with the back and comes second, to cover
    // its lower part.
    p.setBrush(QColor(250, 225, 120));
    p.drawPolygon(QPolygonF({QPointF(4, 9.5), QPointF(17, 9.5), QPointF(14.5, 15.5), QPointF(1.5, 15.5)}));
}

void PaintSave(QPainter& p, const QSize&) {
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
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 11.5, 9, 5));
}

void Magnifier(QPainter& p, const QPointF& centre) {
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(centre, 4.5, 4.5);
    p.setPen(QPen(kInk, 2.5));
    // The handle starts about 4.95 from the centre, just outside the lens radius of 4.5; for
    // centre (8, 8) it ends at (15, 15).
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
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(5, 7), QPointF(9, 7));
    p.drawLine(QPointF(7, 5), QPointF(7, 9));
}

void PaintRestoreZoom(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(QPen(kInk, 1));
    // Without this the square would be filled with whatever brush the painter arrived with.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 15, 15));
    Magnifier(p, QPointF(7, 7));
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(5, 7), QPointF(9, 7));
}

void PaintHelpIndex(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kBlue);
    p.drawRect(QRectF(3.5, 1.5, 11, 15));
    // The cover's middle is (9, 9), the same point on which LetterOn centres its text.
    LetterOn(p, QStringLiteral("?"), kPaper, 11);
}

void PaintContextHelp(QPainter& p, const QSize&) {
    Setup(p);
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPolygon(QPolygonF({QPointF(2, 2), QPointF(2, 13), QPointF(5, 10), QPointF(7.5, 15), QPointF(9, 14),
                             QPointF(6.5, 9), QPointF(10, 9)}));
    // LetterOn would put the mark over the arrow, so it is drawn in its own box at the upper
    // right.
    p.setFont(Letter(10));
    p.setPen(kBlue);
    p.drawText(QRect(9, 1, 9, 12), Qt::AlignCenter, QStringLiteral("?"));
}

}  // namespace platform::toolbar
