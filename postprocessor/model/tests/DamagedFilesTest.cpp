// Files damaged on the way to the viewer: a results file cut at every byte (a solver stopped while
// writing), a results block numbered as a generated centre, and names of files that are not regular
// files (a named pipe would block the viewer waiting for a writer).
#include <sys/stat.h>

#include <map>

#include "postprocessor/model/ViewerUtils.h"
#include "postprocessor/model/tests/ModelFixture.h"

namespace {

using namespace posttest;

class DamagedFilesTest : public ModelTest {};

// Every component of every set the model holds, by set name.
std::map<std::string, std::vector<std::vector<float>>> ShownValues(const ViewerModel& m) {
    std::map<std::string, std::vector<std::vector<float>>> shown;
    for (const AnalysisEntry& a : m.analyses)
        for (const StepEntry& s : a.steps)
            for (const auto& set : s.sets)
                for (const ResultComponent& c : set->components) shown[set->name].push_back(c.values);
    return shown;
}

// placa.res cut after each of its bytes: every cut is either refused with a message, or every set it
// shows holds exactly the values of the whole file (a cut between two blocks shows the blocks before
// it). A number cut short ("2.00000E+0" of "2.00000E+01") is never shown.
TEST_F(DamagedFilesTest, AResultsFileCutAtEveryByteIsRefusedOrReadAsTheWholeFile) {
    const std::string whole = ReadFile(CoreData("placa.res"));
    ASSERT_GT(whole.size(), 300u);
    WriteFile(folder / "placa.dat", ReadFile(CoreData("placa.dat")));
    ASSERT_EQ(OpenModel((folder / "placa.dat").string()), 254);
    LoadResults(CoreData("placa.res").string());
    ASSERT_TRUE(Messages().empty());
    const auto expected = ShownValues(*theModel);
    ASSERT_EQ(expected.size(), 2u);

    int refused = 0, partial = 0;
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        boxes.Clear();
        ASSERT_EQ(OpenModel((folder / "placa.dat").string()), 254);
        WriteFile(folder / "cut.res", whole.substr(0, cut));
        LoadResults((folder / "cut.res").string());
        if (!Messages().empty()) {
            ++refused;
            continue;
        }
        const auto shown = ShownValues(*theModel);
        for (const auto& [name, components] : shown) {
            ASSERT_TRUE(expected.count(name)) << "cut at " << cut;
            EXPECT_EQ(components, expected.at(name)) << "cut at " << cut << ", set " << name;
        }
        partial += shown.size() < expected.size() ? 1 : 0;
    }
    // The cuts that read without a word are those at a line break between blocks, or before any
    // block: the file ends there as a shorter file would.
    EXPECT_GT(refused, 300);
    EXPECT_LE(partial, 3);
}

// On a quadrilateral the centre is point P + 1: a record numbered P + 1 is refused, and the file's
// own point P is never left at 0.
TEST_F(DamagedFilesTest, ARecordNumberedAsAGeneratedCentreIsRefused) {
    ASSERT_EQ(OpenText("q.dat",
                       "t\nh2\nh3\nh4\nh5\nh6\n 1 4 4\npuntos\n1 0 0\n2 1 0\n3 1 1\n4 0 1\nelementos\n"
                       "1 1 2 3 4 1\n"),
              254);
    LoadText("q.res", "Temperatura        1    1    1    1    0\n1 1\n2 2\n3 3\n5 5\n");
    EXPECT_EQ(Messages(), NamingFile({"Formato incorrecto línea nº. 5."}, folder / "q.res"));
    EXPECT_EQ(theModel->analysisCount, 0);
    // The same block numbered 1..4 gets the centre as the mean of its corners.
    boxes.Clear();
    LoadText("q.res", "Temperatura        1    1    1    1    0\n1 1\n2 2\n3 3\n4 6\n");
    ASSERT_TRUE(Messages().empty());
    EXPECT_FLOAT_EQ(Value(Set(0, 0, 0), 0, 3), 6.0f);
    EXPECT_FLOAT_EQ(Value(Set(0, 0, 0), 0, 4), 3.0f);
}

// A named pipe without a writer is refused at once, mesh and results alike, with a message that
// says it is no regular file. (Were it opened, this test would wait for ever.)
TEST_F(DamagedFilesTest, ANamedPipeIsRefusedWithoutWaiting) {
    const fs::path pipe = folder / "pipe.dat";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    TextFile file;
    EXPECT_FALSE(file.Open(pipe.string()));
    EXPECT_EQ(OpenModel(pipe.string()), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"No se puede abrir el archivo '" + pipe.string() +
                                                   "'. No es un archivo normal."});

    boxes.Clear();
    ASSERT_EQ(OpenText("m.dat", ReadFile(CoreData("placa.dat"))), 254);
    const fs::path results = folder / "pipe.res";
    ASSERT_EQ(::mkfifo(results.c_str(), 0600), 0);
    LoadResults(results.string());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Error leyendo resultados: " + results.string() +
                                                   "\nNo es un archivo normal."});
    EXPECT_EQ(theModel->resultsLoaded, 0);
}

// A results file that is there but cannot be read (here a folder of that name) says so; one that is
// not there says nothing (a mesh may have no results).
TEST_F(DamagedFilesTest, AResultsFileThatCannotBeReadIsNamed) {
    ASSERT_EQ(OpenText("m.dat", ReadFile(CoreData("placa.dat"))), 254);
    LoadResults((folder / "missing.res").string());
    EXPECT_TRUE(Messages().empty());
    fs::create_directory(folder / "m.res");
    LoadResults((folder / "m.res").string());
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Error leyendo resultados: " + (folder / "m.res").string() +
                                       "\nNo es un archivo normal."});
}

// The line reader tells a last line cut before its line break from a whole one.
TEST(TextFileTest, TellsALastLineWithoutItsLineBreak) {
    TempFolder folder;
    WriteFile(folder / "t.txt", "abc\r\nxyz");
    TextFile file((folder / "t.txt").string());
    std::string_view line;
    EXPECT_EQ(ReadTextLine(file, line), 3);
    EXPECT_TRUE(file.LineEnded());
    EXPECT_EQ(ReadTextLine(file, line), 3);
    EXPECT_FALSE(file.LineEnded());
    EXPECT_EQ(ReadTextLine(file, line), -1);
}

}  // namespace
