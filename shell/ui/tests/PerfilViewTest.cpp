// The band-profile pane, checked on the rendered picture: which cells are filled, where the diagonal
// staircase and the band limits fall, the load-vector column, the title, and the transient case.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Assembly.h"
#include "core/tests/TestProjects.h"
#include "platform/qt/DrawContext.h"
#include "platform/testing/GuiTest.h"
#include "shell/ui/PerfilView.h"
#include "shell/ui/tests/FakeViewDocument.h"

namespace {

namespace fs = std::filesystem;
using Mode = CViewDocument::PickMode;

// A strip of three unit squares (QU4, k = 1), nodes numbered across the strip:
//
//     2---4---6---8
//     |   |   |   |
//     1---3---5---7
//
// Elements (1 3 4 2), (3 5 6 4), (5 7 8 6): the largest node spread in an element is 3, so the band
// stores m = 4 diagonals of the n = 8 equations. Nodes 1, 2 are held at 100 and 7, 8 at 0.
constexpr const char* kStrip =
    "    1\n"
    "Tira\n"
    "    8    3    4    0    4    1    0    2    1\n"
    "    1    1    1    3    4    2\n"
    "    2    1    3    5    6    4\n"
    "    3    1    5    7    8    6\n"
    "    1 0 0\n"
    "    2 0 1\n"
    "    3 1 0\n"
    "    4 1 1\n"
    "    5 2 0\n"
    "    6 2 1\n"
    "    7 3 0\n"
    "    8 3 1\n"
    "    1   1 100\n"
    "    2   1 100\n"
    "    7   1 0\n"
    "    8   1 0\n"
    "    1 1 1 0 0 0                Prueba\n"
    "    0   2\n"
    "PARAMETROS DEL ESTADO DE CARGAS\n"
    "    0    0    0\n"
    "TIRAfv\n";

const QColor kGrey(127, 127, 127);
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

class PerfilViewTest : public guitest::GuiTest {
protected:
    PerfilViewTest() {
        view.SetDocument(&document);
        stripFile = fs::temp_directory_path() / ("quorl-perfil-" + std::to_string(::getpid()) + ".tkq");
        std::ofstream(stripFile, std::ios::binary) << kStrip;
    }
    ~PerfilViewTest() override {
        std::error_code ignored;
        fs::remove(stripFile, ignored);
    }

    void OpenStrip() {
        ASSERT_TRUE(document.Open(stripFile));
        ASSERT_EQ(document.problem->nEquations, 8);
        view.OnInitialUpdate();
        ASSERT_EQ(view.Dimension(), 8);
        ASSERT_EQ(view.BandDiagonals(), 4);
    }
    QImage Draw(const char* png = nullptr) {
        view.OnUpdate();
        QImage image = guitest::Render(view);
        if (png)
            guitest::SavePng(image, png);
        const QRect r = view.DlgItemRect(CPerfilView::kDrawFrameId);
        L = r.left();
        T = r.top();
        W = r.width();
        H = r.height();
        n = view.Dimension();
        return image;
    }
    // Cell borders and centres, with the integer divisions of the drawing.
    int X(int k) const { return L + k * W / n; }
    int Y(int k) const { return T + k * H / n; }
    QPoint CellCentre(int i, int j) const { return {(X(j - 1) + X(j)) / 2, (Y(i - 1) + Y(i)) / 2}; }
    std::string Title() const { return view.GetDlgItemText(CPerfilView::kTitleId); }

    // The filled cells as drawn.
    std::set<std::pair<int, int>> FilledCells(const QImage& image) const {
        std::set<std::pair<int, int>> filled;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (image.pixelColor(CellCentre(i, j)) == kGrey)
                    filled.insert({i, j});
        return filled;
    }
    // Whether the drawing frame (with its right and bottom outline) holds a pixel of color.
    bool AnyPixelOf(const QImage& image, const QColor& color) const {
        for (int y = T; y <= T + H && y < image.height(); ++y)
            for (int x = L; x <= L + W && x < image.width(); ++x)
                if (image.pixelColor(x, y) == color)
                    return true;
        return false;
    }

