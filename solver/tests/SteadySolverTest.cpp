// Steady runs of the batch solver from end to end, through its command-line entry: the listing of the
// temperatures, reactions, element loads, Gauss-point fluxes and smoothed fluxes, the stops on decks
// it cannot solve, the scratch files, and agreement with the core on the bundled examples.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ResultsGrammar.h"
#include "TestFolder.h"
#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "platform/MessageBox.h"
#include "resources/strings/QuorlStrings.h"
#include "solver/FluxSmoothing.h"
#include "solver/Vindor.h"
#include "solver/VindorCommon.h"

namespace {

using solvertest::NameFile;
using solvertest::ReadLines;
using solvertest::TempFolder;
using solvertest::WriteFile;

struct VindorRun {
    int exitCode = -1;
    std::vector<std::string> listing;
};

// Runs the vindor program in a fresh folder holding the deck as "caso.tkq" and its name file.
VindorRun RunVindor(const TempFolder& folder, const std::string& deck) {
    WriteFile(folder / "caso.tkq", deck);
    WriteFile(folder / "Vindor.tmp", NameFile("caso.tkq"));
    VindorRun run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.Path().c_str()) == 0) {
            ::execl(QUORL_VINDOR, QUORL_VINDOR, static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    run.listing = ReadLines(folder / "caso.out");
    return run;
}

// The index of the first line holding text, from line `from` on; -1 when there is none.
int FindLine(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) {
            return i;
        }
    }
    return -1;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return FindLine(lines, text) >= 0;
}

std::vector<double> Numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> values;
    for (double v; in >> v;) {
        values.push_back(v);
    }
    return values;
}

// The rows of numbers that follow a heading, up to the first line that is not all numbers (blank
// lines and the column heading right after the heading are passed over).
std::vector<std::vector<double>> Table(const std::vector<std::string>& lines, const std::string& heading,
                                       std::size_t columns) {
    std::vector<std::vector<double>> rows;
    int at = FindLine(lines, heading);
    if (at < 0) {
        return rows;
    }
    for (std::size_t i = static_cast<std::size_t>(at) + 1; i < lines.size(); ++i) {
        std::vector<double> values = Numbers(lines[i]);
        if (values.size() == columns) {
            rows.push_back(values);
        } else if (!rows.empty()) {
            break;
        }
    }
    return rows;
}

// Node -> values of a table whose rows start with the node number.
std::map<int, std::vector<double>> ByNode(const std::vector<std::vector<double>>& rows) {
    std::map<int, std::vector<double>> nodes;
    for (const auto& row : rows) {
        nodes[static_cast<int>(row[0])] = std::vector<double>(row.begin() + 1, row.end());
    }
    return nodes;
}

const char* const kScratchFiles[] = {"TEMP1.TMP",  "TEMP3.TMP", "TEMP4.TMP", "TEMP8.TMP",
                                     "TEMP10.TMP", "TENS.TMP",  "BREMAL.POS"};

// A steady project file written field by field with the preprocessor's layouts.
struct Deck {
    struct Side {
        int element;
        std::vector<int> nodes;
        std::vector<std::pair<double, double>> fluxAndExternal;  // per side node
    };
    int nnode = 3;
    int ngaus = 1;
    std::vector<std::pair<double, double>> nodes;
    std::vector<std::vector<int>> elements;
    std::vector<int> materials;        // per element; 1 when not given
    std::vector<int> prescribedCodes;  // per prescribed line; 1 when not given
    std::vector<std::pair<int, double>> prescribed;
    std::vector<std::vector<double>> props = {{1.5, 1.5, 0, 0, 0}};
    int nncon = 2;
    std::vector<std::vector<int>> convection;  // element, then the side's nodes
    std::vector<std::pair<int, double>> pointFluxes;
    bool generation = false;
    std::vector<Side> loadedSides;

    std::string Text() const {
        std::string out = "    1\nPrueba\n";
        out += Format("%5d%5d%5d%5d%5d%5d%5d    2    1\n", static_cast<int>(nodes.size()),
                      static_cast<int>(elements.size()), static_cast<int>(prescribed.size()), 0, nnode,
                      static_cast<int>(props.size()), ngaus);
        for (std::size_t e = 0; e < elements.size(); ++e) {
            out += Format("%5d%5d", static_cast<int>(e + 1), e < materials.size() ? materials[e] : 1);
            for (int node : elements[e]) {
                out += Format("%5d", node);
            }
            out += "\n";
        }
        for (std::size_t n = 0; n < nodes.size(); ++n) {
            out += Format("%5d %9.5f %9.5f\n", static_cast<int>(n + 1), nodes[n].first, nodes[n].second);
        }
        // In ascending node order, as the preprocessor writes them (each with its own code).
        std::vector<std::size_t> order(prescribed.size());
        for (std::size_t p = 0; p < order.size(); ++p) {
            order[p] = p;
        }
        std::sort(order.begin(), order.end(),
                  [this](std::size_t a, std::size_t b) { return prescribed[a].first < prescribed[b].first; });
        for (const std::size_t p : order) {
            const int code = p < prescribedCodes.size() ? prescribedCodes[p] : 1;
            out += Format("%5d   %d%12.5f\n", prescribed[p].first, code, prescribed[p].second);
        }
        for (std::size_t m = 0; m < props.size(); ++m) {
            out += Format("%5d%15.5g%15.5g%15.5g%15.5g%15.5g", static_cast<int>(m + 1), props[m][0],
                          props[m][1], props[m][2], props[m][3], props[m][4]);
            out += "                Material\n";
        }
        out += Format("%5d%4d\n", static_cast<int>(convection.size()), nncon);
        for (const auto& row : convection) {
            out += " ";
            for (int value : row) {
                out += Format("%4d", value);
            }
            out += "\n";
        }
        out += "PARAMETROS DEL ESTADO DE CARGAS\n";
        out += Format("%5d%5d%5d\n", pointFluxes.empty() ? 0 : 1, generation ? 1 : 0,
                      loadedSides.empty() ? 0 : 1);
        for (const auto& [node, flux] : pointFluxes) {
            out += Format("%5d %9.5g\n", node, flux);
        }
        if (!pointFluxes.empty() && pointFluxes.back().first != static_cast<int>(nodes.size())) {
            out += Format("%5d %9.5g\n", static_cast<int>(nodes.size()), 0.0);
        }
        if (!loadedSides.empty()) {
            out += Format("%5d%5d\n", static_cast<int>(loadedSides.size()),
                          static_cast<int>(loadedSides.front().nodes.size()));
            for (const Side& side : loadedSides) {
                out += Format("%5d", side.element);
                for (int node : side.nodes) {
                    out += Format("%5d", node);
                }
                out += "\n";
                for (const auto& [flux, external] : side.fluxAndExternal) {
                    out += Format(" %9.3f %9.3f\n", flux, external);
                }
            }
        }
        return out + "PRUEfv\n";
    }

