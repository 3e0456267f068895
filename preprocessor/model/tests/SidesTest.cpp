// Loaded and convection/radiation sides: their lines as the file lists them (last node first) and
// the links to their element and nodes.
#include <gtest/gtest.h>

#include "core/ProjectLines.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;

// The text is laid out in the exact column widths of WriteLoaded, since the last check compares it
// character by character.
TEST(Sides, LoadedBlockReadsInReverseAndWritesBackTheSameLines) {
    const std::string block =
        "    4    9    8    7\n"
        "     1.000    10.000\n"
        "     2.000    20.000\n"
        "     3.000    30.000\n";
    CProjectLines file;
    file.SetText(block);
    CSide side;
    // The counter moves on by one for each line read: the heading and three value lines take it
    // from 10 to 14.
    int counter = 10;
    ASSERT_TRUE(side.ReadLoaded(file, 5, counter));
    EXPECT_EQ(counter, 14);
    EXPECT_EQ(side.m_nNumber, 5);
    EXPECT_EQ(side.m_nElementNumber, 4);
    // The heading is the element and then the nodes 9, 8, 7, stored back to front. The value pairs
    // turn round in the same way, but within a pair the flux stays before the temperature.
    EXPECT_EQ(side.m_nNodeNumbers, (std::array<int, 3>{7, 8, 9}));
    // Node 3 (number 9) has flux 1 and external temperature 10, node 2 (8) 2 and 20, node 1 (7) 3 and 30.
    EXPECT_EQ(side.m_dValues, (std::array<double, 6>{3, 30, 2, 20, 1, 10}));
    EXPECT_TRUE(side.m_bLinksPending);
    std::string out;
    side.WriteLoaded(out);
    EXPECT_EQ(out, block);
}

TEST(Sides, TwoNodeLoadedSideTakesThreeLines) {
    CProjectLines file;
    // Three numbers in the heading mean two nodes, so two value lines follow and the fourth line
    // must be left for the next reader. The unused third place stays 0 in the nodes and in the
    // values.
    file.SetText("   12    5    6\n 1 2\n 3 4\nnext\n");
    CSide side;
    int counter = 0;
    ASSERT_TRUE(side.ReadLoaded(file, 1, counter));
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(side.NodeCount(), 2);
    EXPECT_EQ(side.m_nNodeNumbers, (std::array<int, 3>{6, 5, 0}));
    EXPECT_EQ(side.m_dValues, (std::array<double, 6>{3, 4, 1, 2, 0, 0}));
    EXPECT_EQ(file.NextLine(), "next");
}

TEST(Sides, ConvectionLineIsATwoNodeSideReversed) {
    CProjectLines file;
    file.SetText("12 5 6\n");
    CSide side;
    int counter = 7;
    ASSERT_TRUE(side.ReadConvection(file, 3, counter));
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(side.m_bConvection, 1);
    EXPECT_EQ(side.m_nElementNumber, 12);
    EXPECT_EQ(side.m_nNodeNumbers, (std::array<int, 3>{6, 5, 0}));
    std::string out;
    side.WriteConvection(out);
    // The element takes five columns and each node four, unlike the heading of a loaded side,
    // where each number takes five.
    EXPECT_EQ(out, "   12   5   6\n");
}

TEST(Sides, RefusedLines) {
    // The last text names three nodes but brings one value line, so the file ends two lines short.
    for (const char* text : {"0 5 6\n", "12 0 6\n", "12 5 0\n", "", "12 5 6 7\n 1 2\n"}) {
        CProjectLines file;
        file.SetText(text);
        CSide side;
        int counter = 0;
        EXPECT_FALSE(side.ReadLoaded(file, 1, counter)) << text;
    }
}

TEST(Sides, BuiltFromAnElementSideByTheSideTable) {
    COndriselDoc doc;
    CMeshElement* tri3 = Enter(doc, kElemTri3, {{0, 0}, {1, 0}, {0, 1}});
    CMeshElement* qu8 = Enter(doc, kElemQu8, {{2, 0}, {4, 0}, {4, 2}, {2, 2}});
    const CSide third(tri3, 3);
    // The last side of the triangle closes the outline, from node 3 back to node 1; without a
    // middle node the third place stays null.
    EXPECT_EQ(third.m_pNodes[0], tri3->GetNode(3));
    EXPECT_EQ(third.m_pNodes[1], tri3->GetNode(1));
    EXPECT_EQ(third.m_pNodes[2], nullptr);
    EXPECT_EQ(third.m_nElementNumber, 1);
    EXPECT_EQ(third.m_bConvection, 0);
    // A triangle has no side 4: the constructor then leaves every node null and every number 0.
    const CSide none(tri3, 4);
    EXPECT_EQ(none.m_pNodes, (std::array<CNode*, 3>{}));
    EXPECT_EQ(none.m_nNodeNumbers, (std::array<int, 3>{}));
    const CSide fourth(qu8, 4);
    // Side k of this element takes nodes 2k - 1, 2k and 2k + 1, so side 4 takes 7 and 8 and wraps
    // round from 9 to 1.
    EXPECT_EQ(fourth.m_pNodes, (std::array<CNode*, 3>{qu8->GetNode(7), qu8->GetNode(8), qu8->GetNode(1)}));
    EXPECT_TRUE(fourth.SameNodes(CSide(qu8, 4)));
    EXPECT_FALSE(fourth.SameNodes(CSide(qu8, 3)));
}

TEST(Sides, TwoNodeSideResolvesWithItsOwnTwoNodes) {
    COndriselDoc doc;
    Enter(doc, kElemQu4, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    CProjectLines file;
    // Both sides lie in one text and the second read goes on where the first stopped, so the order
    // of the two reads matters.
    file.SetText("    1    3    2\n 1 2\n 3 4\n    1    2    4\n 1 2\n 3 4\n");
    CSide side;
    int counter = 0;
    ASSERT_TRUE(side.ReadLoaded(file, 1, counter));
    ASSERT_TRUE(side.ResolveLinks(doc.m_Nodes, doc.m_Elements));
    EXPECT_FALSE(side.m_bLinksPending);
    // The heading's nodes 3 and 2 are stored as 2 and 3, the ends of the element's second side.
    EXPECT_EQ(side.m_nSideIndex, 2);
    EXPECT_EQ(side.m_pElement, doc.m_Elements.front().get());
    EXPECT_FALSE(side.ResolveLinks(doc.m_Nodes, doc.m_Elements));  // nothing pending any more
    // Nodes 4 and 2 are a diagonal, not a side.
    CSide diagonal;
    ASSERT_TRUE(diagonal.ReadLoaded(file, 2, counter));
    // The element and both nodes exist, but no side joins them, so the call fails and the links
    // stay pending.
    EXPECT_FALSE(diagonal.ResolveLinks(doc.m_Nodes, doc.m_Elements));
    EXPECT_TRUE(diagonal.m_bLinksPending);
}

}  // namespace
