#pragma once
// CMainFrame: PreQuorl's main window: the editing view, the edit bar with the material and
// element-type lists, the status bar with the world coordinates of the pointer, and its placement
// kept in the settings ("Window\Left", "Top", "Width", "Height"). Whenever it becomes active it asks
// the application to look for outside changes of the open file.
#include <QMainWindow>
#include <memory>

#include "platform/qt/DrawTypes.h"

class CEditBar;
class COndriselApp;
class COndriselView;
class QLabel;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(COndriselApp& app);
    ~CMainFrame() override;

    COndriselView* View() const { return m_pView; }
    CEditBar* EditBar() const { return m_pEditBar; }
    QLabel* MessagePane() const { return m_pMessage; }
    QLabel* XPane() const { return m_pX; }
    QLabel* YPane() const { return m_pY; }

    // The element-type list refilled with strings 19, 20, 53, 54, 55 and the application's type
    // selected (none when it names no type).
    void FillElementTypeList();
    // The application's element type becomes that of the selected entry; nothing without one.
    void OnSelchangeElementType();
    // The material list: emptied, filled with names, entry selected.
    void FillMaterialList(const std::vector<std::string>& names, int selected);

    // The stored placement cut to the desktop (the whole desktop when none of it is on it); false
    // when no complete placement is stored.
    bool RestorePlacement();
    void SavePlacement() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateStatusBar();

    COndriselApp& m_App;
    COndriselView* m_pView;
    CEditBar* m_pEditBar;
    QLabel* m_pMessage = nullptr;
    QLabel* m_pX = nullptr;
    QLabel* m_pY = nullptr;
};
