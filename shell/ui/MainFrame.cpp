#include "shell/ui/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <algorithm>

#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "platform/qt/StoredFrameRect.h"
#include "shell/model/TamberlexDoc.h"
#include "shell/ui/ColorView.h"
#include "shell/ui/InfoView.h"
#include "shell/ui/PerfilView.h"
#include "shell/ui/QuorlApp.h"
#include "shell/ui/SplashWnd.h"

using namespace platform;

namespace {

constexpr StoredFrameRect kStoredPosition{"Position", "Left", "Top", "Right", "Bottom", true};

constexpr unsigned kToolBarTitle = 422;   // "Barra de botones"
constexpr unsigned kFlowBarTitle = 407;   // "Flujo de cálculo"
constexpr unsigned kFirstStepText = 409;  // 409-414, the six steps
constexpr unsigned kIdleText = 57345;     // "Para ayuda, Pulse F1"
constexpr unsigned kAppTitle = 57344;     // "TK-Quorl"

constexpr CommandDef kCommands[] = {
    // &Archivo
    {32792, "&Nuevo", "Ctrl+N"},
    {ID_FILE_OPEN, "&Abrir...", "Ctrl+A"},
    {ID_FILE_SAVE_AS, "Gu&ardar como...", "Ctrl+G"},
    {ID_FILE_PRINT, "Im&primir...", nullptr},
    {ID_FILE_PRINT_PREVIEW, "Presen&tación preliminar", nullptr},
    {ID_FILE_PRINT_SETUP, "&Especificar impresora", nullptr},
    {ID_FILE_SEND_MAIL, "En&viar", nullptr},
    {ID_FILE_MRU_FILE1, "Archivo reciente", nullptr},
    {ID_FILE_MRU_FILE1 + 1, "Archivo reciente", nullptr},
    {ID_FILE_MRU_FILE1 + 2, "Archivo reciente", nullptr},
    {ID_FILE_MRU_FILE1 + 3, "Archivo reciente", nullptr},
    {ID_APP_EXIT, "&Salir", nullptr},
    // &Ver
    {ID_VIEW_TOOLBAR, "&Barra de botones", nullptr},
    {ID_VIEW_STATUS_BAR, "&Linea de estado", nullptr},
    {CMainFrame::ID_VIEW_FLOWBAR, "Barra de &flujo", nullptr},
    {CColorView::ID_VIEW_ZOOM, "&Zoom", "Ctrl+Z"},
    // The menus name the keys as the Spanish keyboard does ("Fin", "Inicio"), not as Qt would.
    {CColorView::ID_VIEW_RESTORE_ZOOM, "&Restaurar zoom\tCtrl+Inicio", "Ctrl+Inicio"},
    // &Cálculo
    {32770, "Matriz &rigidez elemental", "Ctrl+K"},
    {32771, "&Vector temperaturas elemental", "Ctrl+F"},
    {32780, "&Condiciones de contorno", "Ctrl+C"},
    {32772, "Resolución &sistema", "Ctrl+S"},
    {32778, "&Flujos", "Ctrl+T"},
    {32775, "Re&acciones", "Ctrl+R"},
    {32789, "&PostProceso\tCtrl+Fin", "Ctrl+Fin"},
    // &Opciones
    {32781, "&Usuario", nullptr},
    {32784, "&Nueva sesión", nullptr},
    {32782, "&Configuración", nullptr},
    {32788, "&Fuentes", nullptr},
    // Ay&uda
    {ID_HELP_INDEX, "&Índice", nullptr},
    {ID_HELP_USING, "&Uso de la ayuda", nullptr},
    {ID_APP_ABOUT, "&Acerca de TK-Quorl...", nullptr},
    // Buttons and keys only
    {ID_CONTEXT_HELP, nullptr, "Mayús+F1"},
    {ID_HELP, nullptr, "F1"},
    {552, nullptr, nullptr},
    {556, nullptr, nullptr},
    {560, nullptr, nullptr},
    {32791, nullptr, nullptr},
};

constexpr unsigned kFileMenu[] = {32792,
                                  ID_FILE_OPEN,
                                  ID_FILE_SAVE_AS,
                                  0,
                                  ID_FILE_PRINT,
                                  ID_FILE_PRINT_PREVIEW,
                                  ID_FILE_PRINT_SETUP,
                                  0,
                                  ID_FILE_SEND_MAIL,
                                  0};
constexpr unsigned kViewMenu[] = {ID_VIEW_TOOLBAR,
                                  ID_VIEW_STATUS_BAR,
                                  CMainFrame::ID_VIEW_FLOWBAR,
                                  0,
                                  CColorView::ID_VIEW_ZOOM,
                                  CColorView::ID_VIEW_RESTORE_ZOOM};
constexpr unsigned kCalcMenu[] = {32770, 32771, 32780, 32772, 32778, 32775, 0, 32789};
constexpr unsigned kOptionsMenu[] = {32781, 32784, 32782, 32788};
constexpr unsigned kHelpMenu[] = {ID_HELP_INDEX, ID_HELP_USING, 0, ID_APP_ABOUT};

constexpr unsigned kMainToolBar[] = {32792,
                                     ID_FILE_OPEN,
                                     ID_FILE_SAVE_AS,
                                     0,
                                     ID_FILE_PRINT,
                                     ID_FILE_PRINT_PREVIEW,
                                     0,
                                     CColorView::ID_VIEW_ZOOM,
                                     CColorView::ID_VIEW_RESTORE_ZOOM,
                                     0,
                                     32770,
                                     32771,
                                     0,
                                     32780,
                                     32772,
                                     0,
                                     32778,
                                     32775,
                                     0,
                                     32789,
                                     0,
                                     ID_HELP_INDEX,
                                     ID_CONTEXT_HELP};
constexpr unsigned kFlowToolBar[] = {552, 556, 560, 0, CFlowToolBar::kStepComboId, 32791};

// The mesh view's commands, routed to it first as the active view.
class CViewCommands : public CommandTarget {
public:
    explicit CViewCommands(CMainFrame& frame) {
        const auto view = [&frame] { return frame.ColorView(); };
        OnCommand(CColorView::ID_VIEW_ZOOM, [view] {
            if (CColorView* v = view())
                v->OnViewZoom();
        });
        OnUpdateCommand(CColorView::ID_VIEW_ZOOM, [view](CmdUI& ui) {
            CColorView* v = view();
            ui.Enable(v != nullptr);
            ui.SetCheck(v && v->IsZoomChecked() ? 1 : 0);
        });
        OnCommand(CColorView::ID_VIEW_RESTORE_ZOOM, [view] {
            if (CColorView* v = view())
                v->OnViewRestoreZoom();
        });
        OnCommand(ID_FILE_PRINT, [view] {
            if (CColorView* v = view())
                v->OnFilePrint();
        });
        OnCommand(ID_FILE_PRINT_PREVIEW, [view] {
            if (CColorView* v = view())
                v->OnFilePrintPreview();
        });
    }
};

}  // namespace

