// Files the reader refuses: each small file gives its section's message naming the line whose
// reading failed, then "Formato de archivo no esperado." (which names the line itself where the
// section has no message of its own), both after the file's name, and leaves an empty document
// without a path. Line numbers are counted by hand in the example each case starts from.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "core/FemThermal.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "resources/strings/PreQuorlStrings.h"
#include "resources/strings/QuorlStrings.h"

namespace {

using namespace modeltest;
using Edit = std::function<void(std::vector<std::string>&)>;

const char* const kFormat = "Formato de archivo no esperado.";

std::string Message(unsigned id, int line) {
    std::string text = platform::LoadString(id);
    return text.replace(text.find("%d"), 2, std::to_string(line));
}

// A message about the file at path: its name, a blank line, the text.
std::string About(const std::string& path, const std::string& text) { return path + ":\n\n" + text; }
std::string FormatAt(const std::string& path, int line) {
    return About(path, std::string(kFormat) + "\n" + Message(75, line));
}

struct RefusalCase {
    const char* name;
    const char* example;
    Edit edit;
    unsigned id;  // 0: no message of its own (the format message names the line)
    int line;
};

Edit Set(size_t line, const char* text) {
    return [=](std::vector<std::string>& lines) { lines[line - 1] = text; };
}
Edit KeepFirst(size_t count) {
    return [=](std::vector<std::string>& lines) { lines.resize(count); };
}

// placa.tkq: 3 control, 4-5 elements, 6-9 nodes, 10-11 prescribed, 12 material, 13 convection head,
// 14 load title, 15 flags, 16-17 point fluxes, 18 closing line (18 lines).
// qu8_flujo_lateral.tkq: 4-5 elements, 6-18 nodes, 19-21 prescribed, 22 material, 26 loaded-side head,
// 27 side line, 28-30 values (31 lines). qu9_conveccion.tkq: 25 convection head, 26 its side line.
const RefusalCase kRefusals[] = {
    {"ElementLineOfSevenTokens", "placa.tkq", Set(4, "    1    1    1    2    3    4    5"), 63, 4},
    {"ElementNamingNoNode", "placa.tkq", Set(5, "    2    1    1    3    9"), 63, 5},
    // A count the lines left cannot hold is refused at its own line, as Quorl names it.
    {"ElementsPastTheEnd", "placa.tkq", Set(3, "    4   99    2    0    3    1    1    2    1"), 63, 3},
    {"NodeNumberZero", "placa.tkq", Set(6, "    0   0.00000   0.00000"), 64, 6},
    {"NodeNumberAboveTheCount", "placa.tkq", Set(7, "    5   1.00000   0.00000"), 64, 7},
    {"NodeNumberRepeated", "placa.tkq", Set(8, "    2   1.00000   1.00000"), 64, 8},
    {"PrescribedNamingNoNode", "placa.tkq", Set(11, "    7   1    20.00000"), 65, 11},
    {"PrescribedCountOfTwoBillion", "placa.tkq",
     Set(3, "    4    2 2000000000    0    3    1    1    2    1"), 65, 9},
    {"MaterialNumberZero", "placa.tkq", Set(12, "    0            1.5            1.5"), 66, 12},
    {"PointFluxNamingNoNode", "placa.tkq", Set(16, "    9         5"), 67, 16},
    {"PointFluxSectionWithoutNodeN", "placa.tkq",
     [](std::vector<std::string>& lines) {
         lines[15] = "    1         5";
         lines[16] = "    3         5";
     },
     67, 18},
    {"PointFluxSectionPastTheEnd", "placa.tkq", KeepFirst(16), 67, 17},
    {"LoadedSideNotASideOfItsElement", "qu8_flujo_lateral.tkq", Set(27, "    2   13    8    4"), 68, 27},
    {"LoadedSideOfElementZero", "qu8_flujo_lateral.tkq", Set(27, "    0   13    8    5"), 68, 27},
    {"LoadedSideOfNoElement", "qu8_flujo_lateral.tkq", Set(27, "    7   13    8    5"), 68, 27},
    {"LoadedSideValuesPastTheEnd", "qu8_flujo_lateral.tkq", KeepFirst(28), 68, 29},
    {"ConvectionSideNotASide", "qu9_conveccion.tkq", Set(26, "    2  15  10   4"), 0, 26},
    {"ConvectionSidesPastTheEnd", "qu9_conveccion.tkq", KeepFirst(25), 0, 25},
    {"InitialTemperatureNamingNoNode", "qu4_transitorio.tkq",
     [](std::vector<std::string>& lines) {
         lines[24] = "    2        0.00000";
         lines.insert(lines.begin() + 25, {"    3    1.00000E+00", "   99    1.00000E+00"});
     },
     0, 27},
    {"LoadFlagsMissing", "placa.tkq", KeepFirst(14), 0, 15},
    {"NegativeNodeCount", "placa.tkq", Set(3, "   -4    2    2    0    3    1    1    2    1"), 0, 3},
    // Mended: a material the file does not hold, as a node it does not hold.
    {"ElementOfNoMaterial", "placa.tkq", Set(4, "    1    2    1    2    3"), 63, 4},
    {"ElementOfMaterialMinusOne", "placa.tkq", Set(5, "    2   -1    1    3    4"), 63, 5},
    // Mended: reals Quorl's core refuses (not finite, or beyond 1e100 in magnitude) in every section.
    {"NodeCoordinateNotANumber", "placa.tkq", Set(7, "    2       nan   0.00000"), 64, 7},
    {"NodeCoordinateBeyondTheCoreLimit", "placa.tkq", Set(7, "    2 1.7977e+308   0.00000"), 64, 7},
    {"PrescribedTemperatureInfinite", "placa.tkq", Set(10, "    1   1         inf"), 65, 10},
    {"MaterialValueNotANumber", "placa.tkq",
     Set(12,
         "    1            nan            1.5              0              0              0                "
         "Acero"),
     66, 12},
    {"MaterialConductivityAtTheLargestDouble", "placa.tkq",
     Set(12, "    1 1.7976931348623157e308 1.5 0 0 0 Acero"), 66, 12},
    {"PointFluxInfinite", "placa.tkq", Set(16, "    3      -inf"), 67, 16},
    {"LoadedSideValueNotANumber", "qu8_flujo_lateral.tkq", Set(28, "       nan     0.000"), 68, 28},
    {"TimeIncrementNotANumber", "qu4_transitorio.tkq", Set(24, "   20            nan        1.00000"), 0, 24},
    {"UniformInitialTemperatureInfinite", "qu4_transitorio.tkq", Set(25, "   12            inf"), 0, 25},
    // Every node with its own initial temperature, node 1's not a number.
    {"InitialTemperatureNotANumber", "qu4_transitorio.tkq",
     [](std::vector<std::string>& lines) {
         std::vector<std::string> own;
         for (int n = 2; n <= 12; ++n)
             own.push_back((n < 10 ? "    " : "   ") + std::to_string(n) + "    1.00000E+00");
         own.push_back("    1            nan");
         lines.insert(lines.begin() + 25, own.begin(), own.end());
     },
     0, 37},
};

// The cases whose value is too large for the computation (infinities among them): their message
// says so after the line, as Quorl's does.
bool SaysTooLarge(const std::string& name) {
    for (const char* tooLarge : {"NodeCoordinateBeyondTheCoreLimit", "PrescribedTemperatureInfinite",
                                 "MaterialConductivityAtTheLargestDouble", "PointFluxInfinite"})
        if (name == tooLarge)
            return true;
    return false;
}

class ReaderRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ReaderRefusal, GivesItsMessageThenTheFormatMessage) {
    const RefusalCase& c = GetParam();
    std::vector<std::string> lines = Lines(ReadFile(fs::path(QUORL_EXAMPLES) / c.example));
    c.edit(lines);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    TempFolder folder;
    WriteFile(folder / "bad.tkq", text);

