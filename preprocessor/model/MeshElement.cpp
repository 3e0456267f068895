/*
 * Keeps the area elements of a plane mesh: one shared class works from a constant row per type,
 * which gives the corner count, the midside nodes to make and their final order. Corners enter
 * through AddNode; the last one triggers the orientation check, and a quadratic type then makes
 * its remaining nodes and reorders its slots. Elements read from a project line take another path:
 * numbers are stored first, and ResolveNumbers later turns them into pointers and sets the element
 * complete. Nodes belong to the node list and are shared between elements through plain pointers,
 * so a node is deleted after checking that no other element uses it.
 */
#include "preprocessor/model/MeshElement.h"

#include <algorithm>
#include <cmath>

#include "core/ElementTypes.h"
#include "core/draw/ElementFace.h"
#include "core/draw/Viewport.h"
#include "preprocessor/model/ElementBib.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/model/ProjectFields.h"

namespace {

// Below this |det J| the corners are taken as collinear: the machine epsilon of doubles.
constexpr double kDegenerate = 2.220446049250313e-15;

// Derivatives of the linear triangle: rows d/dxi and d/deta of (1 - xi - eta, xi, eta).
constexpr double kTriangleD[2][4] = {{-1.0, 1.0, 0.0, 0.0}, {-1.0, 0.0, 1.0, 0.0}};
// Derivatives of the bilinear quadrilateral at (xi, eta) = (5/9, 5/9), to the ten decimals the
// program has always used: dN_k/dxi = xi_k (1 + eta eta_k) / 4, dN_k/deta = eta_k (1 + xi xi_k) / 4.
constexpr double kQuadD[2][4] = {{-0.1111111111, 0.1111111111, 0.3888888889, -0.3888888889},
                                 {-0.1111111111, -0.3888888889, 0.3888888889, 0.1111111111}};

// Midpoints made at completion over the work array (0..3 corners, 4.. the nodes made so far).
constexpr std::array<int, 2> kTri6Made[] = {{0, 1}, {1, 2}, {0, 2}};
constexpr std::array<int, 2> kQu8Made[] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
// QU9: its centre is the midpoint of M12 and M34, the mean of the four corners.
constexpr std::array<int, 2> kQu9Made[] = {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {4, 6}};
// C1, M12, C2, M23, C3, M31 / C1, M12, C2, M23, C3, M34, C4, M41 (, centre).
constexpr int kTri6Order[] = {0, 4, 1, 5, 2, 6};
constexpr int kQu8Order[] = {0, 4, 1, 5, 2, 6, 3, 7};
// The centre comes last, which keeps the outline nodes in one unbroken run from slot 0 for the
// methods that walk the boundary.
constexpr int kQu9Order[] = {0, 4, 1, 5, 2, 6, 3, 7, 8};

// clang-format off
const MeshElementType kTri3Row = {.typeCode = kElemTri3, .name = "TRI3", .nodeCount = 3, .cornerCount = 3,
    .quadrilateral = false, .madeNodes = {}, .finalOrder = {}, .shape = FEM_ElemTri3::TypeTable()};
const MeshElementType kTri6Row = {.typeCode = kElemTri6, .name = "TRI6", .nodeCount = 6, .cornerCount = 3,
    .quadrilateral = false, .madeNodes = kTri6Made, .finalOrder = kTri6Order, .shape = FEM_ElemTri6::TypeTable()};
// Empty madeNodes and finalOrder mark a linear type: AddNode stops at the corners, CrossesItself
// takes slots as corner numbers, and Draw leaves the sides straight.
const MeshElementType kQu4Row = {.typeCode = kElemQu4, .name = "QU4", .nodeCount = 4, .cornerCount = 4,
    .quadrilateral = true, .madeNodes = {}, .finalOrder = {}, .shape = FEM_ElemQu4::TypeTable()};
const MeshElementType kQu8Row = {.typeCode = kElemQu8, .name = "QU8", .nodeCount = 8, .cornerCount = 4,
    .quadrilateral = true, .madeNodes = kQu8Made, .finalOrder = kQu8Order, .shape = FEM_ElemQu8::TypeTable()};
const MeshElementType kQu9Row = {.typeCode = kElemQu9, .name = "QU9", .nodeCount = 9, .cornerCount = 4,
    .quadrilateral = true, .madeNodes = kQu9Made, .finalOrder = kQu9Order, .shape = FEM_ElemQu9::TypeTable()};
// clang-format on

const MeshElementType* const kRows[] = {&kTri3Row, &kTri6Row, &kQu4Row, &kQu8Row, &kQu9Row};

// Compares by coordinates, not by address, so two separate nodes at one point count as the same
// place.
bool SamePlace(const CNode& a, const CNode& b) {
    return NearlyEqual(a.m_dX, b.m_dX) && NearlyEqual(a.m_dY, b.m_dY);
}

}  // namespace

