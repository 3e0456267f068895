#include "teaching/element/LoadPictures.h"

#include <QPainter>
#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

#include "platform/qt/Bitmaps.h"
#include "teaching/common/FormulaLayout.h"

namespace teaching {
namespace {

using platform::BitmapEntry;
constexpr QRgb kWhite = 0xffffffff;
constexpr double kLetters = 20.0;
constexpr double kBracketMargin = 10.0;
// Italic letters lean past their measured boxes: a margin on each side of a formula row.
constexpr double kRowMargin = 5.0;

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
    Formula::DrawDelimiter(p, ']', size.width() - kBracketMargin - Formula::DelimiterWidth(']', kLetters * 2),
                           top, bottom, kLetters * 2);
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

// Draws the rows at the largest letter size up to 16 pixels at which each fits its band. align
// puts the rows at the left, the middle or the right of the picture.
void DrawRows(QPainter& p, const QSize& size, const std::function<std::vector<Formula>(double)>& make,
              Qt::Alignment align = Qt::AlignHCenter, double margin = kRowMargin) {
    Prepare(p);
    double letters = 16.0;
    std::vector<Formula> rows = make(letters);
    const double band = static_cast<double>(size.height()) / static_cast<double>(rows.size());
    const double width = size.width() - 2.0 * margin;
    for (int tries = 0; tries < 4; ++tries) {
        double scale = 1.0;
        for (const Formula& row : rows) scale = std::min({scale, width / row.Width(), band / row.Height()});
        if (scale >= 1.0)
            break;
        letters *= 0.95 * scale;
        rows = make(letters);
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        const QRectF room(margin, band * static_cast<double>(k), width, band);
        const double left = align & Qt::AlignLeft    ? room.left()
                            : align & Qt::AlignRight ? room.right() - rows[k].Width()
                                                     : room.left() + (room.width() - rows[k].Width()) / 2;
        rows[k].Draw(p, QPointF(left, room.top() + (band - rows[k].Height()) / 2 + rows[k].Ascent()));
    }
}

Formula SourceIntegrand(double s) {
    return Formula(s).Var("N").SubSup("i", "T").Gap(2).Var("ρ").Gap(1).Var("r").Gap(2).Group(
        Formula(s).Var("J"), '|', '|');
}

void PaintSourceFormula(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) {
        return std::vector<Formula>{Formula(s)
                                        .Var("f")
                                        .Sub("i")
                                        .Text(" = ")
                                        .Sum("p", "")
                                        .Group(SourceIntegrand(s), '(', ')')
                                        .Sub("p")
                                        .Var("W")
                                        .Sub("p")
                                        .Text(" =")};
    });
}

void PaintSourceTerm(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) { return std::vector<Formula>{SourceIntegrand(s).Var("W").Sub("1")}; });
}

void PaintSourceFormulaQuad(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) {
        return std::vector<Formula>{Formula(s)
                                        .Var("f")
                                        .Sub("i")
                                        .Text(" = ")
                                        .Sum("p", "")
                                        .Sum("q", "")
                                        .Group(SourceIntegrand(s), '(', ')')
                                        .Sub("pq")
                                        .Var("W")
                                        .Sub("p")
                                        .Var("W")
                                        .Sub("q")
                                        .Text(" =")};
    });
}

// The terms f_i^(points) joined by "+", perRow to a row, the first row opened by "=" where the
// formula before them does not end with one.
std::vector<Formula> Terms(double s, std::initializer_list<const char*> points, size_t perRow, bool opening) {
    std::vector<Formula> rows;
    size_t k = 0;
    for (const char* point : points) {
        if (k % perRow == 0)
            rows.push_back(Formula(s).Text(k == 0 ? (opening ? "= " : "") : "+ "));
        else
            rows.back().Text(" + ");
        rows.back().Var("f").SubSup("i", point);
        ++k;
    }
    return rows;
}

