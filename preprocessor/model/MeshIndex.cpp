/*
 * Builds an index over a document's elements and nodes: pointers to both in document order, one
 * box per entry, and totals of outline area and complete elements. The constructor works it out
 * for the whole mesh, and AddElement and AddNode extend it by one entry. An entry's place in its
 * pointer vector is also its number in the matching box list, so the two must grow together, and
 * queries answer with these numbers. Holds tells whether the index still matches the document, and
 * TakeAppended catches up with entries added at the tail. Boxes go into bins only when a query
 * first asks for part of them.
 */
#include "preprocessor/model/MeshIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/WorkerPool.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"

// Shoelace formula over the boundary positions, so midside nodes count as polygon corners and a
// QU9 centre does not. The absolute value makes the result independent of the orientation. For the
// square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1 and 0, so the area is 1.0. One missing
// node makes the whole area 0.0.
double OutlineArea(const CMeshElement& element) {
    const int n = element.BoundaryCount();
    double twice = 0.0;
    for (int k = 1; k <= n; ++k) {
        const CNode* a = element.GetNode(k);
        // The successor wraps round: with n = 4, position 3 pairs with 4 and position 4 with 1.
        const CNode* b = element.GetNode(k % n + 1);
        if (!a || !b)
            return 0.0;
        twice += a->m_dX * b->m_dY - b->m_dX * a->m_dY;
    }
    return 0.5 * std::fabs(twice);
}

namespace {

// The box of a complete, resolved element's boundary nodes; without finite bounds (NaN) otherwise.
CBoxIndex::Box ElementBox(const CMeshElement& element) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    if (!element.IsComplete() || element.IsPending())
        return {none, none, none, none};
    // The bounds start inverted, at plus and minus infinity, so the first node sets all four.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int k = 1; k <= element.BoundaryCount(); ++k) {
        const CNode* node = element.GetNode(k);
        if (!node)
            return {none, none, none, none};
        x0 = std::min(x0, node->m_dX), x1 = std::max(x1, node->m_dX);
        y0 = std::min(y0, node->m_dY), y1 = std::max(y1, node->m_dY);
    }
    return {x0, y0, x1, y1};
}

// A large mesh's boxes and areas are worked out block by block on the core's threads; the lists are
// walked and the areas summed in list order on the caller's, so the sum is that of one walk.
constexpr int kBlock = 4096;

// Rounds up, so a partly filled last block counts: 4096 entries give 1 block, 4097 give 2, and 0
// give none.
size_t BlockCount(size_t count) { return (count + kBlock - 1) / kBlock; }

// Hands body the half-open range of each block. With 5000 entries the ranges are 0 to 4096 and
// 4096 to 5000. Since first is a multiple of kBlock, first / kBlock is the block's number. Blocks
// may run at the same time, so body may write only to what belongs to its own block.
template <class Body>
void ForEachOfBlocks(size_t count, Body&& body) {
    const int blocks = static_cast<int>(BlockCount(count));
    workers::ForEachBlock(blocks, blocks > 1, [&](int b) {
        const size_t first = static_cast<size_t>(b) * kBlock;
        body(first, std::min(count, first + kBlock));
    });
}

// Bits joined in one byte per element: a complete quadratic element has 1 + 4 = 5.
enum ElementMark : unsigned char { kCurved = 1, kPending = 2, kComplete = 4 };

}  // namespace

