// Renumbering before saving and the materials it may delete.
#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;

// One damage to the numbering and the answer expected after it. Each case runs through both
// parameterised tests of the fixture, so a new entry must hold for a save answered Yes as well as
// for one cancelled or answered No.
struct NumberCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; they reach
    // the model only through the document passed in.
    void (*spoil)(COndriselDoc&);
    bool renumber;
};

const NumberCase kNumbers[] = {
    {"InOrder", [](COndriselDoc&) {}, false},
    {"NodesInAnyOrder",
     [](COndriselDoc& d) {
         // With the four nodes of the plate the list becomes 4, 3, 2, 1: still each number from 1
         // to the count once, so order alone asks for no renumbering.
         int n = 0;
         for (auto& node : d.m_Nodes) node->m_nNumber = static_cast<int>(d.m_Nodes.size()) - n++;
     },
     false},
    {"NodeZero", [](COndriselDoc& d) { d.m_Nodes.front()->m_nNumber = 0; }, true},
    {"NodeAboveCount", [](COndriselDoc& d) { d.m_Nodes.front()->m_nNumber = 99; }, true},
    {"TwoEqualNodes", [](COndriselDoc& d) { d.m_Nodes.front()->m_nNumber = 2; }, true},
    {"TwoEqualElements", [](COndriselDoc& d) { d.m_Elements.front()->SetNumber(2); }, true},
    {"LoadedSideUnnumbered", [](COndriselDoc& d) { d.m_LoadedSides.front()->m_nNumber = 0; }, true},
};

class Renumbering : public ::testing::TestWithParam<NumberCase> {
protected:
    // The side is added before the damage because AddSide looks its element up by number, and
    // because the last case needs a loaded side at the head of its list.
    void SetUp() override {
        BuildPlaca(doc);
        AddSide(doc, 1, 1, false, 1.0, 2.0);
        GetParam().spoil(doc);
    }
    COndriselDoc doc;
    TempFolder folder;
    platform::ScriptedMessageBox boxes;
};

TEST_P(Renumbering, IsAskedOnlyWhenTheNumbersAreNotOneToCount) {
    EXPECT_EQ(doc.NeedsRenumbering(), GetParam().renumber);
    // The answer is queued for every case; where the numbers are already good it stays unused,
    // which the empty list of questions below proves.
    boxes.Answer(platform::IDYES);
    EXPECT_TRUE(doc.OnSaveDocument(folder / "r.tkq"));
    if (GetParam().renumber) {
        ASSERT_FALSE(boxes.asked().empty());
        EXPECT_EQ(boxes.asked()[0].text, platform::LoadString(69));
        EXPECT_EQ(boxes.asked()[0].style, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    } else {
        EXPECT_TRUE(boxes.asked().empty());
    }
    // Holds for both kinds of case: a Yes has repaired the numbers before the file was written.
    EXPECT_FALSE(doc.NeedsRenumbering());
}

TEST_P(Renumbering, CancelWritesNothingAndNoKeepsThePreviousFile) {
    if (!GetParam().renumber)
        GTEST_SKIP() << "nothing is asked";
    // A file already at the target shows whether a save that does not finish touches it.
    WriteFile(folder / "r.tkq", "before\n");
    boxes.Answer(platform::IDCANCEL);
    EXPECT_FALSE(doc.OnSaveDocument(folder / "r.tkq"));
    EXPECT_EQ(boxes.asked().size(), 1u);
    // Forgets the cancelled question, so that the texts looked at below belong to the second save
    // only.
    boxes.Clear();
    boxes.Answer(platform::IDNO);
    const bool saved = doc.OnSaveDocument(folder / "r.tkq");
    // A side numbered 0 is written all the same (sides are written in list order); a node or element
    // number that leaves a gap stops the writer.
    if (!saved) {
        EXPECT_EQ(boxes.texts().back(), (folder / "r.tkq").string() + ":\n\nImposible guardar documento.");
        EXPECT_EQ(ReadFile(folder / "r.tkq"), "before\n");
        // The refused save leaves no partial or temporary file beside the old one.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"r.tkq"});
    }
}

// The case names become the ends of the test names, so they must be unique and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Numbering, Renumbering, ::testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Numbering, YesNumbersInListOrderWhichIsReverseFileOrderAfterARead) {
    TempFolder folder;
    WriteFile(folder / "placa.tkq", ReadFile(fs::path(QUORL_EXAMPLES) / "placa.tkq"));
    COndriselDoc doc;
    ASSERT_TRUE(doc.ReadFile(folder / "placa.tkq"));
    platform::ScriptedMessageBox boxes;
    // True brings up the notice checked next; the tests that pass false see no such box.
    doc.Renumber(true);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Estructura renumerada..."});
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_TRUE(doc.IsModified());
    // File node 4 (0, 1) heads the list and is now node 1; file element 2 is element 1.
    EXPECT_EQ(doc.m_Nodes.front()->m_nNumber, 1);
    EXPECT_EQ(doc.m_Nodes.front()->m_dY, 1.0);
    EXPECT_EQ(doc.m_Elements.front()->GetNumber(), 1);
    // The third corner of that element is (0, 1). Comparing pointers shows that renumbering
    // changes the numbers and leaves elements tied to the same node objects.
    EXPECT_EQ(doc.m_Elements.front()->GetNode(3), doc.m_Nodes.front().get());
}

