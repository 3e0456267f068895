/*
 * Starts the program, keeps its events moving and ends it. InitInstance builds the frame and the
 * document layer and hands the drawing kit, the plot layer and the menus their callbacks; the
 * first Run then starts the kit's program, whose hook is RunMenuLoop. That loop has no exit of its
 * own: window events are handled in PumpMessage, which the kit reaches through its hooks, and a
 * requested end is noticed there and carried out by ExitInstance. The free functions find the
 * application through one shared pointer, so they do nothing useful before it exists.
 */
#include "postprocessor/ui/PostVarnApp.h"

#include <QAbstractEventDispatcher>
#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QStringList>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/qt/Help.h"
#include "postprocessor/graphics/BusyCursor.h"
#include "postprocessor/graphics/Graf.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/graphics/VectorPlot.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/LegendPanel.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnView.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "postprocessor/ui/ViewerAboutDlg.h"
#include "postprocessor/ui/ViewerPanels.h"
#include "postprocessor/ui/ViewerSplashWnd.h"
#include "postprocessor/ui/WorkFolderDlg.h"
#include "vogl/Vogl.h"

namespace fs = std::filesystem;

namespace {

// Set by the constructor and cleared by the destructor; the free functions below test it for null
// before use.
CPostVarnApp* runningApp = nullptr;
constexpr unsigned kDocumentStrings = 128;
constexpr unsigned ID_OPTIONS_FOLDERS = 32801;

COLORREF SystemWindowColour() {
    const QColor c = QGuiApplication::palette().color(QPalette::Base);
    return RGB(c.red(), c.green(), c.blue());
}

}  // namespace

CPostVarnApp* PostApp() { return runningApp; }

CPostVarnApp::CPostVarnApp() {
    runningApp = this;
    // Held as a replaceable function: std::exit does not return, but a substitute may, and
    // ExitInstance then returns to its caller.
    endProgram = [](int code) { std::exit(code); };
    OnCommand(platform::ID_APP_ABOUT, &CPostVarnApp::OnAppAbout);
    OnCommand(ID_OPTIONS_FOLDERS, &CPostVarnApp::OnOptionsFolders);
    OnCommand(platform::ID_FILE_OPEN, &CPostVarnApp::OnFileOpen);
    // One command per recent-file place, with consecutive ids. With three files in the list,
    // places 0 to 2 are enabled and the rest are off; before InitInstance there is no layer, so
    // all are off.
    for (int k = 0; k < platform::SingleDocument::kRecentFiles; ++k) {
        const unsigned id = platform::ID_FILE_MRU_FILE1 + static_cast<unsigned>(k);
        OnCommand(id, [this, k] { OnOpenRecentFile(k); });
        OnUpdateCommand(id, [this, k](platform::CmdUI& ui) {
            ui.Enable(m_layer && k < static_cast<int>(m_layer->RecentFiles().size()));
        });
    }
}

CPostVarnApp::~CPostVarnApp() {
    // The frame holds a pointer to m_document, so it goes here, before the members are destroyed.
    delete m_frame;
    if (runningApp == this)
        runningApp = nullptr;
}

CPostVarnView* CPostVarnApp::View() const { return m_frame ? m_frame->View() : nullptr; }

void CPostVarnApp::LoadSettings() {
    Load(platform::Settings(), SystemWindowColour());
    if (m_strPathExamples.empty())
        m_strPathExamples = DefaultExamplesPath();
}

void CPostVarnApp::SaveSettings() { Save(platform::Settings()); }

// Changes the current folder of the whole process, so relative paths used later start from it.
// With an empty path or a folder that cannot be entered, the current folder stays and nothing is
// thrown.
void CPostVarnApp::EnterExamplesFolder() {
    std::error_code error;
    if (!m_strPathExamples.empty())
        fs::current_path(m_strPathExamples, error);
}