    viewtest::FakeViewDocument document;
    CPerfilView view;
    fs::path stripFile;
    int L = 0, T = 0, W = 0, H = 0, n = 1;
};

TEST_F(PerfilViewTest, JustOpenedShowsTheEmptyGridDiagonalAndBandLimits) {
    OpenStrip();
    document.mode = Mode::None;
    const QImage image = Draw("perfil-opened");
    EXPECT_EQ(Title(), "Matriz de rigidez - Perfil global");
    EXPECT_TRUE(FilledCells(image).empty());
    ASSERT_GT(W / n, 4);
    ASSERT_GT(H / n, 4);
    for (int k = 1; k < n; ++k) {
        // The staircase runs along the bottom of diagonal cell (k, k) and the left of (k + 1, k + 1).
        EXPECT_EQ(image.pixelColor((X(k - 1) + X(k)) / 2, Y(k)), kBlack) << k;
        EXPECT_EQ(image.pixelColor(X(k), (Y(k) + Y(k + 1)) / 2), kBlack) << k;
    }
    // The band holds the cells with |i - j| < m = 4: red on the right of (i, i + 3) and under
    // (j + 3, j), for the rows and columns where those cells have a neighbour outside the band.
    const int m = 4;
    for (int i = 1; i <= n - m; ++i) {
        EXPECT_EQ(image.pixelColor(X(i + m - 1), (Y(i - 1) + Y(i)) / 2), kRed) << "row " << i;
        EXPECT_EQ(image.pixelColor((X(i - 1) + X(i)) / 2, Y(i + m - 1)), kRed) << "column " << i;
    }
    // Inside the band, away from the limits, the grid is grey.
    EXPECT_EQ(image.pixelColor(X(2), (Y(0) + Y(1)) / 2), kGrey);
    EXPECT_EQ(image.pixelColor(L, (Y(0) + Y(1)) / 2), kGrey);
}

TEST_F(PerfilViewTest, BandAsWideAsTheMatrixHasNoLimits) {
    // placa: elements (1 2 3) and (1 3 4) span nodes 1..4, so m = n = 4.
    ASSERT_TRUE(document.Open(fs::path(QUORL_EXAMPLES) / "placa.tkq"));
    view.OnInitialUpdate();
    ASSERT_EQ(view.Dimension(), 4);
    ASSERT_EQ(view.BandDiagonals(), 4);
    const QImage image = Draw("perfil-placa");
    EXPECT_FALSE(AnyPixelOf(image, kRed));
    EXPECT_TRUE(AnyPixelOf(image, kBlack));
}

TEST_F(PerfilViewTest, SolvedSystemShowsTheNonZerosOfKWhateverTheMarks) {
    OpenStrip();
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*document.problem, system));
    document.flow->nSolved = 1;
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 8; ++j) document.matrixCondition(i, j) = 3;
    document.mode = Mode::SolutionShown;
    const QImage image = Draw("perfil-solved");
    // By hand: every pair of nodes of one QU4 element couples (the bilinear square's entries are 2/3,
    // -1/6 and -1/3, and the shared edges add terms of one sign). Imposing nodes 1, 2, 7, 8 clears their
    // rows and columns but for a 1 on the diagonal; nodes 3..6 all belong to the middle element.
    std::set<std::pair<int, int>> expected = {{1, 1}, {2, 2}, {7, 7}, {8, 8}};
    for (int i = 3; i <= 6; ++i)
        for (int j = 3; j <= 6; ++j) expected.insert({i, j});
    EXPECT_EQ(FilledCells(image), expected);
}

// qu8_flujo_lateral: nodes 2 and 7 are the mid-side nodes of the bottom and right sides of the unit
// square element 1 and of no other element; the serendipity square's coupling of two adjacent
// mid-side nodes is exactly 0 (Ke(2, 4) of the element), and node 2 is not prescribed, so K(2, 7) of
// the solved system is 0, while nodes 2 and 3 (mid-side and corner of one side) couple. The computed
// sum holds a rounding residue there: the solved view leaves the cell empty all the same.
TEST_F(PerfilViewTest, SolvedSystemLeavesTheRoundingOfAZeroSumEmpty) {
    ASSERT_TRUE(document.Open(fs::path(QUORL_EXAMPLES) / "qu8_flujo_lateral.tkq"));
    view.OnInitialUpdate();
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*document.problem, system));
    ASSERT_NE(document.problem->K(2, 7), 0.0) << "the computed sum holds no residue any more";
    document.flow->nSolved = 1;
    document.mode = Mode::SolutionShown;
    const std::set<std::pair<int, int>> filled = FilledCells(Draw("perfil-solved-qu8"));
    EXPECT_FALSE(filled.count({2, 7}));
    EXPECT_FALSE(filled.count({7, 2}));
    EXPECT_TRUE(filled.count({2, 3}));
    EXPECT_TRUE(filled.count({3, 2}));
}

