// Quorl's document through the whole program: opening, solving, refusing and reloading a problem,
// with the views and post-processing wired.
//
// Where the numbers come from (placa, by hand): two linear triangles 1-2-3 and 1-3-4 on the unit
// square, k = 1.5, area 1/2, so Ke = k/(4A) (b_i b_j + c_i c_j) = 0.75 (b_i b_j + c_i c_j). Summed:
// K*(1,1) = K*(2,2) = K*(3,3) = K*(4,4) = 1.5, K*(1,2) = K*(2,3) = K*(3,4) = K*(1,4) = -0.75 and
// K*(1,3) = K*(2,4) = 0: 12 non-zero cells. F* = (0, 0, 5, 0) (the point flux 5 at node 3). With
// T1 = T4 = 20: 1.5 T2 - 0.75 T3 = 15 and -0.75 T2 + 1.5 T3 = 20 give T3 = 27.5 / 1.125 = 24.4444,
// T2 = 10 + T3 / 2 = 22.2222; R1 = 1.5*20 - 0.75*22.2222 - 0.75*20 = -1.66667 and
// R4 = -0.75*20 - 0.75*24.4444 + 1.5*20 = -3.33333.
#include <QComboBox>
#include <QLabel>

#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "platform/testing/TempFolder.h"
#include "shell/model/CalcFlow.h"
#include "shell/ui/FlowDlg.h"
#include "shell/ui/InfoView.h"
#include "shell/ui/PerfilView.h"
#include "shell/ui/PostProcess.h"
#include "shell/ui/TransientProgressDlg.h"
#include "shell/ui/WelcomeDlg.h"
#include "shell/ui/tests/ProgramHarness.h"

namespace {

using namespace programtest;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

using testsupport::ReadFile;

class TamberlexDocTest : public ProgramTest {
protected:
    // A configured program in the given mode, past the splash, with an empty document; the flow
    // dialogs of the guided mode are closed as they come.
    void Run(int resolucio) {
        flowDialogs = std::make_unique<guitest::ModalAnswerer>([this](QWidget& modal) {
            ++modals;
            modal.close();
        });
        ASSERT_TRUE(StartWorking({}, resolucio));
        boxes.Clear();
    }
    CTamberlexDoc* Open(const std::string& path) {
        CTamberlexDoc* doc = app->OpenDocumentFile(path);
        guitest::Settle();
        return doc;
    }

    std::unique_ptr<guitest::ModalAnswerer> flowDialogs;
    int modals = 0;
};

// --- Opening a steady problem ------------------------------------------------------------------------

TEST_F(TamberlexDocTest, PlacaOpensSolvedWithItsCopiesAndStateTables) {
    Run(0);
    flowDialogs.reset();  // the flow's introduction waits: phase 0 is checked first
    app->Config.ConfigReady = 0;
    ASSERT_NE(Open(Example("placa.tkq")), nullptr);
    EXPECT_EQ(Frame().Progress().Positions(), (std::vector<int>{35, 70, 75, 80, 85, 95, 100}));
    EXPECT_FALSE(Frame().Progress().IsProgressActive());
    CTamberlexDoc& doc = Doc();
    ASSERT_NE(doc.GetFlow(), nullptr);
    EXPECT_EQ(doc.GetFlow()->nPhase, 0);

    const double K[4][4] = {
        {1.5, -0.75, 0, -0.75}, {-0.75, 1.5, -0.75, 0}, {0, -0.75, 1.5, -0.75}, {-0.75, 0, -0.75, 1.5}};
    int nonZero = 0;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            EXPECT_NEAR(doc.KStar(i, j), K[i - 1][j - 1], 1e-12) << i << "," << j;
            nonZero += doc.KStar(i, j) != 0.0;
            EXPECT_EQ(doc.mBoundaryState(i, j), K[i - 1][j - 1] != 0.0 ? 3 : 0) << i << "," << j;
            EXPECT_EQ(doc.mAssemblyState(i, j), 0);
        }
    EXPECT_EQ(nonZero, 12);
    const double F[4] = {0, 0, 5, 0};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_DOUBLE_EQ(doc.vFStar(i), F[i - 1]);
        EXPECT_EQ(doc.vBoundaryState(i), i == 3 ? 3 : 0);
        EXPECT_EQ(doc.vAssemblyState(i), 0);
    }
    const double T[4] = {20, 22.2222222, 24.4444444, 20};
    for (int i = 1; i <= 4; ++i) EXPECT_NEAR(doc.GetProblem()->vU(i), T[i - 1], 1e-5);
    EXPECT_NEAR(doc.vReactions(1), -1.66667, 1e-5);
    EXPECT_NEAR(doc.vReactions(4), -3.33333, 1e-5);
    // Node 3's point flux belongs to both elements: neither load vector is done by itself.
    EXPECT_FALSE(doc.GetFlow()->IsElementLoadDone(1));
    EXPECT_FALSE(doc.GetFlow()->IsElementLoadDone(2));
    // The document's tables are the problem's own.
    EXPECT_EQ(doc.mConnectivity(2, 3), 4);
    EXPECT_DOUBLE_EQ(doc.mCoordinates(3, 2), 1.0);
    EXPECT_EQ(doc.crShapeLine, RGB(127, 127, 127));

    CPerfilView& band = *Frame().PerfilView();
    EXPECT_EQ(band.GetDlgItemText(CPerfilView::kTitleId), "Matriz de rigidez - Perfil global");
    EXPECT_EQ(band.Dimension(), 4);
    EXPECT_EQ(doc.GetTitle(), "placa.tkq");
    EXPECT_DOUBLE_EQ(doc.GetModelSize(), 1.0);
}

