#pragma once
// CMainFrame: PostQuorl's main window: the drawing view in the middle, tool bar 128 at the top (with
// the active-result box and the drop-down arrows of the contour buttons), the button bar of sixteen
// buttons (ids 10102-10117) on which the on-screen menus stand, and the status bar. Its menus, tool
// bar and accelerators run on the command layer (platform/qt/Commands.h); commands go to the view,
// the document, this frame and the application, in that order. Closing the window (close box,
// "Archivo/Salir", the menus' "Salir") asks the document first and then requests the program's end;
// the window itself stays until the program ends.
#include <QMainWindow>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/Commands.h"
#include "platform/qt/FramePlacement.h"

class QLabel;
class QToolBar;
class QToolButton;
class CInfoPanel;
class CLegendPanel;
class CMaterialsPanel;
class CPostVarnDoc;
class CPostVarnView;

class CMainFrame : public QMainWindow, public platform::CommandTarget {
public:
    // The resource of the program's main window: its help context is 0x20000 plus this id.
    static constexpr unsigned kResourceId = 128;
    static constexpr unsigned ID_VIEW_BUTTONBAR = 126;
    static constexpr unsigned ID_VIEW_LEGEND = 32790;
    static constexpr unsigned ID_VIEW_INFO = 32791;
    static constexpr unsigned ID_VIEW_MATERIALS = 32792;
    static constexpr unsigned ID_ACTIVE_RESULT = 33003;
    static constexpr unsigned ID_DEFAULT_HELP = 57671;
    static constexpr int kActiveResultWidth = 150;

    // document may be null (a frame on its own, in tests).
    explicit CMainFrame(CPostVarnDoc* document = nullptr);
    ~CMainFrame() override;

    CPostVarnView* View() const { return m_view; }
    platform::CommandManager& Commands() const { return *m_pCommands; }
    const platform::CommandRouter& Router() const { return *m_pRouter; }

    void ShowButtonBarItem(int index, const std::string& text);
    void HideButtonBarItem(int index);
    std::string GetButtonBarItemText(int index) const;
    bool IsButtonBarItemShown(int index) const;
    QToolButton* ButtonBarButton(int index) const;
    // Gives every button of the bar the width of the widest of labels (at least kButtonBarMinWidth).
    void FixButtonBarWidth(const std::vector<std::string>& labels);
    static constexpr int kButtonBarMinWidth = 120;
    QToolBar* ToolBar() const { return m_wndToolBar; }
    QToolBar* ButtonBar() const { return m_buttonBar; }
    // The tool bar's button of a command (nullptr when it has none).
    QToolButton* ToolBarButton(unsigned id) const;

    // A text for the status line, or the idle prompt for an empty one.
    void SetStatusText(const std::string& text);
    void SetStatusPaneText(const std::string& text);
    std::string StatusText() const;
    void SetActiveResultText(const std::string& text);
    std::string ActiveResultText() const;

    // The value input of the on-screen questions: the prompt of the next question (true when it is
    // not empty), the value-input dialog run with it (true after OK; the answer is kept either way),
    // and the last answer (its length).
    bool SetValuePrompt(const std::string& prompt);
    bool AskValue();
    int GetValueAnswer(std::string& answer) const;

    // The modeless panels, created hidden with the frame.
    CLegendPanel& LegendPanel() const { return *m_wndLegendPanel; }
    CMaterialsPanel& MaterialsPanel() const { return *m_wndMaterialsPanel; }
    CInfoPanel& InfoPanel() const { return *m_wndInfoPanel; }
    // The plot layer shows materials (on) or not: the materials panel follows while the user keeps
    // it switched on.
    void SetMaterialsWanted(int on);
    void OnViewMaterialsPanel();
    void OnViewInfo();
    // "&Ver/Valores &numericos": the legend panel hidden when it is up (shown and active), else shown;
    // the switch follows.
    void OnViewLegendPanel();

    int m_bMaterialsPanelOn = 1;
    int m_bLegendPanelOn = 1;
    // Print preview hides the legend panel (the page has its own legend) and shows it again after,
    // when it was up before.
    void OnSetPreviewMode(bool entering);
    int m_bLegendBeforePreview = 0;

    // Asks the document whether the program may end (a mesh open: question 61450).
    bool CanCloseFrame();
    void SetDocumentTitle(const std::string& path);
    // The framework's open command (57601), as the on-screen "Abrir" sends it.
    void OpenFileCommand();
    // The recent files in the "Archivo" menu, newest first.
    void UpdateRecentFiles(const std::vector<std::string>& files);
    // The menu bar's menus in order ("&Archivo", "&Ver", "&Postproceso", "&Opciones", "Ay&uda").
    QMenu* Menu(int index) const;
    // Bar menu 134 ("&Herramientas"), popped up by a right click on any bar.
    QMenu* createPopupMenu() override;
    // Before a result is chosen: with no analysis or step chosen, message 134 and the first of each
    // becomes current. Without results nothing is made current (there is nothing to choose) and
    // false is answered; true when a load case and step are current afterwards.
    bool EnsureLoadCase();
    // The drop-down arrow of the iso-area (32781) or isoline (32780) button was pressed: fills menu
    // with the components it offers.
    void OnToolBarDropDown(unsigned id, QMenu* menu);
    // One pop-up per set at the points of the current step (its name without a leading blank), its
    // components as items with the ids first, first + 1, ... counted over all the sets; at most
    // kComponentEntries items, so that the iso-area ids never reach the isoline range.
    void BuildComponentMenu(unsigned first, QMenu* menu);
    void OnIsoareaComponent(unsigned id);
    void OnIsolineComponent(unsigned id);
    static constexpr unsigned ID_FIRST_ISOAREA_COMPONENT = 32802;
    static constexpr unsigned ID_FIRST_ISOLINE_COMPONENT = 32902;
    static constexpr int kComponentEntries = 100;
    struct ComponentEntry {
        std::string text;
        int set;
        int component;
    };
    // The entries of the last drop-down, by command offset.
    std::vector<ComponentEntry> m_componentEntries;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateToolBar();
    void CreateMenus();
    void CreateButtonBar();
    void CreateStatusBar();
    void RegisterCommands();
    void ToggleBar(QWidget* bar);

    CLegendPanel* m_wndLegendPanel = nullptr;
    CInfoPanel* m_wndInfoPanel = nullptr;
    CMaterialsPanel* m_wndMaterialsPanel = nullptr;
    std::string m_strValuePrompt;
    std::string m_strValueAnswer;
    CPostVarnDoc* m_document = nullptr;
    CPostVarnView* m_view = nullptr;
    std::unique_ptr<platform::CommandRouter> m_pRouter;
    platform::CommandManager* m_pCommands = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QLabel* m_wndActiveResult = nullptr;
    QLabel* m_wndStatusPane = nullptr;
    QToolBar* m_buttonBar = nullptr;
    std::array<QToolButton*, 16> m_buttons{};
    std::array<QAction*, 16> m_buttonActions{};
    std::vector<QAction*> m_recentActions;
    QAction* m_pRecentSeparator = nullptr;
    platform::FramePlacement m_placement{*this};
};
