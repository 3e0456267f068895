// Post-processing, the solver run and the program launches, driven through a stand-in document in a
// temporary working folder, with every program start recorded instead of made.
#include <QCoreApplication>
#include <QMainWindow>
#include <QProgressBar>
#include <QSemaphore>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/Assembly.h"
#include "core/FemThermal.h"
#include "core/tests/TestProjects.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "platform/SystemText.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/PostProcessHost.h"
#include "shell/model/ProgramConfig.h"
#include "shell/model/StartupHost.h"
#include "shell/ui/FirstRun.h"
#include "shell/ui/FrameProgress.h"
#include "shell/ui/PostProcess.h"
#include "shell/ui/ProcessServices.h"
#include "shell/ui/TransientProgressDlg.h"
#include "solver/Vindor.h"
#include "solver/VindorRoutines.h"

namespace fs = std::filesystem;
using platform::IDNO;
using platform::IDYES;
using platform::LoadString;

namespace {

// Records every start and answers from queues: starts succeed unless a result is queued; file
// dialogs are cancelled unless a path is queued.
class RecordingServices : public CProcessServices {
public:
    // Registers itself for its own lifetime, so code that asks for the process services reaches
    // this recorder without being handed it. The destructor registers null, which puts the real
    // starter back, so a recorder must outlive the calls it is meant to catch.
    RecordingServices() { SetProcessServices(this); }
    ~RecordingServices() override { SetProcessServices(nullptr); }

    // The request is recorded before the answer is chosen, so a start that is made to fail still
    // counts in starts. Queued results are used up in order: with one failure queued, the first
    // start fails and a retry succeeds.
    CStartResult Start(const CProgramStart& request) override {
        starts.push_back(request);
        if (results.empty())
            return {true, 0};
        const CStartResult result = results.front();
        results.pop_front();
        return result;
    }
    // The filter is recorded even when the dialog is then cancelled, so tests can tell that the
    // dialog was opened.
    bool ChooseProgram(QWidget*, const std::string& filter, std::string& path) override {
        programFilters.push_back(filter);
        return Answer(path);
    }
    bool ChooseSaveFile(QWidget*, const std::string& defaultExtension, const std::string& initialName,
                        const std::string& filter, std::string& path) override {
        // The three strings are kept in the order extension, initial name, filter; tests read them
        // by index.
        saveDialogs.push_back({defaultExtension, initialName, filter});
        return Answer(path);
    }

    std::vector<CProgramStart> starts;
    std::deque<CStartResult> results;
    std::deque<std::string> chosen;  // an empty entry cancels
    std::vector<std::string> programFilters;
    std::vector<std::vector<std::string>> saveDialogs;

private:
    // With nothing queued the caller's path is left as it was. An empty entry also counts as a
    // cancel, but it is taken off the queue and overwrites path with the empty string.
    bool Answer(std::string& path) {
        if (chosen.empty())
            return false;
        path = chosen.front();
        chosen.pop_front();
        return !path.empty();
    }
};

// The document as this code sees it: a problem read from a copy of an example, solved at once when
// steady, and a flow whose conditions are all imposed unless a test says otherwise.
class FakeDocument : public CPostProcessHost {
public:
    FEM_Base* GetProblem() override { return problem.get(); }
    CCalcFlow* GetFlow() override { return flow.get(); }
    std::string GetPathName() const override { return path; }
    bool IsSolverRun() const override { return solverRun; }
    void SetSolverRun(bool run) override { solverRun = run; }
    CProgramConfig& Config() override { return config; }
    // Does what finishing all the phases by hand would leave behind: every prescribed condition is
    // marked done and the flow counts as solved. The counter lets a test see whether, and how
    // often, this was requested.
    void CompleteAllPhases() override {
        ++completions;
        for (int i = 1; i <= flow->PrescribedCount(); ++i) flow->SetNodeConditionDone(i);
        flow->nSolved = 1;
    }
    QWidget* MeshView() override { return nullptr; }

    // Loads the problem, solves it if it is steady, then builds a fresh flow. The steps run in
    // that order, so after a false return path and problem are already the new ones while flow is
    // still the previous one or null. solverRun is not reset here.
    bool Open(const std::string& file, bool conditionsDone = true) {
        path = file;
        problem = std::make_unique<FEM_Thermal>(file, FORMAT_MEF);
        if (problem->nError)
            return false;
        // Type 0 is the steady case, solved here because the export needs results. A transient
        // problem is left unsolved: its results come from the solver run that the tests start.
        if (problem->nProblemType == 0 && !SolveSteady(*problem, system))
            return false;
        // A new flow starts with its conditions not done, so reopening the same example brings
        // back the unfinished state unless conditionsDone marks them.
        flow = std::make_unique<CCalcFlow>(problem->nElements, problem->nPrescribed, nullptr);
        if (conditionsDone)
            for (int i = 1; i <= problem->nPrescribed; ++i) flow->SetNodeConditionDone(i);
        return true;
    }

