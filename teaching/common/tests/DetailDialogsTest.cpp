// The detail dialogs of the element terms and of the load terms, on placa element 1 (nodes 1 (0,0),
// 2 (1,0), 3 (1,1), k = 1.5) and the quadrilateral examples.
//
// Hand calculation for placa element 1: with N1 = 1 - ξ, N2 = ξ - η, N3 = η (the TRI3 shape functions
// 1 - ξ - η, ξ, η on the corners (0,0), (1,0), (1,1)), J(i, j) = Σ dN_k/dξ_i x_j(k) gives
// J = [[x2 - x1, y2 - y1], [x3 - x1, y3 - y1]] = [[1, 0], [1, 1]], det J = 1, J^-1 = [[1, 0], [-1, 1]];
// the local derivatives of N1 are (-1, -1), so B1 = J^-1 (-1, -1) = (-1, 0), and likewise B2 = (1, -1),
// B3 = (0, 1). The one Gauss point of TRI3 is (1/3, 1/3), where N1 = 1/3. The Gauss weights are those of
// the rules: 1/2 for the one-point triangle, 1 for 2 x 2 Gauss-Legendre, 5/9 and 8/9 for three points.
#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>

#include "core/Element.h"
#include "platform/qt/Bitmaps.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/ConstitutiveMatrixDlg.h"
#include "teaching/common/DetailPictures.h"
#include "teaching/common/GaussWeightDlg.h"
#include "teaching/common/JacobianDlg.h"
#include "teaching/common/ShapeFunctionDlg.h"
#include "teaching/common/SideValuesDlg.h"
#include "teaching/common/SourceConstDlg.h"
#include "teaching/common/StrainMatrixDlg.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace {

using teachingtest::PaintedTexts;

// Base of the tests that open placa. The fixture owns the problem and the dialogs get only its raw
// pointer; they are locals of the test bodies, so they are gone before the problem is released.
class DetailDialogTest : public guitest::GuiTest {
protected:
    void SetUp() override {
        problem = teachingtest::OpenExample("placa");
        // A fatal failure in SetUp keeps the test body from running, so the bodies use problem
        // without checking it again.
        ASSERT_TRUE(problem);
    }
    // Writes the setting that picks how a dialog opens. With 0 the tests below find the formula
    // first and the values after one OK; with 1 the first OK closes the dialog. Each test calls it
    // before constructing the dialog it is meant for.
    void SetMode(int mode) { settings.SetInt("Resolucio", mode); }
    std::unique_ptr<FEM_Thermal> problem;
};

// Runs the dialog modally, acting inside; returns how many OK clicks closed it (up to three).
template <class Dialog>
int OksToClose(Dialog& dlg) {
    int oks = 0;
    // The callback is handed over before DoModal because DoModal does not return until the dialog
    // has ended; all clicks and checks on the open dialog have to happen inside it.
    guitest::WhenModal([&](QWidget&) {
        while (dlg.isVisible() && oks < 3) {
            // Counted before the click, so the click that closes the dialog is included: a dialog
            // that closes at once gives 1, one that shows its values first gives 2. The limit of
            // three ends the loop for a dialog that stays open.
            ++oks;
            guitest::ClickControl(dlg, platform::IDOK);
            guitest::Settle();
        }
    });
    dlg.DoModal();
    return oks;
}

// --- Constitutive matrix -------------------------------------------------------------------------

using CConstitutiveMatrixDlgTest = DetailDialogTest;

// Keeps the order of Labels(), so a comparison with an expected list checks the order of the
// entries as well as their texts.
std::vector<std::string> LabelTexts(const CPictureButton& picture) {
    std::vector<std::string> texts;
    for (const auto& label : picture.Labels()) texts.push_back(label->text);
    return texts;
}