// TRI6's terms repeat the "=" that its formula 199 ends with; the quadrilaterals' terms follow 445,
// which ends with its own, and open without one.
void PaintSourceTerms3(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) { return Terms(s, {"(1)", "(2)", "(3)"}, 3, true); });
}
void PaintSourceTerms4(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) { return Terms(s, {"(1,1)", "(2,1)", "(2,2)", "(1,2)"}, 4, false); });
}
// Nine terms in two rows, five and four, laid out as the conductivity dialog's nine-term picture 454
// lays out its K terms (joined by a plain "+", the first row ending in one, a margin of 3 pixels), so
// that both read at one size.
void PaintSourceTerms9(QPainter& p, const QSize& size) {
    DrawRows(
        p, size,
        [](double s) {
            std::vector<Formula> rows;
            const char* points[] = {"(1,1)", "(2,1)", "(3,1)", "(1,2)", "(2,2)",
                                    "(3,2)", "(1,3)", "(2,3)", "(3,3)"};
            for (size_t k = 0; k < std::size(points); ++k) {
                if (k % 5 == 0) {
                    if (!rows.empty())
                        rows.back().Text("+");
                    rows.emplace_back(s);
                } else {
                    rows.back().Text("+");
                }
                rows.back().Var("f").SubSup("i", points[k]);
            }
            return rows;
        },
        Qt::AlignHCenter, 3.0);
}

// f_ti^(e) = Σ_{p=1}^{np} [N_i [α φext − q̄] |J^(e)|]_p W_p, in the wide picture button of the
// side-load dialog; every delimiter keeps a gap from what it encloses.
void PaintSideFormula(QPainter& p, const QSize& size) {
    DrawRows(p, size, [](double s) {
        const double gap = s * 0.15;
        Formula combination(s);
        combination.Gap(gap).Var("α").Gap(1).Var("φ").Sub("ext").Text(" − ").Var("q̄").Gap(gap);
        Formula inner(s);
        inner.Gap(gap)
            .Var("N")
            .Sub("i")
            .Gap(gap)
            .Group(combination, '[', ']')
            .Gap(gap)
            .Group(Formula(s).Gap(gap).Var("J").Sup("(e)").Gap(gap), '|', '|')
            .Gap(gap);
        return std::vector<Formula>{Formula(s)
                                        .Var("f")
                                        .SubSup("ti", "(e)")
                                        .Text(" = ")
                                        .Sum("p=1", "np")
                                        .Group(inner, '[', ']')
                                        .Sub("p")
                                        .Var("W")
                                        .Sub("p")};
    });
}

// = f^(1) + f^(2) + f^(3) in two rows, which the narrower terms button beside the formula needs.
void PaintSideTerms(QPainter& p, const QSize& size) {
    DrawRows(
        p, size,
        [](double s) {
            return std::vector<Formula>{
                Formula(s).Text("= ").Var("f").Sup("(1)").Text(" + ").Var("f").Sup("(2)"),
                Formula(s).Text("+ ").Var("f").Sup("(3)")};
        },
        Qt::AlignLeft);
}

// The pane mapping of the side panes: a box of 2 x 1 (the shape pane, ξ axis at value 0) or 2 x 1
// centred on η = 0 (the segment pane), fitted into the picture less a margin of 20 pixels.
constexpr double kPaneMargin = 20.0;
double PaneScale(const QSize& size) {
    return std::min((size.width() - 2 * kPaneMargin) / 2.0, size.height() - 2 * kPaneMargin);
}

void DrawAxesAndLabels(QPainter& p, const QSize& size, double axisY) {
    p.fillRect(QRect(QPoint(), size), Qt::black);
    const double scale = PaneScale(size), cx = size.width() / 2.0;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(0, 255, 255));
    p.drawLine(QPointF(cx - 1.15 * scale, axisY), QPointF(cx + 1.15 * scale, axisY));
    p.drawLine(QPointF(cx, size.height() - 4.0), QPointF(cx, 6.0));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QPointF(cx + 1.15 * scale - 6, axisY - 4), QStringLiteral("ξ"));
    p.drawText(QPointF(cx + 4, 14), QStringLiteral("η"));
    p.drawText(QRectF(cx - scale - 20, axisY + 3, 40, 12), Qt::AlignCenter, QStringLiteral("(-1,0)"));
    p.drawText(QRectF(cx + scale - 20, axisY + 3, 40, 12), Qt::AlignCenter, QStringLiteral("(1,0)"));
}