    template <class... Args>
    static std::string Format(const char* layout, Args... args) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, layout, args...);
        return buffer;
    }
};

// ---- placa: two 3-node triangles on the unit square -----------------------------------------------
//
// Hand calculation (k = 1.5, T1 = T4 = 20, point flux 5 at node 3). Each triangle has area 1/2 and
// K_e = k/2 (b b^T + c c^T): element 1 (nodes 1 2 3) 0.75 [1 -1 0; -1 2 -1; 0 -1 1], element 2
// (nodes 1 3 4) 0.75 [1 0 -1; 0 1 -1; -1 -1 2]. The free rows give
//   1.5 T2 - 0.75 T3 = 15,  -0.75 T2 + 1.5 T3 = 20,  so T2 = 200/9 = 22.2222, T3 = 220/9 = 24.4444;
// reactions R = K T - F: R1 = 30 - 0.75 T2 - 15 = -5/3, R4 = 30 - 15 - 0.75 T3 = -10/3.
// Gauss-point flux k grad T: element 1 (20/9, 20/9) k = (3.3333, 3.3333) at its centroid
// (2/3, 1/3); element 2 (40/9, 0) k = (6.6667, 0). Lumped smoothing at node 1, shared by both
// elements with equal weights (1/3 of each area): ((3.3333 + 6.6667)/2, (3.3333 + 0)/2) = (5, 1.6667).

class PlacaRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        run_ = new VindorRun(RunVindor(*folder_, solvertest::PlacaDeck()));
    }
    static void TearDownTestSuite() {
        delete run_;
        delete folder_;
    }
    static const std::vector<std::string>& Listing() { return run_->listing; }
    static TempFolder* folder_;
    static VindorRun* run_;
};
TempFolder* PlacaRun::folder_ = nullptr;
VindorRun* PlacaRun::run_ = nullptr;

TEST_F(PlacaRun, EndsNormallyWithoutScratchFiles) {
    EXPECT_EQ(run_->exitCode, 0);
    for (const char* name : kScratchFiles) {
        EXPECT_FALSE(std::filesystem::exists(*folder_ / name)) << name;
    }
}

TEST_F(PlacaRun, ListsTemperaturesAndReactions) {
    const auto& lines = Listing();
    const int temperatures = FindLine(lines, "TEMPERATURAS");
    const int reactions = FindLine(lines, "REACCIONES", temperatures);
    ASSERT_GE(temperatures, 0);
    ASSERT_GT(reactions, temperatures);
    EXPECT_EQ(lines[temperatures], "     TEMPERATURAS");
    EXPECT_EQ(lines[temperatures + 1], "      NODO  TEMPERATURA");
    const std::vector<std::string> expectedTemperatures = {
        "         1  0.200000E+02", "         2  0.222222E+02", "         3  0.244444E+02",
        "         4  0.200000E+02"};
    for (std::size_t i = 0; i < expectedTemperatures.size(); ++i) {
        EXPECT_EQ(lines[temperatures + 2 + i], expectedTemperatures[i]);
    }
    EXPECT_EQ(lines[reactions - 1], "");
    EXPECT_EQ(lines[reactions], "0     REACCIONES");
    EXPECT_EQ(lines[reactions + 1], "0     NODO      REACCION");
    // Only the prescribed nodes have a reaction line.
    EXPECT_EQ(lines[reactions + 2], "         1 -0.166667E+01");
    EXPECT_EQ(lines[reactions + 3], "         4 -0.333333E+01");
}

TEST_F(PlacaRun, ListsGaussPointFluxes) {
    const auto& lines = Listing();
    const int heading = FindLine(lines, "TENSIONES");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(lines[heading], "          TENSIONES");
    EXPECT_EQ(lines[heading + 2], " G.P.  X-COORD  Y-COORD    X-FLUJ.     Y-FLUJ.");
    const int element1 = FindLine(lines, "     ELEMENTO NO.=    1", heading);
    const int element2 = FindLine(lines, "     ELEMENTO NO.=    2", heading);
    ASSERT_GE(element1, 0);
    ASSERT_GE(element2, 0);
    EXPECT_EQ(lines[element1 + 1], "    1    0.6667    0.3333 0.33333E+01 0.33333E+01");
    const std::vector<double> point = Numbers(lines[element2 + 1]);
    ASSERT_EQ(point.size(), 5u);
    EXPECT_NEAR(point[3], 60.0 / 9.0, 1e-4);  // element 2: k * 40/9
    EXPECT_NEAR(point[4], 0.0, 1e-4);
}

TEST_F(PlacaRun, ListsSmoothedFluxes) {
    const auto& lines = Listing();
    const int heading = FindLine(lines, "FLUJOS ALISADAS NODALES");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(lines[heading + 2], " NODO  X-FLUJ.     Y-FLUJ.     Z-FLUJ.");
    EXPECT_EQ(lines[heading + 3], "    1 0.50000E+01 0.16667E+01");
    // Node 2 lies in element 1 only and node 4 in element 2 only: each takes its element's flux.
    const auto nodes = ByNode(Table(lines, "FLUJOS ALISADAS NODALES", 3));
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_NEAR(nodes.at(2)[0], 10.0 / 3.0, 1e-4);
    EXPECT_NEAR(nodes.at(2)[1], 10.0 / 3.0, 1e-4);
    EXPECT_NEAR(nodes.at(4)[0], 20.0 / 3.0, 1e-4);
    EXPECT_NEAR(nodes.at(4)[1], 0.0, 1e-4);
}