bool CPostVarnApp::InitInstance(const std::vector<std::string>& arguments) {
    platform::SetHelpProgram(platform::HelpProgram::PostQuorl);
    platform::InstallHelpKeys();
    LoadSettings();
    // The file named on the command line is relative to the folder the program was started in, which
    // the examples folder replaces just below.
    if (!arguments.empty() && !arguments.front().empty()) {
        std::error_code error;
        // Started in /data with ../m/a.x, this keeps /m/a.x; if no absolute path can be formed,
        // the argument is kept as given.
        const fs::path absolute = fs::absolute(arguments.front(), error);
        m_szStartFile = error ? arguments.front() : absolute.lexically_normal().string();
    }
    EnterExamplesFolder();
    MswinSetBackground(m_crBackground);
    CViewerSplashWnd::EnableSplashScreen(showSplash);
    m_frame = new CMainFrame(&m_document);
    // The layer is given the frame, so the frame is made first; the callbacks set below use
    // m_frame unchecked and rely on it as well.
    m_layer = std::make_unique<platform::SingleDocument>(m_document, DocumentTexts(), m_frame);
    m_layer->SetTitleListener([this] { m_frame->SetDocumentTitle(m_document.GetPathName()); });
    m_layer->LoadRecentFiles();
    m_frame->UpdateRecentFiles(m_layer->RecentFiles());
    SetButtonBarHooks({[this](int i, const std::string& text) { m_frame->ShowButtonBarItem(i, text); },
                       [this](int i) { m_frame->HideButtonBarItem(i); }});
    InstallPlotLayerHooks();
    // Prompt, dialog and answer are three separate steps. The dialog's result is not looked at, so
    // a cancelled question also returns the answer the frame has kept.
    SetValueInputFunction([](const std::string& prompt) {
        std::string answer;
        SetInputPrompt(prompt);
        AskInputValue();
        GetInputValue(answer);
        return answer;
    });
    SetScreenMenuCommands({[] { OnScreenOpen(); }, [] { ShowAboutBox(); }, [] { CloseMainWindow(); }});
    m_frame->show();
    CViewerSplashWnd::ShowSplashScreen(m_frame);
    m_frame->View()->OnInitialUpdate(false);
    MswinHooks hooks;
    hooks.pumpStep = [] { return MswinPumpStepOfApp(); };
    hooks.pumpPending = [this] { return PumpPending(); };
    hooks.runProgram = [](const std::string&) { RunMenuLoop(); };
    MswinSetHooks(hooks);
    MswinRegister();
    VoglSetErrorHook([](const char* text) { MswinError(text); });
    return true;
}

int CPostVarnApp::Run() {
    if (!m_bGraphicsStarted) {
        // Set before the start, because the menu loop opens the start file from inside that call:
        // with the flag still 0, OpenDocumentFile would only store the path again.
        m_bGraphicsStarted = 1;
        StartGraphicsProgram();
        return 0;
    }
    PumpMessage();
    return 0;
}

void CPostVarnApp::StartGraphicsProgram() {
    if (!m_frame || !View())
        return;
    MswinSetWindow(View());
    MswinRunProgram("");
}

void CPostVarnApp::CheckQuit() {
    if (m_quitRequested)
        ExitInstance();
}

// The quit check follows the event handling, so a close handled in this pass ends the program in
// the same pass. False is returned only when endProgram came back.
bool CPostVarnApp::PumpMessage() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    CheckQuit();
    return !m_quitRequested;
}

