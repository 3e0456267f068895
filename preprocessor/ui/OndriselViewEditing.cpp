// COndriselView, mesh editing: element entry click by click into the prototype (mode 107), moving
// a node (mode 106) and editing its coordinates by numbers, renumbering. Bands and ghosts are drawn
// with inverted pixels straight into the picture; what an edit changes is collected as one pending
// area and repainted once.
//
// Node lifetime: the document owns the nodes; the prototype and the picked node borrow them. So the
// view lets go of a node before anything deletes it (ForgetNode, before the prototype gives nodes
// back) and of all of them before the document is cleared (OnDocumentClearing).
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/draw/AuxShape.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/WindowSurface.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/MeshIndex.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/model/Side.h"
#include "preprocessor/ui/CoordDlg.h"
#include "preprocessor/ui/NodeEditDlg.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/ViewMouse.h"

namespace {

// Why an element is refused, in the status bar.
constexpr unsigned kCornersInALine = 83;
constexpr unsigned kSidesCross = 84;
constexpr unsigned kSameAsAnElement = 85;
constexpr unsigned kOverAnElement = 86;

bool SamePlace(const CNode& node, const CPoint4& p) {
    return NearlyEqual(node.m_dX, p.x) && NearlyEqual(node.m_dY, p.y);
}

bool AnyNodeAt(const NodeList& nodes, const CPoint4& p) {
    for (const auto& node : nodes)
        if (SamePlace(*node, p))
            return true;
    return false;
}

// How far a coordinate equal to v (NearlyEqual) can lie from it: the relative test allows
// |a - b| < 0.00001 (|a| + |b|) / 2, so twice that bound of |v| is safe.
double NearlyEqualReach(double v) { return 2.0e-5 * std::fabs(v); }

// The box of an element's boundary pixels: its region lies inside it, so elements whose boxes do
// not meet cannot overlap and their regions need not be made.
QRect PixelBox(const CMeshElement& element, const CViewport& viewport) {
    QPolygon polygon;
    for (int k = 1; k <= element.BoundaryCount(); ++k)
        if (const CNode* node = element.GetNode(k))
            polygon << viewport.WorldToClient(CPoint4(node->m_dX, node->m_dY, 0.0));
    return polygon.boundingRect();
}

}  // namespace

// --- Picking, snapping, creating ------------------------------------------------------------------

CNode* COndriselView::PickNode(const QPoint& pixel) const {
    if (!m_pDocument)
        return nullptr;
    if (!m_bFullScan) {
        // The first in list order among the nodes near the pixel (a node hits within 10 pixels).
        const CMeshIndex& index = Index();
        std::vector<int> near;
        double x0, y0, x1, y1;
        m_Viewport.WorldWindow({pixel.x(), pixel.y(), pixel.x() + 1, pixel.y() + 1}, 11, x0, y0, x1, y1);
        index.NodesNear(x0, y0, x1, y1, near);
        for (const int position : near)
            if (index.Node(position)->HitTest(pixel, m_Viewport))
                return index.Node(position);
        return nullptr;
    }
    for (const auto& node : m_pDocument->m_Nodes)
        if (node->HitTest(pixel, m_Viewport))
            return node.get();
    return nullptr;
}

bool COndriselView::AnyNodeAtWorld(const CPoint4& p) const {
    if (m_bFullScan)
        return AnyNodeAt(m_pDocument->m_Nodes, p);
    const CMeshIndex& index = Index();
    std::vector<int> near;
    const double rx = NearlyEqualReach(p.x), ry = NearlyEqualReach(p.y);
    index.NodesNear(p.x - rx, p.y - ry, p.x + rx, p.y + ry, near);
    for (const int position : near)
        if (SamePlace(*index.Node(position), p))
            return true;
    return false;
}

CNode* COndriselView::PickNodeAtWorld(const CPoint4& world) const {
    return PickNode(m_Viewport.WorldToClient(world));
}

CPoint4 COndriselView::SnapPoint(const QPoint& pixel) const {
    CPoint4 w = m_Viewport.ClientToWorld(pixel);
    std::vector<const CAuxShape*> hit;
    if (m_pDocument) {
        for (const auto& shape : m_pDocument->m_AuxShapes) {
            if (shape->HitTest(m_Viewport, pixel))
                hit.push_back(shape.get());
            if (hit.size() == 2)
                break;
        }
    }
    if (hit.size() == 2)
        return hit[0]->Intersect(*hit[1], w);
    if (hit.size() == 1)
        return hit[0]->ProjectPoint(w);
    if (bGrid && dGridStepX > 0.0 && dGridStepY > 0.0) {
        w.x = std::floor(w.x / dGridStepX + 0.5) * dGridStepX;
        w.y = std::floor(w.y / dGridStepY + 0.5) * dGridStepY;
    }
    return w;
}

