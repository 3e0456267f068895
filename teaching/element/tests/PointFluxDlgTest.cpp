// The point-flux load vector dialog: the example walk, the exercise clicks, the pointer read-outs,
// the factory and the pictures of its five classes.
//
// Expected values, from the project files: placa element 1 is the triangle of nodes 1 (0,0),
// 2 (1,0), 3 (1,1); the point flux 5 acts at node 3 (local node 3, equation 3 with one degree of
// freedom per node). A flux belongs to the first element that holds its node, so placa element 2
// (nodes 1, 3, 4) has none (the flux given at node 4 is 0). qu4_flujos element 2 has nodes 2, 3, 6,
// 5; the fluxes 5 at nodes 3 and 6 are its local nodes 2 and 3 (equations 3 and 6). The element
// vector is the fluxes at their local positions, 0 elsewhere. tri6_generacion element 1's mid-side
// node 2 lies at (0.5, 0), half way from corner 1 (0,0) to corner 3 (1,0): local (0.5, 0).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "LoadTestSupport.h"
#include "core/Element.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/ElemVectorDlg.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/element/LoadPictures.h"
#include "teaching/element/PointFluxDlg.h"

namespace {

using platform::IDCANCEL;
using platform::IDOK;

// Back from a viewer the dialog is active again (the offscreen platform leaves that to the program).
void Reactivate(QWidget& dlg) {
    dlg.activateWindow();
    guitest::Settle();
}

// One step of an example walk: what the dialog shows after the press.
struct Shown {
    int node;                       // global number in 433, 0: "Ningún nodo seleccionado"
    std::vector<std::string> area;  // texts of the formula area
    bool viewer;                    // the press opened the element vector viewer
};

class CPointFluxDlgTest : public guitest::GuiTest {
protected:
    CPointFluxDlgTest() {
        teaching::RegisterElementDialogs();
        previousBeep_ = platform::SetBeepHook([this](unsigned) { ++beeps; });
    }
    ~CPointFluxDlgTest() override { platform::SetBeepHook(previousBeep_); }
    void SetMode(int mode) { settings.SetInt("Resolucio", mode); }
    void Load(const std::string& name) {
        problem = loadtest::Open(name);
        ASSERT_TRUE(problem);
    }

    // Presses OK until the dialog closes (at most limit presses); records what each press showed
    // and the texts of every viewer, which a second poller closes.
    int Walk(CPointFluxDlg& dlg, std::vector<Shown>& shown, int limit = 20) {
        int presses = 0;
        loadtest::ModalPoller viewers([&](QWidget& modal) {
            if (auto* viewer = qobject_cast<CElemVectorDlg*>(&modal)) {
                viewerTexts.push_back(loadtest::PaintedTexts(*viewer));
                guitest::ClickControl(*viewer, IDOK);
            }
        });
        guitest::WhenModal([&](QWidget&) {
            size_t viewersBefore = viewerTexts.size();
            presses = teachingtest::PressOkUntilClosed(dlg, IDOK, limit, [&](int) {
                guitest::Settle();
                if (!dlg.isVisible())
                    return;
                const std::string text = dlg.GetDlgItemText(CPointFluxDlg::kIdNodeText);
                const int node = text.rfind("Nodo: ", 0) == 0 ? std::stoi(text.substr(6)) : 0;
                shown.push_back({node, dlg.FormulaAreaTexts(), viewerTexts.size() > viewersBefore});
                viewersBefore = viewerTexts.size();
            });
        });
        result = dlg.DoModal();
        return presses;
    }

    std::unique_ptr<FEM_Thermal> problem;
    std::vector<std::vector<std::string>> viewerTexts;
    int result = -1;
    int beeps = 0;

private:
    platform::BeepHook previousBeep_;
};

TEST_F(CPointFluxDlgTest, PlacaElementOneWalksItsOneFluxInFivePresses) {
    SetMode(0);
    Load("placa");
    CPointFluxDlg dlg(nullptr, problem.get(), 1);
    EXPECT_TRUE(dlg.HasValues());
    std::vector<Shown> shown;
    EXPECT_EQ(Walk(dlg, shown), 5);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].node, 3);
    EXPECT_EQ(shown[0].area, std::vector<std::string>{"3"});
    EXPECT_EQ(shown[1].node, 3);
    EXPECT_EQ(shown[1].area, std::vector<std::string>{"5.00000"});
    EXPECT_EQ(shown[2].node, 0);
    EXPECT_TRUE(shown[2].viewer);
    EXPECT_FALSE(shown[3].viewer);
    ASSERT_EQ(viewerTexts.size(), 1u);
    EXPECT_EQ(viewerTexts[0], (std::vector<std::string>{"1", "0.0000", "2", "0.0000", "3", "5.0000"}));
}

