/*
 * Draws a plane finite element twice, in global and in reference coordinates, and links a point in
 * one pane to its image in the other. Build looks up the fixed data of the element's type, fills
 * both panes with nodes, labels and Gauss points and makes the map between them; Attach needs that
 * result to size the panes' world boxes. After that Track turns a pointer pixel into a SketchTrack
 * and sets the cross in the opposite pane, Readouts turns the track into texts, and
 * ElementPane::Draw paints what the pane holds.
 */
#include "teaching/common/ElementSketch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Element.h"
#include "core/ElementTypes.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/TeachingPictures.h"

namespace {

// The id 0 means that no string is loaded: GaussListText answers with its own fixed text instead.
constexpr unsigned kTri3List[] = {0};
constexpr unsigned kTri6List[] = {0, 163, 166};
constexpr unsigned kQu4List[] = {182, 187, 189, 184};
// Shared by the eight-node and the nine-node rows of the table below, so a change here shows in
// both.
constexpr unsigned kQu8List[] = {182, 187, 195, 184, 189, 198, 191, 193, 201};

constexpr int kTri6Shapes[] = {383, 395, 388, 398, 392, 400};
constexpr int kQu4Shapes[] = {431, 434, 436, 439};
constexpr int kQu8Shapes[] = {457, 466, 460, 467, 464, 468, 465, 469};
constexpr int kQu9Shapes[] = {480, 493, 483, 496, 488, 499, 490, 501, 503};

using teaching::kBmpQuadBackground;
using teaching::kBmpTriangleBackground;

// In the order of AreaElementTables().
// clang-format off
const ElementSketchRow kRows[] = {
    {.table = FEM_ElemTri3::TypeTable(), .localBackground = kBmpTriangleBackground,
     .gaussListTexts = kTri3List,
     .gridPictures = {134, 324, 139}, .gridPictureSize = {150, 150},
     .vectorPictures = {206, 332, 209, 283}, .vectorPictureSize = {150, 150},
     .shapePictures = {}, .noNodePicture = 0},
    {.table = FEM_ElemTri6::TypeTable(), .localBackground = kBmpTriangleBackground,
     .gaussListTexts = kTri6List,
     .gridPictures = {344, 363, 358}, .gridPictureSize = {150, 150},
     .vectorPictures = {366, 371, 368, 402}, .vectorPictureSize = {150, 150},
     .shapePictures = kTri6Shapes, .noNodePicture = 378},
    {.table = FEM_ElemQu4::TypeTable(), .localBackground = kBmpQuadBackground,
     .gaussListTexts = kQu4List,
     .gridPictures = {426, 428, 427}, .gridPictureSize = {148, 148},
     .vectorPictures = {440, 442, 441, 443}, .vectorPictureSize = {148, 148},
     .shapePictures = kQu4Shapes, .noNodePicture = 432},
    {.table = FEM_ElemQu8::TypeTable(), .localBackground = kBmpQuadBackground,
     .gaussListTexts = kQu8List,
     .gridPictures = {448, 451, 449}, .gridPictureSize = {144, 144},
     .vectorPictures = {471, 473, 472, 474}, .vectorPictureSize = {138, 144},
     .shapePictures = kQu8Shapes, .noNodePicture = 432},
    {.table = FEM_ElemQu9::TypeTable(), .localBackground = kBmpQuadBackground,
     .gaussListTexts = kQu8List,
     .gridPictures = {476, 477, 478}, .gridPictureSize = {144, 144},
     .vectorPictures = {506, 512, 509, 514}, .vectorPictureSize = {138, 144},
     .shapePictures = kQu9Shapes, .noNodePicture = 432},
};
// clang-format on

// The Gauss grid positions of each row's type, made once from the core's tables.
const std::vector<std::array<int, 2>>& GridPositions(size_t place) {
    // Built on the first call and kept until the program ends, which lets GaussGrid hand out spans
    // into these vectors.
    static const auto grids = [] {
        std::array<std::vector<std::array<int, 2>>, std::size(kRows)> made;
        for (size_t p = 0; p < made.size(); ++p) {
            const ElementTable& table = kRows[p].table;
            // Gauss points are numbered from 1 but stored from 0, so point g lies at index g - 1.
            for (int g = 1; g <= table.nGauss; ++g) made[p].push_back(GaussGridPosition(table, g));
        }
        return made;
    }();
    return grids[place];
}

CPoint4 Point(const double (&p)[2]) { return CPoint4(p[0], p[1], 0.0); }

// A value that rounds to zero at two decimals is written "0.00", not "-0.00".
double Unsigned2(double v) { return std::fabs(v) < 0.005 ? 0.0 : v; }

}  // namespace

