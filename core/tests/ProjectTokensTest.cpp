// The one reading of a project file's tokens and numbers that both readers share.
#include <gtest/gtest.h>

#include <string>

#include "core/Element.h"
#include "core/ProjectTokens.h"

namespace {

struct TokenCase {
    const char* line;
    int count;
    bool firstIsInteger;
    bool firstIsReal;
};

TEST(ProjectTokens, ACharacterGluedToANumberMakesItNoNumber) {
    const TokenCase cases[] = {
        {"    7x    1", 2, false, false},
        {"0.5;", 1, false, false},
        {"2e", 1, false, false},
        {"12abc", 1, false, false},
        {"7", 1, true, true},
        {"-3,4", 2, true, true},
        {"0.5\r", 1, false, true},
        {"1.5E-3\t2", 2, false, true},
        {"+", 1, false, false},
        {"", 0, false, true},  // a missing token reads 0; its record is judged by its count
    };
    for (const TokenCase& c : cases) {
        const CProjectTokens tokens(c.line);
        double value = 0.0;
        EXPECT_EQ(tokens.Count(), c.count) << c.line;
        EXPECT_EQ(tokens.IsInteger(1), c.firstIsInteger) << c.line;
        EXPECT_EQ(tokens.Real(1, value), c.firstIsReal) << c.line;
    }
}

TEST(ProjectTokens, TokensPastTheKeptOnesAreCounted) {
    std::string line;
    for (int n = 0; n < CProjectTokens::kMaxTokens + 3; ++n) line += " 1";
    const CProjectTokens tokens(line);
    EXPECT_EQ(tokens.Count(), CProjectTokens::kMaxTokens + 3);
    EXPECT_TRUE(tokens.Token(CProjectTokens::kMaxTokens + 1).empty());
}

TEST(ProjectTokens, TooLargeIsToldFromNoNumber) {
    const CProjectTokens tokens("1e200 1e400 x -1e101 1e100");
    double value = 0.0;
    EXPECT_TRUE(tokens.TooLarge(1));
    EXPECT_TRUE(tokens.TooLarge(2));
    EXPECT_FALSE(tokens.TooLarge(3));
    EXPECT_TRUE(tokens.TooLarge(4));
    EXPECT_TRUE(tokens.Real(5, value));
    EXPECT_EQ(value, 1e100);
}

TEST(ProjectTokens, ElementLinesByTheirNodeCount) {
    struct Case {
        const char* line;
        int type;
        int nodes;
    };
    const Case cases[] = {
        {"1 1 1 2 3", kElemTri3, 3},
        {"    5    2    4    5   10   11    7   12", kElemTri6, 6},
        {"1 1 1 2 3 4 0 0", kElemQu4, 4},  // zeros may pad a line
        {"1 1 1 2 3 4 5", 0, 0},           // five nodes: no element type
        {"1 1 1 2 0 3", 0, 0},             // a node after a 0
        {"1 1 0 2 3", 0, 0},               // the first node 0
        {"7x 1 5 6 10", 0, 0},             // a character glued to the number
        {"1 1 1 2 3.0", 0, 0},             // a real where a node is
        {"1 1", 0, 0},
    };
    for (const Case& c : cases) {
        int values[CProjectTokens::kMaxTokens + 1];
        int nodes = -1;
        EXPECT_EQ(core::ReadElementLine(c.line, values, nodes), c.type) << c.line;
        EXPECT_EQ(nodes, c.nodes) << c.line;
    }
    // More tokens than any line holds, zeros after the nodes all the same.
    std::string padded = "1 1 1 2 3";
    for (int n = 0; n < CProjectTokens::kMaxTokens; ++n) padded += " 0";
    int values[CProjectTokens::kMaxTokens + 1];
    int nodes = 0;
    EXPECT_EQ(core::ReadElementLine(padded, values, nodes), 0);
}

}  // namespace
