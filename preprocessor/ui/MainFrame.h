#pragma once
// CMainFrame: PreQuorl's main window: the editing view, the menu and keys, three tool bars (the
// button bar, the edit bar with the material and element-type lists, the tools bar of auxiliary
// shapes), the status bar with the prompt of the command under the mouse and the world coordinates
// of the pointer, and its placement kept in the settings ("Window\Left", "Top", "Width", "Height": the
// outer rectangle, title bar and borders included); without one it opens centred on the screen.
// Whenever it becomes active it asks the application to look for outside changes of the open file.
//
// Commands go to the view first, then to the frame, then to the application. The tools bar floats
// beside the window the first time the frame is shown, once the window stands where it stays, and
// at later starts stands where the user left it ("Window\ToolsFloating", "ToolsArea", "ToolsLeft",
// "ToolsTop", written at the close with the window's placement); a tool bar
// cannot be floated from code in Qt, so the tools bar lives in a dock widget, which floats, docks on any side
// and turns the bar upright at the sides.
#include <QMainWindow>
#include <memory>
#include <vector>

#include "platform/DrawTypes.h"
#include "platform/qt/Commands.h"
#include "platform/qt/FramePlacement.h"

class CEditBar;
class COndriselApp;
class COndriselView;
class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow, public platform::CommandTarget {
    Q_OBJECT
public:
    // The resource of the program's main window: its help context is 0x20000 plus this id.
    static constexpr unsigned kResourceId = 2;
    explicit CMainFrame(COndriselApp& app);
    ~CMainFrame() override;

    COndriselView* View() const { return m_pView; }
    CEditBar* EditBar() const { return m_pEditBar; }
    QToolBar* ButtonBar() const { return m_wndToolBar; }
    QToolBar* ToolsBar() const { return m_wndToolsBar; }
    QDockWidget* ToolsBarDock() const { return m_pToolsDock; }
    QLabel* MessagePane() const { return m_pMessage; }
    QLabel* XPane() const { return m_pX; }
    QLabel* YPane() const { return m_pY; }
    platform::CommandManager& Commands() const { return *m_pCommands; }
    const platform::CommandRouter& Router() const { return *m_pRouter; }

    // The element-type list refilled with strings 19, 20, 53, 54, 55 and the application's type
    // selected (none when it names no type).
    void FillElementTypeList();
    // The application's element type becomes that of the selected entry; nothing without one.
    void OnSelchangeElementType();
    // The material list: emptied, filled with names, entry selected.
    void FillMaterialList(const std::vector<std::string>& names, int selected);
    // The recent-file entries of the file menu from the application's list.
    void UpdateRecentFiles();

    // The stored placement cut to the desktop (the whole desktop when none of it is on it); false
    // when no complete placement is stored.
    bool RestorePlacement();
    void SavePlacement() const;

    // 32778: the element-type dialog; on OK the list is filled again. True on OK.
    bool OnLibraryElement();
    void OnViewEditBar();
    void OnViewToolBar();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateBars();
    void CreateMenus();
    void CreateStatusBar();
    // The message pane's text (a command's prompt, or the idle message).
    void ShowMessage(const QString& text);
    // The tools bar where the user left it at the last close, or (at a first start) floating beside
    // the window (docked at the window's right edge when the screen has no room beside it).
    void OnShowWindow();
    // The tools bar's stored place taken again (floating: its outer corner kept on the screen);
    // false when none is stored.
    bool RestoreToolsBar();

    COndriselApp& m_App;
    COndriselView* m_pView;
    std::unique_ptr<platform::CommandRouter> m_pRouter;
    platform::CommandManager* m_pCommands = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    CEditBar* m_pEditBar = nullptr;
    QToolBar* m_wndToolsBar = nullptr;
    QDockWidget* m_pToolsDock = nullptr;
    QLabel* m_pMessage = nullptr;
    QLabel* m_pX = nullptr;
    QLabel* m_pY = nullptr;
    std::vector<QAction*> m_recentActions;
    int m_bFirstShow = 1;
    platform::FramePlacement m_placement{*this};
};
