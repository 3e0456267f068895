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

#include "ExactSystem.h"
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

// Pixels are compared with this colour by plain equality, so a cell counts as filled only when the
// pixel at its centre is exactly this grey.
constexpr QRgb kGrey = qRgb(127, 127, 127);

// Shared ground of all the tests here: Open loads an example into the fixture, Run puts a dialog
// on its modal loop and performs the test's actions inside it, and Press and BoxText drive the
// controls from within those actions.
class CGlobalSystemDlgTest : public guitest::GuiTest {
protected:
    // The old document is destroyed before the new one is built; make_unique alone would construct
    // the second while the first still existed. A failed ASSERT_TRUE returns from Open only, not
    // from the test that called it.
    void Open(int mode, const std::string& name = "placa") {
        document.reset();
        document = std::make_unique<systemtest::OpenDocument>(name, mode);
        ASSERT_TRUE(document->ok);
    }
    CTamberlexDoc& Doc() { return *document->doc; }
    // DoModal blocks until the dialog closes, so the actions are handed to WhenModal first and run
    // while the dialog is open. Run returns only afterwards, which keeps the captured references
    // to dlg and act valid.
    int Run(D& dlg, const std::function<void(D&)>& act) {
        guitest::WhenModal([&](QWidget&) {
            guitest::Settle();
            act(dlg);
            // The actions may have closed the dialog themselves; only one that is still showing is
            // ended here, with IDOK as the result of DoModal.
            if (dlg.isVisible())
                dlg.EndDialog(IDOK);
        });
        return dlg.DoModal();
    }
    // All the commands are sent before the single Settle, so nothing is checked between the
    // repetitions.
    static void Press(D& dlg, int id, int times = 1) {
        for (int k = 0; k < times; ++k) dlg.SendCommand(id);
        guitest::Settle();
    }
    // The value box's text at the cursor (the magnifier toggled on and off again).
    static std::string BoxText(D& dlg) {
        // The box must be off on entry: the first press then opens it for the reading and the
        // second restores the mode. Called with the box open, it would read the closed state
        // instead. When the number of painted texts is not one, the result is that number, such as
        // "(0 texts)", so the comparison in the test fails with a hint of the reason.
        Press(dlg, D::kIdMagnifier);
        const std::vector<std::string> texts = systemtest::PaintedTexts(dlg);
        Press(dlg, D::kIdMagnifier);
        return texts.size() == 1 ? texts.front() : "(" + std::to_string(texts.size()) + " texts)";
    }

    // Owns the problem the dialogs point to. As a fixture member it outlives the dialogs, which
    // are locals of the test bodies. Doc() dereferences it, so Open has to come first.
    std::unique_ptr<systemtest::OpenDocument> document;
};

