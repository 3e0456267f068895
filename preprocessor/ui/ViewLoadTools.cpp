/*
 * Applies clicks of the load, temperature, side and eraser tools to the document. Each entry point
 * takes a pixel position, finds a node, side, element or shape there by hit testing, changes it
 * and keeps the side numbering consistent. Repainting runs through the region held by CViewMouse:
 * an object's area is added before the change, again afterwards where the object survives, then
 * flushed. That region is shared, so a path that stops after adding an area has to flush or
 * discard it.
 */
#include "preprocessor/ui/ViewLoadTools.h"

#include <QRegion>
#include <algorithm>
#include <memory>

#include "core/draw/AuxShape.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/FreeText.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/PointFluxEditDlg.h"
#include "preprocessor/ui/PrescribedTempDlg.h"
#include "preprocessor/ui/SideLoadEditDlg.h"
#include "preprocessor/ui/ToolModes.h"
#include "preprocessor/ui/ViewMouse.h"

namespace prequorl {
namespace {

constexpr unsigned kInitialTempCaption = 74;

}  // namespace

COndriselDoc* CViewLoadTools::Document() const { return m_view.GetDocument(); }

QPoint CViewLoadTools::ScreenPoint(const QPoint& p) const { return m_view.mapToGlobal(p); }

// Null also stands for "no document", so a click handler that gets a node may use Document()
// afterwards without testing it again.
CNode* CViewLoadTools::PickNode(const QPoint& p) const { return Document() ? m_view.PickNode(p) : nullptr; }

void CViewLoadTools::AddNodeArea(const CNode& node) {
    QRegion area;
    if (node.AreaRegion(m_view.Viewport(), *Document(), m_view.Settings(), area))
        m_view.Mouse().AddPendingRegion(area);
}

void CViewLoadTools::AddSideArea(const CSide& side) {
    QRegion area;
    if (side.AreaRegion(area, m_view.Viewport(), *Document()))
        m_view.Mouse().AddPendingRegion(area);
}

// --- Point flux and temperatures ---------------------------------------------------------------------

void CViewLoadTools::PointFluxClick(const QPoint& p) {
    CNode* node = PickNode(p);
    if (!node)
        return;
    CPointFluxEditDlg dialog(&m_view, *node, ScreenPoint(p));
    if (dialog.DoModal() != platform::IDOK)
        return;
    // Collected only after OK, so a cancelled dialog leaves the pending region untouched, yet
    // before the assignments, so that the old appearance is covered too.
    AddNodeArea(*node);
    node->m_dPointFlux = FreeTextValue(dialog.m_strFlux);
    // The flag, not the number, records that the node has a flux: it is set even when the value is
    // zero, and the eraser tests it.
    node->m_bPointFlux = 1;
    Document()->SetModifiedFlag(true);
    AddNodeArea(*node);
    m_view.Mouse().FlushPendingRegion();
}

// Both modes share one path; initial selects the node field and the tool value to use. With
// dPrescribedTemp at 80, a click on a bare node stores 80 at once. A second click opens the dialog
// showing 80; typing 95 gives this node 95 and makes 95 the value for the next bare node.
void CViewLoadTools::TemperatureClick(const QPoint& p, int mode) {
    CNode* node = PickNode(p);
    if (!node)
        return;
    AddNodeArea(*node);
    CToolModes& modes = m_view.Modes();
    const bool initial = mode == kModeInitialTemp;
    const bool hasValue = initial ? node->HasInitialTemperature() : node->m_bPrescribed != 0;
    double value = initial ? modes.dInitialTemp : modes.dPrescribedTemp;
    if (hasValue) {
        CPrescribedTempDlg dialog(&m_view);
        dialog.m_dTemp = initial ? node->m_dInitialTemperature : node->m_dPrescribedTemperature;
        if (initial)
            dialog.m_strCaption = platform::LoadString(kInitialTempCaption);
        if (dialog.DoModal() != platform::IDOK) {
            // The node's area was collected before the dialog opened; left pending, it would be
            // added to the next tool's repaint.
            m_view.Mouse().FlushPendingRegion();
            return;
        }
        value = dialog.m_dTemp;
        (initial ? modes.dInitialTemp : modes.dPrescribedTemp) = value;
    }
    if (initial) {
        node->m_dInitialTemperature = value;
    } else {
        node->m_bPrescribed = 1;
        node->m_dPrescribedTemperature = value;
    }
    Document()->SetModifiedFlag(true);
    AddNodeArea(*node);
    m_view.Mouse().FlushPendingRegion();
}

// --- Sides ----------------------------------------------------------------------------------------------

bool CViewLoadTools::SideClick(const QPoint& p, int mode) {
    COndriselDoc* doc = Document();
    if (!doc)
        return false;
    CMeshElement* element = nullptr;
    int s = 0;
    for (const auto& candidate : doc->m_Elements) {
        const int picked = candidate->PickSide(m_view.Viewport(), p);
        // Side numbers start at 1, and a result outside 1 to SideCount() counts as a miss. Where
        // the bands of two elements overlap, the element earlier in the list takes the click.
        if (picked >= 1 && picked <= candidate->SideCount()) {
            element = candidate.get();
            s = picked;
            break;
        }
    }
    if (!element)
        return false;
    const bool convection = mode == kModeConvection;
    // A complete side is built before the search because SameNodes compares two sides. It belongs
    // to this function until AddSide takes it, so an early return frees it and leaves the lists
    // alone.
    auto side = std::make_unique<CSide>(element, s);
    side->m_bConvection = convection ? 1 : 0;
    SideList& sides = convection ? doc->m_ConvectionSides : doc->m_LoadedSides;

    const auto same =
        std::find_if(sides.begin(), sides.end(), [&](const auto& other) { return other->SameNodes(*side); });
    if (same != sides.end()) {
        CSide& existing = **same;
        // The dialog edits the listed side in place, so its old area has to be collected before
        // the dialog runs.
        AddSideArea(existing);
        side.reset();
        CSideLoadEditDlg dialog(existing, ScreenPoint(p), &m_view);
        if (dialog.DoModal() != platform::IDOK) {
            m_view.Mouse().DiscardPendingRegion();
            return false;
        }
        doc->RecomputeSideLoadReference();
        doc->SetModifiedFlag(true);
        AddSideArea(existing);
        m_view.Mouse().FlushPendingRegion();
        return true;
    }
    // The new loaded side is edited before it joins the list, so Cancel needs no undoing: the side
    // is simply destroyed.
    if (!convection) {
        CSideLoadEditDlg dialog(*side, ScreenPoint(p), &m_view);
        if (dialog.DoModal() != platform::IDOK)
            return false;
    }
    return AddSide(std::move(side), sides);
}

// Takes ownership in either case: a refused duplicate is destroyed on return. With sides 1 to 3 in
// the list the new one gets number 4, which is free only because erasing keeps the numbering
// without gaps.
bool CViewLoadTools::AddSide(std::unique_ptr<CSide> side, SideList& sides) {
    if (std::any_of(sides.begin(), sides.end(), [&](const auto& other) { return other->SameNodes(*side); }))
        return false;
    COndriselDoc* doc = Document();
    side->m_nNumber = static_cast<int>(sides.size()) + 1;
    // Taken before the move, which leaves side null. The object itself does not move, so the
    // reference stays valid after push_back.
    CSide& added = *side;
    sides.push_back(std::move(side));
    doc->RecomputeSideLoadReference();
    AddSideArea(added);
    m_view.Mouse().FlushPendingRegion();
    doc->SetModifiedFlag(true);
    return true;
}

// --- Eraser ---------------------------------------------------------------------------------------------

void CViewLoadTools::EraseAt(const QPoint& p) {
    if (!Document())
        return;
    // Only a cleared attribute ends the click here; after a deleted node the search goes on
    // exactly as after a miss.
    if (EraseNodeAt(p) == NodeErased::Attribute)
        return;
    // The results of both calls are ignored, so one click can take a side from each list and then
    // the element as well.
    EraseSideAt(p, Document()->m_LoadedSides);
    EraseSideAt(p, Document()->m_ConvectionSides);
    if (EraseElementAt(p))
        return;
    EraseShapeAt(p);
}

// One click removes one thing. A node with a prescribed temperature and a point flux needs two
// clicks to lose both, and a third to be deleted if no element uses it.
CViewLoadTools::NodeErased CViewLoadTools::EraseNodeAt(const QPoint& p) {
    CNode* node = PickNode(p);
    if (!node)
        return NodeErased::Nothing;
    COndriselDoc& doc = *Document();
    // Runs one field change between two collections of the node's area, so that the flush covers
    // the look before and after it.
    const auto clear = [&](auto change) {
        AddNodeArea(*node);
        doc.SetModifiedFlag(true);
        change();
        AddNodeArea(*node);
        m_view.Mouse().FlushPendingRegion();
        return NodeErased::Attribute;
    };
    if (node->m_bPrescribed)
        return clear([&] {
            node->m_bPrescribed = 0;
            node->m_dPrescribedTemperature = 0.0;
        });
    if (node->HasInitialTemperature())
        return clear([&] { node->m_dInitialTemperature = 0.0; });
    if (node->m_bPointFlux)
        return clear([&] {
            node->m_bPointFlux = 0;
            node->m_dPointFlux = 0.0;
        });
    const bool used = std::any_of(doc.m_Elements.begin(), doc.m_Elements.end(),
                                  [&](const auto& element) { return element->UsesNode(node) != 0; });
    if (used)
        return NodeErased::Nothing;
    doc.SetModifiedFlag(true);
    AddNodeArea(*node);
    // The area and ForgetNode both need the node alive, so they come before its removal from the
    // list. The pointer must not be used after that.
    m_view.ForgetNode(node);
    CMeshElement::RemoveNodeFromList(node, doc.m_Nodes);
    m_view.Mouse().FlushPendingRegion();
    return NodeErased::Node;
}

bool CViewLoadTools::EraseSideAt(const QPoint& p, SideList& sides) {
    const auto hit = std::find_if(sides.begin(), sides.end(),
                                  [&](const auto& side) { return side->HitTest(p, m_view.Viewport()); });
    if (hit == sides.end())
        return false;
    EraseSide(sides, hit);
    return true;
}

void CViewLoadTools::EraseSide(SideList& sides, SideList::iterator side) {
    COndriselDoc& doc = *Document();
    doc.SetModifiedFlag(true);
    AddSideArea(**side);
    // Copied because the erase below destroys the side.
    int n = (*side)->m_nNumber;
    const auto next = sides.erase(side);
    // The sides after it close the gap in the numbering.
    for (auto it = next; it != sides.end(); ++it) {
        // n is the next free number. If side 2 of 1, 2, 3, 4 was erased, 3 becomes 2 and n rises
        // to 3, then 4 becomes 3.
        if ((*it)->m_nNumber > n) {
            (*it)->m_nNumber = n;
            ++n;
        }
    }
    m_view.Mouse().FlushPendingRegion();
}

bool CViewLoadTools::EraseElementAt(const QPoint& p) {
    ElementList& elements = Document()->m_Elements;
    const auto hit = std::find_if(elements.begin(), elements.end(), [&](const auto& element) {
        return element->ContainsPoint(m_view.Viewport(), p) != 0;
    });
    if (hit == elements.end())
        return false;
    EraseElement(hit);
    return true;
}

// The order matters: sides go first because they refer to the element, then areas are collected
// and the view forgets the nodes that will go, and the element is destroyed last. After that
// neither element nor it may be used.
void CViewLoadTools::EraseElement(ElementList::iterator it) {
    COndriselDoc& doc = *Document();
    CMeshElement* element = it->get();
    doc.SetModifiedFlag(true);
    for (SideList* sides : {&doc.m_LoadedSides, &doc.m_ConvectionSides}) {
        bool removed = false;
        for (auto side = sides->begin(); side != sides->end();) {
            // A side read from a file knows its element by number until its first paint.
            const bool belongs =
                (*side)->m_pElement == element ||
                ((*side)->m_bLinksPending && (*side)->m_nElementNumber == element->GetNumber());
            if (!belongs) {
                ++side;
                continue;
            }
            AddSideArea(**side);
            side = sides->erase(side);
            removed = true;
        }
        if (removed) {
            // Several sides may have gone at once, so the whole list is renumbered from 1 instead
            // of closing a single gap: 2, 4, 5 become 1, 2, 3.
            int number = 1;
            for (auto& side : *sides) side->m_nNumber = number++;
        }
    }
    QRegion area;
    m_view.Mouse().AddPendingRegion(element->FullRegion(m_view.Viewport(), area));
    for (int i = 1; i <= element->NodeCount(); ++i) {
        if (CNode* node = element->GetNode(i))
            AddNodeArea(*node);
    }
    for (int i = 1; i <= element->NodeCount(); ++i) {
        CNode* node = element->GetNode(i);
        const bool shared =
            node && std::any_of(doc.m_Elements.begin(), doc.m_Elements.end(), [&](const auto& other) {
                // The element is still in the list at this point; without skipping it, each of its
                // nodes would look shared and the view would forget none of them.
                return other.get() != element && other->UsesNode(node);
            });
        if (node && !shared)
            m_view.ForgetNode(node);
    }
    element->RemoveOrphanNodes(doc.m_Elements, doc.m_Nodes);
    doc.m_Elements.erase(it);
    m_view.Mouse().FlushPendingRegion();
}

bool CViewLoadTools::EraseShapeAt(const QPoint& p) {
    auto& shapes = Document()->m_AuxShapes;
    const auto hit = std::find_if(shapes.begin(), shapes.end(), [&](const auto& shape) {
        return shape->HitTest(m_view.Viewport(), p) != 0;
    });
    if (hit == shapes.end())
        return false;
    QRegion area;
    if ((*hit)->GetRegion(area, m_view.Viewport()))
        m_view.Mouse().AddPendingRegion(area);
    shapes.erase(hit);
    // Shapes are not in the project file: the document stays as it was.
    m_view.Mouse().FlushPendingRegion();
    return true;
}

}  // namespace prequorl
