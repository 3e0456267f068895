// Transient slabs far beyond the 200 nodes the solver once held, against values worked out in the test
// by other means. A plate of unit QU4 elements, nx long and ny high, insulated on top and bottom, its
// ends held at Ta = 100 (x = 0) and Tb = 0 (x = L = nx), starts from
//   T0(x) = Ta + (Tb - Ta) x / L + A sin(m pi x / L),   A = 50,
// written node by node in the deck. Nothing depends on y, so the plate's solution is that of a bar:
//   - the one-dimensional linear finite-element solution of the same alpha method,
//       (C / dt + alpha K) T_n+1 = (C / dt - (1 - alpha) K) T_n,
//     with K = k / h [1 -1; -1 1] and C = rho c h / 6 [2 1; 1 2] per element (lumped: rho c h / 2 at
//     each node), stepped here in double precision from the deck's own initial values: the plate's
//     QU4 matrices act on a field uniform in y as these do, row by row scaled by the row's share of
//     the height, so both give the same temperatures at every node of a column, up to the 32-bit
//     rounding of the solver's arithmetic;
//   - the exact solution of the heat equation with these data (k = rho c = 1: diffusivity 1),
//       T(x, t) = Ta + (Tb - Ta) x / L + A sin(m pi x / L) exp(-m^2 pi^2 t / L^2),
//     from which the finite-element solution departs by its discretisation error, bounded here for
//     each case from the method's truncation error (see kSlabCases).
// The mode m is chosen so that a step's change shows well above the 32-bit spacing of temperatures
// of 100: with m = 1 on the 400-element bar the second differences of T are 3e-3, some 400 units of
// that spacing, and the rounding of every product changes the mode's decay by a percent.
// A run to steady state (the implicit scheme with huge steps) must give the steady temperatures that
// the core's own solver finds for the same deck read as a steady problem.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "core/Assembly.h"
#include "core/tests/OpenProblem.h"
#include "solver/Vindor.h"
#include "solver/VindorCommon.h"
#include "solver/tests/TestFolder.h"

