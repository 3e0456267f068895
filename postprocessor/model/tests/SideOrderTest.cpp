// The sides of a large mesh (sorted on the threads) come out in the order the viewer keeps them in:
// each distinct side once, with its element and, when two elements share it, the larger of the two as
// its second; the outline first, then by second element, first element and nodes. The expected list
// is built here on its own from the elements' corners and sorted with std::sort, for
// - a 200 x 200 grid of 4-node elements (160,000 sides);
// - a fan of 20,000 triangles round one point: that point is the smaller node of 20,001 sides, and
//   20,002 sides are outline; each of the two is more than the sort takes as one small bucket.
#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "core/WorkerPool.h"
#include "postprocessor/model/tests/ModelFixture.h"

namespace {

using namespace posttest;

struct Corners {
    const char* name;
    int pointCount;
    std::vector<std::vector<int>> elements;  // 0-based corner nodes in order
};

Corners Grid(int cells) {
    const int n = cells + 1;
    Corners mesh{"Grid", n * n, {}};
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int a = j * n + i;
            mesh.elements.push_back({a, a + 1, a + n + 1, a + n});
        }
    return mesh;
}

Corners Fan(int triangles) {
    Corners mesh{"Fan", triangles + 2, {}};
    for (int i = 1; i <= triangles; ++i) mesh.elements.push_back({0, i, i + 1});
    return mesh;
}

const Corners& MeshNamed(const std::string& name) {
    static const Corners grid = Grid(200), fan = Fan(20000);
    return name == "Grid" ? grid : fan;
}

// Coordinates do not bear on the sides; each point gets a place of its own.
std::string MeshText(const Corners& mesh) {
    const auto nodes = mesh.elements.front().size();
    std::ostringstream out;
    out << "#\n# mesh\n#\n#\n#\n elementos    puntos     nodos\n"
        << mesh.elements.size() << " " << mesh.pointCount << " " << nodes << "\n     node_i   x   y\n";
    for (int p = 0; p < mesh.pointCount; ++p) out << p + 1 << " " << p % 1000 << " " << p / 1000 << "\n";
    out << "  elem_i   nodes  material\n";
    for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
        out << e + 1;
        for (const int node : mesh.elements[e]) out << " " << node + 1;
        out << " 1\n";
    }
    return out.str();
}

// (second element, first element, node 1, node 2) of every distinct side, in the order kept.
std::vector<std::tuple<int, int, int, int>> ExpectedSides(const Corners& mesh) {
    std::map<std::pair<int, int>, std::vector<int>> elements;
    for (std::size_t e = 0; e < mesh.elements.size(); ++e) {
        const std::vector<int>& corners = mesh.elements[e];
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const int p = corners[k], q = corners[(k + 1) % corners.size()];
            elements[{std::min(p, q), std::max(p, q)}].push_back(static_cast<int>(e));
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

class SideOrderTest : public ModelTest, public ::testing::WithParamInterface<std::tuple<const char*, int>> {};

TEST_P(SideOrderTest, LargeMeshKeepsEachSideOnceInTheViewersOrder) {
    const auto& [name, threads] = GetParam();
    const Corners& mesh = MeshNamed(name);
    workers::SetThreadCount(threads);
    const int opened = OpenText("mesh.dat", MeshText(mesh));
    workers::SetThreadCount(0);
    ASSERT_EQ(opened, 254);
    const ViewerModel& m = *theModel;
    const auto expected = ExpectedSides(mesh);
    ASSERT_EQ(m.edgeCount, static_cast<int>(expected.size()));
    const auto outline = std::count_if(expected.begin(), expected.end(),
                                       [](const auto& side) { return std::get<0>(side) == 0; });
    EXPECT_EQ(m.boundaryEdgeCount, outline);
    for (int i = 0; i < m.edgeCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto& [second, first, node1, node2] = expected[k];
        ASSERT_EQ(std::make_tuple(m.edgeElem2[k], m.edgeElem1[k], m.edgeNode1[k], m.edgeNode2[k]),
                  std::make_tuple(second, first, node1, node2))
            << "side " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, SideOrderTest,
                         ::testing::Combine(::testing::Values("Grid", "Fan"), ::testing::Values(1, 2, 3, 8)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "On" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