TEST_F(PlacaRun, ListsElementLoadsWithThePointFluxOnce) {
    // Node 3 belongs to both elements; its flux goes to the higher-numbered one, at node 3's position.
    const auto rows = Table(Listing(), "FUERZAS TOTALES NODALES EQUIVALENTES ELEMENTALES", 4);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<double>{1, 0, 0, 0}));
    EXPECT_EQ(rows[1], (std::vector<double>{2, 0, 5, 0}));
}

// ---- decks the solver cannot solve ---------------------------------------------------------------

// Four nodes on the unit square, node 3 (1, 1) in no element: one triangle on nodes 1 2 4.
Deck IsolatedNodeDeck() {
    Deck deck;
    deck.nodes = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    deck.elements = {{1, 2, 4}};
    deck.prescribed = {{1, 20.0}, {4, 30.0}};
    return deck;
}

TEST(SteadySolver, FreeNodeOfNoElementStopsOnItsPivot) {
    // Equation 3 has an empty row: its pivot is exactly zero.
    TempFolder folder;
    const VindorRun run = RunVindor(folder, IsolatedNodeDeck().Text());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(HasLine(run.listing, "     PIVOTE INCORRECTO=        0.000000E+00     EQUACION No.=    3"));
    EXPECT_FALSE(HasLine(run.listing, "TEMPERATURAS"));
}

TEST(SteadySolver, PrescribedNodeOfNoElementGetsZeroSmoothedFlux) {
    // Node 3 prescribed and alone: nothing is divided by its zero weight. Hand calculation for the
    // triangle (0,0) (1,0) (0,1) with T1 = 20, T4 = 30 and node 2 free: row 2 of K = k/2 [-1 1 0] gives
    // T2 = T1 = 20; grad T = (0, 10), so every point and node of the element has the flux
    // (0, 1.5 * 10) = (0, 15).
    Deck deck = IsolatedNodeDeck();
    deck.prescribed.push_back({3, 50.0});
    TempFolder folder;
    const VindorRun run = RunVindor(folder, deck.Text());
    ASSERT_EQ(run.exitCode, 0);
    const auto temperatures = ByNode(Table(run.listing, "TEMPERATURAS", 2));
    EXPECT_NEAR(temperatures.at(2)[0], 20.0, 1e-4);
    EXPECT_NEAR(temperatures.at(3)[0], 50.0, 1e-4);
    const auto smoothed = ByNode(Table(run.listing, "FLUJOS ALISADAS NODALES", 3));
    ASSERT_EQ(smoothed.size(), 4u);
    EXPECT_EQ(smoothed.at(3), (std::vector<double>{0.0, 0.0}));
    for (int node : {1, 2, 4}) {
        EXPECT_NEAR(smoothed.at(node)[0], 0.0, 1e-4) << node;
        EXPECT_NEAR(smoothed.at(node)[1], 15.0, 1e-4) << node;
    }
}

TEST(SteadySolver, NodeNumberedAboveEveryElementNodeIsNotLeftAtZero) {
    // Node 5 (2, 2) belongs to no element and is numbered above all of them. Free, it has an empty row
    // like any node of no element; prescribed, it keeps its value, and its reaction is 0.0 (nothing
    // couples it to the mesh).
    Deck deck = IsolatedNodeDeck();
    deck.nodes.push_back({2, 2});
    deck.prescribed.push_back({3, 50.0});
    TempFolder free;
    const VindorRun stopped = RunVindor(free, deck.Text());
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(
        HasLine(stopped.listing, "     PIVOTE INCORRECTO=        0.000000E+00     EQUACION No.=    5"));

    deck.prescribed.push_back({5, 60.0});
    TempFolder prescribed;
    const VindorRun run = RunVindor(prescribed, deck.Text());
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(HasLine(run.listing, "         5  0.600000E+02"));
    const auto reactions = ByNode(Table(run.listing, "REACCIONES", 2));
    ASSERT_EQ(reactions.count(5), 1u);
    EXPECT_EQ(reactions.at(5)[0], 0.0);
}

TEST(SteadySolver, NegativeMaterialNumberOtherThanMinusOneUsesItsAbsoluteValue) {
    // Element 1 names material -2 (k = 3, material 1 has k = 1.5); node 3 is prescribed and alone.
    // Row 2 of K = k/2 [2 -1 -1; -1 1 0; -1 0 1] with the point flux 5 at node 2:
    // k/2 (T2 - T1) = 5, so T2 = 20 + 10/k = 23.3333 (26.6667 with material 1).
    Deck deck = IsolatedNodeDeck();
    deck.materials = {-2};
    deck.props = {{1.5, 1.5, 0, 0, 0}, {3, 3, 0, 0, 0}};
    deck.prescribed.push_back({3, 50.0});
    deck.pointFluxes = {{2, 5.0}};
    TempFolder folder;
    const VindorRun run = RunVindor(folder, deck.Text());
    ASSERT_EQ(run.exitCode, 0);
    const auto temperatures = ByNode(Table(run.listing, "TEMPERATURAS", 2));
    EXPECT_NEAR(temperatures.at(2)[0], 20.0 + 10.0 / 3.0, 1e-4);
}

struct BadDeck {
    const char* name;
    Deck (*make)();
    const char* message;
};