const ElementSketchRow* SketchRow(int type) {
    // The place found in the core's list is used directly as an index into kRows, so both must
    // keep the same order. A type that is not in that list gives a negative place and a null row.
    const int place = AreaElementPlace(type);
    return place < 0 ? nullptr : &kRows[place];
}

std::span<const std::array<int, 2>> ElementSketchRow::GaussGrid() const {
    // Goes by the type and not by the row's address, so a copied row works as well. The type must
    // be an area type: a negative place would turn into a huge index.
    return GridPositions(static_cast<size_t>(AreaElementPlace(table.nType)));
}

// The corners are the first nodes of the sides, so mid-side nodes play no part. A quadrilateral
// with corners 1, 2, 3, 4 is cut along the diagonal 1-3 into {1, 2, 3} and {3, 4, 1};
// ReferenceMap's formulas depend on exactly this order.
std::vector<std::array<int, 3>> ElementSketchRow::MapTriangles() const {
    std::vector<int> c;
    for (const auto& side : table.sides) c.push_back(side[0]);
    if (!Quadrilateral())
        return {{c[0], c[1], c[2]}};
    return {{c[0], c[1], c[2]}, {c[2], c[3], c[0]}};
}

// Takes the minimum over both coordinates together, because Attach uses one range for the two axes
// of the reference pane.
double ElementSketchRow::LocalMin() const {
    double low = table.localNodes[0][0];
    for (const auto& node : table.localNodes) low = std::min({low, node[0], node[1]});
    return low;
}

double ElementSketchRow::LocalMax() const {
    double high = table.localNodes[0][0];
    for (const auto& node : table.localNodes) high = std::max({high, node[0], node[1]});
    return high;
}

std::span<const ElementSketchRow> SketchRows() { return kRows; }

std::string GaussListText(const ElementSketchRow& row, int k) {
    // k counts from 1; a number outside the list gives an empty text.
    if (k < 1 || k > static_cast<int>(row.gaussListTexts.size()))
        return {};
    const unsigned id = row.gaussListTexts[static_cast<size_t>(k - 1)];
    return id == 0 ? std::string("Punto de Gauss 1") : platform::LoadString(id);
}

// --- Maps -------------------------------------------------------------------------------------

TriangleMap::TriangleMap(const CPoint4& p1, const CPoint4& p2, const CPoint4& p3)
    : m_P1(p1), m_e2(p2 - p1), m_e3(p3 - p1), m_dCross(m_e2.x * m_e3.y - m_e2.y * m_e3.x) {}

// Starts at P1 and goes a along the side to P2 and b along the side to P3: (1, 0) is P2, (0, 1) is
// P3 and (0.5, 0.5) is the middle of the side between them. Values outside the triangle are
// accepted and extend the same plane map.
CPoint4 TriangleMap::LocalToGlobal(double a, double b) const {
    return CPoint4(m_P1.x + a * m_e2.x + b * m_e3.x, m_P1.y + a * m_e2.y + b * m_e3.y, 0.0);
}

