// The project-file reader and the problem model it fills: the bundled example, the element types,
// sides and transient data, every refusal and question, CR LF files, and mutated files that must
// neither crash nor hang the reader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/FemThermal.h"
#include "core/WorkerPool.h"
#include "core/tests/OpenProblem.h"
#include "core/tests/TestProjects.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string Example(const char* name) { return ReadFile(fs::path(QUORL_EXAMPLES) / name); }
std::string TestData(const char* name) { return ReadFile(fs::path(QUORL_TEST_DATA) / name); }

// Writes project texts into files of a private temporary folder and opens them as problems.
class ProjectFiles {
public:
    ProjectFiles() {
        static std::atomic<int> folders{0};
        m_Folder = fs::temp_directory_path() /
                   ("quorl-reader-" + std::to_string(::getpid()) + "-" + std::to_string(folders++));
        fs::create_directories(m_Folder);
    }
    ~ProjectFiles() {
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }

    std::string Write(const std::string& text) {
        const fs::path path = m_Folder / ("p" + std::to_string(m_nFiles++) + ".tkq");
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::unique_ptr<FEM_Thermal> Open(const std::string& text) {
        return testprojects::ReadProblem(Write(text));
    }

private:
    fs::path m_Folder;
    int m_nFiles = 0;
};

// A refused problem keeps only what it read: no sizing, no template element, and every element
// slot either empty or holding the element of that number.
void ExpectRefusedConsistently(const FEM_Thermal& problem, unsigned textId) {
    EXPECT_EQ(problem.nError, 1);
    EXPECT_EQ(problem.GetErrorText().Text().rfind(platform::LoadString(textId), 0), 0u)
        << "got: " << problem.GetErrorText().Text();
    EXPECT_EQ(problem.pTemplateElem, nullptr);
    EXPECT_EQ(problem.vF.Count(), 0);
    EXPECT_EQ(problem.K.Dimension(), 1);
    for (int i = 0; i < problem.aElements.GetSize(); ++i) {
        if (problem.aElements[i]) {
            EXPECT_EQ(problem.aElements[i]->nNumber, i + 1);
        }
    }
}

class ProjectReader : public ::testing::Test {
protected:
    // The example file with line n (1-based) replaced by text (which may hold several lines).
    static std::string PlacaWith(int n, const std::string& text) {
        std::vector<std::string> lines = SplitLines(Example("placa.tkq"));
        lines.at(static_cast<size_t>(n - 1)) = text;
        return JoinLines(lines);
    }

    // The problem read on that many threads; the default count is back for whatever follows.
    auto OpenOnThreads(const std::string& text, int threads) {
        workers::SetThreadCount(threads);
        auto problem = files.Open(text);
        workers::SetThreadCount(0);
        return problem;
    }

    ProjectFiles files;
    platform::ScriptedMessageBox boxes;
};

TEST_F(ProjectReader, PlacaReadsIntoTheWholeModel) {
    const std::string path = files.Write(Example("placa.tkq"));
    EXPECT_EQ(FEM_Base::GetModel(CTaggedString(path), FORMAT_MEF), 0);

    FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
    ASSERT_EQ(problem.nError, 0) << problem.GetErrorText().Text();
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(problem.nProblems, 1);
    EXPECT_EQ(problem.sTitle.Text(), "Placa\n");
    EXPECT_EQ(problem.nNodes, 4);
    EXPECT_EQ(problem.nElements, 2);
    EXPECT_EQ(problem.nPrescribed, 2);
    EXPECT_EQ(problem.nProblemType, 0);
    EXPECT_EQ(problem.nNodesElem, 3);
    EXPECT_EQ(problem.nMaterials, 1);
    EXPECT_EQ(problem.nElemFamily, 1);

    ASSERT_EQ(problem.aElements.GetSize(), 2);
    const int connectivity[2][3] = {{1, 2, 3}, {1, 3, 4}};
    for (int e = 1; e <= 2; ++e) {
        const FEM_Element* element = problem.Element(e);
        ASSERT_NE(dynamic_cast<const FEM_ElemTri3*>(element), nullptr);
        EXPECT_EQ(element->nNumber, e);
        EXPECT_EQ(problem.vElemMaterial(e), 1);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(element->Node(k), connectivity[e - 1][k - 1]);
            EXPECT_EQ(problem.mConnectivity(e, k), connectivity[e - 1][k - 1]);
        }
        EXPECT_EQ(problem.mConnectivity(e, 4), 0);
    }
    const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int node = 1; node <= 4; ++node) {
        EXPECT_EQ(problem.mCoordinates(node, 1), xy[node - 1][0]);
        EXPECT_EQ(problem.mCoordinates(node, 2), xy[node - 1][1]);
    }
    EXPECT_EQ(problem.vPrescribedNodes(1), 1);
    EXPECT_EQ(problem.vPrescribedNodes(2), 4);
    EXPECT_EQ(problem.mPrescribedCodes(1, 1), 1);
    EXPECT_EQ(problem.mPrescribedValues(2, 1), 20.0);
    const double material[5] = {1.5, 1.5, 0, 0, 0};
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(problem.GetMaterials()(1, j), material[j - 1]);
    const int flags[4] = {1, 0, 0, 0};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(problem.GetLoadFlags()(k), flags[k - 1]);
    // The closing line of node 4 with 0 is dropped; node 3 keeps its 5.
    EXPECT_EQ(problem.nPointFluxes, 1);
    EXPECT_EQ(problem.vPointFluxNodes(1), 3);
    EXPECT_EQ(problem.mPointFluxValues(1, 1), 5.0);
    EXPECT_EQ(problem.nConvSides, 0);
    EXPECT_EQ(problem.aConvSides.GetSize(), 0);
    EXPECT_EQ(problem.nLoadedSides, 0);
    EXPECT_EQ(problem.aLoadedSides.GetSize(), 0);

    // Spreads 3 - 1 and 4 - 1: three diagonals above the main one.
    EXPECT_EQ(problem.BandWidth(), 4);
    EXPECT_EQ(problem.nEquations, 4);
    EXPECT_EQ(problem.nDofElem, 3);
    EXPECT_EQ(problem.K.Dimension(), 4);
    EXPECT_EQ(problem.K.Diagonals(), 4);
    EXPECT_EQ(problem.vF.Count(), 4);
    EXPECT_EQ(problem.vU.Count(), 4);
    EXPECT_EQ(problem.vFe.Count(), 3);
    EXPECT_EQ(problem.mKe.Rows(), 3);
    EXPECT_NE(problem.pTemplateElem, nullptr);
    EXPECT_EQ(problem.nCurElement, -1);
    EXPECT_EQ(problem.nCurMaterial, -1);
}

TEST_F(ProjectReader, ClosingLineAndLastLineEndMayBeMissing) {
    std::string text = PlacaWith(18, "");
    text.resize(text.size() - 2);  // the empty closing line and the line end before it
    const auto problem = files.Open(text);
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_EQ(problem->nPointFluxes, 1);
}

TEST_F(ProjectReader, CrLfCopyWithByteOrderMarkReadsLikeTheLfFile) {
    const std::string lf = Example("placa.tkq");
    std::string crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const auto a = files.Open(lf);
    // A byte-order mark, as some editors write, changes nothing either.
    const auto b = files.Open("\xEF\xBB\xBF" + crlf);
    ASSERT_EQ(b->nError, 0) << b->GetErrorText().Text();
    EXPECT_EQ(FEM_Base::GetModel(CTaggedString(files.Write(crlf)), FORMAT_MEF), 0);
    EXPECT_EQ(b->sTitle.Text(), a->sTitle.Text());
    EXPECT_EQ(b->nNodes, a->nNodes);
    EXPECT_EQ(b->nElements, a->nElements);
    EXPECT_EQ(b->nNodesElem, a->nNodesElem);
    for (int e = 1; e <= 2; ++e)
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(b->mConnectivity(e, k), a->mConnectivity(e, k));
    for (int node = 1; node <= 4; ++node)
        for (int j = 1; j <= 2; ++j) EXPECT_EQ(b->mCoordinates(node, j), a->mCoordinates(node, j));
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(b->mMaterials(1, j), a->mMaterials(1, j));
    for (int p = 1; p <= 2; ++p) EXPECT_EQ(b->mPrescribedValues(p, 1), a->mPrescribedValues(p, 1));
    EXPECT_EQ(b->nPointFluxes, a->nPointFluxes);
    EXPECT_EQ(b->mPointFluxValues(1, 1), a->mPointFluxValues(1, 1));
    EXPECT_EQ(b->BandWidth(), a->BandWidth());
}