CNode* COndriselView::CreateNode(const CPoint4& world) {
    if (!m_pDocument)
        return nullptr;
    NodeList& nodes = m_pDocument->m_Nodes;
    if (AnyNodeAtWorld(world))
        return nullptr;
    const bool held = IndexHolds();
    auto node = std::make_unique<CNode>(world.x, world.y);
    node->m_nNumber = static_cast<int>(nodes.size()) + 1;
    nodes.push_back(std::move(node));
    CNode* created = nodes.back().get();
    m_pDocument->SetModifiedFlag();
    CatchUpIndex(held);
    RepaintIfVisible(created->Draw(nullptr, m_Viewport, *m_pDocument, *m_pSettings));
    return created;
}

void COndriselView::RepaintIfVisible(const PixelRect& rect) {
    const PixelRect inside = m_pSurface->GetClientRect().Inflated(-nRulerWidth, -nRulerWidth);
    if (!rect.IsEmpty() && rect.Intersects(inside)) {
        m_pSurface->Invalidate(rect);
        update();
    }
}

std::unique_ptr<CDrawContext> COndriselView::EditingDC() {
    auto dc = m_pSurface->GetDC();
    if (dc) {
        if (bRuler)
            dc->SelectClipRect(m_pSurface->GetClientRect().Inflated(-nRulerWidth, -nRulerWidth));
        dc->SelectPen(DrawPen{PS_SOLID, 0, RGB(0, 0, 0)});
        update();
    }
    return dc;
}

// --- Element entry -------------------------------------------------------------------------------

unsigned COndriselView::RefusalOfPrototype() const {
    if (!pPrototype->IsComplete())
        return kCornersInALine;
    if (pPrototype->CrossesItself())
        return kSidesCross;
    QRegion prototypeRegion;
    pPrototype->Region(m_Viewport, prototypeRegion);
    const QRect prototypeBox = prototypeRegion.boundingRect();
    auto refusal = [&](const CMeshElement& element) -> unsigned {
        if (element.SameAsTri3(*pPrototype))
            return kSameAsAnElement;
        if (prototypeRegion.isEmpty() || !PixelBox(element, m_Viewport).intersects(prototypeBox))
            return 0;
        QRegion region;
        return element.Region(m_Viewport, region).intersects(prototypeRegion) ? kOverAnElement : 0;
    };
    if (m_bFullScan) {
        for (const auto& element : m_pDocument->m_Elements)
            if (const unsigned reason = refusal(*element))
                return reason;
        return 0;
    }
    // The elements near the prototype: those whose region may meet its region, and the triangles
    // whose corners may coincide with its first three.
    double x0, y0, x1, y1;
    m_Viewport.WorldWindow(
        {prototypeBox.left(), prototypeBox.top(), prototypeBox.right() + 1, prototypeBox.bottom() + 1}, 2, x0,
        y0, x1, y1);
    for (int k = 1; k <= 3; ++k)
        if (const CNode* node = pPrototype->GetNode(k)) {
            const double rx = NearlyEqualReach(node->m_dX), ry = NearlyEqualReach(node->m_dY);
            x0 = std::min(x0, node->m_dX - rx), x1 = std::max(x1, node->m_dX + rx);
            y0 = std::min(y0, node->m_dY - ry), y1 = std::max(y1, node->m_dY + ry);
        }
    const CMeshIndex& index = Index();
    std::vector<int> near;
    index.ElementsNear(x0, y0, x1, y1, near);
    for (const int position : near)
        if (const unsigned reason = refusal(*index.Element(position)))
            return reason;
    return 0;
}

bool COndriselView::AcceptPrototype() {
    if (!m_pDocument || RefusalOfPrototype() != 0)
        return false;
    RepaintIfVisible(pPrototype->BoundingRect(m_Viewport, *m_pDocument, *m_pSettings));
    return true;
}

void COndriselView::NoteEntryStart() {
    if (pPrototype->IsEmpty() && m_pDocument) {
        m_nNodesBeforeEntry = m_pDocument->m_Nodes.size();
        m_bModifiedBeforeEntry = m_pDocument->IsModified();
    }
}

