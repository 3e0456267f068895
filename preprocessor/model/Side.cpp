/*
 * Ties a loaded or convection side of an element to the project file, the mesh and the screen. A
 * read leaves only numbers and raises m_bLinksPending; ResolveLinks then turns them into node and
 * element pointers, which drawing and picking go by. Writing goes by the numbers, so
 * RefreshNumbers has to run between a renumbering and a save. Draw and AreaRegion take their
 * segments from BandSegment and their dimensions from MakeBand, which keeps them in step, while
 * picking uses quadrilaterals of its own.
 */
#include "preprocessor/model/Side.h"

#include <QPolygon>
#include <QRegion>
#include <cmath>

#include "core/Point4.h"
#include "core/ProjectLines.h"
#include "core/ProjectTokens.h"
#include "core/TaggedString.h"
#include "core/draw/PixelPolygon.h"
#include "core/draw/Viewport.h"
#include "platform/qt/DrawContext.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/model/ProjectFields.h"

using projectfields::After;

// A position of 0 means no such node, as for the third of a two-node side. The numbers are copied
// at once because the writers use them, not the pointers. With a null element only the element
// pointer and the side index are set.
CSide::CSide(CMeshElement* element, int s) {
    m_pElement = element;
    m_nSideIndex = s;
    if (!element)
        return;
    m_nElementNumber = element->GetNumber();
    const std::array<int, 3> positions = element->SidePositions(s);
    for (size_t k = 0; k < 3; ++k) {
        m_pNodes[k] = positions[k] != 0 ? element->GetNode(positions[k]) : nullptr;
        m_nNodeNumbers[k] = m_pNodes[k] ? m_pNodes[k]->m_nNumber : 0;
    }
}

// Nodes and value lines both run from the last node to the first, which TakeSideLine and
// ReadLoadedValues undo. A three-node side writes m_dValues 4 and 5 first, then 2 and 3, then 0
// and 1.
bool CSide::WriteLoaded(std::string& out) const {
    const int count = NodeCount();
    out += projectfields::Int(m_nElementNumber, 5, After::LineStartOrBlank);
    for (int k = count; k >= 1; --k)
        out += projectfields::Int(m_nNodeNumbers[static_cast<size_t>(k - 1)], 5, After::Field);
    out += '\n';
    for (int k = count; k >= 1; --k) {
        out += ' ';
        out +=
            projectfields::Fixed(m_dValues[static_cast<size_t>(2 * (k - 1))], 9, 3, After::LineStartOrBlank);
        out += ' ';
        out += projectfields::Fixed(m_dValues[static_cast<size_t>(2 * (k - 1) + 1)], 9, 3,
                                    After::LineStartOrBlank);
        out += '\n';
    }
    return true;
}

// No value lines follow a convection side. Element 7 with stored nodes 3, 2, 1 gives "    7   1
// 2   3".
bool CSide::WriteConvection(std::string& out) const {
    const int count = NodeCount();
    out += ' ';
    out += projectfields::Int(m_nElementNumber, 4, After::LineStartOrBlank);
    for (int k = count; k >= 1; --k)
        out += projectfields::Int(m_nNodeNumbers[static_cast<size_t>(k - 1)], 4, After::Field);
    out += '\n';
    return true;
}

bool CSide::TakeSideLine(const std::string& text) {
    // Read as Quorl reads a side line: the element and two or three nodes (a third that is not 0
    // makes a three-node side), whole numbers and nothing more.
    const CProjectTokens line(text);
    m_nElementNumber = line.Int(1);
    const int tokens[3] = {line.Int(2), line.Int(3), line.Int(4)};
    // The number of tokens must agree with the third node: "7 1 2" and "7 1 2 3" pass, but "7 1 2
    // 0" is refused, since its 0 calls for three tokens and there are four.
    const int count = tokens[2] != 0 ? 3 : 2;
    if (line.Count() != 1 + count || !line.AreIntegers(1, line.Count()))
        return false;
    if (m_nElementNumber == 0 || tokens[0] == 0 || tokens[1] == 0)
        return false;
    // Stored in reverse: "7 1 2 3" keeps nodes 3, 2, 1, and the writers restore the order of the
    // line.
    if (tokens[2] != 0)
        m_nNodeNumbers = {tokens[2], tokens[1], tokens[0]};
    else
        m_nNodeNumbers = {tokens[1], tokens[0], 0};
    return true;
}

