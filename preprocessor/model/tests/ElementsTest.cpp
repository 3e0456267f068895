// The five element types. Determinants are worked by hand from J = D X: the triangle's
// det J = (x2 - x1)(y3 - y1) - (x3 - x1)(y2 - y1), the quadrilateral's with the bilinear derivatives at
// (5/9, 5/9) (rows (-1, 1, 3.5, -3.5)/9 and (-1, -3.5, 3.5, 1)/9), e.g. for the reentrant
// (0,0), (4,0), (1,1), (0,4): J = [[5/6, -7/6], [-7/6, 5/6]], det = 25/36 - 49/36 = -2/3.
#include <gtest/gtest.h>

#include <cmath>

#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;
using Corners = std::vector<std::pair<double, double>>;

// A row for NearlyEqual: two operands and the verdict expected. The pair (0, 0) must come out
// equal although the quotient in the formula would be 0/0, and a comparison with NaN is false, so
// plain division would give the wrong answer.
struct NearlyCase {
    double a, b;
    bool equal;
};

class NearlyEqualPairs : public ::testing::TestWithParam<NearlyCase> {};

TEST_P(NearlyEqualPairs, AreRelativeAtOneHundredThousandth) {
    EXPECT_EQ(NearlyEqual(GetParam().a, GetParam().b), GetParam().equal)
        << GetParam().a << " " << GetParam().b;
}

// |a - b| / ((|a| + |b|) / 2) < 1e-5: 1.00001 gives about 9.99995e-06, 100.0011 about 1.1e-05; 0 against
// anything else and opposite signs give 2.
INSTANTIATE_TEST_SUITE_P(Elements, NearlyEqualPairs,
                         ::testing::Values(NearlyCase{1.0, 1.00001, true}, NearlyCase{1.0, 1.0000101, false},
                                           NearlyCase{100.0, 100.0009, true},
                                           NearlyCase{100.0, 100.0011, false}, NearlyCase{0.0, 1e-300, false},
                                           NearlyCase{-1e-9, 1e-9, false}, NearlyCase{0.0, 0.0, true}));

// A prototype fed with corners, outside any document.
struct Entered {
    // Owns the nodes the element points to. It is declared before element because members are
    // initialised in this order and destroyed in reverse, so the nodes outlive the element.
    COndriselDoc doc;
    std::unique_ptr<CMeshElement> element;
    // AddNode's return value for each corner in click order: 1 when the corner was taken, 0 when
    // it was refused.
    std::vector<int> answers;
    // Goes the way of a mouse click: FindOrAddNode yields the node at the point, and AddNode
    // offers it to the element. AddNode receives the node list as well, since completing a
    // quadratic element puts its midside nodes there.
    Entered(int type, const Corners& corners) : element(CreateMeshElement(type)) {
        for (const auto& [x, y] : corners)
            answers.push_back(
                element->AddNode(CMeshElement::FindOrAddNode(CPoint4(x, y, 0), doc.m_Nodes), doc.m_Nodes));
    }
    // Positions count from 1. An empty position gives NaN, which is unequal even to itself, so a
    // comparison of Positions() with expected corners fails if a node is missing.
    std::pair<double, double> At(int i) const {
        const CNode* node = element->GetNode(i);
        return node ? std::make_pair(node->m_dX, node->m_dY) : std::pair<double, double>(NAN, NAN);
    }
    // Runs to NodeCount(), not to the entered count, so midside and centre nodes are included and
    // gaps show up as NaN.
    Corners Positions() const {
        Corners out;
        for (int i = 1; i <= element->NodeCount(); ++i) out.push_back(At(i));
        return out;
    }
};

// One order of clicking the corners and what the element must make of it. A zero determinant is
// what leaves an element incomplete here; a negative one completes it with its corners turned
// round.
struct OrientationCase {
    const char* name;
    int type;
    Corners clicked;
    double det;  // of the corners as clicked
    bool complete;
    Corners stored;  // positions after completion (empty: not complete)
};

