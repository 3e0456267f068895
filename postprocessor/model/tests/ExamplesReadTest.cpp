// The viewer reads what the two writers really write: every steady example exported by the core
// (FEM_Thermal::Export) and every example run through the batch solver's library, read back with the
// problem's points, elements and node count and the temperatures the files hold (parsed here on
// their own, from the layouts). The transient example is then read step by step, also with 300 and
// 1000 time steps.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/ResultsWriter.h"
#include "core/tests/OpenProblem.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/tests/ModelFixture.h"
#include "solver/Vindor.h"

namespace {

using namespace posttest;

const char* const kExamples[] = {"placa.tkq",           "qu4_flujos.tkq",           "qu8_flujo_lateral.tkq",
                                 "qu9_conveccion.tkq",  "tri3_temperaturas.tkq",    "tri6_generacion.tkq",
                                 "qu4_transitorio.tkq", "qu4_placa_transitoria.tkq"};

// The temperature blocks of a results file, by step, parsed from the block layout: a header whose
// name begins "TEMPERATURA" (any case), its step the third field, then one "n value" line per point.
std::map<int, std::vector<double>> WrittenTemperatures(const fs::path& file, int points) {
    std::map<int, std::vector<double>> blocks;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::string upper = line.substr(0, 11);
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper != "TEMPERATURA")
            continue;
        std::istringstream header(line.substr(15));
        int type = 0, step = 0;
        header >> type >> step;
        std::vector<double>& T = blocks[step];
        T.assign(static_cast<std::size_t>(points), 0.0);
        for (int k = 0; k < points && std::getline(in, line); ++k) {
            std::istringstream fields(line);
            fields.imbue(std::locale::classic());
            int n = 0;
            double value = 0;
            fields >> n >> value;
            T[static_cast<std::size_t>(n - 1)] = value;
        }
    }
    return blocks;
}

class ExamplesReadTest : public ModelTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Runs the example through the solver in the test folder; returns the mesh file.
    fs::path RunSolver(const std::string& deck, const std::string& text) {
        WriteFile(folder / deck, text);
        const std::string base = deck.substr(0, deck.rfind('.'));
        WriteFile(folder / "Vindor.tmp", deck + "\n" + base + ".out\n" + base + ".dat\n" + base + ".res\n");
        const fs::path previous = fs::current_path();
        fs::current_path(folder.Path());
        const bool ran = vindor::VindorMain();
        fs::current_path(previous);
        EXPECT_TRUE(ran) << vindor::VindorStopText();
        return folder / (base + ".dat");
    }

    // The model holds the problem's points and elements and the file's last temperatures.
    void ExpectModelOf(const FEM_Thermal& problem, const fs::path& mesh) {
        const ViewerModel& m = *theModel;
        ASSERT_EQ(m.pointCount, problem.nNodes);
        ASSERT_EQ(m.elementCount, problem.nElements);
        EXPECT_EQ(m.nodesPerElement, problem.Element(1)->nNodes);
        for (int n = 1; n <= problem.nNodes; ++n) {
            EXPECT_NEAR(m.points[static_cast<std::size_t>(2 * n - 2)], problem.mCoordinates(n, 1), 5e-4);
            EXPECT_NEAR(m.points[static_cast<std::size_t>(2 * n - 1)], problem.mCoordinates(n, 2), 5e-4);
        }
        const auto written = WrittenTemperatures(ResultsFilePath(mesh.string()), problem.nNodes);
        ASSERT_FALSE(written.empty());
        ASSERT_EQ(m.resultsLoaded, 1);
        const AnalysisEntry& analysis = m.analyses[0];
        const StepEntry& last = analysis.steps.back();
        EXPECT_EQ(analysis.stepCount, static_cast<int>(written.size()));
        const ResultSet& T = *last.sets[0];
        EXPECT_EQ(T.dataType, kScalar);
        for (int n = 0; n < problem.nNodes; ++n)
            EXPECT_NEAR(T.components[0].values[static_cast<std::size_t>(n)],
                        written.rbegin()->second[static_cast<std::size_t>(n)], 1e-4)
                << n;
    }
};

