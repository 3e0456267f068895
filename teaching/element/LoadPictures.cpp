#include "teaching/element/LoadPictures.h"

#include <QPainter>

#include "platform/qt/Bitmaps.h"
#include "teaching/common/FormulaLayout.h"

namespace teaching {
namespace {

using platform::BitmapEntry;
constexpr QRgb kWhite = 0xffffffff;
constexpr double kLetters = 20.0;
constexpr double kBracketMargin = 10.0;

void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);
}

// A pair of brackets over the picture's middle two thirds: the frame the value or the equation
// number of the formula area stands in.
void DrawBrackets(QPainter& p, const QSize& size) {
    const double top = size.height() / 6.0, bottom = size.height() - top;
    Formula::DrawDelimiter(p, '[', kBracketMargin, top, bottom, kLetters * 2);
    Formula::DrawDelimiter(p, ']', size.width() - kBracketMargin - Formula::DelimiterWidth(']', kLetters * 2), top,
                           bottom, kLetters * 2);
}

void PaintPointFluxFormula(QPainter& p, const QSize& size) {
    Prepare(p);
    Formula(kLetters).Var("f").Sub("i").Text(" = ").Var("P").Sub("i").DrawCentred(
        p, QRectF(0, 0, size.width(), size.height()));
}

// The equation number is written from the middle rightwards, so f stands left of the middle.
void PaintFluxEquation(QPainter& p, const QSize& size) {
    Prepare(p);
    DrawBrackets(p, size);
    const Formula f = Formula(kLetters).Var("f");
    const double middle = size.width() / 2.0;
    f.Draw(p, QPointF(middle - f.Width() - 3.0, size.height() / 2.0 + f.Ascent() / 3.0));
}

void PaintFluxNone(QPainter& p, const QSize& size) {
    Prepare(p);
    DrawBrackets(p, size);
    Formula(kLetters).Var("f").Sub("i").DrawCentred(p, QRectF(0, 0, size.width(), size.height()));
}

void PaintFluxValue(QPainter& p, const QSize& size) {
    Prepare(p);
    DrawBrackets(p, size);
}

const BitmapEntry kPictures[] = {
    {kBmpPointFluxFormula, nullptr, 177, 36, kWhite, PaintPointFluxFormula},
    {kBmpFluxEquation, nullptr, 129, 150, kWhite, PaintFluxEquation},
    {kBmpFluxNone, nullptr, 129, 150, kWhite, PaintFluxNone},
    {kBmpFluxValue, nullptr, 129, 150, kWhite, PaintFluxValue},
};

}  // namespace

void RegisterLoadPictures() { platform::RegisterBitmaps(kPictures); }

}  // namespace teaching