    std::string path;
    std::unique_ptr<FEM_Thermal> problem;
    std::unique_ptr<CCalcFlow> flow;
    CSteadySystem system;
    bool solverRun = false;
    int completions = 0;
    CProgramConfig config;
};

using testsupport::ReadFile;

// Each test runs with a temporary folder as the process's working folder, because the solver's
// name file is opened by a relative name. Message boxes are answered from a queue and program
// starts are recorded, so no test waits for a user or runs the postprocessor.
class PostProcessTest : public guitest::GuiTest {
protected:
    // before_ is filled in the initialiser list, before the body changes the working folder; it
    // must hold the old folder for the destructor to return to.
    PostProcessTest() : before_(fs::current_path()) {
        fs::current_path(folder_.path().toStdString());
        // Read back from the system instead of taken from folder_, so that symbolic links in the
        // temporary path are already resolved and comparisons with paths built from the working
        // folder match.
        folder = fs::current_path().string();
        document.config.PostProceso = CTaggedString("/opt/quorl/postquorl");
    }
    // The destructor body runs before the members are destroyed, so the process has left the
    // temporary folder by the time folder_ removes it.
    ~PostProcessTest() override { fs::current_path(before_); }

    // A copy of an example in the working folder, opened by the document.
    std::string OpenExample(const std::string& name, bool conditionsDone = true) {
        // The outputs are written beside the project, so working on a copy keeps them out of the
        // examples folder. Overwriting lets a test open the same example several times.
        const std::string copy = folder + "/" + name;
        fs::copy_file(fs::path(QUORL_EXAMPLES) / name, copy, fs::copy_options::overwrite_existing);
        EXPECT_TRUE(document.Open(copy, conditionsDone)) << name;
        return copy;
    }

    QTemporaryDir folder_;
    fs::path before_;
    std::string folder;
    // Declaration order matters from here on: post is built on document, so document has to come
    // first and is destroyed after it.
    RecordingServices services;
    FakeDocument document;
    CPostProcess post{document};
};

// --- Steady problems -----------------------------------------------------------------------------

TEST_F(PostProcessTest, SteadyPostprocessExportsBesideTheProjectAndStartsPostQuorlThere) {
    OpenExample("placa.tkq");
    post.OnCalcPostprocess();

    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(ReadFile(folder + "/placa.dat").substr(0, 2), "#\n");
    EXPECT_FALSE(ReadFile(folder + "/placa.res").empty());
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(services.starts[0].program, "/opt/quorl/postquorl");
    // The program gets the bare file name and finds it through its working folder, so a folder
    // name with spaces never reaches its command line.
    EXPECT_EQ(services.starts[0].arguments, std::vector<std::string>{"placa.dat"});
    EXPECT_EQ(services.starts[0].workingFolder, folder);
}

TEST_F(PostProcessTest, UnfinishedFlowIsCompletedOnlyWhenTheStudentAgrees) {
    // Both answers run on the same folder, so whatever the checks count is reset first: the
    // exported file, the recorded starts, the boxes and the completions. Opening again supplies a
    // new flow with no condition done.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        fs::remove(folder + "/placa.dat");
        services.starts.clear();
        boxes.Clear();
        OpenExample("placa.tkq", /*conditionsDone=*/false);
        document.completions = 0;
        // The answer has to be queued before the call, because the box is asked and answered
        // inside it.
        boxes.Answer(answer);
        post.OnCalcPostprocess();

        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, "No se ha resuelto la estructura\nDesea resolverla ahora ?");
        EXPECT_EQ(boxes.asked()[0].style, platform::MB_YESNO | platform::MB_ICONQUESTION);
        const bool yes = answer == IDYES;
        EXPECT_EQ(document.completions, yes ? 1 : 0);
        // On No nothing is completed, exported or started; on Yes all three happen within the same
        // call.
        EXPECT_EQ(fs::exists(folder + "/placa.dat"), yes);
        EXPECT_EQ(services.starts.size(), yes ? 1u : 0u);
    }
}

TEST_F(PostProcessTest, SaveAsChoosesTheFormatByExtensionAndAsksBeforeThePostprocessor) {
    OpenExample("placa.tkq");
    const std::string chosen = folder + "/salida.asc";
    services.chosen.push_back(chosen);
    boxes.Answer(IDYES);
    post.OnFileSaveAs();

    ASSERT_EQ(services.saveDialogs.size(), 1u);
    EXPECT_EQ(services.saveDialogs[0][0], "*.dat");
    // The dialog proposes the project's own name with the extension replaced, in the project's
    // folder.
    EXPECT_EQ(services.saveDialogs[0][1], folder + "/placa.dat");
    EXPECT_TRUE(fs::exists(chosen));
    // Only the mesh file is chosen by the user. The results file takes the same name with .res, so
    // salida.asc brings salida.res with it.
    EXPECT_TRUE(fs::exists(folder + "/salida.res"));
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"Desea ejecutar el postproceso con el archivo: " + chosen});
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(services.starts[0].arguments, std::vector<std::string>{"salida.asc"});

    // With MXP as postprocessor nothing is asked.
    boxes.Clear();
    document.config.UsesMXPPost = 1;
    document.config.MxpPath = CTaggedString("/opt/mxp/mxp");
    services.chosen.push_back(chosen);
    post.OnFileSaveAs();
    EXPECT_TRUE(boxes.asked().empty());
    // The starts add up over the test, so the second export is entry 1.
    ASSERT_EQ(services.starts.size(), 2u);
    EXPECT_EQ(services.starts[1].program, "/opt/mxp/mxp");
}