TEST_P(ExamplesReadTest, CoreAndSolverFilesReadBack) {
    const std::string deck = GetParam();
    auto problem = testprojects::ReadProblem(fs::path(QUORL_EXAMPLES) / deck);
    ASSERT_EQ(problem->nError, 0);
    if (problem->nProblemType == 0) {
        CSteadySystem system;
        ASSERT_TRUE(SolveSteady(*problem, system));
        const fs::path mesh = folder / "core.dat";
        ASSERT_TRUE(problem->Export(CTaggedString(mesh.string()), 0));
        DocumentResults document;
        ASSERT_TRUE(OpenDocumentFiles(mesh.string(), document));
        EXPECT_TRUE(Messages().empty());
        ExpectModelOf(*problem, mesh);
        // The core writes the solution itself: the read values are the solved temperatures.
        for (int n = 1; n <= problem->nNodes; ++n)
            EXPECT_NEAR(Set(0, 0, 0).components[0].values[static_cast<std::size_t>(n - 1)], problem->vU(n),
                        1e-4 * (1 + std::abs(problem->vU(n))));
    }
    const fs::path mesh = RunSolver("caso.tkq", ReadFile(fs::path(QUORL_EXAMPLES) / deck));
    DocumentResults document;
    ASSERT_TRUE(OpenDocumentFiles(mesh.string(), document));
    EXPECT_TRUE(Messages().empty());
    ExpectModelOf(*problem, mesh);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplesReadTest, ::testing::ValuesIn(kExamples), [](const auto& info) {
    std::string name = info.param;
    return name.substr(0, name.find('.'));
});

