// The walk of the coefficient-matrix dialogs without their widgets.
//
// Where the expected numbers come from: a walk visits n^2 coefficients at each of g Gauss points,
// one press to reach each and one per explanation (t = 6 for triangles: Bi, D, Bj, J, W, Kij;
// t = 7 for quadrilaterals, which add the second W), then one press for the viewer, one for the
// closing look and one to close: g n^2 (t + 1) + 3, that is TRI3 1*9*7+3 = 66, TRI6 3*36*7+3 = 759,
// QU4 4*16*8+3 = 515, QU8 9*64*8+3 = 4611, QU9 9*81*8+3 = 5835. The Gauss grids are the list orders
// of the dialogs: QU4 (1,1), (2,1), (2,2), (1,2); QU8 and QU9 with p running fastest.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "teaching/element/CoefficientWalk.h"

namespace {

using Grid = std::vector<std::array<int, 2>>;
using Terms = std::vector<CoefficientTerm>;

// The order is part of the expectation: the walk opens one entry per press in this sequence, and
// the order test compares its log with it. Six entries make a coefficient cost seven presses, one
// to reach it and six to explain it.
const Terms kTriangleTerms = {CoefficientTerm::Bi, CoefficientTerm::D, CoefficientTerm::Bj,
                              CoefficientTerm::J,  CoefficientTerm::W, CoefficientTerm::Kij};
// W2 sits between W and Kij, so the product is still explained last. Seven entries make eight
// presses per coefficient.
const Terms kQuadTerms = {CoefficientTerm::Bi, CoefficientTerm::D,  CoefficientTerm::Bj, CoefficientTerm::J,
                          CoefficientTerm::W,  CoefficientTerm::W2, CoefficientTerm::Kij};
// An entry is the pair (p, q) that the walk reports through GaussP and GaussQ. Triangles number
// their points by one index, so q stays 0. A grid of one entry is also what makes the walk show
// the single-point tip.
const Grid kTri3Grid = {{1, 0}};
const Grid kTri6Grid = {{1, 0}, {2, 0}, {3, 0}};
// Point k of the walk is entry k - 1 here, so reordering entries renumbers the points. The third
// entry is (2, 2) and the fourth (1, 2), which runs round the square and not row by row.
const Grid kQu4Grid = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
// Shared by the QU8 and QU9 cases. The pair (p, q) is point 3(q - 1) + p, for example (2, 3) is
// point 8.
const Grid kQu9Grid = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}, {3, 3}};

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a term is added. The "?" covers a value that matches no case.
const char* TermName(CoefficientTerm term) {
    switch (term) {
        case CoefficientTerm::Bi:
            return "Bi";
        case CoefficientTerm::Bj:
            return "Bj";
        case CoefficientTerm::D:
            return "D";
        case CoefficientTerm::Alpha:
            return "a";
        case CoefficientTerm::J:
            return "J";
        case CoefficientTerm::W:
            return "W";
        case CoefficientTerm::W2:
            return "W2";
        case CoefficientTerm::Kij:
            return "Kij";
    }
    return "?";
}

// Logs what the walk opens, and where it stood when it opened it.
class LogHost : public CoefficientWalkHost {
public:
    // The host keeps a reference, so the walk has to outlive it. The tests declare the walk first,
    // which destroys it last.
    explicit LogHost(const CoefficientWalk& walk) : m_walk(walk) {}
    void ShowSinglePointTip() override { log.push_back("tip"); }
    // These checks run inside PressOk, at the moment the walk asks for the term, so they catch a
    // bad state that a later step might have hidden from a check made after the press.
    void OpenTerm(CoefficientTerm term) override {
        ++terms;
        EXPECT_TRUE(m_walk.TermsEnabled()) << "a term opened without a coefficient or a Gauss point";
        EXPECT_GE(m_walk.GaussPoint(), 1);
        EXPECT_LE(m_walk.GaussPoint(), m_walk.GaussCount());
        // The cap bounds the log on long walks: QU9 opens 9 * 81 * 7 = 5103 terms. The counter
        // above has no cap, so the totals stay exact.
        if (log.size() < 400) {
            log.push_back(TermName(term));
        }
    }
    void OpenTotal() override {
        ++totals;
        // Logged without the cap, so the last entry of the log is still "total" when the terms
        // have already filled it.
        log.push_back("total");
    }
    std::vector<std::string> log;
    int terms = 0;
    int totals = 0;

private:
    const CoefficientWalk& m_walk;
};

