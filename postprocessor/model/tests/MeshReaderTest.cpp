// The mesh reader: the core's two-triangle plate (core/tests/data/placa.dat, written by hand from
// the core's layout) read whole, then one table of small files, each with the exact messages it
// must show (first text, a blank, the second text formatted) and what the model must hold after it.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/TestProjects.h"
#include "platform/SystemText.h"
#include "postprocessor/model/ViewerUtils.h"
#include "postprocessor/model/tests/ModelFixture.h"

void FailModelAllocationForTest(int nth);

namespace {

using namespace posttest;

// Six free header lines, the counts, a caption, the points, a caption and the elements.
std::string Mesh(const std::string& counts, const std::vector<std::string>& points,
                 const std::vector<std::string>& elements, const std::string& first = "titulo") {
    std::string text = first + "\nh2\nh3\nh4\nh5\nh6\n" + counts + "\npuntos\n";
    for (const std::string& p : points) text += p + "\n";
    text += "elementos\n";
    for (const std::string& e : elements) text += e + "\n";
    return text;
}

const std::vector<std::string> kSquare = {"1 0 0", "2 1 0", "3 1 1", "4 0 1"};

class MeshReaderTest : public ModelTest {};

// placa.dat: T1 (1, 2, 3) and T2 (1, 3, 4) on the unit square. Sides by hand: T1 gives (0,1), (1,2),
// (0,2); T2 gives (0,2), (2,3), (0,3); (0,2) is shared by elements 0 and 1 and sorts last. The window
// of the unit box is 1.1 wide: -0.05 to 1.05 on both axes.
TEST_F(MeshReaderTest, CorePlacaReadsWhole) {
    ASSERT_EQ(OpenModel(CoreData("placa.dat").string()), 254);
    const ViewerModel& m = *theModel;
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m.elementCount, 2);
    EXPECT_EQ(m.pointCount, 4);
    EXPECT_EQ(m.nodesPerElement, 3);
    EXPECT_EQ(m.triangleCount, 2);
    EXPECT_EQ(m.totalPointCount, 4);
    EXPECT_EQ(m.elemMaterial, (std::vector<std::uint8_t>{1, 1}));
    EXPECT_EQ(m.triNode1, (std::vector<int>{0, 0}));
    EXPECT_EQ(m.triNode2, (std::vector<int>{1, 2}));
    EXPECT_EQ(m.triNode3, (std::vector<int>{2, 3}));
    ASSERT_EQ(m.edgeCount, 5);
    EXPECT_EQ(m.boundaryEdgeCount, 4);
    EXPECT_EQ(m.edgeNode1[4], 0);
    EXPECT_EQ(m.edgeNode2[4], 2);
    EXPECT_EQ(m.edgeElem1[4], 0);
    EXPECT_EQ(m.edgeElem2[4], 1);
    for (const float* w : {m.window, m.homeWindow, m.previousWindow}) {
        EXPECT_FLOAT_EQ(w[0], -0.05f);
        EXPECT_FLOAT_EQ(w[1], -0.05f);
        EXPECT_FLOAT_EQ(w[2], 1.05f);
        EXPECT_FLOAT_EQ(w[3], 1.05f);
    }
    EXPECT_EQ(m.fileName, CoreData("placa.dat").string());
    EXPECT_FALSE(m.resultsInMeshFile);
    EXPECT_EQ(m.resultsLoaded, 0);
}