const BadDeck kBadDecks[] = {
    {"MissingMaterial",
     [] {
         Deck deck = IsolatedNodeDeck();
         deck.materials = {-1};
         return deck;
     },
     "EL ELEMENTO 1 NO TIENE MATERIAL ASIGNADO"},
    {"PointFluxOnNodeOfNoElement",
     [] {
         Deck deck = IsolatedNodeDeck();
         deck.prescribed.push_back({3, 50.0});
         deck.pointFluxes = {{3, 5.0}};
         return deck;
     },
     "CON FLUJO PUNTUAL NO PERTENECE A NINGUN ELEMENTO"},
    {"ConvectionSideNodeNotInElement",
     [] {
         Deck deck = IsolatedNodeDeck();
         deck.convection = {{1, 3, 2}};
         return deck;
     },
     "NO ES UN NODO DEL ELEMENTO 1"},
    {"LoadedSideNodeNotInElement",
     [] {
         Deck deck = IsolatedNodeDeck();
         deck.loadedSides = {{1, {3, 2}, {{1.0, 0.0}, {1.0, 0.0}}}};
         return deck;
     },
     "DEL LADO CON CARGA NO ES UN NODO DEL ELEMENTO 1"},
    {"LoadedSideOfUnknownElement",
     [] {
         Deck deck = IsolatedNodeDeck();
         deck.loadedSides = {{2, {4, 2}, {{1.0, 0.0}, {1.0, 0.0}}}};
         return deck;
     },
     "ELEMENTO DEL LADO CON CARGA 1"},
    // Node 1 prescribed: the elimination of equation 1 alone would not stop, and nodes 2 and 4 (4 is
    // prescribed at 30) would be listed at 0.0.
    {"MixedElementTypes",
     [] {
         Deck deck = IsolatedNodeDeck();
         deck.nnode = 0;
         deck.ngaus = 0;
         return deck;
     },
     "LA MALLA MEZCLA TIPOS DE ELEMENTO"},
    {"PrescriptionCodeNeitherFreeNorPrescribed",
     [] {
         Deck deck = IsolatedNodeDeck();
         deck.prescribedCodes = {1, 2};
         return deck;
     },
     "DEBE SER 0 (LIBRE) O 1 (PRESCRITO)"},
};

class BadDeckTest : public ::testing::TestWithParam<BadDeck> {};

TEST_P(BadDeckTest, StopsWithItsListingMessage) {
    TempFolder folder;
    const VindorRun run = RunVindor(folder, GetParam().make().Text());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLine(run.listing, GetParam().message)) << GetParam().message;
    EXPECT_FALSE(HasLine(run.listing, "TEMPERATURAS"));
}

INSTANTIATE_TEST_SUITE_P(SteadySolver, BadDeckTest, ::testing::ValuesIn(kBadDecks),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- convection, loads and fluxes ----------------------------------------------------------------

TEST(SteadySolver, ElementWithTwoConvectionSidesGetsBoth) {
    // Unit square QU4, k = 1, h = 3, T1 = T2 = 0; the top side (4-3) and the right side (3-2) both
    // convect to an outside temperature of 10. By hand: K of the square has 2/3 on the diagonal, -1/6
    // between neighbours and -1/3 across; each side adds h/6 [2 1; 1 2] and the load h * 10 * 1/2 at
    // each of its nodes. Free rows 3 and 4:
    //   (2/3 + 1 + 1) T3 + (-1/6 + 1/2) T4 = 15 + 15,   (-1/6 + 1/2) T3 + (2/3 + 1) T4 = 15,
    // so T3 = 135/13 = 10.384615 and T4 = 90/13 = 6.923077. (With the right side's matrix only,
    // T3 = 21.8 and T4 = 27.95.)
    Deck deck;
    deck.nnode = 4;
    deck.ngaus = 2;
    deck.nodes = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    deck.elements = {{1, 2, 3, 4}};
    deck.prescribed = {{1, 0.0}, {2, 0.0}};
    deck.props = {{1, 1, 3, 0, 0}};
    deck.convection = {{1, 4, 3}, {1, 3, 2}};
    deck.loadedSides = {{1, {4, 3}, {{0.0, 10.0}, {0.0, 10.0}}}, {1, {3, 2}, {{0.0, 10.0}, {0.0, 10.0}}}};
    TempFolder folder;
    const VindorRun run = RunVindor(folder, deck.Text());
    ASSERT_EQ(run.exitCode, 0);
    const auto temperatures = ByNode(Table(run.listing, "TEMPERATURAS", 2));
    EXPECT_NEAR(temperatures.at(3)[0], 135.0 / 13.0, 1e-4);
    EXPECT_NEAR(temperatures.at(4)[0], 90.0 / 13.0, 1e-4);
}

struct LoadCase {
    const char* name;
    Deck deck;
    std::vector<double> expected;  // the element's load vector
};

// Closed-form integrals of the shape functions: a rectangle of area A has int N = A/4 at the corners
// of a QU4; the TRI6 has 0 at its corners and A/3 at its mid-sides; the QU8 -A/12 at its corners and
// A/3 at its mid-sides. A side flux f on a straight side of length L gives -f L/2 at each of its two
// nodes, whichever way the side is listed.
std::vector<LoadCase> LoadCases() {
    std::vector<LoadCase> cases;
    {
        // 2 x 1 rectangle, generation 3 (3 * 2 / 4 = 1.5 per node) and the flux -4 on its right side
        // (+4 * 1 / 2 = 2 at nodes 2 and 3).
        Deck deck;
        deck.nnode = 4;
        deck.ngaus = 2;
        deck.nodes = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
        deck.elements = {{1, 2, 3, 4}};
        deck.prescribed = {{1, 0.0}, {4, 0.0}};
        deck.props = {{1, 1, 0, 3, 0}};
        deck.generation = true;
        deck.loadedSides = {{1, {3, 2}, {{-4.0, 0.0}, {-4.0, 0.0}}}};
        cases.push_back({"Qu4GenerationAndSideFlux", deck, {1.5, 3.5, 3.5, 1.5}});
    }
    {
        // Triangle (0,0) (2,0) (0,2) of area 2, generation 1.5: 1.5 * 2/3 = 1 at each mid-side.
        Deck deck;
        deck.nnode = 6;
        deck.ngaus = 3;
        deck.nncon = 3;
        deck.nodes = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 2}, {0, 1}};
        deck.elements = {{1, 2, 3, 4, 5, 6}};
        deck.prescribed = {{1, 0.0}};
        deck.props = {{1, 1, 0, 1.5, 0}};
        deck.generation = true;
        cases.push_back({"Tri6Generation", deck, {0, 1, 0, 1, 0, 1}});
    }
    {
        // 2 x 3 rectangle of area 6, generation 2: -1 at the corners, 4 at the mid-sides.
        Deck deck;
        deck.nnode = 8;
        deck.ngaus = 3;
        deck.nncon = 3;
        deck.nodes = {{0, 0}, {1, 0}, {2, 0}, {2, 1.5}, {2, 3}, {1, 3}, {0, 3}, {0, 1.5}};
        deck.elements = {{1, 2, 3, 4, 5, 6, 7, 8}};
        deck.prescribed = {{1, 0.0}};
        deck.props = {{1, 1, 0, 2, 0}};
        deck.generation = true;
        cases.push_back({"Qu8Generation", deck, {-1, 4, -1, 4, -1, 4, -1, 4}});
    }
    return cases;
}

class ElementLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ElementLoadTest, ListsTheClosedFormLoads) {
    TempFolder folder;
    const VindorRun run = RunVindor(folder, GetParam().deck.Text());
    ASSERT_EQ(run.exitCode, 0);
    const int heading = FindLine(run.listing, "FUERZAS TOTALES NODALES EQUIVALENTES ELEMENTALES");
    ASSERT_GE(heading, 0);
    // Five values a line: the element number, then its loads, continued on the next line.
    std::vector<double> values;
    for (std::size_t i = static_cast<std::size_t>(heading) + 2;
         values.size() < GetParam().expected.size() + 1; ++i) {
        ASSERT_LT(i, run.listing.size());
        for (double v : Numbers(run.listing[i])) {
            values.push_back(v);
        }
    }
    ASSERT_EQ(values.size(), GetParam().expected.size() + 1);
    EXPECT_EQ(values[0], 1.0);
    for (std::size_t a = 0; a < GetParam().expected.size(); ++a) {
        EXPECT_NEAR(values[a + 1], GetParam().expected[a], 1e-3) << "node " << a + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(SteadySolver, ElementLoadTest, ::testing::ValuesIn(LoadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A linear temperature field T = 2x + 3y prescribed at every node of one element of each type, on a
// distorted shape with straight sides. Every element reproduces a linear field exactly, so every
// Gauss-point flux and every smoothed nodal flux (lumped or projected onto the corners, mid-sides
// and centre interpolated) is the constant (Kx * 2, Ky * 3) = (3, 1.5).
struct FieldCase {
    const char* name;
    int nnode;
    int ngaus;
    std::vector<std::pair<double, double>> nodes;
};

std::vector<FieldCase> FieldCases() {
    const std::pair<double, double> a{0, 0}, b{2, 0}, c{2.5, 1.5}, d{0.5, 1};
    auto mid = [](std::pair<double, double> p, std::pair<double, double> q) {
        return std::pair<double, double>{(p.first + q.first) / 2, (p.second + q.second) / 2};
    };
    const std::pair<double, double> centre{(a.first + b.first + c.first + d.first) / 4,
                                           (a.second + b.second + c.second + d.second) / 4};
    return {
        {"Tri3", 3, 1, {a, b, d}},
        {"Tri6", 6, 3, {a, mid(a, b), b, mid(b, d), d, mid(d, a)}},
        {"Qu4", 4, 2, {a, b, c, d}},
        {"Qu8", 8, 3, {a, mid(a, b), b, mid(b, c), c, mid(c, d), d, mid(d, a)}},
        {"Qu9", 9, 3, {a, mid(a, b), b, mid(b, c), c, mid(c, d), d, mid(d, a), centre}},
    };
}

class LinearFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(LinearFieldTest, GivesTheConstantFluxEverywhere) {
    const FieldCase& field = GetParam();
    Deck deck;
    deck.nnode = field.nnode;
    deck.ngaus = field.ngaus;
    deck.nncon = field.nnode == 3 || field.nnode == 4 ? 2 : 3;
    deck.nodes = field.nodes;
    deck.props = {{1.5, 0.5, 0, 0, 0}};
    std::vector<int> element;
    for (int n = 1; n <= field.nnode; ++n) {
        element.push_back(n);
        const auto [x, y] = field.nodes[static_cast<std::size_t>(n - 1)];
        deck.prescribed.push_back({n, 2 * x + 3 * y});
    }
    deck.elements = {element};
    TempFolder folder;
    const VindorRun run = RunVindor(folder, deck.Text());
    ASSERT_EQ(run.exitCode, 0);

    const auto points = Table(run.listing, "ELEMENTO NO.=    1", 5);
    const std::size_t expectedPoints = field.nnode == 3 ? 1 : field.nnode == 6 ? 3 : field.nnode == 4 ? 4 : 9;
    ASSERT_EQ(points.size(), expectedPoints);
    for (const auto& point : points) {
        EXPECT_NEAR(point[3], 3.0, 1e-4);
        EXPECT_NEAR(point[4], 1.5, 1e-4);
    }
    const auto smoothed = ByNode(Table(run.listing, "FLUJOS ALISADAS NODALES", 3));
    ASSERT_EQ(smoothed.size(), static_cast<std::size_t>(field.nnode));
    for (const auto& [node, flux] : smoothed) {
        EXPECT_NEAR(flux[0], 3.0, 1e-4) << "node " << node;
        EXPECT_NEAR(flux[1], 1.5, 1e-4) << "node " << node;
    }
    for (const char* name : kScratchFiles) {
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(SteadySolver, LinearFieldTest, ::testing::ValuesIn(FieldCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SteadySolver, QuadraticFieldOnQu9FollowsTheGaussPointOrder) {
    // T = x^2 + xy, prescribed at the nine nodes of the square [0,2]^2, lies in the element's space:
    // at every Gauss point the flux is (Kx (2x + y), Ky x) = (1.5 (2x + y), 0.5 x) at the coordinates
    // listed beside it. The points run with the second local coordinate fastest: point 2 is
    // (s, t) = (-0.774597, 0), that is (x, y) = (0.2254, 1).
    Deck deck;
    deck.nnode = 9;
    deck.ngaus = 3;
    deck.nncon = 3;
    deck.nodes = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {1, 1}};
    deck.elements = {{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    deck.props = {{1.5, 0.5, 0, 0, 0}};
    for (int n = 1; n <= 9; ++n) {
        const auto [x, y] = deck.nodes[static_cast<std::size_t>(n - 1)];
        deck.prescribed.push_back({n, x * x + x * y});
    }
    TempFolder folder;
    const VindorRun run = RunVindor(folder, deck.Text());
    ASSERT_EQ(run.exitCode, 0);

    const auto points = Table(run.listing, "ELEMENTO NO.=    1", 5);
    ASSERT_EQ(points.size(), 9u);
    EXPECT_NEAR(points[1][1], 0.2254, 1e-4);
    EXPECT_NEAR(points[1][2], 1.0, 1e-4);
    for (const auto& point : points) {
        const double x = point[1], y = point[2];
        EXPECT_NEAR(point[3], 1.5 * (2 * x + y), 1e-3) << "point " << point[0];
        EXPECT_NEAR(point[4], 0.5 * x, 1e-3) << "point " << point[0];
    }
    // The corners are projected; the mid-sides take the mean of their two corners and the centre the
    // mean of all four.
    const auto smoothed = ByNode(Table(run.listing, "FLUJOS ALISADAS NODALES", 3));
    ASSERT_EQ(smoothed.size(), 9u);
    for (int c = 0; c < 2; ++c) {
        auto at = [&](int node) { return smoothed.at(node)[static_cast<std::size_t>(c)]; };
        EXPECT_NEAR(at(2), (at(1) + at(3)) / 2, 1e-4);
        EXPECT_NEAR(at(4), (at(3) + at(5)) / 2, 1e-4);
        EXPECT_NEAR(at(6), (at(5) + at(7)) / 2, 1e-4);
        EXPECT_NEAR(at(8), (at(7) + at(1)) / 2, 1e-4);
        EXPECT_NEAR(at(9), (at(1) + at(3) + at(5) + at(7)) / 4, 1e-4);
    }
}

// ---- the element smoothing matrix inversion --------------------------------------------------------

class InvmatTest : public ::testing::Test {
protected:
    void SetUp() override { vindor::ResetCommon(); }
    void TearDown() override { vindor::ResetCommon(); }
    static void Load(const std::vector<std::vector<float>>& rows) {
        vindor::S.NEVAC = static_cast<vindor::int16>(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            for (std::size_t j = 0; j < rows.size(); ++j) {
                vindor::S.SMMAT(static_cast<int>(i + 1), static_cast<int>(j + 1)) = rows[i][j];
            }
        }
    }
};

TEST_F(InvmatTest, InvertsASymmetricMatrix) {
    // [4 2 0; 2 4 2; 0 2 4]^-1 = adj / det = [12 -8 4; -8 16 -8; 4 -8 12] / 32.
    Load({{4, 2, 0}, {2, 4, 2}, {0, 2, 4}});
    ASSERT_EQ(vindor::INVMAT(), 0);
    const float expected[3][3] = {{12, -8, 4}, {-8, 16, -8}, {4, -8, 12}};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(vindor::S.SMINV(i, j), expected[i - 1][j - 1] / 32.0f, 1e-6f) << i << "," << j;
        }
    }
}

TEST_F(InvmatTest, TakesRowsWithoutDiagonalFromTheIdentity) {
    // Row 2 has a zero diagonal: it becomes (0, 1), so the inverse is diag(1/2, 1).
    Load({{2, 0}, {5, 0}});
    ASSERT_EQ(vindor::INVMAT(), 0);
    EXPECT_FLOAT_EQ(vindor::S.SMINV(1, 1), 0.5f);
    EXPECT_FLOAT_EQ(vindor::S.SMINV(2, 1), 0.0f);
    EXPECT_FLOAT_EQ(vindor::S.SMINV(2, 2), 1.0f);
}

TEST_F(InvmatTest, ReportsAZeroPivot) {
    // After the first step the second row of [1 1; 1 1] is zero.
    Load({{1, 1}, {1, 1}});
    EXPECT_EQ(vindor::INVMAT(), 1);
}

// ---- the same temperatures as the core ------------------------------------------------------------

// Both programs solve the same project file, the core in double precision with its band solver, the
// solver in single precision with its dense elimination: they agree to single-precision rounding.
// One example of each element type; none of them is a 3-node-triangle mesh with convection sides,
// where the solver's one-point side rule is coarser than the core's exact side integral.
// The core's steady solution of a problem read without error.
void SolveWithCore(FEM_Thermal& problem) {
    ASSERT_EQ(problem.nError, 0);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(problem, system));
}

class CoreAgreementTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CoreAgreementTest, SolverAndCoreGiveTheSameTemperatures) {
    const std::filesystem::path example = std::filesystem::path(QUORL_EXAMPLES) / GetParam();
    ASSERT_TRUE(std::filesystem::exists(example)) << example;

    resources::InstallQuorlStrings();
    platform::ScriptedMessageBox boxes;
    FEM_Thermal problem(CTaggedString(example.string()), FORMAT_MEF);
    ASSERT_NO_FATAL_FAILURE(SolveWithCore(problem));

    TempFolder folder;
    const VindorRun run = RunVindor(folder, solvertest::ReadFile(example));
    ASSERT_EQ(run.exitCode, 0);
    const auto temperatures = ByNode(Table(run.listing, "TEMPERATURAS", 2));
    ASSERT_EQ(static_cast<int>(temperatures.size()), problem.nNodes);
    double scale = 1.0;
    for (int n = 1; n <= problem.nNodes; ++n) {
        scale = std::max(scale, std::fabs(problem.vU(n)));
    }
    for (int n = 1; n <= problem.nNodes; ++n) {
        EXPECT_NEAR(temperatures.at(n)[0], problem.vU(n), 2e-6 * scale) << "node " << n;
    }
    EXPECT_TRUE(boxes.asked().empty());
}

// The viewer reads the solver's fixed-column files and the core's export of the same problem with one
// grammar: both describe the same mesh (coordinates to the three decimals that both write) and the
// same temperatures (to the five significant digits of the solver's E12.5), with one nodal
// temperature block and one two-component smoothed-flux block. The smoothed values themselves are
// not compared: the core averages element values at the nodes, the solver projects them.
TEST_P(CoreAgreementTest, MeshAndResultsFilesFollowTheViewersGrammarLikeTheCores) {
    const std::filesystem::path example = std::filesystem::path(QUORL_EXAMPLES) / GetParam();
    resources::InstallQuorlStrings();
    platform::ScriptedMessageBox boxes;
    FEM_Thermal problem(CTaggedString(example.string()), FORMAT_MEF);
    ASSERT_NO_FATAL_FAILURE(SolveWithCore(problem));
    TempFolder folder;
    ASSERT_TRUE(problem.Export(CTaggedString((folder / "nucleo.dat").string()), 0));
    const VindorRun run = RunVindor(folder, solvertest::ReadFile(example));
    ASSERT_EQ(run.exitCode, 0);

    const solvertest::MeshFile core = solvertest::ReadMesh(ReadLines(folder / "nucleo.dat"));
    const solvertest::MeshFile solver = solvertest::ReadMesh(ReadLines(folder / "caso.dat"));
    ASSERT_TRUE(core.ok) << core.error;
    ASSERT_TRUE(solver.ok) << solver.error;
    EXPECT_EQ(solver.elements, problem.nElements);
    EXPECT_EQ(solver.points, problem.nNodes);
    EXPECT_EQ(solver.elements, core.elements);
    EXPECT_EQ(solver.points, core.points);
    EXPECT_EQ(solver.nodesPerElement, core.nodesPerElement);
    EXPECT_EQ(solver.elementNodes, core.elementNodes);
    EXPECT_EQ(solver.materials, core.materials);
    ASSERT_EQ(solver.coordinates.size(), core.coordinates.size());
    for (std::size_t p = 0; p < core.coordinates.size(); ++p) {
        // A tie at the third decimal may round either way in the two writers.
        EXPECT_NEAR(solver.coordinates[p].first, core.coordinates[p].first, 1.001e-3) << "point " << p + 1;
        EXPECT_NEAR(solver.coordinates[p].second, core.coordinates[p].second, 1.001e-3) << "point " << p + 1;
    }

    const auto coreResults =
        solvertest::ReadResults(ReadLines(folder / "nucleo.res"), problem.nNodes, problem.nElements);
    const auto solverResults =
        solvertest::ReadResults(ReadLines(folder / "caso.res"), problem.nNodes, problem.nElements);
    ASSERT_TRUE(coreResults.ok) << coreResults.error;
    ASSERT_TRUE(solverResults.ok) << solverResults.error;
    EXPECT_EQ(coreResults.gaussBlocks, 1);
    EXPECT_EQ(solverResults.gaussBlocks, 0);
    ASSERT_EQ(coreResults.blocks.size(), 2u);
    ASSERT_EQ(solverResults.blocks.size(), 2u);
    for (std::size_t b = 0; b < 2; ++b) {
        const solvertest::ResultBlock& c = coreResults.blocks[b];
        const solvertest::ResultBlock& v = solverResults.blocks[b];
        EXPECT_EQ(v.analysis, c.analysis);
        EXPECT_EQ(v.dataType, c.dataType);
        EXPECT_EQ(v.location, c.location);
        EXPECT_EQ(v.namesFlag, c.namesFlag);
        EXPECT_EQ(v.values.size(), c.values.size());
    }
    EXPECT_EQ(solverResults.blocks[0].dataType, 1);
    EXPECT_EQ(solverResults.blocks[1].dataType, 2);
    double scale = 1.0;
    for (const auto& [node, values] : coreResults.blocks[0].values) {
        scale = std::max(scale, std::fabs(values[0]));
    }
    for (const auto& [node, values] : coreResults.blocks[0].values) {
        EXPECT_NEAR(solverResults.blocks[0].values.at(node)[0], values[0], 2e-5 * scale) << "node " << node;
    }
}

// placa with the prescribed temperatures T1 = 20.12345 and T4 = 20.54321, whose last two decimals lie
// in the last two columns of their 12-column field. By hand, from the free rows of placa's system
// (see PlacaRun), 1.5 T2 - 0.75 T3 = 0.75 T1 and -0.75 T2 + 1.5 T3 = 5 + 0.75 T4, so
//   T2 = 2/3 T1 + 1/3 T4 + 20/9 = 22.4855922,   T3 = 1/3 T1 + 2/3 T4 + 40/9 = 24.8477344.
// Read from the first ten columns only, the values would be 20.123 and 20.543, and T2 22.4851.
TEST(SteadySolver, PrescribedTemperaturesAreReadToTheirLastColumn) {
    std::string deck = solvertest::PlacaDeck();
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"    1   1    20.00000", "    1   1    20.12345"},
          {"    4   1    20.00000", "    4   1    20.54321"}}) {
        const std::size_t at = deck.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        deck.replace(at, from.size(), to);
    }
    const double t1 = 20.12345, t4 = 20.54321;
    const double expected[5] = {0, t1, 2.0 / 3 * t1 + t4 / 3 + 20.0 / 9, t1 / 3 + 2.0 / 3 * t4 + 40.0 / 9,
                                t4};
    const double tolerance = 2e-6 * expected[3];  // single precision, relative to the largest temperature

    // The program: its listing prints six significant digits (E14.6), half a unit of the last 5e-5.
    TempFolder folder;
    const VindorRun run = RunVindor(folder, deck);
    ASSERT_EQ(run.exitCode, 0);
    const auto listed = ByNode(Table(run.listing, "TEMPERATURAS", 2));
    ASSERT_EQ(listed.size(), 4u);

    resources::InstallQuorlStrings();
    platform::ScriptedMessageBox boxes;
    FEM_Thermal problem(CTaggedString((folder / "caso.tkq").string()), FORMAT_MEF);
    ASSERT_NO_FATAL_FAILURE(SolveWithCore(problem));

    // The same run in this process, for the solver's temperatures at full single precision.
    {
        solvertest::ScopedCurrentFolder inFolder(folder.Path());
        ASSERT_TRUE(vindor::VindorMain()) << vindor::VindorStopText();
    }
    for (int n = 1; n <= 4; ++n) {
        EXPECT_NEAR(problem.vU(n), expected[n], 1e-9) << "core, node " << n;
        EXPECT_NEAR(listed.at(n)[0], expected[n], 5.01e-5) << "listing, node " << n;
        EXPECT_NEAR(vindor::S.TEMPE(n), expected[n], tolerance) << "vindor, node " << n;
        EXPECT_NEAR(vindor::S.TEMPE(n), problem.vU(n), tolerance) << "node " << n;
    }
}

// ---- values the computation cannot carry, elements too flat: refused by both programs --------------

// A change to placa, with what each program says: the core's string-table text (at reading or at the
// solution) and the solver's listing line. Neither writes results, so no file holds NAN or INF.
struct RefusedByBoth {
    const char* name;
    const char* from;
    const char* to;
    unsigned coreText;
    const char* solverMessage;
};

const RefusedByBoth kRefusedByBoth[] = {
    {"ConductivityNearTheDoubleLimit", "    1            1.5            1.5",
     "    1         1e+307            1.5", 157, "MAYOR QUE EL LIMITE"},
    {"PrescribedTemperatureNearTheDoubleLimit", "    1   1    20.00000", "    1   1       1e308", 157,
     "MAYOR QUE EL LIMITE"},
    {"PointFluxNearTheDoubleLimit", "    3         5", "    3     1e308", 157, "MAYOR QUE EL LIMITE"},
    // A conductivity that is not positive: no material conducts against the gradient, nor not at all.
    {"ConductivityZero", "    1            1.5            1.5", "    1              0            1.5", 829,
     "LA CONDUCTIVIDAD TERMICA DEBE SER MAYOR QUE CERO"},
    {"ConductivityYNegative", "    1            1.5            1.5", "    1            1.5             -2",
     829, "LA CONDUCTIVIDAD TERMICA DEBE SER MAYOR QUE CERO"},
    // Node 3 moved to (0.5, 1e-30): element 1 (nodes 1 2 3) lies flat on its side 1-2.
    {"TriangleFlatTo1e-30", "    3   1.00000   1.00000", "    3   0.50000   1.0E-30", 154,
     "PROGRAMA DETENIDO EN SUBRUTINA JACOBM"},
};

class RefusedByBothTest : public ::testing::TestWithParam<RefusedByBoth> {};

TEST_P(RefusedByBothTest, CoreAndSolverRefuseWithAMessage) {
    const RefusedByBoth& c = GetParam();
    std::string deck = solvertest::PlacaDeck();
    const std::size_t at = deck.find(c.from);
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, std::string(c.from).size(), c.to);

