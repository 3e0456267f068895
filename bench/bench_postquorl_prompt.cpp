// PostQuorl's first iso-area prompt on a transient result: the program runs in this process as it
// runs for the user (settings in a temporary folder, no splash), opens the mesh file given on its
// command line with its results, and once it waits in its top menu the user clicks the menu bar's
// "Isoáreas". Timed is the click until the prompt appears: with no step chosen yet, the message that
// asks for one, then the result dialog. The result is the bundled transient example
// (qu4_transitorio.tkq: 12 points, 5 elements) run by the batch solver for 20 and for 4,000 time
// steps (14.8 kB and 2.96 MB of results), written once per run.
// Ratios come from the medians of interleaved repetitions:
//   bench_postquorl_prompt --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/MessageBox.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "resources/strings/PostQuorlStrings.h"
#include "solver/Vindor.h"
#include "vogl/Vogl.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path WorkFolder() {
    static const fs::path folder = [] {
        const fs::path f =
            fs::temp_directory_path() / ("postquorl-bench-prompt-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// The example's mesh and results files for that many time steps, written by the batch solver once.
std::string TransientMesh(int steps) {
    static std::map<int, std::string> meshes;
    std::string& mesh = meshes[steps];
    if (!mesh.empty())
        return mesh;
    const fs::path folder = WorkFolder();
    const std::string base = "transitorio" + std::to_string(steps);
    std::ifstream in(fs::path(QUORL_EXAMPLES) / "qu4_transitorio.tkq", std::ios::binary);
    std::ofstream out(folder / (base + ".tkq"), std::ios::binary);
    std::string line;
    // The time-data line "   20        0.25000        1.00000" gets the step count.
    while (std::getline(in, line)) {
        if (line.rfind("   20        0.25000", 0) == 0) {
            char steps5[16];
            std::snprintf(steps5, sizeof steps5, "%5d", steps);
            line = steps5 + line.substr(5);
        }
        out << line << '\n';
    }
    out.close();
    std::ofstream(folder / "Vindor.tmp") << base << ".tkq\n"
                                         << base << ".out\n"
                                         << base << ".dat\n"
                                         << base << ".res\n";
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const bool solved = vindor::VindorMain() && vindor::VindorResultsWritten();
    fs::current_path(before);
    if (solved)
        mesh = (folder / (base + ".dat")).string();
    return mesh;
}

// The boxes answered at once; the first one asked is the prompt.
class PromptWatch : public platform::MessageBoxService {
public:
    PromptWatch() { platform::SetMessageBoxService(this); }
    ~PromptWatch() override { platform::SetMessageBoxService(nullptr); }
    int Show(const std::string&, const std::string&, unsigned style) override {
        Seen();
        return platform::DefaultAnswer(style);
    }
    void Seen() {
        if (!shown)
            shown = Clock::now();
    }
    std::optional<Clock::time_point> shown;
};

struct ProgramEnded {};

// One run of the program on the mesh: the seconds from the click until the prompt, or a negative
// number when the program did not get there. The click is the menu bar's "Isoáreas", or the
// on-screen one (its button in menu "Postproceso", after a click on that).
double FirstIsoareaPrompt(const std::string& mesh, bool onScreen) {
    PromptWatch watch;
    auto app = std::make_unique<CPostVarnApp>();
    app->endProgram = [](int) { throw ProgramEnded{}; };
    app->showSplash = false;
    Clock::time_point clicked{};
    enum class Stage { Opening, InPostprocess, Clicked } stage = Stage::Opening;
    int passes = 0;
    int menuPasses = 0;
    app->waitForEvents = [&] {
        CMainFrame* frame = app->MainFrame();
        // Leaves without saving the settings of the run.
        if (frame && passes < 12) std::fprintf(stderr, "pass %d stage %d shown %d label0 [%s] a%d s%d\n", passes, int(stage), int(bool(watch.shown)), frame->GetButtonBarItemText(0).c_str(), theModel ? theModel->currentAnalysis : -9, theModel ? theModel->currentStep : -9);
        if (++passes > 5000 || watch.shown)
            throw ProgramEnded{};
        if (!frame || !theModel || !theModel->resultsLoaded || !frame->IsButtonBarItemShown(0))
            return;
        switch (stage) {
            case Stage::Opening:
                if (onScreen) {
                    frame->ButtonBarButton(1)->click();
                    stage = Stage::InPostprocess;
                    return;
                }
                // The dialog is closed when it shows; it is the prompt if no box came first.
                QTimer::singleShot(0, [&] {
                    if (QWidget* modal = QApplication::activeModalWidget()) {
                        watch.Seen();
                        modal->close();
                    }
                });
                {
                    auto t = Clock::now();
                    frame->Commands().UpdateAll();
                    std::fprintf(stderr, "UpdateAll %.3f ms\n", std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                }
                if (getenv("J62_STEP")) { theModel->currentAnalysis = 0; theModel->currentStep = atoi(getenv("J62_STEP")); }
                clicked = Clock::now();
                stage = Stage::Clicked;
                frame->Commands().Execute(32781);
                return;
            case Stage::InPostprocess:
                std::fprintf(stderr, "pass %d label7 [%s]\n", passes, frame->GetButtonBarItemText(7).c_str());
                if (frame->GetButtonBarItemText(7) != "Isoáreas" || ++menuPasses < 2)
                    return;
                if (getenv("J62_STEP")) { theModel->currentAnalysis = 0; theModel->currentStep = atoi(getenv("J62_STEP")); }
                clicked = Clock::now();
                stage = Stage::Clicked;
                frame->ButtonBarButton(7)->click();
                return;
            case Stage::Clicked:
                return;
        }
    };
    double seconds = -1.0;
    if (app->InitInstance({mesh})) {
        try {
            app->Run();
        } catch (const ProgramEnded&) {
        }
        if (watch.shown)
            seconds = std::chrono::duration<double>(*watch.shown - clicked).count();
    }
    app.reset();
    ResetScreenMenusForTests();
    FreeModelRecord();
    ResetGraphicsForTests();
    VoglResetForTests();
    MswinResetForTests();
    return seconds;
}

void FirstIsoareaPromptAfterOpen(benchmark::State& state) {
    const std::string mesh = TransientMesh(static_cast<int>(state.range(0)));
    if (mesh.empty()) {
        state.SkipWithError("the solver did not write the results");
        return;
    }
    for (auto _ : state) {
        const double seconds = FirstIsoareaPrompt(mesh, state.range(1) != 0);
        if (seconds < 0) {
            state.SkipWithError("no prompt");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["steps"] = static_cast<double>(state.range(0));
    state.SetLabel(state.range(1) != 0 ? "on-screen menu" : "menu bar");
}

}  // namespace

BENCHMARK(FirstIsoareaPromptAfterOpen)
    ->ArgsProduct({{20, 4000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The program's settings go to a folder of this run, not the user's.
    const fs::path config = WorkFolder() / "config";
    fs::create_directories(config);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    QApplication app(argc, argv);
    resources::InstallPostQuorlStrings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(WorkFolder(), ignored);
    return 0;
}