int CPostVarnApp::PumpPending() {
    // What is already pending (a posted close, a queued command) runs before any wait.
    PumpMessage();
    // Waits for the next event; the wake timer keeps polling loops (a zoom pick) live.
    if (waitForEvents) {
        waitForEvents();
    } else {
        // Waiting for more events would block while none arrive; the timer supplies one after
        // kWakeMs at the latest.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(kWakeMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // Handles what ended the wait and checks for a requested end once more.
    PumpMessage();
    return 0;
}

int CPostVarnApp::ExitInstance() {
    // Every pump pass calls here once an end is requested, so a pass run during the steps below
    // must not start them again.
    if (m_exiting)
        return 0;
    m_exiting = true;
    SaveSettings();
    if (m_layer)
        m_layer->SaveRecentFiles();
    FreeModelRecord();
    MswinRelease();
    if (m_bGraphicsStarted)
        gexit();
    endProgram(0);
    return 0;
}

void CPostVarnApp::OpenDocumentFile(const std::string& path) {
    // Until the graphics run, the path is only kept; RunMenuLoop hands it back once the menus
    // stand.
    if (!m_bGraphicsStarted) {
        m_szStartFile = path;
        return;
    }
    if (path.empty() || !m_layer)
        return;
    const bool read = m_layer->OpenDocumentFile(path);
    // The menu is refreshed whether or not the file was read; only the view's update depends on
    // success.
    m_frame->UpdateRecentFiles(m_layer->RecentFiles());
    if (read)
        m_frame->View()->OnInitialUpdate(true);
}

void CPostVarnApp::InstallPlotLayerHooks() {
    PlotLayerHooks hooks;
    hooks.statusText = [this](const std::string& text) { m_frame->SetStatusText(text); };
    hooks.deformationItems = [](bool deformed, bool overlay) { SetDeformationItems(deformed, overlay); };
    hooks.clearMaterials = [this] { m_frame->MaterialsPanel().Clear(); };
    hooks.setSwatchColour = [this](int index) {
        // The mask keeps the index within 0 to 255: 256 becomes 0 and -1 becomes 255.
        const COLORREF c = MswinGetColorTable()[static_cast<std::size_t>(index & 0xFF)];
        m_frame->MaterialsPanel().SetSwatchColour(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    };
    hooks.drawSwatch = [this](float x1, float y1, float x2, float y2) {
        m_frame->MaterialsPanel().DrawSwatch(x1, y1, x2, y2);
    };
    hooks.drawMaterialText = [this](float x, float y, const std::string& text) {
        m_frame->MaterialsPanel().DrawText(x, y, text);
    };
    hooks.setMaterialsWanted = [this](int on) { m_frame->SetMaterialsWanted(on); };
    hooks.chooseFromMenu = [](ScreenMenu& menu) {
        menu.Show();
        return menu.Choose();
    };
    hooks.repaintInfo = [this] {
        if (m_frame->InfoPanel().isVisible())
            m_frame->InfoPanel().update();
    };
    hooks.legendSetColour = LegendSetColour;
    hooks.legendFillBand = LegendFillBand;
    hooks.legendLine = LegendLine;
    hooks.legendLabel = LegendLabel;
    hooks.legendClearBands = LegendClearBands;
    hooks.legendClearLabels = LegendClearLabels;
    hooks.legendInvalidate = LegendInvalidate;
    hooks.legendSetTitle = LegendSetTitle;
    hooks.showLegendPanel = ShowLegendPanel;
    hooks.markLegendActive = MarkLegendActive;
    SetPlotLayerHooks(std::move(hooks));
    VectorPlotHooks vectors;
    vectors.chooseColouring = ChooseVectorColouring;
    SetVectorPlotHooks(std::move(vectors));
    theModelHooks.modelInfoShown = [] {
        ShowModelInfo();
        SetMenuItem(12, 3, platform::LoadString(20093), ToggleModelInfo);
    };
}

void CPostVarnApp::OnFileOpen() {
    if (!m_layer)
        return;
    // The layer's open runs the document's open directly; the drawing follows here.
    const bool read = m_layer->FileOpen();
    m_frame->UpdateRecentFiles(m_layer->RecentFiles());
    if (read && m_bGraphicsStarted)
        m_frame->View()->OnInitialUpdate(true);
}

void CPostVarnApp::OnOpenRecentFile(int index) {
    if (!m_layer || index < 0 || index >= static_cast<int>(m_layer->RecentFiles().size()))
        return;
    // Copied first, so that a change to the list while the file is opened cannot alter the path.
    const std::string path = m_layer->RecentFiles()[static_cast<size_t>(index)];
    OpenDocumentFile(path);
}

void CPostVarnApp::OnOptionsFolders() {
    CWorkFolderDlg dialog(m_frame);
    dialog.m_strPath = m_strPathExamples;
    // A folder that does not exist is dropped even after OK, and the old choice stays.
    if (dialog.DoModal() == platform::IDOK && FolderExists(dialog.m_strPath)) {
        m_strPathExamples = dialog.m_strPath;
        EnterExamplesFolder();
        // Kept at once, so a later fatal end (which saves nothing) does not lose the choice.
        SaveSettings();
    }
}

void CPostVarnApp::OnAppAbout() {
    CViewerAboutDlg dialog(m_frame);
    dialog.DoModal();
}

platform::DocumentTexts CPostVarnApp::DocumentTexts() const {
    // String 128's fields: window title, document name, new-file name, filter name, extension, ...
    const QStringList fields =
        QString::fromStdString(platform::LoadString(kDocumentStrings)).split(QLatin1Char('\n'));
    platform::DocumentTexts texts;
    // A field missing from the string comes out empty. "A\nB\nC\nF\nXYZ" gives title A, filter F
    // and extension xyz.
    texts.programTitle = fields.value(0).toStdString();
    texts.filter = fields.value(3).toStdString();
    texts.extension = fields.value(4).toLower().toStdString();
    return texts;
}

bool SetInputPrompt(const std::string& prompt) {
    CPostVarnApp* app = PostApp();
    return app && app->MainFrame() && app->MainFrame()->SetValuePrompt(prompt);
}

bool AskInputValue() {
    CPostVarnApp* app = PostApp();
    return app && app->MainFrame() && app->MainFrame()->AskValue();
}

int GetInputValue(std::string& answer) {
    answer.clear();
    CPostVarnApp* app = PostApp();
    return app && app->MainFrame() ? app->MainFrame()->GetValueAnswer(answer) : 0;
}

void ShowAboutBox() {
    if (CPostVarnApp* app = PostApp())
        app->OnAppAbout();
}

void CloseMainWindow() {
    // Queued rather than called, so the menu code that asked returns first and the close runs in a
    // later event pass.
    if (CPostVarnApp* app = PostApp())
        if (CMainFrame* frame = app->MainFrame())
            QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
}

int MswinPumpStepOfApp() {
    if (CPostVarnApp* app = PostApp())
        app->PumpMessage();
    return 0;
}

void RunMenuLoop() {
    CPostVarnApp* app = PostApp();
    InitGraphics();
    BeginBusyCursor();
    ScreenMenu* top = BuildScreenMenus();
    top->Show();
    EndBusyCursor();
    // With no file named on the command line the path is empty and nothing is opened.
    if (app)
        app->OpenDocumentFile(app->m_szStartFile);
    // Left only by the program's end, which happens inside these calls when an event pass finds it
    // requested.
    for (;;) {
        top->Show();
        top->Navigate();
    }
}

std::string DefaultExamplesPath() {
    std::string folder;
    if (ReadExamplesKey(folder) && FolderExists(folder))
        return folder;
    return {};
}

// A folder that cannot be examined counts as missing; the error code keeps the test from throwing.
bool FolderExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// Tests by opening for reading, so a file without read permission counts as missing too.
bool FileExists(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return file.good();
}