// A triangle without area has no inverse: the result is false and local is left as it was, which
// also keeps the divisions below away from zero.
bool TriangleMap::GlobalToLocal(const CPoint4& point, CPoint4& local) const {
    if (!HasArea())
        return false;
    // Cramer's rule on X - P1 = a e2 + b e3 with the signed cross product, so a clockwise triangle
    // inverts as exactly as a counter-clockwise one.
    const double dx = point.x - m_P1.x;
    const double dy = point.y - m_P1.y;
    // With P1 (0, 0), P2 (4, 0) and P3 (0, 2) the cross product is 8; the point (1, 1) gives a =
    // (1 * 2 - 1 * 0) / 8 = 0.25 and b = (4 * 1 - 0 * 1) / 8 = 0.5. A point outside gives a
    // negative value or a sum above 1, not a failure.
    const double a = (dx * m_e3.y - dy * m_e3.x) / m_dCross;
    const double b = (m_e2.x * dy - m_e2.y * dx) / m_dCross;
    local = CPoint4(a, b, 0.0);
    return true;
}

ReferenceMap::ReferenceMap(const ElementSketchRow& row, std::span<const CPoint4> nodes) {
    // Node numbers count from 1; one beyond the given nodes becomes a default point instead of a
    // read past the span.
    auto at = [&](int k) {
        return k >= 1 && k <= static_cast<int>(nodes.size()) ? nodes[static_cast<size_t>(k - 1)] : CPoint4();
    };
    const std::vector<std::array<int, 3>> triangles = row.MapTriangles();
    const auto& first = triangles[0];
    m_first = TriangleMap(at(first[0]), at(first[1]), at(first[2]));
    m_bQuad = triangles.size() > 1;
    if (m_bQuad) {
        const auto& second = triangles[1];
        m_second = TriangleMap(at(second[0]), at(second[1]), at(second[2]));
    }
}

// A triangle's local coordinates are already its area coordinates. A quadrilateral is mapped in
// two flat halves from its corners alone, so curved sides do not bend the map.
CPoint4 ReferenceMap::LocalToGlobal(const CPoint4& local) const {
    if (!m_bQuad)
        return m_first.LocalToGlobal(local.x, local.y);
    // Moves the range -1..1 to 0..1. Local (0.5, -0.5) gives s = 0.75 and t = 0.25, so the first
    // half is asked for (0.5, 0.25), which is 0.25 A + 0.5 B + 0.25 C. On the diagonal s equals t
    // and both halves give the same point.
    const double s = (local.x + 1.0) / 2.0;
    const double t = (local.y + 1.0) / 2.0;
    // (1 - s) A + (s - t) B + t C in the first half, s C + (t - s) D + (1 - t) A in the second:
    // the same as the area coordinates (s - t, t) of (A, B, C) and (t - s, 1 - t) of (C, D, A).
    if (s - t >= 0.0)
        return m_first.LocalToGlobal(s - t, t);
    return m_second.LocalToGlobal(t - s, 1.0 - t);
}

// The inverse of LocalToGlobal. It does not test whether the point lies inside the element: points
// outside get coordinates beyond the reference range.
bool ReferenceMap::GlobalToLocal(const CPoint4& global, CPoint4& local) const {
    CPoint4 area;
    // The first triangle is needed even for points of the second half, since its coordinates tell
    // the side of the diagonal; without area there, the whole inversion fails.
    if (!m_first.GlobalToLocal(global, area))
        return false;
    if (!m_bQuad) {
        local = area;
        return true;
    }
    // area.x is the weight of corner B, so zero or more means B's side of the diagonal A-C. There
    // s = area.x + area.y and t = area.y, so (0.5, 0.25) goes back to local (0.5, -0.5).
    if (area.x >= 0.0) {
        local = CPoint4(2.0 * (area.x + area.y) - 1.0, 2.0 * area.y - 1.0, 0.0);
        return true;
    }
    if (!m_second.GlobalToLocal(global, area))
        return false;
    // In the second half area.x = t - s and area.y = 1 - t, hence s = 1 - area.x - area.y and t =
    // 1 - area.y. For example (0.5, 0.25) gives s = 0.25 and t = 0.75, which is local (-0.5, 0.5).
    local = CPoint4(1.0 - 2.0 * (area.x + area.y), 1.0 - 2.0 * area.y, 0.0);
    return true;
}

