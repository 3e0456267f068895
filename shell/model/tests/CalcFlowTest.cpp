// Calculation flow: the completion flags of elements and prescribed entries, the phase steps and what
// the owner hears of them, and the load-vector work list of one element.
#include <gtest/gtest.h>

#include <vector>

#include "shell/model/CalcFlow.h"

namespace {

// Keeps every phase it is told, in order, so a test can check how often the flow called as well as
// with what.
class RecordingOwner : public CCalcFlowOwner {
public:
    void SelectPhase(int phase) override { selected.push_back(phase); }
    std::vector<int> selected;
};

// The five flag families, each with its count: elements or prescribed entries.
struct FlagFamily {
    const char* name;
    // Member pointers let one test body run the same checks on each family.
    bool (CCalcFlow::*is)(int) const;
    void (CCalcFlow::*set)(int);
    bool (CCalcFlow::*all)() const;
    bool perElement;
};

const FlagFamily kFamilies[] = {
    {"stiffness", &CCalcFlow::IsElementStiffnessDone, &CCalcFlow::SetElementStiffnessDone,
     &CCalcFlow::AllElementStiffnessDone, true},
    {"load", &CCalcFlow::IsElementLoadDone, &CCalcFlow::SetElementLoadDone, &CCalcFlow::AllElementLoadDone,
     true},
    {"condition", &CCalcFlow::IsNodeConditionDone, &CCalcFlow::SetNodeConditionDone,
     &CCalcFlow::AllNodeConditionsDone, false},
    {"flux", &CCalcFlow::IsElementFluxDone, &CCalcFlow::SetElementFluxDone, &CCalcFlow::AllElementFluxDone,
     true},
    {"reaction", &CCalcFlow::IsNodeReactionDone, &CCalcFlow::SetNodeReactionDone,
     &CCalcFlow::AllNodeReactionsDone, false},
};

// Each family gets a fresh flow, is fed indexes outside its range, then is filled from the top
// down, and finally the other families are checked for side effects.
TEST(CalcFlowTest, EachFamilyCountsItsOwnFlagsWithinItsRange) {
    for (const FlagFamily& f : kFamilies) {
        // The two counts differ on purpose: a family sized by the wrong one would fail at its
        // upper end or in its completion check.
        CCalcFlow flow(4, 3, nullptr);
        const int count = f.perElement ? 4 : 3;
        EXPECT_FALSE((flow.*f.all)()) << f.name;
        (flow.*f.set)(0);
        (flow.*f.set)(count + 1);
        (flow.*f.set)(-5);
        // Reads one index past each end too: with 4 elements the loop covers 0 to 5, and none may
        // be set by the calls with 0, 5 and -5.
        for (int i = 0; i <= count + 1; ++i) EXPECT_FALSE((flow.*f.is)(i)) << f.name << " " << i;

        // Stops at 2 so that flag 1 alone is missing; a completion check that looked only at the
        // last flag would wrongly pass here.
        for (int i = count; i >= 2; --i) (flow.*f.set)(i);
        EXPECT_FALSE((flow.*f.all)()) << f.name << ": the first flag is still clear";
        (flow.*f.set)(1);
        EXPECT_TRUE((flow.*f.all)()) << f.name;
        // Completion must not make the index just past the range read as done.
        EXPECT_FALSE((flow.*f.is)(count + 1)) << f.name;

        // No other family moved.
        for (const FlagFamily& other : kFamilies) {
            // Flag 1 was set last in the family under test, so a shared store would show up at
            // index 1 of another family.
            if (&other != &f) {
                EXPECT_FALSE((flow.*other.is)(1)) << f.name << " set " << other.name;
            }
        }
    }
}

// With a count of 0 the "all done" question is true because nothing is left to do, while the
// question about a single entry stays false.
TEST(CalcFlowTest, WithoutPrescribedNodesTheNodeStepsAreCompleteAtOnce) {
    CCalcFlow flow(2, 0, nullptr);
    EXPECT_TRUE(flow.AllNodeConditionsDone());
    EXPECT_TRUE(flow.AllNodeReactionsDone());
    EXPECT_FALSE(flow.IsNodeConditionDone(1));
    // Entry 1 is out of range when the count is 0, so this must do nothing; the element flags and
    // the phase are then checked as untouched.
    flow.SetNodeReactionDone(1);
    EXPECT_FALSE(flow.AllElementStiffnessDone());
    EXPECT_EQ(flow.nPhase, 0);
    EXPECT_EQ(flow.nSolved, 0);

    CCalcFlow nothing(-3, -1, nullptr);  // a negative count is no count
    EXPECT_EQ(nothing.ElementCount(), 0);
    EXPECT_TRUE(nothing.AllElementFluxDone());
    // No expectation follows: the call only has to be harmless on a flow without elements.
    nothing.SetElementFluxDone(1);
}

TEST(CalcFlowTest, NextStepWalksToTheEndAndTellsTheOwnerEveryTime) {
    RecordingOwner owner;
    CCalcFlow flow(1, 1, &owner);
    // Seven steps lead from phase 0 to 7; the last two stay at 7 yet still reach the owner, hence
    // the three 7s in the expected list.
    for (int i = 0; i < 9; ++i) flow.NextStep();
    EXPECT_EQ(flow.nPhase, 7);
    EXPECT_EQ(owner.selected, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7, 7}));
}

