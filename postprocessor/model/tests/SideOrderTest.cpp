// The sides of a large mesh (sorted on the threads in blocks) come out in the order the viewer
// keeps them in: each distinct side once, with its element and, when two elements share it, the
// larger of the two as its second; the outline first, then by second element, first element and
// nodes. The expected list is built here on its own from the elements' corners and sorted with
// std::sort, for a 200 x 200 grid of 4-node elements whose 160,000 sides are more than a block.
#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "core/WorkerPool.h"
#include "postprocessor/model/tests/ModelFixture.h"

namespace {

using namespace posttest;

constexpr int kCells = 200;

std::string GridMesh() {
    const int n = kCells + 1;
    std::ostringstream out;
    out << "#\n# grid\n#\n#\n#\n elementos    puntos     nodos\n"
        << kCells * kCells << " " << n * n << " 4\n     node_i        coord_x        coord_y\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) out << j * n + i + 1 << " " << i << " " << j << "\n";
    out << "  elem_i   node1   node2   node3  material\n";
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            const int a = j * n + i + 1;
            out << j * kCells + i + 1 << " " << a << " " << a + 1 << " " << a + n + 1 << " " << a + n
                << " 1\n";
        }
    return out.str();
}

// (second element, first element, node 1, node 2) of every distinct side, in the order kept.
std::vector<std::tuple<int, int, int, int>> ExpectedSides() {
    const int n = kCells + 1;
    std::map<std::pair<int, int>, std::vector<int>> elements;
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            const int e = j * kCells + i, a = j * n + i;
            const int corners[4] = {a, a + 1, a + n + 1, a + n};
            for (int k = 0; k < 4; ++k) {
                const int p = corners[k], q = corners[(k + 1) % 4];
                elements[{std::min(p, q), std::max(p, q)}].push_back(e);
            }
        }
    std::vector<std::tuple<int, int, int, int>> sides;
    for (auto& [nodes, own] : elements) {
        std::sort(own.begin(), own.end());
        sides.emplace_back(own.size() > 1 ? own.back() : 0, own.front(), nodes.first, nodes.second);
    }
    std::sort(sides.begin(), sides.end());
    return sides;
}

class SideOrderTest : public ModelTest, public ::testing::WithParamInterface<int> {};

TEST_P(SideOrderTest, LargeMeshKeepsEachSideOnceInTheViewersOrder) {
    workers::SetThreadCount(GetParam());
    const int opened = OpenText("grid.dat", GridMesh());
    workers::SetThreadCount(0);
    ASSERT_EQ(opened, 254);
    const ViewerModel& m = *theModel;
    const auto expected = ExpectedSides();
    ASSERT_EQ(m.edgeCount, static_cast<int>(expected.size()));
    EXPECT_EQ(m.boundaryEdgeCount, 4 * kCells);
    for (int i = 0; i < m.edgeCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto& [second, first, node1, node2] = expected[k];
        ASSERT_EQ(std::make_tuple(m.edgeElem2[k], m.edgeElem1[k], std::min(m.edgeNode1[k], m.edgeNode2[k]),
                                  std::max(m.edgeNode1[k], m.edgeNode2[k])),
                  std::make_tuple(second, first, node1, node2))
            << "side " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, SideOrderTest, ::testing::Values(1, 3));

}  // namespace