void COndriselView::AbandonPrototype() {
    if (auto dc = EditingDC())
        pPrototype->RubberBand(*dc, m_Viewport, 0, 0, 1);
    const bool held = !pPrototype->IsEmpty();
    pPrototype->Reset();
    if (!held || !m_pDocument)
        return;
    // Nodes are appended as they are made, and the element being entered is the only thing that
    // makes them meanwhile: those past the count it started from are its own, and no element uses
    // them. Nodes it borrowed (an existing corner, a free node of the file) stay.
    NodeList& nodes = m_pDocument->m_Nodes;
    while (nodes.size() > m_nNodesBeforeEntry) {
        const CNode* made = nodes.back().get();
        const bool used = std::any_of(m_pDocument->m_Elements.begin(), m_pDocument->m_Elements.end(),
                                      [made](const auto& element) { return element->UsesNode(made); });
        if (used)
            break;
        ForgetNode(made);
        nodes.pop_back();
    }
    // The index points at the nodes it held: made afresh at its next use.
    DropIndex();
    // The nodes it made were the element's only change: the document is as it was before it.
    if (nodes.size() == m_nNodesBeforeEntry && !m_bModifiedBeforeEntry)
        m_pDocument->SetModifiedFlag(false);
    Repaint();
}

bool COndriselView::FeedPrototype(CNode* node, const QPoint& pixel) {
    if (!m_pDocument)
        return false;
    // The completion may append the nodes it makes.
    const bool held = IndexHolds();
    pPrototype->AddNode(node, m_pDocument->m_Nodes);
    CatchUpIndex(held);
    if (auto dc = EditingDC())
        pPrototype->RubberBand(*dc, m_Viewport, pixel.x(), pixel.y(), 0);
    if (!pPrototype->IsComplete() && pPrototype->GetEnteredCount() < pPrototype->Type().cornerCount)
        return false;
    if (AcceptPrototype()) {
        const bool indexed = IndexHolds();
        m_pDocument->AddElement(*pPrototype);
        CatchUpIndex(indexed);
        return true;
    }
    // Refused: the element is given up whole, so that nothing of it stays in the document or on the
    // screen, and the status bar says why.
    const unsigned reason = RefusalOfPrototype();
    platform::MessageBeep(platform::MB_ICONEXCLAMATION);
    AbandonPrototype();
    if (m_Message)
        m_Message(platform::LoadString(reason));
    return false;
}

void COndriselView::OnElementButtonDown(const QPoint& pixel) {
    if (!m_pDocument)
        return;
    if (auto dc = EditingDC())
        pPrototype->RubberBand(*dc, m_Viewport, 0, 0, 1);
    NoteEntryStart();
    CNode* node = PickNode(pixel);
    if (!node)
        node = CreateNode(SnapPoint(pixel));
    if (FeedPrototype(node, pixel))
        MarkModified();
}

void COndriselView::OnElementMouseMove(const QPoint& pixel) {
    if (auto dc = EditingDC()) {
        pPrototype->RubberBand(*dc, m_Viewport, 0, 0, 1);
        pPrototype->RubberBand(*dc, m_Viewport, pixel.x(), pixel.y(), 0);
    }
}

void COndriselView::OnElementTyped(const QPoint& pixel) {
    if (!m_pDocument)
        return;
    const CPoint4 clicked = m_Viewport.ClientToWorld(pixel);
    CCoordDlg dlg(this, mapToGlobal(pixel));
    dlg.m_x = static_cast<float>(clicked.x);
    dlg.m_y = static_cast<float>(clicked.y);
    if (dlg.DoModal() != platform::IDOK)
        return;
    const CPoint4 typed(static_cast<double>(dlg.m_x), static_cast<double>(dlg.m_y), 0.0);
    if (auto dc = EditingDC())
        pPrototype->RubberBand(*dc, m_Viewport, 0, 0, 1);
    NoteEntryStart();
    CNode* node = PickNodeAtWorld(typed);
    if (!node)
        node = CreateNode(typed);
    if (FeedPrototype(node, m_Viewport.WorldToClient(typed)))
        MarkModified();
}

void COndriselView::MarkModified() {
    const bool held = IndexHolds();
    m_pDocument->SetModifiedFlag();
    CatchUpIndex(held);
}

void COndriselView::CancelPending() {
    AbandonPrototype();
    m_pMouse->DiscardPendingRegion();
}

// --- Node lifetime -------------------------------------------------------------------------------

void COndriselView::OnDocumentClearing() {
    DropIndex();
    pPrototype->Reset();
    pPickedNode = nullptr;
    pGhostPoint.reset();
    m_pMouse->DiscardPendingRegion();
}

bool COndriselView::PickedNodeAlive() {
    // A second guard beside ForgetNode: a node deleted by a path that did not say so is never used.
    if (pPickedNode && m_pDocument)
        for (const auto& node : m_pDocument->m_Nodes)
            if (node.get() == pPickedNode)
                return true;
    pPickedNode = nullptr;
    pGhostPoint.reset();
    return false;
}

void COndriselView::ForgetNode(const CNode* node) {
    if (node && node == pPickedNode) {
        pPickedNode = nullptr;
        pGhostPoint.reset();
    }
}

// --- Moving a node -------------------------------------------------------------------------------

