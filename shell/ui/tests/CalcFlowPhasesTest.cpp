// The calculation walk through the program with scripted stand-ins of the teaching dialogs: the
// seven phases of placa in example mode, the repeat and skip questions, convection and two loaded
// sides, exercise mode, jumps of the step list, the factory table and the flow dialog.
#include <QComboBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QSplitter>
#include <set>

#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/Help.h"
#include "platform/qt/HelpWindow.h"
#include "platform/testing/TempFolder.h"
#include "shell/model/CalcFlow.h"
#include "shell/testing/StandInDialogs.h"
#include "shell/ui/FlowDlg.h"
#include "shell/ui/InfoView.h"
#include "shell/ui/PerfilView.h"
#include "shell/ui/WelcomeDlg.h"
#include "shell/ui/tests/ProgramHarness.h"

namespace {

using namespace programtest;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

using testsupport::ReadFile;

// Qt's warnings while the test runs (a modal dialog inside a paint would report a recursive repaint).
std::vector<std::string> g_warnings;
void CatchWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.push_back(text.toStdString());
}

// A flow dialog as it opened, with what the two views behind it showed at that moment.
struct FlowShown {
    std::string heading;
    int bold;
    std::string stepText;
    std::string profileTitle;
};

// The step-text view's text of each phase 1..7, and the band view's title (vector in phase 2).
std::string StepTextOf(int phase) {
    static const unsigned ids[] = {69, 70, 71, 75, 80, 81, 82};
    return platform::LoadString(ids[phase - 1]);
}
std::string ProfileTitleOf(int phase) { return platform::LoadString(phase == 2 ? 92 : 91); }

class CalcFlowPhasesTest : public ProgramTest {
protected:
    CalcFlowPhasesTest() {
        g_warnings.clear();
        previousHandler_ = qInstallMessageHandler(CatchWarnings);
        SetStandInScript([this](const StandInRun& run) { return Script(run); });
    }
    ~CalcFlowPhasesTest() override { qInstallMessageHandler(previousHandler_); }

    // Every flow dialog that opens is recorded and closed with "Aceptar".
    void Run(int resolucio, const std::string& example) {
        flowAnswerer = std::make_unique<guitest::ModalAnswerer>([this](QWidget& modal) {
            if (auto* flow = qobject_cast<CFlowDlg*>(&modal)) {
                flows.push_back({flow->GetDlgItemText(IDC_FLOW_HEADING), flow->BoldStep(),
                                 Frame().InfoView()->GetDlgItemText(CInfoView::kStepTextId),
                                 Frame().PerfilView()->GetDlgItemText(CPerfilView::kTitleId)});
                guitest::ClickControl(*flow, IDOK);
            } else {
                modal.close();
            }
        });
        ASSERT_TRUE(StartWorking({}, resolucio));
        ASSERT_NE(app->OpenDocumentFile(Example(example)), nullptr);
        for (int i = 0; i < 10; ++i) guitest::Settle();
        boxes.Clear();
    }

    // The stand-ins: completed unless a test says otherwise; the chooser asks for point fluxes while
    // they are pending, then assembles.
    int Script(const StandInRun& run) {
        runs.push_back(run.className);
        if (run.family == TeachingFamily::LoadType) {
            if (run.args.workList->IsKindPending(1))
                return 308;
            if (run.args.workList->IsKindPending(4))
                return 328;
            return 129;
        }
        if (run.family == TeachingFamily::LoadedSide) {
            *run.args.chosenSide = run.args.loadedSides[sideChoices++ % 2];
            return IDOK;
        }
        if (run.family == TeachingFamily::AssemblyVector && run.args.vectorStates) {
            (*run.args.vectorStates)(3) = 4;  // the dialog's mark of a new non-zero entry
            return IDOK;
        }
        if (run.family == TeachingFamily::ElemStiffness || run.family == TeachingFamily::ConvStiffness)
            return stiffnessResult;
        return IDOK;
    }