    platform::ScriptedMessageBox boxes;
    COndriselDoc doc;
    EXPECT_FALSE(doc.ReadFile(folder / "bad.tkq"));
    const std::string path = folder / "bad.tkq";
    std::vector<std::string> expected;
    if (c.id != 0)
        expected.push_back(About(
            path, Message(c.id, c.line) + (SaysTooLarge(c.name) ? "\n" + platform::LoadString(87) : "")));
    expected.push_back(c.id != 0 ? About(path, kFormat) : FormatAt(path, c.line));
    EXPECT_EQ(boxes.texts(), expected);
    if (c.id != 0) {
        EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    }
    // What was read is not kept under the file's name.
    EXPECT_TRUE(doc.m_Nodes.empty());
    EXPECT_TRUE(doc.m_Elements.empty());
    EXPECT_EQ(doc.m_Materials.size(), 1u);
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_FALSE(doc.IsModified());
}

INSTANTIATE_TEST_SUITE_P(ReaderRefusals, ReaderRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Mended: an element line that names one node twice (a slip in a five-column node field) is refused
// where it is read, with its line and the node: it would otherwise open and save without a word, and
// Quorl refuse it.
TEST(ReaderRefusals, ElementRepeatingANodeNamesTheLineAndTheNode) {
    struct Case {
        const char* example;
        size_t line;
        const char* text;
        const char* node;
    };
    const Case cases[] = {
        {"placa.tkq", 4, "    1    1    1    2    2", "El elemento repite el nodo 2."},
        {"placa.tkq", 5, "    2    1    1    3    1", "El elemento repite el nodo 1."},
        {"qu8_flujo_lateral.tkq", 5, "    2    1    3    4    5    8   13   12   11    4",
         "El elemento repite el nodo 4."},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = Lines(ReadFile(fs::path(QUORL_EXAMPLES) / c.example));
        lines[c.line - 1] = c.text;
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        TempFolder folder;
        const std::string path = folder / "bad.tkq";
        WriteFile(path, text);
        platform::ScriptedMessageBox boxes;
        COndriselDoc doc;
        EXPECT_FALSE(doc.ReadFile(path));
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{
                                     About(path, Message(63, static_cast<int>(c.line)) + "\n" + c.node),
                                     About(path, kFormat)}))
            << c.text;
        EXPECT_TRUE(doc.m_Elements.empty());
    }
}

