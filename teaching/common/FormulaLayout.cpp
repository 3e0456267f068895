/*
 * Builds formulas as a row of items on a shared baseline, measures them and paints them with a
 * QPainter. The builder calls append items, and a script goes to the item added last, so the call
 * order is the reading order. Measuring and painting recurse the same way: a formula asks its
 * items, and fractions, groups and matrices ask the formulas they hold. Nothing measured is stored
 * in the items, so painting works the extents out again and has to use the same gaps as measuring.
 * Formula::Draw sets two thread-local variables, the text mode and the slot list, which the nested
 * calls read.
 */
#include "teaching/common/FormulaLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Text anti-aliasing follows the painter: button pictures keep to their four greys without it.
thread_local bool t_crisp = false;
// Where the slotBoxes of the formula being drawn are reported.
thread_local std::vector<QRectF>* t_slots = nullptr;
// A slot is measured as this one digit but not painted; only its box is reported, for the caller
// to fill.
const QString kSlotText = QStringLiteral("0");

// The size is rounded to whole pixels, 11.88 to 12, and kept at 1 or more because setPixelSize
// needs a positive value. TextExtent repeats this rounding in its cache key, so the two must
// change together.
QFont FormulaFont(double size, bool italic) {
    QFont font(QStringLiteral("DejaVu Serif"));
    if (t_crisp)
        font.setStyleStrategy(QFont::NoAntialias);
    font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
    font.setItalic(italic);
    return font;
}

// One letter makes the whole script italic: "i=1" leans, "12" and an empty string do not.
bool LooksItalic(const QString& text) {
    // Scripts that are numbers or signs stay upright; letters are variables.
    for (QChar c : text)
        if (c.isLetter())
            return true;
    return false;
}

// Ascent is the reach above the baseline and descent the reach below it, so their sum is the
// height.
struct Extent {
    double width = 0, ascent = 0, descent = 0;
};

// A formula measures the same few texts at the same few sizes over and over (every extent of an item
// measures its parts again), and each measure builds a font and shapes the text: the measures are
// kept, per text, pixel size and style, which is all that the font depends on.
struct MeasureKey {
    QString text;
    int pixels;
    bool italic, crisp;
    bool operator==(const MeasureKey&) const = default;
};
// Must cover no field that operator== ignores, or equal keys could land in different buckets and
// the cache would miss them.
size_t qHash(const MeasureKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.pixels, key.italic, key.crisp);
}
struct Measure {
    double advance, ascent, descent;
};

Extent TextExtent(const QString& text, double size, bool italic) {
    thread_local QHash<MeasureKey, Measure> t_measures;
    const MeasureKey key{text, std::max(1, static_cast<int>(size + 0.5)), italic, t_crisp};
    auto found = t_measures.constFind(key);
    if (found == t_measures.constEnd()) {
        // Bounds the memory by dropping the whole cache. It happens before the insert, so the
        // iterator taken from the insert stays valid for the return.
        if (t_measures.size() > 4096)
            t_measures.clear();
        const QFontMetricsF m(FormulaFont(size, italic));
        found = t_measures.insert(key, {m.horizontalAdvance(text), m.ascent(), m.descent()});
    }
    // Italic letters lean out of their advance; a little room keeps them off the next item.
    const double lean = italic ? size * 0.08 : 0.0;
    // The lean uses the unrounded size and so stays out of the cached measure; italic text at size
    // 18 gets 1.44 pixels more. The ascent is cut to 80 percent, which lets rows, bars and scripts
    // sit closer than the full font ascent would.
    return {found->advance + lean, found->ascent * 0.8, found->descent};
}

}  // namespace