TEST_F(ProjectReader, SixNodeTrianglesSizeTheWorkStorage) {
    const auto problem = files.Open(TestData("tri6.tkq"));
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_NE(dynamic_cast<const FEM_ElemTri6*>(problem->Element(1)), nullptr);
    EXPECT_EQ(problem->nNodesElem, 6);
    EXPECT_EQ(problem->nDofElem, 6);
    EXPECT_EQ(problem->mKe.Rows(), 6);
    EXPECT_EQ(problem->mKe.Columns(), 6);
    EXPECT_EQ(problem->vFe.Count(), 6);
    EXPECT_EQ(problem->nEquations, 6);
    EXPECT_EQ(problem->vU.Count(), 6);

    // The triangle's constant derivatives in the first three columns, nothing in the others.
    const CMatrixHandle dN = problem->ClcN(0.25, 0.25);
    ASSERT_EQ(dN.Rows(), 2);
    ASSERT_EQ(dN.Columns(), 6);
    const double expected[2][6] = {{-1, 1, 0, 0, 0, 0}, {-1, 0, 1, 0, 0, 0}};
    for (int i = 1; i <= 2; ++i)
        for (int k = 1; k <= 6; ++k) EXPECT_EQ(dN(i, k), expected[i - 1][k - 1]);
}

TEST_F(ProjectReader, MixedMeshAsksOnceAndReadsBothTypesOnYes) {
    boxes.Answer(platform::IDYES);
    const auto problem = files.Open(TestData("mixed.tkq"));
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, platform::LoadString(282));
    EXPECT_EQ(boxes.asked()[0].style,
              platform::MB_YESNO | platform::MB_ICONEXCLAMATION | platform::MB_DEFBUTTON2);
    EXPECT_NE(dynamic_cast<const FEM_ElemQu4*>(problem->Element(1)), nullptr);
    EXPECT_NE(dynamic_cast<const FEM_ElemTri3*>(problem->Element(2)), nullptr);
    EXPECT_EQ(problem->nNodesElem, 3);
    // Spreads 5 - 1 (the quadrilateral) and 5 - 2 (the triangle).
    EXPECT_EQ(problem->BandWidth(), 5);

    // nNodesElem is the triangle's 3, yet each element's matrix and load vector have its own size.
    EXPECT_EQ(problem->ElementStiffness(1).Rows(), 4);
    EXPECT_EQ(problem->ElementLoadVector(1).Count(), 4);
    EXPECT_EQ(problem->vFe.Count(), 4);
    EXPECT_EQ(problem->ElementStiffness(2).Rows(), 3);
    EXPECT_EQ(problem->ElementLoadVector(2).Count(), 3);
}

TEST_F(ProjectReader, MixedMeshRefusedOnNo) {
    boxes.Answer(platform::IDNO);
    const auto problem = files.Open(TestData("mixed.tkq"));
    ExpectRefusedConsistently(*problem, 284);
    // The quadrilateral of the first line was read; the triangle's line stopped the reading.
    EXPECT_NE(problem->Element(1), nullptr);
    EXPECT_EQ(problem->Element(2), nullptr);
}

TEST_F(ProjectReader, JacobianIsTheElementsOwnAtItsGaussPoint) {
    boxes.Answer(platform::IDYES);
    const auto mixed = files.Open(TestData("mixed.tkq"));
    ASSERT_EQ(mixed->nError, 0);
    // Unit square quadrilateral: x = (1 + xi) / 2, y = (1 + eta) / 2, so J = I / 2 at every point.
    for (int g = 1; g <= 4; ++g) {
        const CMatrixHandle J = mixed->Jacobian(g, 1);
        EXPECT_DOUBLE_EQ(J(1, 1), 0.5);
        EXPECT_DOUBLE_EQ(J(1, 2), 0.0);
        EXPECT_DOUBLE_EQ(J(2, 1), 0.0);
        EXPECT_DOUBLE_EQ(J(2, 2), 0.5);
    }
    // Triangle (1,0), (2,0), (1,1): rows x2 - x1, y2 - y1 and x3 - x1, y3 - y1.
    const CMatrixHandle J = mixed->Jacobian(1, 2);
    EXPECT_DOUBLE_EQ(J(1, 1), 1.0);
    EXPECT_DOUBLE_EQ(J(1, 2), 0.0);
    EXPECT_DOUBLE_EQ(J(2, 1), 0.0);
    EXPECT_DOUBLE_EQ(J(2, 2), 1.0);
    // No such element or Gauss point: a zero matrix.
    const CMatrixHandle none = mixed->Jacobian(5, 1);
    EXPECT_EQ(none.Rows(), 2);
    EXPECT_EQ(none(1, 1), 0.0);
    EXPECT_EQ(mixed->Jacobian(1, 3)(2, 2), 0.0);

    // Triangle (0,0), (2,0), (0,3): J = [[2, 0], [0, 3]] by the same rows.
    std::vector<std::string> lines = SplitLines(Example("placa.tkq"));
    lines[6] = "    2   2.00000   0.00000";
    lines[7] = "    3   0.00000   3.00000";
    lines[8] = "    4  -1.00000   2.00000";
    const auto triangle = files.Open(JoinLines(lines));
    ASSERT_EQ(triangle->nError, 0) << triangle->GetErrorText().Text();
    const CMatrixHandle T = triangle->Jacobian(1, 1);
    EXPECT_DOUBLE_EQ(T(1, 1), 2.0);
    EXPECT_DOUBLE_EQ(T(1, 2), 0.0);
    EXPECT_DOUBLE_EQ(T(2, 1), 0.0);
    EXPECT_DOUBLE_EQ(T(2, 2), 3.0);
}

TEST_F(ProjectReader, SidesKeepTheElementsOrderAndTheirValues) {
    const auto problem = files.Open(TestData("sides.tkq"));
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    // The material line with a name of several hundred characters is one record.
    EXPECT_EQ(problem->mMaterials(2, 1), 2.0);
    EXPECT_EQ(problem->mMaterials(2, 3), 25.0);

    // Convection side of element 2 listed as (6, 3): kept as listed, a two-node side element.
    EXPECT_EQ(problem->nConvSides, 1);
    EXPECT_EQ(problem->nConvSideNodes, 2);
    const int conv[4] = {2, 6, 3, 0};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(problem->mConvSides(1, k), conv[k - 1]);
    const FEM_Element* convSide = problem->aConvSides.GetAt(0);
    ASSERT_NE(dynamic_cast<const FEM_ElemLin2*>(convSide), nullptr);
    EXPECT_EQ(convSide->Node(1), 6);
    EXPECT_EQ(convSide->Node(2), 3);

    // Flags 0 0 1 switch on kind 4 only.
    const int flags[4] = {0, 0, 0, 1};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(problem->vLoadFlags(k), flags[k - 1]);
    ASSERT_EQ(problem->nLoadedSides, 2);
    EXPECT_EQ(problem->vLoadedSideElem(1), 1);
    EXPECT_EQ(problem->vLoadedSideElem(2), 2);

    // Side 1, written "1 4" for the element's side (4, 1): columns (4, 1); the first value line
    // belongs to node 1 and fills column 2.
    const CIntMatrixHandle sideNodes = problem->GetLoadedSideNodes();
    EXPECT_EQ(sideNodes(1, 1), 4);
    EXPECT_EQ(sideNodes(1, 2), 1);
    EXPECT_EQ(problem->mSideValuesA(1, 1), 4.0);
    EXPECT_EQ(problem->mSideValuesB(1, 1), 44.0);
    EXPECT_EQ(problem->mSideValuesA(1, 2), 1.0);
    EXPECT_EQ(problem->mSideValuesB(1, 2), 11.0);
    // Side 2, written "3 6" in the element's own order (3, 6): turned to (3, 6) with its values.
    EXPECT_EQ(sideNodes(2, 1), 3);
    EXPECT_EQ(sideNodes(2, 2), 6);
    EXPECT_EQ(problem->mSideValuesA(2, 1), 3.0);
    EXPECT_EQ(problem->mSideValuesB(2, 1), 33.0);
    EXPECT_EQ(problem->mSideValuesA(2, 2), 6.0);
    EXPECT_EQ(problem->mSideValuesB(2, 2), 66.0);

    for (int s = 1; s <= 2; ++s) {
        FEM_Element* side = problem->aLoadedSides.GetAt(s - 1);
        ASSERT_NE(dynamic_cast<const FEM_ElemLin2*>(side), nullptr);
        EXPECT_EQ(side->nNumber, s);
        EXPECT_EQ(side->Node(1), sideNodes(s, 1));
        EXPECT_EQ(side->Node(2), sideNodes(s, 2));
        EXPECT_EQ(side->SideValueA(1), problem->mSideValuesA(s, 1));
        EXPECT_EQ(side->SideValueB(2), problem->mSideValuesB(s, 2));
    }
}