// Relative comparison: the difference is divided by the mean magnitude and must stay under 1e-5.
// So 1000 and 1000.005 are equal (5e-6), while 1 and 1.001 are not (about 1e-3). Zero against any
// other finite value gives a ratio of 2, hence unequal.
bool NearlyEqual(double a, double b) {
    // Also covers two zeros, for which the division below would be 0/0 and the comparison false.
    if (a == b)
        return true;
    return std::fabs(a - b) / ((std::fabs(a) + std::fabs(b)) * 0.5) < 0.00001;
}

CMeshElement::CMeshElement(const MeshElementType& type) : m_Type(type) {}

int CMeshElement::IsEmpty() const {
    return std::all_of(nodes.begin(), nodes.end(), [](const CNode* n) { return n == nullptr; }) ? 1 : 0;
}

// Lets go of the node pointers without deleting the nodes, which stay in the node list that owns
// them.
void CMeshElement::Reset() {
    complete = 0;
    enteredCount = 0;
    number = 0;
    nodes.fill(nullptr);
    material = nullptr;
    cornerPixels.fill(QPoint(-1, -1));
    bandPoint = QPoint(-1, -1);
    m_madeByCompletion = 0;
}

// Copies state between elements of one type and shares the nodes rather than duplicating them. The
// pixels, the pending numbers and the record of nodes made at completion are not copied.
CMeshElement& CMeshElement::CopyFrom(const CMeshElement& prototype) {
    // Types are compared by the address of their row, which works because a type has a single row.
    // A prototype of another type leaves this element unchanged.
    if (&prototype.m_Type != &m_Type)
        return *this;
    complete = prototype.IsComplete();
    enteredCount = prototype.GetEnteredCount();
    number = prototype.number;
    nodes = prototype.nodes;
    material = prototype.material;
    return *this;
}

bool CMeshElement::CoincidesWithCorner(const CNode* node) const {
    // Both limits matter: enteredCount counts the corners so far, but on a completed quadratic
    // element it is the full node count.
    for (int i = 0; i < enteredCount && i < m_Type.cornerCount; ++i) {
        if (nodes[static_cast<size_t>(i)] && SamePlace(*nodes[static_cast<size_t>(i)], *node))
            return true;
    }
    return false;
}