    void ClickWorld(double x, double y) {
        Mesh().OnLButtonDown(Mesh().m_viewport.WorldToClient(CPoint4(x, y, 0.0)));
        Mesh().OnLButtonUp(Mesh().m_viewport.WorldToClient(CPoint4(x, y, 0.0)));
        guitest::Settle();
    }
    void ClickNode(int node) {
        const CMatrixHandle xy = Doc().GetProblem()->GetCoordinates();
        ClickWorld(xy(node, 1), xy(node, 2));
    }
    std::vector<bool> PhaseCommands() {
        std::vector<bool> enabled;
        for (unsigned id : {32770u, 32771u, 32780u, 32772u, 32778u, 32775u}) enabled.push_back(Enabled(id));
        return enabled;
    }
    int Phase() { return Doc().GetFlow()->nPhase; }
    // What the student sees of the phase just entered: the introduction's bold step, and behind
    // it the step text and the band view's title.
    void ExpectEntered(int phase, int boldStep) {
        SCOPED_TRACE(phase);
        ASSERT_EQ(Phase(), phase);
        ASSERT_FALSE(flows.empty());
        EXPECT_EQ(flows.back().bold, boldStep);
        EXPECT_EQ(flows.back().stepText, StepTextOf(phase));
        EXPECT_EQ(flows.back().profileTitle, ProfileTitleOf(phase));
        EXPECT_EQ(Frame().InfoView()->GetDlgItemText(CInfoView::kStepTextId), StepTextOf(phase));
        EXPECT_EQ(Doc().GetPickMode(), CViewDocument::PickMode::None) << "the student chooses the command";
    }

    std::unique_ptr<guitest::ModalAnswerer> flowAnswerer;
    std::vector<FlowShown> flows;
    std::vector<std::string> runs;
    int stiffnessResult = 129;
    int sideChoices = 0;

private:
    QtMessageHandler previousHandler_;
};

const std::string kIntro = "El flujo de cálculo del programa es el siguiente:";

