// The element conductivity matrix dialog and its four variants, driven through their controls.
//
// Where the expected numbers come from (by hand, or by a second, exact calculation):
// - placa element 1, the triangle (0,0), (1,0), (1,1) with k = 1.5: gradients of N1..N3 (-1, 0),
//   (1, -1), (0, 1), area 1/2, so Ke = 0.75 [[1, -1, 0], [-1, 2, -1], [0, -1, 1]]; element 2,
//   (0,0), (1,1), (0,1): gradients (0, -1), (1, 0), (-1, 1), Ke = 0.75 [[1, 0, -1], [0, 1, -1],
//   [-1, -1, 2]]. Node 2 of element 1 is (1, 0), local (1, 0).
// - qu4_flujos element 1, the unit square with k = 0.5, a = 1/sqrt(3), |J| = 1/4: at Gauss point
//   (-a, -a) K11^(1) = (1 + a)^2/16 = 1/12 + 1/(8 sqrt 3) = 0.155502 and K12^(1) = -(a + a^2)/16 =
//   -0.0569177; the bilinear square's closed form K11 = 2k/3 = 1/3, K12 = -k/6 = -1/12.
// - tri6_generacion element 1 (right triangle with mid-side nodes, k = 1, integrated symbolically):
//   K22 = 8/3, K12 = -2/3, K13 = 1/6, K15 = 0.
// - qu8_flujo_lateral element 1 (unit square, k = 1, exact): K11 = 52/45, K12 = -37/45, K24 = 0.
// - qu9_conveccion element 2 ([1, 2] x [0, 1], k = 4, exact): K11 = 112/45, K99 = 1024/45.
// The walk's press counts follow from its rule: n^2 coefficients at each of g points, one press to
// reach each and one per explanation (6 for triangles), then the viewer, the closing look and the
// close: 9 x 7 + 3 = 66 for the 3-node triangle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "platform/testing/GuiTest.h"
#include "shell/ui/TipDlg.h"
#include "shell/ui/tests/StartTestHost.h"
#include "teaching/common/ConstitutiveMatrixDlg.h"
#include "teaching/common/ElemMatrixDlg.h"
#include "teaching/common/GaussWeightDlg.h"
#include "teaching/common/JacobianDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/StrainMatrixDlg.h"
#include "teaching/element/ElemStiffnessDlg.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/element/tests/CoefficientMatrixTestSupport.h"

