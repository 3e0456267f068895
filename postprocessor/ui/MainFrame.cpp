/*
 * Builds the viewer's main window around the drawing view: menus, tool bar, button bar, status
 * line and three floating panels. Menu entries, buttons and shortcuts send command ids through one
 * router, which is given the view, the document, this frame and the application as targets, in
 * that order. The contour buttons open menus built from the current step's results, whose entries
 * start a plot directly. The materials and legend panels each combine a switch kept here with a
 * state of the panel itself. Closing the window only asks the application to quit.
 */
#include "postprocessor/ui/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPixmap>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/Help.h"
#include "postprocessor/graphics/ContourPlot.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/LegendPanel.h"
#include "postprocessor/ui/LoadCaseDlg.h"
#include "postprocessor/ui/PostBitmaps.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/PostVarnDoc.h"
#include "postprocessor/ui/PostVarnView.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "postprocessor/ui/ValueInputDlg.h"
#include "postprocessor/ui/ViewerPanels.h"

using namespace platform;

namespace {
constexpr unsigned kProgramTitle = 57344;
constexpr unsigned kIdleText = 57345;
constexpr unsigned kButtonBarTitle = 127;
constexpr unsigned kToolBarTitle = 138;

// RegisterCommands handles none of the ids in this group: the frame only places them in its menus,
// bars and shortcuts, and the router offers them to the other targets.
constexpr unsigned ID_VIEW_ZOOM = 32772;
constexpr unsigned ID_VIEW_ORIGINAL = 32773;
constexpr unsigned ID_VIEW_PREVIOUS = 32774;
constexpr unsigned ID_POST_GEOMETRY = 32771;
constexpr unsigned ID_POST_LABELS = 32775;
constexpr unsigned ID_POST_ISOAREAS = 32781;
constexpr unsigned ID_POST_ISOLINES = 32780;
constexpr unsigned ID_POST_POSTSCRIPT = 32793;
constexpr unsigned ID_VIEW_VECTORS = 32779;
constexpr unsigned ID_OPTIONS_ADD_RESULTS = 32776;
constexpr unsigned ID_OPTIONS_COLOR = 32777;
constexpr unsigned ID_OPTIONS_FONT = 32778;
constexpr unsigned ID_OPTIONS_LOAD_CASE = 32782;
constexpr unsigned ID_OPTIONS_PREFERENCES = 32783;
constexpr unsigned ID_FILE_PAGE_SETUP = 32796;
constexpr unsigned ID_OPTIONS_FOLDERS = 32801;

// The four recent-file rows hold a placeholder text that UpdateRecentFiles replaces. Their ids
// must stay consecutive from ID_FILE_MRU_FILE1, because CreateMenus computes them as that id plus
// 0 to 3.
constexpr CommandDef kCommands[] = {
    // &Archivo
    {ID_FILE_OPEN, "&Abrir...", "Ctrl+O"},
    {ID_FILE_PRINT, "&Imprimir...", nullptr},
    {ID_FILE_PRINT_PREVIEW, "Vista pre&liminar", nullptr},
    {ID_FILE_PRINT_SETUP, "Configu&rar impresora...", nullptr},
    {ID_FILE_PAGE_SETUP, "Preparar Pá&gina", nullptr},
    {kIdExportPicture, "E&xportar imagen...", nullptr},
    {kIdExportResults, "Exportar res&ultados...", nullptr},
    {ID_FILE_SEND_MAIL, "En&viar", nullptr},
    {ID_FILE_MRU_FILE1, "Archivo reciente", nullptr},
    {ID_FILE_MRU_FILE1 + 1, "Archivo reciente", nullptr},
    {ID_FILE_MRU_FILE1 + 2, "Archivo reciente", nullptr},
    {ID_FILE_MRU_FILE1 + 3, "Archivo reciente", nullptr},
    {ID_APP_EXIT, "&Salir", nullptr},
    // &Ver
    {ID_VIEW_ZOOM, "&Zoom", nullptr},
    {ID_VIEW_ORIGINAL, "Escala &original", nullptr},
    {ID_VIEW_PREVIOUS, "Escala &anterior", nullptr},
    {CMainFrame::ID_VIEW_BUTTONBAR, "Barra de &botones", nullptr},
    {CMainFrame::ID_VIEW_LEGEND, "Valores &numericos", nullptr},
    {CMainFrame::ID_VIEW_INFO, "&Información", nullptr},
    {CMainFrame::ID_VIEW_MATERIALS, "&Materiales", nullptr},
    // &Postproceso
    {ID_POST_GEOMETRY, "&Geometría", nullptr},
    {ID_POST_LABELS, "&Etiquetas", nullptr},
    {ID_POST_ISOAREAS, "Iso&areas", nullptr},
    {ID_POST_ISOLINES, "Iso&lineas", nullptr},
    {ID_POST_POSTSCRIPT, "&Postscript", nullptr},
    // &Opciones
    {ID_OPTIONS_ADD_RESULTS, "&Añadir resultados", nullptr},
    {ID_OPTIONS_LOAD_CASE, "&Selección estado de carga", nullptr},
    {ID_OPTIONS_PREFERENCES, "&Preferencias", nullptr},
    {ID_OPTIONS_COLOR, "&Color", nullptr},
    {ID_OPTIONS_FONT, "&Fuente", nullptr},
    {ID_OPTIONS_FOLDERS, "Car&petas", nullptr},
    // Ay&uda
    {ID_HELP_INDEX, "&Índice", nullptr},
    {ID_HELP_USING, "&Uso de la ayuda", nullptr},
    {ID_APP_ABOUT, "&Acerca de...", nullptr},
    // Without a menu entry: the accelerator Ctrl+V, the tool bar's context help, the help keys and
    // the two deformed-shape commands that nothing sends.
    {ID_VIEW_VECTORS, nullptr, "Ctrl+V"},
    {ID_CONTEXT_HELP, nullptr, nullptr},
    {ID_HELP, nullptr, "F1"},
    {CMainFrame::ID_DEFAULT_HELP, nullptr, nullptr},
    {32794, nullptr, nullptr},
    {32795, nullptr, nullptr},
};

// Ends with a 0 because CreateMenus appends the recent files, their own separator and the exit
// command after this list.
constexpr unsigned kFileMenu[] = {
    ID_FILE_OPEN,       0, ID_FILE_PRINT,    ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP,
    ID_FILE_PAGE_SETUP, 0, kIdExportPicture, kIdExportResults,      0,
    ID_FILE_SEND_MAIL,  0};
constexpr unsigned kViewMenu[] = {ID_VIEW_ZOOM,
                                  ID_VIEW_ORIGINAL,
                                  ID_VIEW_PREVIOUS,
                                  0,
                                  CMainFrame::ID_VIEW_BUTTONBAR,
                                  0,
                                  CMainFrame::ID_VIEW_LEGEND,
                                  CMainFrame::ID_VIEW_INFO,
                                  CMainFrame::ID_VIEW_MATERIALS};
constexpr unsigned kPostMenu[] = {ID_POST_GEOMETRY,  ID_POST_LABELS, 0, ID_POST_ISOAREAS, ID_POST_ISOLINES, 0,
                                  ID_POST_POSTSCRIPT};
constexpr unsigned kOptionsMenu[] = {ID_OPTIONS_ADD_RESULTS,
                                     ID_OPTIONS_LOAD_CASE,
                                     ID_OPTIONS_PREFERENCES,
                                     0,
                                     ID_OPTIONS_COLOR,
                                     ID_OPTIONS_FONT,
                                     0,
                                     ID_OPTIONS_FOLDERS};
constexpr unsigned kHelpMenu[] = {ID_HELP_INDEX, ID_HELP_USING, 0, ID_APP_ABOUT};

// Tool bar 128; ID_ACTIVE_RESULT stands for the place of the active-result box.
constexpr unsigned kToolBar[] = {
    ID_FILE_OPEN,     0, ID_FILE_PRINT,    ID_FILE_PRINT_PREVIEW, 0, ID_VIEW_ZOOM,
    ID_VIEW_ORIGINAL, 0, ID_POST_GEOMETRY, ID_POST_LABELS,        0, ID_POST_ISOLINES,
    ID_POST_ISOAREAS, 0, ID_HELP_INDEX,    ID_CONTEXT_HELP,       0, CMainFrame::ID_ACTIVE_RESULT};
// Commands that only an accelerator sends, or nothing: the frame carries their actions so that
// their shortcuts work.
constexpr unsigned kUnlisted[] = {ID_VIEW_VECTORS, ID_HELP, CMainFrame::ID_DEFAULT_HELP, 32794, 32795};

// Bar menu 134: the three bars.
struct BarMenuEntry {
    unsigned id;
    const char* text;
};
// ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR have no row in kCommands, so their texts live here and
// createPopupMenu talks to the router itself instead of taking actions from the command manager.
constexpr BarMenuEntry kBarMenu[] = {{ID_VIEW_TOOLBAR, "Barra de &herramientas"},
                                     {CMainFrame::ID_VIEW_BUTTONBAR, "&Barra de botones"},
                                     {ID_VIEW_STATUS_BAR, "Linea de e&stado"}};

}  // namespace