// An export that writes nothing says why (the system's reason, the open project as the target, both
// files under one name) and starts nothing; the project and the folder stay as they were.
TEST_F(PostProcessTest, ExportThatCannotBeWrittenSaysWhyAndStartsNothing) {
    const std::string project = OpenExample("placa.tkq");
    const std::string projectText = ReadFile(project);
    struct Case {
        std::string chosen;
        std::string reason;
    };
    const Case cases[] = {
        {folder + "/no/such/folder/salida.dat", platform::SystemErrorText(ENOENT)},
        {project, "No se puede escribir sobre el archivo del problema abierto: " + project},
        {folder + "/salida.res",
         "El archivo de malla y el de resultados tendrían el mismo nombre: " + folder + "/salida.res"},
    };
    // The first case fails in the system, as its folder does not exist. The other two are refused
    // for their names: one would overwrite the open project, and salida.res would be both the mesh
    // file and the results file derived from it.
    for (const Case& c : cases) {
        boxes.Clear();
        services.chosen.push_back(c.chosen);
        post.OnFileSaveAs();
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Imposible escribir los archivos de resultados: " +
                                                          c.chosen + "\n" + c.reason});
        EXPECT_TRUE(services.starts.empty());
        EXPECT_EQ(ReadFile(project), projectText);
        // Counts the entries of the working folder: the project copy must be the only one, so a
        // refused export leaves neither half of the pair behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << c.chosen;
    }
}

// A model a millimetre and a half wide in metres: the file's three decimals write 0.0015 as 0.002,
// a third of the model; the export says so, then the postprocessor starts on the files as written.
TEST_F(PostProcessTest, SmallModelExportWarnsAndGoesOn) {
    testprojects::Mesh triangle;
    triangle.nType = kElemTri3;
    triangle.nodes = {{0.0, 0.0}, {0.0015, 0.0}, {0.0, 0.0015}};
    triangle.elements = {{1, 2, 3}};
    const std::string project = folder + "/diminuto.tkq";
    testsupport::WriteFile(project, testprojects::ProjectText(triangle, {}, {{1, 0.0}, {2, 1.0}}));
    // Opening marks the conditions done, so the question about solving does not come up and the
    // rounding warning is the only box expected.
    ASSERT_TRUE(document.Open(project));
    post.OnCalcPostprocess();
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{
                  "Las coordenadas se escriben con tres decimales y el postproceso las guarda con unas "
                  "siete cifras significativas: el redondeo desplaza algún punto más de una centésima del "
                  "tamaño del modelo y la malla que se mostrará no es la calculada."});
    EXPECT_EQ(services.starts.size(), 1u);
}

TEST_F(PostProcessTest, SaveAsIsOfferedForSteadyProblemsWithAFlowOnly) {
    EXPECT_FALSE(post.OnUpdateFileSaveAs());  // nothing open
    OpenExample("placa.tkq");
    EXPECT_TRUE(post.OnUpdateFileSaveAs());
    // Opening a transient example also builds a flow, so it is the problem type that withdraws the
    // command here, not a lack of flow.
    OpenExample("qu4_transitorio.tkq");
    EXPECT_FALSE(post.OnUpdateFileSaveAs());
}

// --- Names ---------------------------------------------------------------------------------------

TEST(PostProcessNames, ExtensionIsReplacedInTheFileNameOnly) {
    // Only what follows the last dot of the file name is replaced, so placa.v2.tkq keeps its .v2.
    // A trailing dot counts as an empty extension: "placa." becomes "placa.dat", with one dot.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/w/placa.tkq", "/w/placa.dat"},       {"/w/placa", "/w/placa.dat"},
        {"/w.v1/placa", "/w.v1/placa.dat"},  // a dot in a folder name is not an extension
        {"/w/placa.v2.tkq", "/w/placa.v2.dat"}, {"placa.", "placa.dat"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplaceExtension(c.path, ".dat"), c.expected) << c.path;
}

TEST(PostProcessNames, ExportFormatFollowsTheExtensionWhateverItsCase) {
    // The expected codes are 1 for .rst, 0 for .dat and 2 for anything else, including no
    // extension at all. In "d.rst/a" the dot belongs to the folder, so the file has no extension
    // and gives 2.
    const struct {
        const char* path;
        int format;
    } cases[] = {{"a.rst", 1}, {"a.RST", 1}, {"a.dat", 0},  {"a.Dat", 0},
                 {"a.asc", 2}, {"a", 2},     {"d.rst/a", 2}};
    for (const auto& c : cases) EXPECT_EQ(ExportFormatOf(c.path), c.format) << c.path;
}

// --- The transient solver ------------------------------------------------------------------------

TEST_F(PostProcessTest, TransientRunWritesTheNameFileReportsEveryStepAndRunsOnce) {
    const std::string project = OpenExample("qu4_transitorio.tkq");
    const std::string base = folder + "/qu4_transitorio";
    post.OnCalcPostprocess();

    EXPECT_TRUE(boxes.asked().empty()) << (boxes.asked().empty() ? "" : boxes.asked()[0].text);
    // The solver is told its files by name, one on each line: the project to read, then the .out,
    // .dat and .res files to write. The relative name works because the fixture made the project's
    // folder the working folder.
    EXPECT_EQ(ReadFile("Vindor.tmp"), project + "\n" + base + ".out\n" + base + ".dat\n" + base + ".res\n");
    // The example's deck asks for 20 time steps (its transient line).
    EXPECT_EQ(document.problem->nTimeSteps, 20);
    EXPECT_EQ(TransientStepCount(), 20);
    // The progress window must be gone when the command returns; a window left registered would be
    // taken for the active one by the next run.
    EXPECT_EQ(CTransientProgressDlg::GetActiveProgress(), nullptr);
    EXPECT_TRUE(fs::exists(base + ".res"));
    EXPECT_TRUE(document.solverRun);
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(services.starts[0].arguments, std::vector<std::string>{"qu4_transitorio.dat"});
    EXPECT_EQ(services.starts[0].workingFolder, folder);

    // A second "PostProceso" shows the same results without running the solver again.
    fs::remove("Vindor.tmp");
    // Every solver run writes the name file again, so deleting it beforehand turns its absence
    // afterwards into proof that the solver did not run. The postprocessor is still started a
    // second time.
    post.OnCalcPostprocess();
    EXPECT_FALSE(fs::exists("Vindor.tmp"));
    EXPECT_EQ(services.starts.size(), 2u);
}

