// The project file as PreQuorl writes and reads it. Expected texts are written by hand from the
// file's layouts ("%5d %9.5f %9.5f" ...); the round trips compare bytes with the hand-written
// examples of examples/.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/SystemText.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;

// Drives COndriselDoc through its text format in both directions and checks the exact bytes, the
// message boxes raised and the modified flag. Documents come from three sources: built in code,
// read from the example files, or edited as text before reading. The usual path is build or read,
// save into a TempFolder, then compare with the first text or read again into a second document.
// Tests that expect or rule out messages create a ScriptedMessageBox before the call under test,
// so it can record them. File names matter throughout, because the last line of a saved file is
// derived from its name.
const char* const kExamples[] = {
    "placa.tkq",          "qu4_flujos.tkq",        "qu4_transitorio.tkq", "qu8_flujo_lateral.tkq",
    "qu9_conveccion.tkq", "tri3_temperaturas.tkq", "tri6_generacion.tkq"};

std::string Example(const std::string& name) { return ReadFile(fs::path(QUORL_EXAMPLES) / name); }

// Writes doc to name in folder and returns the bytes.
std::string Save(COndriselDoc& doc, const TempFolder& folder, const std::string& name) {
    // A non-fatal check is needed here, since the fatal ASSERT form cannot be used in a function
    // that returns a value. If writing fails, the test goes on and the byte comparison in the
    // caller fails as well.
    EXPECT_TRUE(doc.WriteText(folder / name)) << name;
    KeepCopy(folder / name, name);
    return ReadFile(folder / name);
}

TEST(ProjectFile, PlacaBuiltInCodeIsTheExampleByteForByte) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    COndriselDoc doc;
    BuildPlaca(doc);
    // Elements, loads and references are written by number, so the numbering has to be settled
    // before the save for the text to match the example.
    EXPECT_FALSE(doc.NeedsRenumbering());
    // OnSaveDocument is used instead of WriteText because the test also covers what surrounds the
    // writing: no question is asked and the modified flag ends up clear.
    EXPECT_TRUE(doc.OnSaveDocument(folder / "placa.tkq"));
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_FALSE(doc.IsModified());
    KeepCopy(folder / "placa.tkq", "placa.tkq");
    EXPECT_EQ(ReadFile(folder / "placa.tkq"), Example("placa.tkq"));
}

class ExampleRoundTrip : public ::testing::TestWithParam<const char*> {};

// The copy is saved under the example's own name on purpose. The closing line takes its first four
// characters from the name, so placa.tkq ends in PLACfv, and another name would change the last
// line even if everything else were kept.
TEST_P(ExampleRoundTrip, ReadAndSavedUnderItsNameKeepsItsBytes) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    const std::string original = Example(GetParam());
    WriteFile(folder / GetParam(), original);
    COndriselDoc doc;
    // On failure the first message box text is printed as the reason. The empty() test guards the
    // index, since a failure without a message would leave nothing at position 0.
    ASSERT_TRUE(doc.ReadFile(folder / GetParam())) << (boxes.texts().empty() ? "" : boxes.texts()[0]);
    EXPECT_EQ(doc.GetPathName(), folder / GetParam());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.NeedsRenumbering());
    EXPECT_TRUE(doc.OnSaveDocument(folder / GetParam()));
    EXPECT_TRUE(boxes.asked().empty());
    KeepCopy(folder / GetParam(), GetParam());
    EXPECT_EQ(ReadFile(folder / GetParam()), original);
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so the part from
// the dot on is cut: "qu4_flujos.tkq" becomes "qu4_flujos".
INSTANTIATE_TEST_SUITE_P(ProjectFile, ExampleRoundTrip, ::testing::ValuesIn(kExamples), [](const auto& info) {
    std::string name = info.param;
    return name.substr(0, name.find('.'));
});

