#pragma once
// The preprocessor's elements: CElemTri3, CElemTri6, CElemQu4, CElemQu8 and CElemQu9. The student
// clicks the corners; a prototype element collects them (AddNode), orients them counter-clockwise
// and, for the quadratic types, makes (or reuses) its midside and centre nodes when the last corner
// completes it. The document then copies the prototype into a numbered element of its list.
// Elements read from a project file hold the numbers of their nodes and material until the reader
// resolves them (ResolveNumbers).
//
// The five types differ only by data, one MeshElementType row each: type code and name, node and
// corner counts, the orientation rule, the nodes made at completion and the final position order.
// The sides and the boundary (outline) positions are the core's element tables (core/ElementTypes),
// the same local numbering: corners and midside nodes alternate counter-clockwise, the QU9 centre
// last. CMeshElement holds the state for up to nine positions and implements every operation once.
//
// Orientation. With X the corner coordinates (rows: entered positions) and D the derivatives of the
// linear shape functions at one point, J = D X and det J = J11 J22 - J21 J12:
//   triangle:       D = [[-1, 1, 0], [-1, 0, 1]], so det J = (x2 - x1)(y3 - y1) - (x3 - x1)(y2 - y1);
//                   a negative determinant exchanges positions 1 and 3;
//   quadrilateral:  D = the bilinear derivatives at (5/9, 5/9), to ten decimals; a negative
//                   determinant exchanges positions 2 and 4 (only the sign at that point decides).
// |det J| below 2.220446049250313e-15 leaves the element incomplete (its corners collinear).
//
// Positions are 1-based; a position beyond the type's node count answers null.
#include <QPoint>
#include <QPolygon>
#include <QRegion>
#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>

#include "core/Element.h"
#include "core/Point4.h"
#include "core/TaggedString.h"
#include "preprocessor/model/ModelLists.h"
#include "preprocessor/model/SectionStorage.h"

class CDrawContext;
class CElementBib;
class CNode;
class COndriselDoc;
class CPreQuorlSettings;
class CViewport;
struct DrawPen;
struct PixelRect;

// Two world coordinates are the same when equal, or when |a - b| / ((|a| + |b|) 0.5) < 0.00001.
// The test is relative: 0.0 and any other value differ, and so do values of opposite sign.
bool NearlyEqual(double a, double b);

// What makes one element type what it is.
struct MeshElementType {
    int typeCode;      // 10000 .. 10004
    const char* name;  // "TRI3", "TRI6", "QU4", "QU8", "QU9"
    int nodeCount;
    int cornerCount;     // corners clicked: 3 or 4
    bool quadrilateral;  // orientation rule and the positions it exchanges
    // Nodes made at completion, in order, each at the midpoint of two entries of the work array
    // (0..3: the corners in entered order after orientation; 4..: the nodes made before it).
    std::span<const std::array<int, 2>> madeNodes;
    // Final position k (1-based) takes entry finalOrder[k - 1] of the work array; empty: the
    // corners stay where they are.
    std::span<const int> finalOrder;
    const ElementTable& shape;  // the core's table: sides and outline
};

// A reader makes a large file's elements in the slots of its element section (SectionStorage.h).
class CMeshElement : public modelstorage::CSectionObject {
public:
    explicit CMeshElement(const MeshElementType& type);
    virtual ~CMeshElement() = default;
    CMeshElement(const CMeshElement&) = delete;
    CMeshElement& operator=(const CMeshElement&) = delete;

    const MeshElementType& Type() const { return m_Type; }
    int TypeCode() const { return m_Type.typeCode; }
    const char* TypeName() const { return m_Type.name; }
    int NodeCount() const { return m_Type.nodeCount; }

    // --- State -----------------------------------------------------------------------------------
    int IsComplete() const { return complete; }
    int IsPending() const { return pending; }
    int GetEnteredCount() const { return enteredCount; }
    // Nonzero when no position holds a node.
    int IsEmpty() const;
    // Empties the element for a new entry; the pending numbers stay.
    void Reset();
    // Takes complete, the entered count, number, nodes and material of a prototype of the same type;
    // a prototype of another type is refused and nothing is copied.
    CMeshElement& CopyFrom(const CMeshElement& prototype);

