// The exports for ParaView and spreadsheets, read back by the tools users use: every bundled example
// is solved by the core (the steady ones) or by the batch solver (the transient one), opened as the
// viewer opens it, exported, and read back with VTK's own readers (tests/data/vtk_dump.py under
// Debian's Python, which has VTK). What they read is compared with the problem itself, not with the
// exporter: the points with the project's coordinates, the cells' edges as VTK sees them with the
// element sides of the core's element tables, the temperatures with the solution vector, the flux
// with the core's smoothed nodal flux and the materials with the project's (the transient run's
// values with the results file the solver wrote, parsed here from its layout).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/testing/WriteFaults.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/ResultsExport.h"
#include "postprocessor/model/tests/ModelFixture.h"
#include "resources/strings/PostQuorlStrings.h"
#include "solver/Vindor.h"

namespace {

using namespace posttest;
namespace rx = resultsexport;

constexpr const char* kPython = "/usr/bin/python3";

// What VTK read from one grid.
struct Grid {
    std::string time, file;
    std::vector<std::array<double, 3>> points;
    std::vector<std::vector<long>> cells;  // type first, then the point ids
    std::vector<std::vector<std::vector<long>>> edges;
    std::map<std::string, std::vector<std::vector<double>>> pointData, cellData;
};

// Runs the dump script on path; its output and exit status.
int RunDump(const fs::path& path, std::string& output) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return -1;
    const std::string script = std::string(QUORL_TEST_DATA) + "/vtk_dump.py";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execl(kPython, kPython, script.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    char buffer[65536];
    ssize_t n = 0;
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::vector<Grid> ReadWithVtk(const fs::path& path) {
    std::string output;
    const int status = RunDump(path, output);
    EXPECT_EQ(status, 0) << output;
    std::vector<Grid> grids;
    std::istringstream in(output);
    in.imbue(std::locale::classic());
    std::string line;
    auto rows = [&](std::vector<std::vector<double>>& into, std::size_t count, int width) {
        for (std::size_t k = 0; k < count && std::getline(in, line); ++k) {
            std::istringstream fields(line);
            std::vector<double> row(static_cast<std::size_t>(width));
            for (double& v : row) fields >> v;
            into.push_back(row);
        }
    };
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string word;
        fields >> word;
        if (word == "dataset") {
            grids.emplace_back();
            fields >> grids.back().time >> grids.back().file;
        } else if (word == "points") {
            std::size_t n = 0;
            fields >> n;
            std::vector<std::vector<double>> p;
            rows(p, n, 3);
            for (const auto& r : p) grids.back().points.push_back({r[0], r[1], r[2]});
        } else if (word == "cells") {
            std::size_t n = 0;
            fields >> n;
            for (std::size_t k = 0; k < n && std::getline(in, line); ++k) {
                std::istringstream ids(line);
                std::vector<long> cell;
                for (long v; ids >> v;) cell.push_back(v);
                grids.back().cells.push_back(cell);
            }
            grids.back().edges.resize(n);
        } else if (word == "edges") {
            std::size_t cell = 0;
            fields >> cell;
            std::vector<long> edge;
            for (long v; fields >> v;) edge.push_back(v);
            grids.back().edges.at(cell).push_back(edge);
        } else if (word == "pointdata" || word == "celldata") {
            int width = 0;
            fields >> width;
            std::string name;
            std::getline(fields >> std::ws, name);
            Grid& g = grids.back();
            auto& into = word == "pointdata" ? g.pointData[name] : g.cellData[name];
            rows(into, word == "pointdata" ? g.points.size() : g.cells.size(), width);
        }
    }
    return grids;
}

// VTK's cell types, from VTK's own list (vtkCellType.h): triangle 5, quad 9, quadratic triangle 22,
// quadratic quad 23, biquadratic quad 28.
int VtkTypeOf(int elementType) {
    switch (elementType) {
        case kElemTri3:
            return 5;
        case kElemTri6:
            return 22;
        case kElemQu4:
            return 9;
        case kElemQu8:
            return 23;
        case kElemQu9:
            return 28;
    }
    return -1;
}

// The sides of element e as the core's table gives them (0-based global nodes): the two ends sorted,
// then the middle node (-1 for a two-node side).
std::set<std::array<long, 3>> CoreSides(FEM_Thermal& problem, int e) {
    FEM_Element& element = *problem.Element(e);
    std::set<std::array<long, 3>> sides;
    for (int k = 1; k <= element.SideCount(); ++k) {
        int a = 0, b = 0, c = 0;
        element.SideNodes(k, a, b, c);
        const auto global = [&](int local) {
            return static_cast<long>(element.pNodes[static_cast<size_t>(local - 1)] - 1);
        };
        // Three-node sides are listed end, middle, end.
        const long first = global(a), last = c ? global(c) : global(b), middle = c ? global(b) : -1;
        sides.insert({std::min(first, last), std::max(first, last), middle});
    }
    return sides;
}

std::set<std::array<long, 3>> VtkSides(const std::vector<std::vector<long>>& edges) {
    std::set<std::array<long, 3>> sides;
    for (const auto& e : edges)
        sides.insert({std::min(e[0], e[1]), std::max(e[0], e[1]), e.size() > 2 ? e[2] : -1});
    return sides;
}

// The point-data array whose name begins with prefix in any case (the set names of the results
// files: the core writes "Temperatura", the batch solver "TEMPERATURA").
const std::vector<std::vector<double>>* PointArray(const Grid& grid, const std::string& prefix) {
    for (const auto& [name, values] : grid.pointData) {
        std::string upper = name.substr(0, prefix.size());
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == prefix)
            return &values;
    }
    return nullptr;
}