TEST_F(PostProcessTest, StoppedSolverRunShowsWhyAndStartsNothing) {
    const std::string project = OpenExample("qu4_transitorio.tkq");
    // Results of an earlier run stand under the same names: they must not be shown.
    std::ofstream(folder + "/qu4_transitorio.dat") << "old\n";
    // The project is spoilt on disk after the document has read it. The document's copy in memory
    // stays good, so the failure can come only from the solver, which reads the file itself.
    std::ofstream(project, std::ios::trunc) << "    1\nroto\n";
    EXPECT_FALSE(post.RunSolver());

    ASSERT_EQ(boxes.asked().size(), 1u);
    const std::string& text = boxes.asked()[0].text;
    // rfind from position 0 can match only at the start, so this checks that the text begins with
    // string 810.
    EXPECT_EQ(text.rfind(LoadString(810), 0), 0u) << text;
    EXPECT_GT(text.size(), LoadString(810).size()) << "the solver's reason follows";
    EXPECT_TRUE(services.starts.empty());
    // The run flag stays down after a stopped run; raised, it would make the next request show
    // files that this run never finished.
    EXPECT_FALSE(document.solverRun);
    EXPECT_EQ(CTransientProgressDlg::GetActiveProgress(), nullptr);
}

// A problem whose tables the machine's memory cannot hold (here the memory the test allows the
// solver): the user reads which tables and how much they need.
TEST_F(PostProcessTest, SolverBeyondTheMemoryShowsWhatItNeeds) {
    OpenExample("qu4_transitorio.tkq");
    vindor::SetMemoryForTest(100.0);
    const bool ran = post.RunSolver();
    // The limit is global to the solver, so it is lifted before the first check: an ASSERT that
    // fails returns from the test at once and would leave the limit on for the tests after it.
    vindor::SetMemoryForTest(0.0);
    EXPECT_FALSE(ran);
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text,
              LoadString(810) +
                  "ERROR: NO HAY MEMORIA SUFICIENTE PARA LAS TABLAS DE NODOS, ELEMENTOS Y "
                  "MATERIALES (SE NECESITAN 1 MB)");
    EXPECT_TRUE(services.starts.empty());
    EXPECT_FALSE(document.solverRun);
}

TEST_F(PostProcessTest, RunWithoutTimeStepsHasNothingToShow) {
    const std::string project = folder + "/cero.tkq";
    std::string deck = ReadFile(std::string(QUORL_EXAMPLES) + "/qu4_transitorio.tkq");
    const size_t at = deck.find("   20        0.25000");
    // Stops here if the example's transient line has changed; replace would throw when given npos
    // as its position.
    ASSERT_NE(at, std::string::npos);
    // Five characters are replaced by five, so the later fields of the line keep their columns.
    deck.replace(at, 5, "    0");
    std::ofstream(project, std::ios::binary) << deck;
    ASSERT_TRUE(document.Open(project));
    EXPECT_FALSE(post.RunSolver());
    // A run that finishes without a single step gets message 811, not the 810 of a stopped run,
    // and it too leaves the run flag down.
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{LoadString(811)});
    EXPECT_TRUE(services.starts.empty());
    EXPECT_FALSE(document.solverRun);
}

TEST_F(PostProcessTest, NameFileThatCannotBeCreatedAbortsTheRun) {
    OpenExample("qu4_transitorio.tkq");
    // A folder with the name of the file makes opening it for writing fail whatever the user's
    // rights, which taking away permissions would not do for root.
    fs::create_directory("Vindor.tmp");
    EXPECT_FALSE(post.RunSolver());
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{
                  "Imposible crear el archivo intermedio para el cálculo.\nProceso abortado."});
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK);
    EXPECT_TRUE(services.starts.empty());
    EXPECT_FALSE(document.solverRun);
}

TEST_F(PostProcessTest, ProgressHookMovesTheShownBarAndIsHarmlessWithoutOne) {
    // The step count is shared by the whole process, so steps from earlier tests would otherwise
    // be added to the ones checked here.
    ResetTransientStepCount();
    SolverProgressStep(nullptr);  // no window: only counted
    CTransientProgressDlg progress;
    ASSERT_TRUE(progress.Show(nullptr));
    EXPECT_EQ(progress.windowTitle().toStdString(), "TK-Quorl Cálculo transitorio");
    QProgressBar* bar = CTransientProgressDlg::GetActiveProgress();
    ASSERT_NE(bar, nullptr);
    bar->setRange(1, 5);
    const std::int16_t step = 7;  // the solver's step number is not what is shown
    SolverProgressStep(&step);
    SolverProgressStep(&step);
    // The bar shows the count of calls, not the solver's number: one step before the window was
    // shown and two after it make 3, although each of the last two passes 7.
    EXPECT_EQ(bar->value(), 3);
    guitest::SavePng(guitest::Render(progress), "transient-progress");

    CTransientProgressDlg second;
    // Show succeeds without opening anything while another window is active, which is why the
    // second stays hidden and the bar remains that of the first.
    EXPECT_TRUE(second.Show(nullptr));  // the first is still shown: nothing new
    EXPECT_FALSE(second.isVisible());
    progress.DestroyWindow();
    EXPECT_EQ(CTransientProgressDlg::GetActiveProgress(), nullptr);
}

