#pragma once
// The whole drawing program run inside a test: the application starts as the program does, its
// waits take the next step of a script instead of waiting for the user (clicks on the real button
// bar, keys on the view, answers to message boxes), and the program's end returns to the test with
// its exit code.
#include <unistd.h>

#include <QGuiApplication>
#include <QToolButton>
#include <deque>
#include <filesystem>
#include <functional>

#include "platform/testing/GuiTest.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/PostVarnView.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "resources/strings/PostQuorlStrings.h"
#include "vogl/Vogl.h"

namespace posttest {

namespace fs = std::filesystem;

inline const std::vector<std::string> kTopMenuLabels = {"Abrir", "Postproceso", "Acerca de..", "Salir"};
// The postprocess menu's (menu 1's) labels.
inline const std::vector<std::string> kMenu1 = {
    "Geometría", "Zoom",     "Escala original", "Escala anterior", "Etiquetas", "Mostrar vectores",
    "Isolíneas", "Isoáreas", "Estado de carga", "Postscript",      "Opciones",  "Atrás"};

struct ProgramEnded {
    int code;
};
inline constexpr int kScriptRanOut = -99;

class PostQuorlRun : public guitest::GuiTest {
protected:
    PostQuorlRun() : startFolder(fs::current_path()) {
        resources::InstallPostQuorlStrings();
        tempFolder = fs::temp_directory_path() / ("postquorl-run-" + std::to_string(::getpid()));
        fs::create_directories(tempFolder);
    }
    ~PostQuorlRun() override {
        Stop();
        fs::current_path(startFolder);
        std::error_code error;
        fs::remove_all(tempFolder, error);
    }

    // Ends the run (the application gone) and leaves the viewer as the next start finds it.
    void Stop() {
        app.reset();
        ResetViewerForTests();
    }

    void Start(const std::vector<std::string>& arguments) {
        app = std::make_unique<CPostVarnApp>();
        app->endProgram = [](int code) { throw ProgramEnded{code}; };
        app->waitForEvents = [this] { NextStep(); };
        app->showSplash = false;
        ASSERT_TRUE(app->InitInstance(arguments));
    }
    // Runs the drawing program until it ends; its exit code.
    int Run() {
        try {
            app->Run();
        } catch (const ProgramEnded& end) {
            return end.code;
        }
        return -1;
    }
    void NextStep() {
        if (script.empty()) {
            ADD_FAILURE() << "script ran out; button bar: " << ::testing::PrintToString(Labels());
            throw ProgramEnded{kScriptRanOut};
        }
        auto step = std::move(script.front());
        script.pop_front();
        step();
    }
    // Script steps.
    void Then(std::function<void()> step) { script.push_back(std::move(step)); }
    // The device's pointer buttons are polled after the key check's wait, so a press reaches the
    // menu in the pass after the one that made it: each input step is followed by one empty pass.
    void Click(int button) {
        Then([this, button] { Frame().ButtonBarButton(button)->click(); });
        Wait();
    }
    void Escape() {
        Then([] { MswinKeyChar(27); });
        Then([] { MswinKeyUp(27); });
    }
    // Ends the program as the user does: the frame closes and the leaving question is answered Yes.
    void Quit() {
        boxes.Answer(platform::IDYES);
        Then([this] { Frame().close(); });
    }
    void AwaitLabels(const std::vector<std::string>& labels) {
        Await([this, labels] { return Labels() == labels; });
        Then([this, labels] { EXPECT_EQ(Labels(), labels); });
    }
    // Waits (at most 100 passes) until the drawing program waits in its top menu.
    void AwaitTopMenu() {
        Await([this] { return Labels() == kTopMenuLabels; });
    }
    void Await(std::function<bool()> ready, int passes = 100) { Then(AwaitStep(std::move(ready), passes)); }
    // From the postprocess menu: its first entry, "Geometría", and the wait for its own menu.
    void EnterGeometryMenu() {
        Click(0);
        AwaitLabels({"Malla", "Material", "Contorno", "Puntos de Gauss", "Deformada", "Mostrar", "Atrás"});
    }
    // The drawing background the next start reads from the settings.
    void StoreBackground(int red, int green, int blue) {
        settings.SetInt("ColorWindow\\Red", red);
        settings.SetInt("ColorWindow\\Green", green);
        settings.SetInt("ColorWindow\\Blue", blue);
    }
    std::function<void()> AwaitStep(std::function<bool()> ready, int passes) {
        return [this, ready, passes] {
            if (!ready() && passes > 0)
                script.push_front(AwaitStep(ready, passes - 1));
        };
    }
    void Wait(int passes = 1) {
        for (int i = 0; i < passes; ++i) Then([] {});
    }
    CMainFrame& Frame() { return *app->MainFrame(); }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (int i = 0; i < kButtonBarButtons; ++i)
            if (Frame().IsButtonBarItemShown(i))
                labels.push_back(Frame().GetButtonBarItemText(i));
        return labels;
    }
    static std::string Placa() { return std::string(QUORL_CORE_TEST_DATA) + "/placa.dat"; }

    fs::path startFolder, tempFolder;
    std::unique_ptr<CPostVarnApp> app;
    std::deque<std::function<void()>> script;
};

}  // namespace posttest