// One element of the row. The kind decides which fields count, while sub and sup apply to
// whichever kind carries them.
struct Formula::Item {
    enum Kind { Text, Sum, Frac, Group, Matrix, Gap } kind = Text;
    QString text;
    bool italic = false;
    double size = 18;
    QString sub, sup;
    bool subSlot = false, supSlot = false;
    QString lower, upper;
    std::vector<Formula> parts;  // Frac: numerator, denominator; Group: inner; Matrix: cells by row
    int columns = 0;
    QChar open, close;
    double gap = 0;

    // Scripts below 9 pixels no longer read as digits.
    double ScriptSize() const { return std::max(size * 0.66, std::min(size, 9.0)); }
    // The same floor for a sum's limits.
    double LimitSize() const { return std::max(size * 0.6, std::min(size, 9.0)); }

    // The extent without the scripts. SupShift and SubShift place the scripts from it, so it must
    // not call Full, which depends on them.
    Extent Body() const {
        switch (kind) {
            case Text:
                return TextExtent(text, size, italic);
            case Gap:
                return {gap, 0, 0};
            case Sum: {
                const Extent sigma = TextExtent(QStringLiteral("Σ"), size * 1.4, false);
                const Extent lo = TextExtent(lower, LimitSize(), LooksItalic(lower));
                const Extent up = TextExtent(upper, LimitSize(), LooksItalic(upper));
                // The limits are centred over and under the sign, so the widest of the three sets
                // the width. An empty limit adds no height.
                const double w = std::max({sigma.width, lo.width, up.width}) + size * 0.15;
                return {w, sigma.ascent + (upper.isEmpty() ? 0 : up.ascent + up.descent + 2),
                        sigma.descent + (lower.isEmpty() ? 0 : lo.ascent + lo.descent + 2)};
            }
            case Frac: {
                const Formula& n = parts[0];
                const Formula& d = parts[1];
                // The bar runs 0.3 of the size above the baseline, level with the middle of the
                // neighbouring text. With size 18 and two parts 20 high, the axis is 5.4, the
                // ascent 27.4 and the descent 16.6: both parts plus 2 pixels on each side of the
                // bar.
                const double axis = size * 0.3;
                return {std::max(n.Width(), d.Width()) + size * 0.3, axis + 2 + n.Height(),
                        d.Height() + 2 - axis};
            }
            case Group: {
                const Formula& in = parts[0];
                const double pad = size * 0.1;
                return {in.Width() + DelimiterWidth(open, size) + DelimiterWidth(close, size) + 2 * pad,
                        in.Ascent() + pad, in.Descent() + pad};
            }
            case Matrix: {
                const auto [w, h] = MatrixSize();
                // Centres the matrix on the same axis as a fraction bar: at size 18 a height of 60
                // splits into 35.4 above the baseline and 24.6 below.
                const double axis = size * 0.3;
                return {w + DelimiterWidth(open, size) + DelimiterWidth(close, size), axis + h / 2,
                        h / 2 - axis};
            }
        }
        return {};
    }

    // Width of each column, height of each row, the sum of both with the spacing.
    std::pair<double, double> MatrixSize(std::vector<double>* widths = nullptr,
                                         std::vector<double>* heights = nullptr) const {
        // A matrix without columns has no rows either, which also avoids the division by zero.
        const int rows = columns ? static_cast<int>(parts.size()) / columns : 0;
        std::vector<double> w(static_cast<size_t>(columns), 0.0), h(static_cast<size_t>(rows), 0.0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const Formula& cell = parts[static_cast<size_t>(r * columns + c)];
                w[static_cast<size_t>(c)] = std::max(w[static_cast<size_t>(c)], cell.Width());
                h[static_cast<size_t>(r)] = std::max(h[static_cast<size_t>(r)], cell.Height());
            }
        const double colGap = size * 0.8, rowGap = size * 0.35, pad = size * 0.25;
        // Padding goes at both sides and a row gap above, between and below the rows. At size 20,
        // two columns of 10 give 10 + 20 + 16 = 46, and two rows of 12 give 7 + 19 + 19 = 45.
        double width = 2 * pad, height = rowGap;
        for (double x : w) width += x;
        width += colGap * std::max(0, columns - 1);
        for (double y : h) height += y + rowGap;
        if (widths)
            *widths = w;
        if (heights)
            *heights = h;
        return {width, height};
    }