// Takes the next corner; node must already be owned by nodeList, since the element stores just the
// pointer. Returns 0, changing nothing, for a null node, a finished or full element, or a corner
// at a place already taken.
int CMeshElement::AddNode(CNode* node, NodeList& nodeList) {
    if (complete || !node || enteredCount >= m_Type.cornerCount || CoincidesWithCorner(node))
        return 0;
    nodes[static_cast<size_t>(enteredCount)] = node;
    ++enteredCount;
    // Collinear corners leave the element full but not complete: this call still returns 1, and
    // further nodes are refused until one is taken back.
    if (enteredCount == m_Type.cornerCount) {
        if (CheckOrientation())
            Complete();
    }
    // The quadratic types make their midside (and centre) nodes once oriented.
    if (complete && !m_Type.madeNodes.empty()) {
        // A separate array is needed because the reordering below would overwrite corners still to
        // be read: for QU8, slot 1 receives M12 while corner 2 moves to slot 2.
        std::array<CNode*, 9> work{};
        std::array<bool, 9> made{};
        std::copy_n(nodes.begin(), m_Type.cornerCount, work.begin());
        for (size_t k = 0; k < m_Type.madeNodes.size(); ++k) {
            const CNode& a = *work[static_cast<size_t>(m_Type.madeNodes[k][0])];
            const CNode& b = *work[static_cast<size_t>(m_Type.madeNodes[k][1])];
            const size_t before = nodeList.size();
            // Reusing a node already at the midpoint lets neighbouring elements share the midside
            // node of a common side. Made nodes start at index 4 for triangles too, which leaves
            // index 3 unused and explains the 4, 5, 6 in kTri6Order.
            work[4 + k] =
                FindOrAddNode(CPoint4((a.m_dX + b.m_dX) * 0.5, (a.m_dY + b.m_dY) * 0.5, 0.0), nodeList);
            // A grown list means the node is new; a midpoint found in the list belongs to
            // something else, and TakeBackCompletion must not remove it.
            made[4 + k] = nodeList.size() != before;
        }
        m_madeByCompletion = 0;
        for (size_t k = 0; k < m_Type.finalOrder.size(); ++k) {
            const auto from = static_cast<size_t>(m_Type.finalOrder[k]);
            nodes[k] = work[from];
            // Bits follow the final slot, not the work index. A QU8 whose M12 and M34 were new
            // gets bits 1 and 5, a mask of 34.
            if (made[from])
                m_madeByCompletion |= 1u << k;
        }
        enteredCount = m_Type.nodeCount;
    }
    return 1;
}

void CMeshElement::Complete() { complete = 1; }

// Jacobian determinant at one point, from the first cornerCount slots, so it holds while these are
// still the corners as entered, before a quadratic type is reordered. Its sign gives the direction
// of turn: the triangle (0,0), (2,0), (0,1) gives 2, twice its area, and the reverse order gives
// -2. A missing corner gives 0, which CheckOrientation treats as degenerate.
double CMeshElement::DetJacobian() const {
    const int corners = m_Type.cornerCount;
    for (int i = 0; i < corners; ++i) {
        if (!nodes[static_cast<size_t>(i)])
            return 0.0;
    }
    const auto& D = m_Type.quadrilateral ? kQuadD : kTriangleD;
    double J[2][2] = {};
    for (int r = 0; r < 2; ++r) {
        for (int k = 0; k < corners; ++k) {
            J[r][0] += D[r][k] * nodes[static_cast<size_t>(k)]->m_dX;
            J[r][1] += D[r][k] * nodes[static_cast<size_t>(k)]->m_dY;
        }
    }
    return J[0][0] * J[1][1] - J[1][0] * J[0][1];
}

// Tells whether two opposite sides of a finished quadrilateral cross. The orientation check does
// not exclude this: (0,0), (2,2), (2,0), (0,2) has a nonzero determinant, yet its sides 1-2 and
// 3-4 cross at (1,1).
int CMeshElement::CrossesItself() const {
    if (!complete || !m_Type.quadrilateral)
        return 0;
    // The corners in their order round the outline.
    std::array<const CNode*, 4> corner{};
    for (int i = 0; i < 4; ++i) {
        size_t k = static_cast<size_t>(i);
        // On a reordered type, corner i sits where finalOrder holds i; for QU8, corner 2 (counted
        // from 0) is in slot 4.
        if (!m_Type.finalOrder.empty())
            k = static_cast<size_t>(std::find(m_Type.finalOrder.begin(), m_Type.finalOrder.end(), i) -
                                    m_Type.finalOrder.begin());
        corner[static_cast<size_t>(i)] = k < nodes.size() ? nodes[k] : nullptr;
        if (!corner[static_cast<size_t>(i)])
            return 0;
    }
    auto side = [](const CNode* a, const CNode* b, const CNode* c) {
        const double cross =
            (b->m_dX - a->m_dX) * (c->m_dY - a->m_dY) - (b->m_dY - a->m_dY) * (c->m_dX - a->m_dX);
        return (cross > 0.0) - (cross < 0.0);
    };
    // Segments pq and rs cross when each has the ends of the other on its two sides.
    auto crossing = [&](const CNode* p, const CNode* q, const CNode* r, const CNode* t) {
        // The strict comparison leaves out sides that merely touch or lie on one line, as a sign
        // of 0 makes the product 0.
        return side(p, q, r) * side(p, q, t) < 0 && side(r, t, p) * side(r, t, q) < 0;
    };
    // The two pairs of opposite sides are enough, since adjacent sides share a corner.
    return crossing(corner[0], corner[1], corner[2], corner[3]) ||
                   crossing(corner[1], corner[2], corner[3], corner[0])
               ? 1
               : 0;
}