TEST_F(CPointFluxDlgTest, TheLastPressesShowTheCheckMarkThenClose) {
    SetMode(0);
    Load("placa");
    CPointFluxDlg dlg(nullptr, problem.get(), 1);
    loadtest::ModalPoller viewers([](QWidget& modal) {
        if (auto* viewer = qobject_cast<CElemVectorDlg*>(&modal))
            guitest::ClickControl(*viewer, IDOK);
    });
    guitest::WhenModal([&](QWidget&) {
        for (int k = 0; k < 3; ++k) {
            Reactivate(dlg);
            guitest::ClickControl(dlg, IDOK);
        }
        Reactivate(dlg);
        EXPECT_FALSE(dlg.IsClosing());
        EXPECT_TRUE(dlg.IsFinished());
        guitest::ClickControl(dlg, IDOK);
        EXPECT_TRUE(dlg.IsClosing());
        EXPECT_EQ(dlg.DlgItem<CImageButton>(IDOK)->nBitmapId, teaching::kBmpAccept);
        EXPECT_TRUE(dlg.isVisible());
        guitest::ClickControl(dlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(CPointFluxDlgTest, PlacaElementTwoHasNoValues) {
    Load("placa");
    CPointFluxDlg dlg(nullptr, problem.get(), 2);
    EXPECT_FALSE(dlg.HasValues());
}

TEST_F(CPointFluxDlgTest, Qu4FlujosElementTwoTakesSevenPresses) {
    SetMode(0);
    Load("qu4_flujos");
    CPointFluxDlgQu4 dlg(nullptr, problem.get(), 2);
    std::vector<Shown> shown;
    EXPECT_EQ(Walk(dlg, shown), 7);
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].node, 3);
    EXPECT_EQ(shown[0].area, std::vector<std::string>{"3"});
    EXPECT_EQ(shown[1].area, std::vector<std::string>{"5.00000"});
    EXPECT_EQ(shown[2].node, 6);
    EXPECT_EQ(shown[2].area, std::vector<std::string>{"5.00000"});
    EXPECT_EQ(shown[3].node, 6);  // the press that changes nothing
    EXPECT_TRUE(shown[4].viewer);
    ASSERT_EQ(viewerTexts.size(), 1u);
    EXPECT_EQ(viewerTexts[0],
              (std::vector<std::string>{"1", "0.0000", "2", "5.0000", "3", "5.0000", "4", "0.0000"}));
}

TEST_F(CPointFluxDlgTest, TickingFormulaShowsTheGlobalEquationNumber) {
    SetMode(0);
    Load("qu4_flujos");
    CPointFluxDlgQu4 dlg(nullptr, problem.get(), 2);
    guitest::WhenModal([&](QWidget&) {
        for (int k = 0; k < 3; ++k) guitest::ClickControl(dlg, IDOK);
        ASSERT_EQ(dlg.CurrentNode(), 3);
        EXPECT_EQ(dlg.FormulaAreaPicture(), teaching::kBmpFluxValue);
        guitest::ClickControl(dlg, CPointFluxDlg::kIdFormula);
        EXPECT_EQ(dlg.FormulaAreaTexts(), std::vector<std::string>{"6"});
        EXPECT_EQ(dlg.FormulaAreaPicture(), teaching::kBmpFluxEquation);
        const std::vector<std::string> texts = loadtest::PaintedTexts(dlg);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "6"), texts.end());
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

// --- Exercise mode -----------------------------------------------------------------------------------

QPoint NodePixel(const ElementPane& pane, int k) {
    return pane.Pixel(pane.nodes[static_cast<size_t>(k - 1)]);
}

TEST_F(CPointFluxDlgTest, ExerciseModeEnablesOkOnceEveryNodeWasClicked) {
    SetMode(1);
    Load("qu4_flujos");
    CPointFluxDlgQu4 dlg(nullptr, problem.get(), 2);
    guitest::WhenModal([&](QWidget&) {
        const ElementSketch& sketch = dlg.Sketch();
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(CPointFluxDlg::kIdTotal)->isEnabled());
        // Nodes 1 and 2 in the global pane, 3 and 4 in the local pane.
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, NodePixel(sketch.globalPane, 1));
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, NodePixel(sketch.globalPane, 2));
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, NodePixel(sketch.localPane, 3));
        EXPECT_EQ(dlg.GetDlgItemText(CPointFluxDlg::kIdNodeText), "Nodo: 6");
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isEnabled());
        // A click on no node beeps and clears the selection.
        const QPoint centre = sketch.globalPane.Pixel(CPoint4(1.5, 0.5, 0));
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, centre);
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(dlg.CurrentNode(), 0);
        EXPECT_EQ(dlg.GetDlgItemText(CPointFluxDlg::kIdNodeText), "Ningún nodo seleccionado");
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, NodePixel(sketch.localPane, 4));
        EXPECT_TRUE(dlg.GetDlgItem(IDOK)->isEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(CPointFluxDlg::kIdTotal)->isEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(teaching::kIdAuto)->isEnabled());
        guitest::ClickControl(dlg, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(CPointFluxDlgTest, AutoEnablesOkAndCancelAsksOnlyInExampleMode) {
    SetMode(1);
    Load("qu4_flujos");
    CPointFluxDlgQu4 exercise(nullptr, problem.get(), 2);
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(exercise, teaching::kIdAuto);
        EXPECT_TRUE(exercise.GetDlgItem(IDOK)->isEnabled());
        guitest::ClickControl(exercise, IDCANCEL);
    });
    EXPECT_EQ(exercise.DoModal(), IDCANCEL);
    EXPECT_TRUE(boxes.asked().empty());

    SetMode(0);
    CPointFluxDlgQu4 example(nullptr, problem.get(), 2);
    boxes.Answer(platform::IDNO);
    boxes.Answer(platform::IDYES);
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(example, IDCANCEL);
        EXPECT_TRUE(example.isVisible());
        guitest::ClickControl(example, IDCANCEL);
    });
    EXPECT_EQ(example.DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>(2, platform::LoadString(66))));
}