// The counter moves on before each line is asked for, so after a failure it stands at the line
// that was missing or wrong. Only a complete read raises m_bLinksPending; without it ResolveLinks
// refuses the side.
bool CSide::ReadLoaded(CProjectLines& file, int index, int& counter, bool* tooLarge) {
    m_bLinksPending = 0;
    if (tooLarge)
        *tooLarge = false;
    ++counter;
    if (file.RemainingLines() < 1)
        return false;
    m_nNumber = index;
    return TakeSideLine(std::string(file.NextLine())) && ReadLoadedValues(file, counter, tooLarge);
}

bool CSide::ReadLoadedValues(CProjectLines& file, int& counter, bool* tooLarge) {
    m_bLinksPending = 0;
    if (tooLarge)
        *tooLarge = false;
    const int count = NodeCount();
    // The value lines follow the header's order: the last node first.
    for (int k = count; k >= 1; --k) {
        ++counter;
        if (file.RemainingLines() < 1)
            return false;
        // A flux and an external temperature, as Quorl reads them: a line lost would take the next
        // section's line for values.
        const CProjectTokens values(file.NextLine());
        if (values.Count() != 2)
            return false;
        for (int n = 1; n <= 2; ++n) {
            // For k = 2 the slots are 2 and 3. Values go straight into the side, so a failure part
            // way leaves those already read.
            if (!values.Real(n, m_dValues[static_cast<size_t>(2 * (k - 1) + n - 1)])) {
                if (tooLarge)
                    *tooLarge = values.TooLarge(n);
                return false;
            }
        }
    }
    m_bLinksPending = 1;
    return true;
}

// The header line alone completes the side. m_bConvection is set even when the read then fails.
bool CSide::ReadConvection(CProjectLines& file, int index, int& counter) {
    m_bConvection = 1;
    m_bLinksPending = 0;
    ++counter;
    if (file.RemainingLines() < 1)
        return false;
    m_nNumber = index;
    if (!TakeSideLine(std::string(file.NextLine())))
        return false;
    m_bLinksPending = 1;
    return true;
}

bool CSide::ResolveLinks(const NodeList& nodes, const ElementList& elements) {
    if (!m_bLinksPending)
        return false;
    // Both indexes are built for this one side; with many sides to resolve, build them once and
    // call the other overload.
    return ResolveLinks(CNumberIndex<CNode>(nodes, CNumberIndex<CNode>::Repeat::FirstWins),
                        CNumberIndex<CMeshElement>(elements, CNumberIndex<CMeshElement>::Repeat::FirstWins));
}

// Members change only once everything matches, so after a failure the side is still pending and
// can be tried again.
bool CSide::ResolveLinks(const CNumberIndex<CNode>& nodes, const CNumberIndex<CMeshElement>& elements) {
    if (!m_bLinksPending)
        return false;
    const int count = NodeCount();
    std::array<CNode*, 3> found{};
    for (int k = 0; k < count; ++k) {
        found[static_cast<size_t>(k)] = nodes.Find(m_nNodeNumbers[static_cast<size_t>(k)]);
        if (!found[static_cast<size_t>(k)])
            return false;
    }
    CMeshElement* element = elements.Find(m_nElementNumber);
    if (!element)
        return false;
    // The nodes must be one side of the element, read either way along it.
    for (int s = 1; s <= element->SideCount(); ++s) {
        const std::array<int, 3> positions = element->SidePositions(s);
        const int sideCount = positions[2] != 0 ? 3 : 2;
        if (sideCount != count)
            continue;
        bool forward = true;
        bool backward = true;
        for (int k = 0; k < count; ++k) {
            // Nodes C, B, A match an element side A, B, C through backward; the middle node meets
            // its own counterpart either way.
            forward = forward &&
                      element->GetNode(positions[static_cast<size_t>(k)]) == found[static_cast<size_t>(k)];
            backward = backward && element->GetNode(positions[static_cast<size_t>(count - 1 - k)]) ==
                                       found[static_cast<size_t>(k)];
        }
        if (forward || backward) {
            // The nodes keep the side's own order even when it runs backward along the element,
            // and for a loaded side that order decides where the band lies.
            m_pNodes = found;
            m_pElement = element;
            m_nSideIndex = s;
            m_bLinksPending = 0;
            return true;
        }
    }
    return false;
}