// --- The flow toolbar --------------------------------------------------------------------------------

CFlowToolBar::CFlowToolBar(QWidget* parent) : QToolBar(parent) {}

bool CFlowToolBar::Create(CommandManager& commands) {
    m_bVertical = 0;
    setObjectName(QStringLiteral("FlowBar"));
    setWindowTitle(QString::fromStdString(LoadString(kFlowBarTitle)));
    setIconSize(QSize(18, 18));
    for (unsigned id : kFlowToolBar) {
        if (id == 0) {
            addSeparator();
        } else if (id == kStepComboId) {
            m_wndStepCombo = new QComboBox(this);
            m_wndStepCombo->setObjectName(QString::number(kStepComboId));
            m_wndStepCombo->setFixedWidth(kComboWidth);
            m_wndStepCombo->setMaxVisibleItems(10);
            m_wndStepCombo->setFont(QApplication::font());
            m_pComboAction = addWidget(m_wndStepCombo);
            m_pComboAction->setProperty("commandId", kStepComboId);
            // The list follows its update rule through the command's own action, which the idle
            // update and the menus set like every other command's; the toolbar's widget action is
            // not one of the command manager's and would never be reached.
            QAction* rule = commands.Action(kStepComboId);
            connect(rule, &QAction::enabledChanged, m_wndStepCombo, &QWidget::setEnabled);
            m_wndStepCombo->setEnabled(rule->isEnabled());
        } else {
            commands.AddButtons(this, std::span<const unsigned>(&id, 1));
        }
    }
    FillStepCombo();
    FitStepCombo();
    connect(this, &QToolBar::orientationChanged, this, [this](Qt::Orientation orientation) {
        orientation == Qt::Vertical ? SetVertical() : SetHorizontal();
    });
    SetHorizontal();
    return true;
}

