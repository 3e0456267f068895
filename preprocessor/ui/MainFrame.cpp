/*
 * Builds the main window around one drawing view, with menus, a button bar, an edit bar, a
 * dockable tools bar and a status bar. Commands pass through a router whose targets are the view,
 * the frame and the application, in that order. The two lists of the edit bar write straight into
 * the settings and the document, while the view sends coordinates and messages back through
 * callbacks. The window's placement is restored in the constructor, the tools bar's only once the
 * frame has settled on the screen; closing the window saves both.
 */
#include "preprocessor/ui/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "platform/qt/StoredFrameRect.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/ElementTypeDlg.h"
#include "preprocessor/ui/OndriselApp.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/PreQuorlAbout.h"
#include "preprocessor/ui/PreQuorlBitmaps.h"
#include "preprocessor/ui/PreQuorlCommands.h"
#include "preprocessor/ui/ViewMouse.h"

using namespace platform;
using namespace prequorl;

namespace {

constexpr StoredFrameRect kStoredPlacement{"Window", "Left", "Top", "Width", "Height", false};
// Where the user left the tools bar: floating with its outer top-left corner there, or docked on a
// side (Qt's dock area: 1 left, 2 right, 4 top, 8 bottom). Missing: the first start's place.
constexpr const char* kToolsFloating = "Window\\ToolsFloating";
constexpr const char* kToolsArea = "Window\\ToolsArea";
constexpr const char* kToolsLeft = "Window\\ToolsLeft";
constexpr const char* kToolsTop = "Window\\ToolsTop";

// The entries of the element-type list: string and type name.
struct ElementTypeEntry {
    unsigned text;
    const char* type;
};
// The position in the combo box is the index into this table: FillElementTypeList adds the entries
// in this order and OnSelchangeElementType reads the type back by position, so the list must not
// be sorted or given other entries.
constexpr ElementTypeEntry kElementTypes[] = {
    {19, "TRI3"}, {20, "TRI6"}, {53, "QU4"}, {54, "QU8"}, {55, "QU9"}};

constexpr unsigned kIdleMessage = 57345;
constexpr unsigned kButtonBarTitle = 14;
constexpr unsigned kToolsBarTitle = 45;
constexpr int kRecentCount = 4;

QRect Desktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

QToolBar* MakeToolBar(QWidget* parent, unsigned title, const char* name) {
    auto* bar = new QToolBar(QString::fromStdString(LoadString(title)), parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setIconSize(QSize(18, 18));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    return bar;
}

}  // namespace

CMainFrame::CMainFrame(COndriselApp& app) : m_App(app) {
    setProperty(platform::kHelpContextProperty, platform::WindowHelpContext(kResourceId));
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    RegisterToolBarPictures();
    RegisterPictures();
    m_pView = new COndriselView(&app.Settings(), this);
    m_pView->SetDocument(&app.Document());
    setCentralWidget(m_pView);
    // The lambda reads m_pView at the time of the call, not when the router is made.
    m_pRouter = std::make_unique<CommandRouter>([this]() -> std::vector<CommandTarget*> {
        return {m_pView, this, &m_App};
    });
    // Must exist before CreateBars and CreateMenus, which take their buttons and actions from it.
    m_pCommands = new CommandManager(CommandTable(), *m_pRouter, this);

    // These handlers capture the frame and look up the bar pointers when they run, which is why
    // they can be registered before CreateBars has made the bars.
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_TOOLBAR, [this](CmdUI& ui) { ui.SetCheck(m_wndToolBar->isVisible() ? 1 : 0); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CmdUI& ui) { ui.SetCheck(statusBar()->isVisible() ? 1 : 0); });
    OnCommand(ID_VIEW_EDITBAR, &CMainFrame::OnViewEditBar);
    OnUpdateCommand(ID_VIEW_EDITBAR, [this](CmdUI& ui) { ui.SetCheck(m_pEditBar->isVisible() ? 1 : 0); });
    OnCommand(ID_VIEW_TOOLSBAR, &CMainFrame::OnViewToolBar);
    OnUpdateCommand(ID_VIEW_TOOLSBAR, [this](CmdUI& ui) { ui.SetCheck(m_pToolsDock->isVisible() ? 1 : 0); });