TEST(ProjectFile, CrLfPlacaReadsTheSameAndSavesAsTheLfOriginal) {
    TempFolder folder;
    std::string crlf;
    for (char c : Example("placa.tkq")) {
        // The carriage return goes in before its line feed, turning each "\n" into "\r\n" and
        // leaving the other characters alone.
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    WriteFile(folder / "placa.tkq", crlf);
    COndriselDoc doc;
    EXPECT_TRUE(doc.IsProjectFile(folder / "placa.tkq"));
    ASSERT_TRUE(doc.ReadFile(folder / "placa.tkq"));
    // The title and the material name both run to the end of their lines, so a carriage return
    // that was not stripped would show up as an extra last character here.
    EXPECT_EQ(doc.m_Problem.m_Title.Text(), "Placa");
    EXPECT_EQ(doc.m_Materials[0]->m_Name.Text(), "Acero");
    ASSERT_TRUE(doc.WriteText(folder / "placa.tkq"));
    EXPECT_EQ(ReadFile(folder / "placa.tkq"), Example("placa.tkq"));
}

TEST(ProjectFile, ReadGivesListsInReverseFileOrderAndResolvedReferences) {
    TempFolder folder;
    WriteFile(folder / "placa.tkq", Example("placa.tkq"));
    COndriselDoc doc;
    ASSERT_TRUE(doc.ReadFile(folder / "placa.tkq"));
    ASSERT_EQ(doc.m_Nodes.size(), 4u);
    ASSERT_EQ(doc.m_Elements.size(), 2u);
    // The file lists nodes 1 to 4 and elements 1 and 2, and the last one read stands at the front.
    // Code that needs a given node should look it up by number, as NodeNumbered does, and not by
    // position.
    EXPECT_EQ(doc.m_Nodes.front()->m_nNumber, 4);
    EXPECT_EQ(doc.m_Elements.front()->GetNumber(), 2);
    for (const auto& element : doc.m_Elements) {
        EXPECT_TRUE(element->IsComplete());
        // Element lines come before the node and material lines, so the numbers they name can be
        // resolved only later in the reading. No element may still be waiting once ReadFile
        // returns.
        EXPECT_FALSE(element->IsPending());
        // The pointers are compared, not the contents: both elements must refer to the material
        // object the document owns.
        EXPECT_EQ(element->GetMaterial(), doc.m_Materials[0].get());
    }
    EXPECT_TRUE(doc.m_Materials[0]->m_bInUse);
    EXPECT_EQ(NodeNumbered(doc, 3)->m_bPointFlux, 1);
    EXPECT_EQ(NodeNumbered(doc, 4)->m_bPointFlux, 0);  // its 0 only closed the section
    EXPECT_DOUBLE_EQ(NodeNumbered(doc, 4)->m_dPrescribedTemperature, 20.0);
}

// Write, read and write again: the same bytes, for meshes the examples do not cover.
struct BuiltCase {
    const char* name;
    // A plain function pointer, which lambdas without captures convert to. AllTypes takes an
    // element type as well, so the table wraps it in one lambda per type instead of naming it
    // directly.
    void (*build)(COndriselDoc&);
};

void AllTypes(COndriselDoc& doc, int type) {
    EnterGrid(doc, type, 2, 1);
    // Sides of the linear types, TRI3 and QU4, have two nodes. The other types carry a mid-side
    // node too, which makes three, and the length of a loaded side's line in the file follows from
    // that.
    const bool quadratic = type != kElemTri3 && type != kElemQu4;
    NodeNumbered(doc, 1)->m_bPrescribed = 1;
    NodeNumbered(doc, 1)->m_dPrescribedTemperature = 10.0;
    NodeNumbered(doc, 2)->m_bPointFlux = 1;
    NodeNumbered(doc, 2)->m_dPointFlux = -2.5;
    AddSide(doc, 1, 1, false, 1.5, 20.0);
    AddSide(doc, 2, 2, true);
    EXPECT_EQ(doc.m_LoadedSides.front()->NodeCount(), quadratic ? 3 : 2);
}

const BuiltCase kBuilt[] = {
    {"Tri3", [](COndriselDoc& d) { AllTypes(d, kElemTri3); }},
    {"Tri6", [](COndriselDoc& d) { AllTypes(d, kElemTri6); }},
    {"Qu4", [](COndriselDoc& d) { AllTypes(d, kElemQu4); }},
    {"Qu8", [](COndriselDoc& d) { AllTypes(d, kElemQu8); }},
    {"Qu9", [](COndriselDoc& d) { AllTypes(d, kElemQu9); }},
    {"MixedTri6Qu8",
     [](COndriselDoc& d) {
         // Only corners are given. Both elements have the side from (2,0) to (2,2), so its nodes
         // are shared between a quadrilateral and a triangle, and the file has to hold elements
         // with different node counts.
         Enter(d, kElemQu8, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
         Enter(d, kElemTri6, {{2, 0}, {4, 0}, {2, 2}});
         NodeNumbered(d, 1)->m_bPrescribed = 1;
         AddSide(d, 1, 4, false, 3.0, 7.0);
         AddSide(d, 2, 1, true);
     }},
    {"TransientSomeInitial",
     [](COndriselDoc& d) {
         EnterGrid(d, kElemQu4, 3, 1);
         d.m_Problem.SetType(1);
         d.m_Problem.m_nTimeSteps = 10;
         d.m_Problem.m_dTimeIncrement = 0.5;
         d.m_Problem.m_dAlpha = 0.5;
         d.m_Problem.m_dInitialTemperature = 15.0;
         // Nodes 2 and 5 get temperatures of their own while the other six of this eight-node grid
         // are left alone, so the uniform 15 and a partial list of exceptions must both survive
         // the round trip.
         NodeNumbered(d, 2)->m_dInitialTemperature = 30.0;
         NodeNumbered(d, 5)->m_dInitialTemperature = -4.25;
     }},
    {"TransientUniform",
     [](COndriselDoc& d) {
         EnterGrid(d, kElemTri3, 2, 1);
         d.m_Problem.SetType(2);
         d.m_Problem.m_nTimeSteps = 3;
         d.m_Problem.m_dTimeIncrement = 0.1;
         // No node is given a value of its own here, the opposite end from the case below in which
         // all of them are.
         d.m_Problem.m_dInitialTemperature = 12.0;
     }},
    {"TransientEveryNodeItsOwn",
     [](COndriselDoc& d) {
         EnterGrid(d, kElemQu8, 1, 1);
         d.m_Problem.SetType(3);
         d.m_Problem.m_nTimeSteps = 4;
         d.m_Problem.m_dTimeIncrement = 1.0;
         d.m_Problem.m_dAlpha = 1.0;
         // Each node gets a different value, 101 to 108 for the eight nodes of one QU8, so two
         // values exchanged between nodes would be noticed.
         for (const auto& node : d.m_Nodes) node->m_dInitialTemperature = 100.0 + node->m_nNumber;
     }},
};

class BuiltRoundTrip : public ::testing::TestWithParam<BuiltCase> {};

TEST_P(BuiltRoundTrip, WriteReadWriteKeepsTheBytes) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    COndriselDoc doc;
    GetParam().build(doc);
    // Fatal, because a text written with unsettled numbers would make the later comparisons by
    // number meaningless.
    ASSERT_FALSE(doc.NeedsRenumbering());
    const std::string first = Save(doc, folder, std::string(GetParam().name) + ".tkq");
    COndriselDoc again;
    // The whole text just written is printed along with the message, so the line number the reader
    // complains about can be looked up directly in the test output.
    ASSERT_TRUE(again.ReadFile(folder / (std::string(GetParam().name) + ".tkq")))
        << (boxes.texts().empty() ? "" : boxes.texts()[0]) << "\n"
        << first;
    EXPECT_EQ(again.m_Nodes.size(), doc.m_Nodes.size());
    EXPECT_EQ(again.m_Elements.size(), doc.m_Elements.size());
    EXPECT_EQ(again.m_LoadedSides.size(), doc.m_LoadedSides.size());
    EXPECT_EQ(again.m_ConvectionSides.size(), doc.m_ConvectionSides.size());
    // Nodes are paired by number, since reading reverses the file order and the two lists need not
    // run alike.
    for (const auto& node : doc.m_Nodes)
        EXPECT_DOUBLE_EQ(NodeNumbered(again, node->m_nNumber)->m_dInitialTemperature,
                         node->m_dInitialTemperature);
    // The second save overwrites the first file, which is harmless because its bytes are already
    // held in first. Using the same name keeps the closing line equal.
    EXPECT_EQ(Save(again, folder, std::string(GetParam().name) + ".tkq"), first);
    EXPECT_TRUE(boxes.asked().empty());
}

INSTANTIATE_TEST_SUITE_P(ProjectFile, BuiltRoundTrip, ::testing::ValuesIn(kBuilt),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectFile, EveryNodeWithItsOwnInitialTemperatureWritesKEqualNAndNLines) {
    TempFolder folder;
    COndriselDoc doc;
    EnterGrid(doc, kElemQu4, 1, 1);
    doc.m_Problem.SetType(1);
    // The values are 1.5 times the node number, so node 1 has 1.5 and node 4 has 6.0, the two ends
    // checked below.
    for (const auto& node : doc.m_Nodes) node->m_dInitialTemperature = 1.5 * node->m_nNumber;
    const std::vector<std::string> lines = Lines(Save(doc, folder, "k.tkq"));
    // Two head lines, the control line, one element, four nodes, one material, the time line: the
    // K line is line 11.
    ASSERT_GE(lines.size(), 16u);
    // K is 4, equal to the node count, and the uniform temperature is still written, as zero.
    // Exactly four node lines follow, at indexes 11 to 14, and index 15 is already the head of the
    // convection section.
    EXPECT_EQ(lines[10], "    4        0.00000");
    EXPECT_EQ(lines[11], "    1    1.50000E+00");
    EXPECT_EQ(lines[14], "    4    6.00000E+00");
    EXPECT_EQ(lines[15], "    0   2");
}

// --- The writer's and reader's edge cases ------------------------------------------------------------

TEST(ProjectFile, EmptySteadyDocument) {
    // With no nodes or elements the sections shrink to nothing but their fixed lines stay: the
    // default title, the one material a new document holds, the convection head, the load title
    // and its flags.
    TempFolder folder;
    COndriselDoc doc;
    EXPECT_EQ(Save(doc, folder, "ab.tkq"),
              "    1\n"
              "NOMBRE DEL PROBLEMA\n"
              "    0    0    0    0    0    1    0    2    1\n"
              "    1              2              2              1              1            2.4"
              "                Material1\n"
              "    0   0\n"
              "PARAMETROS DEL ESTADO DE CARGAS\n"
              "    0    0    0\n"
              "AB.Tfv\n");
}

TEST(ProjectFile, EmptyTransientDocumentIsRefusedAndTheFileKept) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    WriteFile(folder / "old.tkq", "previous bytes\n");
    COndriselDoc doc;
    doc.m_Problem.SetType(1);
    // Set by hand so that the check after the refusal has something to prove: a failed save must
    // not mark the document as saved.
    doc.SetModifiedFlag(true);
    EXPECT_FALSE(doc.OnSaveDocument(folder / "old.tkq"));
    // Two boxes are expected: first the reason for the refusal, then the general message with the
    // file's name. No system error text follows the second, because the document was refused
    // rather than the disk.
    ASSERT_EQ(boxes.asked().size(), 2u);
    EXPECT_EQ(boxes.asked()[0].text, platform::LoadString(72));
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.asked()[1].text, (folder / "old.tkq").string() + ":\n\nImposible guardar documento.");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(ReadFile(folder / "old.tkq"), "previous bytes\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"old.tkq"});  // no temporary file left
}