namespace {

using namespace vindor;
constexpr double kPi = std::numbers::pi;
constexpr double kTa = 100.0, kTb = 0.0, kAmplitude = 50.0;

struct Plate {
    int nx, ny;
    int mode;  // m
    // Nodes column by column, y fastest: the half band is ny + 2.
    int Node(int i, int j) const { return i * (ny + 1) + j + 1; }
    int Nodes() const { return (nx + 1) * (ny + 1); }
    int Elements() const { return nx * ny; }
};

std::string Format(const char* layout, auto... values) {
    char line[160];
    std::snprintf(line, sizeof line, layout, values...);
    return line;
}

double InitialTemperature(double x, double length, int mode) {
    return kTa + (kTb - kTa) * x / length + kAmplitude * std::sin(mode * kPi * x / length);
}

// The deck of the plate: ntran 0 (steady, the two time lines left out) or 1 to 3; generation q.
std::string PlateDeck(const Plate& p, int ntran, const std::string& alpha, const std::string& deltat,
                      int steps, double q = 0.0) {
    std::string deck = "    1\nPlaca larga\n" + Format("%5d%5d%5d%5d    4    1    2    2    0\n", p.Nodes(),
                                                       p.Elements(), 2 * (p.ny + 1), ntran);
    int e = 0;
    for (int i = 0; i < p.nx; ++i) {
        for (int j = 0; j < p.ny; ++j) {
            deck += Format("%5d    1%5d%5d%5d%5d\n", ++e, p.Node(i, j), p.Node(i + 1, j),
                           p.Node(i + 1, j + 1), p.Node(i, j + 1));
        }
    }
    for (int i = 0; i <= p.nx; ++i) {
        for (int j = 0; j <= p.ny; ++j) {
            deck += Format("%5d%10.5f%10.5f\n", p.Node(i, j), static_cast<double>(i), static_cast<double>(j));
        }
    }
    for (int i : {0, p.nx}) {
        for (int j = 0; j <= p.ny; ++j) {
            deck += Format("%5d   1%12.5f\n", p.Node(i, j), i == 0 ? kTa : kTb);
        }
    }
    deck += Format("    1              1              1              0%15.5f              1\n", q);
    if (ntran > 0) {
        deck += Format("%5d%15s%15s\n%5d%15s\n", steps, deltat.c_str(), alpha.c_str(), p.Nodes(), "0.0");
        for (int i = 0; i <= p.nx; ++i) {
            for (int j = 0; j <= p.ny; ++j) {
                deck += Format("%5d%15.7E\n", p.Node(i, j), InitialTemperature(i, p.nx, p.mode));
            }
        }
    }
    deck += "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n";
    deck += q != 0.0 ? "    0    1    0\n" : "    0    0    0\n";
    deck += "PLACAfv\n";
    return deck;
}

// The one-dimensional finite-element solution on nodes 0..nx (h = 1, k = rho c = 1), every step of it.
std::vector<std::vector<double>> BarSolution(int nx, int mode, double alpha, double dt, int steps,
                                             bool lumped) {
    const int n = nx + 1;
    std::vector<double> T(n);
    for (int i = 0; i < n; ++i) {
        // The deck's value, as the solver reads it.
        T[i] = static_cast<float>(std::stod(Format("%15.7E", InitialTemperature(i, nx, mode))));
    }
    // C / dt and K as tridiagonal rows: diagonal, off-diagonal (the same both sides).
    auto cDiag = [&](int i) { return (i == 0 || i == nx ? 1.0 : 2.0) * (lumped ? 0.5 : 2.0 / 6.0) / dt; };
    const double cOff = lumped ? 0.0 : 1.0 / 6.0 / dt;
    auto kDiag = [&](int i) { return i == 0 || i == nx ? 1.0 : 2.0; };
    const double kOff = -1.0;
    std::vector<std::vector<double>> history{T};
    for (int s = 0; s < steps; ++s) {
        std::vector<double> rhs(n), diag(n), off(n);
        for (int i = 0; i < n; ++i) {
            double r = (cDiag(i) - (1 - alpha) * kDiag(i)) * T[i];
            if (i > 0)
                r += (cOff - (1 - alpha) * kOff) * T[i - 1];
            if (i < nx)
                r += (cOff - (1 - alpha) * kOff) * T[i + 1];
            rhs[i] = r;
            diag[i] = cDiag(i) + alpha * kDiag(i);
            off[i] = cOff + alpha * kOff;
        }
        // Interior unknowns 1..nx-1 with the end values moved right; Thomas' algorithm.
        std::vector<double> next(n);
        next[0] = kTa;
        next[nx] = kTb;
        rhs[1] -= off[1] * kTa;
        rhs[nx - 1] -= off[nx - 1] * kTb;
        std::vector<double> c(n), d(n);
        for (int i = 1; i < nx; ++i) {
            const double below = i > 1 ? off[i] : 0.0;
            const double m = diag[i] - below * (i > 1 ? c[i - 1] : 0.0);
            c[i] = off[i] / m;
            d[i] = (rhs[i] - below * (i > 1 ? d[i - 1] : 0.0)) / m;
        }
        for (int i = nx - 1; i >= 1; --i) {
            next[i] = d[i] - (i < nx - 1 ? c[i] * next[i + 1] : 0.0);
        }
        T = next;
        history.push_back(T);
    }
    return history;
}

double ExactTemperature(double x, double t, double length, int mode) {
    const double rate = mode * mode * kPi * kPi / (length * length);
    return kTa + (kTb - kTa) * x / length +
           kAmplitude * std::sin(mode * kPi * x / length) * std::exp(-rate * t);
}

// The temperatures at the start of every step, as the progress hook sees them.
std::vector<std::vector<float>> stepStarts;
void RecordStepStart(const std::int16_t* /*step*/) { stepStarts.push_back(S.TOLD.v); }

struct SlabCase {
    const char* name;
    Plate plate;
    int ntran;
    const char* alpha;
    const char* deltat;
    int steps;
    // The discretisation error allowed against the exact solution, from the truncation error of the
    // mode (amplitude A, decay rate lambda = m^2 pi^2 / L^2) over the run's steps n:
    //   alpha = 1:    n (lambda dt)^2 / 2 A;  alpha = 2/3:  n (lambda dt)^2 / 6 A;
    //   alpha = 1/2:  n (lambda dt)^3 / 12 A;
    //   each plus the space error (m pi h / L)^2 / 12 lambda t A; explicit: dt = 0.4 within the
    //   stability limit 0.5 and lambda t below 0.03, both errors below 1e-3.
    double exactTolerance;
    // 32-bit rounding: temperatures up to 150 are spaced 1.5e-5 apart, and each step's products and
    // its elimination add some tens of such units on the bar (the departures seen stay below 3e-4),
    // more across the 62 equations of the square's half band (below 1.5e-3). Either lies far below
    // the case's discretisation error and what a wrong term in a matrix would do (a capacity off by
    // 1e-3 moves a step's result by 5e-3).
    double rounding;
};

void PrintTo(const SlabCase& c, std::ostream* os) { *os << c.name; }

const SlabCase kSlabCases[] = {
    // 400 x 2, m = 8: lambda = 3.95e-3, dt = 15, 10 steps (lambda t = 0.59); space error 0.01.
    {"Long400x2Implicit", {400, 2, 8}, 1, "1.0", "15.0", 10, 1.0, 1e-3},
    {"Long400x2Galerkin", {400, 2, 8}, 1, "0.66667", "15.0", 10, 0.35, 1e-3},
    {"Long400x2CrankNicolson", {400, 2, 8}, 1, "0.5", "15.0", 10, 0.03, 1e-3},
    {"Long400x2ExplicitRowSums", {400, 2, 8}, 2, "0.0", "0.4", 10, 0.005, 1e-3},
    {"Long400x2ExplicitDiagonalScaling", {400, 2, 8}, 3, "0.0", "0.4", 10, 0.005, 1e-3},
    // 60 x 60, m = 2: lambda = 1.10e-2, dt = 10, 5 steps (lambda t = 0.55); space error 0.025.
    {"Square60x60CrankNicolson", {60, 60, 2}, 1, "0.5", "10.0", 5, 0.08, 3e-3},
    {"Square60x60ExplicitRowSums", {60, 60, 2}, 2, "0.0", "0.4", 5, 0.005, 3e-3},
};

class SlabTest : public testing::TestWithParam<SlabCase> {
protected:
    void SetUp() override {
        stepStarts.clear();
        SolverProgressStep = RecordStepStart;
    }
    void TearDown() override { SolverProgressStep = nullptr; }

