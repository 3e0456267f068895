// The convection/radiation matrix dialog and its variants, taught as the side integral.
//
// Where the expected numbers come from (by hand):
// - tri3_cargas (teaching/common/tests/data): element 1 = (0,0), (1,0), (0,1), α = 2, convection
//   sides (1,2) of length 1 and (2,3) of length √2, both listed against the element's order (2 1,
//   3 2). A straight two-node side of length L gives α L/6 [[2, 1], [1, 2]], so H11 = 2/3,
//   H12 = 1/3, H22 = 2/3 + 2√2/3 = 1.60948, H23 = √2/3 = 0.471405, H33 = 2√2/3, H13 = 0. At the
//   side points ξ = ∓1/√3 the side functions are (1 ± 1/√3)/2 = 0.788675, 0.211325 and
//   |J| = L/2: on side 2-3 at point 1 the (2,2) term is 2 · 0.788675² · 0.707107 = 0.879653 and
//   the (2,3) term 2 · 0.788675 · 0.211325 · 0.707107 = 0.235702; on side 1-2 at point 2 the
//   (2,2) term is 2 · 0.788675² · 0.5 = 0.622008.
// - qu9_conveccion element 2: side 15-10-5 (local 5, 4, 3) of length 1, α = 2; the quadratic side
//   gives α L/30 [[4, 2, -1], [2, 16, 2], [-1, 2, 4]]: H44 = 16/15, H33 = H55 = 4/15, H34 = 2/15,
//   H35 = -1/15. The middle node's function at ξ = ∓√0.6 is 0.4, at 0 it is 1, with |J| = 1/2:
//   terms of H44 2 · 0.16 · 0.5 · 5/9 = 0.0888889 and 2 · 1 · 0.5 · 8/9 = 0.888889.
// - The example walk: 2 sides x 2 points x 4 pairs x (1 + 6) presses + viewer + closing look +
//   close = 115.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/StringTable.h"
#include "platform/testing/GuiTest.h"
#include "shell/ui/tests/StartTestHost.h"
#include "teaching/common/ElemMatrixDlg.h"
#include "teaching/common/ShapeFunctionDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/element/ConvStiffnessDlg.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/element/tests/CoefficientMatrixTestSupport.h"