// The run goes on the solver's own thread behind the modal progress window. The files it writes are
// compared byte for byte with those of the solver called directly on this thread, as the program ran
// it before; halfway through, the solver waits until this thread, which must still be taking
// events, has looked at the window.
TEST_F(PostProcessTest, TransientRunOnItsOwnThreadWritesTheSameFilesWhileTheWindowStaysLive) {
    const std::string project = OpenExample("qu4_transitorio.tkq");
    const std::string base = folder + "/qu4_transitorio";
    // The name file is written by hand here because VindorMain is called directly, without
    // RunSolver, which would otherwise write it.
    std::ofstream("Vindor.tmp", std::ios::binary) << project << "\n"
                                                  << base << ".out\n"
                                                  << base << ".dat\n"
                                                  << base << ".res\n";
    ASSERT_TRUE(vindor::VindorMain()) << vindor::VindorStopText();
    const std::vector<std::string> extensions = {".out", ".dat", ".res"};
    std::vector<std::string> reference;
    for (const std::string& extension : extensions) {
        reference.push_back(ReadFile(base + extension));
        ASSERT_FALSE(reference.back().empty()) << extension;
        // Removed once read, so that the comparison at the end can only find files written by the
        // threaded run.
        fs::remove(base + extension);
    }

    // The starting values are the failing ones: if the observer is never called, or the window is
    // never found, the checks after the run fail instead of passing by default.
    struct Seen {
        bool onSolverThread = false;
        bool answered = false;
        int bar = -1;
        bool modal = false;
        bool closable = true;
    } seen;
    // Starts with no permits, so the solver's thread blocks until the main thread has released it.
    QSemaphore looked;
    // The observer captures local variables by reference and runs on the solver's thread, so it
    // has to be taken off before this function returns.
    SetTransientStepObserver([&](int count) {
        if (count != 10)
            return;
        seen.onSolverThread = QThread::currentThread() != QCoreApplication::instance()->thread();
        // On the main thread the wait below would block the very event loop that has to run the
        // queued call, so the check gives up early and onSolverThread reports the failure.
        if (!seen.onSolverThread)
            return;
        // Widgets may be touched only on the main thread. The call is queued on the application
        // object, which lives there, so it runs only if that thread is still handling events
        // during the run.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&] {
                QProgressBar* bar = CTransientProgressDlg::GetActiveProgress();
                seen.bar = bar ? bar->value() : -1;
                if (QWidget* window = bar ? bar->window() : nullptr) {
                    seen.modal = window->windowModality() == Qt::ApplicationModal && window->isVisible();
                    // Asks to close the window as a user would; it must still be visible on the
                    // next line.
                    window->close();
                    seen.closable = !window->isVisible();
                }
                // Released last, so everything is written to seen before the solver goes on. Until
                // then the solver stands at step 10, and the bar cannot have passed that value.
                looked.release();
            },
            Qt::QueuedConnection);
        // Only a guard against a hang: a live interface answers at once.
        seen.answered = looked.tryAcquire(1, 60000);
    });
    const bool run = post.RunSolver();
    // An empty function removes the observer, before the checks, so that later runs do not call
    // into locals that no longer exist.
    SetTransientStepObserver({});

    EXPECT_TRUE(run);
    EXPECT_TRUE(seen.onSolverThread);
    EXPECT_TRUE(seen.answered);
    EXPECT_EQ(seen.bar, 10) << "the bar shows the steps counted so far";
    EXPECT_TRUE(seen.modal) << "nothing else can be done during the run";
    EXPECT_FALSE(seen.closable) << "the window cannot be closed during the run";
    EXPECT_EQ(TransientStepCount(), 20);
    EXPECT_EQ(CTransientProgressDlg::GetActiveProgress(), nullptr);
    // The contents are compared as a plain truth value, so a mismatch names the extension instead
    // of printing two whole result files.
    for (size_t k = 0; k < extensions.size(); ++k)
        EXPECT_TRUE(ReadFile(base + extensions[k]) == reference[k]) << extensions[k] << " differs";
}

// --- Starting the postprocessor ------------------------------------------------------------------