TEST(CalcFlowTest, PrevStepGoesBackOnlyFromTheMiddlePhases) {
    // phase before -> phase after: no going back before phase 1 or from the end.
    const int kAfter[8] = {0, 1, 1, 2, 3, 4, 5, 7};
    for (int phase = 0; phase <= 7; ++phase) {
        RecordingOwner owner;
        CCalcFlow flow(1, 1, &owner);
        // Writing nPhase directly tells the owner nothing, so the list holds only the call made by
        // PrevStep. From phase 3 it is {2}; from phase 7 it is {7}.
        flow.nPhase = phase;
        flow.PrevStep();
        EXPECT_EQ(flow.nPhase, kAfter[phase]) << phase;
        EXPECT_EQ(owner.selected, std::vector<int>{kAfter[phase]}) << "told even when unchanged";
    }
    // A flow without an owner must step all the same: 3 goes back to 2 and forward to 3 again.
    CCalcFlow orphan(1, 1, nullptr);
    orphan.nPhase = 3;
    orphan.PrevStep();
    orphan.NextStep();
    EXPECT_EQ(orphan.nPhase, 3);
}

TEST(CalcFlowTest, PhaseFromIndexKeepsZeroToSixAndEndsEverythingElse) {
    // Pairs of index and expected phase, taken on both sides of each limit: -1 and 8 both end at
    // 7, while 0 and 6 stay as they are.
    const int kCases[][2] = {{-1, 7}, {0, 0}, {1, 1}, {6, 6}, {7, 7}, {8, 7}, {1000, 7}};
    for (const auto& c : kCases) EXPECT_EQ(CCalcFlow::PhaseFromIndex(c[0]), c[1]) << c[0];
}

// --- CLoadWorkList ---------------------------------------------------------------------------------

TEST(LoadWorkListTest, KindsOutsideTheListAreRefused) {
    CLoadWorkList list(4, 3);
    EXPECT_TRUE(list.SetKind(1, 1));
    EXPECT_TRUE(list.SetKind(4, 1));
    EXPECT_FALSE(list.SetKind(0, 1));
    EXPECT_FALSE(list.SetKind(5, 1));
    EXPECT_TRUE(list.IsKindPending(1));
    EXPECT_FALSE(list.IsKindPending(5));
    // Marking kinds does not select one; the current kind and sub-item stay 0 until NextPending
    // finds something.
    EXPECT_EQ(list.CurrentKind(), 0);
    EXPECT_EQ(list.CurrentSubItem(), 0);
}