void CFlowToolBar::FillStepCombo() {
    if (!m_wndStepCombo)
        return;
    m_wndStepCombo->clear();
    for (unsigned k = 0; k < 6; ++k)
        m_wndStepCombo->addItem(QString::fromStdString(LoadString(kFirstStepText + k)));
    m_wndStepCombo->setCurrentIndex(-1);
}

void CFlowToolBar::FitStepCombo() {
    if (!m_wndStepCombo)
        return;
    // The student reads the current step whole, at the font in use: the list is as wide as its
    // longest step needs (never narrower than the original 250 pixels), and its drop-down with it.
    m_wndStepCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_wndStepCombo->setFixedWidth(std::max(kComboWidth, m_wndStepCombo->sizeHint().width()));
}

void CFlowToolBar::SetHorizontal() {
    m_bVertical = 0;
    if (m_pComboAction)
        m_pComboAction->setVisible(true);
}

void CFlowToolBar::SetVertical() {
    m_bVertical = 1;
    if (m_pComboAction)
        m_pComboAction->setVisible(false);
}

// --- The frame --------------------------------------------------------------------------------------------

CMainFrame::CMainFrame(CQuorlApp& app, CTamberlexDoc& document)
    : m_app(app), m_document(document), m_placement(*this) {
    setProperty(platform::kHelpContextProperty, platform::WindowHelpContext(kResourceId));
    setAcceptDrops(true);
    setMinimumSize(kMinimumSize, kMinimumSize);
    m_pViewCommands = std::make_unique<CViewCommands>(*this);
    m_pRouter = std::make_unique<CommandRouter>([this]() -> std::vector<CommandTarget*> {
        return {m_pViewCommands.get(), &m_document, this, &m_app};
    });
    OnCommand(ID_VIEW_FLOWBAR, &CMainFrame::OnViewFlowBar);
    OnUpdateCommand(ID_VIEW_FLOWBAR, &CMainFrame::OnUpdateViewFlowBar);
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_TOOLBAR,
                    [this](CmdUI& ui) { ui.SetCheck(m_wndToolBar && m_wndToolBar->isVisible()); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::Create() {
    RegisterToolBarBitmaps();
    m_pCommands = new CommandManager(kCommands, *m_pRouter, this);
    if (!OnCreateClient())
        return false;
    if (!CreateBars())
        return false;
    CreateMenus();
    CreateStatusBar();
    m_bCreated = true;
    setWindowIcon(QIcon());
    UpdateTitle();
    // The system's size for a window of its own choosing, which leaves room on a small screen for
    // the frame a window manager adds.
    resize(platform::FramePlacement::DefaultClientSize(*this, QSize(800, 600)));
    RestorePosition();
    CSplashWnd::ShowSplash(this);
    // The controls open in the state their rules give, not enabled until the first idle update.
    m_pCommands->UpdateAll();
    m_pCommands->StartIdleUpdates(200);
    return true;
}

bool CMainFrame::OnCreateClient() {
    m_wndSplitter = new QSplitter(Qt::Horizontal, this);
    m_wndSplitter->setObjectName(QStringLiteral("Splitter"));
    m_pColorView = new CColorView(m_app.Config, m_wndSplitter);
    m_wndRightSplitter = new QSplitter(Qt::Vertical, m_wndSplitter);
    m_wndRightSplitter->setObjectName(QStringLiteral("RightSplitter"));
    m_pPerfilView = new CPerfilView(m_wndRightSplitter);
    m_pInfoView = new CInfoView(m_wndRightSplitter);
    m_wndSplitter->addWidget(m_pColorView);
    m_wndSplitter->addWidget(m_wndRightSplitter);
    m_wndRightSplitter->addWidget(m_pPerfilView);
    m_wndRightSplitter->addWidget(m_pInfoView);
    m_pColorView->SetMainFrame(this);
    // The document reaches the views through the application (its host), which finds them here.
    m_pColorView->SetDocument(&m_document);
    m_pPerfilView->SetDocument(&m_document);
    m_pInfoView->SetDocument(&m_document);
    setCentralWidget(m_wndSplitter);
    return m_pInfoView != nullptr;
}

void CMainFrame::SizeSplitters() {
    const int W = m_wndSplitter->width();
    const int H = m_wndSplitter->height();
    // The mesh view square as tall as the client area, the band view square with the width left;
    // in a window taller than wide both are clamped into the client area.
    const int left = std::clamp(H, 0, std::max(0, W - m_wndSplitter->handleWidth()));
    m_wndSplitter->setSizes({left, std::max(0, W - left)});
    const int top = std::clamp(W - H, 0, H);
    m_wndRightSplitter->setSizes({top, std::max(0, H - top)});
}

void CMainFrame::FinishLayout() {
    QApplication::sendPostedEvents();
    SizeSplitters();
    m_bLaidOut = true;
    // The views' first update once the panes have their final size.
    m_document.UpdateAllViews(true);
}

bool CMainFrame::CreateBars() {
    m_wndToolBar = addToolBar(QString::fromStdString(LoadString(kToolBarTitle)));
    m_wndToolBar->setObjectName(QStringLiteral("ToolBar"));
    m_wndToolBar->setIconSize(QSize(18, 18));
    m_pCommands->AddButtons(m_wndToolBar, kMainToolBar);
    m_wndFlowBar = new CFlowToolBar(this);
    if (!m_wndFlowBar->Create(*m_pCommands))
        return false;
    // A row of its own, so the step list has its full width beside the buttons.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_wndFlowBar);
    connect(m_wndFlowBar->StepCombo(), qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (m_bSettingStep)
            return;
        // A choice made before the idle update caught up with a change of mode or phase: the rule
        // decides, and puts the list back where it disables it.
        if (!m_pRouter->Update(CFlowToolBar::kStepComboId).m_bEnabled) {
            m_pCommands->UpdateAll();
            return;
        }
        m_pRouter->Execute(CFlowToolBar::kStepComboId);
    });
    return true;
}

void CMainFrame::CreateMenus() {
    QMenuBar* bar = menuBar();
    m_pFileMenu = m_pCommands->AddMenu(bar, "&Archivo", kFileMenu);
    for (unsigned k = 0; k < 4; ++k) {
        QAction* action = m_pCommands->Action(ID_FILE_MRU_FILE1 + k);
        m_pFileMenu->addAction(action);
        m_recentActions.push_back(action);
    }
    m_pRecentSeparator = m_pFileMenu->addSeparator();
    m_pFileMenu->addAction(m_pCommands->Action(ID_APP_EXIT));
    m_pCommands->AddMenu(bar, "&Ver", kViewMenu);
    m_pCommands->AddMenu(bar, "&Cálculo", kCalcMenu);
    m_pCommands->AddMenu(bar, "&Opciones", kOptionsMenu);
    m_pCommands->AddMenu(bar, "Ay&uda", kHelpMenu);
    // The context-help button's command exists without a menu entry; F1, which the idle status text
    // names, is carried by the frame so that it answers wherever the focus is in the window.
    m_pCommands->Action(ID_CONTEXT_HELP);
    QAction* help = m_pCommands->Action(ID_HELP);
    help->setShortcutContext(Qt::WindowShortcut);
    addAction(help);
    UpdateRecentFiles();
}

CColorView* CMainFrame::ColorView() const { return m_pColorView; }
CPerfilView* CMainFrame::PerfilView() const { return m_pPerfilView; }
CInfoView* CMainFrame::InfoView() const { return m_pInfoView; }

QMenu* CMainFrame::Menu(int index) const {
    const QList<QAction*> menus = menuBar()->actions();
    return index >= 0 && index < menus.size() ? menus[index]->menu() : nullptr;
}

void CMainFrame::UpdateRecentFiles() {
    const std::vector<std::string>& files = m_app.RecentFiles();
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

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    m_pProgress = std::make_unique<CStatusBarProgress>(bar);
    m_pProgress->SetStatusText(LoadString(kIdleText));
    // The coordinate panes: an eighth of the screen's width each. The lock-key panes are left out:
    // Qt cannot read the state of those keys.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() / 8 : 100;
    for (QLabel** pane : {&m_pPaneX, &m_pPaneY}) {
        *pane = new QLabel(bar);
        (*pane)->setMinimumWidth(width);
        (*pane)->setFrameShape(QFrame::StyledPanel);
        bar->addPermanentWidget(*pane);
    }
}

QLabel* CMainFrame::Pane(int pane) const {
    if (pane == 1)
        return m_pPaneX;
    if (pane == 2)
        return m_pPaneY;
    return nullptr;
}

// --- Status bar -----------------------------------------------------------------------------------------

void CMainFrame::SetStatusText(const std::string& text) {
    if (m_pProgress)
        m_pProgress->SetStatusText(text);
}

bool CMainFrame::HasStatusBar() const { return m_pProgress != nullptr; }

void CMainFrame::SetPaneText(int pane, const std::string& text) {
    if (QLabel* label = Pane(pane)) {
        label->setText(QString::fromStdString(text));
        label->repaint();
    }
}

bool CMainFrame::BeginProgress() { return m_pProgress ? m_pProgress->BeginProgress() : true; }
void CMainFrame::SetProgressPos(int position) {
    if (m_pProgress)
        m_pProgress->SetProgressPos(position);
}
bool CMainFrame::EndProgress() { return m_pProgress ? m_pProgress->EndProgress() : true; }

// --- The step list ----------------------------------------------------------------------------------------

void CMainFrame::SetFlowStep(int position) {
    QComboBox* combo = m_wndFlowBar ? m_wndFlowBar->StepCombo() : nullptr;
    if (!combo)
        return;
    // Set from code: the student's selection handler does not run.
    m_bSettingStep = true;
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
    m_bSettingStep = false;
}

int CMainFrame::GetFlowStep() const {
    const QComboBox* combo = m_wndFlowBar ? m_wndFlowBar->StepCombo() : nullptr;
    return combo ? combo->currentIndex() : -1;
}

void CMainFrame::UpdateTitle() {
    const std::string title = m_document.GetTitle();
    const std::string app = LoadString(kAppTitle);
    setWindowTitle(QString::fromStdString(title.empty() ? app : title + " - " + app));
}

// --- Messages ---------------------------------------------------------------------------------------------

void CMainFrame::OnStartSession() { m_app.StartSession(); }

void CMainFrame::OnDocumentFileChanged() {
    if (CTamberlexDoc* document = m_app.GetActiveDocument())
        document->OnFileChangedOutside();
}

void CMainFrame::OnViewFlowBar() { m_wndFlowBar->setVisible(!m_wndFlowBar->isVisible()); }

void CMainFrame::OnUpdateViewFlowBar(CmdUI& ui) {
    ui.Enable(m_app.Config.Resolucio != 1);
    ui.SetCheck(m_app.Config.Resolucio != 1 && m_wndFlowBar && m_wndFlowBar->isVisible() ? 1 : 0);
}

void CMainFrame::OnActivate() {
    // Never from inside the activation: the question about an outside change follows it.
    QTimer::singleShot(0, this, [this] {
        if (isActiveWindow())
            m_app.CheckDocumentsChanged();
    });
}

bool CMainFrame::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::StatusTip: {
            const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
            SetStatusText(tip.isEmpty() ? LoadString(kIdleText) : tip.toStdString());
            return true;
        }
        case QEvent::WindowActivate:
            OnActivate();
            break;
        default:
            break;
    }
    return QMainWindow::event(event);
}

void CMainFrame::changeEvent(QEvent* event) { QMainWindow::changeEvent(event); }

void CMainFrame::closeEvent(QCloseEvent* event) {
    SavePosition();
    if (!m_app.SaveAllModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    activateWindow();
    m_app.OpenDocumentFile(urls.front().toLocalFile().toStdString());
}

// --- Position
// ------------------------------------------------------------------------------------------------

void CMainFrame::RestorePosition() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 800, 600);
    // Met again once the window manager's frame is known, so that the window does not grow by its
    // frame at every start.
    if (const std::optional<QRect> rect = kStoredPosition.Load(Settings(), desktop))
        m_placement.Place(*rect);
    else
        // Not where a window manager finds room (beside another program's window, off the screen's
        // edge), but where a first start is looked for, whole on whatever screen it is.
        m_placement.CentreOnScreen();
}

void CMainFrame::SavePosition() { kStoredPosition.Save(Settings(), m_placement.OuterRect()); }