TEST_F(PostProcessTest, MxpGetsTheFileNameAtEveryPlaceholderAsOneArgument) {
    document.config.UsesMXPPost = 1;
    document.config.MxpPath = CTaggedString("/opt/mxp dir/mxp");
    // The line is split into arguments first, with quotes holding words together, and the
    // placeholder is filled in afterwards. That is why "placa 1.dat" stays one argument despite
    // its space, and $FILENAME$.bak becomes "placa 1.dat.bak".
    document.config.MxpCmdLinePost = CTaggedString("-e post \"files read\" $FILENAME$ -b $FILENAME$.bak");
    EXPECT_TRUE(post.RunPostprocessor(CTaggedString("/data/my runs/placa 1.dat"), true));

    EXPECT_TRUE(boxes.asked().empty());
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(services.starts[0].program, "/opt/mxp dir/mxp");
    EXPECT_EQ(services.starts[0].arguments,
              (std::vector<std::string>{"-e", "post", "files read", "placa 1.dat", "-b", "placa 1.dat.bak"}));
    EXPECT_EQ(services.starts[0].workingFolder, "/data/my runs");

    // A missing MXP is only reported, with message 7; the user is not offered to locate it, unlike
    // the other postprocessor.
    services.results.push_back({false, ENOENT});
    EXPECT_FALSE(post.RunPostprocessor(CTaggedString("placa.dat"), false));
    // The file was given without a folder, so there is none to start the program in and the
    // working folder stays empty.
    EXPECT_EQ(services.starts[1].workingFolder, "");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{LoadString(7)});
}

TEST_F(PostProcessTest, EmptyPostprocessorPathBecomesTheProgramBesideQuorl) {
    document.config.PostProceso = CTaggedString();
    EXPECT_TRUE(post.RunPostprocessor(CTaggedString("placa.dat"), false));
    EXPECT_EQ(services.starts.at(0).program, FindPostprocessor().Text());
    // The path that was found is also stored in the configuration, not just used for this start.
    EXPECT_EQ(document.config.PostProceso.Text(), FindPostprocessor().Text());
}