TEST(ProjectFile, AFailedWriteLeavesNoFile) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    COndriselDoc doc;
    // The empty document is a steady one and so can be composed; the failure comes from the
    // missing folder alone, which saving does not create. That is why a single box appears, ending
    // with the text for ENOENT.
    EXPECT_FALSE(doc.OnSaveDocument(folder / "missing-folder/x.tkq"));
    // The file's name and the system's reason.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{(folder / "missing-folder/x.tkq").string() +
                                                      ":\n\nImposible guardar documento.\n" +
                                                      platform::SystemErrorText(ENOENT)});
    EXPECT_TRUE(folder.Names().empty());
}

struct ClosingCase {
    const char* name;
    const char* closing;
};

class ClosingLine : public ::testing::TestWithParam<ClosingCase> {};

// The extension is not removed first, so a short name lets the dot and part of it through:
// "ab.tkq" gives "AB.T" and "a.tkq" gives "A.TK", each followed by "fv".
TEST_P(ClosingLine, IsTheNamesFirstFourCharactersUpperCased) {
    TempFolder folder;
    COndriselDoc doc;
    const std::vector<std::string> lines = Lines(Save(doc, folder, GetParam().name));
    EXPECT_EQ(lines.back(), GetParam().closing);
}

// "c:\x\placa.tkq" is one file name here: the part after the last backslash counts.
INSTANTIATE_TEST_SUITE_P(ProjectFile, ClosingLine,
                         ::testing::Values(ClosingCase{"ab.tkq", "AB.Tfv"},
                                           ClosingCase{"placa.tkq", "PLACfv"},
                                           ClosingCase{"c:\\x\\placa.tkq", "PLACfv"},
                                           ClosingCase{"a.tkq", "A.TKfv"}));