TEST_F(CalcFlowPhasesTest, ExampleModeWalksPlacaThroughAllSevenPhases) {
    Run(0, "placa.tkq");
    // After the first paint: the diagram, then phase 1's introduction.
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[0].heading, kIntro);
    EXPECT_EQ(flows[0].bold, 0);
    EXPECT_EQ(flows[1].heading, platform::LoadString(56));
    ExpectEntered(1, 450);
    EXPECT_EQ(Frame().Progress().StatusText(), platform::LoadString(64));
    EXPECT_EQ(Frame().GetFlowStep(), 0);
    EXPECT_EQ(PhaseCommands(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_FALSE(Enabled(552));
    EXPECT_TRUE(Enabled(560));

    // Phase 1: a click before the command picks nothing; then element 1 at its centroid and
    // element 2.
    ClickWorld(2.0 / 3, 1.0 / 3);
    EXPECT_TRUE(runs.empty());
    Frame().Commands().Execute(32770);
    ClickWorld(2.0 / 3, 1.0 / 3);
    EXPECT_EQ(runs, (std::vector<std::string>{"CElemStiffnessDlg", "CAssemblyMatrixDlg"}));
    boxes.Answer(IDOK);
    ClickWorld(1.0 / 3, 2.0 / 3);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(62));
    EXPECT_EQ(boxes.asked()[0].style & platform::MB_TYPEMASK, platform::MB_OKCANCEL);

    // Phase 2.
    ExpectEntered(2, 453);
    EXPECT_EQ(flows.back().heading, platform::LoadString(63));
    EXPECT_EQ(Frame().Progress().StatusText(), platform::LoadString(65))
        << "the click that finished phase 1 leaves phase 2's prompt standing";
    EXPECT_EQ(Frame().PerfilView()->GetDlgItemText(CPerfilView::kTitleId), platform::LoadString(92));
    runs.clear();
    boxes.Clear();
    Frame().Commands().Execute(32771);
    ClickWorld(2.0 / 3, 1.0 / 3);
    EXPECT_EQ(runs, (std::vector<std::string>{"CLoadTypeDlg", "CPointFluxDlg", "CLoadTypeDlg",
                                              "CAssemblyVectorDlg"}));
    EXPECT_EQ(Doc().vAssemblyState(3), 2) << "the dialog's states were settled";
    boxes.Answer(IDOK);
    ClickWorld(1.0 / 3, 2.0 / 3);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(62));

    // Phase 3: node 2 is not prescribed.
    ExpectEntered(3, 456);
    runs.clear();
    boxes.Clear();
    Frame().Commands().Execute(32780);
    ClickNode(2);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_NE(boxes.texts()[0].find("El nodo 2"), std::string::npos);
    EXPECT_TRUE(runs.empty());
    ClickNode(1);
    boxes.Answer(IDOK);
    ClickNode(4);
    EXPECT_EQ(runs, (std::vector<std::string>{"CBoundaryCondDlg", "CBoundaryCondDlg"}));
    EXPECT_EQ(boxes.texts().back(), platform::LoadString(72));

    // Phase 4: the solved system, then phase 5 without a question.
    ExpectEntered(4, 538);
    runs.clear();
    boxes.Clear();
    Frame().Commands().Execute(32772);
    guitest::Settle();
    EXPECT_EQ(runs, std::vector<std::string>{"CGlobalSystemDlg"});
    EXPECT_TRUE(boxes.texts().empty());
    ASSERT_EQ(Phase(), 5);
    EXPECT_EQ(Doc().GetFlow()->nSolved, 1);
    // K after the imposition: (1,1), (4,4) and the 2-3 block are its six non-zeros, which the band
    // view now shows.
    int nonZero = 0;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) nonZero += Doc().GetProblem()->K(i, j) != 0.0;
    EXPECT_EQ(nonZero, 6);

    // Phase 5 and 6.
    ExpectEntered(5, 539);
    runs.clear();
    Frame().Commands().Execute(32778);
    ClickWorld(2.0 / 3, 1.0 / 3);
    boxes.Answer(IDOK);
    ClickWorld(1.0 / 3, 2.0 / 3);
    EXPECT_EQ(runs, (std::vector<std::string>{"CFluxVectorDlg", "CFluxVectorDlg"}));
    EXPECT_EQ(boxes.texts().back(), platform::LoadString(86));
    ExpectEntered(6, 541);
    runs.clear();
    Frame().Commands().Execute(32775);
    ClickNode(1);
    boxes.Answer(IDOK);
    ClickNode(4);
    EXPECT_EQ(runs, (std::vector<std::string>{"CReactionsDlg", "CReactionsDlg"}));
    ASSERT_GE(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[boxes.texts().size() - 2], platform::LoadString(133));

    // Phase 7: the end.
    ASSERT_EQ(Phase(), 7);
    EXPECT_EQ(Frame().InfoView()->GetDlgItemText(CInfoView::kStepTextId), StepTextOf(7));
    int finished = 0;
    for (const std::string& text : boxes.texts()) finished += text == platform::LoadString(82);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(Enabled(552));
    EXPECT_FALSE(Enabled(560));
    EXPECT_FALSE(Enabled(325));
    EXPECT_EQ(Frame().GetFlowStep(), -1);
    runs.clear();
    const size_t asked = boxes.texts().size();
    ClickNode(1);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(boxes.texts().size(), asked);

    for (const std::string& warning : g_warnings) {
        EXPECT_EQ(warning.find("Recursive repaint"), std::string::npos) << warning;
        EXPECT_EQ(warning.find("QPainter::begin"), std::string::npos) << warning;
    }
}

