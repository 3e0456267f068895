// PostQuorl's first iso-area prompt on a transient result: the program runs in this process as it
// runs for the user (settings in a temporary folder, no splash), opens the mesh file given on its
// command line with its results, and once it waits in its top menu the user clicks "Isoáreas": in
// the menu bar (<steps>/0) or on the button bar in "Postproceso" (<steps>/1). Timed is the click
// until the prompt appears (manual time): with no step chosen yet, the message that asks for one,
// then, from the menu bar, the result dialog. Counter open_ms: the program's start until its top
// menu waits with the results read. The result is the bundled transient example
// (qu4_transitorio.tkq: 12 points, 5 elements) run by the batch solver for 20 and for 4,000 time
// steps (14.8 kB and 2.96 MB of results), written once per run; each iteration is a run of its own.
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

#include "bench/TransientFiles.h"
#include "platform/MessageBox.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "resources/strings/PostQuorlStrings.h"
#include "vogl/Vogl.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// One run of the program on the mesh: the seconds from the click until the prompt, and from the
// program's start until its top menu waits with the results read (negative when it did not get
// there). The click is the menu bar's "Isoáreas", or the on-screen one (its button in menu
// "Postproceso", after a click on that).
struct RunTimes {
    double prompt = -1.0;
    double open = -1.0;
};

RunTimes FirstIsoareaPrompt(const std::string& mesh, bool onScreen) {
    PromptWatch watch;
    auto app = std::make_unique<CPostVarnApp>();
    app->endProgram = [](int) { throw ProgramEnded{}; };
    app->showSplash = false;
    const Clock::time_point started = Clock::now();
    Clock::time_point opened{}, clicked{};
    enum class Stage { Opening, InPostprocess, Clicked } stage = Stage::Opening;
    int passes = 0;
    int menuPasses = 0;
    app->waitForEvents = [&] {
        CMainFrame* frame = app->MainFrame();
        // Leaves without saving the settings of the run.
        if (++passes > 5000 || watch.shown)
            throw ProgramEnded{};
        if (!frame || !theModel || !theModel->resultsLoaded || !frame->IsButtonBarItemShown(0))
            return;
        switch (stage) {
            case Stage::Opening:
                opened = Clock::now();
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
                frame->Commands().UpdateAll();
                clicked = Clock::now();
                stage = Stage::Clicked;
                frame->Commands().Execute(32781);
                return;
            case Stage::InPostprocess:
                if (frame->GetButtonBarItemText(7) != "Isoáreas" || ++menuPasses < 2)
                    return;
                clicked = Clock::now();
                stage = Stage::Clicked;
                frame->ButtonBarButton(7)->click();
                return;
            case Stage::Clicked:
                return;
        }
    };
    RunTimes times;
    if (app->InitInstance({mesh})) {
        try {
            app->Run();
        } catch (const ProgramEnded&) {
        }
        if (watch.shown) {
            times.prompt = std::chrono::duration<double>(*watch.shown - clicked).count();
            times.open = std::chrono::duration<double>(opened - started).count();
        }
    }
    app.reset();
    ResetViewerForTests();
    return times;
}

void FirstIsoareaPromptAfterOpen(benchmark::State& state) {
    const std::string mesh = benchfiles::TransientMesh(static_cast<int>(state.range(0)));
    if (mesh.empty()) {
        state.SkipWithError("the solver did not write the results");
        return;
    }
    double open = 0.0;
    for (auto _ : state) {
        const RunTimes times = FirstIsoareaPrompt(mesh, state.range(1) != 0);
        if (times.prompt < 0) {
            state.SkipWithError("no prompt");
            break;
        }
        state.SetIterationTime(times.prompt);
        open += times.open;
    }
    state.counters["open_ms"] = state.iterations() > 0 ? 1e3 * open / double(state.iterations()) : 0.0;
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
    const fs::path config = benchfiles::TransientFolder() / "config";
    fs::create_directories(config);
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    QApplication app(argc, argv);
    resources::InstallPostQuorlStrings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(benchfiles::TransientFolder(), ignored);
    return 0;
}
