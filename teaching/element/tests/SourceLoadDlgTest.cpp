// The heat-generation load vector dialog: its numbers, the example walk, exercise clicks, the probe,
// the factory and the pictures of its five classes.
//
// Expected values by hand, f_i = Q ∫ N_i dA:
// - tri3_cargas (Q = 6, the right triangle of area 1/2): linear N_i integrate to A/3, so f = (1, 1, 1);
//   one Gauss point, so "Fi" shows the total alone.
// - tri6_generacion element 1 (Q = 8, straight sides, area 1/2): the quadratic triangle's corner
//   functions integrate to 0 and its mid-side functions to A/3, so f = (0, 4/3, 0, 4/3, 0, 4/3); the
//   three-point mid-side rule (weights 1/6, |J| = 1) gives node 2 the whole 8/6 at point 1, 0 at 2.
// - unit squares with Q = 1: QU4 f_i = 1/4; at Gauss point 1 (ξ = η = -1/√3) N_1 = (1 + 1/√3)²/4 and
//   |J| W = 1/4, so the term is (1 + 1/√3)²/16 = 0.155502. QU8 (serendipity): corners -1/12,
//   mid-sides 1/3. QU9 (Lagrange): the products of the 1-D weights (1/6, 2/3, 1/6): corners 1/36,
//   mid-sides 1/9, centre 4/9.
// - walks: g points x n nodes x (1 + factors) + viewer + check mark + close: TRI3 1·3·6 + 3 = 21,
//   TRI6 3·6·6 + 3 = 111, QU4 4·4·7 + 3 = 115.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "LoadTestSupport.h"
#include "core/Element.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/ElemVectorDlg.h"
#include "teaching/common/GaussWeightDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/SourceConstDlg.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/element/SourceLoadDlg.h"

namespace {

using loadtest::Source;
using platform::IDCANCEL;
using platform::IDOK;

class CSourceLoadDlgTest : public guitest::GuiTest {
protected:
    CSourceLoadDlgTest() {
        teaching::RegisterElementDialogs();
        SetMode(0);
    }
    void SetMode(int mode) { settings.SetInt("Resolucio", mode); }
    void Load(const std::string& name, Source source = Source::Example) {
        problem = loadtest::Open(name, source);
        ASSERT_TRUE(problem);
    }
    std::unique_ptr<CSourceLoadDlg> Make(int element) {
        TeachingDialogArgs args;
        args.problem = problem.get();
        args.element = element;
        auto made = CreateSourceLoadDlg(
            VariantForType(TeachingFamily::SourceLoad, problem->Element(element)->nType), args);
        return std::unique_ptr<CSourceLoadDlg>(dynamic_cast<CSourceLoadDlg*>(made.release()));
    }

    // Answers every detail dialog and viewer that opens over the dialog: records what it shows
    // (painted texts, or the weight text), then presses its OK until it closes.
    std::unique_ptr<loadtest::ModalPoller> AnswerDetails() {
        return std::make_unique<loadtest::ModalPoller>([this](QWidget& modal) {
            if (qobject_cast<CSourceLoadDlg*>(&modal))
                return;
            auto* dialog = qobject_cast<platform::TemplateDialog*>(&modal);
            if (!dialog)
                return;
            if (!modal.property("recorded").toBool()) {
                modal.setProperty("recorded", true);
                std::vector<std::string> texts;
                if (auto* painted = qobject_cast<PaintedDialog*>(&modal))
                    texts = loadtest::PaintedTexts(*painted);
                // The matrix display shows the partial first; the total is its third radio button.
                if (auto* matrix = qobject_cast<CShowMatrixDlg*>(&modal);
                    matrix && guitest::ClickControl(*matrix, CShowMatrixDlg::kIdTotal)) {
                    const std::vector<std::string> total = loadtest::PaintedTexts(*matrix);
                    texts.insert(texts.end(), total.begin(), total.end());
                }
                if (auto* weight = qobject_cast<CGaussWeightDlg*>(&modal))
                    texts.push_back(weight->GetDlgItemText(CGaussWeightDlg::kIdWeight));
                details.push_back({modal.metaObject()->className(), texts});
            }
            guitest::ClickControl(*dialog, IDOK);
        });
    }

    // Presses OK until the dialog closes; returns the presses.
    int Walk(CSourceLoadDlg& dlg, int limit = 200) {
        const auto answers = AnswerDetails();
        int presses = 0;
        guitest::WhenModal([&](QWidget&) {
            while (dlg.isVisible() && presses < limit) {
                dlg.activateWindow();
                guitest::Settle();
                ++presses;
                guitest::ClickControl(dlg, IDOK);
            }
        });
        result = dlg.DoModal();
        return presses;
    }