TEST_F(CalcFlowPhasesTest, RepeatsCancelsAndStepButtons) {
    Run(0, "placa.tkq");
    Frame().Commands().Execute(32770);
    ClickWorld(2.0 / 3, 1.0 / 3);
    runs.clear();
    boxes.Answer(IDNO);
    ClickWorld(2.0 / 3, 1.0 / 3);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(67));
    EXPECT_TRUE(runs.empty());

    // A stiffness dialog left otherwise marks nothing and no assembly follows.
    stiffnessResult = 2;
    ClickWorld(1.0 / 3, 2.0 / 3);
    EXPECT_EQ(runs, std::vector<std::string>{"CElemStiffnessDlg"});
    EXPECT_FALSE(Doc().GetFlow()->IsElementStiffnessDone(2));

    // Cancel on 62 stays in phase 1.
    stiffnessResult = 129;
    boxes.Clear();
    boxes.Answer(IDCANCEL);
    ClickWorld(1.0 / 3, 2.0 / 3);
    EXPECT_EQ(boxes.texts().back(), platform::LoadString(62));
    EXPECT_EQ(Phase(), 1);

    // "Siguiente" asks 59; Yes goes to phase 2 with its introduction.
    boxes.Clear();
    boxes.Answer(IDYES);
    const size_t shown = flows.size();
    Frame().Commands().Execute(560);
    guitest::Settle();
    EXPECT_EQ(boxes.texts().at(0), platform::LoadString(59));
    ASSERT_EQ(flows.size(), shown + 1);
    ExpectEntered(2, 453);
    EXPECT_EQ(Frame().PerfilView()->GetDlgItemText(CPerfilView::kTitleId), platform::LoadString(92));
    // "Anterior" asks 60; Yes goes back to phase 1.
    boxes.Clear();
    boxes.Answer(IDYES);
    Frame().Commands().Execute(552);
    guitest::Settle();
    EXPECT_EQ(boxes.texts().at(0), platform::LoadString(60));
    ExpectEntered(1, 450);
    EXPECT_EQ(Frame().PerfilView()->GetDlgItemText(CPerfilView::kTitleId), platform::LoadString(91));
}

// The step list's rule read from the list itself, after the idle update: enabled in example mode
// with a problem, but in phase 7, and showing the phase; otherwise disabled with nothing selected.
TEST_F(CalcFlowPhasesTest, StepListFollowsItsRuleInEveryPhaseAndMode) {
    Run(0, "placa.tkq");
    const auto idle = [&] {
        Frame().Commands().UpdateAll();
        const QComboBox* steps = Frame().FlowBar()->StepCombo();
        return std::make_pair(steps->isEnabled(), steps->currentIndex());
    };
    for (int phase = 1; phase <= 7; ++phase) {
        SCOPED_TRACE(phase);
        Doc().GetFlow()->nPhase = phase - 1;
        Doc().GetFlow()->NextStep();
        EXPECT_EQ(idle(), phase == 7 ? std::make_pair(false, -1) : std::make_pair(true, phase - 1));
    }
    Quit();

    // Exercise mode: phase 0 throughout, the list disabled; a choice cannot reach the flow, not
    // even one made before the idle update has caught up.
    Run(1, "placa.tkq");
    QComboBox* steps = Frame().FlowBar()->StepCombo();
    EXPECT_EQ(idle(), std::make_pair(false, -1));
    QTest::keyClick(steps, Qt::Key_Down);
    app->Config.Resolucio = 0;
    idle();
    app->Config.Resolucio = 1;
    steps->setCurrentIndex(2);
    emit steps->activated(2);
    guitest::Settle();
    EXPECT_TRUE(boxes.texts().empty()) << "no 138";
    EXPECT_EQ(Phase(), 0);
    EXPECT_EQ(std::make_pair(steps->isEnabled(), steps->currentIndex()), std::make_pair(false, -1));

    // Without a problem the list is disabled whatever the mode.
    app->Config.Resolucio = 0;
    Doc().CloseProblem();
    EXPECT_EQ(idle(), std::make_pair(false, -1));
}