    // --- Entering corners ------------------------------------------------------------------------
    // Nonzero when the node was taken (also when the last corner leaves the element incomplete).
    // Refused: a complete element, a null node, a node that coincides with an entered corner, a
    // node beyond the corners. The last corner runs the completion, which may add nodes to nodes.
    int AddNode(CNode* node, NodeList& nodes);
    // det J of the entered corners (0.0 when a corner is missing).
    double DetJacobian() const;
    // Nonzero for a complete quadrilateral two of whose opposite sides cross: its corners were not
    // clicked in their order round the outline (the orientation check cannot mend that).
    int CrossesItself() const;
    // Orients the corners and answers whether the element may be completed.
    int CheckOrientation();
    // Empties the highest filled boundary position and passes its node to RemoveNodeIfOrphan;
    // 0 when no position was filled.
    int RemoveLastNode(ElementList& elements, NodeList& nodes);
    // Deletes node when no element of elements other than this one uses it.
    void RemoveNodeIfOrphan(ElementList& elements, NodeList& nodes, CNode* node);
    // Deletes every node of this element that no other element of elements uses.
    void RemoveOrphanNodes(ElementList& elements, NodeList& nodes);
    // Takes node out of the list and deletes it; a node not in the list is left alone.
    static void RemoveNodeFromList(CNode* node, NodeList& nodes);
    // The first node of the list at position (both coordinates NearlyEqual), or a new one numbered
    // list size + 1 appended at the tail.
    static CNode* FindOrAddNode(const CPoint4& position, NodeList& nodes);

    // --- Nodes -----------------------------------------------------------------------------------
    int UsesNode(const CNode* node) const;
    // Only a TRI3 answers: nonzero when both are complete and every node of this triangle coincides
    // with a node in positions 1 to 3 of the other.
    int SameAsTri3(const CMeshElement& other) const;
    CNode* GetNode(int i) const {
        return i >= 1 && i <= m_Type.nodeCount ? nodes[static_cast<size_t>(i - 1)] : nullptr;
    }
    CNode* GetNode1() const { return GetNode(1); }
    CNode* GetNode2() const { return GetNode(2); }
    CNode* GetNode3() const { return GetNode(3); }
    CNode* GetNode4() const { return GetNode(4); }
    CNode* GetNode5() const { return GetNode(5); }
    CNode* GetNode6() const { return GetNode(6); }
    CNode* GetNode7() const { return GetNode(7); }
    CNode* GetNode8() const { return GetNode(8); }
    CNode* GetNode9() const { return GetNode(9); }
    // The neighbours of a node round the boundary positions; null for a node the element does not
    // hold on its boundary (the QU9 centre) and for null.
    CNode* PrevNode(const CNode* node) const;
    CNode* NextNode(const CNode* node) const;
    // Boundary positions (the outline) and sides, from the core's tables.
    int BoundaryCount() const { return static_cast<int>(m_Type.shape.outline.size()); }
    int SideCount() const { return static_cast<int>(m_Type.shape.sides.size()); }
    // Positions of side k (1-based): two or three, the third 0 for a straight side; all 0 outside.
    std::array<int, 3> SidePositions(int k) const;

    // --- Numbers and material ----------------------------------------------------------------------
    int GetNumber() const { return number; }
    void SetNumber(int n) { number = n; }
    CElementBib* GetMaterial() const { return material; }
    // Gives the element its material and marks the material as in use.
    void SetMaterial(CElementBib* m);

    // --- Drawing ---------------------------------------------------------------------------------
    // Fills the element with the pen and brush selected in dc (with "ColorMaterial" a solid brush of
    // its material's colour), its sides bent with "DrawCurves" (TRI6, QU8, QU9), its number with
    // "ElementsNumbers" and the red heat mark when the problem has internal heat generation and
    // "WeightLoad" is on. 0 for an incomplete element, else 1.
    int Draw(CDrawContext& dc, const CViewport& viewport, const COndriselDoc& document,
             const CPreQuorlSettings& settings) const;

    // --- Screen geometry (client pixels; MeshElementGeometry.cpp) -------------------------------
    // The construction lines of an incomplete element, drawn with inverted pixels so that drawing
    // them twice removes them: corner 1 to the point (one corner entered), 1-2-point-1 (two), and
    // 1-2-3-point-1 (three corners of a quadrilateral). The corner pixels are mapped once and kept
    // until Reset. erase = 0 draws at (x, y) and stores it; erase != 0 draws again at the stored
    // point (removing the lines) and ignores (x, y). 1 when lines were drawn.
    int RubberBand(CDrawContext& dc, const CViewport& viewport, int x, int y, int erase);
    // Where the band was last drawn; (-1, -1) when it never was.
    QPoint BandPoint() const { return bandPoint; }
    // The polygon of the boundary pixels (odd-even fill, straight also where sides are drawn curved).
    // As a region it leaves the right and bottom edge pixels out, so two elements sharing a side
    // have regions that do not meet. Used on complete elements.
    QRegion& Region(const CViewport& viewport, QRegion& region) const;
    int ContainsPoint(const CViewport& viewport, const QPoint& point) const;
    // The first side (1, 2, ...) whose band holds the point: the band of a straight segment A-B is
    // A - n, A + n, B + n, B - n with n the normal of length PixelsToWorld(10), so it ends at the
    // side's end points; a side through a midside node is the union of its two segments' bands. A
    // segment without length has no band. 0 when none holds it or the element is not complete.
    int PickSide(const CViewport& viewport, const QPoint& point) const;
    // As PickSide, handing back that side's band in region; null (region emptied) when none.
    QRegion* GetSideRegion(const CViewport& viewport, const QPoint& point, QRegion& region) const;
    // Region united with the side band found at the pixel midpoint of each pair of consecutive
    // boundary positions.
    QRegion& FullRegion(const CViewport& viewport, QRegion& region) const;
    // The box of the boundary pixels united with what each boundary node's drawing covers.
    PixelRect BoundingRect(const CViewport& viewport, const COndriselDoc& document,
                           const CPreQuorlSettings& settings) const;
    // After a refusal of a quadratic prototype: back to corner entry. The nodes its completion made
    // (not those it found already there) go when no element uses them, and so does its last corner;
    // the corners before stay in positions 1, 2 (, 3). 0 when the element was not so completed.
    int TakeBackCompletion(ElementList& elements, NodeList& nodes);

