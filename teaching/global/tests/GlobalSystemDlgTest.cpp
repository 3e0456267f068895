// The global system viewer and the solved-system information on placa, driven through their controls.
//
// placa by hand (see BoundaryCondDlgTest.cpp for K*): after imposition K = [[1, 0, 0, 0],
// [0, 1.5, -0.75, 0], [0, -0.75, 1.5, 0], [0, 0, 0, 1]] and vF = (20, 15, 20, 20); the two free
// equations 1.5 u2 - 0.75 u3 = 15, -0.75 u2 + 1.5 u3 = 20 give u2 = 37.5 / 1.6875 = 200/9 and
// u3 = 41.25 / 1.6875 = 220/9, so u = (20, 200/9, 220/9, 20).
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "SystemTestSupport.h"
#include "core/FemBase.h"
#include "platform/testing/GuiTest.h"
#include "teaching/global/GlobalDialogs.h"
#include "teaching/global/GlobalSystemDlg.h"
#include "teaching/global/SolvedSystemDlg.h"

namespace {

using platform::IDOK;
using systemtest::Centre;
using systemtest::PixelAt;
using D = CGlobalSystemDlg;

constexpr QRgb kGrey = qRgb(127, 127, 127);

class CGlobalSystemDlgTest : public guitest::GuiTest {
protected:
    void Open(int mode, const std::string& name = "placa") {
        document.reset();
        document = std::make_unique<systemtest::OpenDocument>(name, mode);
        ASSERT_TRUE(document->ok);
    }
    CTamberlexDoc& Doc() { return *document->doc; }
    int Run(D& dlg, const std::function<void(D&)>& act) {
        guitest::WhenModal([&](QWidget&) {
            guitest::Settle();
            act(dlg);
            if (dlg.isVisible())
                dlg.EndDialog(IDOK);
        });
        return dlg.DoModal();
    }
    static void Press(D& dlg, int id, int times = 1) {
        for (int k = 0; k < times; ++k) dlg.SendCommand(id);
        guitest::Settle();
    }
    // The value box's text at the cursor (the magnifier toggled on and off again).
    static std::string BoxText(D& dlg) {
        Press(dlg, D::kIdMagnifier);
        const std::vector<std::string> texts = systemtest::PaintedTexts(dlg);
        Press(dlg, D::kIdMagnifier);
        return texts.size() == 1 ? texts.front() : "(" + std::to_string(texts.size()) + " texts)";
    }

    std::unique_ptr<systemtest::OpenDocument> document;
};

TEST_F(CGlobalSystemDlgTest, FillsThePatternOfTheImposedSystem) {
    Open(0);
    D dlg(Doc().GetProblem());
    Run(dlg, [&](D& d) {
        const std::set<std::pair<int, int>> nonZeros = {{1, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {4, 4}};
        const QRgb background = PixelAt(d, {3, 3});
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j)
                EXPECT_EQ(PixelAt(d, Centre(d.Grid().Cell(i, j))),
                          nonZeros.count({i, j}) ? kGrey : background)
                    << i << "," << j;
            EXPECT_EQ(PixelAt(d, Centre(d.Grid().Entry(d.Grid().ColumnAreaU(), i))), kGrey) << i;
            EXPECT_EQ(PixelAt(d, Centre(d.Grid().Entry(d.Grid().ColumnAreaF(), i))), kGrey) << i;
        }
        // M = n: no red anywhere.
        const QImage image = d.SurfaceImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(red, 0);
        EXPECT_EQ(d.GetWindowText(), "Sistema lineal global");
        EXPECT_EQ(d.GetDlgItemText(D::kIdLabel), "Numeración global: 1");
        const QImage shot = guitest::Render(d);
        EXPECT_EQ(shot.size(), QSize(509, 328));
        guitest::SavePng(shot, "CGlobalSystemDlg");
    });
}

