/*
 * Carries the application from start-up to exit around one document and one main frame.
 * InitInstance builds both, opens the file argument if there is one and asks for the start of
 * work, unless a splash window will ask when it closes. That request passes through the event loop
 * and waits while OpenDocumentFile is running, since the boxes of an open run event loops of their
 * own. The commands read and change the shared Config, then redraw the views or change the current
 * folder to match.
 */
#include "shell/ui/QuorlApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/Help.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/TemplateDialog.h"
#include "shell/model/TamberlexDoc.h"
#include "shell/ui/AboutDlg.h"
#include "shell/ui/ColorView.h"
#include "shell/ui/FirstRun.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/PostProcess.h"
#include "shell/ui/ProcessServices.h"
#include "shell/ui/SplashWnd.h"
#include "shell/ui/UserDlg.h"
#include "shell/ui/WelcomeDlg.h"

namespace {

constexpr unsigned kMxpPreFailed = 103;
constexpr unsigned kPreprocessorName = 178;  // "TKQuorl PreProceso"
constexpr unsigned kFileFilter = 834;        // the project files' filter of the open dialog
constexpr int kRecentCount = platform::RecentFileList::kSize;

}  // namespace

// What the splash window and the first run reach of the application (its name Config() would clash
// with the member Config).
class CQuorlApp::StartupBridge : public CStartupHost {
public:
    explicit StartupBridge(CQuorlApp& app) : m_app(app) { SetStartupHost(this); }
    ~StartupBridge() override {
        // Clears the registration only while it is still this object's, so a host set later by
        // someone else stays in place.
        if (StartupHost() == this)
            SetStartupHost(nullptr);
    }
    QWidget* MainWindow() override;
    CProgramConfig& Config() override { return m_app.Config; }
    void OnSplashClosed() override { m_app.RequestStartSession(); }

private:
    CQuorlApp& m_app;
};

QWidget* CQuorlApp::StartupBridge::MainWindow() {
    // Null while the settings load at start-up: no question before the frame exists.
    CMainFrame* frame = m_app.GetMainFrame();
    return frame && frame->IsCreated() ? frame : nullptr;
}

CQuorlApp::CQuorlApp() : m_pStartup(std::make_unique<StartupBridge>(*this)) { RegisterCommands(); }

CQuorlApp::~CQuorlApp() {
    // The frame was built on the document, so it goes first. While it and the document are
    // destroyed the bridge still answers, with a null main window. Config is a member and outlives
    // all three.
    m_pMainFrame.reset();
    m_pDocument.reset();
    m_pStartup.reset();
}

// --- Start-up ------------------------------------------------------------------------------------------

bool CQuorlApp::InitInstance(const QStringList& arguments) {
    // The title must be set first: the application name below is read back from it.
    platform::SetApplicationTitle(platform::LoadString(57344));
    // The program's name is its title, as the original's was: the teaching dialogs give it to
    // their tips as the caption. (The settings name their key themselves.)
    QCoreApplication::setApplicationName(QString::fromStdString(platform::ApplicationTitle()));
    platform::SetHelpProgram(platform::HelpProgram::Quorl);
    platform::InstallHelpKeys();
    platform::TemplateDialog::SetHelpHandler([](unsigned context) { platform::ShowHelpContext(context); });
    m_recentFiles.Load(platform::Settings());
    // Comes before the document is built, which is handed Config.
    Config.Exchange(1);

    m_pDocument = std::make_unique<CTamberlexDoc>(*this, Config);
    CSplashWnd::EnableSplash(true);
    m_pMainFrame = std::make_unique<CMainFrame>(*this, *m_pDocument);
    if (!m_pMainFrame->Create())
        return false;
    m_pDocument->OnNewDocument();
    m_pMainFrame->show();
    m_pMainFrame->FinishLayout();
    if (!arguments.isEmpty() && !arguments.front().isEmpty()) {
        // The path is made absolute now because EnterExamplesFolder changes the current folder
        // later. Started in /home/a with "p.dat", the program opens and lists /home/a/p.dat, which
        // stays valid after the change.
        if (!OpenDocumentFile(QFileInfo(arguments.front()).absoluteFilePath().toStdString())) {
            // The program ends: its window goes, and with it a start of work that fell due.
            m_pMainFrame.reset();
            return false;
        }
    }
    // Without a splash window (none, or no picture for it) the work starts all the same.
    if (!CSplashWnd::GetActiveSplash())
        RequestStartSession();
    m_pMainFrame->repaint();
    return true;
}