    // --- Project file ------------------------------------------------------------------------------
    // Appends "%5d" fields: number, the material's write number (-1 when it is 0 or there is none),
    // the node numbers in position order.
    int WriteLine(std::string& out) const;
    // Number = token 1, material number = token 2, node numbers = tokens 3 .. 2 + node count; the
    // element is pending.
    int ReadLine(const CTaggedString& line);
    // The same from the line's integer tokens, read already (at least 2 + node count of them).
    void ReadNumbers(const int* values);
    // Nodes by the pending numbers (the last node of a list with a number wins) and the material by
    // its pending number (the first one when it names none, marked in use). Nonzero when every
    // position found its node; the element is then complete and no longer pending. Without
    // markInUse the material is left unmarked, so that elements may be linked on several threads and
    // the caller marks what they use.
    int ResolveNumbers(const NodeList& nodes, MaterialArray& materials);
    int ResolveNumbers(const CNumberIndex<CNode>& nodes, MaterialArray& materials, bool markInUse = true);
    int PendingNodeNumber(int i) const { return i >= 1 && i <= NodeCount() ? pendingNodeNumbers[i - 1] : 0; }
    int PendingMaterialNumber() const { return pendingMaterialNumber; }

private:
    void Complete();
    bool CoincidesWithCorner(const CNode* node) const;
    // Position of node among the boundary positions (1-based), 0 when it is not there.
    int BoundaryPosition(const CNode* node) const;
    // The band of side k (1-based) added to region; false when none of its segments has one.
    bool SideBand(const CViewport& viewport, int k, QRegion& region) const;
    // The pixel polygons of side k's band (one per segment, into bands from the first); their count.
    int SideBands(const CViewport& viewport, int k, std::array<QPolygon, 2>& bands) const;
    // Whether side k's band holds the pixel (as its region would), without making the region.
    bool SideBandHolds(const CViewport& viewport, int k, const QPoint& point) const;
    QPolygon BoundaryPolygon(const CViewport& viewport) const;

    const MeshElementType& m_Type;
    int complete = 0;
    int pending = 0;
    int enteredCount = 0;
    std::array<int, 9> pendingNodeNumbers{};
    int pendingMaterialNumber = 0;
    int number = 0;
    std::array<CNode*, 9> nodes{};
    CElementBib* material = nullptr;
    // Corner pixels of the rubber band (positions 1 to 3), (-1, -1) until mapped.
    std::array<QPoint, 3> cornerPixels{QPoint(-1, -1), QPoint(-1, -1), QPoint(-1, -1)};
    QPoint bandPoint{-1, -1};
    // Positions (bit k - 1) whose node the completion created rather than found.
    unsigned m_madeByCompletion = 0;
};

// The five types, each its row handed to CMeshElement.
class CElemTri3 : public CMeshElement {
public:
    CElemTri3();
};
class CElemTri6 : public CMeshElement {
public:
    CElemTri6();
};
class CElemQu4 : public CMeshElement {
public:
    CElemQu4();
};
class CElemQu8 : public CMeshElement {
public:
    CElemQu8();
};
class CElemQu9 : public CMeshElement {
public:
    CElemQu9();
};

// A new empty element of a type code (10000 .. 10004); null for any other code.
std::unique_ptr<CMeshElement> CreateMeshElement(int typeCode);
// The same made in slot of storage, whose slots hold kMeshElementSize bytes.
std::unique_ptr<CMeshElement> CreateMeshElement(int typeCode, modelstorage::CSectionStorage& storage,
                                                std::size_t slot);
inline constexpr std::size_t kMeshElementSize =
    std::max({sizeof(CElemTri3), sizeof(CElemTri6), sizeof(CElemQu4), sizeof(CElemQu8), sizeof(CElemQu9)});
// The type row of a type code, or of a type name ("TRI3" ...); null when there is none.
const MeshElementType* FindMeshElementType(int typeCode);
const MeshElementType* FindMeshElementType(const std::string& name);
