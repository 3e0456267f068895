// The contour plots through the running program: the menu bar's commands with the result dialog,
// the on-screen items "Isoáreas" and "Estado de carga", and the legend panel that follows the scene.
// placa.dat (core/tests/data) is the unit square cut along its diagonal with T = 20, 22.2222,
// 24.4444, 20 at its corners; 5 colours give the levels 20 + k 0.88889, labelled "%.5g" (the first,
// 20, falls below the label area). The load-case files are written here: one analysis of type 2
// with steps 1 .. n, and for the change of analysis a second one of type 1 with one step.
#include <QMenu>
#include <QToolButton>
#include <cmath>
#include <fstream>

#include "platform/qt/CommonDialogs.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TextFit.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/graphics/tests/PlotTestSupport.h"
#include "postprocessor/ui/AddResults.h"
#include "postprocessor/ui/LegendPanel.h"
#include "postprocessor/ui/ResultSelectDlg.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"

namespace {

using namespace posttest;

using plottest::PlacaPixel;
using plottest::TableColour;

// The fixture for tests that play the whole program. A test body only queues its steps: Start,
// Click, AwaitLabels and Then take effect when Run() plays them, which is why Quit() is queued
// before Run() and why lambdas must not hold references to locals that are gone by then. Clicks
// take a zero-based index into the labels on screen, so a wait for the expected labels has to come
// before each click that depends on them.
class ContourRun : public PostQuorlRun {
protected:
    // placa's mesh with a results file of steps 1 .. steps (T = step + point number), and optionally
    // a second analysis of one step.
    std::string PlacaWithSteps(int steps, bool secondAnalysis) {
        std::ifstream in(Placa(), std::ios::binary);
        // The mesh and the results share the stem "pasos", which is how the program finds the
        // results when it opens the mesh. The temporary stream closes at the end of this
        // statement.
        std::ofstream(tempFolder / "pasos.dat", std::ios::binary) << in.rdbuf();
        std::ofstream out(tempFolder / "pasos.res", std::ios::binary);
        for (int step = 1; step <= steps; ++step) {
            // The first number after the name is the analysis type and the second the step. Step
            // 3, for example, gives the points 1 to 4 the values 4, 5, 6, 7.
            out << "Temperatura        2 " << step << "    1    1    0\n";
            for (int p = 1; p <= 4; ++p) out << p << " " << step + p << "\n";
        }
        // Written after the type 2 blocks on purpose: the model still puts type 1 at index 0, so
        // the long analysis becomes index 1.
        if (secondAnalysis)
            out << "Temperatura        1    1    1    1    0\n1 1\n2 2\n3 3\n4 4\n";
        // The stream "out" is flushed and closed as the function returns, so the file is complete
        // before the caller can pass the path to Start.
        return (tempFolder / "pasos.dat").string();
    }
    // A member and not a local of a step, so that it lives through Run(), when the queued steps
    // write isoColourCount, isoIntervalWidth and isoLineCount.
    plottest::SavedIsoSettings savedIso;
};

// Follows one plot from the menu command to the pixels: the dialog, the legend's texts and bands,
// the drawing, then the switch of the panel, the change to isolines and the return to the
// materials. The order matters, since each part starts from the plot and panel state the previous
// one left.
TEST_F(ContourRun, IsoareaCommandDrawsTheBandsAndFillsTheLegendPanel) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        isoColourCount = 5;
        isoIntervalWidth = 0;
        // The enabled state of a command is refreshed by UpdateAll, so it has to run before the
        // actions are read.
        Frame().Commands().UpdateAll();
        ASSERT_TRUE(Frame().Commands().Action(32781)->isEnabled());
        EXPECT_FALSE(Frame().Commands().Action(CMainFrame::ID_VIEW_LEGEND)->isEnabled());
        // Armed before Execute, because the dialog is modal: Execute comes back only after this
        // handler has closed it, and the plot can then be checked on the next line.
        guitest::WhenModal([](QWidget& modal) {
            auto& dialog = static_cast<CResultSelectDlg&>(modal);
            EXPECT_EQ(dialog.GetCount(CResultSelectDlg::IDC_RESULT), 2);
            dialog.SendCommand(platform::IDOK);
        });
        Frame().Commands().Execute(32781);
        // Kind 2 is the isoareas plot; the isolines further down give 3.
        EXPECT_EQ(theModel->plotKind, 2);
        CLegendPanel& panel = Frame().LegendPanel();
        EXPECT_TRUE(panel.isVisible());
        EXPECT_TRUE(panel.Active());
        // The range 24.4444 - 20 divided by 5 colours is 0.88889, so the limits between bands are
        // 20.889, 21.778, 22.667 and 23.556.
        EXPECT_EQ(panel.Texts(), (std::vector<std::string>{"20.889", "21.778", "22.667", "23.556"}));
        EXPECT_EQ(panel.GetDlgItemText(CLegendPanel::IDC_MIN), "Min: 20");
        EXPECT_EQ(panel.GetDlgItemText(CLegendPanel::IDC_MAX), "Max: 24.4444");
        EXPECT_EQ(panel.GetWindowText(), "Temperatura    ");
        EXPECT_EQ(guitest::TitleThatDoesNotFit(panel), "");
        guitest::SavePng(guitest::Render(panel), "postquorl-legend-temperatura");
        EXPECT_EQ(Frame().ActiveResultText(), "Temperatura    ");
        // The lowest band at the bottom of the band area, the highest at its top.
        const QRect bands = panel.BandArea();
        // The five bands use the table entries 28 to 32 from the lowest up. The samples are taken
        // two pixels inside the area, away from its border.
        EXPECT_EQ(panel.Image().pixelColor(bands.center().x(), bands.bottom() - 2), TableColour(28));
        EXPECT_EQ(panel.Image().pixelColor(bands.center().x(), bands.top() + 2), TableColour(32));
        // Near the corner (0, 1) the temperature is below 20.889, the lowest band; near (1, 1) it
        // is above 23.556, the highest.
        EXPECT_EQ(PlacaPixel(0.1f, 0.9f), TableColour(28));
        EXPECT_EQ(PlacaPixel(0.95f, 0.85f), TableColour(32));
        guitest::SavePng(guitest::Render(panel), QStringLiteral("postquorl_legend_isoareas"));
        guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_placa_isoareas"));
        guitest::SavePng(guitest::Render(Frame()), QStringLiteral("postquorl_frame_isoareas"));
        // "Valores numéricos" hides and shows the panel, and its switch follows.
        Frame().Commands().UpdateAll();
        // The same action was disabled before there was a plot with a legend.
        EXPECT_TRUE(Frame().Commands().Action(CMainFrame::ID_VIEW_LEGEND)->isEnabled());
        Frame().Commands().Execute(CMainFrame::ID_VIEW_LEGEND);
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(Frame().m_bLegendPanelOn, 0);
        Frame().Commands().Execute(CMainFrame::ID_VIEW_LEGEND);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(Frame().m_bLegendPanelOn, 1);
        // Isolines keep the panel; the materials take it away with the caption.
        isoLineCount = 1;
        // The handler for the first dialog has been used, so the second command needs its own.
        guitest::WhenModal(
            [](QWidget& modal) { static_cast<CResultSelectDlg&>(modal).SendCommand(platform::IDOK); });
        Frame().Commands().Execute(32780);
        EXPECT_EQ(theModel->plotKind, 3);
        EXPECT_TRUE(panel.isVisible());
        // One line splits the range into two intervals of 2.2222, which gives 22.222 and 24.444;
        // the minimum, 20, has no label.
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
    // Only the mesh is copied, under a new stem with no results file beside it, so the program
    // opens it without analyses.
    std::ifstream in(Placa(), std::ios::binary);
    std::ofstream(tempFolder / "sola.dat", std::ios::binary) << in.rdbuf();
    Start({(tempFolder / "sola.dat").string()});
    AwaitTopMenu();
    Then([this] {
        Frame().Commands().UpdateAll();
        EXPECT_FALSE(Frame().Commands().Action(32781)->isEnabled());
        EXPECT_FALSE(Frame().Commands().Action(32780)->isEnabled());
        // This command does not depend on results, which also shows that the two above are not
        // disabled merely because everything is.
        EXPECT_TRUE(Frame().Commands().Action(32782)->isEnabled());
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

// Walks the two menu levels, sets and then components, and leaves by "Atrás" from each. Going back
// returns to the first menu and must not touch the plot: none stays none, and the flux plot drawn
// in between survives.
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
        // The first index is the result set, here the flux, and the second the component inside
        // it, here X.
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
    // Two analyses and "Atrás".
    Await([this] { return Labels().size() == 3; });
    Then([] {
        // The analyses in file order of type: type 1 first.
        ASSERT_EQ(theModel->analyses[1].steps.size(), 30u);
    });
    Click(1);
    // A full page has 14 steps, then "Más ..." at index 14 and "Atrás" at 15.
    Await([this] { return Labels().size() == 16; });
    Then([this] {
        EXPECT_EQ(Labels()[14], "Más ...");
        EXPECT_EQ(Labels()[0], "1");
    });
    Click(14);
    // The labels may be empty for a moment between two menus, so the size is tested before the
    // first one is read.
    Await([this] { return !Labels().empty() && Labels()[0] == "15"; });
    Click(14);
    Await([this] { return !Labels().empty() && Labels()[0] == "29"; });
    // The last page starts at step 29, so index 1 is step 30, stored as index 29.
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
    // The single step of the type 1 analysis and "Atrás". Choosing the analysis has already made
    // it current; leaving here must not carry over index 29, which its one step does not have.
    Await([this] { return Labels().size() == 2; });
    Click(1);  // "Atrás"
    AwaitLabels(kMenu1);
    Then([] {
        EXPECT_EQ(theModel->currentAnalysis, 0);
        EXPECT_EQ(theModel->currentStep, kNoStep);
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
    // Page k starts at step 14 k + 1. After 21 turns 294 steps have passed and the last page
    // starts at 295.
    for (int page = 0; page < 21; ++page) {
        const std::string first = std::to_string(14 * page + 1);
        // The number is captured by value, since the condition runs after the loop has ended.
        // Waiting for it keeps a click from landing on the page before.
        Await([this, first] { return !Labels().empty() && Labels()[0] == first; });
        Click(14);
    }
    Await([this] { return !Labels().empty() && Labels()[0] == "295"; });
    // Steps 295 to 300 and "Atrás": the last page has no "Más ...".
    Then([this] { EXPECT_EQ(Labels().size(), 7u); });
    Click(5);
    AwaitLabels(kMenu1);
    Then([] { EXPECT_EQ(theModel->currentStep, 299); });
    Quit();
    EXPECT_EQ(Run(), 0);
}

// Step 256 has the index 255, which must not read as "no step".
TEST_F(ContourRun, StepTwoHundredFiftySixIsAStepLikeAnyOther) {
    Start({PlacaWithSteps(300, false)});
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    Click(8);
    Await([this] { return Labels().size() == 2; });
    Click(0);
    // 18 pages of 14 are 252 steps, so the next page starts at 253 and step 256 is at index 3.
    for (int page = 0; page < 18; ++page) {
        const std::string first = std::to_string(14 * page + 1);
        Await([this, first] { return !Labels().empty() && Labels()[0] == first; });
        Click(14);
    }
    Await([this] { return !Labels().empty() && Labels()[0] == "253"; });
    Then([this] { EXPECT_EQ(Labels()[3], "256"); });
    Click(3);
    AwaitLabels(kMenu1);
    Then([] {
        EXPECT_EQ(theModel->currentStep, 255);
        const StepEntry* step = CurrentStepEntry();
        ASSERT_NE(step, nullptr);
        // Comparing addresses shows that the entry is the model's own element 255, not just some
        // step that is not null.
        EXPECT_EQ(step, &theModel->analyses[static_cast<std::size_t>(theModel->currentAnalysis)].steps[255]);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

// A file-open dialog that answers with a path (an empty path: cancelled) and records its title.
class FileAnswer : public platform::CommonDialogs {
public:
    bool OpenFileTitled(QWidget*, const std::string& title, const std::string& filter,
                        std::string& path) override {
        // Recorded before the answer is looked at, so cancelled questions count too. On
        // cancelling, the path is left as it was.
        titles.push_back(title);
        filters.push_back(filter);
        if (answer.empty())
            return false;
        path = answer;
        return true;
    }
    std::string answer;
    std::vector<std::string> titles, filters;
};

TEST_F(ContourRun, DropDownsOfferTheComponentsAtThePointsAndPlotThem) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        QToolButton* button = Frame().ToolBarButton(32781);
        ASSERT_TRUE(button && button->menu());
        // The menu is filled when it is about to open; emitting the signal fills it without
        // showing it, which would block the test.
        emit button->menu()->aboutToShow();
        const QList<QAction*> popups = button->menu()->actions();
        ASSERT_EQ(popups.size(), 2);
        EXPECT_EQ(popups[0]->text().toStdString(), "Temperatura    ");
        EXPECT_EQ(popups[1]->text().toStdString(), "Flujo suavizado");
        const QList<QAction*> flux = popups[1]->menu()->actions();
        ASSERT_EQ(flux.size(), 3);
        // The ids run on across the sets: the temperature takes 32802 and the three flux
        // components 32803 to 32805. The isolines count in the same way from 32902.
        EXPECT_EQ(flux[0]->data().toUInt(), 32803u);
        EXPECT_EQ(flux[2]->data().toUInt(), 32805u);
        flux[2]->trigger();
        EXPECT_EQ(theModel->plotKind, 2);
        EXPECT_EQ(theModel->currentComponent, 1);
        EXPECT_EQ(theModel->currentComponent2, 2);
        QToolButton* lines = Frame().ToolBarButton(32780);
        emit lines->menu()->aboutToShow();
        const QList<QAction*> temperature = lines->menu()->actions()[0]->menu()->actions();
        ASSERT_EQ(temperature.size(), 1);
        EXPECT_EQ(temperature[0]->data().toUInt(), 32902u);
        temperature[0]->trigger();
        EXPECT_EQ(theModel->plotKind, 3);
        EXPECT_EQ(theModel->currentComponent, 0);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

// Sets made by hand in one step: a scalar at the points, a scalar at the Gauss points, a set of two
// components at the points; then sixteen sets of seven components (112 in all).
TEST_F(ContourRun, ComponentMenuIdsSkipGaussSetsAndStopAtOneHundred) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        // A reference into the model: the menu is built from this step, so replacing its sets is
        // enough to change what is offered.
        StepEntry& step = theModel->analyses[0].steps[0];
        step.sets.clear();
        step.sets.push_back(std::make_unique<ResultSet>("A", kScalar, kAtPoints, 4));
        step.sets.push_back(std::make_unique<ResultSet>("G", kScalar, kAtGaussPoints, 2));
        auto two = std::make_unique<ResultSet>(" B", kVector, kAtPoints, 4);
        // The component list and its count are separate fields, and both must say two; the same
        // goes for the step's sets and setCount below.
        two->components.resize(2);
        two->componentCount = 2;
        step.sets.push_back(std::move(two));
        step.setCount = 3;
        QMenu menu;
        Frame().BuildComponentMenu(CMainFrame::ID_FIRST_ISOAREA_COMPONENT, &menu);
        // The Gauss set gets no popup and uses up no id, so B follows A directly with 32803 and
        // 32804. The blank before its name is dropped in the menu.
        ASSERT_EQ(menu.actions().size(), 2);
        EXPECT_EQ(menu.actions()[1]->text().toStdString(), "B");
        EXPECT_EQ(menu.actions()[0]->menu()->actions()[0]->data().toUInt(), 32802u);
        const QList<QAction*> b = menu.actions()[1]->menu()->actions();
        ASSERT_EQ(b.size(), 2);
        EXPECT_EQ(b[0]->data().toUInt(), 32803u);
        EXPECT_EQ(b[1]->data().toUInt(), 32804u);
        // An entry's position is its id less 32802, here 32804. Its set number still counts the
        // skipped Gauss set, so B is 2 and not 1.
        EXPECT_EQ(Frame().m_componentEntries[2].set, 2);
        EXPECT_EQ(Frame().m_componentEntries[2].component, 1);
        step.sets.clear();
        for (int i = 0; i < 16; ++i)
            step.sets.push_back(std::make_unique<ResultSet>("S" + std::to_string(i), kMatrix4, kAtPoints, 4));
        step.setCount = 16;
        Frame().BuildComponentMenu(CMainFrame::ID_FIRST_ISOAREA_COMPONENT, &menu);
        // Fourteen sets take 98 entries and the fifteenth only two more. The last id is then
        // 32901, just below 32902, where the isolines begin, so the two ranges cannot overlap.
        EXPECT_EQ(Frame().m_componentEntries.size(), 100u);
        unsigned last = 0;
        for (QAction* popup : menu.actions())
            for (QAction* item : popup->menu()->actions()) last = std::max(last, item->data().toUInt());
        EXPECT_EQ(last, 32901u);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(ContourRun, AddedResultsAreReadAndAFailedReadKeepsTheAnalyses) {
    std::ifstream in(Placa(), std::ios::binary);
    std::ofstream(tempFolder / "sola.dat", std::ios::binary) << in.rdbuf();
    std::ifstream results(std::string(QUORL_CORE_TEST_DATA) + "/placa.res", std::ios::binary);
    // A different stem from the mesh, so that these results are not loaded when the mesh is
    // opened.
    std::ofstream(tempFolder / "otros.res", std::ios::binary) << results.rdbuf();
    // A block cut short by the end of the file fails the whole read.
    std::ofstream(tempFolder / "roto.res", std::ios::binary)
        << "Temperatura        1    1    1    1    0\n1 20\n";
    FileAnswer dialogs;
    // Installed before Start, and "dialogs" must outlive Run(), because the queued steps use it.
    platform::SetCommonDialogs(&dialogs);
    Start({(tempFolder / "sola.dat").string()});
    AwaitTopMenu();
    Then([this, &dialogs] {
        EXPECT_TRUE(theModel->analyses.empty());
        Frame().Commands().UpdateAll();
        ASSERT_TRUE(Frame().Commands().Action(32776)->isEnabled());
        Frame().Commands().Execute(32776);  // cancelled
        EXPECT_TRUE(theModel->analyses.empty());
        dialogs.answer = (tempFolder / "otros.res").string();
        Frame().Commands().Execute(32776);
        ASSERT_EQ(theModel->analyses.size(), 1u);
        EXPECT_EQ(theModel->resultsLoaded, 1);
        Frame().Commands().UpdateAll();
        EXPECT_TRUE(Frame().Commands().Action(32781)->isEnabled());
        dialogs.answer = (tempFolder / "roto.res").string();
        Frame().Commands().Execute(32776);
        // Still the one analysis with its two sets: nothing of the broken file has been merged in.
        EXPECT_EQ(theModel->analyses.size(), 1u);
        EXPECT_EQ(theModel->analyses[0].steps[0].sets.size(), 2u);
        // Three questions: the cancelled one, otros.res and roto.res.
        ASSERT_EQ(dialogs.titles.size(), 3u);
        EXPECT_EQ(dialogs.titles[0], "Añadir resultados");
        EXPECT_EQ(dialogs.filters[0], "Archivos de resultados|*.res|Todos los archivos|*.*||");
        ASSERT_FALSE(boxes.texts().empty());
        // rfind with position 0 tests only the start of the message.
        EXPECT_EQ(boxes.texts().back().rfind("Error leyendo resultados:", 0), 0u)
            << ::testing::PrintToString(boxes.texts());
        // An empty answer makes the next question a cancelled one, for which AskFileName returns
        // 0.
        dialogs.answer.clear();
        std::string path;
        EXPECT_EQ(AskFileName(path, ".dat"), 0);
        EXPECT_EQ(dialogs.filters.back(), "");
    });
    // Set here, ahead of Run(), so that the answer is ready when the queued step opens the message
    // box.
    boxes.Answer(platform::IDOK);  // the failed read's message
    Quit();
    EXPECT_EQ(Run(), 0);
    // The object is a local, so the program must let go of it before the test returns.
    platform::SetCommonDialogs(nullptr);
}

}  // namespace
