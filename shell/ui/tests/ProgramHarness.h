#pragma once
// The harness that runs the whole of Quorl offscreen: the settings in memory, every message box
// scripted, the process starts recorded, the file, font and colour choosers answered by the test,
// and every wait of the program read through a manual clock, so that a test walks the program
// without waiting. The machine is a temporary folder: classes.ini (the installer's examples folder),
// mxp.ini (when a test installs MXP) and copies of the examples, where runs may write their files.
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/qt/ClassesRoot.h"
#include "platform/testing/GuiTest.h"
#include "shell/model/TamberlexDoc.h"
#include "shell/model/TeachingDialogs.h"
#include "shell/testing/StandInDialogs.h"
#include "shell/ui/ColorView.h"
#include "shell/ui/FirstRun.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProcessServices.h"
#include "shell/ui/QuorlApp.h"
#include "shell/ui/SplashWnd.h"

namespace programtest {

namespace fs = std::filesystem;

// Records every program start and answers the program and save-file choosers.
class RecordingProcesses : public CProcessServices {
public:
    RecordingProcesses() { SetProcessServices(this); }
    ~RecordingProcesses() override { SetProcessServices(nullptr); }

    CStartResult Start(const CProgramStart& request) override {
        starts.push_back(request);
        return result;
    }
    bool ChooseProgram(QWidget*, const std::string&, std::string& path) override {
        path = chosenProgram;
        return !chosenProgram.empty();
    }
    bool ChooseSaveFile(QWidget*, const std::string&, const std::string&, const std::string&,
                        std::string& path) override {
        path = chosenSaveFile;
        return !chosenSaveFile.empty();
    }

    std::vector<CProgramStart> starts;
    CStartResult result{true, 0};
    std::string chosenProgram;
    std::string chosenSaveFile;
};

// The application with its common dialogs answered by the test.
class TestApp : public CQuorlApp {
public:
    bool ChooseProjectFile(std::string& path) override {
        path = projectFile;
        return !projectFile.empty();
    }
    bool ChooseFontAndColour(FontDescription& font, COLORREF& colour) override {
        if (realCommonDialogs)
            return CQuorlApp::ChooseFontAndColour(font, colour);
        if (!fontChosen)
            return false;
        font = chosenFont;
        colour = chosenColour;
        return true;
    }
    void ChoosePrinter() override { ++printerSetups; }
    bool ChooseColour(QWidget*, COLORREF, COLORREF& chosen) override {
        chosen = chosenColour;
        return fontChosen;
    }

    std::string projectFile;
    // The program's own font and colour dialogs, for a test that answers them itself.
    bool realCommonDialogs = false;
    bool fontChosen = false;
    FontDescription chosenFont;
    COLORREF chosenColour = RGB(0, 0, 0);
    int printerSetups = 0;
};

class ProgramTest : public guitest::GuiTest {
protected:
    ProgramTest() : previousFolder_(QDir::currentPath()) {
        root = fs::path(dir.path().toStdString());
        fs::create_directories(root / "examples");
        fs::create_directories(root / "etc");
        WriteFile(root / "classes.ini",
                  "[Quorl.Project.File]\nPathExamples=" + (root / "examples").string() + "\n");
        SetClassesRootFolder(root.string());
        SetSystemFolder((root / "etc").string());
    }
    ~ProgramTest() override {
        Quit();
        SetStandInScript({});
        SetClassesRootFolder(std::string());
        SetSystemFolder(std::string());
        CSplashWnd::EnableSplash(false);
        QDir::setCurrent(previousFolder_);
    }

    static void WriteFile(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // A copy of an example in the machine's examples folder (runs write beside it).
    std::string Example(const std::string& name) {
        const fs::path to = root / "examples" / name;
        if (!fs::exists(to))
            fs::copy_file(fs::path(QUORL_EXAMPLES) / name, to);
        return to.string();
    }

    // An installation that has run before: settings stored, no first run, no welcome dialog.
    void Configured(int resolucio) {
        {
            CProgramConfig defaults;  // saves the defaults when it goes
        }
        settings.SetString("Version", "2.00.0");
        settings.SetInt("Background", static_cast<int>(RGB(255, 255, 255)));
        settings.SetInt("Resolucio", resolucio);
        settings.SetInt("FlagOpenSession", 1);
        settings.SetInt("DrawNosElem", 1);
        settings.SetInt("DrawNosNodes", 1);
        settings.SetInt("DrawShowNodes", 1);
        settings.SetString("PathExamples", (root / "examples").string());
    }

    // Starts the program with an optional project file; the splash window is up afterwards.
    bool Start(const std::string& file = {}) {
        app = std::make_unique<TestApp>();
        QStringList arguments;
        if (!file.empty())
            arguments << QString::fromStdString(file);
        const bool started = app->InitInstance(arguments);
        guitest::Settle();
        return started;
    }
    // Closes the splash by a click (which the splash swallows) and lets the start of work run.
    void ClickSplash() {
        if (CSplashWnd* splash = CSplashWnd::GetActiveSplash())
            QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(10, 10));
        guitest::Settle();
    }
    // Starts a configured installation on file and gets past the splash.
    bool StartWorking(const std::string& file, int resolucio = 0) {
        Configured(resolucio);
        const bool started = Start(file);
        ClickSplash();
        return started;
    }

    CMainFrame& Frame() { return *app->GetMainFrame(); }
    CTamberlexDoc& Doc() { return *app->GetActiveDocument(); }
    CColorView& Mesh() { return *Frame().ColorView(); }
    // Runs the idle update of the commands and returns the state of one.
    platform::CmdUI State(unsigned id) { return Frame().Router().Update(id); }
    bool Enabled(unsigned id) { return State(id).m_bEnabled; }

    // Ends the program without questions.
    void Quit() {
        if (!app)
            return;
        // An untitled document closes without the example's question.
        if (app->GetActiveDocument())
            app->GetActiveDocument()->SetPathName({});
        if (app->GetMainFrame())
            app->GetMainFrame()->close();
        app->ExitInstance();
        app.reset();
        guitest::Settle();
    }

    platform::ManualClock clock;
    RecordingProcesses processes;
    QTemporaryDir dir;
    fs::path root;
    std::unique_ptr<TestApp> app;

private:
    QString previousFolder_;
};

}  // namespace programtest