struct MeshCase {
    const char* name;
    std::string text;
    std::vector<std::string> messages;  // empty, or the warnings of a read that has a check: it succeeds
    std::function<void(const ViewerModel&)> check;
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

float Window(const ViewerModel& m, int k) { return m.window[k]; }

const MeshCase kMeshCases[] = {
    // The marker is compared after upper-casing: the counts then stand on line 8.
    {"LowerCaseMarkerIsCombined",
     "begin_geometry\n" + Mesh(" 1 3", {"1 0 0", "2 1 0", "3 0 1"}, {"1 1 2 3 1"}),
     {},
     [](const ViewerModel& m) { EXPECT_TRUE(m.resultsInMeshFile); }},
    // With a trailing blank it is a title: line 7 ("h6") is taken as the counts.
    {"MarkerWithTrailingBlankIsATitle",
     "BEGIN_GEOMETRY \n" + Mesh(" 1 3", {"1 0 0", "2 1 0", "3 0 1"}, {"1 1 2 3 1"}),
     {"Error en información de puntos y elementos."},
     nullptr},
    {"CountsLineStartingWithHashIsRead",
     Mesh("#1 3 3", {"1 0 0", "2 1 0", "3 0 1"}, {"1 1 2 3 1"}),
     {},
     [](const ViewerModel& m) { EXPECT_EQ(m.elementCount, 1); }},
    {"TwoCountsMeanThreeNodes",
     Mesh(" 1 3", {"1 0 0", "2 1 0", "3 0 1"}, {"1 1 2 3 1"}),
     {},
     [](const ViewerModel& m) { EXPECT_EQ(m.nodesPerElement, 3); }},
    {"FiveNodesAreUnknown",
     Mesh(" 1 5 5", {"1 0 0", "2 1 0", "3 1 1", "4 0 1", "5 0 2"}, {"1 1 2 3 4 5 1"}),
     {"Tipo de elemento desconocido: 5."},
     nullptr},
    // A missing material reads as 7; only the low 8 bits of 300 are kept: 300 - 256 = 44.
    {"MaterialMissingAndWide",
     Mesh(" 2 4 3", kSquare, {"1 1 2 3", "2 1 3 4 300"}),
     {},
     [](const ViewerModel& m) {
         EXPECT_EQ(m.elemMaterial, (std::vector<std::uint8_t>{7, 44}));
     }},
    // One QU4: four triangles around the generated centre (the mean of the corners), all four
    // sides on the outline.
    {"OneQuadrilateral",
     Mesh(" 1 4 4", kSquare, {"1 1 2 3 4 1"}),
     {},
     [](const ViewerModel& m) {
         EXPECT_EQ(m.triangleCount, 4);
         EXPECT_EQ(m.totalPointCount, 5);
         EXPECT_EQ(m.edgeCount, 4);
         EXPECT_EQ(m.boundaryEdgeCount, 4);
         EXPECT_FLOAT_EQ(m.points[8], 0.5f);
         EXPECT_FLOAT_EQ(m.points[9], 0.5f);
         EXPECT_EQ(m.triNode1, (std::vector<int>{0, 2, 1, 3}));
         EXPECT_EQ(m.triNode2, (std::vector<int>{1, 3, 2, 0}));
         EXPECT_EQ(m.triNode3, (std::vector<int>{4, 4, 4, 4}));
     }},
    {"EmptyFile", "", {"Error en línea nº. 1."}, nullptr},
    {"EndInsideTheElements", Mesh(" 2 4 3", kSquare, {"1 1 2 3 1"}), {"Error en elemento[ 2]."}, nullptr},
    {"EndInsideThePoints",
     Mesh(" 1 4 3", {"1 0 0", "2 1 0"}, {})
         .substr(0, Mesh(" 1 4 3", {"1 0 0", "2 1 0"}, {}).find("elementos")),
     {"Error en punto nº 3."},
     nullptr},
    // A 10 x 2 box: the square window has side 1.1 x 10 = 11, centred on (5, 1).
    {"WindowOfAWideBox",
     Mesh(" 1 3 3", {"1 0 0", "2 10 0", "3 0 2"}, {"1 1 2 3 1"}),
     {},
     [](const ViewerModel& m) {
         EXPECT_FLOAT_EQ(Window(m, 0), -0.5f);
         EXPECT_FLOAT_EQ(Window(m, 1), -4.5f);
         EXPECT_FLOAT_EQ(Window(m, 2), 10.5f);
         EXPECT_FLOAT_EQ(Window(m, 3), 6.5f);
     }},
    {"PointsOutOfOrderLandAtTheirNumbers",
     Mesh(" 1 3 3", {"3 0 1", "1 0 0", "2 1 0"}, {"1 1 2 3 1"}),
     {},
     [](const ViewerModel& m) {
         EXPECT_EQ(m.points, (std::vector<float>{0, 0, 1, 0, 0, 1}));
     }},

    // Mended: a header line of any length (a long problem path) does not shift the counts.
    {"LongHeaderLine",
     "#    Input file: /" + std::string(4000, 'p') + "/placa.tkq\n" +
         Mesh(" 1 3 3", {"1 0 0", "2 1 0", "3 0 1"}, {"1 1 2 3 1"}).substr(7),
     {},
     [](const ViewerModel& m) { EXPECT_EQ(m.elementCount, 1); }},
    {"CrLfLineEnds",
     [] {
         std::string crlf;
         for (char c : Mesh(" 1 3 3", {"1 0 0", "2 1 0", "3 0 1"}, {"1 1 2 3 1"}))
             crlf += c == '\n' ? "\r\n" : std::string(1, c);
         return crlf;
     }(),
     {},
     [](const ViewerModel& m) { EXPECT_EQ(m.elemMaterial, (std::vector<std::uint8_t>{1})); }},
    // Mended: a last line without its line break is where the writer was stopped; its last number
    // may be short of digits (node 1 for 11, the default material for none), so it is refused.
    {"LastLineWithoutLineBreak",
     Mesh(" 1 3 3", {"1 0 0", "2 1 0", "3 0 1"}, {}) + "1 1 2 3 2",
     {"Error en elemento[ 1]."},
     nullptr},
    {"CutInsideTheLastElementLine",
     Mesh(" 1 11 3",
          {"1 0 0", "2 1 0", "3 2 0", "4 3 0", "5 4 0", "6 5 0", "7 6 0", "8 7 0", "9 8 0", "10 9 0",
           "11 9 1"},
          {}) +
         "1 1 2 1",
     {"Error en elemento[ 1]."},
     nullptr},
    {"CutInsideAPointLine",
     Mesh(" 1 3 3", {"1 0 0", "2 1 0"}, {})
             .substr(0, Mesh(" 1 3 3", {"1 0 0", "2 1 0"}, {}).find("elementos")) +
         "3 0",
     {"Error en punto nº 3."},
     nullptr},
    // Mended: a coordinate beyond the float range says so; one whose window would leave the float
    // range (the window reaches 2.1 times the largest coordinate) is refused as beyond the range.
    {"PointBeyondTheFloatRange",
     Mesh(" 1 3 3", {"1 0 0", "2 1e39 0", "3 0 1"}, {"1 1 2 3"}),
     {"Valor fuera de rango en punto # 2."},
     nullptr},
    {"PointAtTheFloatLimit",
     Mesh(" 1 3 3", {"1 0 0", "2 -3.4e38 0", "3 0 1"}, {"1 1 2 3"}),
     {"Valor fuera de rango en punto # 2."},
     nullptr},
    {"LargestCoordinatesKeepAFiniteWindow",
     Mesh(" 1 3 3", {"1 -1e37 0", "2 1e37 0", "3 0 1e37"}, {"1 1 2 3 1"}),
     {},
     [](const ViewerModel& m) {
         // dx = 2e37 >= dy = 1e37: margins 0.05 dx across and (dx - dy) / 2 + 0.05 dx upwards.
         EXPECT_FLOAT_EQ(Window(m, 0), -1.1e37f);
         EXPECT_FLOAT_EQ(Window(m, 1), -0.6e37f);
         EXPECT_FLOAT_EQ(Window(m, 2), 1.1e37f);
         EXPECT_FLOAT_EQ(Window(m, 3), 1.6e37f);
     }},
    // Mended: a value below the float range reads as 0, as a double-precision writer meant it.
    {"CoordinateBelowTheFloatRangeReadsAsZero",
     Mesh(" 1 3 3", {"1 0 0", "2 1 1.00000E-50", "3 0 1"}, {"1 1 2 3 1"}),
     {},
     [](const ViewerModel& m) { EXPECT_EQ(m.points[3], 0.0f); }},
    // Mended: counts below 1 and counts the file cannot hold are refused before any allocation.
    {"NoElements", Mesh(" 0 3 3", {"1 0 0", "2 1 0", "3 0 1"}, {}), {"Formato no soportado."}, nullptr},
    {"NegativePoints", Mesh(" 1 -5 3", {}, {"1 1 2 3 1"}), {"Formato no soportado."}, nullptr},
    {"CountsBeyondTheFile",
     Mesh(" 2000000000 2000000000 3", kSquare, {"1 1 2 3"}),
     {"Formato no soportado."},
     nullptr},
    // Mended: numbers out of range.
    {"PointNumberAboveP",
     Mesh(" 1 3 3", {"1 0 0", "4 1 0", "3 0 1"}, {"1 1 2 3"}),
     {"Formato incorrecto en punto # 2."},
     nullptr},
    {"PointNumberZero",
     Mesh(" 1 3 3", {"0 0 0", "2 1 0", "3 0 1"}, {"1 1 2 3"}),
     {"Formato incorrecto en punto # 1."},
     nullptr},
    {"PointMetTwice",
     Mesh(" 1 3 3", {"1 0 0", "1 1 0", "3 0 1"}, {"1 1 2 3"}),
     {"Formato incorrecto en punto # 2."},
     nullptr},
    {"PointNotFinite",
     Mesh(" 1 3 3", {"1 0 0", "2 nan 0", "3 0 1"}, {"1 1 2 3"}),
     {"Formato incorrecto en punto # 2."},
     nullptr},
    {"ElementNumberAboveE",
     Mesh(" 2 4 3", kSquare, {"1 1 2 3", "3 1 3 4"}),
     {"Formato incorrecto elemento[ 2]."},
     nullptr},
    {"ElementMetTwice",
     Mesh(" 2 4 3", kSquare, {"1 1 2 3", "1 1 3 4"}),
     {"Formato incorrecto elemento[ 2]."},
     nullptr},
    {"NodeAboveP",
     Mesh(" 2 4 3", kSquare, {"1 1 2 3", "2 1 3 5"}),
     {"Formato incorrecto elemento[ 2]."},
     nullptr},
    {"NodeBelowOne", Mesh(" 1 4 3", kSquare, {"1 0 2 3"}), {"Formato incorrecto elemento[ 1]."}, nullptr},
    {"NodeRepeatedInAnElement",
     Mesh(" 1 4 3", kSquare, {"1 1 2 2"}),
     {"Formato incorrecto elemento[ 1]."},
     nullptr},
    {"ElementLineTooShort",
     Mesh(" 1 4 4", kSquare, {"1 1 2 3"}),
     {"Formato incorrecto elemento[ 1]."},
     nullptr},
    // Mended: elements listed out of number order keep their triangles and centre in their own
    // block. Element 1 is the unit square, element 2 the square to its right (centre (1.5, 0.5)).
    {"ElementsOutOfOrder",
     Mesh(" 2 6 4", {"1 0 0", "2 1 0", "3 2 0", "4 2 1", "5 1 1", "6 0 1"}, {"2 2 3 4 5 9", "1 1 2 5 6 8"}),
     {},
     [](const ViewerModel& m) {
         EXPECT_EQ(m.elemMaterial[0], 8);
         EXPECT_EQ(m.elemMaterial[1], 9);
         EXPECT_EQ(m.triNode1[0], 0);  // element 1's first triangle (N1, N2, centre 1)
         EXPECT_EQ(m.triNode3[0], 6);
         EXPECT_EQ(m.triNode1[4], 1);  // element 2's
         EXPECT_EQ(m.triNode3[4], 7);
         EXPECT_FLOAT_EQ(m.points[12], 0.5f);
         EXPECT_FLOAT_EQ(m.points[14], 1.5f);
         int nodes[9];
         ASSERT_EQ(m.ElementNodes(1, nodes), 4);
         EXPECT_EQ(std::vector<int>(nodes, nodes + 4), (std::vector<int>{1, 2, 3, 4}));
     }},
    // Mended: points that all coincide get a window of side 1 around them (and are reported).
    {"CoincidentPoints",
     Mesh(" 1 3 3", {"1 2 3", "2 2 3", "3 2 3"}, {"1 1 2 3 1"}),
     {"Puntos coincidentes puntos nº 1 y 2."},
     [](const ViewerModel& m) {
         EXPECT_FLOAT_EQ(Window(m, 0), 1.5f);
         EXPECT_FLOAT_EQ(Window(m, 1), 2.5f);
         EXPECT_FLOAT_EQ(Window(m, 2), 2.5f);
         EXPECT_FLOAT_EQ(Window(m, 3), 3.5f);
     }},
    // Mended: two nodes at one place (a writer's rounding of a small model) are reported, and the
    // mesh is shown as the file has it.
    {"CoincidentPointsOfDistinctNodes",
     Mesh(" 2 5 3", {"1 0 0", "2 1 0", "3 1 1", "4 0 1", "5 1 0"}, {"1 1 2 3 1", "2 1 3 4 1"}),
     {"Puntos coincidentes puntos nº 2 y 5."},
     [](const ViewerModel& m) { EXPECT_EQ(m.pointCount, 5); }},
    // Mended: a number directly followed by another is two fields a writer glued together: refused,
    // never read as one wrong value (x = 1000000000.00020000000000, y = .000).
    {"CoordinatesGluedTogether",
     Mesh(" 1 3 3", {"1 0 0", "2 1 0", "          3 1000000000.00020000000000.000"}, {"1 1 2 3"}),
     {"Formato incorrecto en punto # 3."},
     nullptr},
    {"NumberGluedToAPositiveCoordinate",
     Mesh(" 1 3 3", {"1 0 0", "2 1 0", "          312345678901.000 0"}, {"1 1 2 3"}),
     {"Formato incorrecto en punto # 3."},
     nullptr},
    {"NumberGluedToANegativeCoordinate",
     Mesh(" 1 3 3", {"1 0 0", "2 1 0", "          3-1234567890.000 0"}, {"1 1 2 3"}),
     {"Formato incorrecto en punto # 3."},
     nullptr},
    // The core's file of a mesh that mixes element types says 0 nodes per element.
    {"MixedElementTypes",
     Mesh("         2         5         0", {"1 0 0", "2 1 0", "3 2 0", "4 0 1", "5 1 1"},
          {"1 1 2 5 4 1", "2 2 3 5 1"}),
     {"Tipo de elemento desconocido: 0."},
     nullptr},
};

class MeshCaseTest : public ModelTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(MeshCaseTest, ReadsOrRefusesWithItsMessages) {
    const MeshCase& c = GetParam();
    const int result = OpenText("m.dat", c.text);
    EXPECT_EQ(Messages(), NamingFile(c.messages, folder / "m.dat"));
    if (c.messages.empty() || c.check) {
        ASSERT_EQ(result, 254);
        EXPECT_FALSE(theModel->fileName.empty());
        if (c.check)
            c.check(*theModel);
    } else {
        EXPECT_EQ(result, 0);
        // A failed read leaves no model and nothing allocated.
        ASSERT_NE(theModel, nullptr);
        EXPECT_TRUE(theModel->fileName.empty());
        EXPECT_TRUE(theModel->points.empty());
        EXPECT_TRUE(theModel->triNode1.empty());
        EXPECT_TRUE(theModel->edgeNode1.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Mesh, MeshCaseTest, ::testing::ValuesIn(kMeshCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened changes nothing and says why, in the system's words.
TEST_F(MeshReaderTest, MissingFileKeepsTheModel) {
    ASSERT_EQ(OpenModel(CoreData("placa.dat").string()), 254);
    const std::string missing = (folder / "missing.dat").string();
    EXPECT_EQ(OpenModel(missing), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"No se puede abrir el archivo '" + missing + "'. " +
                                                   platform::SystemErrorText(ENOENT)});
    EXPECT_EQ(theModel->fileName, CoreData("placa.dat").string());
}

// The core's mesh writer against this reader: coordinates that fill their fifteen columns (ten
// digits before the point and a sign, eleven digits) or overflow them are written apart from the
// field before them and read back as written (the nearest float of the value); beyond the largest
// coordinate shown they are refused, never read as another value.
TEST_F(MeshReaderTest, CoreWriterFieldsThatFillOrOverflowReadBackOrAreRefused) {
    struct Case {
        const char* name;
        std::vector<testprojects::Point> nodes;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"fits", {{0, 0}, {1.5, 0}, {0, 2.25}}, {}},
        {"fills", {{0, 0}, {1e9, 0}, {0, 2e10}}, {}},
        {"negative fills", {{-1234567890.5, 0}, {0, 0}, {0, 1}}, {}},
        {"overflows", {{0, 0}, {1e12, 0}, {0, 3e13}}, {}},
        {"beyond the coordinates shown",
         {{0, 0}, {1e38, 0}, {0, 1e38}},
         {"Valor fuera de rango en punto # 2."}},
    };
    const fs::path project = folder / "p.tkq";
    const fs::path mesh = folder / "p.dat";
    for (const Case& c : cases) {
        testprojects::Mesh triangle;
        triangle.nType = kElemTri3;
        triangle.nodes = c.nodes;
        triangle.elements = {{1, 2, 3}};
        WriteFile(project, testprojects::ProjectText(triangle, {}, {{1, 0.0}}));
        FEM_Thermal problem(CTaggedString(project.string()), FORMAT_MEF);
        ASSERT_EQ(problem.nError, 0) << c.name << ": " << problem.sErrorText.Text();
        std::FILE* file = std::fopen(mesh.c_str(), "w");
        ASSERT_NE(file, nullptr);
        problem.WriteResultsHead(file);
        std::fclose(file);
        boxes.Clear();
        const int result = OpenModel(mesh.string());
        EXPECT_EQ(Messages(), NamingFile(c.messages, mesh)) << c.name;
        if (!c.messages.empty()) {
            EXPECT_EQ(result, 0) << c.name;
            continue;
        }
        ASSERT_EQ(result, 254) << c.name;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(theModel->points[2 * k], static_cast<float>(c.nodes[k][0]))
                << c.name << ", node " << k + 1;
            EXPECT_EQ(theModel->points[2 * k + 1], static_cast<float>(c.nodes[k][1]))
                << c.name << ", node " << k + 1;
        }
    }
}

// Each allocation that fails is reported with its own pair, and the read leaves no model.
TEST_F(MeshReaderTest, AllocationFailuresAreReported) {
    const std::string text = Mesh(" 1 4 4", kSquare, {"1 1 2 3 4 1"});
    const std::vector<std::string> expected = {
        "Reservando memoria 5 puntos.",
        "Reservando memoria elemento[ 0].",
        "Reservando memoria elemento[ 1].",
        "Reservando memoria elemento[ 2].",
        // The materials twice: the colours by triangle, the numbers by element.
        "Reservando memoria 4 isets.",
        "Reservando memoria 4 isets.",
        "Reservando memoria 4 'n1' aristas.",
        "Reservando memoria 4 'n2' aristas.",
        "Reservando memoria 4 'el1' aristas.",
        "Reservando memoria 4 'el2' aristas.",
    };
    for (std::size_t k = 0; k < expected.size(); ++k) {
        boxes.Clear();
        FailModelAllocationForTest(static_cast<int>(k) + 1);
        EXPECT_EQ(OpenText("m.dat", text), 0);
        FailModelAllocationForTest(0);
        EXPECT_EQ(Messages(), NamingFile({expected[k]}, folder / "m.dat"));
        EXPECT_TRUE(theModel->fileName.empty());
    }
}

// The line reader: whole lines, LF and CR LF, a last line without a break, the end of the file.
TEST(ReadTextLineTest, LinesWholeWhateverTheirEnd) {
    TempFolder folder;
    WriteFile(folder / "t.txt", "abc\n\r\n\n" + std::string(1000, 'x') + "\r\nxyz");
    TextFile file((folder / "t.txt").string());
    std::string_view line;
    EXPECT_EQ(ReadTextLine(file, line), 3);
    EXPECT_EQ(line, "abc");
    EXPECT_EQ(ReadTextLine(file, line), 0);
    EXPECT_EQ(ReadTextLine(file, line), 0);
    EXPECT_EQ(ReadTextLine(file, line), 1000);
    EXPECT_EQ(ReadTextLine(file, line), 3);
    EXPECT_EQ(line, "xyz");
    EXPECT_EQ(ReadTextLine(file, line), -1);
    file.Close();
    EXPECT_EQ(ReadTextLine(file, line), -2);
}

// AngleOf by quadrant: the direction's angle in (-pi/2, 3pi/2).
TEST(AngleOfTest, Quadrants) {
    const double pi = std::acos(-1.0);
    EXPECT_DOUBLE_EQ(AngleOf(1, -1), 3 * pi / 4);
    EXPECT_DOUBLE_EQ(AngleOf(-1, -1), 5 * pi / 4);
    EXPECT_DOUBLE_EQ(AngleOf(1, 0), pi / 2);
    EXPECT_DOUBLE_EQ(AngleOf(-1, 0), -pi / 2);
    EXPECT_DOUBLE_EQ(AngleOf(0, 0), 0);
    EXPECT_DOUBLE_EQ(AngleOf(-1, 1), -pi / 4);
}

// The error box joins the texts with one blank; a file name as detail is never a format.
TEST(ShowErrorTest, JoinsAndFormats) {
    platform::ScriptedMessageBox boxes;
    ShowErrorIds(20011, 20012, 12);
    ShowError("Error leyendo resultados:", "/tmp/100%d.res", false, 7);
    ShowErrorIds(20009, 20010, 400);
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{"Error en línea nº. 12.", "Error leyendo resultados: /tmp/100%d.res",
                                        "Reservando memoria 400d puntos de Gauss."}));
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

class RecordingStatus : public StatusLine {
public:
    void SetStatusPaneText(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

TEST(StatusTextTest, SeparatorsAfterNonEmptyParts) {
    RecordingStatus status;
    SetStatusLine(&status);
    SetStatusText3("", "b", "c");
    SetStatusText3("a", "", "c");
    SetStatusText2("Procesando", "resultados");
    ResetStatusText();
    SetStatusLine(nullptr);
    EXPECT_EQ(status.shown, (std::vector<std::string>{"b; c", "a; c", "Procesando; resultados", ""}));
}

}  // namespace
