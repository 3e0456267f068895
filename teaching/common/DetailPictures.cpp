/*
 * Paints the formula pictures of the detail dialogs and remembers where their empty subscript and
 * superscript slots fell. RegisterDetailPictures hands the platform a table that ties each picture
 * id to a size and a paint function. Painters whose formula has slots finish in DrawWithSlots,
 * which stores the boxes in SlotTable under the picture's id; the others draw directly and store
 * nothing. PictureSlots reads that table, so it loads the picture before looking.
 */
#include "teaching/common/DetailPictures.h"

#include <QPainter>
#include <map>

#include "platform/qt/Bitmaps.h"
#include "teaching/common/FormulaLayout.h"

namespace teaching {
namespace {

using platform::BitmapEntry;
constexpr QRgb kWhite = 0xffffffff;

// Slot boxes by picture id, shared by the painters, which write them, and PictureSlots, which
// reads them. Being local to the function, the map is built at first use, whatever the order of
// static initialisation.
std::map<int, std::vector<QRect>>& SlotTable() {
    static std::map<int, std::vector<QRect>> slotBoxes;
    return slotBoxes;
}

void Prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::black);
}

// Draws the formula centred in the picture and keeps its slotBoxes for the dialogs.
void DrawWithSlots(QPainter& p, const QSize& size, const Formula& f, int id) {
    std::vector<QRectF> slotBoxes;
    f.DrawCentred(p, QRectF(0, 0, size.width(), size.height()), &slotBoxes);
    std::vector<QRect>& kept = SlotTable()[id];
    // A picture may be painted more than once: without the clear, a second painting of 170 would
    // leave eight boxes instead of four.
    kept.clear();
    // Rounds outwards, so the whole pixels cover the slot: one from x = 10.3 to 15.2 becomes 6
    // pixels wide, starting at 10.
    for (const QRectF& r : slotBoxes) kept.push_back(r.toAlignedRect());
}

Formula Partial(double size, const QString& what, const QString& by, bool slot) {
    Formula numerator(size);
    numerator.Text("∂").Var("N");
    // The slot is an empty box where a dialog later writes the node number; its place in the
    // layout decides its place in the list PictureSlots returns.
    if (slot)
        numerator.SubSlot();
    Formula denominator(size);
    denominator.Text("∂").Var(by);
    (void)what;
    return Formula(size).Frac(numerator, denominator);
}

void PaintBrackets(QPainter& p, const QSize& size) {
    Prepare(p);
    Formula::DrawDelimiter(p, '[', 6, 6, size.height() - 6, 40);
    // The x given is the delimiter's left side, so its own width is taken off to end the bracket 6
    // pixels inside the picture, at 215 when the width is 221.
    Formula::DrawDelimiter(p, ']', size.width() - 6 - Formula::DelimiterWidth(']', 40), 6, size.height() - 6,
                           40);
}

void PaintConstitutive(QPainter& p, const QSize& size) {
    Prepare(p);
    const double s = 20;
    Formula f(s);
    f.Var("D").Text(" = ").Matrix({{Formula(s).Var("K").Sub("x"), Formula(s).Text("0")},
                                   {Formula(s).Text("0"), Formula(s).Var("K").Sub("y")}},
                                  '[', ']');
    f.DrawCentred(p, QRectF(0, 0, size.width(), size.height()));
}

void PaintJacobianDeterminant(QPainter& p, const QSize& size) {
    Prepare(p);
    const double s = 14;
    // One entry of the array, dNi/d(by) times the nodal coordinate. The subscripts are written out
    // as "i" because the sum runs over the nodes, so this picture has no slots.
    auto product = [s](const QString& by, const QString& coordinate) {
        Formula numerator(s);
        numerator.Text("d").Var("N").Sub("i");
        Formula denominator(s);
        denominator.Text("d").Var(by);
        return Formula(s).Frac(numerator, denominator).Text("·").Var(coordinate).Sub("i");
    };
    Formula f(s);
    f.Text("det ")
        .Var("J")
        .Sup("(e)")
        .Text(" = ")
        .Sum("i=1", "n")
        .Matrix({{product("ξ", "x"), product("ξ", "y")}, {product("η", "x"), product("η", "y")}}, '|', '|');
    f.DrawCentred(p, QRectF(0, 0, size.width(), size.height()));
}