// --- Exact zeros -----------------------------------------------------------------------------------------
//
// The imposed K of an example worked out in exact rational arithmetic, from the elements' definitions
// and not from the program's integration: every element of the two examples is an axis-parallel
// rectangle a x b, mapped by x = xc + a/2 xi, y = yc + b/2 eta, so that
//     Ke(i, j) = kx b/a int int Ni,xi Nj,xi + ky a/b int int Ni,eta Nj,eta   over [-1, 1]^2,
// with the serendipity (QU8) or Lagrange (QU9) functions written from each node's own reference point,
// and int_-1^1 t^p dt = 2/(p+1) for even p, 0 for odd p. A convection side of length L with three
// nodes adds h L/30 [4 2 -1; 2 16 2; -1 2 4] (end, middle, end). A prescribed equation's row and column
// are then 0 but for a 1 on the diagonal.

struct Rational {
    long long num = 0, den = 1;
    Rational(long long n = 0, long long d = 1) : num(n), den(d) { Reduce(); }
    void Reduce() {
        if (den < 0) {
            num = -num;
            den = -den;
        }
        const long long g = std::gcd(num < 0 ? -num : num, den);
        if (g > 1) {
            num /= g;
            den /= g;
        }
    }
    Rational operator+(const Rational& o) const { return Rational(num * o.den + o.num * den, den * o.den); }
    Rational operator-(const Rational& o) const { return Rational(num * o.den - o.num * den, den * o.den); }
    Rational operator*(const Rational& o) const { return Rational(num * o.num, den * o.den); }
    Rational operator/(const Rational& o) const { return Rational(num * o.den, den * o.num); }
    bool IsZero() const { return num == 0; }
};

// A decimal of the project file (at most five decimals) as a fraction.
Rational Exact(double value) { return Rational(std::llround(value * 100000.0), 100000); }

// Polynomials in xi and eta: coefficient of xi^p eta^q.
using Poly = std::map<std::pair<int, int>, Rational>;
Poly Mul(const Poly& a, const Poly& b) {
    Poly c;
    for (const auto& [pa, ca] : a)
        for (const auto& [pb, cb] : b) {
            const std::pair<int, int> power{pa.first + pb.first, pa.second + pb.second};
            c[power] = c[power] + ca * cb;
        }
    return c;
}
Poly Derivative(const Poly& a, int variable) {
    Poly d;
    for (const auto& [p, c] : a) {
        const int k = variable == 0 ? p.first : p.second;
        if (k == 0)
            continue;
        const std::pair<int, int> power =
            variable == 0 ? std::pair{k - 1, p.second} : std::pair{p.first, k - 1};
        d[power] = d[power] + c * Rational(k);
    }
    return d;
}
Rational IntegralOverSquare(const Poly& a) {
    Rational sum;
    for (const auto& [p, c] : a)
        if (p.first % 2 == 0 && p.second % 2 == 0)
            sum = sum + c * Rational(2, p.first + 1) * Rational(2, p.second + 1);
    return sum;
}
// 1D factors: 1 + s t, 1 - t^2, and the quadratic Lagrange function of the point s in {-1, 0, 1}.
Poly Linear(int s, int variable) {
    Poly p{{{0, 0}, Rational(1)}};
    p[variable == 0 ? std::pair{1, 0} : std::pair{0, 1}] = Rational(s);
    return p;
}
Poly Bubble(int variable) {
    return Poly{{{0, 0}, Rational(1)}, {variable == 0 ? std::pair{2, 0} : std::pair{0, 2}, Rational(-1)}};
}
Poly Lagrange(int s, int variable) {
    // s = 0: 1 - t^2; s = +-1: t (t + s) / 2.
    if (s == 0)
        return Bubble(variable);
    const std::pair<int, int> t = variable == 0 ? std::pair{1, 0} : std::pair{0, 1};
    const std::pair<int, int> t2 = variable == 0 ? std::pair{2, 0} : std::pair{0, 2};
    return Poly{{t2, Rational(1, 2)}, {t, Rational(s, 2)}};
}
Poly ShapeFunction(int nodes, int si, int sj) {
    if (nodes == 9)
        return Mul(Lagrange(si, 0), Lagrange(sj, 1));
    if (si == 0)
        return Mul(Poly{{{0, 0}, Rational(1, 2)}}, Mul(Bubble(0), Linear(sj, 1)));
    if (sj == 0)
        return Mul(Poly{{{0, 0}, Rational(1, 2)}}, Mul(Linear(si, 0), Bubble(1)));
    Poly last{{{0, 0}, Rational(-1)}, {{1, 0}, Rational(si)}, {{0, 1}, Rational(sj)}};
    return Mul(Poly{{{0, 0}, Rational(1, 4)}}, Mul(Mul(Linear(si, 0), Linear(sj, 1)), last));
}