TEST_F(ProjectReader, ThreeNodeSidesBecomeThreeNodeSideElements) {
    const auto problem = files.Open(TestData("quad8.tkq"));
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_NE(dynamic_cast<const FEM_ElemQu8*>(problem->Element(1)), nullptr);

    // Convection side "5 4 3" of the element's side (3, 4, 5): the whole side, middle node included.
    const FEM_Element* conv = problem->aConvSides.GetAt(0);
    ASSERT_NE(dynamic_cast<const FEM_ElemLin3*>(conv), nullptr);
    EXPECT_EQ(conv->Node(1), 5);
    EXPECT_EQ(conv->Node(2), 4);
    EXPECT_EQ(conv->Node(3), 3);
    EXPECT_EQ(problem->mConvSides(1, 4), 3);

    // Loaded side "3 2 1": columns (1, 2, 3); value line k belongs to the k-th listed node.
    EXPECT_EQ(problem->nSideNodes, 3);
    const FEM_Element* side = problem->aLoadedSides.GetAt(0);
    ASSERT_NE(dynamic_cast<const FEM_ElemLin3*>(side), nullptr);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(problem->mLoadedSideNodes(1, k), k);
        EXPECT_EQ(side->Node(k), k);
        EXPECT_EQ(problem->mSideValuesA(1, k), static_cast<double>(k));
        EXPECT_EQ(problem->mSideValuesB(1, k), 10.0 * k);
    }
}

// Transient variants of the example: problem type 1 and the lines after the materials.
std::string TransientPlaca(const std::vector<std::string>& transientLines) {
    std::vector<std::string> lines = SplitLines(Example("placa.tkq"));
    lines[2] = "    4    2    2    1    3    1    1    2    1";
    lines.insert(lines.begin() + 12, transientLines.begin(), transientLines.end());
    return JoinLines(lines);
}

TEST_F(ProjectReader, TransientInitialTemperatures) {
    const std::string timeLine = "   10        0.10000        0.50000";
    {
        const auto listed = files.Open(TransientPlaca(
            {timeLine, "    2       20.00000", "    2    1.00000E+01", "    3    3.00000E+01"}));
        ASSERT_EQ(listed->nError, 0) << listed->GetErrorText().Text();
        EXPECT_EQ(listed->nTimeSteps, 10);
        ASSERT_EQ(listed->vInitTempNodes.Count(), 2);
        EXPECT_EQ(listed->vInitTempNodes(1), 2);
        EXPECT_EQ(listed->vInitTempNodes(2), 3);
        EXPECT_EQ(listed->nPointFluxes, 1);
    }
    {
        // K = N with the convection head next: every node starts at T0.
        const auto uniform = files.Open(TransientPlaca({timeLine, "    4       20.00000"}));
        ASSERT_EQ(uniform->nError, 0) << uniform->GetErrorText().Text();
        EXPECT_EQ(uniform->vInitTempNodes.Count(), 1);
        EXPECT_EQ(uniform->vInitTempNodes(1), 0);
        EXPECT_EQ(uniform->nPointFluxes, 1);
    }
    {
        // K = N and N node lines: every node has its own value.
        const auto all = files.Open(
            TransientPlaca({timeLine, "    4       20.00000", "    1    1.00000E+01", "    2    2.00000E+01",
                            "    3    3.00000E+01", "    4    4.00000E+01"}));
        ASSERT_EQ(all->nError, 0) << all->GetErrorText().Text();
        ASSERT_EQ(all->vInitTempNodes.Count(), 4);
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(all->vInitTempNodes(i), i);
        EXPECT_EQ(all->nPointFluxes, 1);
        EXPECT_EQ(all->vPointFluxNodes(1), 3);
    }
    {
        // K = N and the file ends there: not a uniform start of a whole problem but a cut file.
        std::vector<std::string> lines = SplitLines(TransientPlaca({timeLine, "    4       20.00000"}));
        lines.resize(14);
        ExpectRefusedConsistently(*files.Open(JoinLines(lines)), 158);
    }
    {
        // A steady problem reads no transient section: these lines would be misread as the sides.
        const auto steady = files.Open(Example("placa.tkq"));
        EXPECT_EQ(steady->nTimeSteps, 0);
    }
}

TEST_F(ProjectReader, PointFluxClosingLineKeepsANonZeroValue) {
    const auto problem = files.Open(PlacaWith(17, "    4       2.5"));
    ASSERT_EQ(problem->nError, 0);
    ASSERT_EQ(problem->nPointFluxes, 2);
    EXPECT_EQ(problem->vPointFluxNodes(2), 4);
    EXPECT_EQ(problem->mPointFluxValues(2, 1), 2.5);
}

TEST_F(ProjectReader, ClockwiseElementAccepted) {
    const auto problem = files.Open(PlacaWith(4, "    1    1    1    3    2"));
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_EQ(problem->Element(1)->Node(2), 3);
}

TEST_F(ProjectReader, ZeroPaddedElementLineAndPrescribedCodeZero) {
    std::vector<std::string> lines = SplitLines(Example("placa.tkq"));
    lines[3] = "    1    1    1    2    3    0    0    0";
    lines[10] = "    4   0    20.00000";
    const auto problem = files.Open(JoinLines(lines));
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_NE(dynamic_cast<const FEM_ElemTri3*>(problem->Element(1)), nullptr);
    EXPECT_EQ(problem->mConnectivity(1, 3), 3);
    // Only code 1 prescribes the temperature.
    EXPECT_EQ(problem->mPrescribedCodes(2, 1), 0);
    EXPECT_EQ(problem->mPrescribedValues(2, 1), 20.0);
}

TEST_F(ProjectReader, UnopenableFileRefusedWithItsText) {
    const std::string missing = (fs::temp_directory_path() / "quorl-no-such-folder" / "none.tkq").string();
    EXPECT_EQ(FEM_Base::GetModel(CTaggedString(missing), FORMAT_MEF), -1);
    FEM_Thermal problem(CTaggedString(missing), FORMAT_MEF);
    ExpectRefusedConsistently(problem, 156);
    EXPECT_NE(problem.GetErrorText().Text().find(missing), std::string::npos);

    // A folder or a device is no project file, and a device such as /dev/zero would never end.
    for (const std::string& notAFile : {fs::temp_directory_path().string(), std::string("/dev/zero")}) {
        EXPECT_EQ(FEM_Base::GetModel(CTaggedString(notAFile), FORMAT_MEF), -1) << notAFile;
        FEM_Thermal refused(CTaggedString(notAFile), FORMAT_MEF);
        ExpectRefusedConsistently(refused, 156);
    }
}

TEST_F(ProjectReader, FormatsTwoAndThreeReadAsTheProjectFile) {
    const std::string path = files.Write(Example("placa.tkq"));
    for (int format : {1, 2, 3}) {
        FEM_Thermal problem(CTaggedString(path), format);
        EXPECT_EQ(problem.nError, 0) << format;
        EXPECT_EQ(problem.nFormat, format == 3 ? FORMAT_MEF : format);
        EXPECT_EQ(problem.nElements, 2);
    }
    FEM_Thermal unknown(CTaggedString(path), 4);
    ExpectRefusedConsistently(unknown, 161);
    EXPECT_EQ(unknown.nElements, 0);
}

