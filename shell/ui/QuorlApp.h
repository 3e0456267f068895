#pragma once
// CQuorlApp: Quorl's application object. It starts the program (settings, the document with the
// main frame and its views, the command line, the splash window), owns the settings (Config), runs
// the start of work once the splash window has gone (first-run check, welcome dialog, examples
// folder) and handles the commands of "&Archivo" and "&Opciones" that belong to no document, and the
// about box. It keeps the text of the last refused problem file (PendingMessage) and shows it.
//
// It is the document's host (CTamberlexDocHost): the document reaches the frame, its views, the flow
// dialog, the progress and the post-processing through it (QuorlAppHost.cpp), and the application
// finds the windows through its frame each time, so there is nothing to attach or detach.
//
// The common dialogs it opens (file, font, colour, folder) are virtual, so a test answers them; the
// processes it starts go through CProcessServices, its boxes through the message-box service and
// its waits through the platform clock.
#include <QStringList>
#include <memory>
#include <string>

#include "core/TaggedString.h"
#include "platform/DrawTypes.h"
#include "platform/RecentFileList.h"
#include "platform/qt/Commands.h"
#include "shell/model/ProgramConfig.h"
#include "shell/model/StartupHost.h"
#include "shell/model/TamberlexDocHost.h"
#include "shell/ui/ConfigSheet.h"

class CColorView;
class CFrameProgress;
class CInfoView;
class CMainFrame;
class CPerfilView;
class CTamberlexDoc;

class CQuorlApp : public platform::CommandTarget, public CConfigHost, public CTamberlexDocHost {
public:
    // Commands of the application.
    static constexpr unsigned ID_FILE_NEW_PRE = 32792;  // "&Nuevo": starts the preprocessor
    static constexpr unsigned ID_OPTIONS_USER = 32781;
    static constexpr unsigned ID_OPTIONS_CONFIGURATION = 32782;
    static constexpr unsigned ID_OPTIONS_NEW_SESSION = 32784;
    static constexpr unsigned ID_OPTIONS_FONTS = 32788;

    CQuorlApp();
    // Saves the settings once more (Config's destructor) after the frame and the document are gone.
    ~CQuorlApp() override;
    CQuorlApp(const CQuorlApp&) = delete;
    CQuorlApp& operator=(const CQuorlApp&) = delete;

    CTaggedString PendingMessage;
    CProgramConfig Config;

    // Start-up with the command line's arguments (the first one, when present, is the project
    // file). False when the program cannot start (the file argument refused included).
    bool InitInstance(const QStringList& arguments);
    int ExitInstance();
    // Saves the settings, then asks the document whether it may close.
    bool SaveAllModified();
    // Opens a project file; null (after showing PendingMessage) when it is refused.
    CTamberlexDoc* OpenDocumentFile(const std::string& path);
    bool StartSession();
    bool RedrawAllViews();
    bool CheckDocumentsChanged();
    CTamberlexDoc* GetActiveDocument() const;
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    void EnterExamplesFolder();

    // Commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnOptionsUser();
    void OnOptionsNewSession();
    void OnOptionsConfiguration();
    void OnOptionsFonts();
    void OnAppAbout();
    void OnAppExit();
    void OnOpenRecentFile(int index);

    // The recent-file list (at most four, newest first).
    const std::vector<std::string>& RecentFiles() const { return m_recentFiles.Files(); }
    void AddToRecentFiles(const std::string& path);

    // The splash window asks for the start of work; it runs once, after the events pending now, and
    // never while an open is under way: a box that the open raises is answered first.
    void RequestStartSession();

    // The main frame's mesh view, null while there is none.
    CColorView* ColorView() const;

    // --- The common dialogs --------------------------------------------------------------------------
    // The open-file dialog with the project-file filter; false when cancelled.
    virtual bool ChooseProjectFile(std::string& path);
    // The font dialog (screen fonts) and then the colour dialog; false when either is cancelled.
    virtual bool ChooseFontAndColour(FontDescription& font, COLORREF& colour);
    // The printer set-up dialog.
    virtual void ChoosePrinter();

    // --- CConfigHost -----------------------------------------------------------------------------------
    void RedrawMeshView() override;
    void UpdateActiveDocumentViews() override;
    void EnterExamplesFolder(const CProgramConfig& config) override;

    // --- CTamberlexDocHost ------------------------------------------------------------------------------
    CTaggedString& PendingText() override { return PendingMessage; }
    QWidget* MeshWindow() const override;
    QWidget* FrameWindow() const override;
    bool ModalWindowOpen() const override;
    void UpdateViews(bool initial) override;
    void UpdateViewsBut(View except) override;
    void UpdateMeshView() override;
    void ArmPick(CViewDocument::PickMode mode) override;
    void SolveInMeshView() override;
    void CancelPicks(unsigned prompt) override;
    void UpdateStepText() override;
    void ConfirmPrevStep(CTamberlexDoc& document) override;
    void ConfirmNextStep(CTamberlexDoc& document) override;
    void ShowTheory() override;
    void SetProfileProblem(FEM_Base* problem) override;
    void UpdateProfile() override;
    void UpdateTitle() override;
    void SetFlowStep(int step) override;
    int GetFlowStep() const override;
    void NotifyFileChanged() override;
    void ShowFlowDialog(unsigned heading, int boldStep) override;
    void BeginProgress() override;
    void SetProgress(int percent) override;
    void EndProgress() override;
    void RunPostprocess(CTamberlexDoc& document) override;
    void SaveResultsAs(CTamberlexDoc& document) override;
    bool CanSaveResultsAs(CTamberlexDoc& document) override;
    void SendMail(const std::string& path) override;

private:
    class StartupBridge;
    void RegisterCommands();
    // The frame that holds the mesh view, null while there is none.
    CMainFrame* Frame() const;

    std::unique_ptr<StartupBridge> m_pStartup;
    // The progress of the problem being read, held between BeginProgress and EndProgress.
    std::unique_ptr<CFrameProgress> m_pProgress;
    std::unique_ptr<CTamberlexDoc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    platform::RecentFileList m_recentFiles;
    bool m_bSessionQueued = false;
    // Opens under way (their boxes may be waiting), and a start of work held back until they end.
    int m_nOpening = 0;
    bool m_bSessionHeld = false;
};