// A float written and read back: within a unit of its single precision of the double it came from.
void ExpectFloatOf(double read, double exact, const std::string& what) {
    EXPECT_NEAR(read, exact, 2e-6 * std::abs(exact) + 1e-6) << what;
}

// Blocks of a results file by step, parsed from the layout: a header line (name in 15 characters,
// then analysis type and step), then one "n v1 [v2]" line per point.
std::map<int, std::map<std::string, std::vector<std::vector<double>>>> WrittenBlocks(const fs::path& file,
                                                                                     int points) {
    std::map<int, std::map<std::string, std::vector<std::vector<double>>>> blocks;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string name = line.substr(0, std::min<std::size_t>(11, line.size()));
        if (name != "TEMPERATURA" && name != "FLUJO SUAVI")
            continue;
        std::istringstream header(line.substr(15));
        int type = 0, step = 0;
        header >> type >> step;
        auto& rows = blocks[step][name];
        rows.assign(static_cast<std::size_t>(points), {});
        for (int k = 0; k < points && std::getline(in, line); ++k) {
            std::istringstream fields(line);
            fields.imbue(std::locale::classic());
            int n = 0;
            fields >> n;
            for (double v; fields >> v;) rows[static_cast<std::size_t>(n - 1)].push_back(v);
        }
    }
    return blocks;
}

// The bundled examples of each kind, as the folder holds them.
std::vector<std::string> Examples(bool transient) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(QUORL_EXAMPLES)) {
        if (entry.path().extension() != ".tkq")
            continue;
        const auto problem = testprojects::ReadProblem(entry.path());
        if (problem->nError == 0 && (problem->nProblemType > 0) == transient)
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
std::vector<std::string> SteadyExamples() { return Examples(false); }
std::vector<std::string> TransientExamples() { return Examples(true); }

// The deck's time line, read from the layout: the line after the material lines that holds three
// numbers, a whole number of steps, the increment and alpha ("   20        0.25000        1.00000").
std::pair<int, double> DeckTimeLine(const fs::path& deck) {
    std::ifstream in(deck);
    std::string line;
    bool afterMaterial = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::vector<std::string> words;
        for (std::string w; fields >> w;) words.push_back(w);
        if (words.size() == 7)
            afterMaterial = true;  // the material line: six numbers and the name
        else if (afterMaterial && words.size() == 3 && words[0].find('.') == std::string::npos)
            return {std::stoi(words[0]), std::stod(words[1])};
    }
    return {0, 0.0};
}