CMeshIndex::CMeshIndex(const COndriselDoc& doc) : m_nEditCount(doc.EditCount()) {
    if (const std::vector<CMeshElement*>* elements = doc.ElementsAsRead()) {
        m_Elements = *elements;
    } else {
        m_Elements.reserve(doc.m_Elements.size());
        for (const auto& element : doc.m_Elements) m_Elements.push_back(element.get());
    }
    if (const std::vector<CNode*>* nodes = doc.NodesAsRead()) {
        m_Nodes = *nodes;
    } else {
        m_Nodes.reserve(doc.m_Nodes.size());
        for (const auto& node : doc.m_Nodes) m_Nodes.push_back(node.get());
    }

    // Per block of elements: the bounds of its boxes, how many are complete and whether any is curved
    // or pending, so that the walk in list order reads only the areas and the blocks that need it.
    struct BlockMarks {
        // A minimum above its maximum means that no finite box has been joined yet; Extend tests
        // for this.
        CBoxIndex::Box bounds{1.0, 1.0, 0.0, 0.0};
        bool curved = false;
        bool pending = false;
        size_t complete = 0;
    };
    const size_t elements = m_Elements.size();
    std::vector<CBoxIndex::Box> boxes(elements);
    std::vector<double> areas(elements, 0.0);
    std::vector<unsigned char> marks(elements, 0);
    std::vector<BlockMarks> blockMarks(BlockCount(elements));
    // Each block writes only its own BlockMarks and its own slots k of the vectors, which were
    // sized beforehand, so the threads need no lock.
    ForEachOfBlocks(elements, [&](size_t first, size_t last) {
        BlockMarks& block = blockMarks[first / kBlock];
        for (size_t k = first; k < last; ++k) {
            const CMeshElement& element = *m_Elements[k];
            unsigned char mark = 0;
            // Curved goes by the type, not the shape: an element whose type makes nodes at
            // completion is listed even when its sides are straight.
            if (!element.Type().madeNodes.empty())
                mark |= kCurved;
            if (element.IsPending())
                mark |= kPending;
            if (element.IsComplete()) {
                mark |= kComplete;
                areas[k] = OutlineArea(element);
                ++block.complete;
            }
            marks[k] = mark;
            block.curved = block.curved || (mark & kCurved);
            block.pending = block.pending || (mark & kPending);
            boxes[k] = ElementBox(element);
            CLazyBoxes::Extend(block.bounds, boxes[k]);
        }
    });
    std::vector<CBoxIndex::Box> bounds(blockMarks.size());
    // Back on the calling thread and in block order, so m_Curved and m_Pending come out in
    // ascending positions.
    for (size_t b = 0; b < blockMarks.size(); ++b) {
        const BlockMarks& block = blockMarks[b];
        bounds[b] = block.bounds;
        m_nComplete += block.complete;
        if (!block.curved && !block.pending)
            continue;
        for (size_t k = b * kBlock; k < std::min(elements, (b + 1) * kBlock); ++k) {
            if (marks[k] & kCurved)
                m_Curved.push_back(static_cast<int>(k));
            if (marks[k] & kPending)
                m_Pending.push_back(static_cast<int>(k));
        }
    }
    // An element that is not complete has the area 0.0, which leaves the sum as it was (never -0.0:
    // the areas are not negative).
    for (const double area : areas) m_dArea += area;
    m_ElementBoxes.Set(std::move(boxes), bounds);

    std::vector<CBoxIndex::Box> points(m_Nodes.size());
    std::vector<CBoxIndex::Box> pointBounds(BlockCount(m_Nodes.size()), CBoxIndex::Box{1.0, 1.0, 0.0, 0.0});
    ForEachOfBlocks(m_Nodes.size(), [&](size_t first, size_t last) {
        CBoxIndex::Box& block = pointBounds[first / kBlock];
        for (size_t k = first; k < last; ++k) {
            const CNode& node = *m_Nodes[k];
            // A node is a box without extent, which lets nodes and elements share the same box
            // list.
            points[k] = {node.m_dX, node.m_dY, node.m_dX, node.m_dY};
            CLazyBoxes::Extend(block, points[k]);
        }
    });
    m_NodePoints.Set(std::move(points), pointBounds);
}

// The position is taken before the pointer is added, so it is the new element's own index. A box
// is appended even for an incomplete element, as NaN, because leaving it out would shift the
// number of every later box.
void CMeshIndex::AddElement(CMeshElement* element) {
    const int position = static_cast<int>(m_Elements.size());
    m_Elements.push_back(element);
    if (!element->Type().madeNodes.empty())
        m_Curved.push_back(position);
    if (element->IsPending())
        m_Pending.push_back(position);
    if (element->IsComplete()) {
        m_dArea += OutlineArea(*element);
        ++m_nComplete;
    }
    m_ElementBoxes.Append(ElementBox(*element));
}

void CMeshIndex::AddNode(CNode* node) {
    m_Nodes.push_back(node);
    m_NodePoints.Append({node->m_dX, node->m_dY, node->m_dX, node->m_dY});
}

// Compares the edit count, the sizes and the last pointers only; a change in the middle of a list
// shows only through the edit count. The sizes are compared first, so back() is never called on an
// empty document list.
bool CMeshIndex::Holds(const COndriselDoc& doc) const {
    return doc.EditCount() == m_nEditCount && doc.m_Elements.size() == m_Elements.size() &&
           doc.m_Nodes.size() == m_Nodes.size() &&
           (m_Elements.empty() || doc.m_Elements.back().get() == m_Elements.back()) &&
           (m_Nodes.empty() || doc.m_Nodes.back().get() == m_Nodes.back());
}