TEST(ProjectFile, ClosingLineAfterAFolder) {
    TempFolder folder;
    // The folder must exist beforehand, since writing into a missing one fails.
    fs::create_directories(folder.Path() / "x");
    COndriselDoc doc;
    ASSERT_TRUE(doc.WriteText(folder / "x/placa.tkq"));
    EXPECT_EQ(Lines(ReadFile(folder / "x/placa.tkq")).back(), "PLACfv");
}

// A 5-node mesh (two QU4 share nodes 2 and 5 ... numbered as clicked).
struct FluxCase {
    const char* name;
    std::vector<std::pair<int, double>> fluxes;
    std::vector<std::string> section;
};

class PointFluxSection : public ::testing::TestWithParam<FluxCase> {};

// The last node's line closes the section, with its flux if it has one and with 0 otherwise. For
// node 2 alone the section is therefore node 2 with 5 and node 5 with 0, and that closing zero
// must not come back as a point flux.
TEST_P(PointFluxSection, EndsWithNodeNAndReadsBack) {
    TempFolder folder;
    COndriselDoc doc;
    Enter(doc, kElemTri3, {{0, 0}, {1, 0}, {1, 1}});
    Enter(doc, kElemTri3, {{0, 0}, {1, 1}, {0, 1}});
    Enter(doc, kElemTri3, {{1, 0}, {2, 0}, {1, 1}});
    // The three triangles name nine corners, and coinciding ones are merged into five nodes. The
    // count matters because node 5 has to be the last for the expected sections to hold.
    ASSERT_EQ(doc.m_Nodes.size(), 5u);
    // Fluxes are assigned in the order of the case, so Node5Before2 sets node 5 first. Its
    // expected section still ascends, which shows that the writer orders by node number.
    for (const auto& [n, flux] : GetParam().fluxes) {
        NodeNumbered(doc, n)->m_bPointFlux = 1;
        NodeNumbered(doc, n)->m_dPointFlux = flux;
    }
    const std::vector<std::string> lines = Lines(Save(doc, folder, "f.tkq"));
    ASSERT_GE(lines.size(), GetParam().section.size() + 1);
    // The section lies just before the closing line, so the slice is taken from the end: with two
    // section lines it covers the third and second from last, whatever precedes them.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 1 - static_cast<long>(GetParam().section.size()),
                                       lines.end() - 1),
              GetParam().section);

    COndriselDoc again;
    ASSERT_TRUE(again.ReadFile(folder / "f.tkq"));
    for (int n = 1; n <= 5; ++n) {
        // The flag is checked on all five nodes, so a flux that lands on the wrong node fails as
        // surely as one that is lost.
        bool carries = false;
        for (const auto& [m, flux] : GetParam().fluxes) carries = carries || m == n;
        EXPECT_EQ(NodeNumbered(again, n)->m_bPointFlux, carries ? 1 : 0) << "node " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProjectFile, PointFluxSection,
    ::testing::Values(FluxCase{"Nodes2And5", {{2, 5.0}, {5, 5.0}}, {"    2         5", "    5         5"}},
                      FluxCase{"Node2Only", {{2, 5.0}}, {"    2         5", "    5         0"}},
                      FluxCase{
                          "Node5Before2", {{5, 1.25}, {2, -3.0}}, {"    2        -3", "    5      1.25"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectFile, FirstLineOfTwoWarnsAndReadsOn) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    std::string text = Example("placa.tkq");
    // The first line is a number right-aligned in five columns, so its digit is at index 4 and "
    // 1" becomes "    2" with the other bytes unchanged.
    text[4] = '2';
    WriteFile(folder / "p.tkq", text);
    COndriselDoc doc;
    EXPECT_TRUE(doc.ReadFile(folder / "p.tkq"));
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, platform::LoadString(56));
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(doc.m_Nodes.size(), 4u);
}

TEST(ProjectFile, FirstLineOfZeroOrNoNumberIsNotAProjectFile) {
    TempFolder folder;
    COndriselDoc doc;
    WriteFile(folder / "zero.tkq", "    0\nx\n");
    WriteFile(folder / "text.tkq", "hola\n");
    // Nothing follows the first line, yet the file is accepted: IsProjectFile judges by that line
    // alone, carriage return included. The name none.tkq further down is never created and stands
    // for a file that is absent.
    WriteFile(folder / "crlf.tkq", "    1\r\n");
    EXPECT_FALSE(doc.IsProjectFile(folder / "zero.tkq"));
    EXPECT_FALSE(doc.IsProjectFile(folder / "text.tkq"));
    EXPECT_FALSE(doc.IsProjectFile(folder / "none.tkq"));
    EXPECT_TRUE(doc.IsProjectFile(folder / "crlf.tkq"));
    platform::ScriptedMessageBox boxes;
    EXPECT_FALSE(doc.ReadFile(folder / "zero.tkq"));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{(folder / "zero.tkq").string() +
                                                      ":\n\nFormato de archivo no esperado.\nLínea nº 1"});
}

