// The mesh file and the results file: the two-triangle plate against files written by hand from the
// layouts, the results-file name, the header's date and path, other element types, and files that
// cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>

#include "core/Assembly.h"
#include "core/FemThermal.h"
#include "core/ResultsWriter.h"
#include "core/tests/TestProjects.h"
#include "platform/MessageBox.h"
#include "platform/SystemText.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/WriteFaults.h"
#include "resources/strings/QuorlStrings.h"

namespace {

using namespace testprojects;

using testsupport::ReadFile;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::tm LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return t;
}

// 09:07 on 5 March 1999.
std::tm FixedTime() { return LocalTime(1999, 3, 5, 9, 7); }

class ResultsWriterTest : public ::testing::Test {
protected:
    void SetUp() override { resources::InstallQuorlStrings(); }

    std::unique_ptr<FEM_Thermal> OpenSolved(const fs::path& file) {
        auto problem = ReadProblem(file);
        EXPECT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
        CSteadySystem system;
        EXPECT_TRUE(SolveSteady(*problem, system));
        problem->fnExportClock = FixedTime;
        return problem;
    }

    platform::ScriptedMessageBox boxes;
    TempFolder folder;
};

// placa.dat and placa.res in the test data were written by hand from the layouts of the two files:
// the header with the project path as opened and the date 5-3-1999, 9:7; the counts 2, 4, 3 in
// ten columns; the points in 11 + 15 + 15 columns with three decimals; the elements in eight-column
// fields; then T = (20, 200/9, 220/9, 20) (solved by hand from the two element matrices) and the
// smoothed fluxes (5, 5/3), (10/3, 10/3), (5, 5/3), (20/3, 0) in "%16.5E".
TEST_F(ResultsWriterTest, PlacaExportMatchesTheFilesWrittenByHand) {
    fs::copy_file(fs::path(QUORL_EXAMPLES) / "placa.tkq", folder.Path() / "placa.tkq");
    CurrentFolder here(folder.Path());
    auto problem = OpenSolved("placa.tkq");
    ASSERT_TRUE(problem->Export("placa.dat", 0));
    EXPECT_EQ(ReadFile(folder.Path() / "placa.dat"), ReadFile(fs::path(QUORL_TEST_DATA) / "placa.dat"));
    EXPECT_EQ(ReadFile(folder.Path() / "placa.res"), ReadFile(fs::path(QUORL_TEST_DATA) / "placa.res"));
}

// The number fields worked out by hand: right-aligned in their width, never cut when wider, an exact
// half rounded to the even digit (0.0625 is 0.062|5, 1234565 is 1.23456|5E+06), negative zero and
// values that round to zero keep their sign, the exponent has at least two digits.
TEST(ResultsFieldsTest, FieldsWorkedOutByHand) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char kind;  // 'f' fixed, 'E' exponent
        double value;
        int width, precision;
        const char* expected;
    };
    const Case cases[] = {
        {'f', 0.0, 15, 3, "          0.000"},
        {'f', 2.5, 15, 3, "          2.500"},
        {'f', 0.0625, 15, 3, "          0.062"},
        {'f', 0.1875, 15, 3, "          0.188"},
        {'f', -1000.4375, 15, 3, "      -1000.438"},
        {'f', -0.0004, 15, 3, "         -0.000"},
        {'f', -0.0, 15, 3, "         -0.000"},
        {'f', 1e20, 15, 3, "100000000000000000000.000"},
        {'f', 2.0 / 3.0, 8, 1, "     0.7"},
        {'E', 0.0, 16, 5, "     0.00000E+00"},
        {'E', -0.0, 16, 5, "    -0.00000E+00"},
        {'E', 20.0, 16, 5, "     2.00000E+01"},
        {'E', 200.0 / 9.0, 16, 5, "     2.22222E+01"},
        {'E', -20.0 / 3.0, 16, 5, "    -6.66667E+00"},
        {'E', 1234565.0, 16, 5, "     1.23456E+06"},
        {'E', 1234575.0, 16, 5, "     1.23458E+06"},
        {'E', 100000.5, 16, 5, "     1.00000E+05"},
        {'E', 9.999995e-3, 16, 5, "     9.99999E-03"},
        {'E', 9.9999951e-3, 16, 5, "     1.00000E-02"},
        {'E', 1e100, 16, 5, "    1.00000E+100"},
        {'E', -1e-300, 16, 5, "   -1.00000E-300"},
        {'E', 5e-324, 16, 5, "    4.94066E-324"},
        {'E', inf, 16, 5, "             INF"},
        {'E', -inf, 16, 5, "            -INF"},
        {'E', nan, 16, 5, "             NAN"},
        {'f', inf, 15, 3, "            inf"},
    };
    for (const Case& item : cases) {
        std::string line = "|";
        if (item.kind == 'f')
            resultsfields::AppendFixed(line, item.value, item.width, item.precision);
        else
            resultsfields::AppendExponent(line, item.value, item.width, item.precision);
        EXPECT_EQ(line, std::string("|") + item.expected) << item.value;
    }
    const std::pair<long long, const char*> integers[] = {
        {0, "    0"},     {12, "   12"},      {-7, "   -7"},
        {99999, "99999"}, {123456, "123456"}, {-123456, "-123456"},
    };
    for (const auto& [value, expected] : integers) {
        std::string line;
        resultsfields::AppendInteger(line, value, 5);
        EXPECT_EQ(line, expected);
    }
}