    struct Detail {
        std::string className;
        std::vector<std::string> texts;
    };
    std::unique_ptr<FEM_Thermal> problem;
    std::vector<Detail> details;
    int result = -1;
};

// --- Numbers --------------------------------------------------------------------------------------------

struct VectorCase {
    const char* name;
    Source source;
    int element;
    std::vector<double> expected;
};

class CSourceLoadDlgVectorTest : public CSourceLoadDlgTest,
                                 public ::testing::WithParamInterface<VectorCase> {};

TEST_P(CSourceLoadDlgVectorTest, TheElementVectorIsTheHandCalculatedOne) {
    Load(GetParam().name, GetParam().source);
    const auto dlg = Make(GetParam().element);
    ASSERT_TRUE(dlg);
    const CVector& f = dlg->ElementVector();
    ASSERT_EQ(f.Count(), static_cast<int>(GetParam().expected.size()));
    for (int i = 1; i <= f.Count(); ++i)
        EXPECT_NEAR(f(i), GetParam().expected[static_cast<size_t>(i - 1)], 1e-12) << i;
}

const double kC8 = -1.0 / 12, kM8 = 1.0 / 3, kC9 = 1.0 / 36, kM9 = 1.0 / 9;
INSTANTIATE_TEST_SUITE_P(
    Types, CSourceLoadDlgVectorTest,
    ::testing::Values(
        VectorCase{"tri3_cargas", Source::CommonFixture, 1, {1, 1, 1}},
        VectorCase{"tri6_generacion", Source::Example, 1, {0, 4.0 / 3, 0, 4.0 / 3, 0, 4.0 / 3}},
        VectorCase{"qu4_unidad", Source::Fixture, 1, {0.25, 0.25, 0.25, 0.25}},
        VectorCase{"qu8_unidad", Source::Fixture, 1, {kC8, kM8, kC8, kM8, kC8, kM8, kC8, kM8}},
        VectorCase{"qu9_unidad", Source::Fixture, 1, {kC9, kM9, kC9, kM9, kC9, kM9, kC9, kM9, 4.0 / 9}}));

// --- The example walk -------------------------------------------------------------------------------------

TEST_F(CSourceLoadDlgTest, Tri3WalkTakesTwentyOnePressesAndOpensTheFactorsInOrder) {
    Load("tri3_cargas", Source::CommonFixture);
    const auto dlg = Make(1);
    EXPECT_EQ(Walk(*dlg), 21);
    EXPECT_EQ(result, IDOK);
    const std::vector<std::string> first(dlg->FactorLog().begin(), dlg->FactorLog().begin() + 5);
    EXPECT_EQ(first, (std::vector<std::string>{"Nip(1)", "ro", "J", "W(1)", "Fi"}));
    EXPECT_EQ(dlg->FactorLog().size(), 15u);
    // "ro" writes the heat generation 6 with two decimals; "Fi" the total alone ("%5g").
    ASSERT_GE(details.size(), 5u);
    EXPECT_EQ(details[1].className, "CSourceConstDlg");
    EXPECT_NE(std::find(details[1].texts.begin(), details[1].texts.end(), "6.00"), details[1].texts.end());
    EXPECT_EQ(details[4].className, "CShowMatrixDlg");
    EXPECT_NE(std::find(details[4].texts.begin(), details[4].texts.end(), "    1"), details[4].texts.end());
    // The viewer shows (1, 1, 1).
    const Detail& viewer = details.back();
    EXPECT_EQ(viewer.className, "CElemVectorDlg");
    EXPECT_EQ(viewer.texts, (std::vector<std::string>{"1", "1.0000", "2", "1.0000", "3", "1.0000"}));
}

TEST_F(CSourceLoadDlgTest, Tri6WalkTakesOneHundredElevenPresses) {
    Load("tri6_generacion");
    const auto dlg = Make(1);
    EXPECT_EQ(Walk(*dlg, 200), 111);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(details.back().texts, (std::vector<std::string>{"1", "0.0000", "2", "1.3333", "3", "0.0000",
                                                              "4", "1.3333", "5", "0.0000", "6", "1.3333"}));
}

TEST_F(CSourceLoadDlgTest, Qu4WalkTakesOneHundredFifteenPresses) {
    Load("qu4_unidad", Source::Fixture);
    const auto dlg = Make(1);
    EXPECT_EQ(Walk(*dlg, 200), 115);
    EXPECT_EQ(result, IDOK);
}

// --- Factors at a chosen point ----------------------------------------------------------------------------

// Selects node i at Gauss point p in exercise mode and opens one factor; the texts it showed ("%5g"
// in the matrix display: partial, then total) must include the expected ones.
struct FactorCase {
    const char* name;
    Source source;
    int node;
    int point;
    int factor;
    std::vector<std::string> expected;  // texts that must appear
    const char* upperFi;                // "Fi"'s upper caption
};

class CSourceLoadDlgFactorTest : public CSourceLoadDlgTest,
                                 public ::testing::WithParamInterface<FactorCase> {};

TEST_P(CSourceLoadDlgFactorTest, TheFactorShowsItsValue) {
    SetMode(1);
    Load(GetParam().name, GetParam().source);
    const auto dlg = Make(1);
    const auto answers = AnswerDetails();
    guitest::WhenModal([&](QWidget&) {
        dlg->SetCurSel(CElementLoadDlg::kIdGaussList, GetParam().point - 1);
        dlg->SendCommand(CElementLoadDlg::kIdGaussList, platform::Notify::SelChange);
        dlg->SelectNode(GetParam().node);
        EXPECT_EQ(dlg->GaussPoint(), GetParam().point);
        EXPECT_EQ(dlg->DlgItem<CImageButton>(CElementLoadDlg::kIdFi)->UpperCaption.Text(),
                  GetParam().upperFi);
        guitest::ClickControl(*dlg, GetParam().factor);
        dlg->EndDialog(IDCANCEL);
    });
    dlg->DoModal();
    ASSERT_FALSE(details.empty());
    const std::vector<std::string>& all = details[0].texts;
    for (const std::string& text : GetParam().expected)
        EXPECT_NE(std::find(all.begin(), all.end(), text), all.end()) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Points, CSourceLoadDlgFactorTest,
    ::testing::Values(
        // TRI6 node 2: its term at point 1 is the whole f_2 = 4/3, at point 2 nothing.
        FactorCase{"tri6_generacion", Source::Example, 2, 1, CElementLoadDlg::kIdFi, {"1.33333"}, "(1)"},
        FactorCase{
            "tri6_generacion", Source::Example, 2, 2, CElementLoadDlg::kIdFi, {"    0", "1.33333"}, "(2)"},
        FactorCase{"tri6_generacion",
                   Source::Example,
                   2,
                   1,
                   CSourceLoadDlg::kIdW,
                   {"Valor del peso: 0.166667"},
                   "(1)"},
        // QU4 node 1 at point 1: (1 + 1/√3)²/16 and the total 1/4.
        FactorCase{"qu4_unidad", Source::Fixture, 1, 1, CElementLoadDlg::kIdFi, {"0.155502", " 0.25"}, "11"},
        // QU8's fifth list entry is point 5, grid (2, 2).
        FactorCase{"qu8_unidad", Source::Fixture, 1, 5, CSourceLoadDlg::kIdNip, {}, "22"}));

TEST_F(CSourceLoadDlgTest, Qu8ListsNineGaussPointsInItsOrder) {
    Load("qu8_unidad", Source::Fixture);
    const auto dlg = Make(1);
    dlg->Create();
    ASSERT_EQ(dlg->GetCount(CElementLoadDlg::kIdGaussList), 9);
    EXPECT_EQ(dlg->GetItemText(CElementLoadDlg::kIdGaussList, 4), "Punto de Gauss 2, 2");
    Load("tri6_generacion");
    const auto tri6 = Make(1);
    tri6->Create();
    EXPECT_EQ(tri6->GetCount(CElementLoadDlg::kIdGaussList), 3);
}

// --- Exercise mode
// --------------------------------------------------------------------------------------------

QPoint CellMiddle(const CElementLoadDlg& dlg, int i) {
    const PixelRect cell = dlg.VectorCell(i);
    return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
}

TEST_F(CSourceLoadDlgTest, ExerciseModeEnablesOkOnceEveryRowWasClicked) {
    SetMode(1);
    Load("tri3_cargas", Source::CommonFixture);
    const auto dlg = Make(1);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_FALSE(dlg->GetDlgItem(IDOK)->isEnabled());
        for (int i = 1; i <= 3; ++i) {
            EXPECT_FALSE(dlg->GetDlgItem(IDOK)->isEnabled()) << i;
            QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, CellMiddle(*dlg, i));
            EXPECT_EQ(dlg->SelectedNode(), i);
        }
        EXPECT_TRUE(dlg->GetDlgItem(IDOK)->isEnabled());
        EXPECT_TRUE(dlg->GetDlgItem(CElementLoadDlg::kIdTotal)->isEnabled());
        guitest::ClickControl(*dlg, IDOK);
    });
    EXPECT_EQ(dlg->DoModal(), IDOK);
}