TEST_F(CalcFlowPhasesTest, ConvectionElementRunsThreeDialogs) {
    Run(0, "qu9_conveccion.tkq");
    const CMatrixHandle xy = Doc().GetProblem()->GetCoordinates();
    const auto centre = [&](int e) {
        double x = 0, y = 0;
        for (int k = 1; k <= 4; ++k) {
            x += xy(Doc().mConnectivity(e, k), 1) / 4;
            y += xy(Doc().mConnectivity(e, k), 2) / 4;
        }
        ClickWorld(x, y);
    };
    Frame().Commands().Execute(32770);
    centre(2);
    EXPECT_EQ(runs, (std::vector<std::string>{"CElemStiffnessDlgQu9", "CConvStiffnessDlgQu9",
                                              "CAssemblyMatrixDlgQu9"}));
    runs.clear();
    centre(1);
    EXPECT_EQ(runs, (std::vector<std::string>{"CElemStiffnessDlgQu9", "CAssemblyMatrixDlgQu9"}));
}

TEST_F(CalcFlowPhasesTest, TwoLoadedSidesAreChosenThenAssembled) {
    // qu8_flujo_lateral with a second loaded side on element 2 (its side 13-12-11).
    std::string text = ReadFile(std::string(QUORL_EXAMPLES) + "/qu8_flujo_lateral.tkq");
    const std::string side =
        "    2   13    8    5\n    10.000     0.000\n    10.000     0.000\n    10.000     0.000\n";
    const size_t at = text.find("    1    3\n" + side);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11 + side.size(),
                 "    2    3\n" + side +
                     "    2   13   12   11\n    5.000     0.000\n    5.000     0.000\n    5.000     0.000\n");
    WriteFile(root / "examples" / "dos_lados.tkq", text);
    Run(1, "dos_lados.tkq");
    ASSERT_EQ(Doc().GetProblem()->nLoadedSides, 2);
    EXPECT_EQ(Doc().NextLoadedSide(2, 1), 1);
    EXPECT_EQ(Doc().NextLoadedSide(2, 2), 2);
    EXPECT_EQ(Doc().NextLoadedSide(1, 1), -1);
    Doc().DoElementLoad(2);
    EXPECT_EQ(runs, (std::vector<std::string>{"CLoadTypeDlg", "CLoadedSideDlg", "CSideLoadDlgQu8",
                                              "CLoadTypeDlg", "CLoadedSideDlg", "CSideLoadDlgQu8",
                                              "CLoadTypeDlg", "CAssemblyVectorDlgQu8"}));
    EXPECT_TRUE(Doc().GetFlow()->IsElementLoadDone(2));
}

TEST_F(CalcFlowPhasesTest, ExerciseModeLeavesTheStudentAlone) {
    Run(1, "placa.tkq");
    EXPECT_TRUE(flows.empty());
    EXPECT_EQ(Phase(), 0);
    EXPECT_EQ(PhaseCommands(), std::vector<bool>(6, true));
    for (unsigned id : {552u, 556u, 560u, 32791u, 325u}) EXPECT_FALSE(Enabled(id)) << id;
    Doc().DoElementStiffness(1);
    Doc().DoElementStiffness(2);
    Doc().DoElementStiffness(1);
    Doc().DoBoundaryConditions(1);
    Doc().DoBoundaryConditions(4);
    EXPECT_TRUE(boxes.texts().empty()) << "no 62, 67 or 72";
    EXPECT_EQ(Phase(), 0);
    EXPECT_EQ(PhaseCommands(), std::vector<bool>(6, true));
}

