// Transient runs of the batch solver, in-process in a temporary current folder: the alpha method on
// one 4-node square against temperatures worked out outside the program, the lumped explicit scheme
// converging to the exact steady state, the progress hook, and the stops of the time stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "solver/Vindor.h"
#include "solver/VindorCommon.h"
#include "solver/VindorRoutines.h"
#include "solver/tests/ResultsGrammar.h"
#include "solver/tests/TestFolder.h"

namespace {

using namespace vindor;
using solvertest::ReadLines;
using solvertest::WriteFile;

std::string Right(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

struct TimeData {
    int ntran = 1;
    std::string alpha = "1.0";
    std::string capacity = "1";
    std::string deltat = "0.1";
    int steps = 3;
    std::string initial = "0.0";  // uniform initial temperature
};

// One 4-node square on the unit square, k = 1.5, its left edge (nodes 1 and 4) held at 10.
std::string SquareDeck(const TimeData& t) {
    return "    1\n"
           "Transitorio QU4\n"
           "    4    1    2" +
           Right(std::to_string(t.ntran), 5) +
           "    4    1    2    2    1\n"
           "    1    1    1    2    3    4\n"
           "    1   0.00000   0.00000\n"
           "    2   1.00000   0.00000\n"
           "    3   1.00000   1.00000\n"
           "    4   0.00000   1.00000\n"
           "    1   1    10.00000\n"
           "    4   1    10.00000\n"
           "    1            1.5            1.5              0              0" +
           Right(t.capacity, 15) + "                Acero\n" + Right(std::to_string(t.steps), 5) +
           Right(t.deltat, 15) + Right(t.alpha, 15) + "\n" + "    4" + Right(t.initial, 15) +
           "\n"
           "    0   2\n"
           "PARAMETROS DEL ESTADO DE CARGAS\n"
           "    0    0    0\n"
           "QU4fv\n";
}

// A bar of four unit squares along x (nodes 1-5 at y = 0, 6-10 at y = 1), both ends held at 0.0,
// conductivity 1, generation 2, capacity 1, started at 0.0.
std::string BarDeck(int ntran, int steps, const std::string& deltat) {
    std::string deck =
        "    1\nBarra\n   10    4    4" + Right(std::to_string(ntran), 5) + "    4    1    2    2    0\n";
    for (int e = 1; e <= 4; ++e) {
        deck += Right(std::to_string(e), 5) + "    1" + Right(std::to_string(e), 5) +
                Right(std::to_string(e + 1), 5) + Right(std::to_string(e + 6), 5) +
                Right(std::to_string(e + 5), 5) + "\n";
    }
    for (int n = 1; n <= 10; ++n) {
        deck += Right(std::to_string(n), 5) + Right(std::to_string((n - 1) % 5) + ".00000", 10) +
                (n <= 5 ? "   0.00000" : "   1.00000") + "\n";
    }
    for (int n : {1, 5, 6, 10}) {
        deck += Right(std::to_string(n), 5) + "   1     0.00000\n";
    }
    deck += "    1              1              1              0              2              1\n" +
            Right(std::to_string(steps), 5) + Right(deltat, 15) + "            0.0\n" +
            "   10            0.0\n"
            "    0   2\n"
            "PARAMETROS DEL ESTADO DE CARGAS\n"
            "    0    1    0\n"
            "BARRAfv\n";
    return deck;
}

// What the progress hook saw: the step number and the previous temperature of node 2.
std::vector<std::pair<int, float>> hookCalls;
void RecordHook(const std::int16_t* step) { hookCalls.emplace_back(*step, S.TOLD(2)); }

class TransientRun : public testing::Test {
protected:
    void SetUp() override {
        hookCalls.clear();
        SolverProgressStep = RecordHook;
    }
    void TearDown() override { SolverProgressStep = nullptr; }

    bool Run(const std::string& deck) {
        WriteFile(folder_ / "caso.tkq", deck);
        WriteFile(folder_ / "Vindor.tmp", solvertest::NameFile("caso.tkq"));
        return VindorMain();
    }
    std::vector<std::string> Listing() const { return ReadLines(folder_ / "caso.out"); }
    bool ListingHas(const std::string& text) const {
        auto lines = Listing();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    solvertest::ResultsFile Results(int points) const {
        return solvertest::ReadResults(ReadLines(folder_ / "caso.res"), points);
    }

    solvertest::TempFolder folder_;
    solvertest::ScopedCurrentFolder inFolder_{folder_.Path()};
};

struct SquareCase {
    const char* name;
    TimeData time;
    double node2[3];  // temperature of node 2 after steps 1, 2, 3
};

// Expected values: the 2 x 2 free system of nodes 2 and 3 stepped in exact rational arithmetic outside
// the program, with K = 1.5 [2/3 on the diagonal, -1/6 adjacent, -1/3 opposite] and the consistent
// C / DELTAT = (10/36) [4 2 1 2 ...]. The lumped explicit rows follow by hand: the lumped capacity rate
// of a node is 0.25 / 0.1 = 2.5, so step 1 keeps 0, step 2 gives (0.25 + 0.5) x 10 / 2.5 = 3 and step 3
// gives (2.5 x 3 + 5.25) / 2.5 = 5.1. With alpha other than 0 nothing is lumped, and a uniform
// initial field equal to the prescribed one stays as it is.
void PrintTo(const SquareCase& c, std::ostream* os) { *os << c.name; }

const SquareCase kSquareCases[] = {
    {"Implicit", {1, "1.0"}, {-0.344828, 2.865636, 5.079749}},
    {"Trapezoidal", {1, "0.5"}, {-2.244898, 2.253228, 5.098981}},
    {"TrapezoidalRowSumsNotLumped", {2, "0.5"}, {-2.244898, 2.253228, 5.098981}},
    {"TrapezoidalScalingNotLumped", {3, "0.5"}, {-2.244898, 2.253228, 5.098981}},
    {"ExplicitRowSums", {2, "0.0"}, {0.0, 3.0, 5.1}},
    {"ExplicitDiagonalScaling", {3, "0.0"}, {0.0, 3.0, 5.1}},
    {"ImplicitUniformField", {1, "1.0", "1", "0.1", 3, "10.0"}, {10.0, 10.0, 10.0}},
};

class SquareTest : public TransientRun, public testing::WithParamInterface<SquareCase> {};

TEST_P(SquareTest, StepsTheAlphaMethod) {
    const SquareCase& c = GetParam();
    ASSERT_TRUE(Run(SquareDeck(c.time))) << VindorStopText();

    // The hook runs once per step, before the step: it sees the previous step's temperatures.
    ASSERT_EQ(hookCalls.size(), 3u);
    for (int step = 1; step <= 3; ++step) {
        EXPECT_EQ(hookCalls[step - 1].first, step);
        const double previous = step == 1 ? (c.time.initial == "0.0" ? 0.0 : 10.0) : c.node2[step - 2];
        EXPECT_NEAR(hookCalls[step - 1].second, previous, 2e-5) << "step " << step;
    }
    EXPECT_NEAR(S.TEMPE(2), c.node2[2], 2e-5);

    // One temperature and one smoothed-flux block per step, in step order.
    solvertest::ResultsFile results = Results(4);
    ASSERT_TRUE(results.ok) << results.error;
    ASSERT_EQ(results.blocks.size(), 6u);
    for (int step = 1; step <= 3; ++step) {
        const solvertest::ResultBlock& temperature = results.blocks[2 * (step - 1)];
        const solvertest::ResultBlock& flux = results.blocks[2 * (step - 1) + 1];
        EXPECT_EQ(temperature.name, "TEMPERATURA    ");
        EXPECT_EQ(flux.name, "FLUJO SUAVIZADO");
        EXPECT_EQ(temperature.step, step);
        EXPECT_EQ(flux.step, step);
        EXPECT_EQ(temperature.dataType, 1);
        EXPECT_EQ(flux.dataType, 2);
        const double expected = c.node2[step - 1];
        // E12.5 keeps five significant digits.
        const double tolerance = 6e-5 * std::max(1.0, std::fabs(expected));
        EXPECT_NEAR(temperature.values.at(1)[0], 10.0, 1e-9);
        EXPECT_NEAR(temperature.values.at(4)[0], 10.0, 1e-9);
        EXPECT_NEAR(temperature.values.at(2)[0], expected, tolerance) << "step " << step;
        // The square is symmetric about y = 0.5.
        EXPECT_EQ(temperature.values.at(3)[0], temperature.values.at(2)[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(Transient, SquareTest, testing::ValuesIn(kSquareCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransientRun, UniformFieldHasNoFlux) {
    TimeData t;
    t.initial = "10.0";
    ASSERT_TRUE(Run(SquareDeck(t))) << VindorStopText();
    solvertest::ResultsFile results = Results(4);
    ASSERT_TRUE(results.ok) << results.error;
    ASSERT_EQ(results.blocks.size(), 6u);
    // Zero up to the rounding of 32-bit temperatures near 10.
    for (const auto& [node, values] : results.blocks[5].values) {
        EXPECT_NEAR(values[0], 0.0, 1e-4) << "node " << node;
        EXPECT_NEAR(values[1], 0.0, 1e-4) << "node " << node;
    }
}

// The lumped explicit scheme must converge to the solution of K T = F, which for this bar (uniform in
// y, no flux on the long sides) is nodally exact for bilinear elements: the closed form of
// k T'' + Q = 0 with T(0) = T(4) = 0, T(x) = Q x (4 - x) / (2 k) = x (4 - x). A scheme with the
// consistent capacity on the right-hand side would settle on (K + M_lumped - C) T = F instead.
// A time step of 0.3 is stable (the explicit limit 2 / lambda_max of M^-1 K is about 0.53 for this
// mesh, by power iteration outside the program) and 80 steps bring
// the slowest mode below 1e-5.
class BarTest : public TransientRun, public testing::WithParamInterface<int> {};

TEST_P(BarTest, ExplicitLumpedRunReachesTheExactSteadyState) {
    ASSERT_TRUE(Run(BarDeck(GetParam(), 80, "0.3"))) << VindorStopText();
    EXPECT_EQ(hookCalls.size(), 80u);
    solvertest::ResultsFile results = Results(10);
    ASSERT_TRUE(results.ok) << results.error;
    ASSERT_EQ(results.blocks.size(), 160u);
    const solvertest::ResultBlock& last = results.blocks[158];
    EXPECT_EQ(last.step, 80);
    for (int n = 1; n <= 10; ++n) {
        const double x = (n - 1) % 5;
        EXPECT_NEAR(last.values.at(n)[0], x * (4.0 - x), 1e-4) << "node " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Transient, BarTest, testing::Values(2, 3),
                         [](const auto& info) { return "Ntran" + std::to_string(info.param); });

// One 8-node square on the unit square, node 1 held at 10, capacity 1, started uniformly at 10,
// two explicit steps of 0.1 with diagonal scaling.
std::string SerendipityDeck() {
    return "    1\n"
           "Serendipita\n"
           "    8    1    1    3    8    1    3    2    0\n"
           "    1    1    1    2    3    4    5    6    7    8\n"
           "    1   0.00000   0.00000\n"
           "    2   0.50000   0.00000\n"
           "    3   1.00000   0.00000\n"
           "    4   1.00000   0.50000\n"
           "    5   1.00000   1.00000\n"
           "    6   0.50000   1.00000\n"
           "    7   0.00000   1.00000\n"
           "    8   0.00000   0.50000\n"
           "    1   1    10.00000\n"
           "    1              1              1              0              0              1\n"
           "    2        0.10000            0.0\n"
           "    8           10.0\n"
           "    0   2\n"
           "PARAMETROS DEL ESTADO DE CARGAS\n"
           "    0    0    0\n"
           "QU8fv\n";
}

// The consistent capacity rates of the 8-node square, integrated outside the program with a 5 x 5
// Gauss rule, have the diagonal 1/3 at the corners and 16/9 at the mid-sides (trace 76/9), while the
// total capacity rate is 1 / 0.1 = 10. Scaling the diagonal to that total gives 30/76 and 160/76
// with the factor 90/76 (row sums would give negative corners, -5/6). The same lumped matrix on both
// sides keeps a uniform field uniform; the consistent one on the right would not (its corner row sums
// differ from the lumped corner entries).
TEST_F(TransientRun, DiagonalScalingKeepsTheTotalCapacity) {
    ASSERT_TRUE(Run(SerendipityDeck())) << VindorStopText();
    float sum = 0.0f;
    for (int i = 1; i <= 8; ++i) {
        EXPECT_NEAR(S.ASTIF(i, i), i % 2 == 1 ? 30.0 / 76.0 : 160.0 / 76.0, 1e-5) << "node " << i;
        for (int j = 1; j <= 8; ++j) {
            if (j != i) {
                EXPECT_EQ(S.ASTIF(i, j), 0.0f) << i << ", " << j;
            }
        }
        sum += S.ASTIF(i, i);
        EXPECT_NEAR(S.TEMPE(i), 10.0, 1e-4) << "node " << i;
    }
    EXPECT_NEAR(sum, 10.0, 1e-5);
    EXPECT_NEAR(S.TOTMAS, 90.0 / 76.0, 1e-6);
}

// Tables the memory cannot hold stop the run with a listing message that says which and how much,
// as a refused deck does (the work files go). The bar's deck tables take some 880 bytes and its
// global tables some 1040 (10 equations with a half band of 6, 13 cells a row, its equation vectors
// and smoothed-flux positions); the memory the test allows falls short of one or the other.
TEST_F(TransientRun, TablesBeyondTheMemoryStopTheRun) {
    struct Case {
        double memory;
        const char* listing;
    };
    const Case cases[] = {
        {500.0, " ERROR: NO HAY MEMORIA SUFICIENTE PARA LAS TABLAS DE NODOS, ELEMENTOS Y MATERIALES"},
        {1000.0,
         " ERROR: NO HAY MEMORIA SUFICIENTE PARA LA MATRIZ GLOBAL (10 ECUACIONES, SEMIANCHO DE BANDA 6)"},
    };
    for (const Case& c : cases) {
        SetMemoryForTest(c.memory);
        const bool ran = Run(BarDeck(2, 3, "0.3"));
        SetMemoryForTest(0.0);
        EXPECT_FALSE(ran) << c.memory;
        EXPECT_TRUE(ListingHas(c.listing)) << c.memory;
        EXPECT_TRUE(ListingHas(" SE NECESITAN           1 MB")) << c.memory;
        EXPECT_NE(VindorStopText().find(std::string(c.listing).substr(1)), std::string::npos)
            << VindorStopText();
        EXPECT_FALSE(std::filesystem::exists("TEMP1.TMP"));
    }
    // With the memory there, the same deck runs.
    EXPECT_TRUE(Run(BarDeck(2, 3, "0.3"))) << VindorStopText();
}

struct StopCase {
    const char* name;
    TimeData time;
    const char* listing;  // the stop's text in the listing
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

const StopCase kStopCases[] = {
    // No capacity: the diagonal scaling has no trace to scale by.
    {"ZeroTrace", {3, "0.0", "0"}, "PROGRAMA DETENIDO EN SUBRUTINA CONCEN"},
    // No capacity with row sums: the lumped matrix has a zero free pivot.
    {"ZeroRowSums", {2, "0.0", "0"}, "PIVOTE INCORRECTO="},
    {"ZeroTimeIncrement", {1, "1.0", "1", "0.0"}, "EL INCREMENTO DE TIEMPO"},
};

class StopTest : public TransientRun, public testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, EndsWithAListingMessage) {
    EXPECT_FALSE(Run(SquareDeck(GetParam().time)));
    EXPECT_TRUE(ListingHas(GetParam().listing)) << VindorStopText();
    EXPECT_FALSE(VindorStopText().empty());
}

INSTANTIATE_TEST_SUITE_P(Transient, StopTest, testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