class ResultsExportTest : public ModelTest {
protected:
    ResultsExportTest() { resources::InstallPostQuorlStrings(); }

    // Solves the example with the core, writes its two files and opens them as the viewer does.
    std::unique_ptr<FEM_Thermal> SolveAndOpen(const std::string& example) {
        auto problem = testprojects::OpenProblem(fs::path(QUORL_EXAMPLES) / example);
        if (!problem)
            return nullptr;
        CSteadySystem system;
        EXPECT_TRUE(SolveSteady(*problem, system));
        const fs::path mesh = folder / "caso.dat";
        EXPECT_TRUE(problem->Export(CTaggedString(mesh.string()), 0));
        DocumentResults document;
        EXPECT_TRUE(OpenDocumentFiles(mesh.string(), document));
        return problem;
    }

    // Runs the transient example through the batch solver in the folder; returns the mesh file.
    fs::path RunTransient(const std::string& example = "qu4_transitorio.tkq") {
        WriteFile(folder / "tr.tkq", ReadFile(fs::path(QUORL_EXAMPLES) / example));
        WriteFile(folder / "Vindor.tmp", "tr.tkq\ntr.out\ntr.dat\ntr.res\n");
        const fs::path previous = fs::current_path();
        fs::current_path(folder.Path());
        const bool ran = vindor::VindorMain();
        fs::current_path(previous);
        EXPECT_TRUE(ran) << vindor::VindorStopText();
        return folder / "tr.dat";
    }

    void ExpectGridOf(FEM_Thermal& problem, const Grid& grid) {
        ASSERT_EQ(grid.points.size(), static_cast<std::size_t>(problem.nNodes));
        for (int n = 1; n <= problem.nNodes; ++n) {
            const auto& p = grid.points[static_cast<std::size_t>(n - 1)];
            // The mesh file holds three decimals.
            EXPECT_NEAR(p[0], problem.mCoordinates(n, 1), 5e-4) << n;
            EXPECT_NEAR(p[1], problem.mCoordinates(n, 2), 5e-4) << n;
            EXPECT_EQ(p[2], 0.0);
        }
        ASSERT_EQ(grid.cells.size(), static_cast<std::size_t>(problem.nElements));
        for (int e = 1; e <= problem.nElements; ++e) {
            const FEM_Element& element = *problem.Element(e);
            const auto& cell = grid.cells[static_cast<std::size_t>(e - 1)];
            EXPECT_EQ(cell[0], VtkTypeOf(element.nType)) << e;
            // The cell holds the element's nodes, and VTK's edges are the element's sides.
            std::multiset<long> ids(cell.begin() + 1, cell.end()), nodes;
            for (int k = 0; k < element.nNodes; ++k) nodes.insert(element.pNodes[static_cast<size_t>(k)] - 1);
            EXPECT_EQ(ids, nodes) << e;
            EXPECT_EQ(VtkSides(grid.edges[static_cast<std::size_t>(e - 1)]), CoreSides(problem, e)) << e;
            // VTK's biquadratic quad has its centre last.
            if (element.nType == kElemQu9) {
                EXPECT_EQ(cell.back(), element.pNodes[8] - 1) << e;
            }
            ASSERT_EQ(grid.cellData.count("Material"), 1u);
            EXPECT_EQ(grid.cellData.at("Material")[static_cast<std::size_t>(e - 1)][0],
                      problem.vElemMaterial(e));
        }
    }
};