TEST_F(CSourceLoadDlgTest, AutoEnablesOkAndCancelAsksOnlyInExampleMode) {
    SetMode(1);
    Load("tri3_cargas", Source::CommonFixture);
    const auto exercise = Make(1);
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(*exercise, teaching::kIdAuto);
        EXPECT_TRUE(exercise->GetDlgItem(IDOK)->isEnabled());
        guitest::ClickControl(*exercise, IDCANCEL);
    });
    EXPECT_EQ(exercise->DoModal(), IDCANCEL);
    EXPECT_TRUE(boxes.asked().empty());

    SetMode(0);
    const auto example = Make(1);
    boxes.Answer(platform::IDNO);
    boxes.Answer(platform::IDYES);
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(*example, IDCANCEL);
        EXPECT_TRUE(example->isVisible());
        guitest::ClickControl(*example, IDCANCEL);
    });
    EXPECT_EQ(example->DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>(2, platform::LoadString(66))));
}

// --- Probe
// ----------------------------------------------------------------------------------------------------

TEST_F(CSourceLoadDlgTest, TheProbeStandsAsHighAsTheSelectedShapeFunction) {
    SetMode(1);
    Load("tri3_cargas", Source::CommonFixture);
    const auto dlg = Make(1);
    guitest::WhenModal([&](QWidget&) {
        const QPoint at = dlg->Sketch().localPane.Pixel(CPoint4(0.25, 0.25, 0));
        // N2 = ξ and N1 = 1 - ξ - η at (0.25, 0.25), times the drawing height 0.45; the pixel reads
        // the point to within a pixel's width of the pane (about 0.01).
        const std::pair<int, double> cases[] = {{2, 0.25 * 0.45}, {1, 0.5 * 0.45}};
        for (const auto& [node, height] : cases) {
            dlg->SelectNode(node);
            QTest::mouseMove(dlg.get(), at);
            guitest::Settle();
            EXPECT_NEAR(dlg->ProbeHeight(), height, 0.01) << node;
        }
        dlg->EndDialog(IDCANCEL);
    });
    dlg->DoModal();
}