TEST(ProjectFile, EmptyTitleReadsEmptyAndIsWrittenAsTheDefault) {
    TempFolder folder;
    std::string text = Example("placa.tkq");
    text.replace(text.find("Placa"), 5, "");
    WriteFile(folder / "p.tkq", text);
    COndriselDoc doc;
    ASSERT_TRUE(doc.ReadFile(folder / "p.tkq"));
    // The title stays empty in memory; the default text enters only when the document is written.
    EXPECT_TRUE(doc.m_Problem.m_Title.IsEmpty());
    EXPECT_EQ(Lines(Save(doc, folder, "p.tkq"))[1], "NOMBRE DEL PROBLEMA");
}

TEST(ProjectFile, MaterialNameOfTwentyWordsReadsBackWhole) {
    TempFolder folder;
    COndriselDoc doc;
    std::string name;
    // Builds "p1 p2 ... p20", 70 characters with 19 single spaces. The name comes last on the
    // material line, and the reader must take the rest of the line, not a fixed number of words.
    for (int w = 1; w <= 20; ++w) name += (w > 1 ? " " : "") + std::string("p") + std::to_string(w);
    doc.m_Materials[0]->m_Name = name;
    Save(doc, folder, "m.tkq");
    COndriselDoc again;
    ASSERT_TRUE(again.ReadFile(folder / "m.tkq"));
    EXPECT_EQ(again.m_Materials[0]->m_Name.Text(), name);
}

