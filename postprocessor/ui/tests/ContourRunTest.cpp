// The contour plots through the running program: the menu bar's commands with the result dialog,
// the on-screen items "Isoáreas" and "Estado de carga", and the legend panel that follows the scene.
// placa.dat (core/tests/data) is the unit square cut along its diagonal with T = 20, 22.2222,
// 24.4444, 20 at its corners; 5 colours give the levels 20 + k 0.88889, labelled "%.5g" (the first,
// 20, falls below the label area). The load-case files are written here: one analysis of type 2
// with steps 1 .. n, and for the change of analysis a second one of type 1 with one step.
#include <QToolButton>
#include <cmath>
#include <fstream>

#include "platform/qt/TemplateDialog.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/ui/LegendPanel.h"
#include "postprocessor/ui/ResultSelectDlg.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"

namespace {

using namespace posttest;

const std::vector<std::string> kMenu1 = {"Geometría", "Zoom", "Escala original", "Escala anterior",
                                         "Etiquetas", "Mostrar vectores", "Isolíneas", "Isoáreas",
                                         "Estado de carga", "Postscript", "Opciones", "Atrás"};

QColor PlacaPixel(float x, float y) {
    const QImage& image = MswinBackBufferImage();
    const int side = std::min(image.width(), image.height());
    // The window is widened about its centre in the longer direction of the view.
    const double px = (image.width() - side) / 2.0 + (x + 0.05) / 1.1 * (side - 1);
    const double row = (image.height() - 1) - (y + 0.05) / 1.1 * (side - 1);
    return image.pixelColor(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(row)));
}