int CQuorlApp::ExitInstance() {
    m_recentFiles.Save(platform::Settings());
    return 0;
}

// The settings are saved even when the document then refuses to close. Without a document the
// answer is true.
bool CQuorlApp::SaveAllModified() {
    Config.Save();
    return !m_pDocument || m_pDocument->SaveModified();
}

CTamberlexDoc* CQuorlApp::OpenDocumentFile(const std::string& path) {
    // Drops the text of an earlier refusal, so that the box below can only show what this open has
    // left.
    PendingMessage.Empty();
    if (!m_pDocument)
        return nullptr;
    // The start of work that falls due meanwhile (the splash closed by a click on a box of this
    // open) comes after it: never a welcome over a question that the student has not seen.
    ++m_nOpening;
    // Its destructor runs on each return below, so the count falls on refusal as well as on
    // success. When opens are nested, the inner one brings the count from 2 to 1 and changes
    // nothing else; only the outermost reaches 0 and releases the held request.
    struct OpenEnd {
        CQuorlApp& app;
        ~OpenEnd() {
            if (--app.m_nOpening == 0 && app.m_bSessionHeld) {
                app.m_bSessionHeld = false;
                // Must be cleared before the new request, which would otherwise return at once as
                // already queued.
                app.m_bSessionQueued = false;
                app.RequestStartSession();
            }
        }
    } end{*this};
    // The framework's open of a single-document program: the open document may close first.
    if (!m_pDocument->GetPathName().empty() && !m_pDocument->SaveModified())
        return nullptr;
    if (!m_pDocument->OnOpenDocument(path)) {
        // A refusal without a text is silent here. The box comes up while the open still counts as
        // under way, so the start of work waits for its answer.
        if (!PendingMessage.IsEmpty())
            platform::ShowMessageBox(PendingMessage.Text(), platform::MB_OK);
        return nullptr;
    }
    // Reached only after a successful open, so refused files do not enter the list.
    AddToRecentFiles(path);
    return m_pDocument.get();
}

// The queued flag stays set after the timer has fired, which is what limits the start of work to
// one run. Only the end of an open that held the request back clears it. With ConfigReady other
// than 0 nothing is queued.
void CQuorlApp::RequestStartSession() {
    if (m_bSessionQueued || Config.ConfigReady != 0)
        return;
    m_bSessionQueued = true;
    // After the events pending now: never inside the window that closed the splash. Tied to the frame,
    // so that a start that ends before its loop (a refused file argument) leaves nothing behind.
    QTimer::singleShot(0, m_pMainFrame ? static_cast<QObject*>(m_pMainFrame.get()) : qApp, [this] {
        // Tested when the timer fires and not when the request is made: an open may have begun in
        // between, and a box it shows lets timers run. The request is then only marked, and
        // OpenEnd repeats it.
        if (m_nOpening > 0) {
            m_bSessionHeld = true;
            return;
        }
        if (m_pMainFrame)
            m_pMainFrame->OnStartSession();
    });
}

// True when work may begin: the welcome dialog was accepted, or was skipped because
// FlagOpenSession is not 0. If it is cancelled, its values are dropped, the current folder stays
// as it was and the views are not redrawn.
bool CQuorlApp::StartSession() {
    if (Config.ConfigReady != 0)
        return false;
    // Runs before the welcome dialog is filled, so that the dialog shows the user name as Config
    // holds it after the check.
    CheckFirstRun(Config);
    if (Config.FlagOpenSession == 0) {
        CWelcomeDlg welcome(m_pMainFrame.get());
        welcome.m_nResolMode = Config.Resolucio;
        welcome.m_bDontShow = Config.FlagOpenSession;
        welcome.m_strUserName = Config.UserName;
        if (welcome.DoModal() != platform::IDOK)
            return false;
        Config.Resolucio = welcome.m_nResolMode;
        Config.FlagOpenSession = welcome.m_bDontShow;
    }
    EnterExamplesFolder();
    // The flow of a problem opened meanwhile may now begin (its introduction waited for this).
    RedrawAllViews();
    return true;
}