// Refuses collinear corners and turns a clockwise element counter-clockwise. It has to run before
// the midside nodes are made, because they are built from the corner order it leaves.
int CMeshElement::CheckOrientation() {
    const double det = DetJacobian();
    if (std::fabs(det) < kDegenerate)
        return 0;
    if (det < 0.0) {
        // Exchanging corners 2 and 4 reverses a quadrilateral and keeps its first corner; for a
        // triangle, exchanging the first and third does the reversal.
        if (m_Type.quadrilateral)
            std::swap(nodes[1], nodes[3]);
        else
            std::swap(nodes[0], nodes[2]);
    }
    return 1;
}

// Empties the last filled outline slot and deletes its node if no other element uses it. On a
// completed quadratic element that slot is a midside node; TakeBackCompletion is the method that
// undoes the completion as a whole.
int CMeshElement::RemoveLastNode(ElementList& elements, NodeList& nodeList) {
    int last = BoundaryCount();
    while (last >= 1 && !nodes[static_cast<size_t>(last - 1)]) --last;
    if (last < 1)
        return 0;
    complete = 0;
    --enteredCount;
    CNode* node = nodes[static_cast<size_t>(last - 1)];
    // The slot is cleared before the node may be deleted, so the element does not keep a pointer
    // to freed memory.
    nodes[static_cast<size_t>(last - 1)] = nullptr;
    RemoveNodeIfOrphan(elements, nodeList, node);
    // The orientation check may have exchanged corners since their pixels were mapped; no band is
    // on the screen at this point of the view's sequence, so the band is mapped afresh.
    cornerPixels.fill(QPoint(-1, -1));
    return 1;
}

// Undoes the step in which the last corner completed a quadratic element: removes the midside and
// centre nodes that step created, then the last corner, and leaves the element open with the
// others. A QU8 returns to three corners in slots 0 to 2. Linear or unfinished elements give 0.
int CMeshElement::TakeBackCompletion(ElementList& elements, NodeList& nodeList) {
    if (!complete || m_Type.madeNodes.empty() || m_Type.finalOrder.empty())
        return 0;
    // Corners go back to their work index, undoing finalOrder: the QU8 node in slot 4 returns to
    // corner 2.
    std::array<CNode*, 4> corners{};
    std::array<CNode*, 9> made{};
    size_t madeCount = 0;
    for (size_t k = 0; k < m_Type.finalOrder.size(); ++k) {
        const int from = m_Type.finalOrder[k];
        if (from < m_Type.cornerCount)
            corners[static_cast<size_t>(from)] = nodes[k];
        else if (m_madeByCompletion & (1u << k))
            made[madeCount++] = nodes[k];
    }
    // All pointers are already held in the local arrays, so the slots can be emptied before any
    // node is deleted.
    nodes.fill(nullptr);
    for (size_t k = 0; k < madeCount; ++k) RemoveNodeIfOrphan(elements, nodeList, made[k]);
    const auto last = static_cast<size_t>(m_Type.cornerCount - 1);
    for (size_t k = 0; k < last; ++k) nodes[k] = corners[k];
    RemoveNodeIfOrphan(elements, nodeList, corners[last]);
    complete = 0;
    enteredCount = m_Type.cornerCount - 1;
    m_madeByCompletion = 0;
    cornerPixels.fill(QPoint(-1, -1));
    return 1;
}

