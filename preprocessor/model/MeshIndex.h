#pragma once
// CMeshIndex: the document's elements and nodes in list order, with the world boxes of the elements'
// boundary nodes and the nodes' points in box indexes (core/draw/BoxIndex.h), so that the editing view
// paints, picks and checks what lies in a window of the world without walking the lists. A large
// mesh then costs what is on the screen.
//
// It holds pointers into the lists: it is current only while the document's edit count and the
// lists' sizes are those it was made at (Holds); the view drops it whenever it changes the model
// without the count. Elements that are not complete or still have unresolved numbers have no box and
// are found by every query, as are those whose node has a coordinate that is not finite.
#include <cstddef>
#include <vector>

#include "core/draw/BoxIndex.h"

class CMeshElement;
class CNode;
class COndriselDoc;

class CMeshIndex {
public:
    explicit CMeshIndex(const COndriselDoc& doc);

    // Whether the index still describes doc.
    bool Holds(const COndriselDoc& doc) const;
    // Takes in what the lists gained at their tails since the index was made or last caught up (the
    // editor appends the nodes and elements it makes) and the document's edit count now. Only for an
    // index that held the document before those appends.
    void TakeAppended(const COndriselDoc& doc);

    // List positions of the elements whose boxes may meet the world rectangle, ascending.
    void ElementsNear(double x0, double y0, double x1, double y1, std::vector<int>& positions) const;
    void NodesNear(double x0, double y0, double x1, double y1, std::vector<int>& positions) const;
    CMeshElement* Element(int position) const { return m_Elements[static_cast<size_t>(position)]; }
    CNode* Node(int position) const { return m_Nodes[static_cast<size_t>(position)]; }
    std::size_t NodeCount() const { return m_Nodes.size(); }
    // The positions of the elements whose type makes nodes (curved sides may bulge past their nodes).
    const std::vector<int>& CurvedElements() const { return m_Curved; }
    // The positions of the elements that had unresolved numbers when they were indexed.
    const std::vector<int>& PendingElements() const { return m_Pending; }
    // The sum, in list order, of the outline areas of the complete elements, and their count.
    double CompleteArea() const { return m_dArea; }
    std::size_t CompleteCount() const { return m_nComplete; }

private:
    // An object appended to a list since the index was made.
    void AddElement(CMeshElement* element);
    void AddNode(CNode* node);

    // Boxes binned into a grid only at the first query that asks for part of them: a query that
    // covers every box (the first paint of a whole mesh) answers all of them without the grid.
    class CLazyBoxes {
    public:
        // bounds: those of the finite boxes of each block of boxes in turn (none while xmin > xmax),
        // each grown box by box in their order.
        void Set(std::vector<CBoxIndex::Box> boxes, const std::vector<CBoxIndex::Box>& bounds);
        void Append(const CBoxIndex::Box& box);
        void Query(double x0, double y0, double x1, double y1, std::vector<int>& numbers) const;
        // Grows bounds (none while xmin > xmax) to hold box, when box is finite.
        static void Extend(CBoxIndex::Box& bounds, const CBoxIndex::Box& box);

    private:
        mutable std::vector<CBoxIndex::Box> m_Unbinned;
        mutable CBoxIndex m_Binned;
        mutable bool m_bBinned = false;
        // The bounds of the finite boxes (none while xmin > xmax).
        CBoxIndex::Box m_Bounds{1.0, 1.0, 0.0, 0.0};
    };

    std::vector<CMeshElement*> m_Elements;
    std::vector<CNode*> m_Nodes;
    std::vector<int> m_Curved;
    std::vector<int> m_Pending;
    CLazyBoxes m_ElementBoxes;
    CLazyBoxes m_NodePoints;
    double m_dArea = 0.0;
    std::size_t m_nComplete = 0;
    unsigned long long m_nEditCount = 0;
};

// The area of the polygon through the element's boundary nodes (world units); 0 with a node missing.
double OutlineArea(const CMeshElement& element);