// The order counts: 1, 2 and 2, 1 differ here. Neither the element nor the values are compared.
bool CSide::SameNodes(const CSide& other) const { return m_nNodeNumbers == other.m_nNodeNumbers; }

// Goes by the pointers, and a null node gives 0: on a side whose nodes are not linked yet, this
// would wipe the numbers read from the file.
void CSide::RefreshNumbers() {
    if (m_pElement)
        m_nElementNumber = m_pElement->GetNumber();
    for (size_t k = 0; k < 3; ++k) m_nNodeNumbers[k] = m_pNodes[k] ? m_pNodes[k]->m_nNumber : 0;
}

// --- Drawing -------------------------------------------------------------------------------------------

namespace {

// The cross product of d with this is (dy, -dx, 0), a quarter turn to the right: a segment along
// +x gets a normal along -y.
const CPoint4 kPlaneNormal(0.0, 0.0, 1.0);

// What a segment's band is made of: the direction d = Q - P, the unit normal n to its right and the
// signed depth c of the far edge (negative: the band lies on the left). None for a segment without
// length or a reference of 0, which would give a normal or a depth that is not a number.
struct BandGeometry {
    CPoint4 d;
    CPoint4 n;
    double c = 0.0;
    // A tenth of the reference length; it sets both the depth of the band and the spacing of its
    // zigzags.
    double h = 0.0;
};

bool MakeBand(const CPoint4& P, const CPoint4& Q, const COndriselDoc& document, BandGeometry& band) {
    const double r = document.GetSideLoadReference();
    band.h = 0.1 * document.GetReferenceLength();
    band.d = Q - P;
    const double length = band.d.Length();
    if (r == 0.0 || band.h == 0.0 || length == 0.0 || !std::isfinite(length))
        return false;
    band.n = band.d.Cross(kPlaneNormal);
    band.n.Normalize();
    // With a reference length of 10 and r = 0.5, h is 1 and c is -1: a band one unit deep on the
    // left. A negative r puts it on the right. The check below catches an r so small that the
    // quotient overflows.
    band.c = -0.5 * band.h / r;
    return std::isfinite(band.c);
}

void Polyline(CDrawContext& dc, const CViewport& viewport, std::initializer_list<CPoint4> points) {
    std::vector<QPoint> pixels;
    for (const CPoint4& p : points) pixels.push_back(viewport.WorldToClient(p));
    dc.Polyline(pixels.data(), static_cast<int>(pixels.size()));
}

void DrawSegmentBand(CDrawContext& dc, const CPoint4& P, const CPoint4& Q, const CViewport& viewport,
                     const COndriselDoc& document, bool convection) {
    BandGeometry band;
    if (!MakeBand(P, Q, document, band))
        return;
    const CPoint4 offset = band.n * band.c;
    Polyline(dc, viewport, {P, P + offset, Q + offset, Q});

    QRegion region;
    if (!CSide::BandRegion(P, Q, viewport, document, region))
        return;
    // The zigzags stay inside the band, and inside whatever clipping the view has set (the rulers).
    const CDrawContext::ClipState previous = dc.GetClip();
    dc.IntersectClipRegion(region);
    // About three zigzags for each h of length: length 2 with h = 1 gives m = 6, so seven zigzags
    // a third apart. A segment shorter than h / 3 gives 0, and raising it to 1 keeps the division
    // below valid.
    int m = static_cast<int>(3.0 * band.d.Length() / band.h);
    if (m == 0)
        m = 1;
    const CPoint4 step = band.d / m;
    // Convection zigzags stand half a step further on; the last is then centred beyond Q, and the
    // clip region cuts what lies outside the band.
    CPoint4 S = convection ? P + step * 0.5 : P;
    for (int i = 0; i <= m; ++i, S += step) {
        const CPoint4 E = S + offset;
        if (viewport.WorldToClient(E) == viewport.WorldToClient(S))
            continue;
        const CPoint4 v = E - S;
        const double L = v.Length();
        CPoint4 t = v.Cross(kPlaneNormal);
        t.Normalize();
        // Runs from the far edge back to the side, swinging a quarter of the depth to alternate
        // hands.
        Polyline(dc, viewport,
                 {E, E - v * 0.25 + t * (0.25 * L), E - v * 0.5 - t * (0.25 * L),
                  E - v * 0.75 + t * (0.25 * L), S});
    }
    // Without this the next segment would be clipped to this band.
    dc.SetClip(previous);
}

}  // namespace

