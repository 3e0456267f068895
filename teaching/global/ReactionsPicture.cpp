#include "teaching/global/ReactionsPicture.h"

#include <QPainter>
#include <vector>

#include "platform/qt/Bitmaps.h"
#include "teaching/common/FormulaLayout.h"

namespace teaching {
namespace {

constexpr double kSize = 30;
constexpr double kMargin = 24;  // above and below the brackets
// The dialog draws the picture from its R column's left edge; its buttons stand from about 410 pixels
// to the right of that edge, so the formula keeps to the picture's left part.
constexpr double kInkWidth = 396;
constexpr double kInkLeft = 4;

// One term: a formula between brackets as tall as the picture allows, at least minWidth inside; or an
// operator between terms (no brackets).
struct Term {
    Formula formula;
    bool bracketed;
    double minWidth;
};

double InnerWidth(const Term& t) { return std::max(t.formula.Width(), t.minWidth); }

double TermWidth(const Term& t) {
    const double brackets = t.bracketed ? 2 * Formula::DelimiterWidth('[', kSize) + 12 : 16;
    return InnerWidth(t) + brackets;
}

void PaintReactionsFormula(QPainter& p, const QSize& size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);
    std::vector<Term> terms = {
        {Formula(kSize).Var("R"), true, 24},         {Formula(kSize).Text("="), false, 0},
        {Formula(kSize).Var("K").Sup("*"), true, 0}, {Formula(kSize).Var("u"), true, 24},
        {Formula(kSize).Text("−"), false, 0},        {Formula(kSize).Var("f").Sup("*"), true, 24},
    };
    // K* takes what the other terms leave, as the matrix does in the dialog.
    double others = 0;
    for (const Term& t : terms) others += TermWidth(t);
    terms[2].minWidth = std::max(0.0, kInkWidth - others);
    const double top = kMargin, bottom = size.height() - kMargin;
    const double middle = size.height() / 2.0;
    double x = kInkLeft;
    for (const Term& t : terms) {
        const double width = TermWidth(t);
        const double inner = InnerWidth(t);
        const double innerLeft = x + (width - inner) / 2;
        if (t.bracketed) {
            Formula::DrawDelimiter(p, '[', x + 2, top, bottom, kSize);
            Formula::DrawDelimiter(p, ']', x + width - 2 - Formula::DelimiterWidth(']', kSize), top, bottom,
                                   kSize);
        }
        const QPointF baseline(innerLeft + (inner - t.formula.Width()) / 2,
                               middle + (t.formula.Ascent() - t.formula.Descent()) / 2);
        t.formula.Draw(p, baseline);
        x += width;
    }
}

const platform::BitmapEntry kPictures[] = {
    {kReactionsFormulaPicture, nullptr, kReactionsFormulaWidth, kReactionsFormulaHeight, 0xffffffff,
     PaintReactionsFormula},
};

}  // namespace

void RegisterReactionsPicture() { platform::RegisterBitmaps(kPictures); }

}  // namespace teaching