    CreateBars();
    CreateStatusBar();
    CreateMenus();
    CSplashWnd::ShowSplashScreen(this);
    // The size of a start without a stored placement, which is then centred on the screen.
    resize(800, 600);
    // The tools bar floats over the frame where the window manager has put it, not where the frame
    // stood before it was shown.
    m_placement.OnSettled([this] {
        // OnShowWindow clears the flag, so a later settling leaves the tools bar where the user
        // has put it.
        if (m_bFirstShow)
            OnShowWindow();
    });
    if (!RestorePlacement())
        m_placement.CentreOnScreen();
    m_pCommands->StartIdleUpdates(200);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateBars() {
    m_wndToolBar = MakeToolBar(this, kButtonBarTitle, "ButtonBar");
    m_pCommands->AddButtons(m_wndToolBar, ButtonBarIds());
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    // A row of its own: beside the button bar it would not fit a window of 800 pixels.
    addToolBarBreak(Qt::TopToolBarArea);
    m_pEditBar = new CEditBar(this);
    // The lists and their separator are the bar's first three entries.
    m_pCommands->AddButtons(m_pEditBar, EditBarIds().subspan(3));
    addToolBar(Qt::TopToolBarArea, m_pEditBar);
    FillElementTypeList();
    // Qt emits activated for a choice by the user, not for clear or setCurrentIndex, so refilling
    // either list from code does not write back into the settings or the document. Here the
    // setting is changed first and the view's prototype rebuilt after it.
    connect(m_pEditBar->ElementTypeList(), &QComboBox::activated, this, [this] {
        OnSelchangeElementType();
        m_pView->RebuildPrototype();
    });
    connect(m_pEditBar->MaterialList(), &QComboBox::activated, this, [this](int index) {
        // The document counts materials from 1 and the list from 0: choosing the first entry
        // stores 1.
        if (index >= 0)
            m_App.Document().m_nCurrentMaterial = index + 1;
        // Keys go to the drawing again instead of changing the list's selection.
        m_pView->setFocus();
    });

    m_wndToolsBar = MakeToolBar(this, kToolsBarTitle, "ToolsBar");
    // The dock widget around the bar does the moving, so the bar's own handle is switched off.
    m_wndToolsBar->setMovable(false);
    m_pCommands->AddButtons(m_wndToolsBar, ToolsBarIds());
    m_pToolsDock = new QDockWidget(m_wndToolsBar->windowTitle(), this);
    m_pToolsDock->setObjectName(QStringLiteral("ToolsBarDock"));
    m_pToolsDock->setWidget(m_wndToolsBar);
    m_pToolsDock->setAllowedAreas(Qt::AllDockWidgetAreas);
    m_pToolsDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                              QDockWidget::DockWidgetFloatable);
    addDockWidget(Qt::TopDockWidgetArea, m_pToolsDock);
    // The main window does not turn a tool bar that sits inside a dock widget, so it is done here:
    // upright when docked left or right, otherwise horizontal. A floating bar lies horizontally
    // whatever area dockWidgetArea reports for it.
    const auto orient = [this] {
        const Qt::DockWidgetArea area = dockWidgetArea(m_pToolsDock);
        const bool upright = !m_pToolsDock->isFloating() &&
                             (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea);
        m_wndToolsBar->setOrientation(upright ? Qt::Vertical : Qt::Horizontal);
    };
    // Both signals are needed: the first reports a new docking side, the second the change between
    // docked and floating.
    connect(m_pToolsDock, &QDockWidget::dockLocationChanged, this, orient);
    connect(m_pToolsDock, &QDockWidget::topLevelChanged, this, orient);
}

void CMainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    for (const MenuDef& def : Menus()) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(def.title));
        // An entry is 0 for a separator, kRecentFiles for the block of recent files, a number with
        // the kSubmenu bit for a submenu, and otherwise a command. kRecentFiles is compared as a
        // whole value before the bit is tested.
        for (unsigned id : def.entries) {
            if (id == 0) {
                menu->addSeparator();
            } else if (id == kRecentFiles) {
                for (unsigned k = 0; k < kRecentCount; ++k) {
                    // The recent-file commands must have consecutive numbers: k runs from 0 to 3
                    // above the first. The actions are kept in that order, so that slot k shows
                    // file k.
                    QAction* action = m_pCommands->Action(ID_FILE_MRU_FILE1 + k);
                    menu->addAction(action);
                    m_recentActions.push_back(action);
                }
            } else if (id & kSubmenu) {
                // The rest above kSubmenu is the index: kSubmenu + 2 opens Submenus()[2]. The
                // order of that table is therefore part of the menu definitions.
                const MenuDef& sub = Submenus()[id - kSubmenu];
                m_pCommands->AddSubmenu(menu, sub.title, sub.entries);
            } else {
                m_pCommands->AddEntries(menu, std::span<const unsigned>(&id, 1));
            }
        }
        // Texts and states are refreshed just before the menu appears, since the recent files may
        // have changed after it was built.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            UpdateRecentFiles();
            m_pCommands->UpdateMenu(menu);
        });
    }
    // The keys without a menu entry act through actions of the window itself.
    for (unsigned id : KeyOnlyCommands()) addAction(m_pCommands->Action(id));
    UpdateRecentFiles();
    m_pCommands->UpdateAll();
}

void CMainFrame::UpdateRecentFiles() {
    const std::vector<std::string>& files = m_App.RecentFiles();
    // The loop runs over the four slots, not the files: a fifth file is not shown, and with two
    // files the third and fourth slots are hidden.
    for (size_t k = 0; k < m_recentActions.size(); ++k) {
        QAction* action = m_recentActions[k];
        if (k < files.size()) {
            // The first slot reads "&1 name", with the digit as its menu key. The name is put in
            // last, so a "%1" inside it is not taken for a place to fill.
            action->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(
                QFileInfo(QString::fromStdString(files[k])).fileName()));
            action->setVisible(true);
        } else {
            // An empty list shows its first entry, greyed, under the entry's own text.
            action->setText(QStringLiteral("Archivo reciente"));
            action->setVisible(k == 0);
        }
    }
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    m_pMessage = new QLabel(QString::fromStdString(LoadString(kIdleMessage)), bar);
    // Each coordinate pane is an eighth of the primary screen's width: 240 pixels on a screen of
    // 1920.
    const int pane = Desktop().width() / 8;
    m_pX = new QLabel(bar);
    m_pY = new QLabel(bar);
    for (QLabel* label : {m_pX, m_pY}) {
        label->setFixedWidth(pane);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
    }
    bar->addWidget(m_pMessage, 1);
    bar->addPermanentWidget(m_pX);
    bar->addPermanentWidget(m_pY);
    if (m_pView) {
        m_pView->Mouse().SetCoordinateSink([this](const std::string& x, const std::string& y) {
            m_pX->setText(QString::fromStdString(x));
            m_pY->setText(QString::fromStdString(y));
        });
        m_pView->SetMessageSink(
            [this](const std::string& text) { ShowMessage(QString::fromStdString(text)); });
    }
}

void CMainFrame::ShowMessage(const QString& text) {
    m_pMessage->setText(text);
    // A prompt longer than the message pane takes the coordinate panes' room while it shows (the
    // pointer is over a menu or a button then, not over the drawing): it is read whole.
    const QLayout* layout = statusBar()->layout();
    // The room both panes take, with one spacing for each; no layout or a negative spacing counts
    // as 0.
    const int panes = m_pX->width() + m_pY->width() + 2 * std::max(layout ? layout->spacing() : 0, 0);
    // Always the room with the coordinate panes shown. While they are hidden the message pane has
    // grown by their width, which is taken off again: at 1000 pixels, with panes of 240 and a
    // spacing of 6, 1000 - 492 = 508 remain. Without this a text of 600 would hide the panes and,
    // shown again, bring them back. isHidden asks for an explicit hide, so a window not yet on the
    // screen does not count as hidden panes.
    const int room = m_pMessage->contentsRect().width() - (m_pX->isHidden() ? panes : 0);
    const bool fits = m_pMessage->fontMetrics().horizontalAdvance(text) <= room;
    m_pX->setVisible(fits);
    m_pY->setVisible(fits);
}