// Triangle example: (0,0), (0,1), (1,0) gives 0 x 0 - 1 x 1 = -1, so positions 1 and 3 change
// places and (1,0), (0,1), (0,0) is stored. Quadrilaterals exchange 2 and 4 and keep their first
// corner. In the quadratic rows the corners stand at the odd positions, each midside node between
// its two corners, and the centre of a QU9 at position 9.
const OrientationCase kOrientation[] = {
    {"Tri3Clockwise", kElemTri3, {{0, 0}, {0, 1}, {1, 0}}, -1.0, true, {{1, 0}, {0, 1}, {0, 0}}},
    {"Tri3CounterClockwise", kElemTri3, {{0, 0}, {1, 0}, {0, 1}}, 1.0, true, {{0, 0}, {1, 0}, {0, 1}}},
    {"Tri3Collinear", kElemTri3, {{0, 0}, {1, 1}, {2, 2}}, 0.0, false, {}},
    {"Qu4SquareClockwise",
     kElemQu4,
     {{0, 0}, {0, 1}, {1, 1}, {1, 0}},
     -0.25,
     true,
     {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    {"Qu4Reentrant",
     kElemQu4,
     {{0, 0}, {4, 0}, {1, 1}, {0, 4}},
     -2.0 / 3.0,
     true,
     {{0, 0}, {0, 4}, {1, 1}, {4, 0}}},
    // J = [[1/2, -5/18], [0, -5/18]]: det = -5/36.
    {"Qu4SelfCrossing",
     kElemQu4,
     {{0, 0}, {1, 1}, {1, 0}, {0, 1}},
     -5.0 / 36.0,
     true,
     {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
    {"Qu4Collinear", kElemQu4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0.0, false, {}},
    {"Tri6",
     kElemTri6,
     {{0, 0}, {2, 0}, {0, 2}},
     4.0,
     true,
     {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 1}}},
    {"Tri6Clockwise",
     kElemTri6,
     {{0, 2}, {2, 0}, {0, 0}},
     -4.0,
     true,
     {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 1}}},
    {"Qu8",
     kElemQu8,
     {{0, 0}, {2, 0}, {2, 2}, {0, 2}},
     1.0,
     true,
     {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
    {"Qu9",
     kElemQu9,
     {{0, 0}, {2, 0}, {2, 2}, {0, 2}},
     1.0,
     true,
     {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}}},
};

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

// Clicks the corners of a row, then offers one node too many. A complete element and one whose
// corners are all taken but collinear must both refuse it.
TEST_P(Orientation, StoresCornersCounterClockwise) {
    const OrientationCase& c = GetParam();
    Entered e(c.type, c.clicked);
    // Collinear corners answer 1 too: the answer tells that the corner was taken, not that the
    // element became valid. IsComplete tells that.
    for (int answer : e.answers) EXPECT_EQ(answer, 1);
    EXPECT_EQ(e.element->IsComplete(), c.complete ? 1 : 0);
    // FindOrAddNode puts this node in the list whether or not an element takes it later, hence the
    // + 1 in the node count expected below.
    CNode* further = CMeshElement::FindOrAddNode(CPoint4(9, 9, 0), e.doc.m_Nodes);
    if (!c.complete) {
        EXPECT_EQ(e.element->GetEnteredCount(), static_cast<int>(c.clicked.size()));
        EXPECT_EQ(e.doc.m_Nodes.size(), c.clicked.size() + 1);  // no midside node made
        EXPECT_EQ(e.element->DetJacobian(), 0.0);
        EXPECT_EQ(e.element->AddNode(further, e.doc.m_Nodes), 0);
        return;
    }
    // On completion the generated nodes count as entered: a TRI6 has three clicks but a count of
    // 6.
    EXPECT_EQ(e.element->GetEnteredCount(), e.element->NodeCount());
    // Exact comparison of doubles holds because the corners are small integers and their midpoints
    // are whole numbers too.
    EXPECT_EQ(e.Positions(), c.stored);
    // Exchanging positions 1 and 3 of a triangle, or 2 and 4 of a quadrilateral (eta for xi at the
    // symmetric point (5/9, 5/9)), turns the sign of the determinant.
    if (c.type == kElemTri3 || c.type == kElemQu4) {
        EXPECT_NEAR(e.element->DetJacobian(), std::fabs(c.det), 1e-9);
    }
    EXPECT_EQ(e.element->AddNode(further, e.doc.m_Nodes), 0);
}

INSTANTIATE_TEST_SUITE_P(Elements, Orientation, ::testing::ValuesIn(kOrientation),
                         [](const auto& info) { return std::string(info.param.name); });

// With three of its four corners a QU4 must answer 0 and not compute with an empty position. The
// full unit square gives J = diag(1/2, 1/2), so det = 1/4.
TEST(Elements, DeterminantNeedsEveryCorner) {
    auto element = CreateMeshElement(kElemQu4);
    NodeList nodes;
    for (auto [x, y] : Corners{{0, 0}, {1, 0}, {1, 1}}) {
        nodes.push_back(std::make_unique<CNode>(x, y));
        element->AddNode(nodes.back().get(), nodes);
    }
    EXPECT_EQ(element->DetJacobian(), 0.0);
    Entered square(kElemQu4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_NEAR(square.element->DetJacobian(), 0.25, 1e-10);
}

// The second click falls on the first corner. It must answer 0 and leave the count at 1, so the
// user can go on with another point; a null node is refused as well.
TEST(Elements, CoincidingCornerIsRefusedWithoutCounting) {
    Entered e(kElemTri3, {{0, 0}, {0, 0}});
    EXPECT_EQ(e.answers, (std::vector<int>{1, 0}));
    EXPECT_EQ(e.element->GetEnteredCount(), 1);
    EXPECT_EQ(e.element->AddNode(nullptr, e.doc.m_Nodes), 0);
}

// The square has 4 corners, 4 midside nodes on its outline and 1 on the diagonal, 9 in all. A
// second midside node on the diagonal would make 10.
TEST(Elements, TwoTri6OverASquareShareTheDiagonalsMidsideNode) {
    COndriselDoc doc;
    Enter(doc, kElemTri6, {{0, 0}, {2, 0}, {2, 2}});
    Enter(doc, kElemTri6, {{0, 0}, {2, 2}, {0, 2}});
    ASSERT_EQ(doc.m_Elements.size(), 2u);
    EXPECT_EQ(doc.m_Nodes.size(), 9u);
    const CMeshElement& a = *doc.m_Elements.front();
    const CMeshElement& b = *doc.m_Elements.back();
    // Pointers are compared, not coordinates: two nodes at the same place would leave the elements
    // unconnected.
    EXPECT_EQ(a.GetNode(6), b.GetNode(2));  // M31 of one, M12 of the other: (1, 1) on the diagonal
    // New nodes are numbered on from the node count.
    for (const auto& node : doc.m_Nodes) EXPECT_GE(node->m_nNumber, 1);
    EXPECT_FALSE(doc.NeedsRenumbering());
}

// The clicks are clockwise, so completion exchanges positions 1 and 3 and the first clicked node
// (0, 0) ends up last. RemoveLastNode empties position 3, which therefore drops (0, 0) and not the
// last click.
TEST(Elements, RefusedClockwiseTri3GivesUpItsFirstClickedNode) {
    COndriselDoc doc;
    // Needed for the deletion checked below: while the document has no element, unused nodes are
    // kept, as AbandonedFirstElementKeepsItsNodesALaterOneDoesNot shows.
    Enter(doc, kElemTri3, {{5, 5}, {6, 5}, {6, 6}});  // a document element that shares nothing
    auto prototype = CreateMeshElement(kElemTri3);
    for (auto [x, y] : Corners{{0, 0}, {0, 1}, {1, 0}})
        prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(x, y, 0), doc.m_Nodes), doc.m_Nodes);
    ASSERT_TRUE(prototype->IsComplete());
    EXPECT_EQ(prototype->RemoveLastNode(doc.m_Elements, doc.m_Nodes), 1);
    EXPECT_FALSE(prototype->IsComplete());
    EXPECT_EQ(prototype->GetEnteredCount(), 2);
    EXPECT_EQ(prototype->GetNode(3), nullptr);
    EXPECT_EQ(doc.m_Nodes.size(), 5u);  // (0, 0) deleted: no element used it
    EXPECT_EQ(prototype->GetNode(1)->m_dX, 1.0);
    EXPECT_EQ(prototype->GetNode(2)->m_dY, 1.0);
    // A new third corner is taken.
    EXPECT_EQ(prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(1, 1, 0), doc.m_Nodes), doc.m_Nodes), 1);
}