// --- Pictures ---------------------------------------------------------------------------------------------

struct RenderCase {
    const char* name;
    Source source;
    int element;
};

class CSourceLoadDlgRenderTest : public CSourceLoadDlgTest,
                                 public ::testing::WithParamInterface<RenderCase> {};

TEST_P(CSourceLoadDlgRenderTest, IsDrawnWithANodeSelected) {
    SetMode(1);
    Load(GetParam().name, GetParam().source);
    const auto dlg = Make(GetParam().element);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dlg->size(), QSize(555, 362));
        dlg->SelectNode(2);
        // The second W: a blank area for triangles, a button for quadrilaterals.
        const bool triangle = dlg->Row() && dlg->Row()->mapTriangles.size() == 1;
        EXPECT_EQ(dlg->GetDlgItem(CSourceLoadDlg::kIdW2)->isVisibleTo(dlg.get()), !triangle);
        if (dlg->Row() && dlg->Row()->nType == kElemQu9) {
            EXPECT_EQ(dlg->Sketch().localPane.background, teaching::kBmpQuadBackground);
        }
        guitest::SavePng(guitest::Render(*dlg), QString::fromStdString(dlg->ClassName()));
        EXPECT_EQ(teachingtest::LayoutFaults(*dlg, dlg->ClassName()), std::vector<std::string>{});
        EXPECT_EQ(teachingtest::ReferencePaneFaults(*dlg, dlg->ClassName()), std::vector<std::string>{});
        dlg->EndDialog(IDCANCEL);
    });
    dlg->DoModal();
}

INSTANTIATE_TEST_SUITE_P(Types, CSourceLoadDlgRenderTest,
                         ::testing::Values(RenderCase{"tri3_cargas", Source::CommonFixture, 1},
                                           RenderCase{"tri6_generacion", Source::Example, 1},
                                           RenderCase{"qu4_unidad", Source::Fixture, 1},
                                           RenderCase{"qu8_unidad", Source::Fixture, 1},
                                           RenderCase{"qu9_unidad", Source::Fixture, 1}));

}  // namespace