TEST_F(PerfilViewTest, MarksOfThePhaseTablesFillTheCells) {
    OpenStrip();
    // Assembly marks: only 2 and 3 fill; 1, 0 and the outside reads (-1) do not.
    document.matrixAssembly(1, 1) = 2;
    document.matrixAssembly(1, 2) = 3;
    document.matrixAssembly(2, 1) = 1;
    document.matrixAssembly(8, 8) = 3;
    document.matrixCondition(5, 5) = 3;
    document.matrixCondition(4, 6) = 2;

    document.mode = Mode::ElementStiffness;
    EXPECT_EQ(FilledCells(Draw("perfil-assembly")), (std::set<std::pair<int, int>>{{1, 1}, {1, 2}, {8, 8}}));
    document.mode = Mode::BoundaryCondition;
    const std::set<std::pair<int, int>> conditions = {{5, 5}, {4, 6}};
    EXPECT_EQ(FilledCells(Draw()), conditions);
    // With no pick mode the copies of the last update stay, even when the tables change.
    document.mode = Mode::None;
    document.matrixCondition(1, 1) = 3;
    EXPECT_EQ(FilledCells(Draw()), conditions);
    // The later phases draw the condition tables too.
    for (Mode mode : {Mode::Flux, Mode::Reaction, Mode::SolutionShown}) {
        document.mode = mode;
        EXPECT_TRUE(FilledCells(Draw()).count({1, 1}));
    }
}

// --- The picture of every cell, drawn the plain way -------------------------------------------------

// What the pane shows, drawn cell by cell and line by line over the whole n x n matrix: every
// cell's fill decided on its own, every grid line and every step of the staircases drawn, however
// many fall on one pixel.
void DrawEveryCell(QImage& image, const QRect& frame, const viewtest::FakeViewDocument& document, Mode mode) {
    const FEM_Base& problem = *document.problem;
    const int n = problem.nEquations;
    const int m = problem.BandWidth();
    const int L = frame.left(), T = frame.top(), W = frame.width(), H = frame.height(), R = L + W, B = T + H;
    auto X = [&](int k) { return L + k * W / n; };
    auto Y = [&](int k) { return T + k * H / n; };
    const DrawPen grey{PS_SOLID, 0, RGB(127, 127, 127)};
    CDrawContext dc(image);
    dc.SelectPen(grey);
    dc.SelectBrush(DrawBrush::Solid(RGB(127, 127, 127)));
    if (mode == Mode::ElementLoad) {
        const int w = W / n, x0 = (L + R) / 2 - w / 2, x1 = x0 + w;
        for (int i = 1; i <= n; ++i)
            if (document.vectorAssembly(i) == 2)
                dc.Rectangle(x0, Y(i - 1), x1, Y(i));
        const QPoint outline[] = {{x0, T}, {x1, T}, {x1, B}, {x0, B}, {x0, T}};
        dc.Polyline(outline, 5);
        for (int k = 1; k < n; ++k) {
            dc.MoveTo(x0, Y(k));
            dc.LineTo(x1, Y(k));
        }
        return;
    }
    const bool solved = document.flow->nSolved != 0;
    const CStateTable& marks =
        mode == Mode::ElementStiffness ? document.matrixAssembly : document.matrixCondition;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            const int mark = marks(i, j);
            const bool filled = solved ? std::abs(problem.K(i, j)) > 0.0 : mark == 2 || mark == 3;
            if (filled)
                dc.Rectangle(X(j - 1), Y(i - 1), X(j), Y(i));
        }
    const QPoint outline[] = {{L, T}, {R, T}, {R, B}, {L, B}, {L, T}};
    dc.Polyline(outline, 5);
    for (int k = 1; k < n; ++k) {
        dc.MoveTo(L, Y(k));
        dc.LineTo(R, Y(k));
        dc.MoveTo(X(k), T);
        dc.LineTo(X(k), B);
    }
    dc.SelectPen({PS_SOLID, 0, RGB(0, 0, 0)});
    dc.MoveTo(L, Y(1));
    for (int k = 1; k < n; ++k) {
        dc.LineTo(X(k), Y(k));
        dc.LineTo(X(k), Y(k + 1));
    }
    if (m >= n)
        return;
    dc.SelectPen({PS_SOLID, 0, RGB(255, 0, 0)});
    dc.MoveTo(X(m), T);
    dc.LineTo(X(m), Y(1));
    for (int k = 1; k <= n - m - 1; ++k) {
        dc.LineTo(X(m + k), Y(k));
        dc.LineTo(X(m + k), Y(k + 1));
    }
    dc.LineTo(R, Y(n - m));
    dc.MoveTo(L, Y(m));
    dc.LineTo(X(1), Y(m));
    for (int k = 1; k <= n - m - 1; ++k) {
        dc.LineTo(X(k), Y(m + k - 1));
        dc.LineTo(X(k), Y(m + k));
    }
    dc.LineTo(X(n - m), Y(n - 1));
    dc.LineTo(X(n - m), B);
}