    // The extent with scripts, which is what the row advances by. Sub and sup stand one above the
    // other, so only the wider one adds width; the extra pixel is the gap that Draw leaves before
    // them.
    Extent Full() const {
        Extent e = Body();
        if (sub.isEmpty() && sup.isEmpty())
            return e;
        const Extent s = TextExtent(sub, ScriptSize(), LooksItalic(sub));
        const Extent p = TextExtent(sup, ScriptSize(), LooksItalic(sup));
        e.width += std::max(s.width, p.width) + 1;
        if (!sup.isEmpty())
            e.ascent = std::max(e.ascent, SupShift() + p.ascent);
        if (!sub.isEmpty())
            e.descent = std::max(e.descent, SubShift() + s.descent);
        return e;
    }
    void DrawScript(QPainter& p, const QString& script, bool slot, QPointF baseline) const {
        if (script.isEmpty())
            return;
        if (slot) {
            // The box starts at the script's baseline position. Multiplying by 1.25 undoes the 80
            // percent cut of TextExtent, so the box spans the full font height and a digit painted
            // there later fits.
            const Extent e = TextExtent(script, ScriptSize(), false);
            if (t_slots)
                t_slots->emplace_back(baseline.x(), baseline.y() - e.ascent * 1.25, e.width,
                                      e.ascent * 1.25 + e.descent);
            return;
        }
        p.setFont(FormulaFont(ScriptSize(), LooksItalic(script)));
        p.drawText(baseline, script);
    }
    // The superscript rises with a tall body but by no less than 0.4 of the size. At size 20 with
    // a body ascent of 16 the script size is 13.2, so the shift is 16 - 5.94 = 10.06, above the
    // minimum of 8.
    double SupShift() const { return std::max(Body().ascent - ScriptSize() * 0.45, size * 0.4); }
    double SubShift() const { return std::max(Body().descent + ScriptSize() * 0.1, size * 0.25); }

