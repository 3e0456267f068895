#pragma once
// CPostVarnApp: PostQuorl's application. It keeps the viewer's settings, shows the main window, and on
// the first pass of Qt's event loop starts the drawing program (RunMenuLoop), which never returns:
// from then on window events are pumped from inside the drawing calls. The screen device's pump step
// (MswinPumpStep) dispatches what is pending without waiting; its key check (PumpPending) dispatches
// what is pending and otherwise waits for the next event, waking at least every kWakeMs so that
// polling loops stay live. A waiting menu costs no CPU to speak of.
//
// The quit: the main window's close (after the document's question) only requests it; the next pump
// of any nesting level then runs ExitInstance, which saves the settings, frees the model and the
// device, ends the kit and ends the program with code 0 through the end hook (std::exit unless a test
// injects its own). An error of the drawing kit is shown in a box (ShowGraphicsError) and the program
// goes on: no input ends it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawTypes.h"
#include "platform/qt/Commands.h"
#include "postprocessor/model/PostQuorlSettings.h"
#include "postprocessor/ui/PostVarnDoc.h"

class CMainFrame;
class CPostVarnView;

constexpr int kWakeMs = 30;

// The settings are the application's own members (CPostQuorlSettings), as the windows read them.
class CPostVarnApp : public platform::CommandTarget, public CPostQuorlSettings {
public:
    CPostVarnApp();
    ~CPostVarnApp();
    CPostVarnApp(const CPostVarnApp&) = delete;
    CPostVarnApp& operator=(const CPostVarnApp&) = delete;

    // Settings, the examples folder, the main window shown with an empty document. `arguments` are the
    // command-line arguments after the program name; the first names the file to open once the graphics
    // have started. False when the main window could not be made.
    bool InitInstance(const std::vector<std::string>& arguments);
    // The first call starts the drawing program and does not return; later calls are pump steps.
    int Run();
    // Dispatches what is pending; false when the quit was requested.
    bool PumpMessage();
    // The key check's pump: pending events, or a wait for the next one. 0 (or never returns on a quit).
    int PumpPending();
    // Saves the settings, frees model and device, ends the kit, ends the program with code 0.
    int ExitInstance();
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    // Before the graphics start only keeps the path; afterwards reads and draws it (the document's
    // open through the single-document layer: title and recent files).
    void OpenDocumentFile(const std::string& path);
    void EnterExamplesFolder();
    void OnOptionsFolders();
    // The framework's open command: the open dialog with the mesh-file filter, then the open.
    void OnFileOpen();
    void OnOpenRecentFile(int index);
    // The about box, modal.
    void OnAppAbout();

    void LoadSettings();
    void SaveSettings();

    CMainFrame* MainFrame() const { return m_frame; }
    CPostVarnView* View() const;
    platform::SingleDocument* DocumentLayer() const { return m_layer.get(); }

    // Test seams: how the program ends (never returns in the program), and how PumpPending waits.
    std::function<void(int code)> endProgram;
    std::function<void()> waitForEvents;
    // Whether InitInstance shows the splash (the command line's show-splash flag; tests clear it).
    bool showSplash = true;

    int m_bGraphicsStarted = 0;
    std::string m_szStartFile;

private:
    platform::DocumentTexts DocumentTexts() const;
    void InstallPlotLayerHooks();
    void StartGraphicsProgram();
    void CheckQuit();

    CPostVarnDoc m_document;
    std::unique_ptr<platform::SingleDocument> m_layer;
    CMainFrame* m_frame = nullptr;
    bool m_quitRequested = false;
    bool m_exiting = false;
};

// The running application (null outside its lifetime).
CPostVarnApp* PostApp();

// The value input of the on-screen questions, through the main frame: the prompt (true when not
// empty), the dialog (true after OK), the answer (its length; empty after Cancel).
bool SetInputPrompt(const std::string& prompt);
bool AskInputValue();
int GetInputValue(std::string& answer);

// The on-screen "Acerca de..": the application's about command.
void ShowAboutBox();
// The on-screen "Salir": a close of the main window, queued so that the menu's loop unwinds first.
void CloseMainWindow();

// The drawing program: graphics, menus, the start file, then menu 0 for ever.
void RunMenuLoop();
int MswinPumpStepOfApp();
// The installer's examples folder (ReadExamplesKey) when that folder exists, else empty.
std::string DefaultExamplesPath();
bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);