    TempFolder folder;
    const VindorRun run = RunVindor(folder, deck);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(HasLine(run.listing, c.solverMessage)) << testing::PrintToString(run.listing);
    EXPECT_FALSE(std::filesystem::exists(folder / "caso.res"));
    EXPECT_FALSE(std::filesystem::exists(folder / "caso.dat"));

    resources::InstallQuorlStrings();
    platform::ScriptedMessageBox boxes;
    FEM_Thermal problem(CTaggedString((folder / "caso.tkq").string()), FORMAT_MEF);
    CSteadySystem system;
    const bool solved = problem.nError == 0 && SolveSteady(problem, system);
    EXPECT_FALSE(solved);
    const std::string expected = platform::LoadString(c.coreText);
    const std::string said = problem.nError != 0 ? problem.GetErrorText().Text()
                                                 : (boxes.asked().empty() ? "" : boxes.asked().back().text);
    EXPECT_EQ(said.rfind(expected, 0), 0u) << said;
    EXPECT_FALSE(problem.Export(CTaggedString((folder / "nucleo.dat").string()), 0));
    EXPECT_FALSE(std::filesystem::exists(folder / "nucleo.res"));
}

INSTANTIATE_TEST_SUITE_P(SteadySolver, RefusedByBothTest, ::testing::ValuesIn(kRefusedByBoth),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// ---- damaged structure: refused by both programs, naming the line ---------------------------------

// placa's lines 13-15 are the convection head "    0   2", the load title and the flags "    1    0    0".
// Read as they stand, each damaged file would skip the loads (T = 20 at every node); each is refused,
// by the core with its text and the file's line, by the solver with the record in the listing.
struct DamagedPlaca {
    const char* name;
    const char* from;
    const char* to;
    int coreLine;    // the line the core names
    int solverLine;  // the record the solver names
};

const DamagedPlaca kDamagedPlacas[] = {
    {"BlankLineAfterTheConvectionSection", "    0   2\n", "    0   2\n\n", 14, 14},
    {"LoadTitleTwice", "PARAMETROS DEL ESTADO DE CARGAS\n",
     "PARAMETROS DEL ESTADO DE CARGAS\nPARAMETROS DEL ESTADO DE CARGAS\n", 15, 15},
    // The core finds numbers where the title should be; the solver, reading the title as text, takes
    // that line as the title and finds the next one short of flags.
    {"LoadTitleMissing", "PARAMETROS DEL ESTADO DE CARGAS\n", "", 14, 15},
    {"FlagLineCutShort", "    1    0    0\n", "    1    0\n", 15, 15},
    {"ConvectionHeadThreeTimes", "    0   2\n", "    0   2\n    0   2\n    0   2\n", 14, 15},
};

class DamagedPlacaTest : public ::testing::TestWithParam<DamagedPlaca> {};

TEST_P(DamagedPlacaTest, CoreAndSolverRefuseNamingTheLine) {
    const DamagedPlaca& c = GetParam();
    std::string deck = solvertest::PlacaDeck();
    const std::size_t at = deck.find(c.from);
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, std::string(c.from).size(), c.to);

    TempFolder folder;
    const VindorRun run = RunVindor(folder, deck);
    EXPECT_EQ(run.exitCode, 1);
    char record[16];
    std::snprintf(record, sizeof record, "REGISTRO%6d", c.solverLine);
    EXPECT_TRUE(HasLine(run.listing, record)) << record << testing::PrintToString(run.listing);
    EXPECT_FALSE(HasLine(run.listing, "TEMPERATURAS"));

    resources::InstallQuorlStrings();
    platform::ScriptedMessageBox boxes;
    FEM_Thermal problem(CTaggedString((folder / "caso.tkq").string()), FORMAT_MEF);
    ASSERT_NE(problem.nError, 0);
    const std::string text = problem.GetErrorText().Text();
    EXPECT_EQ(text.rfind(platform::LoadString(158), 0), 0u) << text;
    EXPECT_NE(text.find(platform::LoadString(159) + std::to_string(c.coreLine)), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(SteadySolver, DamagedPlacaTest, ::testing::ValuesIn(kDamagedPlacas),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(SteadySolver, CoreAgreementTest,
                         ::testing::Values("tri3_temperaturas.tkq", "tri6_generacion.tkq", "qu4_flujos.tkq",
                                           "qu8_flujo_lateral.tkq", "qu9_conveccion.tkq"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             return name.substr(0, name.find('_'));
                         });

}  // namespace