// The grid and the term list are held by address, so they must be objects that live as long as the
// program, as the constants above do. The press count includes the final press that closes.
struct WalkCase {
    const char* name;
    int nodes;
    const Grid* grid;
    const Terms* terms;
    int presses;
};

class CoefficientWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CoefficientWalkTest, ExampleWalkTakesItsPressesAndEndsWithViewerLookAndClose) {
    const WalkCase& c = GetParam();
    CoefficientWalk walk(c.nodes, *c.grid, *c.terms, true);
    LogHost host(walk);
    std::vector<CoefficientWalk::OkResult> results;
    int presses = 0;
    // The bound turns a walk that does not close into a failed press count instead of an endless
    // test. The longest expected walk takes 5835 presses.
    while (presses < 100000) {
        ++presses;
        results.push_back(walk.PressOk(host));
        if (results.back() == CoefficientWalk::OkResult::Close) {
            break;
        }
    }
    EXPECT_EQ(presses, c.presses);
    const int g = static_cast<int>(c.grid->size());
    // The presses that move to a coefficient open nothing and are not counted here. For TRI3 this
    // is 1 * 9 * 6 = 54 of the 66 presses; the other 12 are nine moves and the three at the end.
    EXPECT_EQ(host.terms, g * c.nodes * c.nodes * static_cast<int>(c.terms->size()));
    EXPECT_EQ(host.totals, 1);
    // This must stop the test when it fails: the sizes are unsigned, so the subtractions below
    // would wrap on a shorter list.
    ASSERT_GE(results.size(), 3u);
    EXPECT_EQ(results[results.size() - 2], CoefficientWalk::OkResult::ClosingLook);
    // The press that opens the viewer still reports Stepped, so the three last results are
    // Stepped, ClosingLook and Close.
    EXPECT_EQ(results[results.size() - 3], CoefficientWalk::OkResult::Stepped);
    EXPECT_EQ(host.log.back(), "total");
    EXPECT_TRUE(walk.AllCoefficientsDone());
    // After the walk nothing is current: no term can ask for a point past the element's last.
    EXPECT_FALSE(walk.TermsEnabled());
    EXPECT_EQ(walk.GaussPoint(), g);
}

TEST_P(CoefficientWalkTest, GaussPointsOutsideTheElementAreRefused) {
    const WalkCase& c = GetParam();
    CoefficientWalk walk(c.nodes, *c.grid, *c.terms, false);
    const int g = static_cast<int>(c.grid->size());
    for (int k = 1; k <= g; ++k) {
        EXPECT_TRUE(walk.SelectGaussPoint(k));
        EXPECT_EQ(walk.GaussPoint(), k);
        // Points count from 1 and the vector from 0: point 3 of QU4 is read from entry 2, the pair
        // (2, 2).
        EXPECT_EQ(walk.GaussP(), (*c.grid)[k - 1][0]);
        EXPECT_EQ(walk.GaussQ(), (*c.grid)[k - 1][1]);
    }
    // With a coefficient chosen the terms are enabled, so the loop below can show that a refusal
    // leaves them so. The loop above has left point g current.
    walk.PickCell(1, 1);
    for (const int k : {0, -1, g + 1, 999}) {
        EXPECT_FALSE(walk.SelectGaussPoint(k)) << k;
        EXPECT_EQ(walk.GaussPoint(), g) << "a refused point changes nothing";
        EXPECT_TRUE(walk.TermsEnabled());
    }
}

