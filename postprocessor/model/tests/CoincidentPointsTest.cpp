// Points of distinct nodes at one place are reported once, naming the first place in the order of x,
// then y, and its two lowest point numbers, whatever the thread count. The expected pairs are worked
// out by hand from how each file is made:
// - a 130 x 130 grid, point j * 130 + i + 1 at (i, j), with three more points: 16901 at (100, 5),
//   16902 and 16903 at (3, 120). The place of least x is (3, 120), held by 120 * 130 + 3 + 1 = 15604
//   and the two extra points: "15604 y 16902". The grid spans many blocks of the check;
// - 20,000 points on the line x = 5, point j + 1 at y = j, with 20001 at y = 7 and 20002 at y = 3,
//   all in one bucket of the check: (5, 3) comes first, "4 y 20002";
// - x = -0 and x = 0 are one place: "1 y 3";
// - the same grid without the extra points: nothing to report.
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/WorkerPool.h"
#include "postprocessor/model/tests/ModelFixture.h"

namespace {

using namespace posttest;

struct Point {
    std::string x, y;
};

std::string MeshOf(const std::vector<Point>& points) {
    std::ostringstream out;
    out << "#\n# points\n#\n#\n#\n elementos    puntos     nodos\n 1 " << points.size() << " 3\n puntos\n";
    for (std::size_t k = 0; k < points.size(); ++k)
        out << k + 1 << " " << points[k].x << " " << points[k].y << "\n";
    out << " elementos\n1 1 2 3 1\n";
    return out.str();
}

std::vector<Point> Grid(bool withExtras) {
    std::vector<Point> points;
    for (int j = 0; j < 130; ++j)
        for (int i = 0; i < 130; ++i) points.push_back({std::to_string(i), std::to_string(j)});
    if (withExtras)
        points.insert(points.end(), {{"100", "5"}, {"3", "120"}, {"3.0", "120.000"}});
    return points;
}

std::vector<Point> Line() {
    std::vector<Point> points;
    for (int j = 0; j < 20000; ++j) points.push_back({"5", std::to_string(j)});
    points.insert(points.end(), {{"5", "7"}, {"5", "3"}});
    return points;
}

struct PlaceCase {
    const char* name;
    std::vector<Point> (*points)();
    const char* pair;  // "" for none
};

const PlaceCase kCases[] = {
    {"Grid", [] { return Grid(true); }, "15604 y 16902"},
    {"Line", Line, "4 y 20002"},
    {"SignedZero",
     [] {
         return std::vector<Point>{{"-0.0", "1"}, {"2", "0"}, {"0.000", "1"}};
     },
     "1 y 3"},
    {"None", [] { return Grid(false); }, ""},
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class CoincidentPointsTest : public ModelTest,
                             public ::testing::WithParamInterface<std::tuple<PlaceCase, int>> {};

TEST_P(CoincidentPointsTest, FirstPlaceAndItsLowestNumbersAreNamed) {
    const auto& [c, threads] = GetParam();
    workers::SetThreadCount(threads);
    const int opened = OpenText("m.dat", MeshOf(c.points()));
    workers::SetThreadCount(0);
    EXPECT_EQ(opened, 254);
    const std::string pair = c.pair;
    EXPECT_EQ(
        Messages(),
        NamingFile(pair.empty() ? std::vector<std::string>{}
                                : std::vector<std::string>{"Puntos coincidentes puntos nº " + pair + "."},
                   folder / "m.dat"));
}

INSTANTIATE_TEST_SUITE_P(Threads, CoincidentPointsTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 2, 3, 8)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "On" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