TEST_F(ProjectReader, GetModelReadsOnlyTheProblemType) {
    const std::string transient =
        files.Write(TransientPlaca({"   10        0.10000        0.50000", "    4       20.00000"}));
    EXPECT_EQ(FEM_Base::GetModel(CTaggedString(transient), FORMAT_MEF), 1);
    // Format 2 takes token 1 of line 2, here a title without a number.
    EXPECT_EQ(FEM_Base::GetModel(CTaggedString(transient), 2), 0);
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(FEM_Base::GetModel(CTaggedString(transient), 7), 0);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Function: int GetModel()\nOnly implemented for nFormat=FORMAT_MEF");
}

TEST_F(ProjectReader, BandBeyondMemoryRefusedBeforeAllocating) {
    // Triangles (1, 2, k) for k = 3..40000 couple node 1 with every other node, so every one of the
    // 39999 off-diagonals of the band holds something: 40000 x 40001 / 2 = 800 million cells, more
    // than the 512 Mi cells (4 GiB) a problem may use.
    constexpr int kNodes = 40000;
    std::string text = "    1\nLejos\n";
    text +=
        std::to_string(kNodes) + " " + std::to_string(kNodes - 2) + "    1    0    3    1    1    2    1\n";
    for (int k = 3; k <= kNodes; ++k) text += std::to_string(k - 2) + " 1 1 2 " + std::to_string(k) + "\n";
    for (int node = 1; node <= kNodes; ++node)
        text += std::to_string(node) + " " + std::to_string(node == 2 ? 1 : 0) + " " +
                std::to_string(node > 2 ? node : 0) + "\n";
    text += "    1   1    20.00000\n    1  1.5  1.5  0  0  0  Acero\n    0   2\n";
    text += "PARAMETROS DEL ESTADO DE CARGAS\n    0    0    0\nLEJOfv\n";
    const auto problem = files.Open(text);
    EXPECT_EQ(problem->nError, 1);
    EXPECT_EQ(problem->GetErrorText().Text(), platform::LoadString(155));
    EXPECT_EQ(problem->K.Dimension(), 1);
}

TEST_F(ProjectReader, WideBandWithFewCouplingsIsSized) {
    // One triangle joins nodes 1 and 30000: a band of 30000 diagonals (900 million cells by its
    // nominal size), of which the triangle's couplings reach diagonals 1, 29998 and 29999 only:
    // 30000 + 29999 + 2 + 1 cells, which are all the memory the matrix will ever use.
    constexpr int kNodes = 30000;
    std::string text = "    1\nLejos\n";
    text += std::to_string(kNodes) + "    1    1    0    3    1    1    2    1\n";
    text += "    1    1    1    2" + std::string(" ") + std::to_string(kNodes) + "\n";
    for (int node = 1; node <= kNodes; ++node)
        text += std::to_string(node) + " " + std::to_string(node == 2 ? 1 : 0) + " " +
                std::to_string(node == kNodes ? 1 : 0) + "\n";
    text += "    1   1    20.00000\n    1  1.5  1.5  0  0  0  Acero\n    0   2\n";
    text += "PARAMETROS DEL ESTADO DE CARGAS\n    0    0    0\nLEJOfv\n";
    const auto problem = files.Open(text);
    EXPECT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    EXPECT_EQ(problem->K.Dimension(), kNodes);
    EXPECT_EQ(problem->K.Diagonals(), kNodes);
}

// Real tokens are read as strtod reads them in the C locale, bit for bit: plain decimals, whatever
// sits at the edges of the double range (subnormals, underflow to zero, the smallest normal), signs,
// and the forms strtod knows beyond plain decimals. The expectations are strtod's own answers.
TEST_F(ProjectReader, RealTokensReadAsStrtodReadsThem) {
    const std::vector<std::string> tokens = {"0.1",
                                             "-2.5e-3",
                                             ".5",
                                             "5.",
                                             "-.75",
                                             "00012.5000",
                                             "1E+2",
                                             "1e2",
                                             "-0.0",
                                             "0.0e0",
                                             "+1.25",
                                             "123456789012345678901234567890",
                                             "0.30000000000000004",
                                             "2.2250738585072014e-308",
                                             "2.2250738585072011e-308",
                                             "1e-310",
                                             "4.9406564584124654e-324",
                                             "1e-400",
                                             "-1e-400",
                                             "9.999999999999999e99",
                                             "0x1p3",
                                             "1e100",
                                             "-1.0000000000000000e100",
                                             "3.14159265358979323846264338327950288"};
    std::string text = "    1\nReales\n" + std::to_string(4 + tokens.size()) +
                       "    2    2    0    3    1    1    2    1\n    1    1    1    2    3\n"
                       "    2    1    1    3    4\n    1   0.00000   0.00000\n    2   1.00000   0.00000\n"
                       "    3   1.00000   1.00000\n    4   0.00000   1.00000\n";
    for (size_t k = 0; k < tokens.size(); ++k) text += std::to_string(5 + k) + " " + tokens[k] + " 1\n";
    text +=
        "    1   1    20.00000\n    4   1    20.00000\n"
        "    1  1.5  1.5  0  0  0  Acero\n    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    0    "
        "0\nREALfv\n";
    const auto problem = files.Open(text);
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    for (size_t k = 0; k < tokens.size(); ++k) {
        const double expected = std::strtod(tokens[k].c_str(), nullptr);
        const double got = problem->mCoordinates(static_cast<int>(5 + k), 1);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << tokens[k] << ": " << got << " against " << expected;
    }
}

TEST_F(ProjectReader, NodeValuesOutsideTheSystemReadZero) {
    const auto problem = files.Open(Example("placa.tkq"));
    problem->vU(3) = 7.5;
    EXPECT_EQ(problem->GetNodeValues(3)(1), 7.5);
    EXPECT_EQ(problem->GetNodeValues(5)(1), 0.0);
    EXPECT_EQ(problem->GetNodeValues(0)(1), 0.0);
    EXPECT_EQ(problem->GetNodeValues(-2000000000)(1), 0.0);
}

// --- Questions -----------------------------------------------------------------------------------

struct QuestionCase {
    const char* name;
    int line;
    const char* text;
    unsigned question;
};

void PrintTo(const QuestionCase& c, std::ostream* out) { *out << c.name; }

class ProjectReaderQuestion : public ProjectReader, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(ProjectReaderQuestion, YesReadsOnAndNoStopsWithTheDefaultText) {
    const QuestionCase& c = GetParam();
    const std::string text = PlacaWith(c.line, c.text);

    boxes.Answer(platform::IDYES);
    const auto yes = files.Open(text);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, platform::LoadString(c.question));
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_EQ(yes->nError, 0) << yes->GetErrorText().Text();
    EXPECT_EQ(yes->nElements, 2);

    boxes.Clear();
    boxes.Answer(platform::IDNO);
    const auto no = files.Open(text);
    ExpectRefusedConsistently(*no, 161);
}

const QuestionCase kQuestions[] = {
    {"MoreThanOneProblem", 1, "    2", 212},
    {"NoProblem", 1, "    0", 215},
    {"ThreeDimensions", 3, "    4    2    2    0    3    1    1    3    1", 231},
};