TEST(Numbering, SidesTakeTheNewNumbersOfTheirElementAndNodes) {
    COndriselDoc doc;
    EnterGrid(doc, kElemQu8, 2, 1);
    CSide* loaded = AddSide(doc, 2, 2, false);
    CSide* convection = AddSide(doc, 1, 4, true);
    // Reversing the lists moves no object, so the sides' pointers stay valid while every number
    // goes stale: element 2 now stands first and must become 1, and element 1 must become 2.
    doc.m_Elements.reverse();
    doc.m_Nodes.reverse();
    doc.Renumber(false);
    EXPECT_EQ(loaded->m_nElementNumber, 1);
    EXPECT_EQ(convection->m_nElementNumber, 2);
    // A QU8 side has a middle node besides its two ends, so all three places are filled and can be
    // followed.
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(loaded->m_nNodeNumbers[k], loaded->m_pNodes[k]->m_nNumber);
    EXPECT_EQ(loaded->m_nNumber, 1);
    EXPECT_EQ(convection->m_nNumber, 0);  // a convection side keeps its own number
}

TEST(Numbering, UnusedMaterialOfTwoIsDeletedOnYes) {
    COndriselDoc doc;
    doc.m_Materials.push_back(std::make_unique<CElementBib>());
    doc.m_Materials[1]->m_Name = "Cobre";
    doc.m_Materials[1]->m_nNumber = 2;
    // Set before the triangle is entered, so that the element takes material 2 and the document's
    // first material is the unused one.
    doc.SetCurrentMaterial(2);
    Enter(doc, kElemTri3, {{0, 0}, {1, 0}, {0, 1}});
    platform::ScriptedMessageBox boxes;
    boxes.Answer(platform::IDYES);
    doc.Renumber(false);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{platform::LoadString(51)});
    ASSERT_EQ(doc.m_Materials.size(), 1u);
    EXPECT_EQ(doc.m_Materials[0]->m_Name.Text(), "Cobre");
    EXPECT_EQ(doc.m_Materials[0]->m_nNumber, 1);
    EXPECT_EQ(doc.GetCurrentMaterial(), 1);  // followed its material from position 2
}

// The only material is kept without a question even though no element uses it.
TEST(Numbering, SingleUnusedMaterialAsksNothing) {
    COndriselDoc doc;
    platform::ScriptedMessageBox boxes;
    doc.Renumber(false);
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(doc.m_Materials.size(), 1u);
}