TEST(ProjectFile, HostHearsTheReadTypeTheMaterialsAndTheRecentFile) {
    struct Host : COndriselDocHost {
        std::string type, recent;
        std::vector<std::string> names;
        // Starting values the document would not report, so a call that never came is told apart
        // from one that passed position 0.
        int selected = -1, waits = 0;
        void BeginWaitCursor() override { ++waits; }
        void FillMaterialList(const std::vector<std::string>& n, int s) override { names = n, selected = s; }
        void ElementTypeRead(const std::string& t) override { type = t; }
        void AddToRecentFileList(const std::string& p) override { recent = p; }
    } host;
    TempFolder folder;
    WriteFile(folder / "q.tkq", Example("qu8_flujo_lateral.tkq"));
    COndriselDoc doc;
    // The host is attached before reading because the notifications are sent during ReadFile. It
    // is declared ahead of the document and so outlives it.
    doc.SetHost(&host);
    ASSERT_TRUE(doc.ReadFile(folder / "q.tkq"));
    doc.SetCurrentMaterial(1);
    EXPECT_EQ(host.type, "QU8");
    EXPECT_EQ(host.recent, folder / "q.tkq");
    EXPECT_EQ(host.names, std::vector<std::string>{"Acero"});
    // Material numbers start at 1 and list positions at 0, so current material 1 is position 0.
    EXPECT_EQ(host.selected, 0);
    EXPECT_EQ(host.waits, 1);
}

TEST(ProjectFile, ShowMessageOfAnIdPreQuorlLacksShowsNothing) {
    platform::ScriptedMessageBox boxes;
    // Makes sure the id really has no string, as the test would mean nothing otherwise. The box is
    // still raised once, with an empty text, so the expected list holds one empty string and is
    // not itself empty.
    ASSERT_FALSE(platform::HasString(14000));
    ShowMessage(14000);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{""});
}

}  // namespace