// The exact imposed K of a problem read by the program (its model data only: nodes, elements,
// materials, convection sides, prescribed nodes).
std::vector<std::vector<Rational>> ExactImposedK(const FEM_Base& problem) {
    const int n = problem.nEquations;
    std::vector<std::vector<Rational>> K(n + 1, std::vector<Rational>(n + 1));
    const auto X = [&](int node) { return Exact(problem.mCoordinates(node, 1)); };
    const auto Y = [&](int node) { return Exact(problem.mCoordinates(node, 2)); };
    for (int e = 1; e <= problem.nElements; ++e) {
        std::vector<int> nodes;
        for (int c = 1; c <= 9 && problem.mConnectivity(e, c) != 0; ++c)
            nodes.push_back(problem.mConnectivity(e, c));
        EXPECT_TRUE(nodes.size() == 8 || nodes.size() == 9);
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (int p : nodes) {
            x0 = std::min(x0, problem.mCoordinates(p, 1));
            x1 = std::max(x1, problem.mCoordinates(p, 1));
            y0 = std::min(y0, problem.mCoordinates(p, 2));
            y1 = std::max(y1, problem.mCoordinates(p, 2));
        }
        const Rational a = Exact(x1) - Exact(x0), b = Exact(y1) - Exact(y0);
        // Each node's reference point: -1, 0 or 1 along each axis.
        const auto reference = [&](const Rational& v, double low, const Rational& length) {
            const Rational t = (v - Exact(low)) * Rational(2) / length - Rational(1);
            EXPECT_EQ(t.den, 1);
            return static_cast<int>(t.num);
        };
        std::vector<Poly> dXi, dEta;
        for (int p : nodes) {
            const Poly N =
                ShapeFunction(static_cast<int>(nodes.size()), reference(X(p), x0, a), reference(Y(p), y0, b));
            dXi.push_back(Derivative(N, 0));
            dEta.push_back(Derivative(N, 1));
        }
        const int m = problem.vElemMaterial(e);
        const Rational kx = Exact(problem.mMaterials(m, 1)), ky = Exact(problem.mMaterials(m, 2));
        for (size_t i = 0; i < nodes.size(); ++i)
            for (size_t j = 0; j < nodes.size(); ++j) {
                const Rational term = kx * b / a * IntegralOverSquare(Mul(dXi[i], dXi[j])) +
                                      ky * a / b * IntegralOverSquare(Mul(dEta[i], dEta[j]));
                Rational& cell = K[nodes[i]][nodes[j]];
                cell = cell + term;
            }
    }
    for (int r = 1; r <= problem.nConvSides; ++r) {
        EXPECT_NE(problem.mConvSides(r, 4), 0) << "three-node sides only";
        const int side[3] = {problem.mConvSides(r, 2), problem.mConvSides(r, 3), problem.mConvSides(r, 4)};
        EXPECT_TRUE((X(side[0]) + X(side[2]) - X(side[1]) * Rational(2)).IsZero() &&
                    (Y(side[0]) + Y(side[2]) - Y(side[1]) * Rational(2)).IsZero())
            << "listed end, middle, end";
        const Rational length = (X(side[0]) - X(side[2])) * (X(side[0]) - X(side[2])) +
                                (Y(side[0]) - Y(side[2])) * (Y(side[0]) - Y(side[2]));
        EXPECT_EQ(length.num, length.den) << "unit-length sides only";
        const Rational h = Exact(problem.mMaterials(problem.vElemMaterial(problem.mConvSides(r, 1)), 3));
        const long long table[3][3] = {{4, 2, -1}, {2, 16, 2}, {-1, 2, 4}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                Rational& cell = K[side[i]][side[j]];
                cell = cell + h * Rational(table[i][j], 30);
            }
    }
    for (int p = 1; p <= problem.nPrescribed; ++p) {
        const int k = problem.vPrescribedNodes(p);
        for (int j = 1; j <= n; ++j) K[k][j] = K[j][k] = Rational(0);
        K[k][k] = Rational(1);
    }
    return K;
}