std::string GlobalReadout(const CPoint4& p) {
    char text[96];
    // A huge coordinate can need more than 95 characters at \"%.2f\"; snprintf then cuts the text
    // and still ends it with a null.
    std::snprintf(text, sizeof text, "x: %.2f  y:%.2f", Unsigned2(p.x), Unsigned2(p.y));
    return text;
}

std::string LocalReadout(const CPoint4& p) {
    char text[96];
    std::snprintf(text, sizeof text, "a: %.2f  b:%.2f", Unsigned2(p.x), Unsigned2(p.y));
    return text;
}

// Texts without a point to show stay empty. Linked panes fill both, so when the inverse map fails
// the global text appears alone; otherwise only the pane under the pointer gets its text.
SketchReadouts Readouts(const SketchTrack& track, PaneLink link) {
    SketchReadouts texts;
    if (link == PaneLink::Linked) {
        if (track.global && (track.inGlobal || track.inLocal))
            texts.global = GlobalReadout(*track.global);
        if (track.local)
            texts.local = LocalReadout(*track.local);
    } else if (track.inGlobal && track.global) {
        texts.global = GlobalReadout(*track.global);
    } else if (track.inLocal && track.local) {
        texts.local = GlobalReadout(*track.local);
    }
    return texts;
}

// --- Panes ------------------------------------------------------------------------------------

bool ElementPane::Attach(CDrawWindow* window, int controlId, const CPoint4& corner1, const CPoint4& corner2) {
    viewport.SetWorldBox(corner1, corner2);
    return viewport.Attach(window, controlId);
}

bool ElementPane::Contains(const QPoint& pixel) const {
    // The attached flag comes first, so an unattached pane contains no pixel and neither takes the
    // pointer nor accepts a cross.
    return viewport.m_bAttached && viewport.m_rcClient.Contains(pixel.x(), pixel.y());
}

CPoint4 ElementPane::World(const QPoint& pixel) const {
    const QPoint offset = pixel - viewport.m_ptCentre;
    // Shifts the point by half a pixel away from the pane's centre, and not at all on the centre
    // line. If a pixel spans 0.02 units, one to the right of the centre gains 0.01 and one to the
    // left loses 0.01. The span is measured from the next pixel, so its sign follows the direction
    // of the axis.
    auto middle = [](int o) { return o > 0 ? 0.5 : o < 0 ? -0.5 : 0.0; };
    const CPoint4 at = viewport.ClientToWorld(pixel);
    const CPoint4 next = viewport.ClientToWorld(pixel + QPoint(1, 1));
    return CPoint4(at.x + middle(offset.x()) * (next.x - at.x), at.y + middle(offset.y()) * (next.y - at.y),
                   0.0);
}

namespace {
// The square is half open: with half = 3 it takes the pixels from centre - 3 to centre + 2, six in
// a row, so squares placed side by side do not share a pixel.
bool InSquare(const QPoint& centre, const QPoint& pixel, int half) {
    return pixel.x() >= centre.x() - half && pixel.x() < centre.x() + half &&
           pixel.y() >= centre.y() - half && pixel.y() < centre.y() + half;
}
}  // namespace

// Returns the node's place counted from 1, or 0 for no hit. Where squares overlap, the lowest
// place wins.
int ElementPane::HitNode(const QPoint& pixel) const {
    for (size_t k = 0; k < nodes.size(); ++k)
        if (InSquare(Pixel(nodes[k]), pixel, kNodeRadius))
            return static_cast<int>(k) + 1;
    return 0;
}