    // Paints the item with its baseline starting at the given point. The caller advances
    // afterwards, by Full().width.
    void Draw(QPainter& p, QPointF at) const {
        const Extent body = Body();
        switch (kind) {
            case Text:
                p.setFont(FormulaFont(size, italic));
                p.drawText(at, text);
                break;
            case Gap:
                break;
            case Sum: {
                const double sigmaSize = size * 1.4;
                const Extent sigma = TextExtent(QStringLiteral("Σ"), sigmaSize, false);
                const double cx = at.x() + body.width / 2;
                p.setFont(FormulaFont(sigmaSize, false));
                // The sign is lowered by a quarter of its size so that it straddles the line of
                // text; the limits below are placed from this lowered position.
                p.drawText(QPointF(cx - sigma.width / 2, at.y() + sigmaSize * 0.25), QStringLiteral("Σ"));
                const double small = LimitSize();
                if (!upper.isEmpty()) {
                    const Extent up = TextExtent(upper, small, LooksItalic(upper));
                    p.setFont(FormulaFont(small, LooksItalic(upper)));
                    p.drawText(
                        QPointF(cx - up.width / 2, at.y() - sigma.ascent - up.descent + sigmaSize * 0.2),
                        upper);
                }
                if (!lower.isEmpty()) {
                    const Extent lo = TextExtent(lower, small, LooksItalic(lower));
                    p.setFont(FormulaFont(small, LooksItalic(lower)));
                    p.drawText(QPointF(cx - lo.width / 2, at.y() + sigmaSize * 0.25 + lo.ascent + 3), lower);
                }
                break;
            }
            case Frac: {
                const Formula& n = parts[0];
                const Formula& d = parts[1];
                const double axisY = at.y() - size * 0.3;
                const double cx = at.x() + body.width / 2;
                // The numerator's lowest point ends 2 pixels above the bar and the denominator's
                // highest starts 2 pixels below it, the same clearances that Body counts.
                n.Draw(p, QPointF(cx - n.Width() / 2, axisY - 2 - n.Descent()));
                d.Draw(p, QPointF(cx - d.Width() / 2, axisY + 2 + d.Ascent()));
                const QPen old = p.pen();
                QPen bar = old;
                // The bar thickens with the size, 1 pixel up to size 18 and 2 at size 36. The old
                // pen is put back so that later items do not inherit the width.
                bar.setWidthF(std::max(1.0, size / 18.0));
                p.setPen(bar);
                p.drawLine(QPointF(at.x() + size * 0.1, axisY),
                           QPointF(at.x() + body.width - size * 0.1, axisY));
                p.setPen(old);
                break;
            }
            case Group: {
                const Formula& in = parts[0];
                const double pad = size * 0.1;
                const double top = at.y() - body.ascent, bottom = at.y() + body.descent;
                DrawDelimiter(p, open, at.x(), top, bottom, size);
                in.Draw(p, QPointF(at.x() + DelimiterWidth(open, size) + pad, at.y()));
                DrawDelimiter(p, close, at.x() + body.width - DelimiterWidth(close, size), top, bottom, size);
                break;
            }
            case Matrix: {
                std::vector<double> widths, heights;
                const auto [w, h] = MatrixSize(&widths, &heights);
                const double top = at.y() - body.ascent, bottom = at.y() + body.descent;
                DrawDelimiter(p, open, at.x(), top, bottom, size);
                // These three factors repeat those in MatrixSize; changing them in one place only
                // would push cells out of the space measured for them.
                const double colGap = size * 0.8, rowGap = size * 0.35, pad = size * 0.25;
                double y = top + rowGap;
                for (size_t r = 0; r < heights.size(); ++r) {
                    double x = at.x() + DelimiterWidth(open, size) + pad;
                    for (size_t c = 0; c < widths.size(); ++c) {
                        const Formula& cell = parts[r * widths.size() + c];
                        // Each cell is centred in its row by its own height, so cells of different
                        // heights in one row need not share a baseline.
                        const double baseline = y + (heights[r] - cell.Height()) / 2 + cell.Ascent();
                        cell.Draw(p, QPointF(x + (widths[c] - cell.Width()) / 2, baseline));
                        x += widths[c] + colGap;
                    }
                    y += heights[r] + rowGap;
                }
                DrawDelimiter(p, close, at.x() + body.width - DelimiterWidth(close, size), top, bottom, size);
                (void)w;
                break;
            }
        }
        const double sx = at.x() + body.width + 1;
        // Inner parts have reported their slots by now, then come this item's sub and sup. The
        // boxes in the list therefore follow this order, which matters to a caller that matches
        // them to numbers by position.
        DrawScript(p, sub, subSlot, QPointF(sx, at.y() + SubShift()));
        DrawScript(p, sup, supSlot, QPointF(sx, at.y() - SupShift()));
    }
};

Formula::Formula(double size) : m_size(size) {}
// A deep copy: each item is duplicated, and its parts are formulas that copy themselves the same
// way, so the two formulas share no items.
Formula::Formula(const Formula& other) : m_size(other.m_size) {
    for (const auto& item : other.m_items) m_items.push_back(std::make_unique<Item>(*item));
}
Formula& Formula::operator=(const Formula& other) {
    // Without this test a self-assignment would clear the items before copying them.
    if (this != &other) {
        m_size = other.m_size;
        m_items.clear();
        for (const auto& item : other.m_items) m_items.push_back(std::make_unique<Item>(*item));
    }
    return *this;
}
// Defined here because destroying the items needs the complete Item type, which exists only in
// this file.
Formula::~Formula() = default;