// Deletes the node unless another element uses it. This element is left out of the search, so the
// caller must drop its own pointer. With an empty element list nothing is deleted.
void CMeshElement::RemoveNodeIfOrphan(ElementList& elements, NodeList& nodeList, CNode* node) {
    if (elements.empty() || !node)
        return;
    for (const auto& element : elements) {
        if (element.get() != this && element->UsesNode(node))
            return;
    }
    RemoveNodeFromList(node, nodeList);
}

void CMeshElement::RemoveOrphanNodes(ElementList& elements, NodeList& nodeList) {
    if (elements.empty())
        return;
    for (auto& node : nodes) {
        if (!node)
            continue;
        const bool used = std::any_of(elements.begin(), elements.end(), [&](const auto& element) {
            return element.get() != this && element->UsesNode(node);
        });
        if (!used) {
            // node refers to the slot that the loop below clears, so the pointer is copied first
            // for the deletion.
            CNode* orphan = node;
            // The element lets go of the node it deletes, so nothing keeps a dangling pointer.
            for (auto& same : nodes)
                if (same == orphan)
                    same = nullptr;
            RemoveNodeFromList(orphan, nodeList);
        }
    }
}

// Erasing the entry destroys the node, since the list owns it; pointers to it are invalid
// afterwards. The remaining nodes keep their numbers.
void CMeshElement::RemoveNodeFromList(CNode* node, NodeList& nodeList) {
    if (!node)
        return;
    const auto it =
        std::find_if(nodeList.begin(), nodeList.end(), [&](const auto& n) { return n.get() == node; });
    if (it != nodeList.end())
        nodeList.erase(it);
}

// Returns the first node within NearlyEqual's tolerance in both coordinates, or appends a new one.
// Pointers held by elements survive the growth of the list, because the nodes are allocated
// separately.
CNode* CMeshElement::FindOrAddNode(const CPoint4& position, NodeList& nodeList) {
    for (const auto& node : nodeList) {
        if (NearlyEqual(node->m_dX, position.x) && NearlyEqual(node->m_dY, position.y))
            return node.get();
    }
    auto node = std::make_unique<CNode>(position.x, position.y);
    node->m_nNumber = static_cast<int>(nodeList.size()) + 1;
    nodeList.push_back(std::move(node));
    return nodeList.back().get();
}

// Compares addresses: another node at the same coordinates does not count as used.
int CMeshElement::UsesNode(const CNode* node) const {
    if (!node)
        return 0;
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end() ? 1 : 0;
}

// Compares places regardless of starting node or direction, so 1 2 3 matches 2 3 1 and also 3 2 1,
// even when the node objects differ.
int CMeshElement::SameAsTri3(const CMeshElement& other) const {
    if (m_Type.typeCode != kElemTri3 || !complete || !other.complete)
        return 0;
    for (int i = 1; i <= 3; ++i) {
        if (!GetNode(i) || !other.GetNode(i))
            return 0;
    }
    for (int i = 1; i <= 3; ++i) {
        bool partner = false;
        for (int j = 1; j <= 3 && !partner; ++j) partner = SamePlace(*GetNode(i), *other.GetNode(j));
        if (!partner)
            return 0;
    }
    return 1;
}

// Gives the 1-based place on the outline, with 0 for a null node or one not on it, such as the QU9
// centre.
int CMeshElement::BoundaryPosition(const CNode* node) const {
    if (!node)
        return 0;
    for (int k = 1; k <= BoundaryCount(); ++k) {
        if (nodes[static_cast<size_t>(k - 1)] == node)
            return k;
    }
    return 0;
}

CNode* CMeshElement::NextNode(const CNode* node) const {
    const int k = BoundaryPosition(node);
    // The remainder closes the outline: with three nodes, k = 3 gives 3 % 3 + 1 = 1, and k = 2
    // gives 3.
    return k == 0 ? nullptr : GetNode(k % BoundaryCount() + 1);
}

CNode* CMeshElement::PrevNode(const CNode* node) const {
    const int k = BoundaryPosition(node);
    return k == 0 ? nullptr : GetNode(k == 1 ? BoundaryCount() : k - 1);
}