bool CSide::BandRegion(const CPoint4& P, const CPoint4& Q, const CViewport& viewport,
                       const COndriselDoc& document, QRegion& region) {
    BandGeometry band;
    if (!MakeBand(P, Q, document, band))
        return false;
    // A tenth deeper than the drawn band, which leaves room for the zigzag ends that lie exactly
    // on its far edge.
    const CPoint4 widened = band.n * (1.1 * band.c);
    const CPoint4 A = P + widened;
    const CPoint4 B = Q + widened;
    const double e = 0.015 * widened.Length();
    const CPoint4 along = band.d * e;
    QPolygon polygon;
    for (const CPoint4& corner : {P - along, A - along, A, B, B + along, Q + along})
        polygon << viewport.WorldToClient(corner);
    region = QRegion(polygon, Qt::OddEvenFill);
    return true;
}

namespace {

// The pick quadrilateral of one segment in pixels, or false for a segment without length or a
// depth of 0 (its normal would not be a number).
bool PickQuad(const CPoint4& P, const CPoint4& Q, double w, const CViewport& viewport, QPolygon& polygon) {
    const CPoint4 d = Q - P;
    const double length = d.Length();
    if (w == 0.0 || length == 0.0 || !std::isfinite(length) || !std::isfinite(w))
        return false;
    CPoint4 n = d.Cross(kPlaneNormal);
    n.Normalize();
    polygon.clear();
    // A trapezium: full length at depth w, but a tenth shorter at each end along the side itself,
    // which keeps the end nodes out. A positive w lies to the right, going from P to Q.
    for (const CPoint4& corner : {P + d * 0.1, P + n * w, Q + n * w, Q - d * 0.1})
        polygon << viewport.WorldToClient(corner);
    return true;
}

}  // namespace

// Fills quads from the front and returns how many are valid; a segment without length takes no
// slot, so quads[0] may belong to the second segment. The depths are 28.8 and 26.4 pixels,
// whatever the zoom.
int CSide::PickQuads(const CViewport& viewport, std::array<QPolygon, 2>& quads) const {
    if (!m_pNodes[0] || !m_pNodes[1])
        return 0;
    const double pixels = viewport.PixelsToWorld(24);
    const auto at = [this](int k) { return CPoint4(m_pNodes[k]->m_dX, m_pNodes[k]->m_dY, 0.0); };
    int count = 0;
    if (PickQuad(at(0), at(1), 1.2 * pixels, viewport, quads[0]))
        ++count;
    if (m_pNodes[2] && PickQuad(at(1), at(2), 1.1 * pixels, viewport, quads[static_cast<size_t>(count)]))
        ++count;
    return count;
}

bool CSide::PickRegion(const CViewport& viewport, QRegion& region) const {
    region = QRegion();
    std::array<QPolygon, 2> quads;
    const int count = PickQuads(viewport, quads);
    for (int k = 0; k < count; ++k) region += QRegion(quads[static_cast<size_t>(k)], Qt::OddEvenFill);
    return !region.isEmpty();
}