// The name becomes the end of the test's name, so it must be unique and hold no spaces. QU8 has
// eight nodes but takes the nine-point grid: 9 * 64 * 8 + 3 = 4611.
INSTANTIATE_TEST_SUITE_P(Types, CoefficientWalkTest,
                         ::testing::Values(WalkCase{"Tri3", 3, &kTri3Grid, &kTriangleTerms, 66},
                                           WalkCase{"Tri6", 6, &kTri6Grid, &kTriangleTerms, 759},
                                           WalkCase{"Qu4", 4, &kQu4Grid, &kQuadTerms, 515},
                                           WalkCase{"Qu8", 8, &kQu9Grid, &kQuadTerms, 4611},
                                           WalkCase{"Qu9", 9, &kQu9Grid, &kQuadTerms, 5835}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoefficientWalkOrderTest, TriangleWalkOpensTipThenExplanationsPerCoefficientRowByRow) {
    CoefficientWalk walk(3, kTri3Grid, kTriangleTerms, true);
    LogHost host(walk);
    // The first press shows the tip and selects K11 but explains nothing yet, so K11 takes seven
    // presses in all.
    walk.PressOk(host);
    ASSERT_EQ(host.log, std::vector<std::string>{"tip"});
    EXPECT_EQ(walk.nSelI, 1);
    EXPECT_EQ(walk.nSelJ, 1);
    EXPECT_TRUE(walk.TermsEnabled());
    for (int k = 0; k < 6; ++k) {
        walk.PressOk(host);
    }
    EXPECT_EQ(host.log, (std::vector<std::string>{"tip", "Bi", "D", "Bj", "J", "W", "Kij"}));
    // The seventh press moves on to K12, which also marks K21.
    walk.PressOk(host);
    EXPECT_EQ(walk.nSelI, 1);
    EXPECT_EQ(walk.nSelJ, 2);
    EXPECT_TRUE(walk.IsDone(2, 1));
    EXPECT_FALSE(walk.IsDone(3, 1));
    EXPECT_EQ(host.log.size(), 7u) << "a move opens nothing";
}

TEST(CoefficientWalkOrderTest, TipOnlyForASinglePointAndOnlyOnce) {
    CoefficientWalk several(6, kTri6Grid, kTriangleTerms, true);
    LogHost host(several);
    // Twenty presses are two whole coefficients of seven and six presses of the third, so a tip
    // repeated at each coefficient would be counted.
    for (int k = 0; k < 20; ++k) {
        several.PressOk(host);
    }
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "tip"), 0);
    CoefficientWalk single(3, kTri3Grid, kTriangleTerms, true);
    LogHost singleHost(single);
    for (int k = 0; k < 20; ++k) {
        single.PressOk(singleHost);
    }
    EXPECT_EQ(std::count(singleHost.log.begin(), singleHost.log.end(), "tip"), 1);
}

TEST(CoefficientWalkOrderTest, QuadrilateralWalkFollowsTheListOrderOfGaussPoints) {
    CoefficientWalk walk(4, kQu4Grid, kQuadTerms, true);
    LogHost host(walk);
    std::vector<std::array<int, 3>> points;  // (k, p, q) at each coefficient K11
    for (int press = 0; press < 600 && !walk.StepsDone(); ++press) {
        walk.PressOk(host);
        // K11 stays current during its seven explanations, with a sub-step above 0. Asking for
        // sub-step 0 records the arriving press alone, so one entry is kept per Gauss point.
        if (walk.nSelI == 1 && walk.nSelJ == 1 && walk.nSubStep == 0) {
            points.push_back({walk.StepGauss(), walk.GaussP(), walk.GaussQ()});
        }
    }
    EXPECT_EQ(points, (std::vector<std::array<int, 3>>{{1, 1, 1}, {2, 2, 1}, {3, 2, 2}, {4, 1, 2}}));
}

TEST(CoefficientWalkOrderTest, AutoEndsTheWalkWithTwoMorePresses) {
    CoefficientWalk walk(3, kTri3Grid, kTriangleTerms, true);
    LogHost host(walk);
    // One press selects K11, then marking everything done skips the remaining steps. The viewer is
    // skipped too, hence no total is opened.
    walk.PressOk(host);
    walk.MarkAll();
    EXPECT_EQ(walk.PressOk(host), CoefficientWalk::OkResult::ClosingLook);
    EXPECT_EQ(walk.PressOk(host), CoefficientWalk::OkResult::Close);
    EXPECT_EQ(host.totals, 0);
}