void CMainFrame::FillElementTypeList() {
    QComboBox* list = m_pEditBar->ElementTypeList();
    list->clear();
    // A type in the settings that matches no entry leaves -1, and the list shows no choice.
    int selected = -1;
    for (int k = 0; k < static_cast<int>(std::size(kElementTypes)); ++k) {
        list->addItem(QString::fromStdString(LoadString(kElementTypes[k].text)));
        if (m_App.Settings().m_ElementType == kElementTypes[k].type)
            selected = k;
    }
    list->setCurrentIndex(selected);
    // Comes after the filling, because the width is measured from the entries.
    m_pEditBar->FitElementTypeList();
}

void CMainFrame::OnSelchangeElementType() {
    const int index = m_pEditBar->ElementTypeList()->currentIndex();
    if (index < 0 || index >= static_cast<int>(std::size(kElementTypes)))
        return;
    m_App.Settings().m_ElementType = kElementTypes[index].type;
}

// The order of the names must be the document's order of materials, since a choice is stored as
// position plus 1. The selected position counts from 0; one outside the list, or an empty list,
// leaves nothing chosen.
void CMainFrame::FillMaterialList(const std::vector<std::string>& names, int selected) {
    QComboBox* list = m_pEditBar->MaterialList();
    list->clear();
    for (const std::string& name : names) list->addItem(QString::fromStdString(name));
    list->setCurrentIndex(selected >= 0 && selected < list->count() ? selected : -1);
}

// On OK the dialog has already written the new type through its reference to the setting; the edit
// bar's list is then refilled to follow it. Cancel returns false with both untouched.
bool CMainFrame::OnLibraryElement() {
    CElementTypeDlg dialog(m_App.Settings().m_ElementType, this);
    if (dialog.DoModal() != IDOK)
        return false;
    FillElementTypeList();
    return true;
}

void CMainFrame::OnViewEditBar() { m_pEditBar->setVisible(!m_pEditBar->isVisible()); }

void CMainFrame::OnViewToolBar() { m_pToolsDock->setVisible(!m_pToolsDock->isVisible()); }

bool CMainFrame::RestorePlacement() {
    const std::optional<QRect> placement = kStoredPlacement.Load(Settings(), Desktop());
    if (placement)
        m_placement.Place(*placement);
    return placement.has_value();
}

void CMainFrame::SavePlacement() const {
    kStoredPlacement.Save(Settings(), m_placement.OuterRect());
    // Before the first show the bar has no place of the user's yet.
    if (m_bFirstShow)
        return;
    SettingsStore& store = Settings();
    store.SetInt(kToolsFloating, m_pToolsDock->isFloating() ? 1 : 0);
    // Area and corner are both stored, but RestoreToolsBar reads the area for a docked bar and the
    // corner for a floating one.
    store.SetInt(kToolsArea, static_cast<int>(dockWidgetArea(m_pToolsDock)));
    const QPoint corner = m_pToolsDock->frameGeometry().topLeft();
    store.SetInt(kToolsLeft, corner.x());
    store.SetInt(kToolsTop, corner.y());
}