// Needs the document's lists to begin with the entries already held, in the same order. It steps
// back from the end by the difference in size: with 100 held and 103 in the document, it goes back
// three and adds those three in order.
void CMeshIndex::TakeAppended(const COndriselDoc& doc) {
    auto element = doc.m_Elements.end();
    for (size_t k = m_Elements.size(); k < doc.m_Elements.size(); ++k) --element;
    for (; element != doc.m_Elements.end(); ++element) AddElement(element->get());
    auto node = doc.m_Nodes.end();
    for (size_t k = m_Nodes.size(); k < doc.m_Nodes.size(); ++k) --node;
    for (; node != doc.m_Nodes.end(); ++node) AddNode(node->get());
    // Taken last, so that Holds accepts the document in the state just caught up with.
    m_nEditCount = doc.EditCount();
}

void CMeshIndex::ElementsNear(double x0, double y0, double x1, double y1, std::vector<int>& positions) const {
    m_ElementBoxes.Query(x0, y0, x1, y1, positions);
}

void CMeshIndex::CLazyBoxes::Set(std::vector<CBoxIndex::Box> boxes,
                                 const std::vector<CBoxIndex::Box>& bounds) {
    m_Binned.Clear();
    m_bBinned = false;
    m_Unbinned = std::move(boxes);
    // The bounds of the blocks joined in their order: the extremes of finite values are those of one walk.
    m_Bounds = {1.0, 1.0, 0.0, 0.0};
    // A block without a finite box still has the bounds 1, 1, 0, 0 and must be skipped: Extend
    // puts corners in order and would join it as the box from 0 to 1.
    for (const CBoxIndex::Box& block : bounds)
        if (block.xmin <= block.xmax)
            Extend(m_Bounds, block);
}

// Joins box to bounds, taking its corners in either order and ignoring a box with a bound that is
// not finite. The first box replaces the bounds instead of widening them, since the starting
// values 1 and 0 are only a mark.
void CMeshIndex::CLazyBoxes::Extend(CBoxIndex::Box& bounds, const CBoxIndex::Box& box) {
    if (!std::isfinite(box.xmin) || !std::isfinite(box.ymin) || !std::isfinite(box.xmax) ||
        !std::isfinite(box.ymax))
        return;
    const double x0 = std::min(box.xmin, box.xmax), x1 = std::max(box.xmin, box.xmax);
    const double y0 = std::min(box.ymin, box.ymax), y1 = std::max(box.ymin, box.ymax);
    if (bounds.xmin > bounds.xmax) {
        bounds = {x0, y0, x1, y1};
        return;
    }
    bounds = {std::min(bounds.xmin, x0), std::min(bounds.ymin, y0), std::max(bounds.xmax, x1),
              std::max(bounds.ymax, y1)};
}

// Once the boxes are binned, m_Bounds is no longer kept up, as Query reads it only before that.
void CMeshIndex::CLazyBoxes::Append(const CBoxIndex::Box& box) {
    if (m_bBinned) {
        m_Binned.Append(box);
        return;
    }
    m_Unbinned.push_back(box);
    Extend(m_Bounds, box);
}

// Until a query asks for less than everything, no bins are built. With bounds from 0 to 10 both
// ways, a query from -1 to 11 lists all numbers directly, while one from 2 to 3 builds the bins,
// which then serve every later query until Set.
void CMeshIndex::CLazyBoxes::Query(double x0, double y0, double x1, double y1,
                                   std::vector<int>& numbers) const {
    if (!m_bBinned) {
        const bool finite = std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1);
        const double qx0 = std::min(x0, x1), qx1 = std::max(x0, x1);
        const double qy0 = std::min(y0, y1), qy1 = std::max(y0, y1);
        // A bound that is not finite asks for every box; so does a query that holds every finite box
        // (the others are always answered).
        const bool all =
            !finite || m_Bounds.xmin > m_Bounds.xmax ||
            (qx0 <= m_Bounds.xmin && qx1 >= m_Bounds.xmax && qy0 <= m_Bounds.ymin && qy1 >= m_Bounds.ymax);
        if (all) {
            const int count = static_cast<int>(m_Unbinned.size());
            // The numbers go behind those already in the vector, which is not emptied here.
            numbers.reserve(numbers.size() + m_Unbinned.size());
            for (int n = 0; n < count; ++n) numbers.push_back(n);
            return;
        }
        // The boxes move into the bins in their order, and the flag sends later appends there too.
        m_Binned.Build(std::move(m_Unbinned));
        m_Unbinned.clear();
        m_bBinned = true;
    }
    m_Binned.Query(x0, y0, x1, y1, numbers);
}

void CMeshIndex::NodesNear(double x0, double y0, double x1, double y1, std::vector<int>& positions) const {
    m_NodePoints.Query(x0, y0, x1, y1, positions);
}
