/*
 * Writes and reads a node's project-file lines, draws it, and answers which pixels it occupies.
 * Reading starts with ReadCoordinates, which sets the number; the other readers then accept only a
 * line carrying that number. Everything on screen starts from the node's world point turned into a
 * client pixel, and all sizes are in pixels, so markers and hit areas do not scale with the zoom.
 * Draw and AreaRegion each compute their own extents, so a larger symbol in one needs a matching
 * change in the other.
 */
#include "preprocessor/model/Node.h"

#include <QRegion>
#include <algorithm>

#include "core/ProjectTokens.h"
#include "core/draw/Viewport.h"
#include "platform/qt/DrawContext.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/model/ProjectFields.h"

using projectfields::After;

bool CNode::WriteCoordinates(std::string& out) const {
    out += projectfields::Int(m_nNumber, 5, After::LineStartOrBlank);
    out += ' ';
    out += projectfields::Fixed(m_dX, 9, 5, After::LineStartOrBlank);
    out += ' ';
    out += projectfields::Fixed(m_dY, 9, 5, After::LineStartOrBlank);
    out += '\n';
    return true;
}

bool CNode::WritePrescribed(std::string& out) const {
    out += projectfields::Int(m_nNumber, 5, After::LineStartOrBlank);
    out += m_bPrescribed ? "   1" : "   0";
    // No blank is written between the mark and this field, hence After::Field; fields preceded by
    // an explicit blank use After::LineStartOrBlank.
    out += projectfields::Fixed(m_dPrescribedTemperature, 12, 5, After::Field);
    out += '\n';
    return true;
}

bool CNode::WritePointFlux(std::string& out) const {
    out += projectfields::Int(m_nNumber, 5, After::LineStartOrBlank);
    out += ' ';
    out += projectfields::General(m_dPointFlux, 9, 5, After::LineStartOrBlank);
    out += '\n';
    return true;
}

bool CNode::WriteInitialTemperature(std::string& out) const {
    out += projectfields::Int(m_nNumber, 5, After::LineStartOrBlank);
    out += projectfields::Exponent(m_dInitialTemperature, 15, 5, After::Field);
    out += '\n';
    return true;
}

// The number is stored before the line is checked, and x before y is read, so after a false return
// the node may be partly filled and its fields should not be relied on.
bool CNode::ReadCoordinates(const CTaggedString& line) {
    const CProjectTokens tokens(line.Text());
    m_nNumber = tokens.Int(1);
    if (m_nNumber == 0)
        return false;
    return tokens.Count() == 3 && tokens.IsInteger(1) && tokens.Real(2, m_dX) && tokens.Real(3, m_dY);
}

bool CNode::ReadPrescribed(const CTaggedString& line) {
    const CProjectTokens tokens(line.Text());
    // The temperature is read last, so a line for another node or with a wrong token count leaves
    // it untouched. Any integer mark other than 1 reads as not prescribed: "12 2 350.0" gives node
    // 12 the value 350 with mark 0.
    if (tokens.Int(1) != m_nNumber || tokens.Count() != 3 || !tokens.AreIntegers(1, 2) ||
        !tokens.Real(3, m_dPrescribedTemperature))
        return false;
    m_bPrescribed = tokens.Int(2) == 1 ? 1 : 0;
    return true;
}

bool CNode::ReadPointFlux(const CTaggedString& line) {
    const CProjectTokens tokens(line.Text());
    if (tokens.Int(1) != m_nNumber || tokens.Count() != 2 || !tokens.IsInteger(1) ||
        !tokens.Real(2, m_dPointFlux))
        return false;
    // Set only after the value has been read, so a refused line never marks the node.
    m_bPointFlux = 1;
    return true;
}

// No flag is set here: a value other than zero is itself the mark, as HasInitialTemperature tests.
bool CNode::ReadInitialTemperature(const CTaggedString& line) {
    const CProjectTokens tokens(line.Text());
    return tokens.Int(1) == m_nNumber && tokens.Count() == 2 && tokens.IsInteger(1) &&
           tokens.Real(2, m_dInitialTemperature);
}

// Appends without clearing, so the caller passes an empty vector for a fresh result. True only
// means the document has elements; the vector may still gain nothing.
bool CNode::CollectElements(std::vector<CMeshElement*>& elements, const COndriselDoc& document) const {
    if (document.m_Elements.empty())
        return false;
    for (const auto& element : document.m_Elements) {
        if (element->UsesNode(this))
            elements.push_back(element.get());
    }
    return true;
}

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The point-flux symbol: two zigzags, in "PunctualLoad" with a pen of width 3.
PixelRect DrawPointFluxSymbol(CDrawContext* dc, const QPoint& p, const CPreQuorlSettings& settings) {
    // The returned rectangle is the same with or without a context, so measuring and painting
    // agree for this symbol.
    const int x = p.x(), y = p.y();
    if (dc) {
        const DrawPen previous =
            dc->SelectPen({PS_SOLID, 3, settings.Colour(CPreQuorlSettings::PunctualLoad)});
        const QPoint right[] = {{x + 8, y + 8}, {x + 4, y + 2}, {x + 8, y - 2}, {x + 4, y - 8}};
        const QPoint left[] = {{x - 4, y + 8}, {x - 8, y + 2}, {x - 4, y - 2}, {x - 8, y - 8}};
        dc->Polyline(right, 4);
        dc->Polyline(left, 4);
        dc->SelectPen(previous);
    }
    return {x - 8, y - 8, x + 8, y + 8};
}