bool CMainFrame::RestoreToolsBar() {
    const SettingsStore& store = Settings();
    // This value marks that a place was saved at all; false makes OnShowWindow choose the first
    // start's place.
    if (!store.Contains(kToolsFloating))
        return false;
    if (store.GetInt(kToolsFloating, 0) == 0) {
        const int stored = store.GetInt(kToolsArea, Qt::TopDockWidgetArea);
        Qt::DockWidgetArea area = Qt::TopDockWidgetArea;
        // The stored number is accepted only if it equals one of the four sides; another value,
        // such as 0 or 3, docks the bar at the top.
        for (Qt::DockWidgetArea side : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea,
                                        Qt::TopDockWidgetArea, Qt::BottomDockWidgetArea})
            if (stored == side)
                area = side;
        m_pToolsDock->setFloating(false);
        addDockWidget(area, m_pToolsDock);
        return true;
    }
    m_pToolsDock->setFloating(true);
    // Orientation and size are settled before the frame is measured below, since the limits of the
    // place depend on the bar's size.
    m_wndToolsBar->setOrientation(Qt::Horizontal);
    m_pToolsDock->adjustSize();
    // On the screen as it is now: a place left on a screen that is gone or smaller comes back within
    // the free area, whole.
    const QRect area = screen() ? screen()->availableGeometry() : Desktop();
    const QSize bar = m_pToolsDock->frameGeometry().size();
    // QRect::right() is the last pixel inside, hence the + 1: on an area from 0 to 1919 a bar 300
    // wide may start at 1620 at most, and a stored 2500 becomes 1620. The inner max keeps the
    // upper limit from falling below the lower one, which std::clamp requires, when the bar is
    // wider than the screen; it then starts at the left edge.
    const int left = std::clamp(store.GetInt(kToolsLeft, area.left()), area.left(),
                                std::max(area.left(), area.right() + 1 - bar.width()));
    const int top = std::clamp(store.GetInt(kToolsTop, area.top()), area.top(),
                               std::max(area.top(), area.bottom() + 1 - bar.height()));
    m_pToolsDock->move(left, top);
    return true;
}

void CMainFrame::OnShowWindow() {
    // Cleared before the bar moves, so the placing is not repeated; from here on SavePlacement
    // also stores the bar's place.
    m_bFirstShow = 0;
    if (RestoreToolsBar())
        return;
    // Beside the drawing, never over it: a mesh opened later fills the view, and a bar floating
    // inside the window would hide its nodes and loads. Outside the window at its right (else
    // left) edge, level with the top of the drawing, where the screen has room; docked upright at
    // the window's right edge where it has none.
    m_pToolsDock->setFloating(true);
    m_wndToolsBar->setOrientation(Qt::Horizontal);
    m_pToolsDock->adjustSize();
    // The drawing takes the room the docked bar leaves: laid out again before it is measured.
    if (layout())
        layout()->activate();
    const QRect outer = frameGeometry();
    const QRect area = screen() ? screen()->availableGeometry() : Desktop();
    const QSize bar = m_pToolsDock->frameGeometry().size();
    const int top = std::clamp(m_pView->mapToGlobal(QPoint(0, 0)).y(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - bar.height()));
    // With the window's right edge at 1500, a bar 300 wide ends at 1800, within an area ending at
    // 1919, and is put at 1501. On the left, a window starting at 400 leaves room from 100 to 399.
    // If neither side has room, the bar is docked.
    if (outer.right() + bar.width() <= area.right()) {
        m_pToolsDock->move(outer.right() + 1, top);
    } else if (outer.left() - bar.width() >= area.left()) {
        m_pToolsDock->move(outer.left() - bar.width(), top);
    } else {
        m_pToolsDock->setFloating(false);
        addDockWidget(Qt::RightDockWidgetArea, m_pToolsDock);
        m_wndToolsBar->setOrientation(Qt::Vertical);
    }
}

bool CMainFrame::event(QEvent* event) {
    // An empty tip, sent when the pointer leaves a menu or button, brings the idle text back. The
    // event ends here because QMainWindow would show the tip as a temporary message of the status
    // bar, over the frame's own label.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        ShowMessage(tip.isEmpty() ? QString::fromStdString(LoadString(kIdleMessage)) : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The placement is kept whether or not the closing goes on.
    SavePlacement();
    // False from SaveModified keeps the window open.
    if (m_App.DocumentLayer().SaveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event comes on losing activation as well; isActiveWindow lets only the gain through.
    // Changed documents are checked before the view is told it is active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_App.CheckDocumentsChanged();
        m_pView->OnActivateView(true);
    }
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL is admitted here, as the kind is checked on dropping; a drag without URLs, such as
    // plain text, is not accepted.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first URL counts, and only if it is a local file: of three files dropped together
    // the first is opened, and a web address does nothing.
    if (!urls.isEmpty() && urls.front().isLocalFile()) {
        event->acceptProposedAction();
        m_App.DocumentLayer().OpenDocumentFile(urls.front().toLocalFile().toStdString());
    }
}