// Sides are numbered from 1; a number out of range gives three zeros.
std::array<int, 3> CMeshElement::SidePositions(int k) const {
    if (k < 1 || k > SideCount())
        return {0, 0, 0};
    const auto& side = m_Type.shape.sides[static_cast<size_t>(k - 1)];
    return {side[0], side[1], side[2]};
}

// Marks the new material as in use. The one it replaces keeps its mark, and null just clears the
// pointer.
void CMeshElement::SetMaterial(CElementBib* m) {
    material = m;
    if (material)
        material->m_bInUse = 1;
}

int CMeshElement::WriteLine(std::string& out) const {
    using projectfields::After;
    // No material, or one whose write number is 0, is written as -1. ResolveNumbers finds that
    // outside its range and falls back to the first material.
    const int materialNumber = material && material->m_nWriteNumber != 0 ? material->m_nWriteNumber : -1;
    out += projectfields::Int(number, 5, After::LineStartOrBlank);
    out += projectfields::Int(materialNumber, 5, After::Field);
    for (int i = 1; i <= NodeCount(); ++i) {
        const CNode* node = GetNode(i);
        out += projectfields::Int(node ? node->m_nNumber : 0, 5, After::Field);
    }
    out += '\n';
    return 1;
}

int CMeshElement::ReadLine(const CTaggedString& line) {
    // Number, material and the nodes, the line read once.
    constexpr int kMostFields = 2 + 9;
    int values[kMostFields];
    line.GetTokenInts(kDelimiters, values, 2 + NodeCount());
    ReadNumbers(values);
    return 1;
}

// Stores the numbers without looking anything up; values must hold 2 + NodeCount() entries:
// element, material, then nodes. The node pointers stay as they are until ResolveNumbers runs.
void CMeshElement::ReadNumbers(const int* values) {
    number = values[0];
    pendingMaterialNumber = values[1];
    for (int i = 1; i <= NodeCount(); ++i) pendingNodeNumbers[static_cast<size_t>(i - 1)] = values[1 + i];
    pending = 1;
}

int CMeshElement::ResolveNumbers(const NodeList& nodeList, MaterialArray& materials) {
    if (!pending)
        return 0;
    // Builds an index over all nodes for this one element; a loop over many elements can build it
    // once and call the other overload.
    return ResolveNumbers(CNumberIndex<CNode>(nodeList, CNumberIndex<CNode>::Repeat::LastWins), materials);
}

// Turns the stored numbers into pointers. Returns 0 if nothing is pending or a node slot is still
// null; in the latter case the element stays pending, so the call can be repeated, though the
// material is already set.
int CMeshElement::ResolveNumbers(const CNumberIndex<CNode>& nodeIndex, MaterialArray& materials,
                                 bool markInUse) {
    if (!pending)
        return 0;
    for (int i = 1; i <= NodeCount(); ++i) {
        // A number that is not found leaves its slot untouched, so a pointer from before remains
        // and passes the check below.
        if (CNode* node = nodeIndex.Find(pendingNodeNumbers[static_cast<size_t>(i - 1)]))
            nodes[static_cast<size_t>(i - 1)] = node;
    }
    const int m = pendingMaterialNumber;
    // The material number is a 1-based position in the array: 2 picks materials[1]. Any number
    // outside the array picks the first material, and an empty array gives null.
    CElementBib* chosen = m >= 1 && m <= static_cast<int>(materials.size())
                              ? materials[static_cast<size_t>(m - 1)].get()
                          : !materials.empty() ? materials.front().get()
                                               : nullptr;
    // Without markInUse the pointer is set directly, which leaves the shared material object
    // unmodified.
    if (markInUse)
        SetMaterial(chosen);
    else
        material = chosen;
    for (int i = 1; i <= NodeCount(); ++i) {
        if (!GetNode(i))
            return 0;
    }
    complete = 1;
    pending = 0;
    enteredCount = NodeCount();
    return 1;
}