// Uses the node radius rather than gaussHalfSize, so the area that can be hit stays the same
// however large the Gauss squares are drawn.
int ElementPane::HitGauss(const QPoint& pixel) const {
    for (size_t k = 0; k < gauss.size(); ++k)
        if (InSquare(Pixel(gauss[k]), pixel, kNodeRadius))
            return static_cast<int>(k) + 1;
    return 0;
}

// A pixel outside the pane removes the cross instead of keeping the last one, so a linked point
// that falls beyond this pane shows nothing.
void ElementPane::SetCross(const QPoint& pixel) {
    if (Contains(pixel))
        cross = pixel;
    else
        cross.reset();
}

namespace {

// A text of the reference background with its box's corner at (x, y) by the alignment (DT_LEFT,
// DT_RIGHT or DT_CENTER; DT_TOP, DT_BOTTOM or DT_VCENTER), moved inside the pane where it would
// leave it.
void PaneText(CDrawContext& dc, const PixelRect& pane, const std::string& text, int x, int y,
              unsigned align) {
    const QSize size = dc.GetTextExtent(text);
    // Left and top alignment need no test of their own: they are what remains when the others are
    // not set.
    int left = (align & DT_RIGHT) ? x - size.width() : (align & DT_CENTER) ? x - size.width() / 2 : x;
    int top = (align & DT_BOTTOM) ? y - size.height() : (align & DT_VCENTER) ? y - size.height() / 2 : y;
    // In a pane from 0 to 100, a text 30 wide at x = 90 is moved to 100 - 1 - 30 = 69. The maximum
    // is taken last, so a text wider than the pane keeps its beginning visible.
    left = std::max(pane.left + 1, std::min(left, pane.right - 1 - size.width()));
    top = std::max(pane.top + 1, std::min(top, pane.bottom - 1 - size.height()));
    // The alignment is already in the box, so the text is drawn from its top left corner.
    PixelRect box{left, top, left + size.width(), top + size.height()};
    dc.DrawText(text, box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
}

QFont ReferenceLabelFont(int pixels, bool italic) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setItalic(italic);
    return font;
}

// The reference element's axes and their labels, drawn for the pane they are shown in: the axes run
// through the reference nodes at whatever size and proportions the pane has.
void DrawReferenceBackground(CDrawContext& dc, const CViewport& viewport, bool triangle) {
    const PixelRect pane = viewport.m_rcClient;
    dc.FillSolidRect(pane, RGB(0, 0, 0));
    auto pixel = [&](double x, double y) { return viewport.WorldToClient(CPoint4(x, y, 0.0)); };
    // Room at the axes' far ends for their names.
    constexpr int kNameRoom = 12;
    const DrawPen oldPen = dc.SelectPen({PS_SOLID, 0, RGB(150, 150, 150)});
    const COLORREF oldText = dc.SetTextColor(RGB(230, 230, 230));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const QFont oldFont = dc.SelectFont(ReferenceLabelFont(12, true));
    if (triangle) {
        const QPoint o = pixel(0, 0), a = pixel(1, 0), b = pixel(0, 1);
        // The axis runs past the node at 1 but leaves room for its letter. With the pane's right
        // edge at 150 and 1.18 falling on pixel 141 it ends at 138. The outer maximum keeps it at
        // least one pixel beyond the node, even in a narrow pane.
        const int alphaEnd = std::max(a.x() + 1, std::min(pixel(1.18, 0).x(), pane.right - kNameRoom));
        const int betaEnd = pane.top + 3;
        dc.MoveTo(o.x(), o.y());
        dc.LineTo(alphaEnd, o.y());
        dc.MoveTo(o.x(), o.y());
        dc.LineTo(o.x(), betaEnd);
        PaneText(dc, pane, "α", alphaEnd + 2, o.y(), DT_LEFT | DT_VCENTER);
        PaneText(dc, pane, "β", o.x() - ElementPane::kNodeRadius - 2, betaEnd, DT_RIGHT | DT_TOP);
        // The font returned here is not kept: the caller's font is already in oldFont, and only
        // that one is put back.
        dc.SelectFont(ReferenceLabelFont(9, false));
        const int below = o.y() + ElementPane::kNodeRadius + 1;
        PaneText(dc, pane, "(0,0)", o.x(), below, DT_CENTER | DT_TOP);
        PaneText(dc, pane, "(1,0)", a.x(), below, DT_CENTER | DT_TOP);
        PaneText(dc, pane, "(0,1)", b.x() + ElementPane::kNodeRadius + 2, b.y(), DT_LEFT | DT_VCENTER);
        dc.SelectFont(ReferenceLabelFont(10, true));
        const QPoint middle = pixel(0.5, 0.5);
        // Beside the hypotenuse's middle, clear of the six-node triangle's node there.
        PaneText(dc, pane, "1-α-β=0", middle.x() + 4, middle.y() - ElementPane::kNodeRadius - 1,
                 DT_LEFT | DT_BOTTOM);
    } else {
        const QPoint c = pixel(0, 0);
        // The axes go beyond the nodes at -1 and 1, up to 1.45 across and 1.25 upright, unless the
        // pane's edge comes first.
        const int left = std::max(pixel(-1.45, 0).x(), pane.left + 3);
        const int right = std::min(pixel(1.45, 0).x(), pane.right - kNameRoom);
        const int bottom = std::min(pixel(0, -1.25).y(), pane.bottom - 3);
        const int top = std::max(pixel(0, 1.25).y(), pane.top + 3);
        dc.MoveTo(left, c.y());
        dc.LineTo(right, c.y());
        dc.MoveTo(c.x(), bottom);
        dc.LineTo(c.x(), top);
        PaneText(dc, pane, "ξ", right + 2, c.y(), DT_LEFT | DT_VCENTER);
        PaneText(dc, pane, "η", c.x() + ElementPane::kNodeRadius + 2, top, DT_LEFT | DT_TOP);
    }
    dc.SelectFont(oldFont);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    dc.SelectPen(oldPen);
}

}  // namespace