class ExactZerosTest : public CGlobalSystemDlgTest, public testing::WithParamInterface<const char*> {};

// The viewer fills exactly the cells of K that are not zero in exact arithmetic, and a cell that is
// zero but for the rounding of its terms reads 0 in the value box, as the element dialogs show it.
TEST_P(ExactZerosTest, FillsExactlyTheCellsThatAreNotZero) {
    Open(0, GetParam());
    FEM_Base& problem = document->Problem();
    const int n = problem.nEquations;
    const std::vector<std::vector<Rational>> exact = ExactImposedK(problem);
    std::set<std::pair<int, int>> nonZeros;
    // The cells that the computed K holds as not 0.0 although they are 0: the rounding shown.
    std::vector<std::pair<int, int>> residues;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            if (!exact[i][j].IsZero())
                nonZeros.insert({i, j});
            else if (problem.K(i, j) != 0.0)
                residues.push_back({i, j});
        }
    ASSERT_FALSE(residues.empty()) << "the example no longer holds the rounding this test is about";
    const int ri = residues.front().first, rj = residues.front().second;

    D dlg(&problem);
    Run(dlg, [&](D& d) {
        const QImage image = [&] {
            d.Invalidate();
            d.repaint();
            guitest::Settle();
            return d.SurfaceImage();
        }();
        std::set<std::pair<int, int>> filled;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (image.pixel(Centre(d.Grid().Cell(i, j))) == kGrey)
                    filled.insert({i, j});
        EXPECT_EQ(filled, nonZeros);
        guitest::SavePng(guitest::Render(d), QString("CGlobalSystemDlg-%1").arg(GetParam()));
        // To the residue cell: right and down from (1, 1).
        for (int k = 1; k < rj; ++k) Press(d, D::kIdRight);
        for (int k = 1; k < ri; ++k) Press(d, D::kIdDown);
        EXPECT_EQ(BoxText(d), "K (" + std::to_string(ri) + "," + std::to_string(rj) + "): 0");
    });
}