// Mended: point-flux lines out of node order, or a node's line given twice, are refused by PreQuorl
// and by Quorl alike, each naming the cause and the line where it is (PreQuorl opened the first and
// saved it sorted, and named a repeated line only at the section's last line; Quorl said only
// "Valor fuera de rango"). Lines in ascending order open in both.
TEST(ReaderRefusals, PointFluxesOutOfOrderOrRepeatedAreNamedAlikeByBothReaders) {
    struct Case {
        std::vector<std::string> fluxes;  // the section, from line 16 of placa.tkq
        int line;                         // 0: accepted
        const char* cause;
    };
    const Case cases[] = {
        {{"    2         1", "    1         1", "    4         0"},
         17,
         "Los flujos puntuales deben figurar en orden creciente de nodos: el nodo 1 figura después del nodo "
         "2."},
        {{"    3         5", "    2         1", "    4         0"},
         17,
         "Los flujos puntuales deben figurar en orden creciente de nodos: el nodo 2 figura después del nodo "
         "3."},
        {{"    3         5", "    3         5", "    4         0"},
         17,
         "El flujo puntual del nodo 3 está repetido: cada nodo figura una sola vez."},
        {{"    1         1", "    2         1", "    3         5", "    1         2", "    4         0"},
         19,
         "El flujo puntual del nodo 1 está repetido: cada nodo figura una sola vez."},
        {{"    1         1", "    2         1", "    3         5", "    4         0"}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = Lines(ReadFile(fs::path(QUORL_EXAMPLES) / "placa.tkq"));
        lines.erase(lines.begin() + 15, lines.begin() + 17);
        lines.insert(lines.begin() + 15, c.fluxes.begin(), c.fluxes.end());
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        TempFolder folder;
        const std::string path = folder / "flujos.tkq";
        WriteFile(path, text);

        platform::ScriptedMessageBox boxes;
        COndriselDoc doc;
        EXPECT_EQ(doc.ReadFile(path), c.line == 0) << c.cause;
        if (c.line != 0)
            EXPECT_EQ(boxes.texts(),
                      (std::vector<std::string>{About(path, Message(67, c.line) + "\n" + c.cause),
                                                About(path, kFormat)}));
        else
            EXPECT_TRUE(boxes.texts().empty());

        resources::InstallQuorlStrings();
        const FEM_Thermal problem(CTaggedString(path), FORMAT_MEF);
        resources::InstallPreQuorlStrings();
        if (c.line != 0)
            EXPECT_EQ(problem.sErrorText.Text(), std::string("Error en la lectura de datos.\n") + c.cause +
                                                     "\nLínea del archivo: " + std::to_string(c.line));
        else
            EXPECT_EQ(problem.nError, 0) << problem.sErrorText.Text();
    }
}

// Mended: a folder or a named pipe under a project's name is said to be no regular file, not a file
// of an unexpected format (nor read: a pipe would wait for a writer).
TEST(ReaderRefusals, NameThatIsNoRegularFileIsSaidSo) {
    TempFolder folder;
    const std::string pipe = folder / "tubo.tkq";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string directory = folder / "carpeta.tkq";
    fs::create_directory(directory);
    for (const std::string& path : {pipe, directory}) {
        platform::ScriptedMessageBox boxes;
        COndriselDoc doc;
        EXPECT_FALSE(doc.ReadFile(path));
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{About(path, "No es un archivo normal.")});
    }
}