// A second way to the same characters: the C library's printf, over values of every kind the files
// hold (any bit pattern, short decimals, exact binary fractions with their halfway cases) in the
// widths and precisions the files use.
TEST(ResultsFieldsTest, AgreeWithPrintfOverManyValues) {
    std::mt19937_64 random(54);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<long long> digits(-9999999, 9999999);
    std::vector<double> values;
    for (int i = 0; i < 40000; ++i) {
        uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
        values.push_back(static_cast<double>(digits(random)) * std::pow(10.0, exponent(random)));
        values.push_back(std::ldexp(static_cast<double>(digits(random)), -exponent(random) - 10));
        values.push_back(static_cast<double>(digits(random)) / 16.0);
    }
    int mismatches = 0;
    for (const double value : values) {
        char expected[512];
        std::string fixed, exponentField;
        std::snprintf(expected, sizeof expected, "%15.3f", value);
        resultsfields::AppendFixed(fixed, value, 15, 3);
        if (fixed != expected && ++mismatches <= 10)
            ADD_FAILURE() << value << ": " << fixed << " against " << expected;
        std::snprintf(expected, sizeof expected, "%16.5E", value);
        resultsfields::AppendExponent(exponentField, value, 16, 5);
        if (exponentField != expected && ++mismatches <= 10)
            ADD_FAILURE() << value << ": " << exponentField << " against " << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

// A coordinate as the viewer reads it back from the mesh file: printf's "%.3f" text read with strtof,
// the two library routines the file and the viewer stand for. Over random values of every size, values
// whose product with 1000 lies next to a half (the rounding of the digits decides), values on or next to
// a tie of two floats (16777217 lies halfway between the floats 16777216 and 16777218), and values past
// 2^52 / 1000.
TEST(ResultsFieldsTest, CoordinateAsReadIsTheFieldReadIntoAFloat) {
    std::mt19937_64 random(81);
    std::uniform_int_distribution<int> exponent(-8, 14);
    std::uniform_int_distribution<long long> digits(-9999999, 9999999);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.0004,
                                  -0.0004,
                                  0.0005,
                                  -0.0005,
                                  0.0015,
                                  2.5e-4,
                                  1e13,
                                  -1e13,
                                  4503599627370.5,
                                  16777217.0,
                                  -16777217.0,
                                  16777219.0,
                                  33554435.0,
                                  33554434.5,
                                  std::nextafter(16777217.0, 0.0),
                                  std::nextafter(16777217.0, 1e9)};
    for (int i = 0; i < 40000; ++i) {
        values.push_back(static_cast<double>(digits(random)) * std::pow(10.0, exponent(random)));
        const long long n = digits(random);
        values.push_back((static_cast<double>(n) + 0.5) / 1000.0);
        values.push_back(std::nextafter((static_cast<double>(n) + 0.5) / 1000.0, 0.0));
        values.push_back(static_cast<double>(16777216 + 2 * (n % 1000000)) + 1.0);
    }
    int mismatches = 0;
    for (const double value : values) {
        char field[512];
        std::snprintf(field, sizeof field, "%.3f", value);
        const double expected = static_cast<double>(std::strtof(field, nullptr));
        const double got = resultsfields::CoordinateAsRead(value);
        if ((got != expected || std::signbit(got) != std::signbit(expected)) && ++mismatches <= 10)
            ADD_FAILURE() << std::hexfloat << value << " (" << field << "): " << got << " against "
                          << expected;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ResultsFilePathTest, ExtensionOfTheFileNameOnlyIsReplaced) {
    const std::pair<const char*, const char*> cases[] = {
        {"plate.dat", "plate.res"},     {"run/plate.dat", "run/plate.res"}, {"plate", "plate.res"},
        {"a.b/plate", "a.b/plate.res"}, {"a.b/plate.dat", "a.b/plate.res"}, {"/tmp/x.y.dat", "/tmp/x.y.res"},
        {"plate.", "plate.res"},        {"./plate", "./plate.res"},
    };
    for (const auto& [mesh, results] : cases) EXPECT_EQ(ResultsFilePath(mesh), results) << mesh;
}

// The results file goes beside the mesh file even when a folder name holds a dot.
TEST_F(ResultsWriterTest, DottedFolderDoesNotMoveTheResultsFile) {
    const fs::path dotted = folder.Path() / "v1.2";
    fs::create_directories(dotted);
    auto problem = OpenSolved(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    ASSERT_TRUE(problem->Export(CTaggedString((dotted / "placa").string()), 0));
    EXPECT_TRUE(fs::exists(dotted / "placa"));
    EXPECT_TRUE(fs::exists(dotted / "placa.res"));
    EXPECT_FALSE(fs::exists(folder.Path() / "v1.res"));
}

// A project path full of conversion specifications is written as it stands.
TEST_F(ResultsWriterTest, ProjectPathIsWrittenAsText) {
    const fs::path project = folder.Path() / "100%s_%n%d.tkq";
    fs::copy_file(fs::path(QUORL_EXAMPLES) / "placa.tkq", project);
    auto problem = OpenSolved(project);
    ASSERT_TRUE(problem->Export(CTaggedString((folder.Path() / "out.dat").string()), 0));
    const std::vector<std::string> lines = Lines(ReadFile(folder.Path() / "out.dat"));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3], "#    Input file: " + project.string());
}

// The date line has no leading zeros: day, month, four-digit year, hour, minute.
TEST_F(ResultsWriterTest, HeaderDateHasNoLeadingZeros) {
    auto problem = OpenSolved(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    problem->fnExportClock = [] { return LocalTime(2031, 12, 24, 23, 0); };
    ASSERT_TRUE(problem->Export(CTaggedString((folder.Path() / "p.dat").string()), 0));
    EXPECT_EQ(Lines(ReadFile(folder.Path() / "p.dat"))[4], "#    24-12-2031, 23:0");
}

// A QU8 problem: element 1 has 8 nodes and 9 Gauss points; each element line holds its 8 nodes
// and its material in eight-column fields.
TEST_F(ResultsWriterTest, QuadraticMeshWritesItsNodeAndGaussPointCounts) {
    auto problem = OpenSolved(fs::path(QUORL_EXAMPLES) / "qu8_flujo_lateral.tkq");
    ASSERT_TRUE(problem->Export(CTaggedString((folder.Path() / "q.dat").string()), 0));
    const std::vector<std::string> mesh = Lines(ReadFile(folder.Path() / "q.dat"));
    ASSERT_EQ(mesh.size(), 7u + 1 + 13 + 1 + 2);
    EXPECT_EQ(mesh[6], "         2        13         8");
    EXPECT_EQ(mesh[22], "       1       1       2       3       7      11      10       9       6       1");
    const std::vector<std::string> results = Lines(ReadFile(folder.Path() / "q.res"));
    ASSERT_EQ(results.size(), 1u + 1 + 13 + 1 + 13);
    EXPECT_EQ(results[0], "Puntos de Gauss    0    9    1    0");
    // The temperature and flux blocks: "%5d" node, "%16.5E" values; T = 100 - 10x, flux (-10, 0).
    EXPECT_EQ(results[2], "    1     1.00000E+02");
    EXPECT_EQ(results[6], "    5     8.00000E+01");
    EXPECT_EQ(results[15], "Flujo suavizado    1    1    2    1    0");
    EXPECT_EQ(results[16].substr(0, 21), "    1    -1.00000E+01");
}

// The point lines are the C library's "%11d%15.3f%15.3f", with one blank more before a coordinate
// whose field starts with no blank (it fills its fifteen columns or overflows them), on the fields made
// from the rounded thousandths and on those made the general way (from 2^52 / 1000 on).
TEST_F(ResultsWriterTest, PointLinesArePrintfFieldsWithABlankBeforeAFullOne) {
    auto printfField = [](const char* format, auto value) {
        char field[512];
        std::snprintf(field, sizeof field, format, value);
        return std::string(field);
    };
    auto expectedLine = [&](int node, double x, double y) {
        std::string line = printfField("%11d", node);
        for (const double value : {x, y}) {
            const std::string field = printfField("%15.3f", value);
            line += (field.front() == ' ' ? "" : " ") + field;
        }
        return line;
    };
    const double sizes[] = {1.5, 1e9, 2e10, -1234567890.5, 99999999999.9996, 3e13, -4.6e12, 1e38};
    for (const double size : sizes) {
        SCOPED_TRACE(size);
        Mesh triangle;
        triangle.nType = kElemTri3;
        triangle.nodes = {{0.0, 0.0}, {size, 0.0}, {0.0, -size}};
        triangle.elements = {{1, 2, 3}};
        const fs::path project = folder.Path() / "p.tkq";
        std::ofstream(project) << ProjectText(triangle, {}, {{1, 0.0}});
        auto problem = ReadProblem(project);
        ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
        const fs::path mesh = folder.Path() / "p.dat";
        std::FILE* file = std::fopen(mesh.c_str(), "w");
        ASSERT_NE(file, nullptr);
        problem->WriteResultsHead(file);
        std::fclose(file);
        const std::vector<std::string> lines = Lines(ReadFile(mesh));
        ASSERT_GE(lines.size(), 11u);
        EXPECT_EQ(lines[8], expectedLine(1, 0.0, 0.0));
        EXPECT_EQ(lines[9], expectedLine(2, size, 0.0));
        EXPECT_EQ(lines[10], expectedLine(3, 0.0, -size));
    }
}

// In a mesh that mixes types each element line holds that element's own nodes; the counts line
// gives 0 nodes per element, as the project file does, which the viewer refuses.
TEST_F(ResultsWriterTest, MixedMeshWritesEachElementsOwnNodes) {
    boxes.Answer(platform::IDYES);  // go on with the mixed mesh
    auto problem = OpenSolved(fs::path(QUORL_TEST_DATA) / "mixed.tkq");
    ASSERT_TRUE(problem->Export(CTaggedString((folder.Path() / "m.dat").string()), 0));
    const std::vector<std::string> mesh = Lines(ReadFile(folder.Path() / "m.dat"));
    ASSERT_EQ(mesh.size(), 7u + 1 + 5 + 1 + 2);
    EXPECT_EQ(mesh[6], "         2         5         0");
    EXPECT_EQ(mesh[14], "       1       1       2       5       4       1");
    EXPECT_EQ(mesh[15], "       2       2       3       5       1");
}

// Nothing claims success for a file that was not written: a missing folder for the mesh file, a
// folder in the way of the results file, a full disk, a problem that was never read.
TEST_F(ResultsWriterTest, UnwritableFilesAreReported) {
    auto problem = OpenSolved(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    EXPECT_FALSE(problem->Export(CTaggedString((folder.Path() / "missing" / "p.dat").string()), 0));
    // The user is told why in the system's words, in Spanish (the build makes a Spanish locale where the
    // machine has none), or that the name is no regular file.
    EXPECT_EQ(problem->sExportFailure.Text(), platform::SystemErrorText(ENOENT));
    setenv("LOCPATH", QUORL_LOCPATH, 1);
    EXPECT_FALSE(problem->Export(CTaggedString((folder.Path() / "missing" / "p.dat").string()), 0));
    unsetenv("LOCPATH");
    EXPECT_EQ(problem->sExportFailure.Text(), "No existe el fichero o el directorio");
    fs::create_directories(folder.Path() / "blocked.res");
    EXPECT_FALSE(problem->Export(CTaggedString((folder.Path() / "blocked.dat").string()), 0));
    EXPECT_EQ(problem->sExportFailure.Text(),
              "No es un archivo normal: " + (folder.Path() / "blocked.res").string());
    EXPECT_FALSE(problem->Export(CTaggedString(""), 0));
    // A device (here one whose every write fails) is not a file to replace.
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(problem->Export(CTaggedString("/dev/full"), 0));
    }

    FEM_Thermal unread(CTaggedString((folder.Path() / "none.tkq").string()), FORMAT_MEF);
    ASSERT_NE(unread.nError, 0);
    EXPECT_FALSE(unread.Export(CTaggedString((folder.Path() / "none.dat").string()), 0));
    EXPECT_FALSE(fs::exists(folder.Path() / "none.dat"));
}

// The files of a folder, name and contents (a link read through).
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// An export never writes over the open project (by its own name, another path to it, a symbolic or
// a hard link) nor puts the mesh and the results on one path ("x.res" chosen in the save dialog): it
// is refused with the reason, and every file of the folder stays as it was.
TEST_F(ResultsWriterTest, ExportOntoTheProjectOrUnderOneNameIsRefused) {
    const fs::path example = fs::path(QUORL_EXAMPLES) / "placa.tkq";
    fs::copy_file(example, folder.Path() / "placa.tkq");
    fs::copy_file(example, folder.Path() / "q.res");  // a project whose results name is its own
    fs::create_symlink("placa.tkq", folder.Path() / "enlace.dat");
    fs::create_hard_link(folder.Path() / "placa.tkq", folder.Path() / "copia.dat");
    std::ofstream(folder.Path() / "previo.res") << "previous results\n";
    CurrentFolder here(folder.Path());
    auto placa = OpenSolved("placa.tkq");
    auto q = OpenSolved("q.res");
    const std::string projectFile = "No se puede escribir sobre el archivo del problema abierto: ";
    const std::string oneName = "El archivo de malla y el de resultados tendrían el mismo nombre: ";
    struct Case {
        FEM_Thermal* problem;
        std::string target;
        std::string reason;
    };
    const std::string other = (folder.Path() / "sub" / ".." / "placa.tkq").string();
    const Case cases[] = {
        {placa.get(), "placa.tkq", projectFile + "placa.tkq"},
        {placa.get(), other, projectFile + other},
        {placa.get(), "enlace.dat", projectFile + "enlace.dat"},
        {placa.get(), "copia.dat", projectFile + "copia.dat"},
        {placa.get(), "previo.res", oneName + "previo.res"},
        {q.get(), "q.dat", projectFile + "q.res"},
    };
    const auto before = FolderFiles(folder.Path());
    for (const Case& c : cases) {
        EXPECT_FALSE(c.problem->Export(CTaggedString(c.target), 0)) << c.target;
        EXPECT_EQ(c.problem->sExportFailure.Text(), c.reason);
        EXPECT_EQ(FolderFiles(folder.Path()), before) << c.target;
    }
    // The same problems export under a name of their own.
    EXPECT_TRUE(placa->Export(CTaggedString("placa.dat"), 0));
    EXPECT_TRUE(placa->sExportFailure.IsEmpty());
}

const char* const kMovedWarning =
    "Las coordenadas se escriben con tres decimales y el postproceso las guarda con unas siete cifras "
    "significativas: el redondeo desplaza algún punto más de una centésima del tamaño del modelo y la malla "
    "que se mostrará no es la calculada.";

std::string MergedWarning(int a, int b) {
    return "Las coordenadas se escriben con tres decimales y el postproceso las guarda con unas siete cifras "
           "significativas: los nodos " +
           std::to_string(a) + " y " + std::to_string(b) +
           " quedan en el mismo punto y la malla que se mostrará no es la calculada.";
}

// A folder as a listing: each name with its contents, or where it leads for a symbolic link.
std::map<std::string, std::string> FolderEntries(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        entries[name] = fs::is_symlink(entry.symlink_status())
                            ? "-> " + fs::read_symlink(entry.path()).string()
                        : entry.is_regular_file() ? ReadFile(entry.path())
                                                  : "(folder)";
    }
    return entries;
}

// Mended: a symbolic link that leads to no file yet is followed, as one that leads to a file is: the
// mesh goes to the file the link names and the link stays (it was replaced by a regular file). A link
// that leads nowhere reachable is refused with the system's reason, and one that leads to the results
// file's name as the names that coincide; the folder stays as it was.
TEST_F(ResultsWriterTest, ExportFollowsADanglingLinkOrRefusesItWithTheReason) {
    fs::create_symlink("destino.dat", folder.Path() / "enlace.dat");
    fs::create_symlink("no-hay/malla.dat", folder.Path() / "perdido.dat");
    fs::create_symlink("bucle2.dat", folder.Path() / "bucle.dat");
    fs::create_symlink("bucle.dat", folder.Path() / "bucle2.dat");
    fs::create_symlink("m.res", folder.Path() / "m.dat");
    CurrentFolder here(folder.Path());
    auto problem = OpenSolved(fs::path(QUORL_EXAMPLES) / "placa.tkq");

    ASSERT_TRUE(problem->Export(CTaggedString("enlace.dat"), 0)) << problem->sExportFailure.Text();
    EXPECT_TRUE(fs::is_symlink(folder.Path() / "enlace.dat"));
    EXPECT_EQ(fs::read_symlink(folder.Path() / "enlace.dat"), "destino.dat");
    EXPECT_EQ(Lines(ReadFile(folder.Path() / "destino.dat")).at(1),
              "# TK-Quorl v.1.00. Fichero de resultados.");
    EXPECT_EQ(Lines(ReadFile(folder.Path() / "enlace.res")).at(0), "Puntos de Gauss    0    1    1    0");

    const struct {
        const char* target;
        std::string reason;
    } refused[] = {
        {"perdido.dat", "No such file or directory"},
        {"bucle.dat", "Too many levels of symbolic links"},
        {"m.dat", "El archivo de malla y el de resultados tendrían el mismo nombre: m.res"},
    };
    const auto before = FolderEntries(folder.Path());
    for (const auto& c : refused) {
        EXPECT_FALSE(problem->Export(CTaggedString(c.target), 0)) << c.target;
        EXPECT_EQ(problem->sExportFailure.Text(), c.reason);
        EXPECT_EQ(FolderEntries(folder.Path()), before) << c.target;
    }
}

// Mended: a project opened under a relative name stays the file it named when the current folder
// changes before the export: its own path, absolute or relative to the new folder, is refused, and
// the file stays as it was; a name of the new folder is written.
TEST_F(ResultsWriterTest, ProjectOpenedByARelativeNameIsKnownAfterAFolderChange) {
    fs::copy_file(fs::path(QUORL_EXAMPLES) / "placa.tkq", folder.Path() / "placa.tkq");
    fs::create_directory(folder.Path() / "otra");
    const std::string project = ReadFile(folder.Path() / "placa.tkq");
    const std::string refusal = "No se puede escribir sobre el archivo del problema abierto: ";
    std::unique_ptr<FEM_Thermal> problem;
    {
        CurrentFolder here(folder.Path());
        problem = OpenSolved("placa.tkq");
    }
    CurrentFolder there(folder.Path() / "otra");
    const std::string absolute = (folder.Path() / "placa.tkq").string();
    for (const std::string& target : {absolute, std::string("../placa.tkq")}) {
        EXPECT_FALSE(problem->Export(CTaggedString(target), 0)) << target;
        EXPECT_EQ(problem->sExportFailure.Text(), refusal + target);
        EXPECT_EQ(ReadFile(folder.Path() / "placa.tkq"), project);
        EXPECT_FALSE(fs::exists(folder.Path() / "placa.res"));
    }
    EXPECT_TRUE(problem->Export(CTaggedString("placa.dat"), 0));
    EXPECT_TRUE(fs::exists(folder.Path() / "otra" / "placa.res"));
    EXPECT_EQ(ReadFile(folder.Path() / "placa.tkq"), project);
}

// The mesh file keeps three decimals: a model of a few millimetres in metres is warned of when a
// point moves by more than a hundredth of the model's size, or two nodes come out at one point. A
// triangle (0, 0), (L, 0), (0.0104, L): 0.0104 is written 0.010, a move of 0.0004, which is more
// than L / 100 for L = 0.039 and less for L = 0.041; at L = 0.0004 nodes 1 and 2 (and 3) are all
// written at the origin. The file keeps the values as the format writes them.
TEST_F(ResultsWriterTest, SmallModelWarningAtItsThreshold) {
    const std::string moved = kMovedWarning;
    const std::string merged = MergedWarning(1, 2);
    struct Case {
        double size, x;
        std::string warning;
        const char* pointLine;  // node 3 as written
    };
    const Case cases[] = {
        {0.041, 0.0104, "", "          3          0.010          0.041"},
        {0.039, 0.0104, moved, "          3          0.010          0.039"},
        {0.0004, 0.0002, merged, "          3          0.000          0.000"},
        {1.0, 0.5, "", "          3          0.500          1.000"},
    };
    for (const Case& c : cases) {
        Mesh mesh;
        mesh.nType = kElemTri3;
        mesh.nodes = {{0.0, 0.0}, {c.size, 0.0}, {c.x, c.size}};
        mesh.elements = {{1, 2, 3}};
        const fs::path project = folder.Path() / "small.tkq";
        std::ofstream(project) << ProjectText(mesh, {}, {{1, 0.0}, {2, 1.0}});
        auto problem = OpenSolved(project);
        EXPECT_EQ(problem->MeshRoundingWarning().Text(), c.warning) << c.size;
        ASSERT_TRUE(problem->Export(CTaggedString((folder.Path() / "small.dat").string()), 0));
        EXPECT_EQ(problem->sExportWarning.Text(), c.warning) << c.size;
        EXPECT_EQ(Lines(ReadFile(folder.Path() / "small.dat")).at(10), c.pointLine) << c.size;
    }
}

// The viewer holds coordinates in single precision, whose steps between 2^22 and 2^23 (4194304 to
// 8388608) are 0.5 apart and between 2^18 and 2^19 1/32 apart: a 3 m plate at (500000, 4500000) on a
// 0.75 m grid shows its rows 0.75 and 2.25 at 1.0 and 2.0 (ties to the even step), a move of 0.25, 8 %
// of the model; on a 0.5 m grid every row is a step and nothing moves. A 1 m plate there on a 0.25 m
// grid shows rows 0.25 and 0.75 at 0 and 1, on rows 0 and 1: node 1 (x 0, row 0) and node 6 (x 0, row
// 0.25) at one point. The same plate at the origin keeps every coordinate.
TEST_F(ResultsWriterTest, FarFromTheOriginWarnedAsTheViewerHoldsIt) {
    struct Case {
        const char* name;
        double x, y, size;
        int cells;
        std::string warning;
    };
    const Case cases[] = {
        {"0.75 m grid at the origin", 0.0, 0.0, 3.0, 4, ""},
        {"0.5 m grid far away", 500000.0, 4500000.0, 3.0, 6, ""},
        {"0.75 m grid far away", 500000.0, 4500000.0, 3.0, 4, kMovedWarning},
        {"0.25 m grid far away", 0.0, 4500000.0, 1.0, 4, MergedWarning(1, 6)},
    };
    for (const Case& c : cases) {
        const Mesh mesh = GridMesh(kElemQu4, c.cells, c.cells, c.size, c.size, [&c](double x, double y) {
            return Point{c.x + x, c.y + y};
        });
        const fs::path project = folder.Path() / "lejos.tkq";
        const int last = static_cast<int>(mesh.nodes.size());
        std::ofstream(project) << ProjectText(mesh, {}, {{1, 0.0}, {last, 1.0}});
        auto problem = OpenSolved(project);
        ASSERT_TRUE(problem->Export(CTaggedString((folder.Path() / "lejos.dat").string()), 0)) << c.name;
        EXPECT_EQ(problem->sExportWarning.Text(), c.warning) << c.name;
    }
}

// A failed export leaves the previous pair of files byte for byte as it was: the new files are
// written beside them and put in place together only when both are complete. The faults are real
// system failures in a child process: a file-size limit (writes fail as on a full disk) below the
// size of the new files, and a read-only mesh or results file for an ordinary user.
TEST_F(ResultsWriterTest, FailedExportLeavesThePreviousFilesAsTheyWere) {
    using writefaults::Fault;
    auto problem = OpenSolved(fs::path(QUORL_EXAMPLES) / "placa.tkq");
    const fs::path dat = folder.Path() / "p.dat";
    const fs::path res = folder.Path() / "p.res";
    ASSERT_TRUE(problem->Export(CTaggedString(dat.string()), 0));
    const long largest = static_cast<long>(std::max(fs::file_size(dat), fs::file_size(res)));
    const std::string oldDat = "previous mesh\n";
    const std::string oldRes = "previous results\n";

    struct Case {
        const char* name;
        Fault fault;
        long byteLimit;
        const char* readOnly;  // the file made read-only, or null
    };
    const Case cases[] = {
        {"disk full at once", Fault::DiskFull, 0, nullptr},
        {"disk full in the first lines", Fault::DiskFull, 100, nullptr},
        {"disk full one byte short", Fault::DiskFull, largest - 1, nullptr},
        {"read-only results file", Fault::NotRoot, 0, "p.res"},
        {"read-only mesh file", Fault::NotRoot, 0, "p.dat"},
    };
    for (const Case& c : cases) {
        std::ofstream(dat, std::ios::binary) << oldDat;
        std::ofstream(res, std::ios::binary) << oldRes;
        writefaults::OpenToEveryone(folder.Path());
        if (c.readOnly)
            fs::permissions(folder.Path() / c.readOnly,
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const int exported = writefaults::RunWithFault(
            c.fault, [&] { return problem->Export(CTaggedString(dat.string()), 0) ? 1 : 0; }, c.byteLimit);
        EXPECT_EQ(exported, 0) << c.name;
        EXPECT_EQ(ReadFile(dat), oldDat) << c.name;
        EXPECT_EQ(ReadFile(res), oldRes) << c.name;
        // No temporary is left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2)
            << c.name;
        fs::permissions(dat, fs::perms::owner_all);
        fs::permissions(res, fs::perms::owner_all);
    }
    // Without a fault, in the same child process, both files are replaced.
    EXPECT_EQ(writefaults::RunWithFault(
                  Fault::None, [&] { return problem->Export(CTaggedString(dat.string()), 0) ? 1 : 0; }),
              1);
    EXPECT_EQ(Lines(ReadFile(dat)).at(1), "# TK-Quorl v.1.00. Fichero de resultados.");
    EXPECT_EQ(Lines(ReadFile(res)).at(1), "Temperatura        1    1    1    1    0");
}

}  // namespace
