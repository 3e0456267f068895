// The postprocessor's mesh and results files as the batch solver writes them, run in-process in a
// temporary current folder. Expected lines are written by hand from the fixed-column layouts; the
// temperatures in them come from the independent stepping of TransientSolverTest.cpp (node 2 of the
// implicit square after one step: -0.344828).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/ChannelTable.h"
#include "solver/Vindor.h"
#include "solver/VindorCommon.h"
#include "solver/tests/ResultsGrammar.h"
#include "solver/tests/TestFolder.h"

namespace {

using namespace vindor;
using solvertest::ReadLines;
using solvertest::WriteFile;

// One 4-node square on the unit square, k = 1.5, capacity 1, nodes 1 and 4 held at 10, started at 0,
// steps of 0.1 by the implicit scheme.
std::string SquareDeck(int steps, const std::string& title = "Transitorio QU4") {
    return "    1\n" + title +
           "\n"
           "    4    1    2    1    4    1    2    2    0\n"
           "    1    1    1    2    3    4\n"
           "    1   0.00000   0.00000\n"
           "    2   1.00000   0.00000\n"
           "    3   1.00000   1.00000\n"
           "    4   0.00000   1.00000\n"
           "    1   1    10.00000\n"
           "    4   1    10.00000\n"
           "    1            1.5            1.5              0              0              1\n" +
           std::string(5 - std::to_string(steps).size(), ' ') + std::to_string(steps) +
           "        0.10000        1.00000\n"
           "    4        0.00000\n"
           "    0   2\n"
           "PARAMETROS DEL ESTADO DE CARGAS\n"
           "    0    0    0\n"
           "QU4fv\n";
}

const std::vector<std::string> kSquareMesh = {
    "Transitorio QU4                              ",
    "                          FICHERO: caso.dat  ",
    "       V I N D O R  Calculo Transitorio de la",
    "             ecuacion de conduccion del calor",
    "        Programa de elementos finitos docente",
    "                             TK-Quorl  v.1.00",
    "     1     4     4",
    "     ESTA LINEA ES INTENCIONALMENTE EN BLANCO",
    "     1      0.000      0.000",
    "     2      1.000      0.000",
    "     3      1.000      1.000",
    "     4      0.000      1.000",
    "     ESTA LINEA ES INTENCIONALMENTE EN BLANCO",
    "     1     1     2     3     4     1",
};

std::string Garbage(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "    99  0.12345E+05 restos de un fichero anterior\n";
    }
    return text;
}

class PostFiles : public testing::Test {
protected:
    void SetUp() override { SolverProgressStep = nullptr; }
    void TearDown() override { SolverProgressStep = nullptr; }

    bool Run(const std::string& deck) {
        WriteFile(folder_ / "caso.tkq", deck);
        WriteFile(folder_ / "Vindor.tmp", solvertest::NameFile("caso.tkq"));
        return VindorMain();
    }
    std::vector<std::string> Mesh() const { return ReadLines(folder_ / "caso.dat"); }
    std::vector<std::string> Results() const { return ReadLines(folder_ / "caso.res"); }

    solvertest::TempFolder folder_;
    solvertest::ScopedCurrentFolder inFolder_{folder_.Path()};
};