TEST_F(CalcFlowPhasesTest, StepListJumpsAskForWhatIsMissing) {
    Run(0, "placa.tkq");
    QComboBox* steps = Frame().FlowBar()->StepCombo();
    const auto choose = [&](int entry) {
        steps->setCurrentIndex(entry);
        Frame().Commands().Execute(325);
        guitest::Settle();
    };
    boxes.Answer(IDNO);
    choose(2);
    EXPECT_EQ(boxes.texts().at(0), platform::LoadString(138));
    EXPECT_EQ(Frame().GetFlowStep(), 0) << "put back to phase 1";
    EXPECT_EQ(Phase(), 1);

    boxes.Clear();
    boxes.Answer(IDYES);
    const unsigned slept = clock.Slept();
    choose(2);
    EXPECT_GE(clock.Slept() - slept, 1000u) << "the completion's wait";
    EXPECT_TRUE(Doc().GetFlow()->AllElementStiffnessDone());
    EXPECT_TRUE(Doc().GetFlow()->AllElementLoadDone());
    EXPECT_EQ(Phase(), 3);
    EXPECT_EQ(flows.back().bold, 456);

    boxes.Clear();
    boxes.Answer(IDNO);
    choose(4);
    EXPECT_EQ(boxes.texts().at(0), platform::LoadString(143));
    EXPECT_EQ(Phase(), 3);
    boxes.Clear();
    choose(3);
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_EQ(Phase(), 4);
}

// "Guardar como", "PostProceso" (and the fluxes' command) on a flow that is not solved yet: the
// student agrees to solve it (143, Yes), and the windows then show the solved system, not the phase
// the student had reached: the band view fills exactly the non-zeros of placa's imposed matrix (by
// hand, see the global system viewer's test: K = [[1, 0, 0, 0], [0, 1.5, -0.75, 0],
// [0, -0.75, 1.5, 0], [0, 0, 0, 1]]), also once the pane has been resized; in the guided mode the
// flow stands at the fluxes (phase 5) with their step in the list, their step text and their prompt;
// in exercise mode it stays in phase 0.
TEST_F(CalcFlowPhasesTest, SolvingForTheResultsShowsTheSolvedSystem) {
    struct Case {
        const char* name;
        unsigned command;
        int resolucio;
    };
    const Case cases[] = {
        {"Guardar como, guided", platform::ID_FILE_SAVE_AS, 0},
        {"PostProceso, guided", 32789, 0},
        {"Guardar como, exercise", platform::ID_FILE_SAVE_AS, 1},
        {"Flujos, exercise", 32778, 1},
    };
    const std::set<std::pair<int, int>> nonZeros = {{1, 1}, {2, 2}, {2, 3}, {3, 2}, {3, 3}, {4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.resolucio, "placa.tkq");
        ASSERT_EQ(Phase(), c.resolucio == 0 ? 1 : 0);
        CPerfilView& profile = *Frame().PerfilView();
        const auto filledCells = [&profile] {
            const QImage image = guitest::Render(profile);
            const QRect r = profile.DlgItemRect(CPerfilView::kDrawFrameId);
            const int n = profile.Dimension();
            std::set<std::pair<int, int>> filled;
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    const QPoint centre(r.left() + ((2 * j - 1) * r.width()) / (2 * n),
                                        r.top() + ((2 * i - 1) * r.height()) / (2 * n));
                    if (image.pixelColor(centre) == QColor(127, 127, 127))
                        filled.insert({i, j});
                }
            return std::pair{filled, image};
        };
        // Panes large enough for the band view to show its whole drawing.
        Frame().resize(1200, 900);
        Frame().Splitter()->setSizes({500, 700});
        Frame().RightSplitter()->setSizes({600, 300});
        guitest::Settle();
        ASSERT_EQ(profile.Dimension(), 4);
        ASSERT_TRUE(profile.rect().contains(profile.DlgItemRect(CPerfilView::kDrawFrameId)));
        EXPECT_TRUE(filledCells().first.empty()) << "nothing assembled yet";

        processes.chosenSaveFile = (root / "examples" / "placa_resultados.dat").string();
        boxes.Answer(IDYES);  // solve it now
        boxes.Answer(IDNO);   // no postprocessor after "Guardar como"
        Frame().Commands().Execute(c.command);
        guitest::Settle();
        ASSERT_FALSE(boxes.texts().empty());
        EXPECT_EQ(boxes.texts().front(), platform::LoadString(143));
        EXPECT_NE(Doc().GetFlow()->nSolved, 0);

        auto [filled, image] = filledCells();
        EXPECT_EQ(filled, nonZeros);
        guitest::SavePng(image, QString("solved-profile-%1").arg(&c - cases));
        // A resize of the pane draws the same cells.
        Frame().RightSplitter()->setSizes({650, 250});
        guitest::Settle();
        EXPECT_EQ(filledCells().first, nonZeros);

        if (c.resolucio == 0) {
            EXPECT_EQ(Phase(), 5);
            EXPECT_EQ(Frame().GetFlowStep(), 4);
            EXPECT_EQ(Frame().InfoView()->GetDlgItemText(CInfoView::kStepTextId), StepTextOf(5));
            EXPECT_EQ(Frame().Progress().StatusText(), platform::LoadString(78));
            EXPECT_TRUE(Enabled(32778)) << "the fluxes' command is the one enabled";
            EXPECT_FALSE(Enabled(32770));
        } else {
            EXPECT_EQ(Phase(), 0);
        }
        Quit();
    }
}