TEST_F(TamberlexDocTest, ProblemWithoutLoadsHasEveryLoadVectorDone) {
    Run(1);
    ASSERT_NE(Open(Example("tri3_temperaturas.tkq")), nullptr);
    for (int e = 1; e <= Doc().GetProblem()->nElements; ++e)
        EXPECT_TRUE(Doc().GetFlow()->IsElementLoadDone(e)) << e;
}

TEST_F(TamberlexDocTest, SideLoadScale) {
    Run(1);
    EXPECT_FALSE(Doc().UpdateMaxSideLoad(0.0));
    EXPECT_TRUE(Doc().UpdateMaxSideLoad(3.0));
    EXPECT_TRUE(Doc().UpdateMaxSideLoad(-5.0));
    EXPECT_DOUBLE_EQ(Doc().GetMaxSideLoad(), 5.0);
    EXPECT_FALSE(Doc().UpdateMaxSideLoad(4.0));
    ASSERT_NE(Open(Example("qu8_flujo_lateral.tkq")), nullptr);
    EXPECT_DOUBLE_EQ(Doc().GetMaxSideLoad(), 10.0);
}

// --- Refusals --------------------------------------------------------------------------------------------

// A box that repaints the views while it is up, as a real box does.
class RepaintingBoxes : public platform::MessageBoxService {
public:
    RepaintingBoxes() : m_previous(platform::CurrentMessageBoxService()) {
        platform::SetMessageBoxService(this);
    }
    ~RepaintingBoxes() override { platform::SetMessageBoxService(m_previous); }
    int Show(const std::string& text, const std::string&, unsigned style) override {
        // The example's closing question (the open problem goes first) is answered Yes.
        if (text.rfind(platform::LoadString(135), 0) == 0)
            return IDYES;
        texts.push_back(text);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->repaint();
        guitest::Settle();
        return platform::DefaultAnswer(style);
    }
    std::vector<std::string> texts;

private:
    platform::MessageBoxService* m_previous;
};

struct Refusal {
    const char* name;
    std::string (*text)();  // the one text shown
    int beeps;
};

std::string Kind(const std::string& example, const char* token) {
    std::string text = ReadFile(std::string(QUORL_EXAMPLES) + "/" + example);
    // The fourth token of the third line is the problem kind.
    size_t line = text.find('\n', text.find('\n') + 1) + 1;
    size_t at = line;
    for (int t = 0; t < 3; ++t) {
        at = text.find_first_not_of(' ', at);
        at = text.find(' ', at);
    }
    at = text.find_first_not_of(' ', at);
    const size_t end = text.find(' ', at);
    text.replace(at, end - at, token);
    return text;
}