// The questions of the control line: No ends the reading, Yes goes on.
TEST(ReaderRefusals, UnknownProblemTypeAndDimensions) {
    TempFolder folder;
    std::vector<std::string> lines = Lines(ReadFile(fs::path(QUORL_EXAMPLES) / "placa.tkq"));
    lines[2] = "    4    2    2    7    3    1    1    3    1";
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    WriteFile(folder / "t.tkq", text);
    {
        platform::ScriptedMessageBox boxes;
        boxes.Answer(platform::IDNO);
        COndriselDoc doc;
        EXPECT_FALSE(doc.ReadFile(folder / "t.tkq"));
        EXPECT_EQ(boxes.texts(),
                  (std::vector<std::string>{platform::LoadString(58), FormatAt(folder / "t.tkq", 3)}));
        EXPECT_EQ(boxes.asked()[0].style, platform::MB_YESNO | platform::MB_ICONEXCLAMATION);
    }
    {
        platform::ScriptedMessageBox boxes;
        boxes.Answer(platform::IDYES);
        boxes.Answer(platform::IDOK);
        boxes.Answer(platform::IDYES);
        COndriselDoc doc;
        EXPECT_TRUE(doc.ReadFile(folder / "t.tkq"));
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{platform::LoadString(58), platform::LoadString(59),
                                                           platform::LoadString(61)}));
        EXPECT_EQ(doc.m_Problem.GetType(), 0);
    }
    {
        platform::ScriptedMessageBox boxes;
        boxes.Answer(platform::IDYES);
        boxes.Answer(platform::IDOK);
        boxes.Answer(platform::IDNO);
        COndriselDoc doc;
        EXPECT_FALSE(doc.ReadFile(folder / "t.tkq"));
        EXPECT_EQ(boxes.texts().back(), FormatAt(folder / "t.tkq", 3));
    }
}

}  // namespace