TEST_F(PostFiles, TransientRunWritesTheMeshOnceAndTwoBlocksPerStep) {
    ASSERT_TRUE(Run(SquareDeck(3))) << VindorStopText();
    EXPECT_EQ(Mesh(), kSquareMesh);

    const std::vector<std::string> results = Results();
    ASSERT_EQ(results.size(), 30u);
    const std::vector<std::string> firstStep = {
        "TEMPERATURA         1     1     1     1     0",
        "     1  0.10000E+02",
        "     2 -0.34483E+00",  // a negative value keeps its sign inside E12.5
        "     3 -0.34483E+00",
        "     4  0.10000E+02",
        "FLUJO SUAVIZADO     1     1     2     1     0",
    };
    EXPECT_EQ(std::vector<std::string>(results.begin(), results.begin() + 6), firstStep);
    for (int step = 1; step <= 3; ++step) {
        const std::string s = std::to_string(step);
        EXPECT_EQ(results[10 * (step - 1)], "TEMPERATURA         1     " + s + "     1     1     0");
        EXPECT_EQ(results[10 * (step - 1) + 5], "FLUJO SUAVIZADO     1     " + s + "     2     1     0");
        for (int n = 1; n <= 4; ++n) {
            // (1X,I5,1X,2(1X,E12.5)): two blanks between the node number and the first value.
            const std::string& record = results[10 * (step - 1) + 5 + n];
            ASSERT_EQ(record.size(), 33u) << record;
            EXPECT_EQ(record.substr(0, 8), "     " + std::to_string(n) + "  ") << record;
        }
    }
    solvertest::ResultsFile parsed = solvertest::ReadResults(results, 4);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    const solvertest::MeshFile mesh = solvertest::ReadMesh(Mesh());
    ASSERT_TRUE(mesh.ok) << mesh.error;
    EXPECT_EQ(mesh.elements, 1);
    EXPECT_EQ(mesh.points, 4);
    EXPECT_EQ(mesh.nodesPerElement, 4);
    EXPECT_EQ(mesh.materials, (std::vector<long>{1}));
}

// The mesh file is complete and closed after the first step; the later steps leave it alone. It waits
// beside the previous file (".caso.dat.<number>.tmp") until the run ends: at step 2 the hook finds it
// whole and replaces its text by a mark, which the run's end then puts in place unchanged.
bool meshSeenAtStep2 = false;
void MarkMeshAtStep2(const std::int16_t* step) {
    if (*step != 2) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".caso.dat.", 0) == 0) {
            meshSeenAtStep2 = !vindor::Channels().IsOpen(kMeshUnit) && ReadLines(entry.path()) == kSquareMesh;
            WriteFile(entry.path(), "mark\n");
        }
    }
}

TEST_F(PostFiles, MeshFileIsWrittenAtTheFirstStepOnly) {
    meshSeenAtStep2 = false;
    SolverProgressStep = MarkMeshAtStep2;
    ASSERT_TRUE(Run(SquareDeck(3))) << VindorStopText();
    EXPECT_TRUE(meshSeenAtStep2);
    EXPECT_EQ(ReadLines(folder_ / "caso.dat"), std::vector<std::string>{"mark"});
    EXPECT_EQ(Results().size(), 30u);
}

TEST_F(PostFiles, SteadyProblemWritesStepZero) {
    ASSERT_TRUE(Run(solvertest::PlacaDeck())) << VindorStopText();
    const std::vector<std::string> mesh = Mesh();
    ASSERT_EQ(mesh.size(), 15u);
    EXPECT_EQ(mesh[0], "Placa" + std::string(40, ' '));
    EXPECT_EQ(mesh[6], "     2     4     3");
    EXPECT_EQ(mesh[13], "     1     1     2     3     1");
    EXPECT_EQ(mesh[14], "     2     1     3     4     1");

    const std::vector<std::string> results = Results();
    ASSERT_EQ(results.size(), 10u);
    EXPECT_EQ(results[0], "TEMPERATURA         1     0     1     1     0");
    EXPECT_EQ(results[1], "     1  0.20000E+02");  // node 1 is held at 20
    EXPECT_EQ(results[5], "FLUJO SUAVIZADO     1     0     2     1     0");
    solvertest::ResultsFile parsed = solvertest::ReadResults(results, 4);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    const solvertest::MeshFile parsedMesh = solvertest::ReadMesh(mesh);
    ASSERT_TRUE(parsedMesh.ok) << parsedMesh.error;
    EXPECT_EQ(parsedMesh.elementNodes, (std::vector<std::vector<long>>{{1, 2, 3}, {1, 3, 4}}));
}

