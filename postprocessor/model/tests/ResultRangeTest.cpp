// A component's range over values in many blocks (taken on the threads) is the one a single pass
// gives: the largest and the smallest value whatever block holds them, only the first count values
// counted, and of 0 and -0, which compare equal, the one met first. The expected values are set
// where the component is made.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "core/WorkerPool.h"
#include "postprocessor/model/ResultModel.h"

namespace {

constexpr int kValues = 200000;  // a few blocks of the range

struct RangeCase {
    const char* name;
    void (*fill)(std::vector<float>& values, int& count);
    float max, min;
    bool maxNegative, minNegative;  // sign bits, for the zeros
};

const RangeCase kCases[] = {
    {"ExtremesInLaterBlocks",
     [](std::vector<float>& v, int&) {
         for (int i = 0; i < kValues; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(i % 1000);
         v[kValues - 1] = 5000.0f;
         v[131000] = -7.5f;
     },
     5000.0f, -7.5f, false, true},
    {"ValuesBeyondTheCountLeftOut",
     [](std::vector<float>& v, int& count) {
         count = kValues - 10;
         v[kValues - 5] = 1e30f;
         v[kValues - 11] = -2.0f;
     },
     0.0f, -2.0f, false, true},
    {"NegativeZeroMetFirst", [](std::vector<float>& v, int&) { v[0] = -0.0f; }, 0.0f, 0.0f, true, true},
    {"NegativeZeroInALaterBlock", [](std::vector<float>& v, int&) { v[150000] = -0.0f; }, 0.0f, 0.0f, false,
     false},
};

void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class ResultRangeTest : public ::testing::TestWithParam<std::tuple<RangeCase, int>> {};

TEST_P(ResultRangeTest, RangeIsThatOfOnePass) {
    const auto& [c, threads] = GetParam();
    ResultComponent component;
    component.values.assign(kValues, 0.0f);
    component.count = kValues;
    c.fill(component.values, component.count);
    workers::SetThreadCount(threads);
    component.UpdateRange();
    workers::SetThreadCount(0);
    EXPECT_EQ(component.max, c.max);
    EXPECT_EQ(component.min, c.min);
    EXPECT_EQ(std::signbit(component.max), c.maxNegative);
    EXPECT_EQ(std::signbit(component.min), c.minNegative);
}

INSTANTIATE_TEST_SUITE_P(Threads, ResultRangeTest,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 2, 3, 8)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "On" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