QColor TableColour(int index) {
    const COLORREF c = MswinGetColorTable()[static_cast<std::size_t>(index)];
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

class ContourRun : public PostQuorlRun {
protected:
    ContourRun() {
        savedColours = isoColourCount;
        savedLines = isoLineCount;
        savedWidth = isoIntervalWidth;
    }
    ~ContourRun() override {
        isoColourCount = savedColours;
        isoLineCount = savedLines;
        isoIntervalWidth = savedWidth;
    }
    // placa's mesh with a results file of steps 1 .. steps (T = step + point number), and optionally
    // a second analysis of one step.
    std::string PlacaWithSteps(int steps, bool secondAnalysis) {
        std::ifstream in(Placa(), std::ios::binary);
        std::ofstream(tempFolder / "pasos.dat", std::ios::binary) << in.rdbuf();
        std::ofstream out(tempFolder / "pasos.res", std::ios::binary);
        for (int step = 1; step <= steps; ++step) {
            out << "Temperatura        2 " << step << "    1    1    0\n";
            for (int p = 1; p <= 4; ++p) out << p << " " << step + p << "\n";
        }
        if (secondAnalysis)
            out << "Temperatura        1    1    1    1    0\n1 1\n2 2\n3 3\n4 4\n";
        return (tempFolder / "pasos.dat").string();
    }
    void Quit() {
        boxes.Answer(platform::IDYES);
        Then([this] { Frame().close(); });
    }
    int savedColours = 0, savedLines = 0;
    float savedWidth = 0;
};

TEST_F(ContourRun, IsoareaCommandDrawsTheBandsAndFillsTheLegendPanel) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        isoColourCount = 5;
        isoIntervalWidth = 0;
        Frame().Commands().UpdateAll();
        ASSERT_TRUE(Frame().Commands().Action(32781)->isEnabled());
        EXPECT_FALSE(Frame().Commands().Action(CMainFrame::ID_VIEW_LEGEND)->isEnabled());
        guitest::WhenModal([](QWidget& modal) {
            auto& dialog = static_cast<CResultSelectDlg&>(modal);
            EXPECT_EQ(dialog.GetCount(CResultSelectDlg::IDC_RESULT), 2);
            dialog.SendCommand(platform::IDOK);
        });
        Frame().Commands().Execute(32781);
        EXPECT_EQ(theModel->plotKind, 2);
        CLegendPanel& panel = Frame().LegendPanel();
        EXPECT_TRUE(panel.isVisible());
        EXPECT_TRUE(panel.Active());
        EXPECT_EQ(panel.Texts(), (std::vector<std::string>{"20.889", "21.778", "22.667", "23.556"}));
        EXPECT_EQ(panel.GetDlgItemText(CLegendPanel::IDC_MIN), "Min: 20");
        EXPECT_EQ(panel.GetDlgItemText(CLegendPanel::IDC_MAX), "Max: 24.4444");
        EXPECT_EQ(panel.GetWindowText(), "Temperatura    ");
        EXPECT_EQ(Frame().ActiveResultText(), "Temperatura    ");
        // The lowest band at the bottom of the band area, the highest at its top.
        const QRect bands = panel.BandArea();
        EXPECT_EQ(panel.Image().pixelColor(bands.center().x(), bands.bottom() - 2), TableColour(28));
        EXPECT_EQ(panel.Image().pixelColor(bands.center().x(), bands.top() + 2), TableColour(32));
        EXPECT_EQ(PlacaPixel(0.1f, 0.9f), TableColour(28));
        EXPECT_EQ(PlacaPixel(0.95f, 0.85f), TableColour(32));
        guitest::SavePng(guitest::Render(panel), QStringLiteral("postquorl_legend_isoareas"));
        guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_placa_isoareas"));
        guitest::SavePng(guitest::Render(Frame()), QStringLiteral("postquorl_frame_isoareas"));
        // "Valores numéricos" hides and shows the panel, and its switch follows.
        Frame().Commands().UpdateAll();
        EXPECT_TRUE(Frame().Commands().Action(CMainFrame::ID_VIEW_LEGEND)->isEnabled());
        Frame().Commands().Execute(CMainFrame::ID_VIEW_LEGEND);
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(Frame().m_bLegendPanelOn, 0);
        Frame().Commands().Execute(CMainFrame::ID_VIEW_LEGEND);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(Frame().m_bLegendPanelOn, 1);
        // Isolines keep the panel; the materials take it away with the caption.
        isoLineCount = 1;
        guitest::WhenModal([](QWidget& modal) { static_cast<CResultSelectDlg&>(modal).SendCommand(platform::IDOK); });
        Frame().Commands().Execute(32780);
        EXPECT_EQ(theModel->plotKind, 3);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.Texts(), (std::vector<std::string>{"22.222", "24.444"}));
        guitest::SavePng(guitest::Render(panel), QStringLiteral("postquorl_legend_isolines"));
        guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_placa_isolines"));
        ShowMaterial(-1);
        EXPECT_FALSE(panel.isVisible());
        EXPECT_FALSE(panel.Active());
        EXPECT_EQ(Frame().ActiveResultText(), "");
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(ContourRun, ContourCommandsNeedResults) {
    std::ifstream in(Placa(), std::ios::binary);
    std::ofstream(tempFolder / "sola.dat", std::ios::binary) << in.rdbuf();
    Start({(tempFolder / "sola.dat").string()});
    AwaitTopMenu();
    Then([this] {
        Frame().Commands().UpdateAll();
        EXPECT_FALSE(Frame().Commands().Action(32781)->isEnabled());
        EXPECT_FALSE(Frame().Commands().Action(32780)->isEnabled());
        EXPECT_TRUE(Frame().Commands().Action(32782)->isEnabled());
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(ContourRun, OnScreenIsoareasOfferTheSetsAtThePointsAndBackKeepsThePlot) {
    Start({Placa()});
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    Click(7);  // "Isoáreas"
    AwaitLabels({"Temperatura    ", "Flujo suavizado", "Atrás"});
    Click(1);
    AwaitLabels({"X Flujo suavizado", "Y Flujo suavizado", "|Flujo suavizado|", "Atrás"});
    Click(3);  // "Atrás": nothing drawn
    AwaitLabels(kMenu1);
    Then([] { EXPECT_EQ(theModel->plotKind, kNone); });
    Click(7);
    AwaitLabels({"Temperatura    ", "Flujo suavizado", "Atrás"});
    Click(1);
    AwaitLabels({"X Flujo suavizado", "Y Flujo suavizado", "|Flujo suavizado|", "Atrás"});
    Click(0);
    AwaitLabels(kMenu1);
    Then([this] {
        EXPECT_EQ(theModel->plotKind, 2);
        EXPECT_EQ(theModel->currentComponent, 1);
        EXPECT_EQ(theModel->currentComponent2, 0);
        EXPECT_EQ(Frame().ActiveResultText(), "X Flujo suavizado");
    });
    Click(7);
    AwaitLabels({"Temperatura    ", "Flujo suavizado", "Atrás"});
    Click(2);  // "Atrás" keeps the flux plot
    AwaitLabels(kMenu1);
    Then([] {
        EXPECT_EQ(theModel->plotKind, 2);
        EXPECT_EQ(theModel->currentComponent, 1);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(ContourRun, LoadCaseMenuTurnsPagesAndDropsAStepOfAnotherAnalysis) {
    Start({PlacaWithSteps(30, true)});
    AwaitTopMenu();
    Then([] { ASSERT_EQ(theModel->analyses.size(), 2u); });
    Click(1);
    AwaitLabels(kMenu1);
    Click(8);  // "Estado de carga"
    Await([this] { return Labels().size() == 3; });
    Then([] {
        // The analyses in file order of type: type 1 first.
        ASSERT_EQ(theModel->analyses[1].steps.size(), 30u);
    });
    Click(1);
    Await([this] { return Labels().size() == 16; });
    Then([this] {
        EXPECT_EQ(Labels()[14], "Más ...");
        EXPECT_EQ(Labels()[0], "1");
    });
    Click(14);
    Await([this] { return !Labels().empty() && Labels()[0] == "15"; });
    Click(14);
    Await([this] { return !Labels().empty() && Labels()[0] == "29"; });
    Click(1);
    AwaitLabels(kMenu1);
    Then([] {
        EXPECT_EQ(theModel->currentAnalysis, 1);
        EXPECT_EQ(theModel->currentStep, 29);
    });
    // The other analysis, left without a step: no step is current.
    Click(8);
    Await([this] { return Labels().size() == 3; });
    Click(0);
    Await([this] { return Labels().size() == 2; });
    Click(1);  // "Atrás"
    AwaitLabels(kMenu1);
    Then([] {
        EXPECT_EQ(theModel->currentAnalysis, 0);
        EXPECT_EQ(theModel->currentStep, kNone);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(ContourRun, LastOfThreeHundredStepsCanBeChosen) {
    Start({PlacaWithSteps(300, false)});
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    Click(8);
    Await([this] { return Labels().size() == 2; });
    Click(0);
    for (int page = 0; page < 21; ++page) {
        const std::string first = std::to_string(14 * page + 1);
        Await([this, first] { return !Labels().empty() && Labels()[0] == first; });
        Click(14);
    }
    Await([this] { return !Labels().empty() && Labels()[0] == "295"; });
    Then([this] { EXPECT_EQ(Labels().size(), 7u); });
    Click(5);
    AwaitLabels(kMenu1);
    Then([] { EXPECT_EQ(theModel->currentStep, 299); });
    Quit();
    EXPECT_EQ(Run(), 0);
}

}  // namespace