TEST(Elements, RefusedQuadraticPrototypeEmptiesPositionEightAndTakesNothingMore) {
    for (int type : {kElemQu8, kElemQu9, kElemTri6}) {
        COndriselDoc doc;
        Enter(doc, kElemTri3, {{5, 5}, {6, 5}, {6, 6}});
        auto prototype = CreateMeshElement(type);
        const Corners corners =
            type == kElemTri6 ? Corners{{0, 0}, {2, 0}, {0, 2}} : Corners{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
        for (auto [x, y] : corners)
            prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(x, y, 0), doc.m_Nodes), doc.m_Nodes);
        ASSERT_TRUE(prototype->IsComplete());
        // The position RemoveLastNode empties is the last one on the boundary: 6 for a TRI6, and 8
        // for a QU9 as for a QU8, whose centre at 9 stays.
        const int last = type == kElemTri6 ? 6 : 8;
        CNode* centre = prototype->GetNode(9);
        EXPECT_EQ(prototype->RemoveLastNode(doc.m_Elements, doc.m_Nodes), 1);
        EXPECT_EQ(prototype->GetNode(last), nullptr) << type;
        EXPECT_EQ(prototype->GetNode(9), centre);
        // A QU9 is left with a count of 8 and its gap at position 8, and the next click does not
        // fill it.
        EXPECT_EQ(prototype->GetEnteredCount(), prototype->NodeCount() - 1);
        EXPECT_EQ(prototype->AddNode(CMeshElement::FindOrAddNode(CPoint4(7, 7, 0), doc.m_Nodes), doc.m_Nodes),
                  0);
        // Leaving element mode removes the nodes no element uses.
        prototype->RemoveOrphanNodes(doc.m_Elements, doc.m_Nodes);
        // Reset comes after RemoveOrphanNodes because the orphans are looked for among the nodes
        // the prototype still holds: (7, 7), which it refused, survives although no element uses
        // it.
        prototype->Reset();
        EXPECT_EQ(doc.m_Nodes.size(), 4u) << type;  // the triangle's three and the refused (7, 7)
        EXPECT_TRUE(prototype->IsEmpty());
    }
}

