// The element flux and gradient vector dialogs (one nodal-term implementation), on solved examples.
//
// Expected values are worked out by hand from the solved temperatures:
// - placa (k = 1.5): element 1, nodes 1 (0,0), 2 (1,0), 3 (1,1), T = (20, 200/9, 220/9), gradients
//   B1 = (-1,0), B2 = (1,-1), B3 = (0,1): gradient Σ B_i T_i = (20/9, 20/9), flux 1.5 times it
//   (3.33333, 3.33333); flux node terms (-30, 0), (33.3333, -33.3333), (0, 36.6667). Element 2,
//   nodes 1, 3, 4 (0,1), T = (20, 220/9, 20), B = (0,-1), (1,0), (-1,1): gradient (40/9, 0), flux
//   (6.66667, 0).
// - qu4_flujos element 1 (unit square, k = 0.5, T = 10 + 20x exactly): gradient (20, 0) and flux
//   (10, 0) at every Gauss point; node 1's flux term at point 1 (eta = -1/sqrt 3) is
//   0.5 (dN1/dx, dN1/dy) 10 = -2.5 (1 + 1/sqrt 3) in each component.
// - tri6_generacion element 1 (T = 8x - 4x^2, which the quadratic triangle holds exactly): the
//   gradient is (8 - 8x, 0): (4, 0) at Gauss point 1 (x = 1/2), (0, 0) at Gauss point 2 (x = 1).
// - qu8_flujo_lateral element 1 (T = 100 - 10x, k = 1): flux (-10, 0); qu9_conveccion element 2
//   (T = 100 - 20x, k = 4): gradient (-20, 0), flux (-80, 0).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <fstream>

#include "GlobalTestSupport.h"
#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/testing/GuiTest.h"
#include "shell/model/ProgramConfig.h"
#include "shell/model/StartupHost.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/global/FluxVectorDlg.h"
#include "teaching/global/GlobalDialogs.h"
#include "teaching/global/StrainVectorDlg.h"

namespace {

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

// Tips need the program's settings: tips always on, as a student who left them on.
class TipsHost : public CStartupHost {
public:
    TipsHost() {
        config.Resolucio = 0;
        config.Messages = 2;
        SetStartupHost(this);
    }
    ~TipsHost() override { SetStartupHost(nullptr); }
    QWidget* MainWindow() override { return nullptr; }
    CProgramConfig& Config() override { return config; }
    void OnSplashClosed() override {}
    CProgramConfig config;
};

// Every modal window opened over the dialog: its class and title, closed with OK at once.
struct Opened {
    std::string cls;
    std::string title;
};

class VectorTermTest : public guitest::GuiTest {
protected:
    void SetUp() override { teaching::RegisterGlobalDialogs(); }
    void SetMode(int mode) { settings.SetInt("Resolucio", mode); }
    // The dialog under test (except) is left alone.
    std::unique_ptr<guitest::ModalAnswerer> RecordModals(QWidget* except = nullptr) {
        return std::make_unique<guitest::ModalAnswerer>([this, except](QWidget& modal) {
            if (&modal == except)
                return;
            opened.push_back({modal.metaObject()->className(), modal.windowTitle().toStdString()});
            if (auto* dialog = qobject_cast<platform::TemplateDialog*>(&modal))
                dialog->EndDialog(IDOK);
            else
                modal.close();
        });
    }
    // Presses OK until the dialog closes; the number of presses.
    static int Walk(CNodalTermDlg& dlg, int& result) {
        int presses = 0;
        guitest::WhenModal([&](QWidget&) {
            while (dlg.isVisible() && presses < 500) {
                // A detail dialog closed over it: the dialog is active again before the next press.
                dlg.activateWindow();
                guitest::Settle();
                if (!guitest::ClickControl(dlg, IDOK))
                    break;
                ++presses;
            }
        });
        result = dlg.DoModal();
        return presses;
    }
    static void ExpectVector(const CVector& v, double x, double y, double tolerance = 1e-4) {
        ASSERT_EQ(v.Count(), 2);
        EXPECT_NEAR(v(1), x, tolerance);
        EXPECT_NEAR(v(2), y, tolerance);
    }
    static void ChooseGauss(CNodalTermDlg& dlg, int entry) {
        dlg.SetCurSel(CNodalTermDlg::kIdGaussList, entry);
        dlg.SendCommand(CNodalTermDlg::kIdGaussList, platform::Notify::SelChange);
    }
    static void ChooseNode(CNodalTermDlg& dlg, int entry) {
        dlg.SetCurSel(CNodalTermDlg::kIdNodeList, entry);
        dlg.SendCommand(CNodalTermDlg::kIdNodeList, platform::Notify::SelChange);
    }
    std::vector<Opened> opened;
};

using CFluxVectorDlgTest = VectorTermTest;
using CStrainVectorDlgTest = VectorTermTest;

TEST_F(CFluxVectorDlgTest, PlacaTermsSumAndDetails) {
    SetMode(1);
    auto placa = globaltest::Open("placa", true);
    ASSERT_TRUE(placa);
    CFluxVectorDlg dlg(nullptr, placa.get(), 1);
    dlg.Create();
    ExpectVector(dlg.TermSum(), 10.0 / 3.0, 10.0 / 3.0);
    ExpectVector(dlg.NodeTerm(1), -30.0, 0.0);
    ExpectVector(dlg.NodeTerm(2), 100.0 / 3.0, -100.0 / 3.0);
    ExpectVector(dlg.NodeTerm(3), 0.0, 110.0 / 3.0);
    EXPECT_DOUBLE_EQ(dlg.ConstitutiveMatrix()(1, 1), 1.5);
    EXPECT_DOUBLE_EQ(dlg.ConstitutiveMatrix()(2, 2), 1.5);
    EXPECT_DOUBLE_EQ(dlg.ConstitutiveMatrix()(1, 2), 0.0);
    EXPECT_NEAR(dlg.NodalValue(2)(1), 200.0 / 9.0, 1e-9);

    ChooseNode(dlg, 1);
    auto answer = RecordModals();
    dlg.SendCommand(CNodalTermDlg::kIdA);
    dlg.SendCommand(CNodalTermDlg::kIdD);
    dlg.SendCommand(322);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].title, "Valor del campo - Nodo 2");
    EXPECT_EQ(opened[1].cls, "CConstitutiveMatrixDlg");
    EXPECT_EQ(opened[2].title, platform::LoadString(44));

    CFluxVectorDlg second(nullptr, placa.get(), 2);
    ExpectVector(second.TermSum(), 20.0 / 3.0, 0.0);
}