TEST_F(ResultsExportTest, EverySteadyExampleReadsBackInVtkAsSolved) {
    const std::vector<std::string> examples = SteadyExamples();
    // The six drawn by hand and the one made from a Gmsh mesh.
    ASSERT_EQ(examples.size(), 7u);
    for (const std::string& example : examples) {
        SCOPED_TRACE(example);
        auto problem = SolveAndOpen(example);
        ASSERT_TRUE(problem);
        std::string error;
        const fs::path target = folder / "caso.vtu";
        ASSERT_TRUE(rx::ExportResults(*theModel, rx::Format::Vtu, target.string(), 0, error)) << error;
        const std::vector<Grid> grids = ReadWithVtk(target);
        ASSERT_EQ(grids.size(), 1u);
        const Grid& grid = grids[0];
        ExpectGridOf(*problem, grid);
        const auto* T = PointArray(grid, "TEMPERATURA");
        const auto* q = PointArray(grid, "FLUJO");
        ASSERT_TRUE(T && q);
        const CMatrixHandle& flux = problem->SmoothedNodalFlux();
        for (int n = 1; n <= problem->nNodes; ++n) {
            const auto k = static_cast<std::size_t>(n - 1);
            // The core's files keep six significant digits.
            EXPECT_NEAR((*T)[k][0], problem->vU(n), 1e-5 * (1 + std::abs(problem->vU(n)))) << n;
            ASSERT_EQ((*q)[k].size(), 3u);
            EXPECT_NEAR((*q)[k][0], flux(1, n), 1e-5 * (1 + std::abs(flux(1, n)))) << n;
            EXPECT_NEAR((*q)[k][1], flux(2, n), 1e-5 * (1 + std::abs(flux(2, n)))) << n;
            EXPECT_EQ((*q)[k][2], 0.0);
        }
        // And every value is the float the viewer holds, to the last bit read back.
        const ResultSet& shown = Set(0, 0, 0);
        for (int n = 0; n < problem->nNodes; ++n)
            EXPECT_EQ(static_cast<float>((*T)[static_cast<std::size_t>(n)][0]), Value(shown, 0, n));
    }
}

// Every transient example through the batch solver: one grid per step, at the step times of the
// deck's time increment (read here from the deck's own line: steps, increment, alpha), with the
// values the solver wrote.
TEST_F(ResultsExportTest, TransientRunsAreCollectionsWithTheStepTimes) {
    for (const std::string& example : TransientExamples()) {
        SCOPED_TRACE(example);
        const fs::path mesh = RunTransient(example);
        DocumentResults document;
        ASSERT_TRUE(OpenDocumentFiles(mesh.string(), document));
        auto problem = testprojects::OpenProblem(fs::path(QUORL_EXAMPLES) / example);
        ASSERT_TRUE(problem);
        const auto [steps, increment] = DeckTimeLine(fs::path(QUORL_EXAMPLES) / example);
        std::string error;
        // The deck beside the mesh file gives the time increment.
        ASSERT_EQ(rx::ProjectBeside(mesh.string()), (folder / "tr.tkq").string());
        const double dt = rx::ProjectTimeIncrement(rx::ProjectBeside(mesh.string()));
        EXPECT_EQ(dt, increment);
        const fs::path target = folder / "barra.pvd";
        ASSERT_TRUE(rx::ExportResults(*theModel, rx::Format::Vtu, target.string(), dt, error)) << error;
        const std::vector<Grid> grids = ReadWithVtk(target);
        ASSERT_EQ(grids.size(), static_cast<std::size_t>(steps));
        const auto written = WrittenBlocks(folder / "tr.res", problem->nNodes);
        ASSERT_EQ(written.size(), static_cast<std::size_t>(steps));
        for (int s = 1; s <= steps; ++s) {
            SCOPED_TRACE(s);
            const Grid& grid = grids[static_cast<std::size_t>(s - 1)];
            char name[32];
            std::snprintf(name, sizeof name, "barra_%04d.vtu", s);
            EXPECT_EQ(grid.file, name);
            EXPECT_DOUBLE_EQ(std::stod(grid.time), increment * s);
            ExpectGridOf(*problem, grid);
            const auto* T = PointArray(grid, "TEMPERATURA");
            const auto* q = PointArray(grid, "FLUJO");
            ASSERT_TRUE(T && q);
            const auto& block = written.at(s);
            for (int n = 0; n < problem->nNodes; ++n) {
                const auto k = static_cast<std::size_t>(n);
                ExpectFloatOf((*T)[k][0], block.at("TEMPERATURA")[k][0], "T " + std::to_string(n));
                ExpectFloatOf((*q)[k][0], block.at("FLUJO SUAVI")[k][0], "qx " + std::to_string(n));
                ExpectFloatOf((*q)[k][1], block.at("FLUJO SUAVI")[k][1], "qy " + std::to_string(n));
            }
        }
        // Nothing else was written beside them.
        int vtus = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            if (entry.path().extension() == ".vtu") {
                ++vtus;
                fs::remove(entry.path());
            }
        EXPECT_EQ(vtus, steps);
    }
}