// The plate through both writers: the same points, triangles, sides and temperatures.
TEST_F(ExamplesReadTest, PlacaSameThroughBothWriters) {
    auto problem = testprojects::ReadProblem(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    ASSERT_TRUE(problem->Export(CTaggedString((folder / "core.dat").string()), 0));
    DocumentResults document;
    ASSERT_TRUE(OpenDocumentFiles((folder / "core.dat").string(), document));
    const ViewerModel core = [] {
        ViewerModel copy;
        copy.points = theModel->points;
        copy.triNode1 = theModel->triNode1;
        copy.triNode2 = theModel->triNode2;
        copy.triNode3 = theModel->triNode3;
        copy.edgeNode1 = theModel->edgeNode1;
        copy.edgeNode2 = theModel->edgeNode2;
        copy.edgeCount = theModel->edgeCount;
        copy.gaussXY = Set(0, 0, 0).components[0].values;  // the temperatures, kept here
        return copy;
    }();
    ASSERT_TRUE(OpenDocumentFiles(
        RunSolver("placa.tkq", ReadFile(fs::path(QUORL_EXAMPLES) / "placa.tkq")).string(), document));
    EXPECT_EQ(theModel->points, core.points);
    EXPECT_EQ(theModel->triNode1, core.triNode1);
    EXPECT_EQ(theModel->triNode2, core.triNode2);
    EXPECT_EQ(theModel->triNode3, core.triNode3);
    EXPECT_EQ(theModel->edgeCount, core.edgeCount);
    EXPECT_EQ(theModel->edgeNode1, core.edgeNode1);
    EXPECT_EQ(theModel->edgeNode2, core.edgeNode2);
    const std::vector<float>& T = Set(0, 0, 0).components[0].values;
    ASSERT_EQ(T.size(), core.gaussXY.size());
    // The solver writes five significant digits ("E12.5", within half a unit of the fifth: 5e-5
    // relative), the core six.
    for (std::size_t n = 0; n < T.size(); ++n)
        EXPECT_NEAR(T[n], core.gaussXY[n], 5e-5 * std::abs(core.gaussXY[n]));
}

// The transient deck with its time-step count replaced.
std::string TransientDeck(int steps) {
    std::string deck = ReadFile(fs::path(QUORL_EXAMPLES) / "qu4_transitorio.tkq");
    const std::string line = "   20        0.25000        1.00000";
    const std::size_t at = deck.find(line);
    char count[8];
    std::snprintf(count, sizeof count, "%5d", steps);
    if (at != std::string::npos)
        deck.replace(at, 5, count);
    return deck;
}

// qu4_transitorio: 5 QU4 on a 5 x 1 bar, 12 points, 20 triangles, 17 points with the centres; the
// sides by hand: 4 per element, 4 interior ones shared, so 20 - 4 = 16 distinct and 12 on the
// outline. The 5 x 1 box gives the window -0.25..5.25 by -2.25..3.25. Each step holds the
// temperature (17 values, a centre the mean of its corners) and the smoothed flux.
TEST_F(ExamplesReadTest, TransientExampleStepByStep) {
    const fs::path mesh = RunSolver("tr.tkq", TransientDeck(20));
    DocumentResults document;
    ASSERT_TRUE(OpenDocumentFiles(mesh.string(), document));
    EXPECT_TRUE(Messages().empty());
    const ViewerModel& m = *theModel;
    EXPECT_EQ(m.elementCount, 5);
    EXPECT_EQ(m.pointCount, 12);
    EXPECT_EQ(m.triangleCount, 20);
    EXPECT_EQ(m.totalPointCount, 17);
    EXPECT_EQ(m.edgeCount, 16);
    EXPECT_EQ(m.boundaryEdgeCount, 12);
    const float window[4] = {-0.25f, -2.25f, 5.25f, 3.25f};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(m.window[k], window[k]);
    ASSERT_EQ(m.analysisCount, 1);
    const AnalysisEntry& a = m.analyses[0];
    ASSERT_EQ(a.stepCount, 20);
    for (int s = 0; s < 20; ++s) {
        const StepEntry& step = a.steps[static_cast<std::size_t>(s)];
        EXPECT_EQ(step.value, static_cast<float>(s + 1));
        ASSERT_EQ(step.setCount, 2);
        const ResultSet& T = *step.sets[0];
        EXPECT_EQ(T.name, "TEMPERATURA    ");
        EXPECT_EQ(step.sets[1]->name, "FLUJO SUAVIZADO");
        ASSERT_EQ(T.components[0].count, 17);
        // Element 1 (points 1, 2, 8, 7): its centre, point 13, at (0.5, 0.5).
        const std::vector<float>& v = T.components[0].values;
        EXPECT_NEAR(v[12], (v[0] + v[1] + v[7] + v[6]) / 4, 1e-4);
    }
    EXPECT_FLOAT_EQ(m.points[24], 0.5f);
    EXPECT_FLOAT_EQ(m.points[25], 0.5f);
    ASSERT_EQ(a.stepMenuPages, 2);
    EXPECT_EQ(Labels(a.stepMenus[0].get()), StepPage(1, 14, true));
    EXPECT_EQ(Labels(a.stepMenus[1].get()), StepPage(15, 6, false));
    EXPECT_EQ(m.currentAnalysis, 255);
    EXPECT_EQ(m.currentStep, kNoStep);
}

// 1000 steps (2000 blocks) and 300 steps (600 blocks: the first 300 steps of the same run, which a
// run of 300 steps writes alike) read whole, every step on a page.
TEST_F(ExamplesReadTest, HundredsOfTimeSteps) {
    const fs::path mesh = RunSolver("tr.tkq", TransientDeck(1000));
    const std::string results = ReadFile(folder / "tr.res");
    std::size_t cut = 0;
    for (int line = 0; line < 600 * 13; ++line) cut = results.find('\n', cut) + 1;
    WriteFile(folder / "tr300.dat", ReadFile(mesh));
    WriteFile(folder / "tr300.res", results.substr(0, cut));
    for (const auto& [file, steps] : {std::pair{mesh, 1000}, std::pair{folder / "tr300.dat", 300}}) {
        DocumentResults document;
        ASSERT_TRUE(OpenDocumentFiles(file.string(), document));
        EXPECT_TRUE(Messages().empty());
        const AnalysisEntry& a = theModel->analyses[0];
        ASSERT_EQ(a.stepCount, steps);
        EXPECT_EQ(a.steps.back().value, static_cast<float>(steps));
        EXPECT_EQ(a.stepMenuPages, steps / 14 + 1);
        int items = 0;
        for (const auto& page : a.stepMenus) items += page->GetCount();
        EXPECT_EQ(items, steps + 2 * (a.stepMenuPages - 1) + 1);
        if (steps == 300) {
            ASSERT_EQ(a.stepMenuPages, 22);
            EXPECT_EQ(Labels(a.stepMenus[21].get()), StepPage(295, 6, false));
            EXPECT_EQ(Labels(a.stepMenus[21].get())[5], "300");
        }
        EXPECT_EQ(a.steps.back().setCount, 2);
    }
}

}  // namespace