    solvertest::TempFolder folder_;
    solvertest::ScopedCurrentFolder inFolder_{folder_.Path()};
};

TEST_P(SlabTest, AgreesWithTheBarAndTheExactSolution) {
    const SlabCase& c = GetParam();
    const Plate& p = c.plate;
    solvertest::WriteFile(folder_.Path() / "placa.tkq", PlateDeck(p, c.ntran, c.alpha, c.deltat, c.steps));
    solvertest::WriteFile(folder_.Path() / "Vindor.tmp", solvertest::NameFile("placa.tkq"));
    ASSERT_TRUE(VindorMain()) << VindorStopText();
    ASSERT_EQ(static_cast<int>(stepStarts.size()), c.steps);
    stepStarts.push_back(S.TEMPE.v);  // the last step's temperatures

    const double alpha = std::stod(c.alpha), dt = std::stod(c.deltat);
    const std::vector<std::vector<double>> bar =
        BarSolution(p.nx, p.mode, alpha, dt, c.steps, c.ntran > 1 && alpha == 0.0);
    double largestDeparture = 0.0;
    for (int step = 1; step <= c.steps; ++step) {
        const std::vector<float>& T = stepStarts[static_cast<std::size_t>(step)];
        for (int i = 0; i <= p.nx; ++i) {
            for (int j = 0; j <= p.ny; ++j) {
                const double value = T[static_cast<std::size_t>(p.Node(i, j) - 1)];
                ASSERT_NEAR(value, bar[step][i], c.rounding)
                    << "step " << step << ", node (" << i << ", " << j << ")";
                largestDeparture = std::max(largestDeparture,
                                            std::fabs(value - ExactTemperature(i, step * dt, p.nx, p.mode)));
            }
        }
    }
    EXPECT_LE(largestDeparture, c.exactTolerance);
}

INSTANTIATE_TEST_SUITE_P(Slabs, SlabTest, testing::ValuesIn(kSlabCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The plate with heat generation 0.01 run implicitly with steps of 1e6 (the capacity term 1e-6 of the
// conductivity's): after 4 steps it is the steady state, K T = F, to the last bits of a 32-bit real.
// The core solves the same plate read as a steady problem in double precision.
TEST(SlabSteadyState, TransientRunEndsAtTheCoresSteadySolution) {
    const Plate p{40, 6, 1};
    solvertest::TempFolder folder;
    solvertest::ScopedCurrentFolder inFolder(folder.Path());
    solvertest::WriteFile(folder.Path() / "estacionario.tkq", PlateDeck(p, 0, "", "", 0, 0.01));
    auto problem = testprojects::OpenProblem(folder.Path() / "estacionario.tkq");
    ASSERT_TRUE(problem);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));

    solvertest::WriteFile(folder.Path() / "placa.tkq", PlateDeck(p, 1, "1.0", "1000000.0", 4, 0.01));
    solvertest::WriteFile(folder.Path() / "Vindor.tmp", solvertest::NameFile("placa.tkq"));
    ASSERT_TRUE(VindorMain()) << VindorStopText();
    for (int n = 1; n <= p.Nodes(); ++n) {
        // The 32-bit solution of a system of condition (2 nx / pi)^2: see SlabTest's kRounding.
        EXPECT_NEAR(S.TEMPE(n), problem->vU(n), 1e-3) << "node " << n;
    }
    // Generation lifts the middle above the straight line between the ends by q x (L - x) / 2k, which
    // linear elements give exactly at the nodes.
    EXPECT_NEAR(problem->vU(p.Node(20, 3)), 0.5 * (kTa + kTb) + 0.01 * 20 * 20 / 2, 1e-6);
}

}  // namespace