// Follows both steps of example mode: the formula picture without labels, then the values, then
// the close on the second OK.
TEST_F(CConstitutiveMatrixDlgTest, ExampleModeShowsTheLabelsOnTheFirstOk) {
    SetMode(0);
    CConstitutiveMatrixDlg dlg(problem.get(), 1, problem->SetMaterial(1));
    guitest::WhenModal([&](QWidget&) {
        EXPECT_TRUE(dlg.FormulaShown());
        EXPECT_TRUE(dlg.Picture().Labels().empty());
        EXPECT_EQ(dlg.Picture().nBitmapId, CConstitutiveMatrixDlg::kFormulaPicture);
        guitest::SavePng(guitest::Render(dlg), "CConstitutiveMatrixDlg_formula");
        guitest::ClickControl(dlg, platform::IDOK);
        EXPECT_TRUE(dlg.isVisible());
        // The first OK only changes the view and the dialog stays open. Each label is ten
        // characters wide, and the leading spaces are part of the comparison.
        EXPECT_FALSE(dlg.FormulaShown());
        // (i, j) at i/3 across, j/3 down: the diagonal 1.5, the rest 0.
        EXPECT_EQ(LabelTexts(dlg.Picture()),
                  (std::vector<std::string>{"    1.5000", "    0.0000", "    0.0000", "    1.5000"}));
        guitest::Settle();
        guitest::SavePng(guitest::Render(dlg), "CConstitutiveMatrixDlg");
        guitest::ClickControl(dlg, platform::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
}

// Covers the two ways to skip the formula step: exercise mode, and example mode once the values
// have been looked at through the formula button.
TEST_F(CConstitutiveMatrixDlgTest, ExerciseModeOrASeenValueClosesOnTheFirstOk) {
    SetMode(1);
    CConstitutiveMatrixDlg exercise(problem.get(), 1, problem->SetMaterial(1));
    EXPECT_EQ(OksToClose(exercise), 1);
    SetMode(0);
    CConstitutiveMatrixDlg toggled(problem.get(), 1, problem->SetMaterial(1));
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(toggled, CFormulaFirstDlg::kIdFormula);
        // One press of the formula button counts as having seen the values, so the single OK that
        // follows closes the dialog, although mode 0 otherwise takes two.
        EXPECT_EQ(toggled.ValuesSeen(), 1);
        guitest::ClickControl(toggled, platform::IDOK);
    });
    EXPECT_EQ(toggled.DoModal(), platform::IDOK);
}

// Fills the whole picture with white; the widening test measures sizes only, so the content does
// not matter.
void PaintWide(QPainter& p, const QSize& size) { p.fillRect(QRect(QPoint(), size), Qt::white); }

struct WideningCase {
    int extra;  // picture width minus the drawing control's width
    // Pixels by which the dialog and its drawing control should grow.
    int expected;
};

class CConstitutiveMatrixDlgWideningTest : public CConstitutiveMatrixDlgTest,
                                           public ::testing::WithParamInterface<WideningCase> {
protected:
    // The test replaces the registered picture 165 with a blank one. Registering the detail
    // pictures again puts the real one back, so that later tests in the same process do not draw
    // the blank.
    void TearDown() override { teaching::RegisterDetailPictures(); }
};

// Measures a dialog with the regular picture, registers a picture of another width, then compares
// a second dialog with the first. The plain dialog has to be created before the registration, or
// there would be no baseline.
TEST_P(CConstitutiveMatrixDlgWideningTest, AWiderFormulaWidensTheDialog) {
    CConstitutiveMatrixDlg plain(problem.get(), 1, problem->SetMaterial(1));
    plain.Create();
    const int controlWidth = plain.GetDlgItem(CConstitutiveMatrixDlg::kIdPicture)->width();
    // Static storage keeps the entry alive after the test body ends. Its initializer runs only
    // once for all parameters, which is why the width is assigned separately on the next line for
    // each case.
    static platform::BitmapEntry wide[] = {{165, nullptr, 0, 127, 0xffffffff, PaintWide}};
    wide[0].width = controlWidth + GetParam().extra;
    platform::RegisterBitmaps(wide);
    CConstitutiveMatrixDlg dlg(problem.get(), 1, problem->SetMaterial(1));
    dlg.Create();
    const int d = GetParam().expected;
    EXPECT_EQ(dlg.width(), plain.width() + d);
    EXPECT_EQ(dlg.GetDlgItem(CConstitutiveMatrixDlg::kIdPicture)->width(), controlWidth + d);
    // The buttons shift right by the same amount as the dialog widens, so they keep their distance
    // from its right edge. The cast gives the braced list one element type, which the loop needs
    // to deduce it.
    for (int id : {platform::IDOK, platform::kIdHelp, static_cast<int>(CFormulaFirstDlg::kIdFormula)})
        EXPECT_EQ(dlg.GetDlgItem(id)->x(), plain.GetDlgItem(id)->x() + d) << id;
}

// A picture 40 pixels wider than the control widens the dialog by 40; one 30 pixels narrower
// leaves it as it is, since the dialog does not shrink.
INSTANTIATE_TEST_SUITE_P(Pictures, CConstitutiveMatrixDlgWideningTest,
                         ::testing::Values(WideningCase{40, 40}, WideningCase{-30, 0}));

// --- Jacobian ------------------------------------------------------------------------------------

using CJacobianDlgTest = DetailDialogTest;

// Element 1 suits this check because its J is not symmetric: J(1,2) = 0 and J(2,1) = 1, so swapped
// indices would change the order of the texts.
TEST_F(CJacobianDlgTest, WritesTheDeterminantAndTheFirstIndexAcross) {
    SetMode(0);
    CJacobianDlg dlg(problem.get(), 1, problem->Jacobian(1, 1));
    guitest::WhenModal([&](QWidget&) {
        EXPECT_TRUE(PaintedTexts(dlg).empty());  // the formula picture first
        guitest::SavePng(guitest::Render(dlg), "CJacobianDlg_formula");
        guitest::ClickControl(dlg, platform::IDOK);
        // det J, then J(1,1), J(1,2), J(2,1), J(2,2) at (i across, j down): row 1 reads J(1,1) J(2,1).
        EXPECT_EQ(PaintedTexts(dlg),
                  (std::vector<std::string>{"1.00000 =", "1.00000", "0.00000", "1.00000", "1.00000"}));
        guitest::SavePng(guitest::Render(dlg), "CJacobianDlg");
        guitest::ClickControl(dlg, platform::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
}

TEST_F(CJacobianDlgTest, EntriesStandInTheirCells) {
    SetMode(0);
    CJacobianDlg dlg(problem.get(), 1, problem->Jacobian(1, 1));
    // Declared outside the callback so that the positions can be checked after the dialog has
    // closed.
    std::vector<DrawRecord> log;
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(dlg, platform::IDOK);
        log = teachingtest::PaintedRecords(dlg);
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
    std::vector<QPoint> at;
    for (const DrawRecord& r : log)
        if (r.kind == DrawRecord::Text)
            at.push_back(QPoint(r.rect.left, r.rect.top));
    // The determinant and four entries. The assertion is fatal because the lines below index into
    // the list.
    ASSERT_EQ(at.size(), 5u);
    // J(1,2) = 0 is the third text: first column (as J(1,1)), second row (below J(1,1)).
    EXPECT_EQ(at[2].x(), at[1].x());
    // The fourth text is J(2,1): to the right of J(1,1) and on the same line, so the first index
    // runs across and the second down.
    EXPECT_GT(at[2].y(), at[1].y());
    EXPECT_GT(at[3].x(), at[1].x());
    EXPECT_EQ(at[3].y(), at[1].y());
}

// --- Derivative matrix B -------------------------------------------------------------------------

using CStrainMatrixDlgTest = DetailDialogTest;

// The fourth constructor number is the node; the last one chooses the transposed row (1) or the
// column (0), as the next test shows.
TEST_F(CStrainMatrixDlgTest, TransposedRowAndItsComponents) {
    SetMode(0);
    CStrainMatrixDlg dlg(problem.get(), 1, 1, 1, 1);
    guitest::WhenModal([&](QWidget&) {
        // Formula view: the node number in B's subscript, "T" and both N subscripts; then the four
        // N subscripts of the lower formula.
        EXPECT_EQ(PaintedTexts(dlg), (std::vector<std::string>{"1", "T", "1", "1", "1", "1", "1", "1"}));
        guitest::SavePng(guitest::Render(dlg), "CStrainMatrixDlg_formula");
        // The values can be traced from J^-1 and the local derivatives (-1, -1): 1·(-1) + 0·(-1) =
        // -1 for x, and -1·(-1) + 1·(-1) = 0 for y.
        guitest::ClickControl(dlg, platform::IDOK);
        // Upper: the row (-1, 0). Lower, by rows: dN1/dx | J^-1 row 1 | dN1/dxi, then the second row.
        EXPECT_EQ(PaintedTexts(dlg), (std::vector<std::string>{"-1.00", "0.00", "-1.00", "1.00", "0.00",
                                                               "-1.00", "0.00", "-1.00", "1.00", "-1.00"}));
        guitest::SavePng(guitest::Render(dlg), "CStrainMatrixDlg");
        guitest::ClickControl(dlg, platform::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
}

// Node 2 has the local derivatives (1, 0), so J^-1 gives (1, -1). The two components differ in
// sign, which shows their order in the column.
TEST_F(CStrainMatrixDlgTest, ColumnOfNodeTwo) {
    SetMode(0);
    CStrainMatrixDlg dlg(problem.get(), 1, 1, 2, 0);
    guitest::WhenModal([&](QWidget&) {
        const std::vector<std::string> formula = PaintedTexts(dlg);
        // Guards the iterator range below, which would run past the end of a shorter list.
        ASSERT_GE(formula.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(formula.begin(), formula.begin() + 3),
                  (std::vector<std::string>{"2", "2", "2"}));  // no "T" on the column
        guitest::ClickControl(dlg, platform::IDOK);
        const std::vector<std::string> texts = PaintedTexts(dlg);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0], "1.00");
        EXPECT_EQ(texts[1], "-1.00");
        guitest::SavePng(guitest::Render(dlg), "CStrainMatrixDlg_column");
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
}

// --- Shape function and Gauss weight -------------------------------------------------------------

using CShapeFunctionDlgTest = DetailDialogTest;

// At the point (1/3, 1/3), N1 = 1 - 1/3 - 1/3 = 1/3, so both coordinates and the value read
// 0.333333. The third coordinate's text stays empty. Create is enough to read the texts; the
// dialog is shown only for its picture.
TEST_F(CShapeFunctionDlgTest, CoordinatesAndValueOfNodeOne) {
    CShapeFunctionDlg dlg(problem.get(), 1, 1, 1, 1.0 / 3.0);
    dlg.Create();
    EXPECT_EQ(dlg.GetDlgItemText(CShapeFunctionDlg::kIdFirst), "Primera coordenada: 0.333333");
    EXPECT_EQ(dlg.GetDlgItemText(CShapeFunctionDlg::kIdSecond), "Segunda coordenada: 0.333333");
    EXPECT_EQ(dlg.GetDlgItemText(CShapeFunctionDlg::kIdValue), "N(1): 0.333333");
    EXPECT_EQ(dlg.GetDlgItemText(CShapeFunctionDlg::kIdThird), "");
    dlg.show();
    guitest::Settle();
    guitest::SavePng(guitest::Render(dlg), "CShapeFunctionDlg");
}

// One Gauss point of an example and the texts expected for it. A null first means that the
// coordinates are not compared, and second is then not read.
struct WeightCase {
    const char* example;
    int element, i, j, weightIndex;
    const char* first;
    const char* second;
    const char* weight;
};

// GoogleTest prints a parameter with this operator, for example "qu4_flujos_22_w2". It stands in
// the namespace of WeightCase so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const WeightCase& c) {
    return os << c.example << "_" << c.i << c.j << "_w" << c.weightIndex;
}

// Derives from GuiTest directly because each case opens its own example instead of placa.
class CGaussWeightDlgTest : public guitest::GuiTest, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(CGaussWeightDlgTest, ShowsThePointAndItsWeight) {
    const WeightCase& c = GetParam();
    const auto problem = teachingtest::OpenExample(c.example);
    ASSERT_TRUE(problem);
    CGaussWeightDlg dlg(problem.get(), c.element, c.i, c.j);
    // Set before Create, and the weight's text is read after it.
    dlg.nWeightIndex = c.weightIndex;
    dlg.Create();
    if (c.first) {
        EXPECT_EQ(dlg.GetDlgItemText(CGaussWeightDlg::kIdFirst), c.first);
        EXPECT_EQ(dlg.GetDlgItemText(CGaussWeightDlg::kIdSecond), c.second);
    }
    EXPECT_EQ(dlg.GetDlgItemText(CGaussWeightDlg::kIdWeight), c.weight);
    // Wrapped in std::string to compare characters, not pointers. Only one case uses this example,
    // so the picture is written once.
    if (std::string(c.example) == "qu4_flujos") {
        dlg.show();
        guitest::Settle();
        guitest::SavePng(guitest::Render(dlg), "CGaussWeightDlg");
    }
}

// The coordinates 0.577350 are 1/√3 of the 2 x 2 rule. In the three-point rule the middle index 2
// has weight 8/9 = 0.888889, and the outer indices 1 and 3 share 5/9 = 0.555556.
INSTANTIATE_TEST_SUITE_P(
    Rules, CGaussWeightDlgTest,
    ::testing::Values(
        WeightCase{"placa", 1, 1, 0, 1, nullptr, nullptr, "Valor del peso: 0.500000"},
        WeightCase{"qu4_flujos", 1, 2, 2, 2, "Primera coordenada: 0.577350", "Segunda coordenada: 0.577350",
                   "Valor del peso: 1.000000"},
        WeightCase{"qu8_flujo_lateral", 1, 2, 1, 2, nullptr, nullptr, "Valor del peso: 0.888889"},
        WeightCase{"qu8_flujo_lateral", 1, 1, 1, 1, nullptr, nullptr, "Valor del peso: 0.555556"},
        WeightCase{"qu8_flujo_lateral", 1, 3, 1, 3, nullptr, nullptr, "Valor del peso: 0.555556"}));

// --- Load constants ------------------------------------------------------------------------------

using CSourceConstDlgTest = DetailDialogTest;

// Zero is included because it must still be written, as "0.00", rather than left out.
TEST_F(CSourceConstDlgTest, WritesTheConstantAfterTheEqualsSign) {
    for (const auto& row : {std::pair{8.0, "8.00"}, std::pair{0.0, "0.00"}}) {
        const double generation = row.first;
        const char* const text = row.second;
        CSourceConstDlg dlg(problem.get(), generation);
        std::vector<DrawRecord> log;
        guitest::WhenModal([&](QWidget&) {
            log = teachingtest::PaintedRecords(dlg);
            // The picture, the size and the title are checked for the nonzero value only; they
            // would add nothing on the second pass.
            if (generation != 0.0) {
                guitest::SavePng(guitest::Render(dlg), "CSourceConstDlg");
                EXPECT_EQ(dlg.ContentsRect().size(), QSize(357, 150));
                EXPECT_EQ(teachingtest::TitleCut(dlg, "CSourceConstDlg"), std::vector<std::string>{});
            }
            dlg.EndDialog(platform::IDOK);
        });
        dlg.DoModal();
        const auto found = std::find_if(log.begin(), log.end(),
                                        [](const DrawRecord& r) { return r.kind == DrawRecord::Text; });
        // Fatal, because found is dereferenced below.
        ASSERT_NE(found, log.end());
        EXPECT_EQ(found->text, text);
        const QRect frame = dlg.DlgItemRect(CSourceConstDlg::kIdDrawing);
        // The text starts 60 pixels right of and 15 below the corner of the drawing control,
        // wherever the layout puts that control.
        EXPECT_EQ(found->rect.left, frame.left() + 60);
        EXPECT_EQ(found->rect.top, frame.top() + 15);
    }
}

// Builds the vector the dialog takes, indexed from 1: outside value, coefficient, flux. The other
// five entries are left as the constructor makes them.
CVector SideValues(double phiExt, double alpha, double flux) {
    CVector v(8);
    v(1) = phiExt;
    v(2) = alpha;
    v(3) = flux;
    return v;
}

class CSideValuesDlgTest : public DetailDialogTest {};

// The screen order is not the vector's order: alpha comes first, then the outside value, the flux,
// and last alpha times the outside value minus the flux, 2·20 - 5 = 35.
TEST_F(CSideValuesDlgTest, FourValuesAfterTheFormula) {
    SetMode(0);
    CSideValuesDlg dlg(SideValues(20, 2, 5));
    guitest::WhenModal([&](QWidget&) {
        EXPECT_TRUE(PaintedTexts(dlg).empty());
        guitest::SavePng(guitest::Render(dlg), "CSideValuesDlg_formula");
        guitest::ClickControl(dlg, platform::IDOK);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(PaintedTexts(dlg), (std::vector<std::string>{"= 2", "= 20", "= 5", "= 35"}));
        guitest::SavePng(guitest::Render(dlg), "CSideValuesDlg");
        guitest::ClickControl(dlg, platform::IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
}

TEST_F(CSideValuesDlgTest, NegligibleFluxIsZero) {
    SetMode(0);
    CSideValuesDlg dlg(SideValues(20, 2, 3e-11));
    // The tiny flux is already exactly 0 in the stored values before anything is painted, so the
    // last line becomes 2·20 - 0 = 40.
    EXPECT_EQ(dlg.Values()(3), 0.0);
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(dlg, platform::IDOK);
        EXPECT_EQ(PaintedTexts(dlg), (std::vector<std::string>{"= 2", "= 20", "= 0", "= 40"}));
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
}

// A flux that the convection's alpha times the outside value cancels (0.1 x 3 in doubles is
// 0.30000000000000004, 5.55e-17 off 0.3): the difference is written as 0, not as the rounding left.
TEST_F(CSideValuesDlgTest, ADifferenceThatCancelsIsZero) {
    SetMode(0);
    CSideValuesDlg dlg(SideValues(3, 0.1, 0.3));
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(dlg, platform::IDOK);
        // Only the difference is written as zero; the three values it comes from keep their own
        // digits.
        EXPECT_EQ(PaintedTexts(dlg), (std::vector<std::string>{"= 0.1", "= 3", "= 0.3", "= 0"}));
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
}

// The same values as in the first test, but without the formula step, so a single OK is enough.
TEST_F(CSideValuesDlgTest, ExerciseModeClosesOnTheFirstOk) {
    SetMode(1);
    CSideValuesDlg dlg(SideValues(20, 2, 5));
    EXPECT_EQ(OksToClose(dlg), 1);
}

}  // namespace