// The table: a header, one row per node of the file, the values the core computed.
TEST_F(ResultsExportTest, CsvHoldsEveryNodeWithItsValues) {
    for (const char* example : {"placa.tkq", "qu9_conveccion.tkq"}) {
        SCOPED_TRACE(example);
        auto problem = SolveAndOpen(example);
        ASSERT_TRUE(problem);
        std::string error;
        const fs::path target = folder / "tabla.csv";
        ASSERT_TRUE(rx::ExportResults(*theModel, rx::Format::Csv, target.string(), 0, error)) << error;
        std::istringstream in(ReadFile(target));
        in.imbue(std::locale::classic());
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        // The core's set names, and the components the viewer names after them.
        EXPECT_EQ(line, "Nodo,X,Y,\"Temperatura\",\"X Flujo suavizado\",\"Y Flujo suavizado\"");
        const CMatrixHandle& flux = problem->SmoothedNodalFlux();
        int rows = 0;
        while (std::getline(in, line)) {
            std::replace(line.begin(), line.end(), ',', ' ');
            std::istringstream fields(line);
            fields.imbue(std::locale::classic());
            int n = 0;
            double x = 0, y = 0, T = 0, qx = 0, qy = 0;
            ASSERT_TRUE(fields >> n >> x >> y >> T >> qx >> qy) << line;
            EXPECT_EQ(n, ++rows);
            EXPECT_NEAR(x, problem->mCoordinates(n, 1), 5e-4);
            EXPECT_NEAR(y, problem->mCoordinates(n, 2), 5e-4);
            EXPECT_NEAR(T, problem->vU(n), 1e-5 * (1 + std::abs(problem->vU(n))));
            EXPECT_NEAR(qx, flux(1, n), 1e-5 * (1 + std::abs(flux(1, n))));
            EXPECT_NEAR(qy, flux(2, n), 1e-5 * (1 + std::abs(flux(2, n))));
        }
        EXPECT_EQ(rows, problem->nNodes);
    }
}

// A material number beyond the 255 colours of the materials plot reaches the cells whole: the plate
// of the core's test data with its elements of materials 300 and 7 (the file edited here).
TEST_F(ResultsExportTest, CellsHoldTheMaterialNumbersOfTheFile) {
    std::string mesh = ReadFile(CoreData("placa.dat"));
    const std::size_t first = mesh.find("       1       1       2       3       1");
    const std::size_t second = mesh.find("       2       1       3       4       1");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    mesh.replace(second + 32, 8, "       7");
    mesh.replace(first + 32, 8, "     300");
    WriteFile(folder / "placa.dat", mesh);
    WriteFile(folder / "placa.res", ReadFile(CoreData("placa.res")));
    DocumentResults document;
    ASSERT_TRUE(OpenDocumentFiles((folder / "placa.dat").string(), document));
    std::string error;
    const fs::path target = folder / "placa.vtu";
    ASSERT_TRUE(rx::ExportResults(*theModel, rx::Format::Vtu, target.string(), 0, error)) << error;
    const std::vector<Grid> grids = ReadWithVtk(target);
    ASSERT_EQ(grids.size(), 1u);
    ASSERT_EQ(grids[0].cellData.count("Material"), 1u);
    const auto& material = grids[0].cellData.at("Material");
    ASSERT_EQ(material.size(), 2u);
    EXPECT_EQ(material[0][0], 300);
    EXPECT_EQ(material[1][0], 7);
}