Formula DerivativeColumn(double s, const QString& first, const QString& second) {
    return Formula(s).Matrix({{Partial(s, "N", first, true)}, {Partial(s, "N", second, true)}}, '[', ']');
}

void PaintDerivativeTransform(QPainter& p, const QSize& size) {
    Prepare(p);
    const double s = 17;
    Formula f(s);
    // Group supplies the brackets here, so the matrices inside are given null characters as
    // delimiters. Only the four N carry slots; the Jacobian between them adds none to the list.
    f.Group(Formula(s).Matrix({{Partial(s, "N", "x", true)}, {Partial(s, "N", "y", true)}}, QChar(), QChar()),
            '[', ']')
        .Text(" = ")
        .Group(Formula(s).Var("J").Sup("(e)"), '[', ']')
        .Sup("-1")
        .Gap(4)
        .Group(
            Formula(s).Matrix({{Partial(s, "N", "ξ", true)}, {Partial(s, "N", "η", true)}}, QChar(), QChar()),
            '[', ']');
    // The id must be the one this painter has in kDetailPictures, since PictureSlots searches by
    // it; the same holds for 174 and 183.
    DrawWithSlots(p, size, f, 170);
}

void PaintStrainColumn(QPainter& p, const QSize& size) {
    Prepare(p);
    const double s = 18;
    Formula f(s);
    // B comes before the column, so its subscript is the first box and the two N follow from top
    // to bottom.
    f.Var("B").SubSlot().Text(" = ").Append(DerivativeColumn(s, "x", "y"));
    DrawWithSlots(p, size, f, 174);
}

void PaintStrainRow(QPainter& p, const QSize& size) {
    Prepare(p);
    const double s = 18;
    Formula f(s);
    f.Var("B").SubSlot().SupSlot().Text(" = ").Matrix(
        {{Partial(s, "N", "x", true), Partial(s, "N", "y", true)}}, '[', ']');
    DrawWithSlots(p, size, f, 183);
}

void PaintThreeGroups(QPainter& p, const QSize& size) {
    Prepare(p);
    // The brackets reach 5 pixels beyond the band of values at each end: from 9 and 118 to 4 and
    // 123, inside the 127 pixels of height.
    const double top = k181BandTop - 5, bottom = k181BandBottom + 5, s = 30;
    auto group = [&](const int(&span)[2]) {
        Formula::DrawDelimiter(p, '[', span[0], top, bottom, s);
        Formula::DrawDelimiter(p, ']', span[1] - Formula::DelimiterWidth(']', s), top, bottom, s);
    };
    group(k181LeftGroup);
    group(k181MiddleGroup);
    group(k181RightGroup);
    // Centred in the gap between the first two groups, columns 78 to 97. Half the picture's
    // height, 63.5, is also the middle of the brackets, so the sign stands level with them.
    Formula(22).Text("=").DrawCentred(
        p, QRectF(k181LeftGroup[1], 0, k181MiddleGroup[0] - k181LeftGroup[1], size.height()));
}

