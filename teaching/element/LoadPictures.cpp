#include "teaching/element/LoadPictures.h"

#include <QPainter>
#include <algorithm>
#include <functional>
#include <vector>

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

// Draws the rows at the largest letter size up to kLetters at which each fits its band.
void DrawRows(QPainter& p, const QSize& size, const std::function<std::vector<Formula>(double)>& make) {
    Prepare(p);
    double letters = 16.0;
    std::vector<Formula> rows = make(letters);
    const double band = static_cast<double>(size.height()) / static_cast<double>(rows.size());
    for (int tries = 0; tries < 4; ++tries) {
        double scale = 1.0;
        for (const Formula& row : rows) scale = std::min({scale, (size.width() - 4.0) / row.Width(), band / row.Height()});
        if (scale >= 1.0)
            break;
        letters *= 0.95 * scale;
        rows = make(letters);
    }
    for (size_t k = 0; k < rows.size(); ++k)
        rows[k].DrawCentred(p, QRectF(2, band * static_cast<double>(k), size.width() - 4.0, band));
}

Formula SourceIntegrand(double s) {
    return Formula(s).Var("N").SubSup("i", "T").Gap(2).Var("ρ").Gap(1).Var("r").Gap(2).Group(Formula(s).Var("J"), '|', '|');
}

void PaintSourceFormula(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) {
        return std::vector<Formula>{Formula(s).Var("f").Sub("i").Text(" = ").Sum("p", "").Group(SourceIntegrand(s), '(', ')').Sub("p").Var("W").Sub("p").Text(" =")};
    });
}

void PaintSourceTerm(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) { return std::vector<Formula>{SourceIntegrand(s).Var("W").Sub("1")}; });
}

void PaintSourceFormulaQuad(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) {
        return std::vector<Formula>{Formula(s).Var("f").Sub("i").Text(" = ").Sum("p", "").Sum("q", "").Group(SourceIntegrand(s), '(', ')').Sub("pq").Var("W").Sub("p").Var("W").Sub("q").Text(" =")};
    });
}

// The terms f_i^(points) joined by "+", perRow to a row, the first row opened by "=".
std::vector<Formula> Terms(double s, std::initializer_list<const char*> points, size_t perRow) {
    std::vector<Formula> rows;
    size_t k = 0;
    for (const char* point : points) {
        if (k % perRow == 0)
            rows.push_back(Formula(s).Text(k == 0 ? "= " : "+ "));
        else
            rows.back().Text(" + ");
        rows.back().Var("f").SubSup("i", point);
        ++k;
    }
    return rows;
}

void PaintSourceTerms3(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) { return Terms(s, {"(1)", "(2)", "(3)"}, 3); });
}
void PaintSourceTerms4(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) { return Terms(s, {"(1,1)", "(2,1)", "(2,2)", "(1,2)"}, 4); });
}
void PaintSourceTerms9(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) {
        return Terms(s, {"(1,1)", "(2,1)", "(3,1)", "(1,2)", "(2,2)", "(3,2)", "(1,3)", "(2,3)", "(3,3)"}, 5);
    });
}

const BitmapEntry kPictures[] = {
    {kBmpSourceFormula, nullptr, 207, 36, kWhite, PaintSourceFormula},
    {kBmpSourceTerm, nullptr, 207, 36, kWhite, PaintSourceTerm},
    {kBmpSourceTerms3, nullptr, 207, 36, kWhite, PaintSourceTerms3},
    {kBmpSourceFormulaQuad, nullptr, 207, 36, kWhite, PaintSourceFormulaQuad},
    {kBmpSourceTerms4, nullptr, 207, 36, kWhite, PaintSourceTerms4},
    {kBmpSourceTerms9, nullptr, 207, 36, kWhite, PaintSourceTerms9},
    {kBmpPointFluxFormula, nullptr, 177, 36, kWhite, PaintPointFluxFormula},
    {kBmpFluxEquation, nullptr, 129, 150, kWhite, PaintFluxEquation},
    {kBmpFluxNone, nullptr, 129, 150, kWhite, PaintFluxNone},
    {kBmpFluxValue, nullptr, 129, 150, kWhite, PaintFluxValue},
};

}  // namespace

void RegisterLoadPictures() { platform::RegisterBitmaps(kPictures); }

}  // namespace teaching