TEST(Numbering, MaterialsButNoElementsLeaveOneDefaultMaterial) {
    COndriselDoc doc;
    doc.m_Materials.push_back(std::make_unique<CElementBib>());
    doc.m_Materials.push_back(std::make_unique<CElementBib>());
    // The current material is the last of three, a position that no longer exists once they are
    // deleted.
    doc.SetCurrentMaterial(3);
    platform::ScriptedMessageBox boxes;
    boxes.Answer(platform::IDYES);
    doc.Renumber(false);
    // One question, answered Yes, then a plain notice that needs no scripted answer.
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], platform::LoadString(15));
    EXPECT_EQ(boxes.asked()[1].style, platform::MB_OK);
    ASSERT_EQ(doc.m_Materials.size(), 1u);
    const CElementBib& fresh = *doc.m_Materials[0];
    EXPECT_EQ(fresh.m_Name.Text(), "Material1");
    // The defaults of a new material: a transient run can use them (a density of 2.4).
    EXPECT_EQ(fresh.m_dConductivityX, 2.0);
    EXPECT_EQ(fresh.m_dConductivityY, 2.0);
    EXPECT_EQ(fresh.m_dConvection, 1.0);
    EXPECT_EQ(fresh.m_dHeatGeneration, 1.0);
    EXPECT_EQ(fresh.m_dDensity, 2.4);
    EXPECT_EQ(doc.GetCurrentMaterial(), 1);
    EXPECT_EQ(doc.CurrentMaterial(), &fresh);
}

TEST(Numbering, NoKeepsTheUnusedMaterialsAndTheCurrentOne) {
    COndriselDoc doc;
    doc.m_Materials.push_back(std::make_unique<CElementBib>());
    doc.SetCurrentMaterial(2);
    platform::ScriptedMessageBox boxes;
    boxes.Answer(platform::IDNO);
    doc.Renumber(false);
    EXPECT_EQ(doc.m_Materials.size(), 2u);
    EXPECT_EQ(doc.GetCurrentMaterial(), 2);
}

TEST(Numbering, DocumentValuesAndDefaults) {
    COndriselDoc doc;
    EXPECT_EQ(doc.GetReferenceLength(), 1.0);
    doc.DeleteContents();
    EXPECT_EQ(doc.GetReferenceLength(), 0.0);
    // The setter returns the length held before the call. Zero and negative lengths are refused:
    // after 5.0, setting 0.0 and then -2.0 returns 5.0 both times.
    EXPECT_EQ(doc.SetReferenceLength(5.0), 0.0);
    EXPECT_EQ(doc.SetReferenceLength(0.0), 5.0);
    EXPECT_EQ(doc.SetReferenceLength(-2.0), 5.0);
    EXPECT_EQ(doc.GetReferenceLength(), 5.0);
    // The result tells whether the reference changed: with no sides it is already 1.0. Below, 0.5
    // leaves it alone and -3.0 changes it, so recomputing then reports true.
    EXPECT_FALSE(doc.RecomputeSideLoadReference());
    EXPECT_EQ(doc.GetSideLoadReference(), 1.0);
    EXPECT_FALSE(doc.UpdateSideLoadReference(0.5));
    EXPECT_TRUE(doc.UpdateSideLoadReference(-3.0));
    EXPECT_TRUE(doc.RecomputeSideLoadReference());  // back to 1.0
    EXPECT_FALSE(doc.HasInitialTemperatures());
    doc.m_Nodes.push_back(std::make_unique<CNode>());
    // Negative zero compares equal to zero, so it does not count as an initial temperature.
    doc.m_Nodes.back()->m_dInitialTemperature = -0.0;
    EXPECT_FALSE(doc.HasInitialTemperatures());
    doc.m_Nodes.back()->m_dInitialTemperature = 0.5;
    EXPECT_TRUE(doc.HasInitialTemperatures());
    CProblema problem;
    EXPECT_TRUE(problem.SetType(3));
    // A refused type leaves the earlier one, 3, in place.
    EXPECT_FALSE(problem.SetType(4));
    EXPECT_EQ(problem.GetType(), 3);
    EXPECT_FALSE(problem.IsSteady());
    EXPECT_EQ(CElementBib::GetColor(1), RGB(0, 0, 127));
    EXPECT_EQ(CElementBib::GetColor(19), RGB(255, 0, 0));
    // The colours repeat after 19, so 20 gives the colour of 1; number 0 gives that first colour
    // too.
    EXPECT_EQ(CElementBib::GetColor(20), RGB(0, 0, 127));
    EXPECT_EQ(CElementBib::GetColor(0), RGB(0, 0, 127));
}

}  // namespace
