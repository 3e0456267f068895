// The mesh index bins its boxes only at the first query that asks for part of the mesh; before that a
// query that holds the whole mesh answers every element and node. Whether binned first or not, and
// after elements and nodes are appended, every query answers the same positions, each of them holding
// every element and node that meets the rectangle (found by looking at each one).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <numeric>

#include "preprocessor/model/MeshIndex.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;

struct Rect {
    const char* name;
    double x0, y0, x1, y1;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The grid below covers [0, 30] x [0, 20].
const Rect kQueries[] = {
    {"TheMeshExactly", 0, 0, 30, 20},
    {"AroundTheMesh", -5, -5, 40, 25},
    {"AroundTheMeshReversed", 40, 25, -5, -5},
    {"AllButAnEdge", 0, 0, 30, 19.5},
    {"TheUpperHalf", 0, 10, 30, 20},
    {"ACorner", -1, -1, 2.5, 1.5},
    {"AMiddleCell", 14.2, 9.2, 14.8, 9.8},
    {"AGridPoint", 7, 7, 7, 7},
    {"Beside", 31, 0, 35, 20},
    {"SecondBoundNotANumber", 1, 1, kNaN, 2},
    {"Infinite", -kInf, -kInf, kInf, kInf},
};

std::vector<int> Elements(const CMeshIndex& index, const Rect& r) {
    std::vector<int> positions;
    index.ElementsNear(r.x0, r.y0, r.x1, r.y1, positions);
    return positions;
}
std::vector<int> Nodes(const CMeshIndex& index, const Rect& r) {
    std::vector<int> positions;
    index.NodesNear(r.x0, r.y0, r.x1, r.y1, positions);
    return positions;
}

bool Meets(double lo, double hi, double a, double b) { return hi >= std::min(a, b) && lo <= std::max(a, b); }

// Every position of the list whose element's or node's box meets r: those the answer must hold.
std::vector<int> Meeting(const COndriselDoc& doc, const Rect& r, bool elements) {
    std::vector<int> positions;
    int position = 0;
    if (elements) {
        for (const auto& element : doc.m_Elements) {
            double x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
            for (int k = 1; k <= element->BoundaryCount(); ++k) {
                x0 = std::min(x0, element->GetNode(k)->m_dX), x1 = std::max(x1, element->GetNode(k)->m_dX);
                y0 = std::min(y0, element->GetNode(k)->m_dY), y1 = std::max(y1, element->GetNode(k)->m_dY);
            }
            if (Meets(x0, x1, r.x0, r.x1) && Meets(y0, y1, r.y0, r.y1))
                positions.push_back(position);
            ++position;
        }
    } else {
        for (const auto& node : doc.m_Nodes) {
            if (Meets(node->m_dX, node->m_dX, r.x0, r.x1) && Meets(node->m_dY, node->m_dY, r.y0, r.y1))
                positions.push_back(position);
            ++position;
        }
    }
    return positions;
}

std::vector<int> AllOf(size_t count) {
    std::vector<int> all(count);
    std::iota(all.begin(), all.end(), 0);
    return all;
}

void ExpectAnswers(const COndriselDoc& doc, const CMeshIndex& binned) {
    for (const Rect& r : kQueries) {
        SCOPED_TRACE(r.name);
        const CMeshIndex fresh(doc);
        const std::vector<int> elements = Elements(fresh, r);
        const std::vector<int> nodes = Nodes(fresh, r);
        EXPECT_EQ(elements, Elements(binned, r));
        EXPECT_EQ(nodes, Nodes(binned, r));
        EXPECT_TRUE(std::is_sorted(elements.begin(), elements.end()));
        EXPECT_TRUE(std::adjacent_find(elements.begin(), elements.end()) == elements.end());
        const bool finite =
            std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
        if (!finite) {
            EXPECT_EQ(elements, AllOf(doc.m_Elements.size()));
            EXPECT_EQ(nodes, AllOf(doc.m_Nodes.size()));
            continue;
        }
        const std::vector<int> mustElements = Meeting(doc, r, true);
        const std::vector<int> mustNodes = Meeting(doc, r, false);
        EXPECT_TRUE(
            std::includes(elements.begin(), elements.end(), mustElements.begin(), mustElements.end()));
        EXPECT_TRUE(std::includes(nodes.begin(), nodes.end(), mustNodes.begin(), mustNodes.end()));
        if (mustElements.size() == doc.m_Elements.size()) {
            EXPECT_EQ(elements, AllOf(doc.m_Elements.size()));
        }
    }
}

// Binning is lazy: one query of each kind bins the index before the answers are compared.
void ExpectBinnedAnswers(const COndriselDoc& doc) {
    CMeshIndex binned(doc);
    std::vector<int> ignored;
    binned.ElementsNear(3, 3, 4, 4, ignored);
    binned.NodesNear(3, 3, 4, 4, ignored);
    ExpectAnswers(doc, binned);
}

TEST(MeshIndex, AnswersTheSameBinnedOrNot) {
    COndriselDoc doc;
    EnterGrid(doc, kElemQu4, 30, 20);
    ASSERT_EQ(doc.m_Elements.size(), 600u);
    ASSERT_EQ(doc.m_Nodes.size(), 31u * 21u);
    ExpectBinnedAnswers(doc);
}

TEST(MeshIndex, AppendedObjectsAreAnsweredBinnedOrNot) {
    COndriselDoc doc;
    EnterGrid(doc, kElemQu4, 30, 20);
    CMeshIndex binned(doc);
    CMeshIndex unbinned(doc);
    std::vector<int> ignored;
    binned.ElementsNear(3, 3, 4, 4, ignored);
    binned.NodesNear(3, 3, 4, 4, ignored);
    // An element beside the mesh, with two new nodes, as a click appends it.
    ASSERT_NE(Enter(doc, kElemQu4, {{30, 0}, {32, 0}, {32, 1}, {30, 1}}), nullptr);
    binned.TakeAppended(doc);
    unbinned.TakeAppended(doc);
    ASSERT_TRUE(binned.Holds(doc));
    for (const Rect& r : {Rect{"NewBounds", -1, -1, 33, 21}, Rect{"TheNewElement", 31, 0.2, 31.5, 0.8},
                          Rect{"OldBounds", 0, 0, 30, 20}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Elements(unbinned, r), Elements(binned, r));
        EXPECT_EQ(Nodes(unbinned, r), Nodes(binned, r));
    }
    EXPECT_EQ(Elements(CMeshIndex(doc), {"", -1, -1, 33, 21}), AllOf(doc.m_Elements.size()));
    ExpectAnswers(doc, binned);
}

// A mesh just read is indexed from the read's own order of the lists, which must be the lists' order;
// once the model changes the lists are walked again.
TEST(MeshIndex, AReadMeshIsIndexedInListOrder) {
    COndriselDoc entered;
    EnterGrid(entered, kElemQu4, 30, 20);
    std::string text;
    ASSERT_TRUE(entered.ComposeText("grid.tkq", text));
    TempFolder folder;
    const std::string path = folder / "grid.tkq";
    WriteFile(path, text);

    COndriselDoc doc;
    ASSERT_TRUE(doc.ReadFile(path));
    auto expectListOrder = [&] {
        const CMeshIndex index(doc);
        int position = 0;
        for (const auto& element : doc.m_Elements) EXPECT_EQ(index.Element(position++), element.get());
        position = 0;
        for (const auto& node : doc.m_Nodes) EXPECT_EQ(index.Node(position++), node.get());
    };
    ASSERT_NE(doc.ElementsAsRead(), nullptr);
    ASSERT_NE(doc.NodesAsRead(), nullptr);
    EXPECT_EQ(doc.ElementsAsRead()->size(), 600u);
    EXPECT_EQ(doc.NodesAsRead()->size(), 31u * 21u);
    expectListOrder();

    // Moved to the tail without a count of the edit, as a view might: the order read is not the lists'.
    doc.m_Nodes.splice(doc.m_Nodes.end(), doc.m_Nodes, doc.m_Nodes.begin());
    EXPECT_EQ(doc.NodesAsRead(), nullptr);
    expectListOrder();
    doc.m_Nodes.splice(doc.m_Nodes.begin(), doc.m_Nodes, std::prev(doc.m_Nodes.end()));
    EXPECT_NE(doc.NodesAsRead(), nullptr);
    doc.SetModifiedFlag();
    EXPECT_EQ(doc.NodesAsRead(), nullptr);
    EXPECT_EQ(doc.ElementsAsRead(), nullptr);
    ASSERT_NE(Enter(doc, kElemQu4, {{30, 0}, {32, 0}, {32, 1}, {30, 1}}), nullptr);
    expectListOrder();
}

// A grid of 100 x 90 QU4 cells over [0, 30] x [0, 20], read from its file: 9000 elements and 9191 nodes,
// more than two of the index's blocks of 4096 each way.
std::string LargeGridFile() {
    constexpr int kX = 100, kY = 90;
    auto node = [](int i, int j) { return j * (kX + 1) + i + 1; };
    std::string text = "    1\nMalla\n";
    char line[128];
    std::snprintf(line, sizeof line, " %d %d 0 0 4 1 2 2 1\n", (kX + 1) * (kY + 1), kX * kY);
    text += line;
    for (int j = 0; j < kY; ++j)
        for (int i = 0; i < kX; ++i) {
            std::snprintf(line, sizeof line, " %d 1 %d %d %d %d\n", j * kX + i + 1, node(i, j),
                          node(i + 1, j), node(i + 1, j + 1), node(i, j + 1));
            text += line;
        }
    for (int j = 0; j <= kY; ++j)
        for (int i = 0; i <= kX; ++i) {
            std::snprintf(line, sizeof line, " %d %9.5f %9.5f\n", node(i, j), 0.3 * i, 20.0 * j / kY);
            text += line;
        }
    text +=
        "    1              1              1              0           0.01              0  Acero\n"
        "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    1    0\nMALLfv\n";
    return text;
}

TEST(MeshIndex, AMeshOfSeveralBlocksAnswersAsOneOfABlock) {
    TempFolder folder;
    const std::string path = folder / "large.tkq";
    WriteFile(path, LargeGridFile());
    COndriselDoc doc;
    ASSERT_TRUE(doc.ReadFile(path));
    ASSERT_EQ(doc.m_Elements.size(), 9000u);
    ASSERT_NE(doc.ElementsAsRead(), nullptr);
    ExpectBinnedAnswers(doc);
}

// The elements that are curved (their type makes nodes), pending (numbers not yet resolved) or not
// complete, wherever they stand among the blocks, and the area summed in list order, are those of a
// walk of the list.
TEST(MeshIndex, MarksAndAreaOfSeveralBlocksAreThoseOfAWalk) {
    TempFolder folder;
    const std::string path = folder / "large.tkq";
    WriteFile(path, LargeGridFile());
    COndriselDoc doc;
    ASSERT_TRUE(doc.ReadFile(path));
    // A QU8 naming nodes it has not resolved (curved and pending), a QU4 likewise (pending), an empty
    // TRI3 (not complete) and an empty TRI6 (curved, not complete), at block edges, in the middle of a
    // block and at the ends.
    const int pendingQu8[] = {9001, 1, 1, 2, 3, 4, 5, 6, 7, 8};
    const int pendingQu4[] = {9002, 1, 1, 2, 103, 102};
    const struct {
        size_t position;
        int type;
        const int* numbers;
    } inserted[] = {{0, kElemQu8, pendingQu8},    {4095, kElemTri3, nullptr},   {4096, kElemQu4, pendingQu4},
                    {6000, kElemQu8, pendingQu8}, {8191, kElemQu4, pendingQu4}, {8192, kElemTri6, nullptr},
                    {9006, kElemTri3, nullptr}};
    for (const auto& in : inserted) {
        std::unique_ptr<CMeshElement> element = CreateMeshElement(in.type);
        if (in.numbers)
            element->ReadNumbers(in.numbers);
        doc.m_Elements.insert(std::next(doc.m_Elements.begin(), static_cast<std::ptrdiff_t>(in.position)),
                              std::move(element));
    }
    std::vector<int> curved, pending;
    double area = 0.0;
    size_t complete = 0;
    int position = 0;
    for (const auto& element : doc.m_Elements) {
        if (!element->Type().madeNodes.empty())
            curved.push_back(position);
        if (element->IsPending())
            pending.push_back(position);
        if (element->IsComplete()) {
            area += OutlineArea(*element);
            ++complete;
        }
        ++position;
    }
    ASSERT_EQ(curved, (std::vector<int>{0, 6000, 8192}));
    ASSERT_EQ(pending, (std::vector<int>{0, 4096, 6000, 8191}));
    ASSERT_EQ(complete, 9000u);
    const CMeshIndex index(doc);
    EXPECT_EQ(index.CurvedElements(), curved);
    EXPECT_EQ(index.PendingElements(), pending);
    EXPECT_EQ(index.CompleteCount(), complete);
    EXPECT_EQ(index.CompleteArea(), area);
    // The cells' areas, 0.3 x 2/9 each, come to the grid's 600 within rounding.
    EXPECT_NEAR(index.CompleteArea(), 600.0, 1e-6);
}

}  // namespace