TEST_F(CStrainVectorDlgTest, PlacaTermsAndSum) {
    auto placa = globaltest::Open("placa", true);
    ASSERT_TRUE(placa);
    CStrainVectorDlg dlg(nullptr, placa.get(), 1);
    ExpectVector(dlg.TermSum(), 20.0 / 9.0, 20.0 / 9.0);
    ExpectVector(dlg.NodeTerm(1), -20.0, 0.0);
    CStrainVectorDlg second(nullptr, placa.get(), 2);
    ExpectVector(second.TermSum(), 40.0 / 9.0, 0.0);
}

TEST_F(CFluxVectorDlgTest, ExampleWalkOfATriangleTakesSixteenPresses) {
    SetMode(0);
    TipsHost tips;
    auto placa = globaltest::Open("placa", true);
    ASSERT_TRUE(placa);
    CFluxVectorDlg dlg(nullptr, placa.get(), 1);
    auto answer = RecordModals(&dlg);
    int result = 0;
    EXPECT_EQ(Walk(dlg, result), 16);
    EXPECT_EQ(result, IDOK);
    ASSERT_GE(opened.size(), 5u);
    EXPECT_EQ(opened[0].cls, "CTipDlg");
    EXPECT_EQ(opened[1].cls, "CConstitutiveMatrixDlg");
    EXPECT_EQ(opened[2].cls, "CStrainMatrixDlg");
    EXPECT_EQ(opened[3].title, "Valor del campo - Nodo 1");
    EXPECT_EQ(opened[4].title, platform::LoadString(44));
    EXPECT_EQ(opened.size(), 1u + 3 * 4);
}

TEST_F(CStrainVectorDlgTest, ExampleWalkOfATriangleTakesThirteenPresses) {
    SetMode(0);
    auto placa = globaltest::Open("placa", true);
    ASSERT_TRUE(placa);
    CStrainVectorDlg dlg(nullptr, placa.get(), 1);
    auto answer = RecordModals(&dlg);
    int result = 0;
    EXPECT_EQ(Walk(dlg, result), 13);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(opened.size(), 3u * 3);
    EXPECT_EQ(opened[0].cls, "CStrainMatrixDlg");
    EXPECT_EQ(opened[2].title, platform::LoadString(46));
}