// Grids whose cells are several pixels (k = 3: 16 equations), one or two pixels (k = 10: 121) and
// under a pixel (k = 15: 256) in the default pane: the pane draws only the cells and lines that can
// show, and its picture is the one of every cell drawn, in every phase.
TEST_F(PerfilViewTest, EverySizeDrawsThePictureOfEveryCell) {
    for (const int k : {3, 10, 15}) {
        SCOPED_TRACE("grid " + std::to_string(k));
        const fs::path file = fs::temp_directory_path() / ("quorl-perfil-grid-" + std::to_string(::getpid()) +
                                                           "-" + std::to_string(k) + ".tkq");
        std::ofstream(file, std::ios::binary) << testprojects::HeldGridProject(k, "    0    1    0\n");
        ASSERT_TRUE(document.Open(file));
        fs::remove(file);
        const int size = document.problem->nEquations;
        ASSERT_EQ(size, (k + 1) * (k + 1));
        // Assembly marks over the band, some 1 (not filled) among them; condition marks on the held
        // rows and columns from end to end, as the elimination leaves them.
        document.matrixAssembly = CStateTable(size, document.problem->BandWidth());
        for (int i = 1; i <= size; ++i)
            for (int d = 0; d <= k + 1 && i + d <= size; d += 1 + i % 3) {
                document.matrixAssembly(i, i + d) = (i + d) % 3 == 2 ? 1 : 2 + (i + d) % 2;
                document.matrixAssembly(i + d, i) = 3;
            }
        std::vector<int> held;
        for (int j = 1; j <= k + 1; ++j) held.push_back(j);
        document.matrixCondition = CStateTable(size, document.problem->BandWidth(), held);
        for (int e : held)
            for (int j = 1; j <= size; ++j) {
                document.matrixCondition(e, j) = e == j ? 3 : 2;
                document.matrixCondition(j, e) = e == j ? 3 : 2;
            }
        for (int i = 1; i <= size; i += 2) document.vectorAssembly(i) = 2;
        view.OnInitialUpdate();

        const char* names[] = {"assembly", "conditions", "vector", "solved"};
        int shot = 0;
        for (Mode mode :
             {Mode::ElementStiffness, Mode::BoundaryCondition, Mode::ElementLoad, Mode::SolutionShown}) {
            SCOPED_TRACE(names[shot]);
            if (mode == Mode::SolutionShown) {
                CSteadySystem system;
                ASSERT_TRUE(SolveSteady(*document.problem, system));
                document.flow->nSolved = 1;
            }
            document.mode = mode;
            const std::string png = "perfil-grid" + std::to_string(k) + "-" + names[shot++];
            const QImage drawn = Draw(png.c_str());
            const QRect frame(L, T, W, H);
            QImage expected = drawn;
            {
                QPainter clear(&expected);
                clear.fillRect(frame.adjusted(0, 0, 1, 1), view.palette().color(QPalette::Window));
            }
            DrawEveryCell(expected, frame, document, mode);
            int differing = 0;
            for (int y = T; y <= T + H; ++y)
                for (int x = L; x <= L + W; ++x)
                    if (drawn.pixel(x, y) != expected.pixel(x, y))
                        ++differing;
            EXPECT_EQ(differing, 0);
            if (k == 15) {
                EXPECT_TRUE(AnyPixelOf(drawn, kRed) || mode == Mode::ElementLoad);
            }
        }
        document.flow->nSolved = 0;
    }
}