// --- Pointer read-outs ---------------------------------------------------------------------------------

struct ReadoutCase {
    const char* example;
    int element;
    bool localPane;  // the pointer over the local pane's node, else the global pane's
    int node;
    const char* global;
    const char* local;
};

class CPointFluxDlgReadoutTest : public CPointFluxDlgTest,
                                 public ::testing::WithParamInterface<ReadoutCase> {};

TEST_P(CPointFluxDlgReadoutTest, ThePointerOverANodeReadsItsCoordinates) {
    SetMode(0);
    Load(GetParam().example);
    TeachingDialogArgs args;
    args.problem = problem.get();
    args.element = GetParam().element;
    const auto variant = VariantForType(TeachingFamily::PointFlux, problem->Element(args.element)->nType);
    std::unique_ptr<CTeachingDialog> made = CreatePointFluxDlg(variant, args);
    auto& dlg = dynamic_cast<CPointFluxDlg&>(*made);
    guitest::WhenModal([&](QWidget&) {
        const ElementSketch& sketch = dlg.Sketch();
        const ElementPane& pane = GetParam().localPane ? sketch.localPane : sketch.globalPane;
        QTest::mouseMove(&dlg, NodePixel(pane, GetParam().node));
        guitest::Settle();
        EXPECT_EQ(dlg.GetDlgItemText(teaching::kIdGlobalReadout), GetParam().global);
        EXPECT_EQ(dlg.GetDlgItemText(teaching::kIdLocalReadout), GetParam().local);
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

INSTANTIATE_TEST_SUITE_P(
    Panes, CPointFluxDlgReadoutTest,
    ::testing::Values(ReadoutCase{"placa", 1, false, 2, "x: 1.00  y:0.00", "a: 1.00  b:0.00"},
                      ReadoutCase{"tri6_generacion", 1, false, 2, "x: 0.50  y:0.00", "a: 0.50  b:0.00"},
                      ReadoutCase{"qu4_flujos", 2, true, 3, "", "x: 1.00  y:1.00"},
                      ReadoutCase{"qu4_flujos", 2, false, 1, "x: 1.00  y:0.00", ""}));

// --- Pictures ---------------------------------------------------------------------------------------------

struct RenderCase {
    const char* example;
    int element;
};

class CPointFluxDlgRenderTest : public CPointFluxDlgTest, public ::testing::WithParamInterface<RenderCase> {};

TEST_P(CPointFluxDlgRenderTest, IsDrawnWithItsPanesAndFluxSymbols) {
    SetMode(0);
    Load(GetParam().example);
    TeachingDialogArgs args;
    args.problem = problem.get();
    args.element = GetParam().element;
    const auto variant = VariantForType(TeachingFamily::PointFlux, problem->Element(args.element)->nType);
    std::unique_ptr<CTeachingDialog> made = CreatePointFluxDlg(variant, args);
    auto& dlg = dynamic_cast<CPointFluxDlg&>(*made);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dlg.ContentsRect().size(), QSize(380, 403));
        if (dlg.HasValues())
            guitest::ClickControl(dlg, IDOK);  // the first flux node with its equation
        const QImage image = guitest::Render(dlg);
        guitest::SavePng(image, QString::fromStdString(dlg.ClassName()));
        EXPECT_EQ(teachingtest::LayoutFaults(dlg, dlg.ClassName()), std::vector<std::string>{});
        EXPECT_EQ(teachingtest::ReferencePaneFaults(dlg, dlg.ClassName()), std::vector<std::string>{});
        // The flux symbols are red where the dialog has a flux.
        if (dlg.HasValues()) {
            bool red = false;
            for (int y = 0; y < image.height() && !red; ++y)
                for (int x = 0; x < image.width() && !red; ++x) red = image.pixel(x, y) == qRgb(255, 0, 0);
            EXPECT_TRUE(red);
        }
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

INSTANTIATE_TEST_SUITE_P(Types, CPointFluxDlgRenderTest,
                         ::testing::Values(RenderCase{"placa", 1}, RenderCase{"tri6_generacion", 1},
                                           RenderCase{"qu4_flujos", 2}, RenderCase{"qu8_flujo_lateral", 2},
                                           RenderCase{"qu9_conveccion", 2}));

}  // namespace