CMainFrame::CMainFrame(CPostVarnDoc* document) : m_document(document) {
    RegisterPostQuorlBitmaps();
    setWindowTitle(QString::fromStdString(LoadString(kProgramTitle)));
    setWindowIcon(QIcon(QPixmap::fromImage(LoadIcon(kPostQuorlIcon))));
    m_view = new CPostVarnView(this);
    setCentralWidget(m_view);
    // The target list is built anew on each call, so the application is looked up at that moment
    // rather than stored. The view and the document come before the frame and can therefore take a
    // command ahead of it.
    m_pRouter = std::make_unique<CommandRouter>([this]() -> std::vector<CommandTarget*> {
        CPostVarnApp* app = PostApp();
        return {m_view, m_document, this, app};
    });
    m_pCommands = new CommandManager(kCommands, *m_pRouter, this);
    RegisterCommands();
    CreateToolBar();
    CreateMenus();
    CreateButtonBar();
    CreateStatusBar();
    // The panels, in the order legend, information, materials.
    m_wndLegendPanel = new CLegendPanel(this);
    m_wndLegendPanel->Create();
    m_wndInfoPanel = new CInfoPanel(this);
    m_wndInfoPanel->Create();
    m_wndMaterialsPanel = new CMaterialsPanel(this);
    m_wndMaterialsPanel->Create();
    setMinimumSize(400, 300);
    resize(900, 720);
    // Centred on the screen however the program was started: a window manager would otherwise put it
    // beside the window of the program that started it (Quorl's "PostProceso"), off the screen's edge.
    m_placement.CentreOnScreen();
    setAcceptDrops(true);
    // Started last: the update handlers of the three panels use their pointers without a null
    // test, so the panels have to exist before the first update runs.
    m_pCommands->StartIdleUpdates(200);
}