// --- Factories ------------------------------------------------------------------------------------------

TEST(TeachingFactories, TypeCodesGiveEachFamilysClassesWithTheirFallbacks) {
    struct Row {
        TeachingFamily family;
        const char* base;
        const char* other;  // the class for a code outside 10000-10004
    };
    const Row rows[] = {
        {TeachingFamily::ElemStiffness, "CElemStiffnessDlg", "CElemStiffnessDlgQu8"},
        {TeachingFamily::ConvStiffness, "CConvStiffnessDlg", "CConvStiffnessDlgQu8"},
        {TeachingFamily::AssemblyMatrix, "CAssemblyMatrixDlg", "CAssemblyMatrixDlgQu8"},
        {TeachingFamily::AssemblyVector, "CAssemblyVectorDlg", "CAssemblyVectorDlgQu4"},
        {TeachingFamily::PointFlux, "CPointFluxDlg", "CPointFluxDlgQu8"},
        {TeachingFamily::SourceLoad, "CSourceLoadDlg", "CSourceLoadDlgQu8"},
        {TeachingFamily::SideLoad, "CSideLoadDlg", "CSideLoadDlgQu8"},
        {TeachingFamily::FluxVector, "CFluxVectorDlg", "CFluxVectorDlgQu4"},
    };
    const std::pair<int, const char*> codes[] = {
        {10000, ""}, {10001, "Tri6"}, {10002, "Qu4"}, {10003, "Qu8"}, {10004, "Qu9"}};
    for (const Row& row : rows) {
        for (const auto& [code, suffix] : codes)
            EXPECT_EQ(TeachingClassName(row.family, VariantForType(row.family, code)),
                      std::string(row.base) + suffix)
                << row.base << " " << code;
        EXPECT_EQ(TeachingClassName(row.family, VariantForType(row.family, 99999)), row.other);
        const auto dialog = CreateTeachingDialog(row.family, VariantForType(row.family, 99999), {});
        EXPECT_EQ(dialog->ClassName(), row.other);
    }
}

// --- The flow dialog ---------------------------------------------------------------------------------------

TEST_F(CalcFlowPhasesTest, FlowDialogShowsItsPicturesAndTheBoldStep) {
    platform::ScriptedMessageBox help;
    QImage shot;
    std::vector<int> boldSteps;
    bool headingLarger = false;
    guitest::WhenModal([&](QWidget& modal) {
        auto& flow = static_cast<CFlowDlg&>(modal);
        for (int id : kFlowStepTexts)
            if (flow.GetDlgItem(id)->font().bold())
                boldSteps.push_back(id);
        const QWidget* heading = flow.GetDlgItem(IDC_FLOW_HEADING);
        headingLarger = QFontInfo(heading->font()).pixelSize() > QFontInfo(flow.font()).pixelSize() &&
                        heading->font().bold();
        shot = guitest::Render(flow);
        guitest::ClickControl(flow, platform::kIdHelp);
        guitest::ClickControl(flow, IDOK);
    });
    CFlowDlg flow(platform::LoadString(63).c_str(), 456);
    flow.DoModal();
    EXPECT_EQ(boldSteps, std::vector<int>{456});
    EXPECT_TRUE(headingLarger);
    ASSERT_FALSE(shot.isNull());
    guitest::SavePng(shot, "flow-dialog-phase3");
    // "Ayuda" opens the dialog's topic: context 0x20000 plus its template.
    EXPECT_TRUE(help.texts().empty());
    ASSERT_NE(platform::CurrentHelpWindow(), nullptr);
    EXPECT_EQ(platform::CurrentHelpWindow()->RequestedId(),
              QStringLiteral("quorl.%1").arg(0x20000 + IDD_FLOW));
    platform::CloseHelp();
    // The pictures have ink.
    for (int picture : kFlowStepPictures) {
        const QImage image = platform::LoadBitmap(picture);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(dark, 20) << picture;
    }
}

