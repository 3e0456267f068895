#pragma once
// The editing view's tools that act on what the mesh carries: the eraser (mode 105), point fluxes
// (109), prescribed and initial temperatures (111, 112), loaded sides (108) and convection/radiation
// sides (110). Each works directly on the document's lists, marks the document modified and repaints
// what changed through the view's pending repaint region (the area before and after the change,
// flushed once).
//
// Eraser, one click: the first node hit loses its prescribed temperature, else its initial
// temperature, else its point flux, and the click stops there; a node with none of them is deleted
// when no element uses it, and erasing goes on: the first loaded side hit, the first convection side
// hit (each list closes the gap in its numbering), then the element under the click with its sides
// and the nodes no other element uses, which stops the click. Only where no element is hit, the
// first construction shape hit is removed (the document stays unmodified: shapes are not saved).
#include <QPoint>

#include "preprocessor/model/ModelLists.h"

class COndriselView;
class COndriselDoc;
class CNode;
class CSide;
class CMeshElement;
class QRegion;

namespace prequorl {

class CViewLoadTools {
public:
    explicit CViewLoadTools(COndriselView& view) : m_view(view) {}

    // Mode 105 at a click in the drawing area.
    void EraseAt(const QPoint& p);
    // Mode 109: the point-flux dialog on the node under the click.
    void PointFluxClick(const QPoint& p);
    // Modes 111 and 112: the tool's value to the node under the click, or, when the node already
    // has one, the temperature dialog on it (OK makes the typed value the tool's value and applies
    // it). A prescribed 0.0 is a condition; an initial 0.0 means none.
    void TemperatureClick(const QPoint& p, int mode);
    // Modes 108 and 110: a side of the first element whose side band holds the click. A side the
    // mode's list already has opens the side dialog on that side; a new loaded side opens it on the
    // new side (OK adds it); a new convection side is added at once. TRUE when a side was added or
    // its values changed.
    bool SideClick(const QPoint& p, int mode);

private:
    COndriselDoc* Document() const;
    CNode* PickNode(const QPoint& p) const;
    void AddNodeArea(const CNode& node);
    void AddSideArea(const CSide& side);
    QPoint ScreenPoint(const QPoint& p) const;

    // Eraser steps; each TRUE when it erased something.
    enum class NodeErased { Nothing, Attribute, Node };
    NodeErased EraseNodeAt(const QPoint& p);
    bool EraseSideAt(const QPoint& p, SideList& sides);
    bool EraseElementAt(const QPoint& p);
    bool EraseShapeAt(const QPoint& p);
    void EraseSide(SideList& sides, SideList::iterator side);
    void EraseElement(ElementList::iterator element);
    // Adds side to its list (numbered count + 1) unless the list has one with the same nodes.
    bool AddSide(std::unique_ptr<CSide> side, SideList& sides);

    COndriselView& m_view;
};

}  // namespace prequorl
