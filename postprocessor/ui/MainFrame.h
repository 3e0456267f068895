#pragma once
// CMainFrame: PostQuorl's main window: the drawing view in the middle, the button bar of sixteen
// buttons (ids 10102-10117) on which the on-screen menus stand, and the status bar. Closing the window
// (close box, "Archivo/Salir", the menus' "Salir") asks the document first and then requests the
// program's end; the window itself stays until the program ends.
#include <QMainWindow>
#include <array>
#include <string>

class QLabel;
class QToolBar;
class QToolButton;
class CPostVarnView;

class CMainFrame : public QMainWindow {
public:
    CMainFrame();

    CPostVarnView* View() const { return m_view; }
    void ShowButtonBarItem(int index, const std::string& text);
    void HideButtonBarItem(int index);
    std::string GetButtonBarItemText(int index) const;
    bool IsButtonBarItemShown(int index) const;
    QToolButton* ButtonBarButton(int index) const;
    void SetStatusText(const std::string& text);
    // Asks the document whether the program may end (a mesh open: question 61450).
    bool CanCloseFrame();
    void SetDocumentTitle(const std::string& path);
    // The framework's open command: the open dialog with the mesh-file filter, then the document's open.
    void OpenFileCommand();
    // The bars' context menu.
    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void CreateButtonBar();

    CPostVarnView* m_view = nullptr;
    QToolBar* m_buttonBar = nullptr;
    std::array<QToolButton*, 16> m_buttons{};
    std::array<QAction*, 16> m_buttonActions{};
};