// The names of an export: one step gives the file asked for; several steps, or a collection asked
// for, the numbered grids and the collection, whose entries name them relative to its folder.
TEST_F(ResultsExportTest, PlansNameTheFilesOfOneStepAndOfACollection) {
    auto problem = SolveAndOpen("placa.tkq");
    ASSERT_TRUE(problem);
    EXPECT_EQ(rx::PlanExport(*theModel, rx::Format::Vtu, "/x/placa.vtu").files,
              std::vector<std::string>{"/x/placa.vtu"});
    EXPECT_EQ(rx::PlanExport(*theModel, rx::Format::Vtu, "/x/placa.pvd").files,
              (std::vector<std::string>{"/x/placa_0001.vtu", "/x/placa.pvd"}));
    EXPECT_EQ(rx::PlanExport(*theModel, rx::Format::Csv, "/x/t.csv").files,
              std::vector<std::string>{"/x/t.csv"});
    EXPECT_EQ(
        rx::PvdText({{0.5, "a&b_0001.vtu"}}),
        "<?xml version=\"1.0\"?>\n<VTKFile type=\"Collection\" version=\"1.0\" byte_order=\"LittleEndian\">\n"
        "  <Collection>\n    <DataSet timestep=\"0.5\" group=\"\" part=\"0\" file=\"a&amp;b_0001.vtu\"/>\n"
        "  </Collection>\n</VTKFile>\n");
    rx::Format format{};
    EXPECT_TRUE(rx::FormatOfName("a.PVD", format));
    EXPECT_EQ(format, rx::Format::Vtu);
    EXPECT_TRUE(rx::FormatOfName("a.csv", format));
    EXPECT_EQ(format, rx::Format::Csv);
    EXPECT_FALSE(rx::FormatOfName("a.txt", format));
}

// A path that cannot be written and a disk that fills up: a message naming the file, and nothing of
// the export on the disk; a collection that was there before stays whole.
TEST_F(ResultsExportTest, FailuresLeaveNoPartialFiles) {
    const fs::path mesh = RunTransient();
    DocumentResults document;
    ASSERT_TRUE(OpenDocumentFiles(mesh.string(), document));
    std::string error;
    const fs::path missing = folder / "no-such-folder" / "r.pvd";
    EXPECT_FALSE(rx::ExportResults(*theModel, rx::Format::Vtu, missing.string(), 0.25, error));
    EXPECT_NE(
        error.find("No se pudo escribir el archivo '" + (folder / "no-such-folder" / "r_0001.vtu").string()),
        std::string::npos)
        << error;
    EXPECT_FALSE(fs::exists(folder / "no-such-folder"));

    const fs::path target = folder / "r.pvd";
    ASSERT_TRUE(rx::ExportResults(*theModel, rx::Format::Vtu, target.string(), 0.25, error)) << error;
    const std::string before = ReadFile(folder / "r_0020.vtu") + ReadFile(target);
    const auto sortedNames = [&] {
        auto names = folder.Names();
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto names = sortedNames();
    // The second export differs (other times); no file may grow past 1000 bytes, less than one grid.
    const int status = writefaults::RunWithFault(
        writefaults::Fault::DiskFull,
        [&] {
            std::string message;
            const bool written = rx::ExportResults(*theModel, rx::Format::Vtu, target.string(), 1.0, message);
            return !written && message.find("No se pudo escribir el archivo") != std::string::npos ? 0 : 1;
        },
        1000);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(sortedNames(), names);
    EXPECT_EQ(ReadFile(folder / "r_0020.vtu") + ReadFile(target), before);

    // A model without results has nothing to export, and says so.
    ReleaseAnalyses();
    theModel->resultsLoaded = 0;
    EXPECT_FALSE(rx::ExportResults(*theModel, rx::Format::Csv, (folder / "t.csv").string(), 0, error));
    EXPECT_EQ(error, "El modelo abierto no tiene resultados en los nodos que exportar.");
    EXPECT_FALSE(fs::exists(folder / "t.csv"));
}

}  // namespace