TEST(Elements, AbandonedFirstElementKeepsItsNodesALaterOneDoesNot) {
    COndriselDoc doc;
    auto prototype = CreateMeshElement(kElemTri3);
    Click(doc, *prototype, 0, 0);
    Click(doc, *prototype, 1, 0);
    // No element exists yet, so both nodes stay and the triangle entered next finds them again,
    // adding just (1, 1).
    prototype->RemoveOrphanNodes(doc.m_Elements, doc.m_Nodes);
    prototype->Reset();
    EXPECT_EQ(doc.m_Nodes.size(), 2u);
    Enter(doc, kElemTri3, {{0, 0}, {1, 0}, {1, 1}});
    Click(doc, *prototype, 1, 1);
    Click(doc, *prototype, 3, 3);
    // The prototype holds (1, 1), which the triangle uses, and (3, 3), which nothing uses. One
    // goes, and three of the four nodes remain.
    prototype->RemoveOrphanNodes(doc.m_Elements, doc.m_Nodes);
    EXPECT_EQ(doc.m_Nodes.size(), 3u);
}

// Positions count from 1, and a 0 in next means null just as it does in previous.
struct NeighbourCase {
    int type;
    int position;
    int previous;  // 0: null
    int next;
};

// The ring closes on itself and takes in midside nodes: in a TRI6 position 6 lies between 5 and 1.
// The centre of a QU9 is on no side and has no neighbours.
TEST(Elements, NeighboursGoRoundTheBoundary) {
    const NeighbourCase cases[] = {
        {kElemTri3, 1, 3, 2}, {kElemTri3, 2, 1, 3}, {kElemTri3, 3, 2, 1},
        {kElemQu4, 4, 3, 1},  {kElemTri6, 6, 5, 1}, {kElemQu8, 1, 8, 2},
        {kElemQu8, 8, 7, 1},  {kElemQu9, 9, 0, 0},  {kElemQu9, 8, 7, 1},
    };
    for (const NeighbourCase& c : cases) {
        COndriselDoc doc;
        const bool triangle = c.type == kElemTri3 || c.type == kElemTri6;
        CMeshElement* e = triangle ? Enter(doc, c.type, {{0, 0}, {2, 0}, {0, 2}})
                                   : Enter(doc, c.type, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
        ASSERT_NE(e, nullptr);
        const CNode* node = e->GetNode(c.position);
        EXPECT_EQ(e->PrevNode(node), c.previous ? e->GetNode(c.previous) : nullptr)
            << c.type << " " << c.position;
        EXPECT_EQ(e->NextNode(node), c.next ? e->GetNode(c.next) : nullptr) << c.type << " " << c.position;
    }
    COndriselDoc doc;
    CMeshElement* e = Enter(doc, kElemTri3, {{0, 0}, {2, 0}, {0, 2}});
    EXPECT_EQ(e->NextNode(nullptr), nullptr);
    // A node that is not the element's has no neighbour in it, like a null one.
    CNode stranger;
    EXPECT_EQ(e->PrevNode(&stranger), nullptr);
    EXPECT_EQ(e->GetNode(4), nullptr);
    EXPECT_EQ(e->GetNode9(), nullptr);
}

// The comparison is by place, not by pointer or starting corner, since the Entered elements have
// nodes of their own. The matching one starts at another corner and is off by 1e-6 in x, within
// NearlyEqual's 1e-5.
TEST(Elements, SameAsTri3OnlyATri3Answers) {
    COndriselDoc doc;
    CMeshElement* tri3 = Enter(doc, kElemTri3, {{0, 0}, {1, 0}, {0, 1}});
    Entered same(kElemTri3, {{0, 1}, {0, 0}, {1.000001, 0}});
    Entered other(kElemTri3, {{0, 0}, {1, 0}, {1, 1}});
    EXPECT_EQ(tri3->SameAsTri3(*same.element), 1);
    EXPECT_EQ(tri3->SameAsTri3(*other.element), 0);
    CMeshElement* tri6 = Enter(doc, kElemTri6, {{5, 0}, {6, 0}, {5, 1}});
    Entered tri6Same(kElemTri6, {{5, 0}, {6, 0}, {5, 1}});
    // The corners coincide exactly, yet the answer is 0 because a TRI6 does not take part in this
    // comparison.
    EXPECT_EQ(tri6->SameAsTri3(*tri6Same.element), 0);
}

TEST(Elements, WriteLineFields) {
    COndriselDoc doc;
    CElementBib material;
    auto element = CreateMeshElement(kElemTri3);
    element->ReadLine(CTaggedString("7 2 4 9 5"));
    // The line reads number 7, material 2, nodes 4, 9 and 5. Nodes are matched by m_nNumber, not
    // by their place in the list. All three lie on y = 0, so resolving does not depend on the
    // determinant.
    for (int n : {4, 9, 5}) {
        doc.m_Nodes.push_back(std::make_unique<CNode>(n, 0));
        doc.m_Nodes.back()->m_nNumber = n;
    }
    doc.m_Materials[0]->m_nWriteNumber = 2;
    ASSERT_EQ(element->ResolveNumbers(doc.m_Nodes, doc.m_Materials), 1);
    std::string line;
    element->WriteLine(line);
    EXPECT_EQ(line, "    7    2    4    9    5\n");
    // The material column carries the material's write number, and a write number of 0 is written
    // as -1.
    doc.m_Materials[0]->m_nWriteNumber = 0;
    line.clear();
    element->WriteLine(line);
    EXPECT_EQ(line, "    7   -1    4    9    5\n");
}

// Commas, blanks and tabs all separate tokens. The numbers read stay pending until ResolveNumbers
// turns them into pointers.
TEST(Elements, ReadLineTokensAndPendingNumbers) {
    auto element = CreateMeshElement(kElemTri3);
    EXPECT_EQ(element->ReadLine(CTaggedString("12, 1 3\t4 5")), 1);
    EXPECT_EQ(element->GetNumber(), 12);
    EXPECT_EQ(element->PendingMaterialNumber(), 1);
    EXPECT_EQ(element->PendingNodeNumber(1), 3);
    EXPECT_EQ(element->PendingNodeNumber(2), 4);
    EXPECT_EQ(element->PendingNodeNumber(3), 5);
    EXPECT_TRUE(element->IsPending());

    COndriselDoc doc;
    for (int n = 1; n <= 5; ++n) {
        doc.m_Nodes.push_back(std::make_unique<CNode>(n, 0));
        doc.m_Nodes.back()->m_nNumber = n;
    }
    // Two node numbers are missing and read as 0, which no node carries. ResolveNumbers then
    // answers 0 and the element stays pending, although its material has been set.
    auto shortLine = CreateMeshElement(kElemTri3);
    shortLine->ReadLine(CTaggedString("12 1 3"));
    EXPECT_EQ(shortLine->PendingNodeNumber(2), 0);
    EXPECT_EQ(shortLine->ResolveNumbers(doc.m_Nodes, doc.m_Materials), 0);
    EXPECT_TRUE(shortLine->IsPending());
    EXPECT_EQ(shortLine->GetMaterial(), doc.m_Materials[0].get());  // set all the same

    // A QU9 line has eleven tokens: number, material and nine nodes. The document has just five
    // nodes, so some repeat, and resolving accepts that.
    auto qu9 = CreateMeshElement(kElemQu9);
    qu9->ReadLine(CTaggedString("1 7 1 2 3 4 5 1 2 3 4"));  // node 7 is no material: the first one
    ASSERT_EQ(qu9->ResolveNumbers(doc.m_Nodes, doc.m_Materials), 1);
    EXPECT_EQ(qu9->GetMaterial(), doc.m_Materials[0].get());
    EXPECT_TRUE(doc.m_Materials[0]->m_bInUse);
    std::string line;
    qu9->WriteLine(line);
    EXPECT_EQ(line.size(), 11u * 5u + 1u);  // eleven five-character fields
}

TEST(Elements, FactoryAndTypeRowsMatchTheCoresTables) {
    // Sides list node positions in order round the element; a side of two nodes has 0 in third
    // place. The last side closes on position 1, as in {5, 6, 1} of the TRI6.
    const struct {
        int code;
        const char* name;
        int nodes;
        std::vector<std::array<int, 3>> sides;
    } rows[] = {
        {kElemTri3, "TRI3", 3, {{1, 2, 0}, {2, 3, 0}, {3, 1, 0}}},
        {kElemTri6, "TRI6", 6, {{1, 2, 3}, {3, 4, 5}, {5, 6, 1}}},
        {kElemQu4, "QU4", 4, {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 1, 0}}},
        {kElemQu8, "QU8", 8, {{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}}},
        {kElemQu9, "QU9", 9, {{1, 2, 3}, {3, 4, 5}, {5, 6, 7}, {7, 8, 1}}},
    };
    for (const auto& row : rows) {
        auto element = CreateMeshElement(row.code);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->TypeCode(), row.code);
        EXPECT_STREQ(element->TypeName(), row.name);
        EXPECT_EQ(element->NodeCount(), row.nodes);
        // Compares addresses: looking a type up by name must lead to the same type object the
        // element refers to.
        EXPECT_EQ(FindMeshElementType(std::string(row.name)), &element->Type());
        ASSERT_EQ(element->SideCount(), static_cast<int>(row.sides.size()));
        for (int s = 1; s <= element->SideCount(); ++s)
            EXPECT_EQ(element->SidePositions(s), row.sides[static_cast<size_t>(s - 1)])
                << row.name << " " << s;
        // One side past the end gives three zeros instead of reading beyond the table.
        EXPECT_EQ(element->SidePositions(element->SideCount() + 1), (std::array<int, 3>{0, 0, 0}));
    }
    EXPECT_EQ(CreateMeshElement(10005), nullptr);
    EXPECT_EQ(CreateMeshElement(1), nullptr);
    // A prototype of another type is not copied.
    COndriselDoc doc;
    CMeshElement* tri3 = Enter(doc, kElemTri3, {{0, 0}, {1, 0}, {0, 1}});
    CElemQu4 qu4;
    // The copy must leave the QU4 empty, not half filled with the triangle's three nodes.
    qu4.CopyFrom(*tri3);
    EXPECT_TRUE(qu4.IsEmpty());
}

// Material numbers count from 1, so material 2 is m_Materials[1], next to the one a new document
// starts with. The in-use flag goes to the material the elements took and not to the other.
TEST(Elements, AcceptedPrototypeTakesTheNextNumberAndTheCurrentMaterial) {
    COndriselDoc doc;
    doc.m_Materials.push_back(std::make_unique<CElementBib>());
    doc.SetCurrentMaterial(2);
    CMeshElement* first = Enter(doc, kElemQu4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CMeshElement* second = Enter(doc, kElemQu4, {{1, 0}, {2, 0}, {2, 1}, {1, 1}});
    EXPECT_EQ(first->GetNumber(), 1);
    EXPECT_EQ(second->GetNumber(), 2);
    EXPECT_EQ(second->GetMaterial(), doc.m_Materials[1].get());
    EXPECT_TRUE(doc.m_Materials[1]->m_bInUse);
    EXPECT_FALSE(doc.m_Materials[0]->m_bInUse);
    // Two squares of four corners share the side from (1, 0) to (1, 1): 4 + 4 - 2 = 6.
    EXPECT_EQ(doc.m_Nodes.size(), 6u);
}

}  // namespace