// The problem of before is gone once a refused file has been read, so the session is left empty:
// no problem, the untitled title, no step in the list, every phase command off, and the next open
// asks nothing about a problem that no longer is.
TEST_F(TamberlexDocTest, RefusedFilesLeaveAnEmptySession) {
    Run(0);
    struct Case {
        std::string name;
        std::string content;
        std::string expected;  // empty: the core's singular text
        int beeps;
    };
    const std::string singular =
        "    1\nSuelto\n    6    2    2    0    3    1    1    2    1\n"
        "    1    1    1    2    3\n    2    1    4    5    6\n"
        "    1   0.00000   0.00000\n    2   1.00000   0.00000\n    3   1.00000   1.00000\n"
        "    4   3.00000   0.00000\n    5   4.00000   0.00000\n    6   4.00000   1.00000\n"
        "    1   1    20.00000\n    2   1    20.00000\n"
        "    1            1.5            1.5              0              0              0                "
        "Acero\n"
        "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    0    0\nTRI3fv\n";
    std::string broken = ReadFile(std::string(QUORL_EXAMPLES) + "/placa.tkq");
    broken.replace(broken.find("    1   0.00000   0.00000"), 25, "    1   0.00000   abc    ");
    const std::vector<Case> cases = {
        {"kind4.tkq", Kind("placa.tkq", "4"), platform::LoadString(145), 0},
        {"kindm1.tkq", Kind("placa.tkq", "-1"), platform::LoadString(145), 0},
        {"transitorio.tkq", ReadFile(std::string(QUORL_EXAMPLES) + "/qu4_transitorio.tkq"),
         platform::LoadString(294), 0},
        {"roto.tkq", broken, "", 1},
        {"suelto.tkq", singular, "", 0},
    };
    const std::string placa = Example("placa.tkq");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            RepaintingBoxes closing;  // the example's question about the problem open before: Yes
            ASSERT_NE(Open(placa), nullptr);
        }
        ASSERT_GE(Frame().GetFlowStep(), 0) << "placa's phase shows in the step list";
        const std::string file = (root / "examples" / c.name).string();
        WriteFile(file, c.content);
        int beeps = 0;
        const platform::BeepHook previous = platform::SetBeepHook([&beeps](unsigned) { ++beeps; });
        RepaintingBoxes shown;
        EXPECT_EQ(Open(file), nullptr);
        platform::SetBeepHook(previous);
        ASSERT_EQ(shown.texts.size(), 1u);
        if (!c.expected.empty()) {
            EXPECT_EQ(shown.texts[0], c.expected);
        }
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(Doc().GetProblem(), nullptr);
        EXPECT_EQ(Doc().GetFlow(), nullptr);
        EXPECT_EQ(Doc().GetPathName(), "");
        EXPECT_EQ(Doc().GetTitle(), platform::LoadString(61443));
        EXPECT_EQ(Frame().windowTitle().toStdString().rfind(platform::LoadString(61443), 0), 0u)
            << Frame().windowTitle().toStdString();
        EXPECT_EQ(Frame().GetFlowStep(), -1);
        for (unsigned phaseCommand : {32770u, 32771u, 32780u, 32772u, 32778u, 32775u, 32789u}) {
            EXPECT_FALSE(Enabled(phaseCommand)) << phaseCommand;
        }
        EXPECT_EQ(Frame().PerfilView()->Dimension(), 0);
        EXPECT_NE(Mesh().m_mCoords.Rows(), 4) << "placa's coordinates are not kept";
        // The next open: no question about the problem that went.
        boxes.Clear();
        EXPECT_TRUE(Doc().SaveModified());
        EXPECT_TRUE(boxes.asked().empty());
    }
}