TEST_F(CGlobalSystemDlgTest, FillsThePatternOfTheImposedSystem) {
    Open(0);
    D dlg(Doc().GetProblem());
    Run(dlg, [&](D& d) {
        // Four diagonal cells and the coupling of the free equations 2 and 3; the imposed
        // equations 1 and 4 keep nothing but their diagonal. The other ten cells must show the
        // background.
        const std::set<std::pair<int, int>> nonZeros = {{1, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {4, 4}};
        // A point outside the matrix and both columns, so its colour stands for an empty cell.
        const QRgb background = PixelAt(d, {3, 3});
        for (int i = 1; i <= 4; ++i) {
            for (int j = 1; j <= 4; ++j)
                EXPECT_EQ(PixelAt(d, Centre(d.Grid().Cell(i, j))),
                          nonZeros.count({i, j}) ? kGrey : background)
                    << i << "," << j;
            // Unlike the cells of K, the entries of u and f are expected filled in every row.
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
// The imposed K of the examples worked out in exact rational arithmetic (ExactSystem.h).

using exactsystem::ExactImposedK;
using exactsystem::Rational;

// The parameter is the example's name, used both to open the document and to name the picture that
// is saved.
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
            // The exact matrix has an unused row and column 0, so its indices agree with those of
            // problem.K. The computed value is compared with 0.0 without a tolerance, since a
            // tolerance would hide the very residues being collected.
            if (!exact[i][j].IsZero())
                nonZeros.insert({i, j});
            else if (problem.K(i, j) != 0.0)
                residues.push_back({i, j});
        }
    // Stops the test before front() is called on an empty vector, which would be undefined.
    ASSERT_FALSE(residues.empty()) << "the example no longer holds the rounding this test is about";
    const int ri = residues.front().first, rj = residues.front().second;

    D dlg(&problem);
    Run(dlg, [&](D& d) {
        // One image is taken after a forced repaint and then serves for all n x n cells.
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
        // Comparing whole sets catches both a non-zero cell left empty and a zero cell that was
        // filled.
        EXPECT_EQ(filled, nonZeros);
        guitest::SavePng(guitest::Render(d), QString("CGlobalSystemDlg-%1").arg(GetParam()));
        // To the residue cell: right and down from (1, 1).
        for (int k = 1; k < rj; ++k) Press(d, D::kIdRight);
        // Right changes the column and Down the row, so rj - 1 and ri - 1 steps lead from (1,1) to
        // the residue; for a residue at (2,5) that is four to the right and one down.
        for (int k = 1; k < ri; ++k) Press(d, D::kIdDown);
        EXPECT_EQ(BoxText(d), "K (" + std::to_string(ri) + "," + std::to_string(rj) + "): 0");
    });
}

// The generator gives each case its example's name instead of an index. gtest accepts only
// letters, digits and underscores there, which limits the names that can be added.
INSTANTIATE_TEST_SUITE_P(Examples, ExactZerosTest, testing::Values("qu8_flujo_lateral", "qu9_conveccion"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(CGlobalSystemDlgTest, ValueBoxesReadTheSolvedSystem) {
    Open(0);
    D dlg(Doc().GetProblem());
    // The count runs on through the whole test: a refused move adds one, so it reads 1 after the
    // first refusal and 2 after the second.
    systemtest::BeepCounter beeps;
    Run(dlg, [&](D& d) {
        EXPECT_EQ(BoxText(d), "K (1,1): 1");
        Press(d, D::kIdRight);
        EXPECT_EQ(BoxText(d), "K (1,2): 0");
        Press(d, D::kIdUpRight);  // row 1: refused although the column step alone would be allowed
        EXPECT_EQ(beeps.count, 1);
        // Reaching (2,3) from here also shows that the refused move left the cursor at (1,2).
        Press(d, D::kIdDownRight);
        EXPECT_EQ(BoxText(d), "K (2,3): -0.75");
        Press(d, D::kIdRight);  // (2, 4)
        // With n = 4 the cursor's column 5 is u and column 6 is f. In u the label is expected to
        // read 4, not 5.
        Press(d, D::kIdRight);
        EXPECT_EQ(d.CursorColumn(), 5);
        EXPECT_EQ(d.GetDlgItemText(D::kIdLabel), "Numeración global: 4");
        Press(d, D::kIdRight);
        EXPECT_EQ(d.CursorColumn(), 6);
        EXPECT_EQ(BoxText(d), "f (2): 15");
        Press(d, D::kIdRight);
        EXPECT_EQ(beeps.count, 2);
        EXPECT_EQ(d.CursorColumn(), 6);
        // From f (2), one row up and one column left.
        Press(d, D::kIdUpLeft);  // u (1)
        Press(d, D::kIdRight);   // f (1)
        EXPECT_EQ(BoxText(d), "f (1): 20");
        Press(d, D::kIdDown, 2);  // f (3)
        Press(d, D::kIdLeft);     // u (3)
        // 220/9 = 24.444..., shown with six significant digits.
        EXPECT_EQ(BoxText(d), "u (3): 24.4444");
        EXPECT_EQ(beeps.count, 2);
        // The box of (4, 4) is moved left and up to stay inside f's right edge and the square's bottom.
        Press(d, D::kIdDownLeft);
        EXPECT_EQ(d.CursorColumn(), 4);
        EXPECT_EQ(d.CursorRow(), 4);
        // The magnifier is pressed directly because BoxText would close the box again, and
        // CursorRect is to be measured with it open.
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
        // Cell takes the row first, so Cell(3, 2) must give cursor column 2 and row 3.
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
    // Starts far outside the tolerance, so the check below fails if the inner callback never runs;
    // the null parent and the empty text serve the same way.
    QPoint offCentre(1000, 1000);
    Run(dlg, [&](D& d) {
        // Moved off the screen's centre, so that a box centred on the screen would show it.
        d.move(d.pos() + QPoint(150, 90));
        guitest::Settle();
        // Registered before the click, because the click opens the second modal dialog inside the
        // viewer's own loop.
        guitest::WhenModal([&](QWidget& modal) {
            auto* info = qobject_cast<CSolvedSystemDlg*>(&modal);
            ASSERT_NE(info, nullptr);
            parent = info->parentWidget();
            text = info->GetDlgItemText(CSolvedSystemDlg::kIdEquations);
            // Outer rectangle on outer rectangle: the box belongs to the viewer.
            offCentre = info->frameGeometry().center() - d.frameGeometry().center();
            guitest::ClickControl(*info, IDOK);
        });
        EXPECT_TRUE(guitest::ClickControl(d, D::kIdInfo));
        guitest::Settle();
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(parent, &dlg);
    // Centres are whole pixels, so halving an odd size can shift them; the sum of both offsets may
    // reach 2.
    EXPECT_LE(offCentre.manhattanLength(), 2) << offCentre.x() << "," << offCentre.y();
    EXPECT_EQ(text, "Número de ecuaciones y de incógnitas [n]: 4");
}

TEST_F(CGlobalSystemDlgTest, PhaseFourRoutineShowsTheViewerAndMovesOnInExampleMode) {
    Open(0);
    teaching::RegisterGlobalDialogs();
    Doc().GetFlow()->nPhase = 4;
    std::vector<std::string> shown;
    // Only the viewer is recorded, and it is left with Escape; any other dialog is closed so that
    // it cannot block the routine. The list compared below therefore shows that the viewer came up
    // exactly once.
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
    // gtest finds this through the argument's type and prints the example's name; without it a
    // failure would show the bytes of the struct.
    friend void PrintTo(const SolvedCase& c, std::ostream* os) { *os << c.example; }
};

class CSolvedSystemDlgTest : public CGlobalSystemDlgTest, public ::testing::WithParamInterface<SolvedCase> {};

// The line breaks and spaces are part of the expected text; each case appends its value of D.
const std::string kDifference =
    "-     Máxima diferencia entre los números de\n       dos nodos que pertenecen a cualquiera\n       de "
    "los "
    "elementos de la malla  [D]: ";

TEST_P(CSolvedSystemDlgTest, FillsTheFiveNumbersIntoTheTemplateTextsEachTimeItOpens) {
    Open(0, GetParam().example);
    // Each round builds a new dialog on the same problem, so numbers left over from the first
    // opening would show up in the second.
    for (int round = 0; round < 2; ++round) {
        CSolvedSystemDlg info(Doc().GetProblem());
        std::vector<std::string> texts;
        guitest::WhenModal([&](QWidget&) {
            // The order of the identifiers must match the order of the strings in
            // SolvedCase::texts, since the two vectors are compared position by position.
            for (int id :
                 {CSolvedSystemDlg::kIdEquations, CSolvedSystemDlg::kIdDegrees, CSolvedSystemDlg::kIdNodes,
                  CSolvedSystemDlg::kIdBandWidth, CSolvedSystemDlg::kIdDifference})
                texts.push_back(info.GetDlgItemText(id));
            // These two lines hold no numbers and are the same for both examples. The filled
            // values obey them: placa has 4 = 1 x 4 and 4 = (3 + 1) x 1, tri3_temperaturas 12 = 1
            // x 12 and 6 = (5 + 1) x 1.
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