// Differs from Text only in the italic style.
Formula& Formula::Var(const QString& letters) {
    auto item = std::make_unique<Item>();
    item->text = letters;
    item->italic = true;
    item->size = m_size;
    m_items.push_back(std::move(item));
    return *this;
}

Formula& Formula::Text(const QString& text) {
    auto item = std::make_unique<Item>();
    item->text = text;
    item->size = m_size;
    m_items.push_back(std::move(item));
    return *this;
}

Formula& Formula::Sub(const QString& script) {
    // A script needs an item to hang on, so an empty formula first gets a text item without
    // characters. A second call on the same item replaces the script.
    if (m_items.empty())
        Text(QString());
    m_items.back()->sub = script;
    return *this;
}

Formula& Formula::Sup(const QString& script) {
    if (m_items.empty())
        Text(QString());
    m_items.back()->sup = script;
    return *this;
}

Formula& Formula::SubSup(const QString& sub, const QString& sup) { return Sub(sub).Sup(sup); }

Formula& Formula::SubSlot() {
    // Sub comes first because it guarantees that there is a last item to mark.
    Sub(kSlotText);
    m_items.back()->subSlot = true;
    return *this;
}

Formula& Formula::SupSlot() {
    Sup(kSlotText);
    m_items.back()->supSlot = true;
    return *this;
}

Formula& Formula::Sum(const QString& lower, const QString& upper) {
    auto item = std::make_unique<Item>();
    item->kind = Item::Sum;
    item->size = m_size;
    item->lower = lower;
    item->upper = upper;
    m_items.push_back(std::move(item));
    return *this;
}

Formula& Formula::Frac(const Formula& numerator, const Formula& denominator) {
    auto item = std::make_unique<Item>();
    item->kind = Item::Frac;
    item->size = m_size;
    // The parts are copied, so later changes to the arguments do not show here. They keep the
    // sizes they were built with; m_size sets only the bar and its spacing.
    item->parts = {numerator, denominator};
    m_items.push_back(std::move(item));
    return *this;
}

// A null delimiter takes no width and paints nothing, which allows a group that is open on one
// side.
Formula& Formula::Group(const Formula& inner, QChar open, QChar close) {
    auto item = std::make_unique<Item>();
    item->kind = Item::Group;
    item->size = m_size;
    item->parts = {inner};
    item->open = open;
    item->close = close;
    m_items.push_back(std::move(item));
    return *this;
}

Formula& Formula::Matrix(const std::vector<std::vector<Formula>>& rows, QChar open, QChar close) {
    auto item = std::make_unique<Item>();
    item->kind = Item::Matrix;
    item->size = m_size;
    // The first row fixes the number of columns. Shorter rows are filled with empty formulas and
    // longer ones cut, so parts holds rows times columns cells, as the indexing in MatrixSize and
    // Draw requires.
    item->columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const auto& row : rows)
        for (int c = 0; c < item->columns; ++c)
            item->parts.push_back(c < static_cast<int>(row.size()) ? row[static_cast<size_t>(c)]
                                                                   : Formula(m_size));
    item->open = open;
    item->close = close;
    m_items.push_back(std::move(item));
    return *this;
}

// Adds width but no height, so it moves the next item without affecting the row's ascent or
// descent.
Formula& Formula::Gap(double pixels) {
    auto item = std::make_unique<Item>();
    item->kind = Item::Gap;
    item->gap = pixels;
    m_items.push_back(std::move(item));
    return *this;
}

// Copies the items with their scripts, slots and sizes. A following Sub or Sup goes to the last
// item copied.
Formula& Formula::Append(const Formula& other) {
    for (const auto& item : other.m_items) m_items.push_back(std::make_unique<Item>(*item));
    return *this;
}

double Formula::Width() const {
    double w = 0;
    for (const auto& item : m_items) w += item->Full().width;
    return w;
}

// The tallest item counts, scripts included; an empty formula gives 0.
double Formula::Ascent() const {
    double a = 0;
    for (const auto& item : m_items) a = std::max(a, item->Full().ascent);
    return a;
}