void COndriselView::CollectNodeArea(CNode& node, const std::vector<CMeshElement*>& elements) {
    for (const CMeshElement* element : elements) {
        QRegion full;
        m_pMouse->AddPendingRegion(element->FullRegion(m_Viewport, full));
        for (const SideList* sides : {&m_pDocument->m_LoadedSides, &m_pDocument->m_ConvectionSides}) {
            for (const auto& side : *sides) {
                QRegion area;
                if (side->m_pElement == element && side->AreaRegion(area, m_Viewport, *m_pDocument))
                    m_pMouse->AddPendingRegion(area);
            }
        }
    }
    QRegion area;
    if (node.AreaRegion(m_Viewport, *m_pDocument, *m_pSettings, area))
        m_pMouse->AddPendingRegion(area);
}

bool COndriselView::MoveNode(const CPoint4& world) {
    if (!PickedNodeAlive())
        return false;
    CNode& node = *pPickedNode;
    if (SamePlace(node, world) || AnyNodeAtWorld(world)) {
        platform::MessageBeep(platform::MB_OK);
        pPickedNode = nullptr;
        pGhostPoint.reset();
        return false;
    }
    std::vector<CMeshElement*> elements;
    node.CollectElements(elements, *m_pDocument);
    CollectNodeArea(node, elements);
    const double oldX = node.m_dX, oldY = node.m_dY;
    node.m_dX = world.x;
    node.m_dY = world.y;
    bool overlap = elements.empty();
    for (size_t i = 0; i < elements.size() && !overlap; ++i) {
        QRegion a;
        elements[i]->Region(m_Viewport, a);
        for (size_t j = i + 1; j < elements.size() && !overlap; ++j) {
            QRegion b;
            overlap = elements[j]->Region(m_Viewport, b).intersects(a);
        }
    }
    if (overlap) {
        platform::MessageBeep(platform::MB_OK);
        node.m_dX = oldX;
        node.m_dY = oldY;
        return false;
    }
    pGhostPoint.reset();
    m_pDocument->SetModifiedFlag();
    DropIndex();
    m_pMouse->FlushPendingRegion();
    CollectNodeArea(node, elements);
    m_pMouse->FlushPendingRegion();
    pPickedNode = nullptr;
    return true;
}

void COndriselView::OnNodeButtonDown(const QPoint& pixel) {
    if (!PickedNodeAlive()) {
        pPickedNode = PickNode(pixel);
        return;
    }
    // The ghost comes off the picture first: the repainted areas need not cover all its lines.
    if (pGhostPoint && m_pDocument) {
        if (auto dc = EditingDC())
            pPickedNode->DrawMoveGhost(*dc, m_Viewport, *m_pDocument, pGhostPoint->x(), pGhostPoint->y());
        pGhostPoint.reset();
    }
    MoveNode(SnapPoint(pixel));
}

void COndriselView::OnNodeMouseMove(const QPoint& pixel) {
    if (!PickedNodeAlive())
        return;
    if (auto dc = EditingDC()) {
        if (pGhostPoint)
            pPickedNode->DrawMoveGhost(*dc, m_Viewport, *m_pDocument, pGhostPoint->x(), pGhostPoint->y());
        pPickedNode->DrawMoveGhost(*dc, m_Viewport, *m_pDocument, pixel.x(), pixel.y());
        pGhostPoint = pixel;
    }
}

void COndriselView::OnNodeEdit(const QPoint& pixel) {
    CNode* node = PickNode(pixel);
    if (!node || !m_pDocument)
        return;
    CNodeEditDlg dlg(this, *node, mapToGlobal(pixel));
    if (dlg.DoModal() != platform::IDOK)
        return;
    m_pDocument->SetModifiedFlag();
    // The standard conversion: text that is not a number gives 0, "1,5" gives 1.
    const CPoint4 typed(std::strtod(dlg.m_X.c_str(), nullptr), std::strtod(dlg.m_Y.c_str(), nullptr), 0.0);
    if (AnyNodeAtWorld(typed))
        return;
    std::vector<CMeshElement*> elements;
    node->CollectElements(elements, *m_pDocument);
    auto collect = [&] {
        for (const CMeshElement* element : elements)
            m_pMouse->AddPendingRegion(
                QRegion(ToQRect(element->BoundingRect(m_Viewport, *m_pDocument, *m_pSettings))));
        m_pMouse->AddPendingRegion(
            QRegion(ToQRect(node->Draw(nullptr, m_Viewport, *m_pDocument, *m_pSettings))));
    };
    collect();
    node->m_dX = typed.x;
    node->m_dY = typed.y;
    DropIndex();
    collect();
    m_pMouse->FlushPendingRegion();
}

// --- Renumbering ---------------------------------------------------------------------------------

void COndriselView::OnToolsRenumber() {
    if (!m_pDocument)
        return;
    m_pDocument->Renumber(true);
    DropIndex();
    Repaint();
}
