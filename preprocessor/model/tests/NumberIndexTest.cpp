// The lookup by number answers as a search of the list from its head (first wins) or a walk that
// lets later objects replace earlier ones (last wins), whether the numbers lie close together or
// far apart. The expected object is found by walking the list itself.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "preprocessor/model/ModelLists.h"
#include "preprocessor/model/Node.h"

namespace {

using Index = CNumberIndex<CNode>;

NodeList NodesNumbered(const std::vector<int>& numbers) {
    NodeList nodes;
    for (int number : numbers) {
        auto node = std::make_unique<CNode>();
        node->m_nNumber = number;
        nodes.push_back(std::move(node));
    }
    return nodes;
}

CNode* Walk(const NodeList& nodes, int number, Index::Repeat repeat) {
    CNode* found = nullptr;
    for (const auto& node : nodes) {
        if (node->m_nNumber != number)
            continue;
        found = node.get();
        if (repeat == Index::Repeat::FirstWins)
            break;
    }
    return found;
}

struct NumbersCase {
    const char* name;
    std::vector<int> numbers;
};

const NumbersCase kCases[] = {
    {"Empty", {}},
    {"OneToFive", {5, 4, 3, 2, 1}},
    {"Repeats", {3, 1, 3, 2, 1, 3}},
    {"ZeroAndNegative", {0, -2, 1, 0, -2, 4}},
    {"Gap", {1, 2, 90, 3}},
    {"FarApart", {7, 100000, -100000, 7, 12}},
    {"Extremes", {INT_MAX, INT_MIN, 0, INT_MAX, 1}},
};

class NumberIndex : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(NumberIndex, FindsWhatAWalkOfTheListFinds) {
    const NodeList nodes = NodesNumbered(GetParam().numbers);
    std::vector<int> asked = {INT_MIN, INT_MIN + 1, -100001, -100000, -3,     -2,          -1,     0,
                              1,       2,           3,       4,       5,      6,           7,      12,
                              89,      90,          91,      99999,   100000, INT_MAX - 1, INT_MAX};
    for (const Index::Repeat repeat : {Index::Repeat::FirstWins, Index::Repeat::LastWins}) {
        const Index index(nodes, repeat);
        for (int number : asked)
            EXPECT_EQ(index.Find(number), Walk(nodes, number, repeat))
                << "number " << number << (repeat == Index::Repeat::FirstWins ? " first" : " last")
                << " wins";
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, NumberIndex, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