bool CSide::HitTest(const QPoint& point, const CViewport& viewport) const {
    // Against the quadrilaterals themselves, not a region of them: the same pixels, at a cost that
    // does not grow with the zoom.
    std::array<QPolygon, 2> quads;
    const int count = PickQuads(viewport, quads);
    for (int k = 0; k < count; ++k)
        if (PixelPolygonContains(quads[static_cast<size_t>(k)], point))
            return true;
    return false;
}

// A false result can leave the first segment's band in region, so callers must go by the result.
bool CSide::AreaRegion(QRegion& region, const CViewport& viewport, const COndriselDoc& document) const {
    region = QRegion();
    if (!m_pNodes[0] || !m_pNodes[1] || document.GetSideLoadReference() == 0.0)
        return false;
    // A two-node side has no third node and ends after k = 0.
    for (int k = 0; k < 2 && m_pNodes[static_cast<size_t>(k + 1)]; ++k) {
        const auto [P, Q] = BandSegment(k, document);
        QRegion band;
        if (!BandRegion(P, Q, viewport, document, band))
            return false;
        region += band;
    }
    QRegion pick;
    if (PickRegion(viewport, pick))
        region += pick;
    return true;
}

// Nodes k and k + 1 must be set. A loaded side keeps its node order; only convection may swap the
// ends.
std::pair<CPoint4, CPoint4> CSide::BandSegment(int k, const COndriselDoc& document) const {
    const CPoint4 P(m_pNodes[k]->m_dX, m_pNodes[k]->m_dY, 0.0);
    const CPoint4 Q(m_pNodes[k + 1]->m_dX, m_pNodes[k + 1]->m_dY, 0.0);
    BandGeometry band;
    if (!m_bConvection || !m_pElement || !MakeBand(P, Q, document, band))
        return {P, Q};
    // The heat goes to the surroundings: the symbol stands outside the element, as Quorl draws it, and
    // leaves the element's number and its neighbours clear. The band lies on the side of n c.
    CPoint4 centre;
    int corners = 0;
    for (int i = 1; i <= m_pElement->BoundaryCount(); ++i) {
        if (const CNode* node = m_pElement->GetNode(i)) {
            centre += CPoint4(node->m_dX, node->m_dY, 0.0);
            ++corners;
        }
    }
    if (corners == 0)
        return {P, Q};
    const CPoint4 inward = centre / corners - (P + Q) * 0.5;
    const CPoint4 towards = band.n * band.c;
    const bool inside = towards.x * inward.x + towards.y * inward.y > 0.0;
    // Swapping the ends reverses n while c keeps its sign, which moves the band across the
    // segment. For the bottom side (0, 0) to (1, 0) of a unit square with r > 0, n is (0, -1) and
    // n c points up towards the centre (0.5, 0.5), so the ends are swapped and the band goes
    // below.
    return inside ? std::pair{Q, P} : std::pair{P, Q};
}

// True means the side had what drawing needs; a segment that MakeBand refuses is left out without
// changing the result.
bool CSide::Draw(CDrawContext* dc, const CViewport& viewport, const COndriselDoc& document,
                 const CPreQuorlSettings& settings) const {
    if (!dc || !m_pNodes[0] || !m_pNodes[1] || document.GetSideLoadReference() == 0.0)
        return false;
    const COLORREF colour =
        settings.Colour(m_bConvection ? CPreQuorlSettings::DistrLoadTan : CPreQuorlSettings::DistrLoad);
    const DrawPen previousPen = dc->SelectPen({PS_SOLID, 0, colour});
    const DrawBrush previousBrush = dc->SelectBrush(DrawBrush::Solid(colour));
    for (int k = 0; k < 2 && m_pNodes[static_cast<size_t>(k + 1)]; ++k) {
        const auto [P, Q] = BandSegment(k, document);
        DrawSegmentBand(*dc, P, Q, viewport, document, m_bConvection != 0);
    }
    dc->SelectBrush(previousBrush);
    dc->SelectPen(previousPen);
    return true;
}
