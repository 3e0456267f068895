#include "teaching/global/VectorTermPictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "platform/qt/Bitmaps.h"
#include "teaching/common/DetailPictures.h"
#include "teaching/common/FormulaLayout.h"

namespace teaching {
namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr double kLetters = 13.0;

void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);
}

// Rows drawn at the largest size up to kLetters at which each fits its share of the picture's
// height, the first at the left and the others at the right, as a formula broken after its "=".
template <typename Make>
void DrawRowsFitted(QPainter& p, const QSize& size, Make make) {
    Prepare(p);
    constexpr double kMargin = 4.0;
    double letters = kLetters;
    std::vector<Formula> rows = make(letters);
    double height = 0;
    for (int tries = 0; tries < 4; ++tries) {
        double scale = 1.0;
        height = 0;
        for (const Formula& row : rows) {
            scale = std::min(scale, (size.width() - 2 * kMargin) / row.Width());
            height += row.Height();
        }
        scale = std::min(scale, (size.height() - 2.0) / height);
        if (scale >= 1.0)
            break;
        letters *= 0.95 * scale;
        rows = make(letters);
    }
    // The rows share the spare height evenly above, between and below them.
    const double spare = (size.height() - height) / static_cast<double>(rows.size() + 1);
    double top = spare;
    for (size_t k = 0; k < rows.size(); ++k) {
        const double left = k == 0 ? kMargin : size.width() - kMargin - rows[k].Width();
        rows[k].Draw(p, QPointF(left, top + rows[k].Ascent()));
        top += rows[k].Height() + spare;
    }
}

// (q)_p = Σ_{i=1}^{n} (D B_i)_p φ_i =, or the gradient's (ε)_p = Σ (B_i)_p a_i =; pq for quadrilaterals.
template <bool Flux, bool Quad>
void PaintSum(QPainter& p, const QSize& size) {
    DrawRowsFitted(p, size, [](double s) {
        const QString point = Quad ? "pq" : "p";
        Formula term(s);
        if (Flux)
            term.Var("D");
        term.Var("B").Sub("i");
        Formula vector(s);
        vector.Group(Formula(s).Var(Flux ? "q" : "ε"), '(', ')').Sub(point).Text(" =");
        Formula sum(s);
        sum.Sum("i=1", "n").Group(term, '(', ')').Sub(point).Var(Flux ? "φ" : "a").Sub("i").Text(" =");
        return std::vector<Formula>{vector, sum};
    });
}

// The term of one node: "(D B  )  φ" with room for the indices; what stands before and after it
// says whether the node is the first, a middle or the last.
enum class TermPlace { First, Middle, Last };

template <bool Flux, TermPlace Place>
void PaintTerm(QPainter& p, const QSize& size) {
    Prepare(p);
    const double W = size.width();
    const double H = size.height();
    QFont upright("DejaVu Serif");
    upright.setPixelSize(13);
    QFont italic = upright;
    italic.setItalic(true);
    QFont small = upright;
    small.setPixelSize(10);
    const double baseline = 15.0 * H / 35.0 + 2.0;
    const double boxA = 48.0 * W / 132.0;
    const double boxC = 68.0 * W / 132.0;
    const double boxB = 96.0 * W / 132.0;
    auto width = [](const QFont& font, const QString& text) {
        return QFontMetricsF(font).horizontalAdvance(text);
    };
    auto put = [&](const QFont& font, double x, const QString& text) {
        p.setFont(font);
        p.drawText(QPointF(x, baseline), text);
        return x + width(font, text);
    };
    // Right to left up to box A: "B", then "D" (fluxes), then "(", then "···+" for a node after the first.
    double x = boxA - width(italic, "B");
    put(italic, x, "B");
    if (Flux) {
        x -= width(italic, "D");
        put(italic, x, "D");
    }
    x -= width(upright, "(");
    put(upright, x, "(");
    if (Place != TermPlace::First) {
        x -= width(small, "···+");
        put(small, x, "···+");
    }
    // Box A's room, then ")" whose subscript goes in box C, then φ or a over box B.
    const double close = boxC - width(upright, ")");
    put(upright, close, ")");
    put(italic, boxB - width(italic, Flux ? "φ" : "a") - 1.0, Flux ? "φ" : "a");
    if (Place != TermPlace::Last)
        put(small, boxB + 16.0 * W / 132.0, "+···");
}

// The flux or gradient vector as the column of its two components between brackets.
template <bool Flux>
void PaintVector(QPainter& p, const QSize& size) {
    Prepare(p);
    const double s = 24;
    const QString letter = Flux ? "q" : "ε";
    Formula f(s);
    f.Group(Formula(s).Var(letter), '(', ')')
        .Text(" = ")
        .Matrix({{Formula(s).Var(letter).Sub("x")}, {Formula(s).Var(letter).Sub("y")}}, '[', ']');
    f.DrawCentred(p, QRectF(0, 0, size.width(), size.height()));
}

constexpr int kW = kTermPaneWidth;
constexpr int kH = kTermPaneHeight;

constexpr platform::BitmapEntry kPictures[] = {
    {270, nullptr, kFormulaPaneWidth, kFormulaPaneHeight, kWhite, PaintSum<false, false>},
    {446, nullptr, kFormulaPaneWidth, kFormulaPaneHeight, kWhite, PaintSum<false, true>},
    {260, nullptr, kFormulaPaneWidth, kFormulaPaneHeight, kWhite, PaintSum<true, false>},
    {447, nullptr, kFormulaPaneWidth, kFormulaPaneHeight, kWhite, PaintSum<true, true>},
    {420, nullptr, kW, kH, kWhite, PaintTerm<false, TermPlace::First>},
    {273, nullptr, kW, kH, kWhite, PaintTerm<false, TermPlace::Middle>},
    {422, nullptr, kW, kH, kWhite, PaintTerm<false, TermPlace::Last>},
    {418, nullptr, kW, kH, kWhite, PaintTerm<true, TermPlace::First>},
    {262, nullptr, kW, kH, kWhite, PaintTerm<true, TermPlace::Middle>},
    {419, nullptr, kW, kH, kWhite, PaintTerm<true, TermPlace::Last>},
    {265, nullptr, kDetailFrameWidth, kDetailFrameHeight, kWhite, PaintVector<true>},
    {267, nullptr, kDetailFrameWidth, kDetailFrameHeight, kWhite, PaintVector<false>},
};

}  // namespace

void RegisterVectorTermPictures() { platform::RegisterBitmaps(kPictures); }

}  // namespace teaching
