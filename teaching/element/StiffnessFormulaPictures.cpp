#include "teaching/element/StiffnessFormulaPictures.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "platform/qt/Bitmaps.h"
#include "teaching/common/FormulaLayout.h"

namespace teaching {
namespace {

// The letter size the formulas start from; a formula wider than the picture is drawn smaller.
constexpr double kLetterSize = 16.0;
constexpr double kMargin = 3.0;

// Draws the rows of formulas that make(size) builds, one band each, at the largest size up to
// kLetterSize at which every row fits its band.
template <typename Make>
void DrawFitted(QPainter& p, const QSize& size, Make make) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);
    double letters = kLetterSize;
    std::vector<Formula> rows = make(letters);
    const double width = size.width() - 2.0 * kMargin;
    const double band = static_cast<double>(size.height()) / static_cast<double>(rows.size());
    for (int tries = 0; tries < 3; ++tries) {
        double scale = 1.0;
        for (const Formula& row : rows) {
            scale = std::min({scale, width / row.Width(), band / row.Height()});
        }
        if (scale >= 1.0) {
            break;
        }
        // A little below the measured fit: italic letters lean past their measured boxes.
        letters *= 0.95 * scale;
        rows = make(letters);
    }
    for (std::size_t k = 0; k < rows.size(); ++k) {
        rows[k].DrawCentred(p, QRectF(kMargin, band * static_cast<double>(k), width, band));
    }
}

// B_i^T D B_j |J| and the weights that follow it.
Formula Integrand(double s) {
    return Formula(s).Var("B").SubSup("i", "T").Var("D").Var("B").Sub("j").Group(Formula(s).Var("J"), '|',
                                                                                 '|');
}

// K_ij (or H_ij) with a Gauss point's indices above.
Formula Term(double s, const QString& point, const char* letter = "K") {
    return Formula(s).Var(letter).SubSup("ij", point);
}

// The terms of the Gauss points, perRow to a row; every row but the last ends in "+".
std::vector<Formula> TermSum(double s, std::span<const std::pair<int, int>> points, bool pairs,
                             std::size_t perRow) {
    std::vector<Formula> rows;
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (k % perRow == 0) {
            if (!rows.empty()) {
                rows.back().Text("+");
            }
            rows.emplace_back(s);
        } else {
            rows.back().Text("+");
        }
        const auto& [p, q] = points[k];
        rows.back().Append(Term(s, pairs ? QString("(%1,%2)").arg(p).arg(q) : QString("(%1)").arg(p)));
    }
    return rows;
}

std::vector<Formula> One(const Formula& f) { return {f}; }

void PaintTriangleFormula(QPainter& p, const QSize& size) {
    DrawFitted(p, size, [](double s) {
        return One(Formula(s)
                       .Var("K")
                       .Sub("ij")
                       .Text(" = ")
                       .Sum("p", "")
                       .Append(Integrand(s))
                       .Var("W")
                       .Sub("p")
                       .Text(" ="));
    });
}

void PaintQuadFormula(QPainter& p, const QSize& size) {
    DrawFitted(p, size, [](double s) {
        return One(Formula(s)
                       .Var("K")
                       .Sub("ij")
                       .Text(" = ")
                       .Sum("p", "")
                       .Sum("q", "")
                       .Append(Integrand(s))
                       .Var("W")
                       .Sub("p")
                       .Var("W")
                       .Sub("q")
                       .Text(" ="));
    });
}

void PaintSingleTerm(QPainter& p, const QSize& size) {
    DrawFitted(p, size, [](double s) { return One(Integrand(s).Var("W").Sub("1")); });
}

constexpr std::pair<int, int> kThreePoints[] = {{1, 0}, {2, 0}, {3, 0}};
constexpr std::pair<int, int> kFourPoints[] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
constexpr std::pair<int, int> kNinePoints[] = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2},
                                               {3, 2}, {1, 3}, {2, 3}, {3, 3}};

void PaintThreeTerms(QPainter& p, const QSize& size) {
    DrawFitted(p, size, [](double s) { return TermSum(s, kThreePoints, false, 3); });
}
void PaintFourTerms(QPainter& p, const QSize& size) {
    DrawFitted(p, size, [](double s) { return TermSum(s, kFourPoints, true, 4); });
}
void PaintNineTerms(QPainter& p, const QSize& size) {
    DrawFitted(p, size, [](double s) { return TermSum(s, kNinePoints, true, 5); });
}

// The convection/radiation matrix, integrated along the element's convection sides.
void PaintSideFormula(QPainter& p, const QSize& size) {
    DrawFitted(p, size, [](double s) {
        return One(Formula(s)
                       .Var("H")
                       .Sub("ij")
                       .Text(" = ")
                       .Sum("s", "")
                       .Sum("p", "")
                       .Var("α")
                       .Var("N")
                       .Sub("i")
                       .Var("N")
                       .Sub("j")
                       .Group(Formula(s).Var("J"), '|', '|')
                       .Var("W")
                       .Sub("p")
                       .Text(" ="));
    });
}

std::vector<Formula> SideTerms(double s, int points) {
    Formula row(s);
    for (int k = 1; k <= points; ++k) {
        if (k > 1)
            row.Text("+");
        row.Append(Term(s, QString("(%1)").arg(k), "H"));
    }
    return One(row);
}
void PaintTwoSideTerms(QPainter& p, const QSize& size) {
    DrawFitted(p, size, [](double s) { return SideTerms(s, 2); });
}
void PaintThreeSideTerms(QPainter& p, const QSize& size) {
    DrawFitted(p, size, [](double s) { return SideTerms(s, 3); });
}

constexpr QRgb kWhite = 0xffffffff;
const platform::BitmapEntry kEntries[] = {
    {137, nullptr, kStiffnessFormulaWidth, kStiffnessFormulaHeight, kWhite, PaintTriangleFormula},
    {429, nullptr, kStiffnessFormulaWidth, kStiffnessFormulaHeight, kWhite, PaintQuadFormula},
    {142, nullptr, kStiffnessFormulaWidth, kStiffnessFormulaHeight, kWhite, PaintSingleTerm},
    {415, nullptr, kStiffnessFormulaWidth, kStiffnessFormulaHeight, kWhite, PaintThreeTerms},
    {425, nullptr, kStiffnessFormulaWidth, kStiffnessFormulaHeight, kWhite, PaintFourTerms},
    {454, nullptr, kStiffnessFormulaWidth, kStiffnessFormulaHeight, kWhite, PaintNineTerms},
    {591, nullptr, kStiffnessFormulaWidth, kStiffnessFormulaHeight, kWhite, PaintSideFormula},
    {593, nullptr, kStiffnessFormulaWidth, kStiffnessFormulaHeight, kWhite, PaintTwoSideTerms},
    {600, nullptr, kStiffnessFormulaWidth, kStiffnessFormulaHeight, kWhite, PaintThreeSideTerms},
};

}  // namespace

void RegisterStiffnessFormulaPictures() { platform::RegisterBitmaps(kEntries); }

}  // namespace teaching