// A square marker of half-size half, outlined with a pen of width 2 over the current brush.
void DrawMarker(CDrawContext& dc, const QPoint& p, int half, COLORREF colour) {
    // The caller's pen is put back because Draw later paints the node's disc with whatever pen is
    // selected.
    const DrawPen previous = dc.SelectPen({PS_SOLID, 2, colour});
    dc.Rectangle(p.x() - half, p.y() - half, p.x() + half, p.y() + half);
    dc.SelectPen(previous);
}

}  // namespace

PixelRect CNode::Draw(CDrawContext* dc, const CViewport& viewport, const COndriselDoc& /*document*/,
                      const CPreQuorlSettings& settings) const {
    const QPoint p = viewport.WorldToClient(CPoint4(m_dX, m_dY, 0.0));
    const PixelRect disc{p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3};
    // The disc counts as covered even when the Nodes switch is off. Painting goes from flux symbol
    // to markers to disc to number, so later items lie over earlier ones.
    PixelRect covered = disc;
    const bool boundary = settings.On(CPreQuorlSettings::Boundary);
    if (m_bPointFlux && settings.On(CPreQuorlSettings::PunctualLoadSwitch))
        covered = Union(covered, DrawPointFluxSymbol(dc, p, settings));
    if (m_bPrescribed && boundary) {
        if (dc)
            DrawMarker(*dc, p, 7, settings.Colour(CPreQuorlSettings::Supports));
        // Measuring answers one pixel more on each side than painting: for p.x = 100, 92 to 108
        // against 93 to 107.
        const int half = dc ? 7 : 8;
        covered = Union(covered, {p.x() - half, p.y() - half, p.x() + half, p.y() + half});
    }
    if (HasInitialTemperature() && boundary) {
        if (dc)
            DrawMarker(*dc, p, 5, settings.Colour(CPreQuorlSettings::DistrLoadTan));
        covered = Union(covered, {p.x() - 8, p.y() - 8, p.x() + 8, p.y() + 8});
    }
    if (dc && settings.On(CPreQuorlSettings::Nodes))
        dc->Ellipse(disc.left, disc.top, disc.right, disc.bottom);
    if (settings.On(CPreQuorlSettings::NodeNumbers)) {
        const int k = LabelOffset(settings.m_Font);
        // Growing by k and then shifting by k leaves the top left corner at the disc's and moves
        // the far corner by 2k. With p.x = 100 and k = 10 the box runs from 97 to 123. The text is
        // centred in it and, with DT_NOCLIP, may run past it.
        PixelRect label = disc.Inflated(k, k);
        label = {label.left + k, label.top + k, label.right + k, label.bottom + k};
        if (dc)
            dc->DrawText(std::to_string(m_nNumber), label,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        covered = Union(covered, label);
    }
    return covered;
}

bool CNode::HitTest(const QPoint& point, const CViewport& viewport) const {
    const QPoint p = viewport.WorldToClient(CPoint4(m_dX, m_dY, 0.0));
    // For a node at pixel 100 a click at 90 hits and one at 110 misses.
    return PixelRect{p.x() - 10, p.y() - 10, p.x() + 10, p.y() + 10}.Contains(point.x(), point.y());
}

bool CNode::AreaRegion(const CViewport& viewport, const COndriselDoc& /*document*/,
                       const CPreQuorlSettings& settings, QRegion& region) const {
    const QPoint p = viewport.WorldToClient(CPoint4(m_dX, m_dY, 0.0));
    // Half-size 9 already takes in the flux symbol and the initial-temperature marker, which reach
    // 8 pixels, so neither needs a test of its own here.
    const PixelRect square{p.x() - 9, p.y() - 9, p.x() + 9, p.y() + 9};
    region = QRegion(ToQRect(square));
    if (settings.On(CPreQuorlSettings::NodeNumbers)) {
        const int k = LabelOffset(settings.m_Font);
        // Same grow and shift as the label in Draw, starting from the larger square: with p.x =
        // 100 and k = 10 it spans 91 to 129, which holds the label's 97 to 123.
        const PixelRect grown = square.Inflated(k, k);
        region += QRegion(ToQRect({grown.left + k, grown.top + k, grown.right + k, grown.bottom + k}));
    }
    if (m_bPrescribed && settings.On(CPreQuorlSettings::Boundary))
        region += QRegion(ToQRect({p.x() - 8, p.y() - 8, p.x() + 8, p.y() + 8}));
    return true;
}

bool CNode::DrawMoveGhost(CDrawContext& dc, const CViewport& viewport, const COndriselDoc& document, int x,
                          int y) const {
    std::vector<CMeshElement*> elements;
    if (!CollectElements(elements, document))
        return false;
    std::vector<const CNode*> neighbours;
    for (const CMeshElement* element : elements) {
        // PrevNode and NextNode may give null, which is skipped. The search for duplicates matters
        // because R2_NOT inverts pixels: a second line to the same neighbour would erase the
        // first.
        for (const CNode* n : {element->PrevNode(this), element->NextNode(this)}) {
            if (n && std::find(neighbours.begin(), neighbours.end(), n) == neighbours.end())
                neighbours.push_back(n);
        }
    }
    // The previous raster mode is restored after the lines; otherwise later drawing in this
    // context would invert pixels too.
    const int previous = dc.SetROP2(R2_NOT);
    for (const CNode* n : neighbours) {
        const QPoint q = viewport.WorldToClient(CPoint4(n->m_dX, n->m_dY, 0.0));
        dc.MoveTo(x, y);
        dc.LineTo(q.x(), q.y());
    }
    dc.SetROP2(previous);
    return true;
}