TEST_F(PostProcessTest, FailedPostprocessorStartsAreExplainedAndForgetThePath) {
    const std::string notFound = LoadString(246);
    // Each case gives the error of the first start, the answers to the boxes and the file chosen,
    // then what must follow: the result, the texts shown and the path left in the configuration.
    const struct Case {
        const char* name;
        int error;
        std::vector<int> answers;
        std::string chosen;  // empty: the file dialog is cancelled
        bool secondStartWorks;
        bool started;
        std::vector<std::string> texts;
        std::string pathAfter;
    } cases[] = {
        {"located", ENOENT, {IDYES}, "/home/pq", true, true, {notFound}, "/home/pq"},
        {"declined", ENOENT, {IDNO}, "", false, false, {notFound}, ""},
        {"cancelled", ENOENT, {IDYES}, "", false, false, {notFound, LoadString(248)}, ""},
        {"located but broken", ENOENT, {IDYES}, "/home/pq", false, false, {notFound, LoadString(248)}, ""},
        {"not allowed",
         EACCES,
         {},
         "",
         false,
         false,
         {"Imposible ejecutar el programa TKQuorl PostProceso"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.Clear();
        services.starts.clear();
        // Assigning replaces the whole queue, which also drops a second result that the previous
        // case never used, such as the one queued for "declined", where no retry is made.
        services.results = {{false, c.error}};
        if (!c.secondStartWorks)
            services.results.push_back({false, EACCES});
        services.chosen = {c.chosen};
        for (int answer : c.answers) boxes.Answer(answer);
        // Set again for each case, because the one before has replaced or emptied it.
        document.config.PostProceso = CTaggedString("/opt/quorl/postquorl");

        EXPECT_EQ(post.RunPostprocessor(CTaggedString("/w/placa.dat"), false), c.started);
        EXPECT_EQ(boxes.texts(), c.texts);
        // A failure that is not put right empties the path, and an empty path makes the next run
        // look for the program beside Quorl. Only a chosen program that really starts is kept.
        EXPECT_EQ(document.config.PostProceso.Text(), c.pathAfter);
        // Holds for the two cases in which a file was chosen. The retry must use the new program
        // with the same argument and working folder as the first attempt.
        if (c.chosen.size() && c.answers == std::vector<int>{IDYES}) {
            ASSERT_EQ(services.starts.size(), 2u);
            EXPECT_EQ(services.starts[1].program, c.chosen);
            EXPECT_EQ(services.starts[1].arguments, std::vector<std::string>{"placa.dat"});
            EXPECT_EQ(services.starts[1].workingFolder, "/w");
            EXPECT_EQ(services.programFilters.back(), "Programas (*.exe)|*.exe||");
        }
    }
}

TEST_F(PostProcessTest, AskedPostprocessorStartsNothingOnNo) {
    boxes.Answer(IDNO);
    EXPECT_FALSE(post.RunPostprocessor(CTaggedString("/w/a.dat"), true));
    EXPECT_EQ(boxes.asked().at(0).style, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_TRUE(services.starts.empty());
    // Declining is not a failure: the configured path is kept.
    EXPECT_EQ(document.config.PostProceso.Text(), "/opt/quorl/postquorl");
}

// --- LaunchProgram -------------------------------------------------------------------------------

TEST_F(PostProcessTest, LaunchedProgramCanBeLocatedWhenItIsNotFound) {
    CTaggedString path("/opt/quorl/prequorl");
    // Only the first start is told to fail; with the queue then empty, the start of the chosen
    // program succeeds.
    services.results = {{false, ENOENT}};
    services.chosen = {"/home/prequorl"};
    boxes.Answer(IDYES);
    EXPECT_TRUE(LaunchProgram(&path, CTaggedString("TKQuorl PreProceso"), true));
    EXPECT_EQ(path.Text(), "/home/prequorl");
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{LoadString(149)});
    ASSERT_EQ(services.starts.size(), 2u);
    EXPECT_TRUE(services.starts[1].arguments.empty());

    // Given up: at the question or in the file dialog.
    for (const int answer : {IDNO, IDYES}) {
        boxes.Clear();
        services.results = {{false, ENOENT}};
        boxes.Answer(answer);
        // For IDYES the chosen queue is already empty, since the first launch used its entry, so
        // the dialog counts as cancelled. Both ways out show the question and then message 148.
        EXPECT_FALSE(LaunchProgram(&path, CTaggedString(), true));
        EXPECT_EQ(boxes.texts(), (std::vector<std::string>{LoadString(149), LoadString(148)}));
        // Giving up leaves the path as it was, whereas the postprocessor's path is emptied in the
        // same situation.
        EXPECT_EQ(path.Text(), "/home/prequorl");
    }
}

TEST_F(PostProcessTest, LaunchShowsTheSystemErrorWhenBrowsingIsNotAllowed) {
    SetProcessServices(nullptr);  // the real starter: nothing exists at this path
    CTaggedString path(folder + "/no-such-program");
    EXPECT_FALSE(LaunchProgram(&path, CTaggedString("TKQuorl PreProceso"), false));
    // The recorder is put back before the checks, so the rest of the test does not reach the real
    // starter.
    SetProcessServices(&services);
    EXPECT_EQ(boxes.texts(),
              std::vector<std::string>{"Imposible ejecutar el programa\nError de sistema número 2: " +
                                       SystemErrorText(ENOENT)});
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

TEST_F(PostProcessTest, RealStarterTellsMissingAndForbiddenProgramsApart) {
    CProcessServices real;
    EXPECT_EQ(real.Start({folder + "/missing", {}, ""}).error, ENOENT);
    // A missing working folder gives the same error as a missing program, so the number alone does
    // not tell which of the two was not there.
    EXPECT_EQ(real.Start({"/bin/true", {}, folder + "/missing"}).error, ENOENT);
    std::ofstream(folder + "/plain") << "text\n";
    // Replaces the whole mode, leaving no execute bit for anyone; the system then refuses to run
    // the file even for root.
    fs::permissions(folder + "/plain", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(real.Start({folder + "/plain", {}, ""}).error, EACCES);
    EXPECT_EQ(real.Start({folder, {}, ""}).error, EACCES);
    EXPECT_TRUE(real.Start({"/bin/true", {"a b"}, folder}).started);
    // This distinction decides what the user is offered: in the cases above ENOENT leads to the
    // question about locating the program, while EACCES is just reported.
    EXPECT_TRUE(IsNotFoundError(ENOENT));
    EXPECT_FALSE(IsNotFoundError(EACCES));
}

// --- Status-bar progress -------------------------------------------------------------------------

class ProgressFrame : public QMainWindow, public CProgressFrame {
public:
    // The QMainWindow base is built before pane, so statusBar() can already create the bar that
    // the pane lives in.
    ProgressFrame() : pane(statusBar()) {}
    bool BeginProgress() override { return pane.BeginProgress(); }
    void SetProgressPos(int position) override { pane.SetProgressPos(position); }
    bool EndProgress() override { return pane.EndProgress(); }
    CStatusBarProgress pane;
};

// Stands in for the application as the place where progress code looks up the main window. It is
// registered from construction to destruction, so two of them should not overlap.
class FrameHost : public CStartupHost {
public:
    explicit FrameHost(QWidget* window) : window_(window) { SetStartupHost(this); }
    ~FrameHost() override { SetStartupHost(nullptr); }
    QWidget* MainWindow() override { return window_; }
    CProgramConfig& Config() override { return config_; }
    void OnSplashClosed() override {}

private:
    QWidget* window_;
    CProgramConfig config_;
};

TEST_F(PostProcessTest, FrameProgressShowsReadingAndHoldsBackPrompts) {
    ProgressFrame frame;
    frame.resize(400, 300);
    frame.show();
    FrameHost host(&frame);
    frame.pane.SetStatusText("Seleccione un elemento");
    EXPECT_EQ(frame.pane.StatusText(), "Seleccione un elemento");

    CFrameProgress progress;
    ASSERT_TRUE(progress.Begin());
    EXPECT_EQ(frame.pane.StatusText(), "Leyendo...");
    ASSERT_NE(frame.pane.Progress(), nullptr);
    EXPECT_EQ(frame.pane.Progress()->objectName(), "113");
    EXPECT_EQ(frame.pane.Progress()->value(), 0);
    progress.SetPos(40);
    EXPECT_EQ(frame.pane.Progress()->value(), 40);
    frame.pane.SetStatusText("Seleccione un nodo");  // dropped while reading
    EXPECT_EQ(frame.pane.StatusText(), "Leyendo...");

    EXPECT_TRUE(progress.End());
    EXPECT_EQ(frame.pane.Progress(), nullptr);
    // Ending the progress shows the idle prompt, not the text that stood there before Begin:
    // neither "Seleccione un elemento" nor the prompt dropped during the reading comes back.
    EXPECT_EQ(frame.pane.StatusText(), "Para ayuda, Pulse F1");
    frame.pane.SetStatusText("Seleccione un nodo");
    EXPECT_EQ(frame.pane.StatusText(), "Seleccione un nodo");
}

// The values the bar was painted with, in order.
class BarPaints : public QObject {
public:
    explicit BarPaints(QProgressBar* bar) : bar_(bar) { bar->installEventFilter(this); }
    // Notes the bar's value at the moment a paint event arrives, then returns false so that the
    // bar still receives the event and paints itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            values.push_back(bar_->value());
        return false;
    }
    std::vector<int> values;

private:
    QProgressBar* bar_;
};

struct BarPaintCase {
    int barWidth;
    unsigned msPerStep;
    int lastPosition;
    size_t paintsDuringWork;  // worked out by hand from the pixel and time rules
    int firstPainted;
};

// Positions 1, 2, ... are reported one step apart. A bar 200 pixels wide moves 2 pixels a percent, one
// 50 wide a pixel every second percent. Painted at once: only a bar that moves, and only 40 ms after
// its last paint or 5 percent past it; what is held back shows when the event loop runs again.
TEST_F(PostProcessTest, FrameProgressPaintsTheBarWhenItMovesAndNoFasterThanTheEye) {
    const BarPaintCase cases[] = {
        {200, 100, 100, 100, 1},  // slow work: every percent is seen
        {50, 100, 100, 50, 2},    // a narrow bar: every second percent moves it
        {200, 0, 100, 20, 5},     // time stands still: every 5 percent
        {200, 10, 100, 25, 4},    // 10 ms a step: every 40 ms, at every 4th percent
        {200, 0, 98, 19, 5},      // the last 3 percent held back until the events run
    };
    for (const BarPaintCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.barWidth) + " px, " + std::to_string(c.msPerStep) + " ms, to " +
                     std::to_string(c.lastPosition));
        // Time moves only through Advance below, so the number of paints does not depend on the
        // speed of the machine.
        platform::ManualClock clock;
        ProgressFrame frame;
        frame.resize(600, 300);
        frame.show();
        ASSERT_TRUE(frame.pane.BeginProgress());
        QProgressBar* bar = frame.pane.Progress();
        ASSERT_NE(bar, nullptr);
        bar->setFixedWidth(c.barWidth);
        // Lets the layout and the first paints happen before the recorder is attached, so that
        // only paints caused by the reported positions are counted.
        QCoreApplication::processEvents();
        ASSERT_EQ(bar->width(), c.barWidth);
        BarPaints paints(bar);
        for (int position = 1; position <= c.lastPosition; ++position) {
            clock.Advance(c.msPerStep);
            frame.pane.SetProgressPos(position);
            // The value is set at every step; only the painting is held back.
            EXPECT_EQ(bar->value(), position);
        }
        // Has to be an ASSERT, because front and back below are not defined on an empty vector.
        ASSERT_EQ(paints.values.size(), c.paintsDuringWork);
        EXPECT_EQ(paints.values.front(), c.firstPainted);
        // Paints fall on multiples of the first one, so the last is the largest multiple not above
        // the last position: with 98 and 5, 98 - 98 % 5 = 95, and the remaining 3 percent wait for
        // the event loop.
        EXPECT_EQ(paints.values.back(), c.lastPosition - c.lastPosition % c.firstPainted);
        guitest::Settle();
        EXPECT_EQ(paints.values.back(), c.lastPosition) << "the last position is shown once the events run";
        // Each reported position is logged, whether it was painted or not.
        EXPECT_EQ(frame.pane.Positions().size(), static_cast<size_t>(c.lastPosition));
        frame.pane.EndProgress();
    }
}

// The pane lives in the status bar: once the bar is gone the progress object must not reach into it.
TEST_F(PostProcessTest, StatusPaneOutlivedByItsStatusBarDoesNothing) {
    // Allocated on the heap so that the test can destroy it while the pane is still in use.
    auto* statusBar = new QStatusBar;
    CStatusBarProgress pane(statusBar);
    pane.SetStatusText("Seleccione un nodo");
    EXPECT_EQ(pane.StatusText(), "Seleccione un nodo");
    delete statusBar;
    EXPECT_EQ(pane.StatusText(), "");
    pane.SetStatusText("Seleccione un elemento");
    // Begin and End still report success without a status bar, so callers need no special case;
    // there is simply no bar to move and no text to show.
    EXPECT_TRUE(pane.BeginProgress());
    pane.SetProgressPos(50);
    EXPECT_EQ(pane.Progress(), nullptr);
    EXPECT_TRUE(pane.EndProgress());
    EXPECT_EQ(pane.StatusText(), "");
}

TEST_F(PostProcessTest, FrameProgressFindsTheFrameAboveTheMainWindowOrNone) {
    CFrameProgress none;
    EXPECT_FALSE(none.Begin());  // no main window at all
    // Must do nothing after a Begin that failed, so a reader can report positions without checking
    // whether a frame was found.
    none.SetPos(10);
    EXPECT_FALSE(none.End());

    ProgressFrame frame;
    // The host names the child as the main window, so Begin has to go up through the parents to
    // reach the frame that can show progress.
    QWidget child(&frame);
    {
        FrameHost host(&child);
        CFrameProgress progress;
        EXPECT_TRUE(progress.Begin());
        EXPECT_TRUE(frame.pane.IsProgressActive());
        EXPECT_TRUE(progress.End());
    }
    // Has no parent and is no progress frame itself, so the search ends with nothing and both
    // Begin and End return false.
    QWidget plain;
    FrameHost host(&plain);
    CFrameProgress progress;
    EXPECT_FALSE(progress.Begin());
    EXPECT_FALSE(progress.End());
}

}  // namespace