TEST(CoefficientWalkExerciseTest, PicksNodesCellsAndNothing) {
    CoefficientWalk walk(3, kTri3Grid, kTriangleTerms, false);
    LogHost host(walk);
    EXPECT_EQ(walk.PressOk(host), CoefficientWalk::OkResult::Unfinished);
    EXPECT_EQ(walk.ShownNode(), 0);

    // The first node picked gives the row and waits; the second gives the column and completes the
    // coefficient. The shown node follows the latest pick, 2 and then 3.
    walk.PickNode(2);
    EXPECT_TRUE(walk.RowPending());
    EXPECT_FALSE(walk.TermsEnabled());
    EXPECT_EQ(walk.ShownNode(), 2);
    walk.PickNode(3);
    EXPECT_EQ(walk.nSelI, 2);
    EXPECT_EQ(walk.nSelJ, 3);
    EXPECT_TRUE(walk.IsDone(2, 3));
    EXPECT_TRUE(walk.IsDone(3, 2));
    EXPECT_TRUE(walk.TermsEnabled());
    EXPECT_EQ(walk.ShownNode(), 3);

    // PickCell returns whether the selection changed, so both a repeated cell and one outside the
    // matrix give false.
    EXPECT_FALSE(walk.PickCell(2, 3)) << "the current cell again changes nothing";
    EXPECT_FALSE(walk.PickCell(4, 1)) << "outside the grid";
    EXPECT_TRUE(walk.PickCell(3, 1));
    EXPECT_EQ(walk.nSelI, 3);
    EXPECT_EQ(walk.nSelJ, 1);
    EXPECT_TRUE(walk.IsDone(1, 3));

    EXPECT_TRUE(walk.ClearSelection());
    EXPECT_FALSE(walk.ClearSelection());
    EXPECT_FALSE(walk.TermsEnabled());
    EXPECT_EQ(walk.PressOk(host), CoefficientWalk::OkResult::Unfinished);

    walk.MarkAll();
    // Exercise mode closes on the first OK once everything is done, with no closing look before it
    // as in example mode.
    EXPECT_EQ(walk.PressOk(host), CoefficientWalk::OkResult::Close);
    EXPECT_TRUE(host.log.empty()) << "exercise mode opens nothing on OK";
    EXPECT_FALSE(walk.NextSubStep(host));
}

TEST(CoefficientWalkExerciseTest, CoefficientsMarkedAtTheStartNeedNoVisit) {
    // The convection dialog starts with the pairs off its sides done: here only (1,1), (1,2), (2,2).
    CoefficientWalk walk(3, kTri3Grid, kTriangleTerms, false);
    // This marks column 3 alone. The last expectation also needs (3,1) and (3,2) to count as done,
    // which they do as mirrors of (1,3) and (2,3).
    for (int i = 1; i <= 3; ++i) {
        walk.MarkDone(i, 3);
    }
    walk.PickCell(1, 1);
    walk.PickCell(2, 2);
    EXPECT_FALSE(walk.AllCoefficientsDone());
    walk.PickCell(2, 1);
    EXPECT_TRUE(walk.AllCoefficientsDone());
}

}  // namespace

namespace {

TEST(CoefficientWalkCaptionTest, DisabledButtonsShowTheLetters) {
    CoefficientWalk walk(3, kTri3Grid, kTriangleTerms, false);
    // The first text of a caption is the lower one and the second the upper one. With no
    // coefficient chosen they show the letters i and j, and the weights stay blank because there
    // is no index to name.
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::Kij, false), (TermCaption{"i,j", ""}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::Bi, false), (TermCaption{"i", "T"}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::Bj, false), (TermCaption{"j", ""}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::W, false), (TermCaption{"", ""}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::D, false), (TermCaption{"", ""}));
}

