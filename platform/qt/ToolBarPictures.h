#pragma once
// The pictures of the tool-bar buttons that the programs share (new, open, save, print, preview,
// zoom, restore zoom, help index, context help), 18 x 18, and the few strokes every button picture
// is made of. A program registers them under its own command ids in its picture table, beside its
// own pictures, so the same command looks the same in every program.
#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QPointF;
class QSize;

namespace platform::toolbar {

inline constexpr QRgb kFace = 0xffc0c0c0;  // the background of every button picture
inline const QColor kInk(30, 30, 30);
inline const QColor kPaper(255, 255, 255);
inline const QColor kBlue(40, 90, 190);
inline const QColor kRed(200, 40, 30);
inline const QColor kGreen(30, 140, 60);
inline const QColor kYellow(235, 200, 60);

// Antialiased strokes.
void Setup(QPainter& p);
// The bold face of the letters on the buttons, of the given pixel size.
QFont Letter(int pixels, bool italic = false);
// A bold letter centred on the button.
void LetterOn(QPainter& p, const QString& text, const QColor& colour, int pixels = 13);
// A sheet of paper with a folded corner.
void Sheet(QPainter& p);
// A magnifying glass centred at centre.
void Magnifier(QPainter& p, const QPointF& centre);

void PaintNew(QPainter& p, const QSize& size);
void PaintOpen(QPainter& p, const QSize& size);
void PaintSave(QPainter& p, const QSize& size);
void PaintPrint(QPainter& p, const QSize& size);
void PaintPreview(QPainter& p, const QSize& size);
void PaintZoom(QPainter& p, const QSize& size);
void PaintRestoreZoom(QPainter& p, const QSize& size);
void PaintHelpIndex(QPainter& p, const QSize& size);
void PaintContextHelp(QPainter& p, const QSize& size);

}  // namespace platform::toolbar