TEST_F(CFluxVectorDlgTest, ExerciseRecordsPairsAndLeavesWhenAllAreShown) {
    SetMode(1);
    auto placa = globaltest::Open("placa", true);
    ASSERT_TRUE(placa);
    platform::SetBeepHook(nullptr);
    int beeps = 0;
    auto previous = platform::SetBeepHook([&](unsigned) { ++beeps; });
    {
        CFluxVectorDlg dlg(nullptr, placa.get(), 1);
        guitest::WhenModal([&](QWidget&) {
            EXPECT_TRUE(dlg.IsRecorded(1, 1));  // the pair shown at opening
            ChooseNode(dlg, 2);
            EXPECT_TRUE(dlg.IsRecorded(3, 1));
            EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
            const QRect pane = dlg.DlgItemRect(teaching::kIdGlobalPane);
            QTest::mouseClick(&dlg, Qt::LeftButton, Qt::NoModifier, pane.topLeft() + QPoint(2, 2));
            EXPECT_EQ(beeps, 1);
            const ElementPane& global = dlg.Sketch().globalPane;
            QTest::mouseClick(&dlg, Qt::LeftButton, Qt::NoModifier, global.Pixel(global.nodes[1]));
            EXPECT_EQ(dlg.SelectedNode(), 2);
            EXPECT_TRUE(dlg.GetDlgItem(IDOK)->isEnabled());
            EXPECT_FALSE(dlg.GetDlgItem(teaching::kIdAuto)->isEnabled());
            guitest::ClickControl(dlg, IDOK);
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    platform::SetBeepHook(previous);

    CFluxVectorDlg autoDlg(nullptr, placa.get(), 1);
    guitest::WhenModal([&](QWidget&) { guitest::ClickControl(autoDlg, teaching::kIdAuto); });
    EXPECT_EQ(autoDlg.DoModal(), IDOK);
    CFluxVectorDlg cancel(nullptr, placa.get(), 1);
    guitest::WhenModal([&](QWidget&) { guitest::ClickControl(cancel, IDCANCEL); });
    EXPECT_EQ(cancel.DoModal(), IDCANCEL);
    EXPECT_TRUE(boxes.texts().empty());
}

struct CancelCase {
    bool flux;
    unsigned question;
};
class VectorTermCancelTest : public VectorTermTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(VectorTermCancelTest, ExampleModeAsksBeforeCancelling) {
    SetMode(0);
    auto placa = globaltest::Open("placa", true);
    ASSERT_TRUE(placa);
    std::unique_ptr<CNodalTermDlg> dlg;
    if (GetParam().flux)
        dlg = std::make_unique<CFluxVectorDlg>(nullptr, placa.get(), 1);
    else
        dlg = std::make_unique<CStrainVectorDlg>(nullptr, placa.get(), 1);
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    bool kept = false;
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(*dlg, IDCANCEL);
        kept = dlg->isVisible();
        guitest::ClickControl(*dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    EXPECT_TRUE(kept);
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(GetParam().question));
}
INSTANTIATE_TEST_SUITE_P(Families, VectorTermCancelTest,
                         ::testing::Values(CancelCase{true, 85}, CancelCase{false, 83}));

TEST_F(CFluxVectorDlgTest, QuadrilateralGaussPointsByGridPosition) {
    SetMode(1);
    auto flujos = globaltest::Open("qu4_flujos", true);
    ASSERT_TRUE(flujos);
    CFluxVectorDlgQu4 flux(nullptr, flujos.get(), 1);
    CStrainVectorDlgQu4 gradient(nullptr, flujos.get(), 1);
    flux.Create();
    gradient.Create();
    ExpectVector(flux.NodeTerm(1), -2.5 * (1 + 1 / std::sqrt(3.0)), -2.5 * (1 + 1 / std::sqrt(3.0)));
    EXPECT_EQ(flux.GetItemText(CNodalTermDlg::kIdGaussList, 2), "Punto de Gauss 2, 2");
    ChooseGauss(flux, 2);
    EXPECT_EQ(flux.GaussPoint(), 3);
    EXPECT_EQ(flux.TermIndexTexts()[2], "2,2");
    EXPECT_EQ(flux.SumCaption(), "22");
    for (int entry = 0; entry < 4; ++entry) {
        ChooseGauss(flux, entry);
        ChooseGauss(gradient, entry);
        ExpectVector(flux.TermSum(), 10.0, 0.0, 1e-9);
        ExpectVector(gradient.TermSum(), 20.0, 0.0, 1e-9);
    }
}

TEST_F(CFluxVectorDlgTest, ExampleWalkOfAQuadrilateralTakesEightyOnePresses) {
    SetMode(0);
    auto flujos = globaltest::Open("qu4_flujos", true);
    ASSERT_TRUE(flujos);
    CFluxVectorDlgQu4 dlg(nullptr, flujos.get(), 1);
    auto answer = RecordModals(&dlg);
    int result = 0;
    EXPECT_EQ(Walk(dlg, result), 4 * 4 * 5 + 1);
    EXPECT_EQ(result, IDOK);
}

// One row per element type: the lists, the sums and the picture of both families.
struct VariantCase {
    const char* example;
    int element;
    const char* suffix;
    int nodes;
    int gaussPoints;
    const char* lastNode;
};
class VectorTermVariantTest : public VectorTermTest, public ::testing::WithParamInterface<VariantCase> {};

std::unique_ptr<CNodalTermDlg> Make(bool flux, const std::string& suffix, FEM_Base* problem, int e) {
    const ElementVariant variant = suffix == "Tri6"  ? ElementVariant::Tri6
                                   : suffix == "Qu4" ? ElementVariant::Qu4
                                   : suffix == "Qu8" ? ElementVariant::Qu8
                                   : suffix == "Qu9" ? ElementVariant::Qu9
                                                     : ElementVariant::Tri3;
    TeachingDialogArgs args;
    args.problem = problem;
    args.element = e;
    auto dialog =
        CreateTeachingDialog(flux ? TeachingFamily::FluxVector : TeachingFamily::StrainVector, variant, args);
    return std::unique_ptr<CNodalTermDlg>(dynamic_cast<CNodalTermDlg*>(dialog.release()));
}

TEST_P(VectorTermVariantTest, ListsAndRenderedPicture) {
    SetMode(1);
    const VariantCase c = GetParam();
    auto problem = globaltest::Open(c.example, true);
    ASSERT_TRUE(problem);
    for (bool flux : {true, false}) {
        auto dlg = Make(flux, c.suffix, problem.get(), c.element);
        ASSERT_TRUE(dlg);
        const std::string name = std::string(flux ? "CFluxVectorDlg" : "CStrainVectorDlg") + c.suffix;
        EXPECT_EQ(dlg->ClassName(), name);
        dlg->Create();
        EXPECT_EQ(dlg->GetCount(CNodalTermDlg::kIdNodeList), c.nodes);
        EXPECT_EQ(dlg->GetCount(CNodalTermDlg::kIdGaussList), c.gaussPoints);
        EXPECT_EQ(dlg->GetItemText(CNodalTermDlg::kIdNodeList, c.nodes - 1), c.lastNode);
        ChooseNode(*dlg, c.nodes - 1);
        dlg->show();
        guitest::Settle();
        const QImage image = guitest::Render(*dlg);
        EXPECT_EQ(dlg->ContentsRect().size(), flux ? QSize(408, 401) : QSize(423, 401));
        EXPECT_EQ(teachingtest::TitleCut(*dlg, name), std::vector<std::string>{});
        guitest::SavePng(image, QString::fromStdString(name));
        dlg->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Types, VectorTermVariantTest,
                         ::testing::Values(VariantCase{"placa", 1, "", 3, 1, "Nodo 3"},
                                           VariantCase{"tri6_generacion", 1, "Tri6", 6, 3, "Nodo 6"},
                                           VariantCase{"qu4_flujos", 1, "Qu4", 4, 4, "Nodo 4"},
                                           VariantCase{"qu8_flujo_lateral", 1, "Qu8", 8, 9, "Nodo 8"},
                                           VariantCase{"qu9_conveccion", 2, "Qu9", 9, 9, "Nodo 9"}));

TEST_F(CStrainVectorDlgTest, HigherOrderElementsHoldTheirExactFields) {
    SetMode(1);
    auto tri6 = globaltest::Open("tri6_generacion", true);
    ASSERT_TRUE(tri6);
    CStrainVectorDlgTri6 gradient(nullptr, tri6.get(), 1);
    gradient.Create();
    ExpectVector(gradient.TermSum(), 4.0, 0.0, 1e-9);
    ExpectVector(gradient.NodeTerm(2), 0.0, -6.0, 1e-9);
    ChooseGauss(gradient, 1);
    ExpectVector(gradient.TermSum(), 0.0, 0.0, 1e-9);

    auto qu8 = globaltest::Open("qu8_flujo_lateral", true);
    ASSERT_TRUE(qu8);
    CFluxVectorDlgQu8 lateral(nullptr, qu8.get(), 1);
    lateral.Create();
    for (int entry = 0; entry < 9; ++entry) {
        ChooseGauss(lateral, entry);
        ExpectVector(lateral.TermSum(), -10.0, 0.0, 1e-9);
    }

    auto qu9 = globaltest::Open("qu9_conveccion", true);
    ASSERT_TRUE(qu9);
    CFluxVectorDlgQu9 flux(nullptr, qu9.get(), 2);
    CStrainVectorDlgQu9 grad(nullptr, qu9.get(), 2);
    ExpectVector(flux.TermSum(), -80.0, 0.0, 1e-9);
    ExpectVector(grad.TermSum(), -20.0, 0.0, 1e-9);
    // Node 9 lies inside the outline, which runs through nodes 1..8 only.
    EXPECT_EQ(flux.Sketch().globalPane.outline.size(), 8u);
    EXPECT_EQ(flux.Sketch().globalPane.circledNodes, 9);
}

// Fields that are not linear, written at element 1's nodes in place of the solved temperatures, so
// that every Gauss point has a flux of its own and a wrong map from the Gauss list to the points (a
// swapped i and j, another order) shows. Each field lies in its element's space on these straight
// elements, so the flux is k times the field's gradient at the point's global position, by hand:
// - T = x^2 + 3xy - 2y^2 + 5, gradient (2x + 3y, 3x - 4y), on tri6_conveccion (k = 1; corners (0,0),
//   (1,0), (1,1): x = xi + eta, y = eta; points (0.5, 0), (1, 0.5), (0.5, 0.5)) and on the unit squares
//   of qu8_conveccion and qu9_unidad (k = 1; x = (1 + xi)/2, y = (1 + eta)/2, so c = (1 -+
//   0.774596669241483)/2 give lo = 0.1127016654 and hi = 0.8872983346): entry 2 is (i, j) = (2, 1) at (0.5,
//   lo), entry 4 (1, 2) at (lo, 0.5), entry 9 (3, 3) at (hi, hi);
// - T = xy + 2x, gradient (y + 2, x), on qu4_conveccion's unit square (k = 0.5; a = 0.577350269189626,
//   lo = (1 - a)/2, hi = (1 + a)/2): entry 2 at (hi, lo), entry 4 at (lo, hi).
// The same numbers come from the shape functions and Jacobians of the four types computed afresh
// with the nodal values (a short script outside the repository, a second method).
struct CurvedFieldCase {
    const char* file;  // in teaching/element/tests/data
    const char* suffix;
    bool bilinear;  // T = xy + 2x, else the quadratic
    struct Point {
        int entry;  // Gauss list entry + 1
        double qx, qy;
    };
    std::vector<Point> points;
};

void PrintTo(const CurvedFieldCase& c, std::ostream* out) { *out << c.file; }

const CurvedFieldCase kCurvedFields[] = {
    {"tri6_conveccion", "Tri6", false, {{1, 1.0, 1.5}, {2, 3.5, 1.0}, {3, 2.5, -0.5}}},
    {"qu4_conveccion", "Qu4", true, {{2, 1.1056624327, 0.3943375673}, {4, 1.3943375673, 0.1056624327}}},
    {"qu8_conveccion",
     "Qu8",
     false,
     {{2, 1.3381049961, 1.0491933385}, {4, 1.7254033308, -1.6618950039}, {9, 4.4364916731, -0.8872983346}}},
    {"qu9_unidad",
     "Qu9",
     false,
     {{2, 1.3381049961, 1.0491933385}, {4, 1.7254033308, -1.6618950039}, {9, 4.4364916731, -0.8872983346}}},
};

class CurvedFieldTest : public VectorTermTest, public ::testing::WithParamInterface<CurvedFieldCase> {};

TEST_P(CurvedFieldTest, EachGaussPointOfTheListHasItsOwnFlux) {
    SetMode(1);
    const CurvedFieldCase& c = GetParam();
    auto problem = globaltest::Open(
        std::string(QUORL_EXAMPLES) + "/../teaching/element/tests/data/" + c.file + ".tkq", true);
    ASSERT_TRUE(problem);
    const CMatrixHandle xy = problem->GetCoordinates();
    const FEM_Element& element = *problem->Element(1);
    for (int k = 1; k <= element.nNodes; ++k) {
        const int node = element.Node(k);
        const double x = xy(node, 1), y = xy(node, 2);
        problem->vU(node) = c.bilinear ? x * y + 2 * x : x * x + 3 * x * y - 2 * y * y + 5;
    }
    auto dlg = Make(true, c.suffix, problem.get(), 1);
    ASSERT_TRUE(dlg);
    dlg->Create();
    for (const CurvedFieldCase::Point& point : c.points) {
        ChooseGauss(*dlg, point.entry - 1);
        SCOPED_TRACE("Gauss list entry " + std::to_string(point.entry));
        ExpectVector(dlg->TermSum(), point.qx, point.qy, 1e-8);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, CurvedFieldTest, ::testing::ValuesIn(kCurvedFields),
                         [](const ::testing::TestParamInfo<CurvedFieldCase>& info) {
                             return std::string(info.param.suffix);
                         });

// The pointer: triangles map it between the panes with a cross; quadrilaterals read the pane under
// it in plain coordinates and empty the other read-out.
TEST_F(CFluxVectorDlgTest, PointerReadOuts) {
    auto placa = globaltest::Open("placa", true);
    auto flujos = globaltest::Open("qu4_flujos", true);
    ASSERT_TRUE(placa && flujos);
    auto move = [](QWidget& window, const QPoint& point) {
        QMouseEvent event(QEvent::MouseMove, QPointF(point), QPointF(window.mapToGlobal(point)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    };
    CFluxVectorDlg tri(nullptr, placa.get(), 1);
    tri.Create();
    const ElementPane& global = tri.Sketch().globalPane;
    move(tri, global.Pixel(global.nodes[1]));
    EXPECT_EQ(tri.GetDlgItemText(teaching::kIdGlobalReadout), "x: 1.00  y:0.00");
    EXPECT_EQ(tri.GetDlgItemText(teaching::kIdLocalReadout), "a: 1.00  b:0.00");
    EXPECT_TRUE(tri.Sketch().localPane.cross.has_value());

    CStrainVectorDlgQu4 quad(nullptr, flujos.get(), 1);
    quad.Create();
    const ElementPane& local = quad.Sketch().localPane;
    move(quad, local.Pixel(local.nodes[0]));
    EXPECT_EQ(quad.GetDlgItemText(teaching::kIdLocalReadout), "x: -1.00  y:-1.00");
    EXPECT_EQ(quad.GetDlgItemText(teaching::kIdGlobalReadout), "");
    EXPECT_FALSE(quad.Sketch().globalPane.cross.has_value());
    move(quad, QPoint(quad.width() - 2, quad.height() - 2));
    EXPECT_EQ(quad.GetDlgItemText(teaching::kIdLocalReadout), "");
}

// A triangle whose nodes run clockwise: its Gauss point (the centroid) is marked inside it.
TEST_F(CFluxVectorDlgTest, ClockwiseTriangleKeepsItsGaussMarkInside) {
    const std::string path = QDir::tempPath().toStdString() + "/quorl-global-clockwise.tkq";
    {
        std::ofstream file(path);
        file << "    1\nHoraria\n    3    1    1    0    3    1    1    2    1\n    1    1    1    2    3\n"
                "    1   0.00000   0.00000\n    2   0.00000   3.00000\n    3   3.00000   0.00000\n"
                "    1   1    10.00000\n"
                "    1              1              1              0              0              0            "
                "    Cobre\n"
                "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    0    0\nTRI3fv\n";
    }
    auto problem = globaltest::Open(path, true);
    ASSERT_TRUE(problem);
    CFluxVectorDlg dlg(nullptr, problem.get(), 1);
    ASSERT_EQ(dlg.Sketch().globalPane.gauss.size(), 1u);
    const CPoint4 mark = dlg.Sketch().globalPane.gauss[0];
    EXPECT_NEAR(mark.x, 1.0, 1e-12);  // the centroid of (0,0), (0,3), (3,0)
    EXPECT_NEAR(mark.y, 1.0, 1e-12);
}

}  // namespace