void PaintSourceConstant(QPainter& p, const QSize& size) {
    Prepare(p);
    // The dialog writes the constant 60 pixels right of the frame's corner, so the product and its
    // equals sign stay left of that.
    Formula(17).Var("ρ").Gap(3).Var("r").Text(" =").Draw(p, QPointF(8, 27));
    QFont legend(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the legend fitted to the picture whatever the resolution of the paint
    // device.
    legend.setPixelSize(12);
    // The legend is part of the picture, as the formula is.
    const QString rho = QStringLiteral("ρ : densidad del material");
    const QString r = QStringLiteral("r : generación interna de calor");
    const QString r2 = QStringLiteral("     por unidad de masa");
    p.setFont(legend);
    // The baselines count from the bottom edge: 75, 95 and 111 at a height of 127. This line
    // continues the one above, hence the smaller step.
    p.drawText(QPointF(10, size.height() - 52), rho);
    p.drawText(QPointF(10, size.height() - 32), r);
    p.drawText(QPointF(10, size.height() - 16), r2);
}

// Shared by pictures 230 and 234, so that the formula and the label of its value read the same.
Formula SideCombination(double s) {
    return Formula(s).Var("α").Gap(2).Var("φ").Sub("ext").Text(" − ").Var("q̄");
}

void PaintSideFormula(QPainter& p, const QSize& size) {
    Prepare(p);
    SideCombination(24).DrawCentred(p, QRectF(0, 0, size.width(), size.height()));
}

void PaintSideLabels(QPainter& p, const QSize& size) {
    Prepare(p);
    // The dialog writes "= value" with its top-left corner near the quarter points (w/4, h/4),
    // (3w/4, h/4), (w/4, 3h/4), (3w/4, 3h/4) (kSideValuesTextShift up and to the left of them): each
    // label ends just left of where its value starts, on the value's line.
    const double s = 18;
    const int w = size.width(), h = size.height();
    auto label = [&](const Formula& f, int x, int y) {
        // With a width of 257 and a height of 127, the first quarter point is (64, 31): α ends at
        // x = 51, 3 pixels short of the value's start at 54, and is drawn at y = 32.
        f.Draw(p, QPointF(x - kSideValuesTextShift - 3 - f.Width(), y - kSideValuesTextShift + 11));
    };
    label(Formula(s).Var("α"), w / 4, h / 4);
    label(Formula(s).Var("φ").Sub("ext"), 3 * w / 4, h / 4);
    label(Formula(s).Var("q̄"), w / 4, 3 * h / 4);
    label(SideCombination(s), 3 * w / 4, 3 * h / 4);
}

// Some painters rely on fixed positions: the groups of 181 run to column 355, so its width of 357
// cannot shrink without moving them too.
const BitmapEntry kDetailPictures[] = {
    {159, nullptr, kDetailFrameWidth, kDetailFrameHeight, kWhite, PaintBrackets},
    {165, nullptr, 221, 127, kWhite, PaintConstitutive},
    {167, nullptr, 300, 127, kWhite, PaintJacobianDeterminant},
    {170, nullptr, 357, 127, kWhite, PaintDerivativeTransform},
    {174, nullptr, 221, 127, kWhite, PaintStrainColumn},
    {183, nullptr, 221, 127, kWhite, PaintStrainRow},
    {181, nullptr, 357, 127, kWhite, PaintThreeGroups},
    {211, nullptr, kDetailFrameWidth, kDetailFrameHeight, kWhite, PaintSourceConstant},
    {230, nullptr, kFormulaPictureWidth, kFormulaPictureHeight, kWhite, PaintSideFormula},
    {234, nullptr, kFormulaPictureWidth, kFormulaPictureHeight, kWhite, PaintSideLabels},
};

}  // namespace

// Slot boxes already kept are not cleared here; the next painting of a picture replaces its own.
void RegisterDetailPictures() { platform::RegisterBitmaps(kDetailPictures); }

std::vector<QRect> PictureSlots(int pictureId) {
    // Loading comes first because the boxes exist only once the painter has run; a picture that
    // cannot be loaded has none.
    if (platform::LoadBitmap(pictureId).isNull())
        return {};
    // find, unlike [], adds no empty entry when asked about a picture without slots.
    const auto found = SlotTable().find(pictureId);
    return found == SlotTable().end() ? std::vector<QRect>{} : found->second;
}

}  // namespace teaching