// A file of a kind that cannot be solved is refused with that alone, before the reader asks about
// the rest of it: here it would ask whether to read the first of two problems (212) and whether to
// go on with three dimensions (231).
TEST_F(TamberlexDocTest, AnUnsupportedKindIsRefusedBeforeTheReaderAsksAnything) {
    Run(1);
    std::string text = Kind("placa.tkq", "4");
    text.replace(0, text.find('\n'), "    2");
    const size_t control = text.find('\n', text.find('\n') + 1) + 1;
    const std::string placaControl = "    4    2    2    4    3    1    1    2";
    ASSERT_EQ(text.compare(control, placaControl.size(), placaControl), 0) << text.substr(control, 60);
    text[control + placaControl.size() - 1] = '3';
    const std::string file = (root / "examples" / "dos.tkq").string();
    WriteFile(file, text);
    RepaintingBoxes shown;
    EXPECT_EQ(Open(file), nullptr);
    EXPECT_EQ(shown.texts, std::vector<std::string>{platform::LoadString(145)});
    EXPECT_EQ(Doc().GetProblem(), nullptr);

    // The same file of a kind that can be solved: the reader's questions come, in the file's order
    // (Yes to both, so placa's first problem is read).
    WriteFile(file, text.replace(control + 15, 5, "    0"));
    RepaintingBoxes asked;
    EXPECT_NE(Open(file), nullptr);
    ASSERT_GE(asked.texts.size(), 2u);
    EXPECT_EQ(asked.texts[0], platform::LoadString(212));
    EXPECT_EQ(asked.texts[1], platform::LoadString(231));
}

// --- Transient problems ------------------------------------------------------------------------------------

TEST_F(TamberlexDocTest, TransientProblemInExerciseModeRunsTheSolverAfterTheOpen) {
    Run(1);
    const std::string project = Example("qu4_transitorio.tkq");
    const std::string base = (root / "examples" / "qu4_transitorio").string();
    QDir::setCurrent(QString::fromStdString((root / "examples").string()));
    ASSERT_NE(Open(project), nullptr);
    for (int i = 0; i < 5; ++i) guitest::Settle();
    ASSERT_GE(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(285));
    EXPECT_EQ(ReadFile((root / "examples" / "Vindor.tmp").string()),
              project + "\n" + base + ".out\n" + base + ".dat\n" + base + ".res\n");
    EXPECT_EQ(TransientStepCount(), 20) << "the progress ran over 1..20";
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].arguments, std::vector<std::string>{"qu4_transitorio.dat"});
    EXPECT_EQ(processes.starts[0].workingFolder, (root / "examples").string());
    EXPECT_FALSE(Enabled(32770)) << "no phase command for a transient problem";
    EXPECT_TRUE(Enabled(32789));

    fs::remove(root / "examples" / "Vindor.tmp");
    Frame().Commands().Execute(32789);
    EXPECT_FALSE(fs::exists(root / "examples" / "Vindor.tmp")) << "the listing is not written again";
    EXPECT_EQ(processes.starts.size(), 2u);

    // The same file with a reader error is refused and never run.
    std::string broken = ReadFile(project);
    broken.replace(broken.find("\n    1 "), 7, "\n    x ");
    const std::string bad = (root / "examples" / "malo.tkq").string();
    WriteFile(bad, broken);
    boxes.Clear();
    EXPECT_EQ(Open(bad), nullptr);
    for (int i = 0; i < 5; ++i) guitest::Settle();
    EXPECT_EQ(processes.starts.size(), 2u);
    EXPECT_FALSE(fs::exists(root / "examples" / "malo.out"));
}

// --- Closing and new sessions
// -------------------------------------------------------------------------------