namespace {

using Dlg = CCoefficientMatrixDlg;
using coefftest::Joined;
using coefftest::PaintedTexts;

// Declared ahead because the log's constructor below hands this function to its base.
std::string Describe(QWidget& modal);

// Logs the detail dialogs over the dialog by what each showed.
struct DetailLog : coefftest::DetailLog {
    // The base does the logging and calls Describe for the text, so a new kind of detail dialog
    // needs a branch there and nothing here.
    explicit DetailLog(QWidget& dialog) : coefftest::DetailLog(dialog, Describe) {}
};

using testprojects::OpenProblem;
std::unique_ptr<FEM_Thermal> Example(const std::string& name) {
    return OpenProblem(std::string(QUORL_EXAMPLES) + "/" + name + ".tkq");
}
std::unique_ptr<FEM_Thermal> Fixture(const std::string& name) {
    return OpenProblem(std::string(QUORL_TEST_DATA) + "/" + name + ".tkq");
}
// This problem lies in neither of the two directories above. It is reached through the parent of
// the examples directory, so the two source trees must keep their relative places.
std::unique_ptr<FEM_Thermal> Tri3Cargas() {
    return OpenProblem(std::string(QUORL_EXAMPLES) + "/../teaching/common/tests/data/tri3_cargas.tkq");
}

// The casts give null for another dialog class, so the branches are tried in turn and an unknown
// dialog is logged as "?". The constant, J and W are shown as messages and are found in the
// recorded boxes instead.
std::string Describe(QWidget& modal) {
    if (auto* d = qobject_cast<CShapeFunctionDlg*>(&modal))
        return "N[" + d->GetDlgItemText(CShapeFunctionDlg::kIdFirst) + "|" +
               d->GetDlgItemText(CShapeFunctionDlg::kIdSecond) + "|" +
               d->GetDlgItemText(CShapeFunctionDlg::kIdValue) + "]";
    if (auto* d = qobject_cast<CShowMatrixDlg*>(&modal)) {
        std::string text = "Kij[" + Joined(PaintedTexts(*d)) + "]";
        // The matrix display is read twice, first as it opened with the partial term and then
        // after the switch to the total. This is why an entry has two bracketed parts, as in
        // "Kij[0.879653][1.60948]".
        d->CheckRadioButton(CShowMatrixDlg::kIdPartial, CShowMatrixDlg::kIdTotal, CShowMatrixDlg::kIdTotal);
        d->SendCommand(CShowMatrixDlg::kIdTotal);
        return text + "[" + Joined(PaintedTexts(*d)) + "]";
    }
    if (auto* d = qobject_cast<CElemMatrixDlg*>(&modal))
        return "Viewer[" + Joined(PaintedTexts(*d)) + "]";
    return "?";
}

class CConvStiffnessDlgTest : public coefftest::CoefficientMatrixTest {
protected:
    // The second setting is fixed at 2 for these tests, so a test chooses just the mode: 0 for the
    // example walk and 1 for the exercise.
    void SetMode(int resolucio) { CoefficientMatrixTest::SetMode(resolucio, 2); }
    // The index counts list rows from 0, so 2 means the third side point, point 1 of side 2-3. The
    // selection change is sent as its own step so that the dialog acts on the new row.
    static void ChooseEntry(Dlg& dlg, int index) {
        dlg.SetCurSel(Dlg::kIdGaussList, index);
        dlg.SendCommand(Dlg::kIdGaussList, platform::Notify::SelChange);
    }
};

TEST_F(CConvStiffnessDlgTest, Tri3CargasMatrixCellsAndList) {
    SetMode(1);
    auto problem = Tri3Cargas();
    ASSERT_TRUE(problem);
    // Read before the dialog exists, to serve as the reference for the element matrix afterwards.
    // A constructor that added H into it would change the diagonal by up to 1.60948.
    const CMatrixHandle Ke = problem->ElementStiffness(1);
    CConvStiffnessDlg dlg(nullptr, problem.get(), 1);
    // The dialog read H without adding it into the problem's element matrix.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(problem->mKe(i, j), Ke(i, j));
    const double r2 = std::sqrt(2.0);
    const double H[3][3] = {
        {2.0 / 3, 1.0 / 3, 0}, {1.0 / 3, 2.0 / 3 + 2 * r2 / 3, r2 / 3}, {0, r2 / 3, 2 * r2 / 3}};
    // The dialog's matrix counts from 1 and the array from 0. Nodes 1 and 3 share no convection
    // side, so H13 = 0 and that pair starts as done.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_NEAR(dlg.Matrix()(i, j), H[i - 1][j - 1], 1e-12) << i << j;
            // Pending exactly where two nodes share a side.
            EXPECT_EQ(dlg.Walk().IsDone(i, j), (i == 1 && j == 3) || (i == 3 && j == 1)) << i << j;
        }
    DetailLog log(dlg);
    // The callback has to be set up before DoModal, which does not return until the dialog has
    // ended. The expectations inside therefore run while the dialog is open.
    guitest::WhenModal([&](QWidget&) {
        ASSERT_EQ(dlg.GetCount(Dlg::kIdGaussList), 4);
        EXPECT_EQ(dlg.GetItemText(Dlg::kIdGaussList, 0), "Lado 1-2: Punto de Gauss 1");
        EXPECT_EQ(dlg.GetItemText(Dlg::kIdGaussList, 1), "Lado 1-2: Punto de Gauss 2");
        EXPECT_EQ(dlg.GetItemText(Dlg::kIdGaussList, 2), "Lado 2-3: Punto de Gauss 1");
        EXPECT_EQ(dlg.GetItemText(Dlg::kIdGaussList, 3), "Lado 2-3: Punto de Gauss 2");
        EXPECT_EQ(dlg.GetWindowText(),
                  platform::LoadString(286).replace(platform::LoadString(286).find("%1"), 2, "1"));
        // Row 2 of the list is side 2-3 at point 1, where N2 is 0.788675 and |J| is half of √2.
        // The clicks that follow keep this point until the list is changed.
        ChooseEntry(dlg, 2);
        Click(dlg, dlg.CellCentre(2, 2));
        EXPECT_EQ(dlg.GetDlgItemText(teaching::kIdOkStep), "Ensam.");
        // Bi and Kij open dialogs, the other three buttons show messages. With the two later Kij
        // clicks that gives the four log entries and three boxes checked below. Bj is left out and
        // would add another N entry.
        for (int id : {Dlg::kIdBi, Dlg::kIdAlpha, Dlg::kIdJ, Dlg::kIdW, Dlg::kIdKij}) {
            Reactivate(dlg);
            EXPECT_TRUE(guitest::ClickControl(dlg, id)) << id;
        }
        Click(dlg, dlg.CellCentre(2, 3));
        Reactivate(dlg);
        guitest::ClickControl(dlg, Dlg::kIdKij);
        // Same coefficient on the other side: side 1-2 at point 2 has |J| = 0.5, so the partial
        // term falls from 0.879653 to 0.622008 while the total stays 1.60948.
        ChooseEntry(dlg, 1);
        Click(dlg, dlg.CellCentre(2, 2));
        Reactivate(dlg);
        guitest::ClickControl(dlg, Dlg::kIdKij);
        guitest::SavePng(guitest::Render(dlg), "CConvStiffnessDlg");
        dlg.EndDialog(platform::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(log.entries.size(), 4u);
    // Node 2 is the first node of side 2-3, so N(2) equals the first side coordinate at this
    // point.
    EXPECT_EQ(log.entries[0], "N[Primera coordenada: 0.788675|Segunda coordenada: 0.211325|N(2): 0.788675]");
    EXPECT_EQ(log.entries[1], "Kij[0.879653][1.60948]");
    EXPECT_EQ(log.entries[2], "Kij[0.235702][0.471405]");
    EXPECT_EQ(log.entries[3], "Kij[0.622008][1.60948]");
    ASSERT_EQ(boxes.texts().size(), 3u);
    EXPECT_EQ(boxes.texts()[0], "El valor de la constante de convección/radiación es: 2.000000");
    EXPECT_EQ(boxes.texts()[1], platform::LoadString(24) + "0.707107");
    // The weight of the two-point Gauss rule is 1. Just the last five characters are compared, so
    // the wording before them is free to change.
    EXPECT_EQ(boxes.texts()[2].substr(boxes.texts()[2].size() - 5), "W = 1");
    // The four side-point terms of (2,2) make H22.
    double sum = 0.0;
    // By side and point the terms are 0.044658 + 0.622008 on side 1-2 and 0.879653 + 0.063157 on
    // side 2-3, together 1.60948.
    for (const ConvectionSidePoint& p : dlg.SidePoints()) sum += ConvectionTerm(p, dlg.Alpha(), 2, 2);
    EXPECT_NEAR(sum, H[1][1], 1e-12);
}

TEST_F(CConvStiffnessDlgTest, ExampleWalkTakes115Presses) {
    SetMode(0);
    auto problem = Tri3Cargas();
    ASSERT_TRUE(problem);
    CConvStiffnessDlg dlg(nullptr, problem.get(), 1);
    DetailLog log(dlg);
    int presses = 0;
    guitest::WhenModal(
        [&](QWidget&) { presses = teachingtest::PressOkUntilClosed(dlg, teaching::kIdOkStep, 200); });
    EXPECT_EQ(dlg.DoModal(), teaching::kIdOkStep);
    EXPECT_EQ(presses, 115);
    // Per coefficient N_i, N_j and the Kij display open as dialogs (α, J and W are messages);
    // 16 coefficients, then the viewer with H.
    ASSERT_EQ(log.entries.size(), 16u * 3u + 1u);
    // The viewer prints four decimals, so H22 = 1.60948 appears as 1.6095.
    EXPECT_NE(log.entries.back().find("1.6095"), std::string::npos) << log.entries.back();
    EXPECT_EQ(boxes.texts().size(), 16u * 3u);
}

TEST_F(CConvStiffnessDlgTest, ExerciseOkCancelAndAuto) {
    SetMode(1);
    auto problem = Tri3Cargas();
    ASSERT_TRUE(problem);
    {
        CConvStiffnessDlg dlg(nullptr, problem.get(), 1);
        guitest::WhenModal([&](QWidget&) {
            // Nothing has been picked yet, so this OK brings the message and leaves the dialog
            // open. After Auto the same button closes it.
            dlg.SendCommand(teaching::kIdOkStep);
            EXPECT_TRUE(dlg.isVisible());
            guitest::ClickControl(dlg, teaching::kIdAuto);
            guitest::ClickControl(dlg, teaching::kIdOkStep);
        });
        EXPECT_EQ(dlg.DoModal(), teaching::kIdOkStep);
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(boxes.texts()[0], platform::LoadString(37));
    }
    CConvStiffnessDlg dlg(nullptr, problem.get(), 1);
    guitest::WhenModal([&](QWidget&) { guitest::ClickControl(dlg, platform::IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    // The boxes are recorded across both dialogs, so a count that is still 1 means Cancel asked
    // nothing in exercise mode.
    EXPECT_EQ(boxes.texts().size(), 1u);
}

TEST_F(CConvStiffnessDlgTest, Qu9ThreeNodeSide) {
    SetMode(1);
    auto problem = Example("qu9_conveccion");
    ASSERT_TRUE(problem);
    CConvStiffnessDlgQu9 dlg(nullptr, problem.get(), 2);
    const CMatrixHandle& H = dlg.Matrix();
    // With α = 2 and L = 1 the factor α L/30 is 1/15, and local node 4 is the middle one with the
    // entry 16. The ends 3 and 5 couple negatively, -1/15.
    EXPECT_NEAR(H(4, 4), 16.0 / 15, 1e-12);
    EXPECT_NEAR(H(3, 3), 4.0 / 15, 1e-12);
    EXPECT_NEAR(H(5, 5), 4.0 / 15, 1e-12);
    EXPECT_NEAR(H(3, 4), 2.0 / 15, 1e-12);
    EXPECT_NEAR(H(3, 5), -1.0 / 15, 1e-12);
    for (int i = 1; i <= 9; ++i)
        for (int j = 1; j <= 9; ++j) {
            // The side joins local nodes 3, 4 and 5, so 9 of the 81 cells are left for the user
            // and the other 72 start as done.
            const bool onSide = i >= 3 && i <= 5 && j >= 3 && j <= 5;
            EXPECT_EQ(dlg.Walk().IsDone(i, j), !onSide) << i << j;
        }
    ASSERT_EQ(dlg.SidePoints().size(), 3u);
    const double expected[] = {0.0888889, 0.888889, 0.0888889};
    // The expected values are rounded, hence the tolerance of 5e-7. They add up to 0.0888889 +
    // 0.888889 + 0.0888889 = 1.06667, which is the 16/15 checked above.
    for (size_t p = 0; p < 3; ++p)
        EXPECT_NEAR(ConvectionTerm(dlg.SidePoints()[p], dlg.Alpha(), 4, 4), expected[p], 5e-7);
    guitest::WhenModal([&](QWidget&) {
        ASSERT_EQ(dlg.GetCount(Dlg::kIdGaussList), 3);
        // The captions use the problem's node numbers in the order the side is listed, 15-10-5,
        // while the matrix above is indexed by local numbers.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(dlg.GetItemText(Dlg::kIdGaussList, k),
                      "Lado 15-10-5: Punto de Gauss " + std::to_string(k + 1));
        dlg.EndDialog(platform::IDCANCEL);
    });
    dlg.DoModal();
}

// The flag chooses between the two data directories, except for tri3_cargas, which is recognised
// by its name. The number of list entries is that of the side points: two sides with two points
// make 4 for that problem.
struct SideCase {
    bool fixture;
    const char* name;
    int element;
    const char* className;
    size_t listEntries;
};

// The parameter comes in through the interface class because the base already is a gtest fixture;
// TestWithParam would bring in a second one.
class CConvStiffnessDlgVariantTest : public CConvStiffnessDlgTest,
                                     public ::testing::WithParamInterface<SideCase> {};

TEST_P(CConvStiffnessDlgVariantTest, PartialsAddUpToTheCoreMatrixAndTheDialogIsRendered) {
    const SideCase& c = GetParam();
    SetMode(1);
    auto problem = std::string(c.name) == "tri3_cargas" ? Tri3Cargas()
                   : c.fixture                          ? Fixture(c.name)
                                                        : Example(c.name);
    ASSERT_TRUE(problem);
    TeachingDialogArgs args;
    args.problem = problem.get();
    args.element = c.element;
    // The dialog is created from the element's type, as a caller that knows only the element would
    // do, so the class name check also covers the choice of variant.
    auto dialog = CreateTeachingDialog(
        TeachingFamily::ConvStiffness,
        VariantForType(TeachingFamily::ConvStiffness, problem->Element(c.element)->nType), args);
    auto* dlg = dynamic_cast<CConvStiffnessDlg*>(dialog.get());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->ClassName(), c.className);
    EXPECT_EQ(dlg->SidePoints().size(), c.listEntries);
    const CMatrixHandle H = problem->ConvectionMatrix(c.element);
    const int n = H.Rows();
    double largest = 0.0;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            double sum = 0.0;
            for (const ConvectionSidePoint& p : dlg->SidePoints())
                sum += ConvectionTerm(p, dlg->Alpha(), i, j);
            // The sum of the side-point terms is a separate calculation and gets room for
            // rounding. The dialog's matrix is held to 1e-15, so it has to agree with the core's
            // almost to the last digit.
            EXPECT_NEAR(sum, H(i, j), 1e-12) << i << j;
            EXPECT_NEAR(dlg->Matrix()(i, j), H(i, j), 1e-15);
            largest = std::max(largest, std::abs(H(i, j)));
        }
    // Without this a problem whose element has no convection side would pass, since zero sums
    // equal a zero matrix.
    EXPECT_GT(largest, 0.0);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(static_cast<size_t>(dlg->GetCount(Dlg::kIdGaussList)), c.listEntries);
        // The three-node triangle's list opens blank.
        if (std::string(c.className) == "CConvStiffnessDlg") {
            EXPECT_EQ(dlg->GetCurSel(Dlg::kIdGaussList), -1);
        }
        // Two nodes of the same side are taken so that the click lands on a cell with a real
        // contribution, whatever the variant's numbering.
        const int i = dlg->SidePoints()[0].localNodes[0];
        const int j = dlg->SidePoints()[0].localNodes[1];
        Click(*dlg, dlg->CellCentre(i, j));
        EXPECT_TRUE(dlg->Walk().HasCoefficient());
        const QImage shot = guitest::Render(*dlg);
        EXPECT_EQ(dlg->ContentsRect().size(), QSize(555, 362));
        EXPECT_EQ(teachingtest::TitleCut(*dlg, c.className), std::vector<std::string>{});
        guitest::SavePng(shot, c.className);
        dlg->EndDialog(platform::IDCANCEL);
    });
    dlg->DoModal();
}

INSTANTIATE_TEST_SUITE_P(Sides, CConvStiffnessDlgVariantTest,
                         ::testing::Values(SideCase{false, "tri3_cargas", 1, "CConvStiffnessDlg", 4},
                                           SideCase{true, "tri6_conveccion", 1, "CConvStiffnessDlgTri6", 3},
                                           SideCase{true, "qu4_conveccion", 1, "CConvStiffnessDlgQu4", 2},
                                           SideCase{true, "qu8_conveccion", 1, "CConvStiffnessDlgQu8", 3},
                                           SideCase{false, "qu9_conveccion", 2, "CConvStiffnessDlgQu9", 3}));

}  // namespace