double Formula::Descent() const {
    double d = 0;
    for (const auto& item : m_items) d = std::max(d, item->Full().descent);
    return d;
}

void Formula::Draw(QPainter& painter, QPointF baselineLeft, std::vector<QRectF>* slotBoxes) const {
    painter.save();
    std::vector<QRectF>* const outerSlots = t_slots;
    // Nested formulas are drawn without a list of their own and so keep reporting to the outer
    // one. Boxes are added to the list, which is not cleared here.
    if (slotBoxes)
        t_slots = slotBoxes;
    const bool crisp = t_crisp;
    // Set before any item is drawn, since it selects both the font and the cached measures. The
    // earlier values return at the end, so a nested or later call is not left with this painter's
    // mode.
    t_crisp = !painter.testRenderHint(QPainter::TextAntialiasing);
    QPointF at = baselineLeft;
    for (const auto& item : m_items) {
        item->Draw(painter, at);
        at.rx() += item->Full().width;
    }
    t_crisp = crisp;
    t_slots = outerSlots;
    painter.restore();
}

void Formula::DrawCentred(QPainter& painter, const QRectF& rect, std::vector<QRectF>* slotBoxes) const {
    const double x = rect.left() + (rect.width() - Width()) / 2;
    // The painter needs the baseline, not the top edge. With a rectangle 100 high starting at 0, a
    // Height() of 30 and an Ascent() of 20, the top is at 35 and the baseline at 55. A formula
    // larger than the rectangle spills over evenly on both sides.
    const double y = rect.top() + (rect.height() - Height()) / 2 + Ascent();
    Draw(painter, QPointF(x, y), slotBoxes);
}

// Layout and painting both take the width from here, so a delimiter fills just the room reserved
// for it. A character that DrawDelimiter does not know still takes 0.45 of the size and stays
// blank.
double Formula::DelimiterWidth(QChar delimiter, double size) {
    if (delimiter.isNull())
        return 0;
    return delimiter == QLatin1Char('|') ? size * 0.35 : size * 0.45;
}

void Formula::DrawDelimiter(QPainter& painter, QChar delimiter, double x, double top, double bottom,
                            double size) {
    if (delimiter.isNull())
        return;
    painter.save();
    QPen pen = painter.pen();
    pen.setWidthF(std::max(1.0, size / 14.0));
    // Flat ends stop exactly at top and bottom, and mitred joins keep the bracket corners square.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double w = DelimiterWidth(delimiter, size);
    const double inset = size * 0.12;
    switch (delimiter.unicode()) {
        case '[': {
            const QPointF pts[] = {
                {x + w - inset, top}, {x + inset, top}, {x + inset, bottom}, {x + w - inset, bottom}};
            painter.drawPolyline(pts, 4);
            break;
        }
        case ']': {
            const QPointF pts[] = {
                {x + inset, top}, {x + w - inset, top}, {x + w - inset, bottom}, {x + inset, bottom}};
            painter.drawPolyline(pts, 4);
            break;
        }
        case '(':
        case ')': {
            QPainterPath path;
            const bool left = delimiter == QLatin1Char('(');
            const double outer = left ? x + w - inset : x + inset;
            const double inner = left ? x + inset : x + w - inset;
            path.moveTo(outer, top);
            // A quadratic curve reaches only halfway to its control point, so that point is set
            // beyond the inner edge. For "(" at x = 0 and size 20 the tips are at 6.6 and the
            // control point at 0, which puts the deepest point of the bow at 3.3.
            path.quadTo(inner - (left ? inset : -inset), (top + bottom) / 2, outer, bottom);
            painter.drawPath(path);
            break;
        }
        case '|':
            painter.drawLine(QPointF(x + w / 2, top), QPointF(x + w / 2, bottom));
            break;
        default:
            break;
    }
    painter.restore();
}
