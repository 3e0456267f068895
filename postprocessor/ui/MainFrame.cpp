#include "postprocessor/ui/MainFrame.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <functional>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/PostVarnView.h"
#include "postprocessor/ui/ScreenMenus.h"

namespace {
constexpr unsigned kProgramTitle = 57344;
constexpr unsigned kIdleText = 57345;
constexpr unsigned kQuitQuestion = 61450;
constexpr unsigned kButtonBarTitle = 127;
}  // namespace

CMainFrame::CMainFrame() {
    setWindowTitle(QString::fromStdString(platform::LoadString(kProgramTitle)));
    m_view = new CPostVarnView(this);
    setCentralWidget(m_view);
    CreateMenus();
    CreateButtonBar();
    statusBar()->showMessage(QString::fromStdString(platform::LoadString(kIdleText)));
    setMinimumSize(400, 300);
    resize(900, 720);
    setAcceptDrops(true);
}

namespace {
// A menu item whose command comes with later work stands disabled.
QAction* Item(QMenu* menu, const char* text, std::function<void()> command = {}) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    if (command)
        QObject::connect(action, &QAction::triggered, menu, std::move(command));
    else
        action->setEnabled(false);
    return action;
}
}  // namespace

void CMainFrame::CreateMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Archivo"));
    QAction* open = Item(file, "&Abrir...\tCtrl+O", [this] { OpenFileCommand(); });
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Item(file, "&Imprimir...");
    Item(file, "Vista pre&liminar");
    Item(file, "Configu&rar impresora...");
    Item(file, "Preparar Pá&gina");
    Item(file, "En&viar");
    file->addSeparator();
    Item(file, "&Salir", [this] { close(); });
    QMenu* view = menuBar()->addMenu(QStringLiteral("&Ver"));
    for (const char* text : {"&Zoom", "Escala &original", "Escala &anterior", "Barra de &botones", "Valores &numericos",
                             "&Información", "&Materiales"})
        Item(view, text);
    QMenu* post = menuBar()->addMenu(QStringLiteral("&Postproceso"));
    for (const char* text : {"&Geometría", "&Etiquetas", "Iso&areas", "Iso&lineas", "&Postscript"})
        Item(post, text);
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Opciones"));
    for (const char* text : {"&Añadir resultados", "&Selección estado de carga", "&Preferencias", "&Color", "&Fuente"})
        Item(options, text);
    Item(options, "Car&petas", [] {
        if (PostApp())
            PostApp()->OnOptionsFolders();
    });
    QMenu* help = menuBar()->addMenu(QStringLiteral("Ay&uda"));
    Item(help, "&Acerca de...", [] {
        if (PostApp())
            PostApp()->OnAppAbout();
    });
}

void CMainFrame::OpenFileCommand() {
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("Archivos TK-Quorl Post (*.dat)"));
    if (!path.isEmpty() && PostApp())
        PostApp()->OpenDocumentFile(path.toStdString());
}

QMenu* CMainFrame::createPopupMenu() {
    QMenu* menu = QMainWindow::createPopupMenu();
    if (menu)
        menu->setTitle(QStringLiteral("&Herramientas"));
    return menu;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile() || !PostApp())
        return;
    event->acceptProposedAction();
    PostApp()->OpenDocumentFile(urls.front().toLocalFile().toStdString());
}

void CMainFrame::CreateButtonBar() {
    m_buttonBar = new QToolBar(QString::fromStdString(platform::LoadString(kButtonBarTitle)), this);
    m_buttonBar->setObjectName(QStringLiteral("buttonBar"));
    m_buttonBar->setOrientation(Qt::Vertical);
    addToolBar(Qt::RightToolBarArea, m_buttonBar);
    for (int i = 0; i < kButtonBarButtons; ++i) {
        auto* button = new QToolButton(m_buttonBar);
        button->setObjectName(QString::number(kFirstBarButtonId + i));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(120);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, i] { m_view->SelectButtonBarItem(i); });
        m_buttons[static_cast<std::size_t>(i)] = button;
        m_buttonActions[static_cast<std::size_t>(i)] = m_buttonBar->addWidget(button);
        m_buttonActions[static_cast<std::size_t>(i)]->setVisible(false);
    }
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

void CMainFrame::HideButtonBarItem(int index) {
    if (index >= 0 && index < kButtonBarButtons)
        m_buttonActions[static_cast<std::size_t>(index)]->setVisible(false);
}

std::string CMainFrame::GetButtonBarItemText(int index) const {
    if (index < 0 || index >= kButtonBarButtons)
        return {};
    return m_buttons[static_cast<std::size_t>(index)]->text().toStdString();
}

bool CMainFrame::IsButtonBarItemShown(int index) const {
    return index >= 0 && index < kButtonBarButtons && m_buttonActions[static_cast<std::size_t>(index)]->isVisible();
}

void CMainFrame::SetStatusText(const std::string& text) { statusBar()->showMessage(QString::fromStdString(text)); }

void CMainFrame::SetDocumentTitle(const std::string& path) {
    const QString program = QString::fromStdString(platform::LoadString(kProgramTitle));
    if (path.empty())
        setWindowTitle(program);
    else
        setWindowTitle(QFileInfo(QString::fromStdString(path)).fileName() + QStringLiteral(" - ") + program);
}

bool CMainFrame::CanCloseFrame() {
    if (!theModel || theModel->fileName.empty())
        return true;
    return platform::ShowMessageBox(platform::LoadString(kQuitQuestion), platform::MB_YESNO | platform::MB_ICONQUESTION) ==
           platform::IDYES;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The program ends through the application's exit step, never by closing this window.
    event->ignore();
    CPostVarnApp* app = PostApp();
    if (!app || app->QuitRequested() || !CanCloseFrame())
        return;
    app->RequestQuit();
    if (!app->m_bGraphicsStarted)
        app->ExitInstance();
}