TEST_F(PostFiles, TitleIsCutTo45Characters) {
    const std::string title = "Placa con un titulo mucho mas largo que cuarenta y cinco letras";
    ASSERT_TRUE(Run(SquareDeck(1, title))) << VindorStopText();
    ASSERT_FALSE(Mesh().empty());
    EXPECT_EQ(Mesh()[0], title.substr(0, 45));
}

// Files from a longer earlier run must not keep their tails: each file is created empty.
TEST_F(PostFiles, OutputFilesStartEmpty) {
    WriteFile(folder_ / "caso.dat", Garbage(500));
    WriteFile(folder_ / "caso.res", Garbage(500));
    ASSERT_TRUE(Run(SquareDeck(1))) << VindorStopText();
    EXPECT_EQ(Mesh(), kSquareMesh);
    EXPECT_EQ(Results().size(), 10u);

    ASSERT_TRUE(Run(SquareDeck(3))) << VindorStopText();
    ASSERT_TRUE(Run(SquareDeck(2))) << VindorStopText();
    EXPECT_EQ(Results().size(), 20u);
}

// A run that writes no results says so, so that older files under the same names are not shown as
// this run's results.
TEST_F(PostFiles, RunWithoutStepsLeavesTheFilesAloneAndSaysSo) {
    ASSERT_TRUE(Run(SquareDeck(2))) << VindorStopText();
    EXPECT_TRUE(VindorResultsWritten());

    WriteFile(folder_ / "caso.dat", Garbage(3));
    WriteFile(folder_ / "caso.res", Garbage(4));
    ASSERT_TRUE(Run(SquareDeck(0))) << VindorStopText();
    EXPECT_FALSE(VindorResultsWritten());
    EXPECT_EQ(solvertest::ReadFile(folder_ / "caso.dat"), Garbage(3));
    EXPECT_EQ(solvertest::ReadFile(folder_ / "caso.res"), Garbage(4));

    ASSERT_TRUE(Run(solvertest::PlacaDeck())) << VindorStopText();
    EXPECT_TRUE(VindorResultsWritten());
    ASSERT_TRUE(Run("    0\n"));
    EXPECT_FALSE(VindorResultsWritten());
}

TEST_F(PostFiles, StoppedRunReportsNoResults) {
    ASSERT_TRUE(Run(SquareDeck(1))) << VindorStopText();
    // The same square with its nodes listed clockwise: the element loop stops on the Jacobian.
    std::string deck = SquareDeck(1);
    deck.replace(deck.find("    1    1    1    2    3    4"), 30, "    1    1    1    4    3    2");
    EXPECT_FALSE(Run(deck));
    EXPECT_FALSE(VindorResultsWritten());
}

// A nearly full disk: the records of a work file wait in the stream's buffer and fail only when a
// rewind (or the switch to reading) flushes them. Injected through the channel table's room seam,
// with no room at all for one work file: the run stops as a failed write of that file, never as a
// read error of its channel.
TEST_F(PostFiles, WorkFileTheDiskCannotTakeStopsAsAFailedWrite) {
    struct Case {
        const char* file;
        bool transient;
    };
    const Case cases[] = {
        {"TEMP1.TMP", false},  {"TEMP3.TMP", false}, {"TEMP8.TMP", false},
        {"TEMP10.TMP", false}, {"TEMP4.TMP", true},
    };
    for (const Case& c : cases) {
        recio::ChannelTable::SetWriteRoomForTest(c.file, 0);
        const bool ran = Run(c.transient ? SquareDeck(2) : solvertest::PlacaDeck());
        recio::ChannelTable::SetWriteRoomForTest("", 0);
        EXPECT_FALSE(ran) << c.file;
        EXPECT_EQ(VindorStopText(), std::string("NO SE PUEDE ESCRIBIR EN LOS FICHEROS DE TRABAJO ") + c.file);
    }
    // With room again the same deck runs to its end.
    EXPECT_TRUE(Run(solvertest::PlacaDeck())) << VindorStopText();
}

}  // namespace