namespace {

using Dlg = CCoefficientMatrixDlg;
using coefftest::Joined;
using coefftest::PaintedTexts;

// Declared ahead because the log's constructor below passes it on; the definition follows the
// helpers.
std::string Describe(QWidget& modal);

// Logs the detail dialogs over the dialog by what each showed.
struct DetailLog : coefftest::DetailLog {
    explicit DetailLog(QWidget& dialog) : coefftest::DetailLog(dialog, Describe) {}
};

std::unique_ptr<FEM_Thermal> OpenExample(const std::string& name) {
    return testprojects::OpenProblem(std::string(QUORL_EXAMPLES) + "/" + name + ".tkq");
}

// What a detail dialog showed: its kind and arguments, and for the Kij display the partial item
// and, when it has one, the total item.
std::string Describe(QWidget& modal) {
    // One dialog class shows both B matrices. The transposed one is Bi, the left factor of the
    // product, and the node number tells which index of the coefficient was used.
    if (auto* d = qobject_cast<CStrainMatrixDlg*>(&modal))
        return std::string(d->Transposed() ? "Bi(" : "Bj(") + std::to_string(d->Node()) + ")";
    if (qobject_cast<CConstitutiveMatrixDlg*>(&modal))
        return "D";
    if (qobject_cast<CJacobianDlg*>(&modal))
        return "J";
    if (auto* d = qobject_cast<CGaussWeightDlg*>(&modal))
        return "W(" + std::to_string(d->nWeightIndex) + ")";
    if (auto* d = qobject_cast<CShowMatrixDlg*>(&modal)) {
        std::string text = "Kij[" + Joined(PaintedTexts(*d)) + "]";
        // The total item is visible when the element has several Gauss points. The three-node
        // triangle therefore logs one bracket, "Kij[ 0.75]", and QU4 two,
        // "Kij[0.155502][0.333333]".
        if (d->GetDlgItem(CShowMatrixDlg::kIdTotal)->isVisible()) {
            d->CheckRadioButton(CShowMatrixDlg::kIdPartial, CShowMatrixDlg::kIdTotal,
                                CShowMatrixDlg::kIdTotal);
            d->SendCommand(CShowMatrixDlg::kIdTotal);
            text += "[" + Joined(PaintedTexts(*d)) + "]";
        }
        return text;
    }
    if (auto* d = qobject_cast<CElemMatrixDlg*>(&modal))
        return "Viewer[" + Joined(PaintedTexts(*d)) + "]";
    if (qobject_cast<CTipDlg*>(&modal))
        return "Tip";
    // An unexpected dialog still leaves an entry, so it disturbs the counts and indices the tests
    // compare instead of passing unseen.
    return "?";
}

class CElemStiffnessDlgTest : public coefftest::CoefficientMatrixTest {
protected:
    // Messages are off by default, so a test sees the tip just when it asks for level 2. The base
    // is named in the call because this method hides the one it forwards to.
    void SetMode(int resolucio, int messages = 0) { CoefficientMatrixTest::SetMode(resolucio, messages); }
    // The event is sent and handled before sendEvent returns, so a test can check the readouts on
    // its next line. No button is held, which makes it a hover and not a drag.
    static void Move(QWidget& dlg, const QPoint& pixel) {
        QMouseEvent move(QEvent::MouseMove, pixel, dlg.mapToGlobal(pixel), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&dlg, &move);
    }
    // The cast is unchecked, so the identifier must belong to one of the image buttons.
    static std::string Lower(Dlg& dlg, int id) {
        return static_cast<CImageButton*>(dlg.GetDlgItem(id))->LowerCaption.Text();
    }
    static std::string Upper(Dlg& dlg, int id) {
        return static_cast<CImageButton*>(dlg.GetDlgItem(id))->UpperCaption.Text();
    }
    // The dialog's surface after a paint, at a pixel, against the same place of a grid picture.
    static QRgb SurfacePixel(Dlg& dlg, const QPoint& p) {
        // The surface holds the last painted state. It must be marked stale and repainted before
        // it is read, or the pixel could belong to the previous selection.
        dlg.Invalidate();
        dlg.repaint();
        guitest::Settle();
        return dlg.SurfaceImage().pixel(p);
    }
    static QRgb PicturePixel(Dlg& dlg, int picture, const QPoint& p) {
        // The grid picture has its own origin, so the dialog position is shifted by the grid's
        // left and top corner before the pixel is looked up.
        return platform::LoadBitmap(picture).pixel(p - QPoint(dlg.Grid().left, dlg.Grid().top));
    }
};

// --- Example mode -------------------------------------------------------------------------------

TEST_F(CElemStiffnessDlgTest, ExampleWalkOnPlacaEndsAfter66Presses) {
    // Level 2 lets the tip appear on the first press, which is why the log below starts with it.
    SetMode(0, 2);
    auto problem = OpenExample("placa");
    ASSERT_TRUE(problem);
    CElemStiffnessDlg dlg(nullptr, problem.get(), 1);
    DetailLog log(dlg);
    int presses = 0;
    bool firstPressCurrent = false;
    size_t logAfterViewer = 0;
    std::string okBeforeClose;
    guitest::WhenModal([&](QWidget&) {
        // The walk is expected to close the dialog itself, which ends the loop. The bound of 100
        // keeps a longer walk from running on.
        while (dlg.isVisible() && presses < 100) {
            Reactivate(dlg);
            if (!guitest::ClickControl(dlg, teaching::kIdOkStep)) {
                ADD_FAILURE() << "OK refused after " << presses << " presses";
                // A refused press is not counted, so without leaving here the loop would repeat
                // for ever. Ending the dialog also lets DoModal return.
                dlg.EndDialog(platform::IDCANCEL);
                break;
            }
            ++presses;
            if (presses == 1)
                firstPressCurrent = dlg.Walk().nSelI == 1 && dlg.Walk().nSelJ == 1;
            // The nine coefficients take 9 x 7 = 63 presses. Press 64 opens the viewer, 65 is the
            // closing look and 66 closes, so the log must not grow after this one.
            if (presses == 64)
                logAfterViewer = log.entries.size();
            if (presses == 65)
                okBeforeClose = dlg.GetDlgItemText(teaching::kIdOkStep);
        }
    });
    EXPECT_EQ(dlg.DoModal(), teaching::kIdOkStep);
    EXPECT_EQ(presses, 66);
    EXPECT_TRUE(firstPressCurrent);
    EXPECT_EQ(okBeforeClose, "Ensam.");
    ASSERT_GE(log.entries.size(), 7u);
    // The first press gives the tip and selects K11 without explaining it. Explanation e of
    // coefficient c, both counted from 0, is then entry 1 + 6c + e.
    EXPECT_EQ(log.entries[0], "Tip");
    EXPECT_EQ(log.entries[1], "Bi(1)");
    EXPECT_EQ(log.entries[2], "D");
    EXPECT_EQ(log.entries[3], "Bj(1)");
    EXPECT_EQ(log.entries[4], "J");
    EXPECT_EQ(log.entries[5], "W(1)");
    // The width of five puts a blank before 0.75. There is no second bracket because the one Gauss
    // point already gives the whole coefficient.
    EXPECT_EQ(log.entries[6], "Kij[ 0.75]");
    // K12 and K13: one Gauss point, so the coefficient alone ("%5g").
    EXPECT_EQ(log.entries[12], "Kij[-0.75]");
    // K13 is the third coefficient, so its Kij is entry 1 + 6 x 2 + 5 = 18. The gradients (-1, 0)
    // and (0, 1) are perpendicular and the product is 0.
    EXPECT_EQ(log.entries[18], "Kij[    0]");
    // 1 tip + 9 x 6 explanations + the viewer, which is the last thing opened.
    ASSERT_EQ(log.entries.size(), 56u);
    EXPECT_EQ(logAfterViewer, 56u);
    // A search that may match at position 0 alone is a test for the prefix.
    EXPECT_EQ(log.entries.back().rfind("Viewer[", 0), 0u);
    EXPECT_NE(log.entries.back().find("-0.7500"), std::string::npos);
}

TEST_F(CElemStiffnessDlgTest, ExampleWalkWithoutTipsStartsWithBi) {
    SetMode(0, 0);
    auto problem = OpenExample("placa");
    ASSERT_TRUE(problem);
    CElemStiffnessDlg dlg(nullptr, problem.get(), 1);
    DetailLog log(dlg);
    guitest::WhenModal([&](QWidget&) {
        // With tips off this press selects K11 and opens nothing. The second press opens the first
        // explanation, which leaves one entry in the log.
        guitest::ClickControl(dlg, teaching::kIdOkStep);
        guitest::ClickControl(dlg, teaching::kIdOkStep);
        dlg.EndDialog(platform::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Bi(1)"}));
}

TEST_F(CElemStiffnessDlgTest, ExampleCancelAsksAndNoKeepsTheDialog) {
    SetMode(0);
    auto problem = OpenExample("placa");
    ASSERT_TRUE(problem);
    CElemStiffnessDlg dlg(nullptr, problem.get(), 1);
    // The answers are used in the order they are given: No for the first Cancel, Yes for the
    // second.
    boxes.Answer(platform::IDNO);
    boxes.Answer(platform::IDYES);
    bool keptAfterNo = false;
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(dlg, platform::IDCANCEL);
        // Read between the two clicks, because the second one closes the dialog and the difference
        // would be lost.
        keptAfterNo = dlg.isVisible();
        guitest::ClickControl(dlg, platform::IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(keptAfterNo);
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(58));
}

// --- Exercise mode ------------------------------------------------------------------------------

TEST_F(CElemStiffnessDlgTest, ExercisePicksNodesCellsAndEmptySpace) {
    SetMode(1);
    auto problem = OpenExample("placa");
    ASSERT_TRUE(problem);
    CElemStiffnessDlg dlg(nullptr, problem.get(), 1);
    int result = 0;
    guitest::WhenModal([&](QWidget&) {
        // The sketch counts its nodes from 0, so entry 1 is node 2 and entry 2 is node 3.
        const auto& nodes = dlg.Sketch().globalPane.nodes;
        // The first node click sets the row and leaves the column open. The next click completes
        // the coefficient K23.
        Click(dlg, dlg.GlobalPixel(nodes[1]));
        EXPECT_TRUE(dlg.Walk().RowPending());
        Click(dlg, dlg.GlobalPixel(nodes[2]));
        EXPECT_EQ(dlg.Walk().nSelI, 2);
        EXPECT_EQ(dlg.Walk().nSelJ, 3);
        EXPECT_TRUE(dlg.Walk().IsDone(2, 3));
        EXPECT_TRUE(dlg.Walk().IsDone(3, 2));
        // The mirror shows the done picture, the chosen cell the current one.
        EXPECT_EQ(SurfacePixel(dlg, dlg.CellCentre(3, 2)), PicturePixel(dlg, 324, dlg.CellCentre(3, 2)));
        EXPECT_EQ(SurfacePixel(dlg, dlg.CellCentre(2, 3)), PicturePixel(dlg, 139, dlg.CellCentre(2, 3)));
        // The shape function shown belongs to the column: N3 for the cell (2, 3), and N1 once (3,
        // 1) is chosen further down.
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdShapeLabel), "Func. Forma N3");
        for (int id : {Dlg::kIdKij, Dlg::kIdBi, Dlg::kIdD, Dlg::kIdBj, Dlg::kIdJ, Dlg::kIdW})
            EXPECT_TRUE(dlg.GetDlgItem(id)->isEnabled()) << id;
        guitest::SavePng(guitest::Render(dlg), "CElemStiffnessDlg");

        Click(dlg, dlg.CellCentre(3, 1));
        EXPECT_EQ(dlg.Walk().nSelI, 3);
        EXPECT_EQ(dlg.Walk().nSelJ, 1);
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdShapeLabel), "Func. Forma N1");

        // Empty space of the global pane: its top-left corner holds no node.
        const QRect pane = dlg.DlgItemRect(teaching::kIdGlobalPane);
        Click(dlg, pane.topLeft() + QPoint(3, 3));
        EXPECT_EQ(dlg.Walk().nSelI, 0);
        EXPECT_EQ(dlg.GetDlgItemText(Dlg::kIdShapeLabel), "");
        EXPECT_FALSE(dlg.GetDlgItem(Dlg::kIdKij)->isEnabled());

        // OK before completion: the message, and the dialog stays.
        dlg.SendCommand(teaching::kIdOkStep);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(dlg.GetDlgItem(Dlg::kIdTotal)->isEnabled());
        guitest::ClickControl(dlg, teaching::kIdAuto);
        // The viewer and the normal way out depend on all coefficients being done, which Auto
        // brings about in one step.
        EXPECT_TRUE(dlg.GetDlgItem(Dlg::kIdTotal)->isEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(teaching::kIdOkStep)->isEnabled());
        guitest::ClickControl(dlg, teaching::kIdOkStep);
    });
    result = dlg.DoModal();
    EXPECT_EQ(result, teaching::kIdOkStep);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(37));
}