bool CQuorlApp::RedrawAllViews() {
    if (m_pDocument)
        m_pDocument->UpdateAllViews();
    return true;
}

bool CQuorlApp::CheckDocumentsChanged() {
    if (m_pDocument)
        m_pDocument->CheckFileChanged();
    return true;
}

CTamberlexDoc* CQuorlApp::GetActiveDocument() const { return m_pDocument.get(); }

void CQuorlApp::EnterExamplesFolder() { EnterExamplesFolder(Config); }

// With no examples folder set, the current folder is left alone. It matters beyond this class:
// ChooseProjectFile opens there, and programs started without a working folder run in it.
void CQuorlApp::EnterExamplesFolder(const CProgramConfig& config) {
    if (config.PathExamples.IsEmpty())
        return;
    QDir::setCurrent(QString::fromStdString(config.PathExamples.Text()));
}

// --- Commands ------------------------------------------------------------------------------------------

void CQuorlApp::RegisterCommands() {
    OnCommand(ID_FILE_NEW_PRE, &CQuorlApp::OnFileNew);
    OnCommand(platform::ID_FILE_OPEN, &CQuorlApp::OnFileOpen);
    OnCommand(platform::ID_FILE_PRINT_SETUP, &CQuorlApp::OnFilePrintSetup);
    OnCommand(ID_OPTIONS_USER, &CQuorlApp::OnOptionsUser);
    OnCommand(ID_OPTIONS_NEW_SESSION, &CQuorlApp::OnOptionsNewSession);
    OnCommand(ID_OPTIONS_CONFIGURATION, &CQuorlApp::OnOptionsConfiguration);
    OnCommand(ID_OPTIONS_FONTS, &CQuorlApp::OnOptionsFonts);
    OnCommand(platform::ID_APP_ABOUT, &CQuorlApp::OnAppAbout);
    OnCommand(platform::ID_APP_EXIT, &CQuorlApp::OnAppExit);
    // The commands of the list have consecutive numbers, and k is captured by value so that each
    // handler keeps its own index. With two files in the list, entries 0 and 1 are enabled and the
    // rest are disabled.
    for (int k = 0; k < kRecentCount; ++k) {
        OnCommand(platform::ID_FILE_MRU_FILE1 + static_cast<unsigned>(k), [this, k] { OnOpenRecentFile(k); });
        OnUpdateCommand(
            platform::ID_FILE_MRU_FILE1 + static_cast<unsigned>(k),
            [this, k](platform::CmdUI& ui) { ui.Enable(static_cast<size_t>(k) < RecentFiles().size()); });
    }
    for (unsigned id : {platform::ID_HELP_INDEX, platform::ID_DEFAULT_HELP, platform::ID_HELP_USING,
                        platform::ID_HELP, platform::ID_CONTEXT_HELP})
        OnCommand(id, [id] { platform::RunHelpCommand(id); });
}