// Paints from back to front: background, outline, the caller's own drawing, Gauss points, nodes,
// cross. The caller's drawing therefore never covers a node or its number.
void ElementPane::Draw(CDrawContext& dc, const std::function<void(CDrawContext&)>& underNodes) const {
    if (!viewport.m_bAttached)
        return;
    const QFont oldFont = dc.SelectFont(teaching::PaneNumberFont());
    if (background == teaching::kBmpTriangleBackground || background == teaching::kBmpQuadBackground)
        DrawReferenceBackground(dc, viewport, background == teaching::kBmpTriangleBackground);
    else
        viewport.DrawBitmap(dc, background, 0, 0);
    const DrawBrush oldBrush = dc.SelectBrush(DrawBrush::Solid(RGB(0, 0, 0)));
    const DrawPen oldPen = dc.SelectPen({PS_SOLID, 0, RGB(0, 255, 255)});

    std::vector<QPoint> outlinePixels;
    // Node numbers outside the pane's list are skipped; the first pixel is added again at the end
    // to close the line.
    for (int k : outline)
        if (k >= 1 && k <= static_cast<int>(nodes.size()))
            outlinePixels.push_back(Pixel(nodes[static_cast<size_t>(k - 1)]));
    if (!outlinePixels.empty()) {
        outlinePixels.push_back(outlinePixels.front());
        dc.Polyline(outlinePixels.data(), static_cast<int>(outlinePixels.size()));
    }
    if (underNodes) {
        underNodes(dc);
        // The callback may have selected its own pen and brush, so the pane's are chosen again.
        // The returned ones are dropped, because oldPen and oldBrush still hold the caller's.
        dc.SelectPen({PS_SOLID, 0, RGB(0, 255, 255)});
        dc.SelectBrush(DrawBrush::Solid(RGB(0, 0, 0)));
    }

    const COLORREF oldText = dc.SetTextColor(labelColour);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (const CPoint4& g : gauss) {
        const QPoint p = Pixel(g);
        dc.Rectangle(p.x() - gaussHalfSize, p.y() - gaussHalfSize, p.x() + gaussHalfSize,
                     p.y() + gaussHalfSize);
    }
    // circledNodes may exceed the nodes present, so it is limited to their number; a node without
    // a label gets an empty circle.
    const int circled = std::min(circledNodes, static_cast<int>(nodes.size()));
    for (int k = 0; k < circled; ++k) {
        const QPoint p = Pixel(nodes[static_cast<size_t>(k)]);
        PixelRect box{p.x() - kNodeRadius, p.y() - kNodeRadius, p.x() + kNodeRadius, p.y() + kNodeRadius};
        dc.Ellipse(box.left, box.top, box.right, box.bottom);
        if (static_cast<size_t>(k) < labels.size())
            dc.DrawText(labels[static_cast<size_t>(k)], box,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);

    if (cross) {
        // Inverted pixels, as the pointer's cross always was: visible on the black pane and on the
        // cyan lines alike.
        const int oldRop = dc.SetROP2(R2_NOT);
        const QPoint c = *cross;
        dc.MoveTo(c.x() - kCrossArm, c.y());
        dc.LineTo(c.x() + kCrossArm, c.y());
        dc.MoveTo(c.x(), c.y() - kCrossArm);
        dc.LineTo(c.x(), c.y() + kCrossArm);
        dc.SetROP2(oldRop);
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    dc.SelectFont(oldFont);
}

// --- The sketch -------------------------------------------------------------------------------

bool ElementSketch::Build(const CIntMatrixHandle& connectivity, const CMatrixHandle& coordinates, int e,
                          FEM_Element& element) {
    // An unknown type leaves row null, and Attach refuses to work until a later Build succeeds.
    row = SketchRow(element.nType);
    if (!row)
        return false;
    nElement = e;
    const int n = row->table.nNodes;
    nodeNumbers.assign(static_cast<size_t>(n), 0);
    std::vector<CPoint4> global(static_cast<size_t>(n));
    for (int k = 1; k <= n; ++k) {
        // Two steps lead to a position: the connectivity turns element e and local place k into a
        // global node number, and that number selects the row of coordinates.
        const int node = connectivity(e, k);
        nodeNumbers[static_cast<size_t>(k - 1)] = node;
        global[static_cast<size_t>(k - 1)] = CPoint4(coordinates(node, 1), coordinates(node, 2), 0.0);
    }
    // Has to exist before the Gauss points are placed, as those of a triangle go through it.
    map = ReferenceMap(*row, global);

    std::vector<CPoint4> localGauss;
    std::vector<CPoint4> globalGauss;
    for (int g = 1; g <= element.nGauss; ++g) {
        const CPoint4 p = element.GaussPoint(g);
        localGauss.emplace_back(p.x, p.y, 0.0);
    }
    const bool triangle = !row->Quadrilateral();
    for (size_t g = 0; g < localGauss.size(); ++g) {
        // On a triangle the Gauss points follow the flat map of the corners. For a quadrilateral
        // the element itself is asked for the position, not the map with its two halves.
        if (triangle) {
            globalGauss.push_back(map.LocalToGlobal(localGauss[g]));
        } else {
            const CPoint4 p = element.GaussPointPosition(static_cast<int>(g) + 1);
            globalGauss.emplace_back(p.x, p.y, 0.0);
        }
    }

    // The global pane is labelled with the mesh's node numbers, the local pane further down with 1
    // to n. Both keep the same node order, so one outline serves the two.
    globalPane.nodes = global;
    globalPane.labels.clear();
    for (int node : nodeNumbers) globalPane.labels.push_back(std::to_string(node));
    globalPane.gauss = globalGauss;
    globalPane.outline = row->table.outline;
    globalPane.circledNodes = n;
    globalPane.labelColour = RGB(0, 255, 0);
    globalPane.background = teaching::kBmpGlobalBackground;

    // Emptied first because these lists are appended to; a second Build would otherwise add to the
    // nodes of the first.
    localPane.nodes.clear();
    localPane.labels.clear();
    for (int k = 1; k <= n; ++k) {
        localPane.nodes.push_back(Point(row->table.localNodes[static_cast<size_t>(k - 1)]));
        localPane.labels.push_back(std::to_string(k));
    }
    localPane.gauss = localGauss;
    localPane.outline = row->table.outline;
    localPane.circledNodes = n;
    localPane.labelColour = RGB(255, 255, 0);
    localPane.background = row->localBackground;
    return true;
}

bool ElementSketch::Attach(CDrawWindow* window, int globalPaneId, int localPaneId) {
    // Needs a successful Build: the world boxes come from the row and the global nodes.
    if (!row || globalPane.nodes.empty())
        return false;
    double xMin = globalPane.nodes[0].x, xMax = xMin, yMin = globalPane.nodes[0].y, yMax = yMin;
    // The box spans the mid-side nodes too, so a node that bulges beyond the corners still lies
    // within it.
    for (const CPoint4& p : globalPane.nodes) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    // Both results are stored before they are combined, so the local pane is attached even when
    // the global one fails.
    const bool global =
        globalPane.Attach(window, globalPaneId, CPoint4(xMax, yMax, 0), CPoint4(xMin, yMin, 0));
    const double low = row->LocalMin(), high = row->LocalMax();
    const bool local = localPane.Attach(window, localPaneId, CPoint4(high, high, 0), CPoint4(low, low, 0));
    return global && local;
}

SketchTrack ElementSketch::TrackGlobal(const CPoint4& global, PaneLink link) {
    SketchTrack track;
    track.inGlobal = true;
    track.global = global;
    // Both crosses go first, so none is left over from the previous position. The pane under the
    // pointer gets no new one; only its counterpart does.
    localPane.ClearCross();
    globalPane.ClearCross();
    if (link == PaneLink::OwnPaneOnly)
        return track;
    CPoint4 local;
    // Without an inverse, track.local stays empty and the local pane shows neither cross nor text.
    if (map.GlobalToLocal(global, local)) {
        track.local = local;
        localPane.SetCross(localPane.Pixel(local));
    }
    return track;
}

SketchTrack ElementSketch::TrackLocal(const CPoint4& local, PaneLink link) {
    SketchTrack track;
    track.inLocal = true;
    track.local = local;
    localPane.ClearCross();
    globalPane.ClearCross();
    if (link == PaneLink::OwnPaneOnly)
        return track;
    // The forward map has no failing case, so unlike TrackGlobal this needs no test.
    const CPoint4 global = map.LocalToGlobal(local);
    track.global = global;
    globalPane.SetCross(globalPane.Pixel(global));
    return track;
}

SketchTrack ElementSketch::Track(const QPoint& pixel, PaneLink link) {
    // The global pane is asked first and takes the pixel if both contain it.
    if (globalPane.Contains(pixel)) {
        const CPoint4 w = globalPane.World(pixel);
        return TrackGlobal(CPoint4(w.x, w.y, 0.0), link);
    }
    if (localPane.Contains(pixel)) {
        const CPoint4 w = localPane.World(pixel);
        return TrackLocal(CPoint4(w.x, w.y, 0.0), link);
    }
    // Outside both panes the crosses disappear, and the empty track makes Readouts return two
    // empty texts.
    Leave();
    return {};
}

void ElementSketch::Leave() {
    globalPane.ClearCross();
    localPane.ClearCross();
}