INSTANTIATE_TEST_SUITE_P(Placa, ProjectReaderQuestion, ::testing::ValuesIn(kQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Refusals ------------------------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    const char* file;  // "placa" (the example) or a test-data file
    int line;          // line replaced; 0 keeps the file as it is
    const char* text;  // replacement, possibly several lines; nullptr cuts the file before the line
    unsigned textId;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class ProjectReaderRefusal : public ProjectReader, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ProjectReaderRefusal, RefusedWithItsTextAndAConsistentObject) {
    const RefusalCase& c = GetParam();
    boxes.Answer(platform::IDYES);  // the mixed mesh's question, so that its real fault is reached
    const bool placa = std::string(c.file) == "placa";
    std::vector<std::string> lines = SplitLines(placa ? Example("placa.tkq") : TestData(c.file));
    if (c.line > 0) {
        if (c.text)
            lines.at(static_cast<size_t>(c.line - 1)) = c.text;
        else
            lines.resize(static_cast<size_t>(c.line - 1));
    }
    const auto problem = files.Open(JoinLines(lines));
    ExpectRefusedConsistently(*problem, c.textId);
}

const RefusalCase kRefusals[] = {
    {"NoNodes", "placa", 3, "    0    2    2    0    3    1    1    2    1", 217},
    {"NegativeNodes", "placa", 3, "   -4    2    2    0    3    1    1    2    1", 217},
    {"NoElements", "placa", 3, "    4    0    2    0    3    1    1    2    1", 218},
    {"NoPrescribed", "placa", 3, "    4    2    0    0    3    1    1    2    1", 219},
    {"NoMaterials", "placa", 3, "    4    2    2    0    3    0    1    2    1", 226},
    {"UnknownProblemType", "placa", 3, "    4    2    2    7    3    1    1    2    1", 158},
    {"NegativeProblemCount", "placa", 1, "   -1", 158},
    // The count alone on its line, as the format has it: an empty line holds no count of 0.
    {"EmptyProblemCount", "placa", 1, "", 158},
    {"ProblemCountWithMore", "placa", 1, "    1    1", 158},
    {"ProblemCountGlued", "placa", 1, "    1x", 158},
    {"ControlLineValueGlued", "placa", 3, "    4    2    2x   0    3    1    1    2    1", 158},
    {"LoadFlagsWithAFourthToken", "placa", 15, "    1    0    0    7", 158},
    {"MoreElementsThanLines", "placa", 3, "    4 9999    2    0    3    1    1    2    1", 158},
    {"MoreNodesThanLines", "placa", 3, "99999    2    2    0    3    1    1    2    1", 158},
    {"ElementNumberZero", "placa", 4, "    0    1    1    2    3", 158},
    {"ElementNumberAboveCount", "placa", 4, "    3    1    1    2    3", 158},
    {"DuplicateElement", "placa", 5, "    1    1    1    3    4", 158},
    {"MaterialMinusOne", "placa", 4, "    1   -1    1    2    3", 158},
    {"MaterialZero", "placa", 4, "    1    0    1    2    3", 158},
    {"MaterialAboveCount", "placa", 4, "    1    2    1    2    3", 158},
    {"NodeAboveCount", "placa", 4, "    1    1    1    2    5", 158},
    {"NegativeNode", "placa", 4, "    1    1    1   -2    3", 158},
    {"ZeroThirdNode", "placa", 4, "    1    1    1    2    0", 158},
    {"FiveNodes", "placa", 4, "    1    1    1    2    3    4    1", 158},
    {"SevenNodes", "placa", 4, "    1    1    1    2    3    4    1    2    3", 158},
    {"TwelveNodes", "placa", 4, "    1    1    1    2    3    4    1    2    3    4    1    2    3    4",
     158},
    {"RepeatedNode", "placa", 4, "    1    1    1    2    2", 818},
    {"NodeAfterAZero", "placa", 4, "    1    1    1    2    3    0    4", 158},
    {"CoordinateNodeZero", "placa", 6, "    0   0.00000   0.00000", 158},
    {"CoordinateNodeAboveCount", "placa", 6, "    5   0.00000   0.00000", 158},
    {"CoordinateNotANumber", "placa", 7, "    2       nan   0.00000", 158},
    {"CoordinateInfinite", "placa", 7, "    2     1e999   0.00000", 157},  // too large, says the limit
    {"PrescribedNodeAboveCount", "placa", 10, "    9   1    20.00000", 158},
    {"MaterialNumberAboveCount", "placa", 12,
     "    2            1.5            1.5              0              0              0", 158},
    {"NegativeConvectionCount", "placa", 13, "   -1   2", 158},
    {"ConvectionSideMissing", "placa", 13, "    1   2", 158},
    {"ConvectionElementAboveCount", "placa", 13, "    1   2\n    3   2   1", 158},
    {"ConvectionNodeNotInElement", "placa", 13, "    1   2\n    1   4   2", 158},
    {"ConvectionNodesNotASide", "placa", 13, "    1   2\n    1   2   2", 158},
    {"ConvectionThreeNodesOnLinearElement", "placa", 13, "    1   3\n    1   3   2   1", 158},
    {"PointFluxWithoutClosingLine", "placa", 17, "PLACfv", 158},
    {"PointFluxNodeAboveCount", "placa", 16, "    5         5", 158},
    {"PointFluxFileCut", "placa", 17, nullptr, 158},
    {"CollinearTriangle", "placa", 8, "    3   0.50000   0.00000", 154},
    {"CoincidentNodes", "placa", 8, "    3   1.00000   0.00000", 154},
    {"LoadedSideElementAboveCount", "sides.tkq", 20, "    3    1    4", 158},
    {"LoadedSideNodeNotInElement", "sides.tkq", 20, "    1    1    6", 158},
    {"LoadedSideDiagonal", "sides.tkq", 20, "    1    1    5", 158},
    {"LoadedSideNegativeCount", "sides.tkq", 19, "   -2    2", 158},
    {"LoadedSideValueNotANumber", "sides.tkq", 21, "       nan    11.000", 158},
    {"LoadedSidesCut", "sides.tkq", 23, nullptr, 158},
    {"QuadraticSideWithTwoNodes", "quad8.tkq", 20, "    1    3    1", 158},
    {"DartShapedQuadrilateral", "mixed.tkq", 10, "    5   0.20000   0.20000", 154},
    {"ControlLineOnly", "placa", 4, nullptr, 158},
    {"CutAfterTheMaterials", "placa", 13, nullptr, 158},
    {"CutBeforeTheLoadFlags", "placa", 15, nullptr, 158},
    {"LoadedSideValueLineCut", "sides.tkq", 22, nullptr, 158},
};

INSTANTIATE_TEST_SUITE_P(Files, ProjectReaderRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// An element line that names a node twice (a slip in a five-column node field) is refused with the
// node and the line named, not as a value out of range.
TEST_F(ProjectReader, RepeatedNodeIsNamedWithItsLine) {
    struct Case {
        int line;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {4, "    1    1    1    2    2", "Un elemento repite el nodo 2\nLínea del archivo: 4"},
        {5, "    2    1    1    3    1", "Un elemento repite el nodo 1\nLínea del archivo: 5"},
        {5, "    2    1    3    3    4", "Un elemento repite el nodo 3\nLínea del archivo: 5"},
    };
    for (const Case& c : cases) {
        const auto problem = files.Open(PlacaWith(c.line, c.text));
        ExpectRefusedConsistently(*problem, 818);
        EXPECT_EQ(problem->GetErrorText().Text(), std::string("Error en la lectura de datos.\n") + c.expected)
            << c.text;
    }
}

// --- Large files, read in blocks on the threads -----------------------------------------------------

// The unit grid of 60 x 60 QU4 elements with a point flux on every node: its elements, coordinates and
// point fluxes take several blocks of lines each. Damage placed in late blocks, and two pieces of damage
// in different blocks, give the refusal of the lowest damaged line, with its text and line number,
// whatever the number of threads; the mixed mesh's question is asked once, in line order.
constexpr int kGrid = 60;
constexpr int kElementLine = 4;                                               // element 1
constexpr int kCoordinateLine = kElementLine + kGrid * kGrid;                 // node 1
constexpr int kPrescribedLine = kCoordinateLine + (kGrid + 1) * (kGrid + 1);  // first held node
constexpr int kFluxLine = kPrescribedLine + 2 * (kGrid + 1) + 4;              // node 1's flux

std::string LargeGrid() {
    std::vector<std::pair<int, double>> fluxes;
    for (int node = 1; node <= (kGrid + 1) * (kGrid + 1); ++node) fluxes.emplace_back(node, 0.001);
    return testprojects::UnitGridProject(kGrid, testprojects::OppositeEdgesHeld(kGrid), fluxes);
}

// A refusal: the text id, what follows it and the line it names (0: none); or the whole text, where
// the text holds numbers of its own.
struct Refusal {
    unsigned id = 0;
    const char* detail = "";
    int line = 0;
    const char* whole = nullptr;
    std::string Text() const {
        return (whole ? std::string(whole) : platform::LoadString(id) + detail) +
               (line > 0 ? platform::LoadString(159) + std::to_string(line) : std::string());
    }
};

struct LargeDamage {
    const char* name;
    std::vector<std::pair<int, std::string>> lines;  // line number, replacement
    int cutBefore;                                   // the file cut before this line; 0 keeps it whole
    Refusal expected;                                // id 0: read
    int answer;                                      // the answer to the mixed mesh's question
};

void PrintTo(const LargeDamage& c, std::ostream* out) { *out << c.name; }

const LargeDamage kLargeDamage[] = {
    {"Whole", {}, 0, {}, platform::IDYES},
    {"ElementTokenAndLaterCoordinate",
     {{kCoordinateLine + 3000, " 3001 nan 4"}, {kElementLine + 2999, " 3000 1 x 2 63 62"}},
     0,
     Refusal{158, "", kElementLine + 2999},
     platform::IDYES},
    {"ElementNumberRepeatedFarApart",
     {{kElementLine + 3499, " 100 1 1 2 63 62"}},
     0,
     Refusal{158, "", kElementLine + 3499},
     platform::IDYES},
    {"RepeatedNodeBeforeALaterOne",
     {{kElementLine + 3300, " 3301 1 9 9 10 11"}, {kElementLine + 2499, " 2500 1 7 8 8 9"}},
     0,
     Refusal{818, "8", kElementLine + 2499},
     platform::IDYES},
    {"MixedMeshDeclined",
     {{kElementLine + 2999, " 3000 1 1 2 63"}},
     0,
     Refusal{284, "", kElementLine + 2999},
     platform::IDNO},
    {"MixedMeshAcceptedThenBadLine",
     {{kElementLine + 2999, " 3000 1 1 2 63"}, {kElementLine + 3499, " 3500 1 1 2 63 0 5"}},
     0,
     Refusal{158, "", kElementLine + 3499},
     platform::IDYES},
    {"NodeNamedTwiceBeforeATooLargeValue",
     {{kCoordinateLine + 3709, " 3710 1e999 0"}, {kCoordinateLine + 3699, " 5 0.5 0.5"}},
     0,
     Refusal{158, "", kCoordinateLine + 3699},
     platform::IDYES},
    {"CoordinateTooLarge",
     {{kCoordinateLine + 2099, " 2100 0 1e999"}},
     0,
     Refusal{157, "", kCoordinateLine + 2099},
     platform::IDYES},
    {"PrescribedOutOfOrder",
     {{kPrescribedLine + 99, " 3 1 100.0"}},
     0,
     Refusal{158, "", kPrescribedLine + 99},
     platform::IDYES},
    {"PointFluxRepeated",
     {{kFluxLine + 2999, " 2000 0.001"}},
     0,
     Refusal{
         0, "", kFluxLine + 2999,
         "Error en la lectura de datos.\nEl flujo puntual del nodo 2000 está repetido: cada nodo figura una "
         "sola vez."},
     platform::IDYES},
    {"PointFluxesExchanged",
     {{kFluxLine + 2999, " 3001 0.001"}, {kFluxLine + 3000, " 3000 0.001"}},
     0,
     Refusal{
         0, "", kFluxLine + 3000,
         "Error en la lectura de datos.\nLos flujos puntuales deben figurar en orden creciente de nodos: el "
         "nodo 3000 figura después del nodo 3001."},
     platform::IDYES},
    {"PointFluxTooLarge",
     {{kFluxLine + 3599, " 3600 1e999"}},
     0,
     Refusal{157, "", kFluxLine + 3599},
     platform::IDYES},
    {"PointFluxesCut", {}, kFluxLine + 2499, Refusal{158, "", kFluxLine + 2499}, platform::IDYES},
    // Elements whose nodes lie on one line: the first in the mesh is named, without a line.
    {"TwoFlatElements",
     {{kElementLine + 2999, " 3000 1 1 2 3 4"}, {kElementLine + 1499, " 1500 1 62 63 64 65"}},
     0,
     Refusal{154, "1500", 0},
     platform::IDYES},
};

class LargeFileDamage : public ProjectReader, public ::testing::WithParamInterface<LargeDamage> {};

TEST_P(LargeFileDamage, SameRefusalOnAnyNumberOfThreads) {
    const LargeDamage& c = GetParam();
    std::vector<std::string> lines = SplitLines(LargeGrid());
    ASSERT_EQ(lines.at(kFluxLine - 2), "    1    1    0");  // the load flags, just before the fluxes
    for (const auto& [number, text] : c.lines) lines.at(static_cast<size_t>(number - 1)) = text;
    if (c.cutBefore > 0)
        lines.resize(static_cast<size_t>(c.cutBefore - 1));
    const std::string text = JoinLines(lines);
    for (const int threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        workers::SetThreadCount(threads);
        boxes.Clear();
        boxes.Answer(c.answer);
        const auto problem = files.Open(text);
        workers::SetThreadCount(0);
        const bool mixed = c.answer == platform::IDNO || std::string(c.name).rfind("Mixed", 0) == 0;
        EXPECT_EQ(boxes.asked().size(), mixed ? 1u : 0u);
        if (c.expected.id == 0 && !c.expected.whole) {
            ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
            // Spot checks against the grid's own numbering: element (i, j) is i n + j + 1 with the
            // nodes i (n + 1) + j + 1 ..., node (i, j) at (i, j), node k's flux 0.001.
            EXPECT_EQ(problem->mConnectivity(2500, 1), 41 * (kGrid + 1) + 39 + 1);
            EXPECT_EQ(problem->mConnectivity(2500, 3), 42 * (kGrid + 1) + 40 + 1);
            EXPECT_EQ(problem->mCoordinates(3000, 1), 49.0);  // node 3000 = 49 * 61 + 10 + 1
            EXPECT_EQ(problem->mCoordinates(3000, 2), 10.0);
            EXPECT_EQ(problem->nPointFluxes, (kGrid + 1) * (kGrid + 1));
            EXPECT_EQ(problem->vPrescribedNodes(kGrid + 2), kGrid * (kGrid + 1) + 1);
            for (int e = 1; e <= problem->nElements; ++e) ASSERT_NE(problem->Element(e), nullptr);
            continue;
        }
        EXPECT_EQ(problem->GetErrorText().Text(), c.expected.Text());
        ExpectRefusedConsistently(*problem, c.expected.whole ? 0 : c.expected.id);
    }
}

INSTANTIATE_TEST_SUITE_P(Grid, LargeFileDamage, ::testing::ValuesIn(kLargeDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// A grid of 130 x 130 elements (17,161 nodes) is more lines per section than the reader takes at once
// (16,384), so its records are stored while the next lines are parsed. Read whole, the records of every
// piece are in place; damage in the second piece gives the refusal of its line on any number of threads,
// with the records of the first piece stored.
TEST_F(ProjectReader, SectionsOfSeveralPiecesAreStoredWholeAndRefusedAtTheirLine) {
    constexpr int n = 130;
    constexpr int elementLine = 4, coordinateLine = elementLine + n * n;
    const std::vector<std::string> whole =
        SplitLines(testprojects::UnitGridProject(n, testprojects::OppositeEdgesHeld(n), {}));
    struct Case {
        const char* name;
        int line;  // 0: read whole
        const char* text;
    };
    const Case cases[] = {
        {"Whole", 0, ""},
        {"ElementRepeatedInTheSecondPiece", elementLine + 16999, " 3 1 1 2 133 132"},
        {"NodeRepeatedInTheSecondPiece", coordinateLine + 17000, " 20 1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = whole;
        if (c.line > 0)
            lines.at(static_cast<size_t>(c.line - 1)) = c.text;
        const std::string text = JoinLines(lines);
        for (const int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const auto problem = OpenOnThreads(text, threads);
            if (c.line > 0) {
                EXPECT_EQ(problem->GetErrorText().Text(),
                          platform::LoadString(158) + platform::LoadString(159) + std::to_string(c.line));
                continue;
            }
            ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
            // Element (i, j) = i n + j + 1 has the nodes i (n + 1) + j + 1 ...; node (i, j) lies at (i, j).
            for (const int e : {1, 16384, 16385, n * n}) {
                const int i = (e - 1) / n, j = (e - 1) % n;
                EXPECT_EQ(problem->mConnectivity(e, 1), i * (n + 1) + j + 1) << "element " << e;
                EXPECT_EQ(problem->vElemMaterial(e), 1) << "element " << e;
            }
            for (const int node : {1, 16384, 16385, (n + 1) * (n + 1)}) {
                EXPECT_EQ(problem->mCoordinates(node, 1), (node - 1) / (n + 1)) << "node " << node;
                EXPECT_EQ(problem->mCoordinates(node, 2), (node - 1) % (n + 1)) << "node " << node;
            }
        }
    }
}

// An element line is read the same whatever way its whole numbers are written: a sign, leading zeros
// past nine digits, tabs or commas between them, zeros padding it up to the 32 tokens a line keeps and
// whatever follows those (never read). A number that is no whole number, or a node out of range however
// written, is refused at the line.
TEST_F(ProjectReader, ElementLinesReadAlikeHoweverTheirNumbersAreWritten) {
    constexpr int n = 4;
    constexpr int elementLine = 4 + 15;  // the last element, 16
    const std::vector<std::string> whole =
        SplitLines(testprojects::UnitGridProject(n, testprojects::OppositeEdgesHeld(n), {}));
    ASSERT_EQ(whole.at(elementLine - 1), " 16 1 19 24 25 20");
    const std::string padding = [] {
        std::string zeros;
        for (int k = 0; k < 26; ++k) zeros += " 0";
        return zeros;  // after the six numbers, 32 tokens in all
    }();
    struct Case {
        std::string line;
        bool read;
    };
    const Case cases[] = {
        {"16 1 19 24 25 20", true},
        {"000000016 1 19 24 25 20", true},
        {"0000000016 1 19 24 25 00000000020", true},
        {"+16 1 +19 24 25 20", true},
        {"16,1,19,24,25,20", true},
        {"\t16\t1\t19\t24\t25\t20", true},
        {"16 1 19 24 25 20 0 0 0", true},
        // Past the 32 tokens a line is read for, a token is one too many, whatever it holds.
        {"16 1 19 24 25 20" + padding + " 7", false},
        {"16 1 19 24 25 20" + padding + " x", false},
        {"16 1 19 24 25 20" + padding + " 0", false},
        {"16 1 19 24 25 20x", false},
        {"16 1 19 24 25 -20", false},
        {"16 1 19 24 25 99999999999", false},
        {"16 1 19 24 25 20 0 7", false},
        {"16 1 19 24 25 20\v", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> lines = whole;
        lines.at(elementLine - 1) = c.line;
        const auto problem = files.Open(JoinLines(lines));
        if (!c.read) {
            EXPECT_EQ(problem->GetErrorText().Text(),
                      platform::LoadString(158) + platform::LoadString(159) + std::to_string(elementLine));
            continue;
        }
        ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
        EXPECT_EQ(problem->ElementNodeCount(16), 4);
        EXPECT_EQ(problem->vElemMaterial(16), 1);
        const int expected[] = {19, 24, 25, 20};
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ(problem->mConnectivity(16, k), expected[k - 1]) << "node " << k;
    }
}

// A long section is taken in longer pieces: a grid of 270 x 270 elements (73,441 nodes) reads its
// elements in pieces of 17,408 lines and its nodes in pieces of 18,432. Read whole, the records on both
// sides of every piece's bounds are in place; damage in a late piece is refused at its line, and of two
// faults in different pieces the earlier line is the one named, on any number of threads.
TEST_F(ProjectReader, LongSectionsInLongerPiecesAreStoredWholeAndRefusedAtTheFirstFault) {
    constexpr int n = 270;
    constexpr int elementLine = 4, coordinateLine = elementLine + n * n;
    const std::vector<std::string> whole =
        SplitLines(testprojects::UnitGridProject(n, testprojects::OppositeEdgesHeld(n), {}));
    struct Damage {
        int line;
        const char* text;
    };
    struct Case {
        const char* name;
        std::vector<Damage> damage;
        int refusedLine;  // 0: read whole
    };
    const Case cases[] = {
        {"Whole", {}, 0},
        {"ElementRepeatedInTheFourthPiece", {{elementLine + 60000, " 3 1 1 2 273 272"}}, elementLine + 60000},
        {"NodeZeroInTheSecondPieceBeforeARepeatedElementInTheFourth",
         {{elementLine + 20000, " 20001 1 1 0 5 6"}, {elementLine + 60000, " 3 1 1 2 273 272"}},
         elementLine + 20000},
        {"NodeRepeatedInTheFourthPieceAfterOneInTheThird",
         {{coordinateLine + 70000, " 20 1 1"}, {coordinateLine + 40000, " 30 1 1"}},
         coordinateLine + 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = whole;
        for (const Damage& d : c.damage) lines.at(static_cast<size_t>(d.line - 1)) = d.text;
        const std::string text = JoinLines(lines);
        for (const int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const auto problem = OpenOnThreads(text, threads);
            if (c.refusedLine > 0) {
                EXPECT_EQ(
                    problem->GetErrorText().Text(),
                    platform::LoadString(158) + platform::LoadString(159) + std::to_string(c.refusedLine));
                continue;
            }
            ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
            // Element (i, j) = i n + j + 1 has the nodes i (n + 1) + j + 1 ...; node (i, j) lies at (i, j).
            for (const int e : {1, 17408, 17409, 34816, 34817, 69632, 69633, n * n}) {
                const int i = (e - 1) / n, j = (e - 1) % n;
                EXPECT_EQ(problem->mConnectivity(e, 1), i * (n + 1) + j + 1) << "element " << e;
                EXPECT_EQ(problem->mConnectivity(e, 3), (i + 1) * (n + 1) + j + 2) << "element " << e;
                EXPECT_EQ(problem->vElemMaterial(e), 1) << "element " << e;
            }
            for (const int node : {1, 18432, 18433, 55296, 55297, (n + 1) * (n + 1)}) {
                EXPECT_EQ(problem->mCoordinates(node, 1), (node - 1) / (n + 1)) << "node " << node;
                EXPECT_EQ(problem->mCoordinates(node, 2), (node - 1) % (n + 1)) << "node " << node;
            }
        }
    }
}

// --- Mutated files ---------------------------------------------------------------------------------

// One random edit of a project text: the kinds of damage hand editing and old versions do.
std::string Mutate(const std::string& text, std::mt19937& random) {
    static const char* const kNumbers[] = {
        "-1",    "0",          "1",           "2",     "3",   "4",    "9",   "10",
        "99999", "2147483647", "-2147483648", "1e300", "nan", "-0.5", "abc", ""};
    static const char kBytes[] = "0123456789 -.,\t\r\nAeE+x";
    auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    std::vector<std::string> lines = SplitLines(text);
    if (lines.empty())
        lines.push_back("");
    std::string& line = lines[pick(lines.size())];
    switch (pick(9)) {
        case 0:  // a byte changed
            if (!line.empty())
                line[pick(line.size())] = kBytes[pick(sizeof kBytes - 1)];
            break;
        case 1:  // a line dropped
            lines.erase(lines.begin() + static_cast<long>(pick(lines.size())));
            break;
        case 2:  // a line repeated
            lines.insert(lines.begin() + static_cast<long>(pick(lines.size())), line);
            break;
        case 3:  // two lines exchanged
            std::swap(line, lines[pick(lines.size())]);
            break;
        case 4: {  // a field replaced by a troublesome number
            std::istringstream in(line);
            std::vector<std::string> fields;
            for (std::string field; in >> field;) fields.push_back(field);
            if (fields.empty())
                break;
            fields[pick(fields.size())] = kNumbers[pick(std::size(kNumbers))];
            line.clear();
            for (const std::string& field : fields) line += " " + field;
            break;
        }
        case 5:  // the file cut short
            lines.resize(pick(lines.size()) + 1);
            break;
        case 6:  // a field appended
            line += std::string(" ") + kNumbers[pick(std::size(kNumbers))];
            break;
        case 7: {  // a few bytes of any value, NUL and bytes above 127 included
            std::string bytes = JoinLines(lines);
            for (size_t k = 1 + pick(4); k > 0 && !bytes.empty(); --k)
                bytes[pick(bytes.size())] = static_cast<char>(pick(256));
            return bytes;
        }
        default:  // a very long line
            line += std::string(pick(3000), 'x');
            break;
    }
    return JoinLines(lines);
}

TEST_F(ProjectReader, MutatedFilesNeverCrashOrHang) {
    const std::vector<std::string> seeds = {
        Example("placa.tkq"),
        TestData("mixed.tkq"),
        TestData("sides.tkq"),
        TestData("quad8.tkq"),
        TestData("tri6.tkq"),
        TransientPlaca({"    5        0.10000        0.50000", "    2       20.00000", "    2    1.00000E+01",
                        "    3    3.00000E+01"})};
    std::mt19937 random(20261217);
    int read = 0;
    int refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string text = seeds[static_cast<size_t>(i) % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int k = 0; k < edits; ++k) text = Mutate(text, random);
        // The questions get both answers over the run.
        boxes.Clear();
        for (int k = 0; k < 4; ++k) boxes.Answer(random() % 2 ? platform::IDYES : platform::IDNO);

        const auto problem = files.Open(text);
        if (problem->nError != 0) {
            ++refused;
            EXPECT_EQ(problem->pTemplateElem, nullptr);
            continue;
        }
        ++read;
        // A problem that was read is whole: every element there and integrable, the system sized.
        ASSERT_EQ(problem->aElements.GetSize(), problem->nElements);
        for (int e = 1; e <= problem->nElements; ++e) {
            ASSERT_NE(problem->Element(e), nullptr);
            EXPECT_FALSE(problem->Element(e)->IsDegenerate());
            problem->Jacobian(1, e);
        }
        EXPECT_EQ(problem->K.Dimension(), problem->nEquations);
        EXPECT_EQ(problem->K.Diagonals(), problem->BandWidth());
        problem->GetNodeValues(problem->nNodes + 1);
    }
    // Both outcomes are exercised, so the run tests the reader and not only its first check.
    EXPECT_GT(read, 100);
    EXPECT_GT(refused, 100);
}

// --- Damage to the structure alone ----------------------------------------------------------------

// A line inserted blank, repeated or lost, or the file cut short, moves every record after it into
// the wrong section. The reader must refuse such a file or read the same problem: the damaged file
// either fails or solves to exactly the seed's temperatures. Two kinds of damage cannot be told apart
// by the format and are allowed to change the answer: a lost point-flux line other than the section's
// last (the section has no count; it ends at the line of the highest node) and, the same way, the
// lost point-flux section's closing line followed by the loss of the flux it closed.
enum class Damage { Blank, Repeat, Lose, Cut };

std::string Damaged(std::vector<std::string> lines, Damage damage, size_t at) {
    switch (damage) {
        case Damage::Blank:
            lines.insert(lines.begin() + static_cast<long>(at) + 1, "");
            break;
        case Damage::Repeat:
            lines.insert(lines.begin() + static_cast<long>(at), lines[at]);
            break;
        case Damage::Lose:
            lines.erase(lines.begin() + static_cast<long>(at));
            break;
        case Damage::Cut:
            lines.resize(at + 1);
            break;
    }
    return JoinLines(lines);
}

class StructuralDamage : public ProjectReader {
protected:
    // The solved temperatures, or nothing when the file is refused or does not solve.
    std::optional<std::vector<double>> Temperatures(const std::string& text) {
        boxes.Clear();
        const auto problem = files.Open(text);
        if (problem->nError != 0)
            return std::nullopt;
        CSteadySystem system;
        if (!SolveSteady(*problem, system))
            return std::nullopt;
        std::vector<double> T;
        for (int i = 1; i <= problem->vU.Count(); ++i) T.push_back(problem->vU(i));
        return T;
    }

    // The lines of the point-flux section of a steady example (their indexes), from the flag line on.
    static std::vector<size_t> PointFluxLines(const std::vector<std::string>& lines) {
        std::vector<size_t> section;
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].rfind("PARAMETROS", 0) != 0)
                continue;
            const bool fluxes = lines[i + 1].size() >= 5 && lines[i + 1][4] == '1';
            for (size_t k = i + 2; fluxes && k < lines.size(); ++k) {
                section.push_back(k);
                if (std::atoi(lines[k].c_str()) == std::atoi(lines[2].c_str()))
                    break;  // the line of the highest node ends the section
            }
        }
        return section;
    }

    static const std::vector<const char*>& Seeds() {
        static const std::vector<const char*> seeds = {
            "placa.tkq",           "tri3_temperaturas.tkq", "qu4_flujos.tkq",
            "tri6_generacion.tkq", "qu8_flujo_lateral.tkq", "qu9_conveccion.tkq"};
        return seeds;
    }
};

// Every line of every steady example, each kind of damage once.
TEST_F(StructuralDamage, EachLineDamagedOnceIsRefusedOrReadsTheSame) {
    int refused = 0;
    for (const char* seed : Seeds()) {
        const std::vector<std::string> lines = SplitLines(Example(seed));
        const auto expected = Temperatures(Example(seed));
        ASSERT_TRUE(expected) << seed;
        const std::vector<size_t> fluxLines = PointFluxLines(lines);
        for (Damage damage : {Damage::Blank, Damage::Repeat, Damage::Lose, Damage::Cut}) {
            for (size_t at = 0; at < lines.size(); ++at) {
                const auto got = Temperatures(Damaged(lines, damage, at));
                if (!got) {
                    ++refused;
                    continue;
                }
                const bool lostFluxLine =
                    damage == Damage::Lose && !fluxLines.empty() && at != fluxLines.back() &&
                    std::find(fluxLines.begin(), fluxLines.end(), at) != fluxLines.end();
                if (!lostFluxLine) {
                    EXPECT_EQ(*got, *expected)
                        << seed << ": damage " << static_cast<int>(damage) << " at line " << at + 1;
                }
            }
        }
    }
    EXPECT_GT(refused, 100);
}

// One to three pieces of damage at once, at random lines of the same examples (seeded). The run is
// larger when QUORL_STRUCTURAL_MUTATIONS says how many files.
TEST_F(StructuralDamage, SeveralPiecesOfDamageAreRefusedOrReadTheSame) {
    const char* count = std::getenv("QUORL_STRUCTURAL_MUTATIONS");
    const long files = count ? std::atol(count) : 600;
    std::mt19937 random(20261218);
    auto pick = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    long refused = 0;
    long same = 0;
    long excused = 0;
    for (long i = 0; i < files; ++i) {
        const char* seed = Seeds()[static_cast<size_t>(i) % Seeds().size()];
        std::vector<std::string> lines = SplitLines(Example(seed));
        const auto expected = Temperatures(Example(seed));
        ASSERT_TRUE(expected);
        // A lost point-flux line of the seed's own section is the damage the format cannot tell.
        const std::vector<size_t> fluxLines = PointFluxLines(lines);
        bool lostFluxLine = false;
        const int edits = 1 + static_cast<int>(pick(3));
        for (int k = 0; k < edits && !lines.empty(); ++k) {
            const Damage damage = static_cast<Damage>(pick(4));
            const size_t at = pick(lines.size());
            if (damage == Damage::Lose &&
                std::find(fluxLines.begin(), fluxLines.end(), at) != fluxLines.end())
                lostFluxLine = true;
            lines = SplitLines(Damaged(lines, damage, at));
        }
        const auto got = Temperatures(JoinLines(lines));
        if (!got) {
            ++refused;
        } else if (*got == *expected) {
            ++same;
        } else if (lostFluxLine) {
            ++excused;
        } else {
            ADD_FAILURE() << seed << ", file " << i << ": read with another answer:\n" << JoinLines(lines);
        }
    }
    std::printf("structural damage: %ld files, %ld refused, %ld read the same, %ld lost a point flux\n",
                files, refused, same, excused);
    EXPECT_GT(refused, files / 2);
}

}  // namespace