void CQuorlApp::OnFileNew() {
    if (Config.UsesMXP == 1) {
        const QString command =
            QString::fromStdString(Config.MxpPath.Text() + " " + Config.MxpCmdLine.Text());
        // Splits at blanks but keeps quoted text together: the path /opt/mxp with the command line
        // -x "a b" gives the program /opt/mxp and the arguments -x and a b.
        QStringList parts = QProcess::splitCommand(command);
        CProgramStart start;
        // With both settings empty the command is a single blank and yields no parts. The program
        // name then stays empty, Start answers ENOENT, and the failure box below appears.
        if (!parts.isEmpty()) {
            start.program = parts.takeFirst().toStdString();
            for (const QString& part : parts) start.arguments.push_back(part.toStdString());
        }
        if (!ProcessServices().Start(start).started)
            platform::ShowMessageBox(platform::LoadString(kMxpPreFailed),
                                     platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    // A stored path is kept and the search is made only without one. LaunchProgram gets the
    // address of the setting, so a program the student locates there is used the next time.
    if (Config.PreProceso.IsEmpty())
        Config.PreProceso = FindPreprocessor();
    LaunchProgram(&Config.PreProceso, CTaggedString(kPreprocessorName), true);
}

void CQuorlApp::OnFileOpen() {
    std::string path;
    if (ChooseProjectFile(path))
        OpenDocumentFile(path);
}

void CQuorlApp::OnFilePrintSetup() { ChoosePrinter(); }

void CQuorlApp::OnOptionsUser() {
    CUserInfoDlg user(Config, m_pMainFrame.get());
    user.DoModal();
}

// Unlike StartSession, this shows the welcome dialog whatever FlagOpenSession says, and accepting
// it closes the open problem. Cancelling leaves the problem and the settings untouched.
void CQuorlApp::OnOptionsNewSession() {
    CWelcomeDlg welcome(m_pMainFrame.get());
    welcome.m_nResolMode = Config.Resolucio;
    welcome.m_bDontShow = Config.FlagOpenSession;
    welcome.m_strUserName = Config.UserName;
    if (welcome.DoModal() != platform::IDOK)
        return;
    // Closed before Config.Resolucio changes, so the closing still sees the mode the problem was
    // worked in.
    if (m_pDocument)
        m_pDocument->CloseProblem();
    Config.Resolucio = welcome.m_nResolMode;
    Config.FlagOpenSession = welcome.m_bDontShow;
    EnterExamplesFolder();
}

void CQuorlApp::OnOptionsConfiguration() {
    CConfigSheet sheet(Config, this);
    if (sheet.DoModal() == platform::IDOK)
        RedrawAllViews();
}

// One choice serves elements and nodes alike. The dialogs start from the element values, and
// accepting them replaces the node font and colour too, even where those differed.
void CQuorlApp::OnOptionsFonts() {
    FontDescription font = Config.FontElements;
    COLORREF colour = Config.TextElem;
    if (!ChooseFontAndColour(font, colour))
        return;
    Config.TextElem = colour;
    Config.TextNodes = colour;
    Config.FontElements = font;
    Config.FontNodes = font;
    RedrawAllViews();
}

void CQuorlApp::OnAppAbout() {
    CAboutDlg about(m_pMainFrame.get());
    about.DoModal();
}

void CQuorlApp::OnAppExit() {
    if (m_pMainFrame)
        m_pMainFrame->close();
}

// The index is checked again because the list may be shorter than the number of commands
// registered for it.
void CQuorlApp::OnOpenRecentFile(int index) {
    if (index < 0 || static_cast<size_t>(index) >= RecentFiles().size())
        return;
    // A copy, not a reference: a successful open adds the path to this same list, which may move
    // or overwrite the entry while it is still in use.
    const std::string path = RecentFiles()[static_cast<size_t>(index)];
    OpenDocumentFile(path);
}

// --- Recent files ----------------------------------------------------------------------------------------

void CQuorlApp::AddToRecentFiles(const std::string& path) {
    m_recentFiles.Add(path);
    if (m_pMainFrame)
        m_pMainFrame->UpdateRecentFiles();
}

// --- Common dialogs ---------------------------------------------------------------------------------------

bool CQuorlApp::ChooseProjectFile(std::string& path) {
    const QString chosen =
        platform::AskOpenFileName(m_pMainFrame.get(), QString(), QDir::currentPath(),
                                  QString::fromStdString(platform::LoadString(kFileFilter)));
    if (chosen.isEmpty())
        return false;
    path = chosen.toStdString();
    return true;
}

// Both arguments change together or not at all: the choices are kept in copies until the second
// dialog is accepted, so cancelling the colour also discards the font.
bool CQuorlApp::ChooseFontAndColour(FontDescription& font, COLORREF& colour) {
    FontDescription chosenFont = font;
    if (!platform::Dialogs().ChooseFont(m_pMainFrame.get(), chosenFont))
        return false;
    // Qt's font dialog has no colour: the colour is asked for right after it.
    COLORREF chosenColour = colour;
    if (!platform::Dialogs().ChooseColour(m_pMainFrame.get(), colour, chosenColour))
        return false;
    font = chosenFont;
    colour = chosenColour;
    return true;
}

void CQuorlApp::ChoosePrinter() { platform::Printing().PageSetup(m_pMainFrame.get()); }

// --- CConfigHost -----------------------------------------------------------------------------------------

void CQuorlApp::RedrawMeshView() {
    if (m_pDocument)
        if (CColorView* view = ColorView()) {
            view->OnUpdate();
            // Paints at once instead of waiting for the event loop.
            view->repaint();
        }
}

void CQuorlApp::UpdateActiveDocumentViews() {
    if (m_pDocument)
        m_pDocument->UpdateAllViews();
}