// Each step, set in bold as its phase's introduction sets it, still fits its control.
TEST_F(CalcFlowPhasesTest, EveryStepFitsItsControlInBold) {
    for (int step : kFlowStepTexts) {
        SCOPED_TRACE(step);
        bool fits = false;
        guitest::WhenModal([&](QWidget& modal) {
            auto& flow = static_cast<CFlowDlg&>(modal);
            const auto* label = qobject_cast<const QLabel*>(flow.GetDlgItem(step));
            ASSERT_NE(label, nullptr);
            ASSERT_TRUE(label->font().bold());
            fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                     : label->sizeHint().width() <= label->width();
            guitest::ClickControl(flow, IDOK);
        });
        CFlowDlg flow(platform::LoadString(63).c_str(), step);
        flow.DoModal();
        EXPECT_TRUE(fits);
    }
}

TEST_F(CalcFlowPhasesTest, FlowDialogOverTheSplashClosesItAndTheWorkStillRunsOnce) {
    int welcomes = 0;
    guitest::ModalAnswerer answer([&](QWidget& modal) {
        if (auto* welcome = qobject_cast<CWelcomeDlg*>(&modal)) {
            ++welcomes;
            guitest::ClickControl(*welcome, IDOK);
        } else {
            modal.close();
        }
    });
    ASSERT_TRUE(Start());
    ASSERT_NE(CSplashWnd::GetActiveSplash(), nullptr);
    Doc().OnFlowDiagram();
    for (int i = 0; i < 10; ++i) guitest::Settle();
    EXPECT_EQ(CSplashWnd::GetActiveSplash(), nullptr);
    EXPECT_EQ(welcomes, 1);
    EXPECT_EQ(app->Config.ConfigReady, 1);
}

}  // namespace

namespace {

// The gradient step has no command: the document's routine is called as a phase's pick would call it.
TEST_F(CalcFlowPhasesTest, GradientStepRecordsElementsAndOffersTheNextPhase) {
    Run(0, "placa.tkq");
    runs.clear();
    Doc().DoElementGradient(1);
    EXPECT_EQ(runs, std::vector<std::string>{"CStrainVectorDlg"});
    EXPECT_TRUE(Doc().GetFlow()->IsElementGradientDone(1));
    EXPECT_FALSE(Doc().GetFlow()->IsElementFluxDone(1));
    EXPECT_TRUE(boxes.texts().empty());

    const int phase = Phase();
    boxes.Answer(IDCANCEL);
    Doc().DoElementGradient(2);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(84));
    EXPECT_EQ(Phase(), phase);

    boxes.Clear();
    boxes.Answer(IDNO);
    Doc().DoElementGradient(1);
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(67));
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(CalcFlowPhasesTest, GradientStepInExerciseModeOnlyRunsTheDialog) {
    Run(1, "placa.tkq");
    runs.clear();
    Doc().DoElementGradient(2);
    Doc().DoElementGradient(2);
    EXPECT_EQ(runs, (std::vector<std::string>{"CStrainVectorDlg", "CStrainVectorDlg"}));
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_FALSE(Doc().GetFlow()->IsElementGradientDone(2));
}

}  // namespace