double ShapeAxisY(const QSize& size) { return size.height() / 2.0 + PaneScale(size) / 2.0; }

void PaintSegmentPane(QPainter& p, const QSize& size) { DrawAxesAndLabels(p, size, size.height() / 2.0); }
void PaintSideShapePane(QPainter& p, const QSize& size) { DrawAxesAndLabels(p, size, ShapeAxisY(size)); }

template <int Node>
void PaintSideShape(QPainter& p, const QSize& size) {
    PaintSideShapePane(p, size);
    // The side functions in the order end, end, middle of the reference segment's numbering.
    auto value = [](double xi) {
        if (Node == 1)
            return xi * (xi - 1.0) / 2.0;
        if (Node == 2)
            return xi * (xi + 1.0) / 2.0;
        return 1.0 - xi * xi;
    };
    const double scale = PaneScale(size), cx = size.width() / 2.0, axis = ShapeAxisY(size);
    QPolygonF area;
    area << QPointF(cx - scale, axis);
    for (int k = 0; k <= 80; ++k) {
        const double xi = -1.0 + k / 40.0;
        area << QPointF(cx + xi * scale, axis - value(xi) * scale);
    }
    area << QPointF(cx + scale, axis);
    p.setPen(QColor(127, 127, 127));
    p.setBrush(QColor(0, 0, 255));
    p.drawPolygon(area);
}

const BitmapEntry kPictures[] = {
    {kBmpSideFormula, nullptr, kSideFormulaWidth, kSideFormulaHeight, kWhite, PaintSideFormula},
    {kBmpSideTerms, nullptr, kSideTermsWidth, kSideFormulaHeight, kWhite, PaintSideTerms},
    {kBmpSegmentPane, nullptr, 150, 146, 0xff000000, PaintSegmentPane},
    {kBmpSideShapePane, nullptr, 150, 146, 0xff000000, PaintSideShapePane},
    {kBmpSideShapeN1, nullptr, 150, 146, 0xff000000, PaintSideShape<1>},
    {kBmpSideShapeN2, nullptr, 150, 146, 0xff000000, PaintSideShape<2>},
    {kBmpSideShapeN3, nullptr, 150, 146, 0xff000000, PaintSideShape<3>},
    {kBmpSourceFormula, nullptr, kLoadFormulaWidth, kLoadFormulaHeight, kWhite, PaintSourceFormula},
    {kBmpSourceTerm, nullptr, kLoadFormulaWidth, kLoadFormulaHeight, kWhite, PaintSourceTerm},
    {kBmpSourceTerms3, nullptr, kLoadFormulaWidth, kLoadFormulaHeight, kWhite, PaintSourceTerms3},
    {kBmpSourceFormulaQuad, nullptr, kLoadFormulaWidth, kLoadFormulaHeight, kWhite, PaintSourceFormulaQuad},
    {kBmpSourceTerms4, nullptr, kLoadFormulaWidth, kLoadFormulaHeight, kWhite, PaintSourceTerms4},
    {kBmpSourceTerms9, nullptr, kLoadFormulaWidth, kLoadFormulaHeight, kWhite, PaintSourceTerms9},
    {kBmpPointFluxFormula, nullptr, 177, 36, kWhite, PaintPointFluxFormula},
    {kBmpFluxEquation, nullptr, 129, 150, kWhite, PaintFluxEquation},
    {kBmpFluxNone, nullptr, 129, 150, kWhite, PaintFluxNone},
    {kBmpFluxValue, nullptr, 129, 150, kWhite, PaintFluxValue},
};

}  // namespace

void RegisterLoadPictures() { platform::RegisterBitmaps(kPictures); }

}  // namespace teaching