// The profile is drawn when what it shows changes, not at every update or resize of the pane: the
// document updates every view at each step and the frame resizes the pane as it settles.
TEST_F(PerfilViewTest, ProfileIsDrawnOncePerChange) {
    OpenStrip();
    document.mode = Mode::ElementStiffness;
    const QImage first = Draw();
    EXPECT_EQ(view.ProfileDrawings(), 1);
    const QImage again = Draw();
    EXPECT_EQ(view.ProfileDrawings(), 1);
    EXPECT_TRUE(first == again);
    view.resize(view.width(), view.height() + 4);
    const QImage resized = Draw();
    EXPECT_EQ(view.ProfileDrawings(), 1);
    EXPECT_TRUE(resized.copy(L, T, W + 1, H + 1) == first.copy(L, T, W + 1, H + 1));
    document.matrixAssembly(2, 2) = 2;
    EXPECT_TRUE(FilledCells(Draw()).count({2, 2}));
    EXPECT_EQ(view.ProfileDrawings(), 2);
    document.mode = Mode::ElementLoad;
    Draw();
    EXPECT_EQ(view.ProfileDrawings(), 3);
}

TEST_F(PerfilViewTest, ElementLoadModeShowsOneCentredColumn) {
    OpenStrip();
    document.vectorAssembly(2) = 2;
    document.vectorAssembly(5) = 2;
    document.vectorAssembly(6) = 3;  // only 2 fills a vector entry
    document.matrixAssembly(1, 1) = 3;
    document.mode = Mode::ElementLoad;
    const QImage image = Draw("perfil-vector");
    EXPECT_EQ(Title(), "Vector de temperaturas nodales equivalente");
    const int w = W / n;
    const int x0 = (L + L + W) / 2 - w / 2;
    for (int i = 1; i <= n; ++i) {
        const int y = (Y(i - 1) + Y(i)) / 2;
        EXPECT_EQ(image.pixelColor(x0 + w / 2, y) == kGrey, i == 2 || i == 5) << i;
        EXPECT_EQ(image.pixelColor(x0, y), kGrey) << "left side " << i;
        EXPECT_EQ(image.pixelColor(x0 + w, y), kGrey) << "right side " << i;
        EXPECT_NE(image.pixelColor(CellCentre(i, 1)), kGrey) << "no matrix drawn " << i;
    }
    EXPECT_FALSE(AnyPixelOf(image, kRed));
    EXPECT_FALSE(AnyPixelOf(image, kBlack));
}

TEST_F(PerfilViewTest, TitleFollowsTheProblemAndMode) {
    view.OnInitialUpdate();
    Draw();
    EXPECT_EQ(Title(), "");
    OpenStrip();
    document.mode = Mode::ElementStiffness;
    Draw();
    EXPECT_EQ(Title(), "Matriz de rigidez - Perfil global");
    document.mode = Mode::ElementLoad;
    Draw();
    EXPECT_EQ(Title(), "Vector de temperaturas nodales equivalente");
    document.Close();
    view.OnInitialUpdate();
    const QImage image = Draw();
    EXPECT_EQ(Title(), "");
    EXPECT_FALSE(AnyPixelOf(image, kRed));
    EXPECT_FALSE(AnyPixelOf(image, kGrey));
}

TEST_F(PerfilViewTest, TransientProblemShowsNothing) {
    ASSERT_TRUE(document.Open(fs::path(QUORL_EXAMPLES) / "qu4_transitorio.tkq"));
    ASSERT_GT(document.problem->nProblemType, 0);
    view.OnInitialUpdate();
    EXPECT_TRUE(view.IsTransient());
    const QImage image = Draw("perfil-transient");
    EXPECT_TRUE(view.GetDlgItem(CPerfilView::kTitleId)->isHidden());
    EXPECT_FALSE(AnyPixelOf(image, kGrey));
    EXPECT_FALSE(AnyPixelOf(image, kRed));
    EXPECT_FALSE(AnyPixelOf(image, kBlack));

    // A steady problem opened afterwards gets its title back.
    OpenStrip();
    Draw();
    EXPECT_FALSE(view.GetDlgItem(CPerfilView::kTitleId)->isHidden());
    EXPECT_EQ(Title(), "Matriz de rigidez - Perfil global");
}

TEST_F(PerfilViewTest, SystemWithoutEquationsDrawsNothing) {
    ASSERT_TRUE(document.Open(stripFile));
    document.problem->nEquations = 0;
    view.OnInitialUpdate();
    const QImage image = Draw();
    EXPECT_FALSE(AnyPixelOf(image, kGrey));
    EXPECT_FALSE(AnyPixelOf(image, kBlack));
}

}  // namespace