TEST_F(TamberlexDocTest, SaveModifiedAsksOnlyForAnExampleWithAPath) {
    Run(0);
    EXPECT_TRUE(Doc().SaveModified()) << "untitled";
    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_NE(Open(Example("placa.tkq")), nullptr);
    boxes.Clear();
    EXPECT_FALSE(Doc().SaveModified());
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, platform::LoadString(135) + Doc().GetPathName() + " ?");
    EXPECT_EQ(boxes.asked()[0].style & platform::MB_DEFMASK, platform::MB_DEFBUTTON2);
    app->Config.Resolucio = 1;
    boxes.Clear();
    EXPECT_TRUE(Doc().SaveModified());
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(TamberlexDocTest, NewSessionEmptiesTheDocumentAndCancelChangesNothing) {
    Run(1);
    ASSERT_NE(Open(Example("placa.tkq")), nullptr);
    Frame().SetFlowStep(2);
    guitest::WhenModal([](QWidget& modal) { static_cast<CWelcomeDlg&>(modal).reject(); });
    flowDialogs.reset();
    Frame().Commands().Execute(32784);
    EXPECT_NE(Doc().GetProblem(), nullptr);
    EXPECT_EQ(Doc().GetTitle(), "placa.tkq");

    guitest::WhenModal([](QWidget& modal) { guitest::ClickControl(static_cast<CWelcomeDlg&>(modal), IDOK); });
    Frame().Commands().Execute(32784);
    EXPECT_EQ(Doc().GetProblem(), nullptr);
    EXPECT_EQ(Doc().GetTitle(), "Sin título");
    EXPECT_EQ(Frame().GetFlowStep(), -1);
    EXPECT_EQ(Frame().PerfilView()->Dimension(), 0);
}

// --- Outside changes
// ------------------------------------------------------------------------------------------

TEST_F(TamberlexDocTest, OutsideChangeAsksOnceAndReloads) {
    Run(1);
    const std::string file = Example("placa.tkq");
    ASSERT_NE(Open(file), nullptr);
    const std::string question = file + ":\n\n" + platform::LoadString(244);
    const auto touch = [&](const std::string& extra) {
        std::string text = ReadFile(file);
        WriteFile(file, text + extra);
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
    };
    touch("\n");
    boxes.Answer(IDNO);
    app->CheckDocumentsChanged();
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], question);
    app->CheckDocumentsChanged();
    EXPECT_EQ(boxes.texts().size(), 1u) << "no new change, no new question";

    touch("\n");
    boxes.Clear();
    boxes.Answer(IDYES);
    app->CheckDocumentsChanged();
    ASSERT_EQ(boxes.texts().size(), 1u);
    ASSERT_NE(Doc().GetProblem(), nullptr) << "read again";
    EXPECT_EQ(Frame().PerfilView()->Dimension(), 4);

    // A reload the reader refuses closes the document and says why.
    std::string broken = ReadFile(file);
    broken.replace(broken.find("    1   0.00000   0.00000"), 25, "    1   0.00000   abc    ");
    WriteFile(file, broken);
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
    boxes.Clear();
    boxes.Answer(IDYES);
    app->CheckDocumentsChanged();
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1].rfind(platform::LoadString(158), 0), 0u) << "the reader's own text";
    EXPECT_EQ(Doc().GetProblem(), nullptr);
    EXPECT_EQ(Doc().GetTitle(), "Sin título");
}

// --- Post-processing
// --------------------------------------------------------------------------------------------

TEST_F(TamberlexDocTest, PostprocessAndSaveAsThroughTheDocument) {
    Run(0);
    ASSERT_NE(Open(Example("placa.tkq")), nullptr);
    boxes.Clear();
    boxes.Answer(IDYES);
    Frame().Commands().Execute(32789);
    ASSERT_GE(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(143));
    EXPECT_TRUE(Doc().GetFlow()->AllElementStiffnessDone());
    EXPECT_TRUE(Doc().GetFlow()->AllNodeConditionsDone());
    EXPECT_EQ(Doc().GetFlow()->nSolved, 1);
    EXPECT_TRUE(fs::exists(root / "examples" / "placa.dat"));
    EXPECT_TRUE(fs::exists(root / "examples" / "placa.res"));
    ASSERT_EQ(processes.starts.size(), 1u);
    EXPECT_EQ(processes.starts[0].arguments, std::vector<std::string>{"placa.dat"});
    EXPECT_EQ(processes.starts[0].workingFolder, (root / "examples").string());

    processes.chosenSaveFile = (root / "x.asc").string();
    boxes.Clear();
    boxes.Answer(IDNO);
    Frame().Commands().Execute(platform::ID_FILE_SAVE_AS);
    EXPECT_TRUE(fs::exists(root / "x.asc"));
    ASSERT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(boxes.texts()[0], platform::LoadString(177) + processes.chosenSaveFile);
}

}  // namespace