TEST(LoadWorkListTest, SubItemsKeepSideKindPendingWhileAnyIsLeft) {
    CLoadWorkList list(4, 3);
    list.SetSubItem(4, 1);  // beyond the three sub-items: nothing, kind 4 included
    EXPECT_FALSE(list.IsKindPending(4));
    list.SetSubItem(0, 1);
    EXPECT_FALSE(list.IsKindPending(4));

    list.SetSubItem(1, 1);
    list.SetSubItem(3, 1);
    EXPECT_TRUE(list.IsKindPending(4));
    // Sub-item 3 is still pending, so kind 4 must stay pending too; only clearing the last one
    // settles it.
    list.SetSubItem(1, 0);
    EXPECT_TRUE(list.IsKindPending(4));
    list.SetSubItem(3, 0);
    EXPECT_FALSE(list.IsKindPending(4));

    // Clearing a sub-item that is not pending still settles kind 4 from the sub-items.
    list.SetKind(4, 1);
    list.SetSubItem(2, 0);
    EXPECT_FALSE(list.IsKindPending(4));
}

// Walks one list to its end: kind 2 first, then kind 4 once for side 2 and once for side 3. Kind 4
// is never marked directly; the SetSubItem calls raise it.
TEST(LoadWorkListTest, NextPendingFindsKindsInOrderAndSidesOneByOne) {
    CLoadWorkList list(4, 3);
    list.SetKind(2, 1);
    list.SetSubItem(2, 1);
    list.SetSubItem(3, 1);

    ASSERT_TRUE(list.NextPending());
    EXPECT_EQ(list.CurrentKind(), 2);
    ASSERT_TRUE(list.NextPending()) << "finding a kind leaves it pending";
    EXPECT_EQ(list.CurrentKind(), 2);

    // NextPending moves on only after the caller clears what it found, here kind 2 and further
    // down each side.
    list.SetKind(2, 0);
    ASSERT_TRUE(list.NextPending());
    EXPECT_EQ(list.CurrentKind(), 4);
    EXPECT_EQ(list.CurrentSubItem(), 2);
    // Being found does not clear a side: both remain pending until SetSubItem is called with 0.
    EXPECT_TRUE(list.IsSubItemPending(2));
    EXPECT_TRUE(list.IsSubItemPending(3));

    list.SetSubItem(2, 0);
    ASSERT_TRUE(list.NextPending());
    EXPECT_EQ(list.CurrentSubItem(), 3);

    list.SetSubItem(3, 0);
    // Clearing side 3 left no sub-item, which also settled kind 4, so the search comes back empty.
    EXPECT_FALSE(list.NextPending());
    EXPECT_FALSE(list.IsKindPending(4));
}

TEST(LoadWorkListTest, SideKindWithoutSidesIsClearedOnTheWay) {
    CLoadWorkList list(4, 3);
    list.SetKind(4, 1);
    // Kind 4 was marked without any side, so there is nothing to hand out: NextPending returns
    // false and drops the mark, as the next check shows.
    EXPECT_FALSE(list.NextPending());
    EXPECT_FALSE(list.IsKindPending(4));
    CLoadWorkList noSides(4, 0);
    noSides.SetKind(4, 1);
    EXPECT_FALSE(noSides.NextPending());
    EXPECT_FALSE(noSides.IsKindPending(4));

    // Kind 3 is found like the others; the chooser assembles for it.
    list.SetKind(3, 1);
    // Marked after kind 3 but found before it: the search goes by kind number, not by the order of
    // marking.
    list.SetKind(1, 1);
    ASSERT_TRUE(list.NextPending());
    EXPECT_EQ(list.CurrentKind(), 1);
    list.SetKind(1, 0);
    ASSERT_TRUE(list.NextPending());
    EXPECT_EQ(list.CurrentKind(), 3);
    // The sub-item is 0 for a kind other than 4.
    EXPECT_EQ(list.CurrentSubItem(), 0);

    // Clearing every kind, as the chooser's automatic button does, leaves nothing.
    for (int k = 1; k <= 4; ++k) list.SetKind(k, 0);
    EXPECT_FALSE(list.NextPending());
}

TEST(LoadWorkListTest, AnEmptyListHasNothingPending) {
    CLoadWorkList empty(0, 0);
    EXPECT_FALSE(empty.NextPending());
    // With no sub-items the call is ignored and must not raise kind 4, so the last search still
    // finds nothing.
    empty.SetSubItem(1, 1);
    EXPECT_FALSE(empty.SetKind(1, 1));
    EXPECT_FALSE(empty.NextPending());
}

}  // namespace
