// The box index against the plain answer, every box tested: random boxes of mixed sizes (most small,
// a few spread over many cells, some without finite bounds, some flat), queried by random rectangles
// from a point to the whole plane.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/draw/BoxIndex.h"

namespace {

std::vector<int> EveryMeetingBox(const std::vector<CBoxIndex::Box>& boxes, double x0, double y0, double x1,
                                 double y1) {
    std::vector<int> numbers;
    for (size_t n = 0; n < boxes.size(); ++n) {
        const CBoxIndex::Box& b = boxes[n];
        const bool finite =
            std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax);
        if (!finite || (std::max(b.xmin, b.xmax) >= x0 && std::min(b.xmin, b.xmax) <= x1 &&
                        std::max(b.ymin, b.ymax) >= y0 && std::min(b.ymin, b.ymax) <= y1))
            numbers.push_back(static_cast<int>(n));
    }
    return numbers;
}

TEST(BoxIndexTest, AnswersTheBoxesThatMeetTheRectangleInAscendingNumber) {
    std::mt19937 random(81);
    std::uniform_real_distribution<double> place(-50.0, 150.0), small(0.0, 2.0), large(0.0, 80.0);
    std::vector<CBoxIndex::Box> boxes;
    for (int n = 0; n < 3000; ++n) {
        const double x = place(random), y = place(random);
        const double w = n % 50 == 0 ? large(random) : small(random);
        const double h = n % 7 == 0 ? 0.0 : (n % 50 == 0 ? large(random) : small(random));
        if (n % 3 == 0)
            boxes.push_back({x + w, y + h, x, y});  // corners given the other way round
        else
            boxes.push_back({x, y, x + w, y + h});
    }
    boxes[17] = {std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0, 1.0};
    boxes[18] = {0.0, -std::numeric_limits<double>::infinity(), 1.0, 1.0};
    CBoxIndex index;
    index.Build(boxes);
    ASSERT_EQ(index.Size(), 3000);
    for (int q = 0; q < 400; ++q) {
        double x0 = place(random), y0 = place(random);
        const double span = q % 4 == 0 ? 0.0 : (q % 4 == 1 ? small(random) : (q % 4 == 2 ? 20.0 : 300.0));
        double x1 = x0 + span, y1 = y0 + span * 0.7;
        if (q % 5 == 0)
            std::swap(x0, x1);
        std::vector<int> found;
        index.Query(x0, y0, x1, y1, found);
        EXPECT_EQ(found, EveryMeetingBox(boxes, std::min(x0, x1), y0, std::max(x0, x1), y1)) << q;
    }
    std::vector<int> all;
    index.Query(0.0, 0.0, std::numeric_limits<double>::infinity(), 1.0, all);
    EXPECT_EQ(all.size(), boxes.size());
}

// Boxes added one by one after the build (more than the index reads on every query before it builds
// again) are found as if they had been there from the start.
TEST(BoxIndexTest, AddedBoxesAreFoundLikeTheOthers) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> place(0.0, 100.0), size(0.0, 3.0);
    std::vector<CBoxIndex::Box> boxes;
    for (int n = 0; n < 1000; ++n) {
        const double x = place(random), y = place(random);
        boxes.push_back({x, y, x + size(random), y + size(random)});
    }
    CBoxIndex index;
    index.Build(std::vector<CBoxIndex::Box>(boxes.begin(), boxes.begin() + 400));
    for (size_t n = 400; n < boxes.size(); ++n) {
        index.Append(boxes[n]);
        if (n % 97 != 0)
            continue;
        const double x = place(random), y = place(random);
        std::vector<int> found;
        index.Query(x, y, x + 10.0, y + 10.0, found);
        const std::vector<CBoxIndex::Box> sofar(boxes.begin(),
                                                boxes.begin() + static_cast<std::ptrdiff_t>(n) + 1);
        EXPECT_EQ(found, EveryMeetingBox(sofar, x, y, x + 10.0, y + 10.0)) << n;
    }
    EXPECT_EQ(index.Size(), 1000);
}

TEST(BoxIndexTest, PointsOnALineAndAnEmptyIndex) {
    // Every box on one vertical line: a bound without extent still bins.
    std::vector<CBoxIndex::Box> points;
    for (int n = 0; n < 100; ++n) points.push_back({5.0, double(n), 5.0, double(n)});
    CBoxIndex index;
    index.Build(points);
    std::vector<int> found;
    index.Query(4.0, 10.0, 6.0, 12.0, found);
    EXPECT_EQ(found, (std::vector<int>{10, 11, 12}));
    CBoxIndex empty;
    empty.Build({});
    found.clear();
    empty.Query(0.0, 0.0, 1.0, 1.0, found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