// Gathers the outline in client coordinates with the display options and hands them to
// DrawElementFace. Returns 0 before drawing anything if the element is unfinished or an outline
// node is missing.
int CMeshElement::Draw(CDrawContext& dc, const CViewport& viewport, const COndriselDoc& document,
                       const CPreQuorlSettings& settings) const {
    if (!complete)
        return 0;
    ElementFace face;
    CPoint4 sum;
    const int boundary = BoundaryCount();
    face.boundary.reserve(static_cast<size_t>(boundary));
    for (int k = 1; k <= boundary; ++k) {
        const CNode* node = GetNode(k);
        if (!node)
            return 0;
        const CPoint4 p(node->m_dX, node->m_dY, 0.0);
        sum += p;
        face.boundary.push_back(viewport.WorldToClient(p));
    }
    // QU9's centre node is not on the outline and not in the mean.
    face.centre = viewport.WorldToClient(sum / static_cast<double>(boundary));
    face.curved = settings.On(CPreQuorlSettings::DrawCurves) && !m_Type.madeNodes.empty();
    face.drawNumber = settings.On(CPreQuorlSettings::ElementsNumbers);
    face.number = number;
    // The face keeps a pointer to this pen, so it must live until DrawElementFace returns.
    const DrawPen red{PS_SOLID, 0, RGB(255, 0, 0)};
    if (document.m_Problem.m_bHeatGeneration && settings.On(CPreQuorlSettings::WeightLoadSwitch))
        face.heatMark = &red;
    const bool byMaterial = settings.On(CPreQuorlSettings::ColorMaterial) && material;
    // The previous brush is put back after drawing, so the material's colour does not carry over
    // to what is drawn next.
    const DrawBrush previous =
        byMaterial ? dc.SelectBrush(DrawBrush::Solid(material->GetColor())) : dc.GetBrush();
    DrawElementFace(dc, viewport, face);
    if (byMaterial)
        dc.SelectBrush(previous);
    return 1;
}

CElemTri3::CElemTri3() : CMeshElement(kTri3Row) {}
CElemTri6::CElemTri6() : CMeshElement(kTri6Row) {}
CElemQu4::CElemQu4() : CMeshElement(kQu4Row) {}
CElemQu8::CElemQu8() : CMeshElement(kQu8Row) {}
CElemQu9::CElemQu9() : CMeshElement(kQu9Row) {}

namespace {

// Runs make.template operator()<T>() for the element class T of a type code; null for any other code.
template <class Make>
std::unique_ptr<CMeshElement> WithMeshElementClass(int typeCode, Make&& make) {
    switch (typeCode) {
        case kElemTri3:
            return std::unique_ptr<CMeshElement>(make.template operator()<CElemTri3>());
        case kElemTri6:
            return std::unique_ptr<CMeshElement>(make.template operator()<CElemTri6>());
        case kElemQu4:
            return std::unique_ptr<CMeshElement>(make.template operator()<CElemQu4>());
        case kElemQu8:
            return std::unique_ptr<CMeshElement>(make.template operator()<CElemQu8>());
        case kElemQu9:
            return std::unique_ptr<CMeshElement>(make.template operator()<CElemQu9>());
        default:
            return nullptr;
    }
}

}  // namespace

std::unique_ptr<CMeshElement> CreateMeshElement(int typeCode) {
    return WithMeshElementClass(typeCode, []<class Element>() { return new Element(); });
}

// Builds the element in the given slot of storage instead of on the general heap. The returned
// unique_ptr still ends with an ordinary delete, so the class's operator delete has to suit memory
// from there.
std::unique_ptr<CMeshElement> CreateMeshElement(int typeCode, modelstorage::CSectionStorage& storage,
                                                std::size_t slot) {
    return WithMeshElementClass(typeCode, [&]<class Element>() { return new (storage, slot) Element(); });
}

// The result points to a constant that lives as long as the program, so callers need not free it;
// an unknown code gives null.
const MeshElementType* FindMeshElementType(int typeCode) {
    for (const MeshElementType* row : kRows)
        if (row->typeCode == typeCode)
            return row;
    return nullptr;
}

// The match is exact, including case: "QU8" is found, "qu8" gives null.
const MeshElementType* FindMeshElementType(const std::string& name) {
    for (const MeshElementType* row : kRows)
        if (name == row->name)
            return row;
    return nullptr;
}