INSTANTIATE_TEST_SUITE_P(Examples, ExactZerosTest, testing::Values("qu8_flujo_lateral", "qu9_conveccion"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(CGlobalSystemDlgTest, ValueBoxesReadTheSolvedSystem) {
    Open(0);
    D dlg(Doc().GetProblem());
    systemtest::BeepCounter beeps;
    Run(dlg, [&](D& d) {
        EXPECT_EQ(BoxText(d), "K (1,1): 1");
        Press(d, D::kIdRight);
        EXPECT_EQ(BoxText(d), "K (1,2): 0");
        Press(d, D::kIdUpRight);  // row 1: refused although the column step alone would be allowed
        EXPECT_EQ(beeps.count, 1);
        Press(d, D::kIdDownRight);
        EXPECT_EQ(BoxText(d), "K (2,3): -0.75");
        Press(d, D::kIdRight);  // (2, 4)
        Press(d, D::kIdRight);
        EXPECT_EQ(d.CursorColumn(), 5);
        EXPECT_EQ(d.GetDlgItemText(D::kIdLabel), "Numeración global: 4");
        Press(d, D::kIdRight);
        EXPECT_EQ(d.CursorColumn(), 6);
        EXPECT_EQ(BoxText(d), "f (2): 15");
        Press(d, D::kIdRight);
        EXPECT_EQ(beeps.count, 2);
        EXPECT_EQ(d.CursorColumn(), 6);
        Press(d, D::kIdUpLeft);  // u (1)
        Press(d, D::kIdRight);   // f (1)
        EXPECT_EQ(BoxText(d), "f (1): 20");
        Press(d, D::kIdDown, 2);  // f (3)
        Press(d, D::kIdLeft);     // u (3)
        EXPECT_EQ(BoxText(d), "u (3): 24.4444");
        EXPECT_EQ(beeps.count, 2);
        // The box of (4, 4) is moved left and up to stay inside f's right edge and the square's bottom.
        Press(d, D::kIdDownLeft);
        EXPECT_EQ(d.CursorColumn(), 4);
        EXPECT_EQ(d.CursorRow(), 4);
        Press(d, D::kIdMagnifier);
        EXPECT_TRUE(d.ValueBoxMode());
        EXPECT_EQ(d.CursorRect().right, d.Grid().ColumnAreaF().right);
        EXPECT_LE(d.CursorRect().bottom, d.Grid().Matrix().bottom);
        EXPECT_EQ(d.CursorRect().Width(), 200);
        guitest::SavePng(guitest::Render(d), "CGlobalSystemDlg-box");
    });
}

TEST_F(CGlobalSystemDlgTest, ClicksMoveTheCursorAndADoubleClickOpensTheBox) {
    Open(1);
    D dlg(Doc().GetProblem());
    Run(dlg, [&](D& d) {
        QTest::mouseClick(&d, Qt::LeftButton, {}, Centre(d.Grid().Entry(d.Grid().ColumnAreaU(), 2)));
        guitest::Settle();
        EXPECT_EQ(d.CursorColumn(), 5);
        EXPECT_EQ(d.CursorRow(), 2);
        EXPECT_FALSE(d.ValueBoxMode());
        QTest::mouseDClick(&d, Qt::LeftButton, {}, Centre(d.Grid().Cell(3, 2)));
        guitest::Settle();
        EXPECT_EQ(d.CursorColumn(), 2);
        EXPECT_EQ(d.CursorRow(), 3);
        EXPECT_TRUE(d.ValueBoxMode());
        EXPECT_EQ(systemtest::PaintedTexts(d), std::vector<std::string>{"K (3,2): -0.75"});
        // A click outside every area changes nothing.
        QTest::mouseClick(&d, Qt::LeftButton, {}, QPoint(3, 3));
        guitest::Settle();
        EXPECT_EQ(d.CursorColumn(), 2);
    });
}

TEST_F(CGlobalSystemDlgTest, InfoOpensTheSolvedSystemInformationOverTheViewer) {
    Open(0);
    D dlg(Doc().GetProblem());
    std::string text;
    QWidget* parent = nullptr;
    Run(dlg, [&](D& d) {
        guitest::WhenModal([&](QWidget& modal) {
            auto* info = qobject_cast<CSolvedSystemDlg*>(&modal);
            ASSERT_NE(info, nullptr);
            parent = info->parentWidget();
            text = info->GetDlgItemText(CSolvedSystemDlg::kIdEquations);
            guitest::ClickControl(*info, IDOK);
        });
        EXPECT_TRUE(guitest::ClickControl(d, D::kIdInfo));
        guitest::Settle();
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(parent, &dlg);
    EXPECT_EQ(text, "Número de ecuaciones y de incógnitas [n]: 4");
}

TEST_F(CGlobalSystemDlgTest, PhaseFourRoutineShowsTheViewerAndMovesOnInExampleMode) {
    Open(0);
    teaching::RegisterGlobalDialogs();
    Doc().GetFlow()->nPhase = 4;
    std::vector<std::string> shown;
    guitest::ModalAnswerer answerer([&](QWidget& modal) {
        if (auto* viewer = qobject_cast<D*>(&modal)) {
            shown.push_back(viewer->ClassName());
            QTest::keyClick(viewer, Qt::Key_Escape);
        } else {
            modal.close();
        }
    });
    Doc().ShowSolvedSystem();
    EXPECT_EQ(shown, std::vector<std::string>{"CGlobalSystemDlg"});
    EXPECT_EQ(Doc().GetFlow()->nPhase, 5);
}

// --- Solved-system information ----------------------------------------------------------------------

struct SolvedCase {
    const char* example;
    std::vector<std::string> texts;  // 500, 504, 507, 502, 513
    friend void PrintTo(const SolvedCase& c, std::ostream* os) { *os << c.example; }
};

class CSolvedSystemDlgTest : public CGlobalSystemDlgTest, public ::testing::WithParamInterface<SolvedCase> {};

const std::string kDifference =
    "-     Máxima diferencia entre los números de\n       dos nodos que pertenecen a cualquiera\n       de "
    "los "
    "elementos de la malla  [D]: ";

TEST_P(CSolvedSystemDlgTest, FillsTheFiveNumbersIntoTheTemplateTextsEachTimeItOpens) {
    Open(0, GetParam().example);
    for (int round = 0; round < 2; ++round) {
        CSolvedSystemDlg info(Doc().GetProblem());
        std::vector<std::string> texts;
        guitest::WhenModal([&](QWidget&) {
            for (int id :
                 {CSolvedSystemDlg::kIdEquations, CSolvedSystemDlg::kIdDegrees, CSolvedSystemDlg::kIdNodes,
                  CSolvedSystemDlg::kIdBandWidth, CSolvedSystemDlg::kIdDifference})
                texts.push_back(info.GetDlgItemText(id));
            EXPECT_EQ(info.GetDlgItemText(CSolvedSystemDlg::kIdProduct), "-     n = n1 x n2");
            EXPECT_EQ(info.GetDlgItemText(CSolvedSystemDlg::kIdBandFormula), "-     M = ( D + 1 ) x n1");
            if (round == 0 && std::string(GetParam().example) == "placa") {
                const QImage shot = guitest::Render(info);
                EXPECT_EQ(shot.size(), QSize(329, 265));
                guitest::SavePng(shot, "CSolvedSystemDlg");
            }
            guitest::ClickControl(info, IDOK);
        });
        EXPECT_EQ(info.DoModal(), IDOK);
        EXPECT_EQ(texts, GetParam().texts) << "round " << round;
    }
}

// placa: 4 nodes, one degree of freedom each, element 2 joins nodes 1 and 4: D = 3, M = 4.
// tri3_temperaturas: 12 nodes, element 7 joins nodes 5 and 10: D = 5, M = 6.
INSTANTIATE_TEST_SUITE_P(Examples, CSolvedSystemDlgTest,
                         ::testing::Values(SolvedCase{"placa",
                                                      {"Número de ecuaciones y de incógnitas [n]: 4",
                                                       "-     Número de grados de libertad [n1]: 1",
                                                       "-     Número de puntos nodales [n2]: 4",
                                                       "Ancho de banda [M]: 4", kDifference + "3"}},
                                           SolvedCase{"tri3_temperaturas",
                                                      {"Número de ecuaciones y de incógnitas [n]: 12",
                                                       "-     Número de grados de libertad [n1]: 1",
                                                       "-     Número de puntos nodales [n2]: 12",
                                                       "Ancho de banda [M]: 6", kDifference + "5"}}));

}  // namespace