TEST_F(CElemStiffnessDlgTest, ExerciseCancelLeavesAtOnce) {
    SetMode(1);
    auto problem = OpenExample("placa");
    ASSERT_TRUE(problem);
    CElemStiffnessDlg dlg(nullptr, problem.get(), 1);
    guitest::WhenModal([&](QWidget&) { guitest::ClickControl(dlg, platform::IDCANCEL); });
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    // Exercise mode leaves without a question, unlike example mode, where Cancel asks for
    // confirmation first.
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(CElemStiffnessDlgTest, PointerOverNodeTwoReadsBothSystemsAndLeavingEmptiesThem) {
    SetMode(1);
    auto problem = OpenExample("placa");
    ASSERT_TRUE(problem);
    CElemStiffnessDlg dlg(nullptr, problem.get(), 1);
    // Opened without a modal loop, so the test can move the pointer and read the dialog in plain
    // sequence.
    dlg.Create();
    dlg.show();
    guitest::Settle();
    Click(dlg, dlg.CellCentre(1, 2));  // N_2 drawn, so the probe has a segment at node 2
    Move(dlg, dlg.GlobalPixel(dlg.Sketch().globalPane.nodes[1]));
    EXPECT_EQ(dlg.GetDlgItemText(teaching::kIdGlobalReadout), "x: 1.00  y:0.00");
    EXPECT_EQ(dlg.GetDlgItemText(teaching::kIdLocalReadout), "a: 1.00  b:0.00");
    ASSERT_TRUE(dlg.Sketch().localPane.cross.has_value());
    // The cross is placed in whole pixels, so it may lie one pixel from the exact image of local
    // (1, 0).
    EXPECT_LE((*dlg.Sketch().localPane.cross - dlg.LocalPixel(CPoint4(1, 0, 0))).manhattanLength(), 1);
    ASSERT_TRUE(dlg.HasProbe());
    EXPECT_NEAR(dlg.Probe().x, 1.0, 0.02);
    EXPECT_NEAR(dlg.Probe().y, 0.0, 0.02);
    // N2 is 1 at its own node and falls linearly to 0 at the others. Within 0.02 of the node it
    // stays near 0.98, well above the limit.
    EXPECT_GT(Tri3ShapeValue(2, dlg.Probe().x, dlg.Probe().y), 0.9);
    guitest::SavePng(guitest::Render(dlg), "CElemStiffnessDlg_probe");
    // This corner lies outside both panes, so the readouts, the probe and the cross all have to
    // go.
    Move(dlg, QPoint(2, 2));
    EXPECT_EQ(dlg.GetDlgItemText(teaching::kIdGlobalReadout), "");
    EXPECT_EQ(dlg.GetDlgItemText(teaching::kIdLocalReadout), "");
    EXPECT_FALSE(dlg.HasProbe());
    EXPECT_FALSE(dlg.Sketch().localPane.cross.has_value());
}

TEST_F(CElemStiffnessDlgTest, Qu4ListCaptionsAndKijTerms) {
    SetMode(1);
    auto problem = OpenExample("qu4_flujos");
    ASSERT_TRUE(problem);
    CElemStiffnessDlgQu4 dlg(nullptr, problem.get(), 1);
    DetailLog log(dlg);
    guitest::WhenModal([&](QWidget&) {
        ASSERT_EQ(dlg.GetCount(Dlg::kIdGaussList), 4);
        EXPECT_EQ(dlg.GetItemText(Dlg::kIdGaussList, 0), "Punto de Gauss 1, 1");
        EXPECT_EQ(dlg.GetItemText(Dlg::kIdGaussList, 1), "Punto de Gauss 2, 1");
        EXPECT_EQ(dlg.GetItemText(Dlg::kIdGaussList, 2), "Punto de Gauss 2, 2");
        EXPECT_EQ(dlg.GetItemText(Dlg::kIdGaussList, 3), "Punto de Gauss 1, 2");
        // The list starts on its first point for this element, so both partial terms belong to
        // point (1, 1) until the selection changes.
        Click(dlg, dlg.CellCentre(1, 1));
        guitest::ClickControl(dlg, Dlg::kIdKij);
        Click(dlg, dlg.CellCentre(1, 2));
        guitest::ClickControl(dlg, Dlg::kIdKij);
        // Row 2 of the list is the walk's point 3, the pair (2, 2). Both weights then show 2 and
        // the product carries 22 above.
        dlg.SetCurSel(Dlg::kIdGaussList, 2);
        dlg.SendCommand(Dlg::kIdGaussList, platform::Notify::SelChange);
        EXPECT_EQ(dlg.Walk().GaussPoint(), 3);
        EXPECT_EQ(Lower(dlg, Dlg::kIdW), "2");
        EXPECT_EQ(Lower(dlg, Dlg::kIdW2), "2");
        EXPECT_EQ(Upper(dlg, Dlg::kIdKij), "22");
        // Changing the point keeps the coefficient: the lower caption is still K12.
        EXPECT_EQ(Lower(dlg, Dlg::kIdKij), "12");
        guitest::SavePng(guitest::Render(dlg), "CElemStiffnessDlgQu4");
        dlg.EndDialog(platform::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(log.entries.size(), 2u);
    // The partial term comes first and the total second. For K11 the total 1/3 is the sum over the
    // four points, of which this one gives 0.155502.
    EXPECT_EQ(log.entries[0], "Kij[0.155502][0.333333]");
    EXPECT_EQ(log.entries[1], "Kij[-0.0569177][-0.0833333]");
}

// --- The variants on their examples --------------------------------------------------------------

struct MatrixCase {
    const char* example;
    int element;
    int i, j;
    double expected;
};

class CElemStiffnessDlgMatrixTest : public CElemStiffnessDlgTest,
                                    public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(CElemStiffnessDlgMatrixTest, ViewerMatrixHoldsTheCoefficient) {
    const MatrixCase& c = GetParam();
    SetMode(1);
    auto problem = OpenExample(c.example);
    ASSERT_TRUE(problem);
    TeachingDialogArgs args;
    args.problem = problem.get();
    args.element = c.element;
    // Created through the factory from the element's type, so the case also fails when the type
    // leads to a dialog of another family.
    const auto dialog = CreateTeachingDialog(
        TeachingFamily::ElemStiffness,
        VariantForType(TeachingFamily::ElemStiffness, problem->Element(c.element)->nType), args);
    auto* dlg = dynamic_cast<Dlg*>(dialog.get());
    ASSERT_NE(dlg, nullptr);
    // The expected values are fractions in double precision, so 1e-9 leaves room for rounding in
    // the integration but not for a wrong Gauss rule.
    EXPECT_NEAR(dlg->Matrix()(c.i, c.j), c.expected, 1e-9);
    EXPECT_NEAR(dlg->Matrix()(c.j, c.i), c.expected, 1e-9);
}

// The zero coefficients are chosen with care: K12 of placa's element 2, K15 of TRI6 and K24 of QU8
// vanish by cancellation or perpendicular gradients, not because the nodes are unrelated.
INSTANTIATE_TEST_SUITE_P(
    Examples, CElemStiffnessDlgMatrixTest,
    ::testing::Values(
        MatrixCase{"placa", 2, 1, 1, 0.75}, MatrixCase{"placa", 2, 1, 2, 0.0},
        MatrixCase{"placa", 2, 1, 3, -0.75}, MatrixCase{"placa", 2, 2, 3, -0.75},
        MatrixCase{"placa", 2, 3, 3, 1.5}, MatrixCase{"tri6_generacion", 1, 2, 2, 8.0 / 3.0},
        MatrixCase{"tri6_generacion", 1, 1, 2, -2.0 / 3.0}, MatrixCase{"tri6_generacion", 1, 1, 3, 1.0 / 6.0},
        MatrixCase{"tri6_generacion", 1, 1, 5, 0.0}, MatrixCase{"qu8_flujo_lateral", 1, 1, 1, 52.0 / 45.0},
        MatrixCase{"qu8_flujo_lateral", 1, 1, 2, -37.0 / 45.0}, MatrixCase{"qu8_flujo_lateral", 1, 2, 4, 0.0},
        MatrixCase{"qu9_conveccion", 2, 1, 1, 112.0 / 45.0},
        MatrixCase{"qu9_conveccion", 2, 9, 9, 1024.0 / 45.0}));

TEST_F(CElemStiffnessDlgTest, PlacaElementTwoViewerShowsTheMatrix) {
    SetMode(1);
    auto problem = OpenExample("placa");
    ASSERT_TRUE(problem);
    CElemStiffnessDlg dlg(nullptr, problem.get(), 2);
    DetailLog log(dlg);
    guitest::WhenModal([&](QWidget&) {
        // Auto comes first because the total button stays disabled until every coefficient is
        // done.
        guitest::ClickControl(dlg, teaching::kIdAuto);
        guitest::ClickControl(dlg, Dlg::kIdTotal);
        dlg.EndDialog(platform::IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(log.entries.size(), 1u);
    // Row by row, "%.4f": [[0.75, 0, -0.75], [0, 0.75, -0.75], [-0.75, -0.75, 1.5]].
    EXPECT_NE(log.entries[0].find("0.7500|0.0000|-0.7500"), std::string::npos) << log.entries[0];
    EXPECT_NE(log.entries[0].find("0.0000|0.7500|-0.7500"), std::string::npos) << log.entries[0];
    EXPECT_NE(log.entries[0].find("-0.7500|-0.7500|1.5000"), std::string::npos) << log.entries[0];
}

// One row holds what differs between the variants when the dialog opens. The last list entry tells
// the point orders apart: QU4 ends at (1, 2), the nine-point grids at (3, 3).
struct VariantCase {
    const char* example;
    int element;
    const char* className;
    int listEntries;
    const char* lastEntry;
    // The caption is "Conv." for the QU9 element, which the last test finds to have convection
    // sides, and "Ensam." for the others.
    const char* closing;  // OK's caption in exercise mode
};

class CElemStiffnessDlgVariantTest : public CElemStiffnessDlgTest,
                                     public ::testing::WithParamInterface<VariantCase> {};

TEST_P(CElemStiffnessDlgVariantTest, OpensWithItsRowAndEveryNodeCircledInBothPanes) {
    const VariantCase& c = GetParam();
    SetMode(1);
    auto problem = OpenExample(c.example);
    ASSERT_TRUE(problem);
    TeachingDialogArgs args;
    args.problem = problem.get();
    args.element = c.element;
    // The type stored in the element decides the variant; the class name in the case is what the
    // result is compared with.
    const int type = problem->Element(c.element)->nType;
    auto dialog = CreateTeachingDialog(TeachingFamily::ElemStiffness,
                                       VariantForType(TeachingFamily::ElemStiffness, type), args);
    auto* dlg = dynamic_cast<Dlg*>(dialog.get());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->ClassName(), c.className);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dlg->GetCount(Dlg::kIdGaussList), c.listEntries);
        EXPECT_EQ(dlg->GetItemText(Dlg::kIdGaussList, c.listEntries - 1), c.lastEntry);
        // The three-node triangle's list opens blank; the others show their first point.
        EXPECT_EQ(dlg->GetCurSel(Dlg::kIdGaussList),
                  std::string(c.className) == "CElemStiffnessDlg" ? -1 : 0);
        EXPECT_EQ(dlg->GetDlgItemText(teaching::kIdOkStep), c.closing);
        EXPECT_EQ(dlg->GetWindowText(), "Matriz de rigidez - Elemento " + std::to_string(c.element));
        // Every node (QU9's centre node too) gets a circle in the global and in the local pane.
        std::vector<DrawRecord> records;
        // The recorder is attached for one repaint and removed straight after. Left on, it would
        // add the circles of later paints, and it points to a vector that ends with this callback.
        dlg->SetDrawRecorder(&records);
        dlg->Invalidate();
        dlg->repaint();
        guitest::Settle();
        dlg->SetDrawRecorder(nullptr);
        int circles = 0;
        // The comparison adds 1 for an ellipse and 0 for any other record.
        for (const DrawRecord& r : records) circles += r.kind == DrawRecord::Ellipse;
        // Two panes with one circle per node make 6 for TRI3 and 18 for QU9. The count is taken
        // before the click below changes the picture.
        EXPECT_EQ(circles, 2 * problem->Element(c.element)->nNodes);
        // A coefficient is chosen so that the saved picture shows a selected cell.
        Click(*dlg, dlg->CellCentre(1, 2));
        EXPECT_TRUE(dlg->Walk().HasCoefficient());
        const QImage shot = guitest::Render(*dlg);
        EXPECT_EQ(shot.size(), QSize(555, 362));
        guitest::SavePng(shot, c.className);
        dlg->EndDialog(platform::IDCANCEL);
    });
    dlg->DoModal();
}

// The entry counts are the numbers of Gauss points: 1 and 3 for the triangles, 4 for QU4 and 9 for
// QU8 and QU9.
INSTANTIATE_TEST_SUITE_P(
    Variants, CElemStiffnessDlgVariantTest,
    ::testing::Values(
        VariantCase{"placa", 1, "CElemStiffnessDlg", 1, "Punto de Gauss 1", "Ensam."},
        VariantCase{"tri6_generacion", 1, "CElemStiffnessDlgTri6", 3, "Punto de Gauss 3", "Ensam."},
        VariantCase{"qu4_flujos", 1, "CElemStiffnessDlgQu4", 4, "Punto de Gauss 1, 2", "Ensam."},
        VariantCase{"qu8_flujo_lateral", 1, "CElemStiffnessDlgQu8", 9, "Punto de Gauss 3, 3", "Ensam."},
        VariantCase{"qu9_conveccion", 2, "CElemStiffnessDlgQu9", 9, "Punto de Gauss 3, 3", "Conv."}));

TEST_F(CElemStiffnessDlgTest, Tri6ShowsItsGaussMarksAtTheMidSides) {
    SetMode(1);
    auto problem = OpenExample("tri6_generacion");
    ASSERT_TRUE(problem);
    CElemStiffnessDlgTri6 dlg(nullptr, problem.get(), 1);
    // The marks are already there after construction, so the dialog does not have to be opened.
    const auto& local = dlg.Sketch().localPane.gauss;
    const auto& global = dlg.Sketch().globalPane.gauss;
    // The sizes are asserted first because the loop below indexes both lists without a check.
    ASSERT_EQ(local.size(), 3u);
    ASSERT_EQ(global.size(), 3u);
    // Mid-sides of the reference triangle, and of (0,0), (1,0), (1,1).
    const double expectedLocal[3][2] = {{0.5, 0}, {0.5, 0.5}, {0, 0.5}};
    // The element maps local (a, b) to (a + b, b): (0.5, 0.5) goes to (1, 0.5) and (0, 0.5) to
    // (0.5, 0.5). Comparing by index also checks that both panes list the points in the same
    // order.
    const double expectedGlobal[3][2] = {{0.5, 0}, {1, 0.5}, {0.5, 0.5}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(local[k].x, expectedLocal[k][0], 1e-12);
        EXPECT_NEAR(local[k].y, expectedLocal[k][1], 1e-12);
        EXPECT_NEAR(global[k].x, expectedGlobal[k][0], 1e-12);
        EXPECT_NEAR(global[k].y, expectedGlobal[k][1], 1e-12);
    }
}

// --- The convection question -----------------------------------------------------------------------

TEST_F(CElemStiffnessDlgTest, CheckElementTableFindsConvectionSides) {
    SetMode(1);
    auto qu9 = OpenExample("qu9_conveccion");
    auto placa = OpenExample("placa");
    ASSERT_TRUE(qu9 && placa);
    // The dialogs here are temporaries that are not shown; the question is answered from the
    // problem and the element number given at construction.
    EXPECT_TRUE(CElemStiffnessDlgQu9(nullptr, qu9.get(), 2).CheckElementTable());
    // Both placa elements are asked, so the negative answer does not rest on a single element.
    EXPECT_FALSE(CElemStiffnessDlg(nullptr, placa.get(), 1).CheckElementTable());
    EXPECT_FALSE(CElemStiffnessDlg(nullptr, placa.get(), 2).CheckElementTable());
}

}  // namespace