CMainFrame::~CMainFrame() = default;

// Runs before the bars and panels are created. That works because the handlers capture only the
// frame and read its members when a command or an update arrives.
void CMainFrame::RegisterCommands() {
    // Goes through closeEvent like the window's own close button, so the same checks apply to both
    // ways out.
    OnCommand(ID_APP_EXIT, [this] { close(); });
    OnCommand(ID_VIEW_TOOLBAR, [this] { ToggleBar(m_wndToolBar); });
    OnUpdateCommand(ID_VIEW_TOOLBAR,
                    [this](CmdUI& ui) { ui.SetCheck(m_wndToolBar && m_wndToolBar->isVisible()); });
    OnCommand(ID_VIEW_BUTTONBAR, [this] { ToggleBar(m_buttonBar); });
    OnUpdateCommand(ID_VIEW_BUTTONBAR,
                    [this](CmdUI& ui) { ui.SetCheck(m_buttonBar && m_buttonBar->isVisible()); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { ToggleBar(statusBar()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
    OnCommand(ID_VIEW_MATERIALS, [this] { OnViewMaterialsPanel(); });
    // The entry is greyed while no materials are wanted, and the tick follows the panel's real
    // visibility. The legend entry below does the same with its Active() state, whereas the
    // information entry has no such condition.
    OnUpdateCommand(ID_VIEW_MATERIALS, [this](CmdUI& ui) {
        ui.Enable(m_wndMaterialsPanel->m_bWanted != 0);
        ui.SetCheck(m_wndMaterialsPanel->isVisible() ? 1 : 0);
    });
    OnCommand(ID_VIEW_LEGEND, [this] { OnViewLegendPanel(); });
    OnUpdateCommand(ID_VIEW_LEGEND, [this](CmdUI& ui) {
        ui.Enable(m_wndLegendPanel->Active());
        ui.SetCheck(m_wndLegendPanel->isVisible() ? 1 : 0);
    });
    OnCommand(ID_VIEW_INFO, [this] { OnViewInfo(); });
    OnUpdateCommand(ID_VIEW_INFO, [this](CmdUI& ui) { ui.SetCheck(m_wndInfoPanel->isVisible() ? 1 : 0); });
    // The help file of the application; without one the help service says so.
    for (unsigned id : {ID_HELP_INDEX, ID_HELP_USING, ID_HELP, ID_CONTEXT_HELP, ID_DEFAULT_HELP})
        OnCommand(id, [] { ShowHelpContext(0); });
}

void CMainFrame::ToggleBar(QWidget* bar) {
    if (bar)
        bar->setVisible(!bar->isVisible());
}

void CMainFrame::CreateToolBar() {
    m_wndToolBar = new QToolBar(QString::fromStdString(LoadString(kToolBarTitle)), this);
    m_wndToolBar->setObjectName(QStringLiteral("toolBar"));
    m_wndToolBar->setIconSize(QSize(18, 18));
    m_wndToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    for (unsigned id : kToolBar) {
        // The placeholder id becomes a fixed-width label instead of a button. The fixed width
        // keeps the bar's layout still when the caption changes.
        if (id == ID_ACTIVE_RESULT) {
            m_wndActiveResult = new QLabel(m_wndToolBar);
            m_wndActiveResult->setObjectName(QStringLiteral("activeResult"));
            m_wndActiveResult->setFixedWidth(kActiveResultWidth);
            m_wndActiveResult->setAlignment(Qt::AlignCenter);
            m_wndActiveResult->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            m_wndActiveResult->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
            m_wndToolBar->addWidget(m_wndActiveResult);
            continue;
        }
        m_pCommands->AddButtons(m_wndToolBar, std::span<const unsigned>(&id, 1));
    }
    // The contour buttons get drop-down arrows with the components of the current step.
    for (unsigned id : {ID_POST_ISOAREAS, ID_POST_ISOLINES}) {
        QToolButton* button = ToolBarButton(id);
        if (!button)
            continue;
        auto* menu = new QMenu(button);
        // The menu is filled at each opening, so it follows the step that is current then and
        // needs no refresh when the load case changes.
        connect(menu, &QMenu::aboutToShow, this, [this, id, menu] { OnToolBarDropDown(id, menu); });
        button->setMenu(menu);
        // With MenuButtonPopup only the arrow opens the menu; a click on the button itself still
        // sends the plain contour command.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

// Null when the bar does not exist yet, when no action carries the id, or when the action's widget
// is not a tool button, as with the caption label.
QToolButton* CMainFrame::ToolBarButton(unsigned id) const {
    if (!m_wndToolBar)
        return nullptr;
    for (QAction* action : m_wndToolBar->actions())
        if (CommandIdOf(action) == id)
            return qobject_cast<QToolButton*>(m_wndToolBar->widgetForAction(action));
    return nullptr;
}

// The leading :: selects the free function of LoadCaseDlg.cpp; without it the method would call
// itself without end.
bool CMainFrame::EnsureLoadCase() { return ::EnsureLoadCase(); }

void CMainFrame::OnToolBarDropDown(unsigned id, QMenu* menu) {
    // The result can be ignored: BuildComponentMenu checks the current analysis and step itself
    // and leaves the menu empty when they are not valid.
    EnsureLoadCase();
    BuildComponentMenu(id == ID_POST_ISOAREAS ? ID_FIRST_ISOAREA_COMPONENT : ID_FIRST_ISOLINE_COMPONENT,
                       menu);
}

// Fills the menu with one submenu per result set located at points, and one entry per component.
// An entry's id is first plus its position in m_componentEntries, which maps it back to set and
// component. If set 0 has 4 components and set 1 is not at points, the first component of set 2
// gets id first + 4 and the record {set 2, component 0}.
void CMainFrame::BuildComponentMenu(unsigned first, QMenu* menu) {
    // Both contour menus share this table, so ids refer to the menu built last. Clearing before
    // the checks means an early return leaves no old entries behind.
    m_componentEntries.clear();
    menu->clear();
    const ViewerModel* m = theModel;
    if (!m || m->currentAnalysis < 0 || m->currentAnalysis >= static_cast<int>(m->analyses.size()))
        return;
    const AnalysisEntry& analysis = m->analyses[static_cast<std::size_t>(m->currentAnalysis)];
    if (m->currentStep < 0 || m->currentStep >= static_cast<int>(analysis.steps.size()))
        return;
    const StepEntry& step = analysis.steps[static_cast<std::size_t>(m->currentStep)];
    for (std::size_t i = 0; i < step.sets.size(); ++i) {
        const ResultSet& set = *step.sets[i];
        if (set.location != kAtPoints)
            continue;
        std::string title = set.name;
        // Drops one leading blank from the set's name, for the title only; the result set itself
        // is not changed.
        if (!title.empty() && title.front() == ' ')
            title.erase(0, 1);
        QMenu* popup = menu->addMenu(QString::fromStdString(title));
        for (std::size_t k = 0; k < set.components.size(); ++k) {
            // The table may not grow past kComponentEntries, as ids are handed out from a range
            // starting at first. Filling stops for good here, so later components and sets are
            // left out of the menu.
            if (static_cast<int>(m_componentEntries.size()) >= kComponentEntries)
                return;
            const unsigned id = first + static_cast<unsigned>(m_componentEntries.size());
            m_componentEntries.push_back({set.components[k].name, static_cast<int>(i), static_cast<int>(k)});
            QAction* action = popup->addAction(QString::fromStdString(set.components[k].name));
            action->setData(id);
            // The captured first tells which contour button the menu belongs to, since the table
            // entry itself holds only set and component.
            connect(action, &QAction::triggered, this, [this, id, first] {
                if (first == ID_FIRST_ISOAREA_COMPONENT)
                    OnIsoareaComponent(id);
                else
                    OnIsolineComponent(id);
            });
        }
    }
}

void CMainFrame::OnIsoareaComponent(unsigned id) {
    // An id below the first one would wrap to a huge k in this unsigned subtraction; the range
    // test below rejects it before k is used as an index. The first id plus 4 selects entry 4.
    const std::size_t k = id - ID_FIRST_ISOAREA_COMPONENT;
    if (id >= ID_FIRST_ISOAREA_COMPONENT && k < m_componentEntries.size())
        IsoareaPlot(m_componentEntries[k].set, m_componentEntries[k].component);
}

void CMainFrame::OnIsolineComponent(unsigned id) {
    const std::size_t k = id - ID_FIRST_ISOLINE_COMPONENT;
    // Reads the same table as OnIsoareaComponent, with positions counted from the isoline base
    // instead.
    if (id >= ID_FIRST_ISOLINE_COMPONENT && k < m_componentEntries.size())
        IsolinePlot(m_componentEntries[k].set, m_componentEntries[k].component);
}

void CMainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    QMenu* file = m_pCommands->AddMenu(bar, "&Archivo", kFileMenu);
    for (unsigned k = 0; k < 4; ++k) {
        // The actions are kept in menu order because UpdateRecentFiles pairs them with the paths
        // by position.
        QAction* action = m_pCommands->Action(ID_FILE_MRU_FILE1 + k);
        file->addAction(action);
        m_recentActions.push_back(action);
    }
    m_pRecentSeparator = file->addSeparator();
    file->addAction(m_pCommands->Action(ID_APP_EXIT));
    m_pCommands->AddMenu(bar, "&Ver", kViewMenu);
    m_pCommands->AddMenu(bar, "&Postproceso", kPostMenu);
    m_pCommands->AddMenu(bar, "&Opciones", kOptionsMenu);
    m_pCommands->AddMenu(bar, "Ay&uda", kHelpMenu);
    for (unsigned id : kUnlisted) {
        QAction* action = m_pCommands->Action(id);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // An empty list hides the four placeholder entries and their separator until real paths are
    // supplied.
    UpdateRecentFiles({});
}

// Counts in menu bar order from 0 (&Archivo) to 4 (Ay&uda); any other index gives null.
QMenu* CMainFrame::Menu(int index) const {
    const QList<QAction*> menus = menuBar()->actions();
    return index >= 0 && index < menus.size() ? menus[index]->menu() : nullptr;
}

// Path k goes to entry k and shows its file name only: a second path /data/beam.res reads "&2
// beam.res", so the digit is its mnemonic key. Entries without a path are hidden, and paths beyond
// the number of entries are ignored.
void CMainFrame::UpdateRecentFiles(const std::vector<std::string>& files) {
    for (size_t k = 0; k < m_recentActions.size(); ++k) {
        QAction* action = m_recentActions[k];
        const bool used = k < files.size();
        action->setVisible(used);
        if (used)
            action->setText(QStringLiteral("&%1 %2").arg(k + 1).arg(
                QFileInfo(QString::fromStdString(files[k])).fileName()));
    }
    if (m_pRecentSeparator)
        m_pRecentSeparator->setVisible(!files.empty());
}

void CMainFrame::OpenFileCommand() { m_pCommands->Execute(ID_FILE_OPEN); }

// Qt calls this for a right click on the bars, and the status line's handler calls it too. Every
// call makes a fresh menu whose ticks and enabled states come from the router at that moment. The
// caller owns the result.
QMenu* CMainFrame::createPopupMenu() {
    auto* menu = new QMenu(QStringLiteral("&Herramientas"), this);
    for (const BarMenuEntry& entry : kBarMenu) {
        QAction* action = menu->addAction(QString::fromUtf8(entry.text));
        const CmdUI ui = m_pRouter->Update(entry.id);
        action->setEnabled(ui.m_bEnabled);
        action->setCheckable(true);
        action->setChecked(ui.m_nCheck == 1);
        const unsigned id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { m_pRouter->Execute(id); });
    }
    return menu;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // Only the first dropped item is opened, and only if it is a local file. dragEnterEvent is
    // less strict and accepts anything with URLs, so a web link can be dragged in but is ignored
    // here.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile() || !PostApp())
        return;
    event->acceptProposedAction();
    PostApp()->OpenDocumentFile(urls.front().toLocalFile().toStdString());
}

// Creates all kButtonBarButtons buttons once, without text and hidden; the menus later only change
// texts and visibility by index. The index is also what a click passes to the view.
void CMainFrame::CreateButtonBar() {
    m_buttonBar = new QToolBar(QString::fromStdString(LoadString(kButtonBarTitle)), this);
    m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
    m_buttonBar->setOrientation(Qt::Vertical);
    m_buttonBar->setAllowedAreas(Qt::LeftToolBarArea | Qt::RightToolBarArea);
    addToolBar(Qt::RightToolBarArea, m_buttonBar);
    for (int i = 0; i < kButtonBarButtons; ++i) {
        auto* button = new QToolButton(m_buttonBar);
        button->setObjectName(QString::number(kFirstBarButtonId + i));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Keeps a click from taking the keyboard focus away from the widget that has it.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, i] { m_view->SelectButtonBarItem(i); });
        m_buttons[static_cast<std::size_t>(i)] = button;
        // A tool bar shows and hides an added widget through the action that addWidget returns, so
        // these actions are stored beside the buttons and visibility is switched on them.
        m_buttonActions[static_cast<std::size_t>(i)] = m_buttonBar->addWidget(button);
        m_buttonActions[static_cast<std::size_t>(i)]->setVisible(false);
    }
    // Has to follow the loop: the measurement borrows the first button and the width is then set
    // on all of them.
    FixButtonBarWidth(ScreenMenuLabels());
}

void CMainFrame::FixButtonBarWidth(const std::vector<std::string>& labels) {
    // One width for every menu: a bar that followed its labels would move the drawing area's edge,
    // and the model with it, from one menu to the next.
    QToolButton& probe = *m_buttons[0];
    const QString shown = probe.text();
    int width = kButtonBarMinWidth;
    for (const std::string& label : labels) {
        probe.setText(QString::fromStdString(label));
        width = std::max(width, probe.sizeHint().width());
    }
    probe.setText(shown);
    for (QToolButton* button : m_buttons) button->setFixedWidth(width);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    // Pane 0 of the original. Its lock-key panes are left out: Qt cannot read those keys' state.
    m_wndStatusPane = new QLabel(bar);
    m_wndStatusPane->setObjectName(QStringLiteral("statusPane"));
    bar->addWidget(m_wndStatusPane, 1);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& at) {
        // exec returns only when the menu has closed, so the unique_ptr can delete it at the end
        // of the handler.
        std::unique_ptr<QMenu> menu(createPopupMenu());
        menu->exec(bar->mapToGlobal(at));
    });
    SetStatusText({});
}

QToolButton* CMainFrame::ButtonBarButton(int index) const {
    return index >= 0 && index < kButtonBarButtons ? m_buttons[static_cast<std::size_t>(index)] : nullptr;
}

void CMainFrame::ShowButtonBarItem(int index, const std::string& text) {
    if (index < 0 || index >= kButtonBarButtons)
        return;
    m_buttons[static_cast<std::size_t>(index)]->setText(QString::fromStdString(text));
    m_buttonActions[static_cast<std::size_t>(index)]->setVisible(true);
}

// Hides the button but keeps its text, so GetButtonBarItemText still returns the last label of a
// hidden item; IsButtonBarItemShown tells the two cases apart.
void CMainFrame::HideButtonBarItem(int index) {
    if (index >= 0 && index < kButtonBarButtons)
        m_buttonActions[static_cast<std::size_t>(index)]->setVisible(false);
}

std::string CMainFrame::GetButtonBarItemText(int index) const {
    if (index < 0 || index >= kButtonBarButtons)
        return {};
    return m_buttons[static_cast<std::size_t>(index)]->text().toStdString();
}

// Asks the action and not the button, so an item counts as shown even while the whole bar is
// switched off.
bool CMainFrame::IsButtonBarItemShown(int index) const {
    return index >= 0 && index < kButtonBarButtons &&
           m_buttonActions[static_cast<std::size_t>(index)]->isVisible();
}

// An empty text brings back the idle message, so StatusText returns that message after a reset,
// not an empty string.
void CMainFrame::SetStatusText(const std::string& text) {
    const std::string shown = text.empty() ? LoadString(kIdleText) : text;
    m_wndStatusPane->setText(QString::fromStdString(shown));
}

void CMainFrame::SetStatusPaneText(const std::string& text) { SetStatusText(text); }

std::string CMainFrame::StatusText() const { return m_wndStatusPane->text().toStdString(); }

void CMainFrame::SetActiveResultText(const std::string& text) {
    m_wndActiveResult->setText(QString::fromStdString(text));
}

std::string CMainFrame::ActiveResultText() const { return m_wndActiveResult->text().toStdString(); }

// /data/beam.res gives "beam.res - " followed by the program title; an empty path leaves the
// program title alone.
void CMainFrame::SetDocumentTitle(const std::string& path) {
    const QString program = QString::fromStdString(LoadString(kProgramTitle));
    if (path.empty())
        setWindowTitle(program);
    else
        setWindowTitle(QFileInfo(QString::fromStdString(path)).fileName() + QStringLiteral(" - ") + program);
}

// Records whether the scene has materials to show, and moves the panel only while the user's
// switch m_bMaterialsPanelOn is on. Hiding it here leaves the switch alone, so the panel returns
// with the next call that wants it. With the switch off, only the wish is stored.
void CMainFrame::SetMaterialsWanted(int on) {
    m_wndMaterialsPanel->m_bWanted = on;
    if (!m_bMaterialsPanelOn)
        return;
    if (on) {
        m_wndMaterialsPanel->show();
        // Showing the panel can make it the active window; this hands activation back to the main
        // window.
        activateWindow();
    } else {
        m_wndMaterialsPanel->hide();
    }
}

// The user's toggle: it sets the switch that SetMaterialsWanted obeys and leaves m_bWanted as it
// is. The panel counts as up only when it is both visible and wanted.
void CMainFrame::OnViewMaterialsPanel() {
    const bool up = m_wndMaterialsPanel->isVisible() && m_wndMaterialsPanel->m_bWanted;
    m_wndMaterialsPanel->setVisible(!up);
    m_bMaterialsPanelOn = up ? 0 : 1;
    activateWindow();
}

// Same scheme as the materials toggle, with the legend's Active() state in place of m_bWanted.
void CMainFrame::OnViewLegendPanel() {
    const bool up = m_wndLegendPanel->isVisible() && m_wndLegendPanel->Active();
    m_wndLegendPanel->setVisible(!up);
    m_bLegendPanelOn = up ? 0 : 1;
    activateWindow();
}

// Remembers on entry whether the legend was up, and shows it again on leaving only in that case.
// The switch is cleared as well as the panel hidden, because ShowLegendPanel acts while the switch
// is on and a redraw could bring the panel back. Entries and exits must alternate: a second entry
// would find the panel hidden and store 0.
void CMainFrame::OnSetPreviewMode(bool entering) {
    if (entering) {
        m_bLegendBeforePreview = m_wndLegendPanel->isVisible() && m_wndLegendPanel->Active() ? 1 : 0;
        m_wndLegendPanel->hide();
        m_bLegendPanelOn = 0;
    } else if (m_bLegendBeforePreview) {
        m_wndLegendPanel->show();
        m_bLegendPanelOn = 1;
    }
}

void CMainFrame::OnViewInfo() {
    ToggleModelInfo();
    OnMenuPostprocess();
    activateWindow();
}

// First step of a value request: store the prompt, then call AskValue, then fetch the text with
// GetValueAnswer. False means that the prompt is empty.
bool CMainFrame::SetValuePrompt(const std::string& prompt) {
    m_strValuePrompt = prompt;
    return !m_strValuePrompt.empty();
}

bool CMainFrame::AskValue() {
    CValueInputDlg dialog(this);
    dialog.m_strPrompt = m_strValuePrompt;
    const bool ok = dialog.DoModal() == IDOK;
    m_strValueAnswer = dialog.m_strValue;
    // A cancelled dialog leaves an empty answer, so neither its text nor that of an earlier
    // request can be read afterwards.
    if (!ok)
        m_strValueAnswer.clear();
    return ok;
}

// Returns the length of the answer. Zero stands for a cancelled dialog as well as an accepted
// empty text; only the result of AskValue separates them.
int CMainFrame::GetValueAnswer(std::string& answer) const {
    answer = m_strValueAnswer;
    return static_cast<int>(answer.size());
}

// Without a document nothing can object to closing; otherwise the document decides.
bool CMainFrame::CanCloseFrame() { return !m_document || m_document->CanCloseFrame(); }

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The program ends through the application's exit step, never by closing this window.
    event->ignore();
    CPostVarnApp* app = PostApp();
    // The order matters: once a quit is requested, further close events stop before CanCloseFrame,
    // so the document is not asked a second time.
    if (!app || app->QuitRequested() || !CanCloseFrame())
        return;
    app->RequestQuit();
    // Until the graphics have started, the exit step is called from here; afterwards the request
    // alone is left with the application.
    if (!app->m_bGraphicsStarted)
        app->ExitInstance();
}
