#pragma once
// CMainFrame: Quorl's main window. It holds the menus, the main toolbar, the flow toolbar with its
// list of calculation steps, the status bar (message pane with the open's progress, the mouse's x
// and y) and two splitters with the three views: the mesh view (left), the band-profile view (upper
// right) and the step-text view (lower right). It remembers its rectangle between runs ("Position"),
// shows the splash window when it is created, turns the splash's closing into the start of work,
// checks on every activation whether the open problem file was changed by another program, keeps a
// list of four recent files and opens files dropped on it.
//
// Commands go to the active view, the document, the frame and the application in that order
// (platform/qt/Commands.h); the frame's own are the flow bar's toggle and the toolbar toggles.
//
// CFlowToolBar: "Flujo de cálculo", the buttons "Anterior", "Teoría", "Siguiente", the step list
// (id 325, strings 409-414) and "Diagrama". Docked at the left or right it lays out vertically and
// the step list is left out; on top or at the bottom the list is shown again.
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <memory>
#include <span>
#include <string>

#include "platform/qt/Commands.h"
#include "platform/qt/FramePlacement.h"
#include "shell/model/MeshViewDocument.h"
#include "shell/ui/FrameProgress.h"

class QComboBox;
class QLabel;
class QMenu;
class QSplitter;
class CColorView;
class CInfoView;
class CPerfilView;
class CQuorlApp;
class CTamberlexDoc;

// Registers the pictures of the toolbar buttons (18 x 18, drawn in code).
void RegisterToolBarBitmaps();

class CFlowToolBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr unsigned kStepComboId = 325;
    static constexpr int kComboWidth = 250;

    explicit CFlowToolBar(QWidget* parent = nullptr);
    // Buttons from the command manager, the step list filled; always true.
    bool Create(platform::CommandManager& commands);
    void SetHorizontal();
    void SetVertical();
    void FillStepCombo();
    // The list as wide as its longest step needs in its font (at least kComboWidth).
    void FitStepCombo();
    bool IsVertical() const { return m_bVertical != 0; }

    QComboBox* StepCombo() const { return m_wndStepCombo; }
    QAction* ComboAction() const { return m_pComboAction; }

private:
    QComboBox* m_wndStepCombo = nullptr;
    QAction* m_pComboAction = nullptr;
    int m_bVertical = 0;
};

class CMainFrame : public QMainWindow,
                   public platform::CommandTarget,
                   public CProgressFrame,
                   public CMeshViewFrame {
    Q_OBJECT
public:
    // The resource of the program's main window: its help context is 0x20000 plus this id.
    static constexpr unsigned kResourceId = 2;
    static constexpr unsigned ID_VIEW_FLOWBAR = 32790;
    static constexpr int kMinimumSize = 300;

    CMainFrame(CQuorlApp& app, CTamberlexDoc& document);
    ~CMainFrame() override;

    // OnCreate: bars, status bar, client, splash window, stored position. False when a part fails.
    bool Create();
    bool IsCreated() const { return m_bCreated; }
    // After the frame is shown: the splitters get their sizes and the views their first update.
    void FinishLayout();

    // --- Operations for the other parts ------------------------------------------------------------
    void SetStatusText(const std::string& text) override;
    bool HasStatusBar() const override;
    void SetPaneText(int pane, const std::string& text) override;
    bool BeginProgress() override;
    void SetProgressPos(int position) override;
    bool EndProgress() override;
    void SetFlowStep(int position);
    int GetFlowStep() const;
    void UpdateTitle();
    void UpdateRecentFiles();

    // The splash window's request and the document's report of an outside change.
    void OnStartSession();
    void OnDocumentFileChanged();
    void OnViewFlowBar();
    void OnUpdateViewFlowBar(platform::CmdUI& ui);

    // --- The panes, for the tests --------------------------------------------------------------------------
    CColorView* ColorView() const;
    CPerfilView* PerfilView() const;
    CInfoView* InfoView() const;
    QSplitter* Splitter() const { return m_wndSplitter; }
    QSplitter* RightSplitter() const { return m_wndRightSplitter; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    CFlowToolBar* FlowBar() const { return m_wndFlowBar; }
    platform::CommandManager& Commands() { return *m_pCommands; }
    const platform::CommandRouter& Router() const { return *m_pRouter; }
    CStatusBarProgress& Progress() { return *m_pProgress; }
    QLabel* Pane(int pane) const;
    QMenu* Menu(int index) const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool OnCreateClient();
    bool CreateBars();
    void CreateMenus();
    void CreateStatusBar();
    // The stored rectangle is the frame's, title bar and borders included.
    void RestorePosition();
    void SavePosition();
    void OnActivate();
    void SizeSplitters();

    CQuorlApp& m_app;
    CTamberlexDoc& m_document;
    std::unique_ptr<platform::CommandRouter> m_pRouter;
    std::unique_ptr<platform::CommandTarget> m_pViewCommands;
    platform::CommandManager* m_pCommands = nullptr;
    QSplitter* m_wndSplitter = nullptr;
    QSplitter* m_wndRightSplitter = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    CFlowToolBar* m_wndFlowBar = nullptr;
    std::unique_ptr<CStatusBarProgress> m_pProgress;
    QLabel* m_pPaneX = nullptr;
    QLabel* m_pPaneY = nullptr;
    QMenu* m_pFileMenu = nullptr;
    std::vector<QAction*> m_recentActions;
    QAction* m_pRecentSeparator = nullptr;
    QPointer<CColorView> m_pColorView;
    QPointer<CPerfilView> m_pPerfilView;
    QPointer<CInfoView> m_pInfoView;
    bool m_bCreated = false;
    bool m_bLaidOut = false;
    bool m_bSettingStep = false;
    // The stored rectangle, title bar and borders included, put back on the screen.
    platform::FramePlacement m_placement;
};