TEST(CoefficientWalkCaptionTest, TriangleWithOnePointNamesNoPoint) {
    CoefficientWalk walk(3, kTri3Grid, kTriangleTerms, false);
    walk.PickCell(1, 2);
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::Kij, false), (TermCaption{"12", ""}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::Bi, false), (TermCaption{"1", "T"}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::Bj, false), (TermCaption{"2", ""}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::W, false), (TermCaption{"1", ""}));
    // The last argument is false for triangles, whose points have one index, so the second weight
    // has nothing to show.
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::W2, false), (TermCaption{"", ""}));
}

TEST(CoefficientWalkCaptionTest, SixNodeTriangleNamesItsPointInBrackets) {
    CoefficientWalk walk(6, kTri6Grid, kTriangleTerms, false);
    walk.PickCell(4, 6);
    walk.SelectGaussPoint(3);
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::Kij, false), (TermCaption{"46", "(3)"}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::W, false), (TermCaption{"3", ""}));
}

TEST(CoefficientWalkCaptionTest, QuadrilateralNamesItsPointByBothIndices) {
    // The list's third entry, "Punto de Gauss 2, 2", is point 3 at (p, q) = (2, 2).
    CoefficientWalk walk(4, kQu4Grid, kQuadTerms, false);
    walk.PickCell(2, 1);
    ASSERT_TRUE(walk.SelectGaussPoint(3));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::Kij, true), (TermCaption{"21", "22"}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::W, true), (TermCaption{"2", ""}));
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::W2, true), (TermCaption{"2", ""}));
    // Point 2 is (2, 1), where the two indices differ. At (2, 2) above, p and q could be swapped
    // without any caption changing.
    walk.SelectGaussPoint(2);
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::Kij, true).upper, "21");
    EXPECT_EQ(TermButtonCaption(walk, CoefficientTerm::W2, true).lower, "1");
}

}  // namespace

namespace {

// Cell sizes: a picture's size over n, as the grid is drawn: QU8 144 / 8 = 18, QU9 144 / 9 = 16,
// TRI3 150 / 3 = 50.
TEST(CoefficientGridTest, HitsTheDrawnCellsUpToTheirEdges) {
    // The values are left, top, width, height and the number of rows and columns, so a cell is 144
    // / 8 = 18 pixels.
    const CoefficientGrid qu8{10, 20, 144, 144, 8};
    int i = 0, j = 0;
    // The top-left pixel of cell (2, 3) is at (10 + 2*18, 20 + 18) = (46, 38).
    ASSERT_TRUE(qu8.Hit(46, 38, i, j));
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 3);
    // One pixel up and left of that corner: (45 - 10) / 18 gives column 2 and (37 - 20) / 18 gives
    // row 1. The x coordinate selects j and the y coordinate i.
    ASSERT_TRUE(qu8.Hit(45, 37, i, j));
    EXPECT_EQ(i, 1);
    EXPECT_EQ(j, 2);
    // Right and bottom lie one past the cell, 46 + 18 = 64 and 38 + 18 = 56, so neighbouring cells
    // share an edge value but no pixel.
    EXPECT_EQ(qu8.Cell(2, 3), (PixelRect{46, 38, 64, 56}));

    const CoefficientGrid qu9{0, 0, 144, 144, 9};
    ASSERT_TRUE(qu9.Hit(16 * 8, 16 * 8, i, j));
    EXPECT_EQ(i, 9);
    EXPECT_EQ(j, 9);
    // The grid ends at 9 * 16 = 144; a pane wider than that picks nothing there.
    i = j = 0;
    EXPECT_FALSE(qu9.Hit(144, 10, i, j));
    EXPECT_FALSE(qu9.Hit(10, 150, i, j));
    // Integer division rounds toward zero, so -1 / 16 is 0 and would pass for the first column. A
    // position left of the grid needs its own refusal.
    EXPECT_FALSE(qu9.Hit(-1, 10, i, j));
    EXPECT_EQ(i, 0);

    const CoefficientGrid tri3{4, 4, 150, 150, 3};
    // Offset 149 is the last pixel inside the picture, 149 / 50 giving column 3, and offset 50 is
    // the first pixel of row 2.
    ASSERT_TRUE(tri3.Hit(4 + 149, 4 + 50, i, j));
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 3);
    EXPECT_TRUE(tri3.Cell(4, 1).IsEmpty());
}

}  // namespace
