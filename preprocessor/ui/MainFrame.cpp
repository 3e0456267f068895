#include "preprocessor/ui/MainFrame.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/OndriselApp.h"
#include "preprocessor/ui/OndriselView.h"

namespace {

// The entries of the element-type list: string and type name.
struct ElementTypeEntry {
    unsigned text;
    const char* type;
};
constexpr ElementTypeEntry kElementTypes[] = {{19, "TRI3"}, {20, "TRI6"}, {53, "QU4"}, {54, "QU8"}, {55, "QU9"}};

constexpr unsigned kIdleMessage = 57345;

QRect Desktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

}  // namespace

CMainFrame::CMainFrame(COndriselApp& app) : m_App(app) {
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    m_pView = new COndriselView(&app.Settings(), this);
    m_pView->SetDocument(&app.Document());
    setCentralWidget(m_pView);
    CreateStatusBar();
    m_pEditBar = new CEditBar(this);
    addToolBar(Qt::TopToolBarArea, m_pEditBar);
    FillElementTypeList();
    connect(m_pEditBar->ElementTypeList(), &QComboBox::activated, this, [this] {
        OnSelchangeElementType();
        m_pView->RebuildPrototype();
    });
    connect(m_pEditBar->MaterialList(), &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            m_App.Document().m_nCurrentMaterial = index + 1;
        m_pView->setFocus();
    });
    resize(800, 600);
    RestorePlacement();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    m_pMessage = new QLabel(QString::fromStdString(platform::LoadString(kIdleMessage)), bar);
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
}

void CMainFrame::FillElementTypeList() {
    QComboBox* list = m_pEditBar->ElementTypeList();
    list->clear();
    int selected = -1;
    for (int k = 0; k < static_cast<int>(std::size(kElementTypes)); ++k) {
        list->addItem(QString::fromStdString(platform::LoadString(kElementTypes[k].text)));
        if (m_App.Settings().m_ElementType == kElementTypes[k].type)
            selected = k;
    }
    list->setCurrentIndex(selected);
}

void CMainFrame::OnSelchangeElementType() {
    const int index = m_pEditBar->ElementTypeList()->currentIndex();
    if (index < 0 || index >= static_cast<int>(std::size(kElementTypes)))
        return;
    m_App.Settings().m_ElementType = kElementTypes[index].type;
}

void CMainFrame::FillMaterialList(const std::vector<std::string>& names, int selected) {
    QComboBox* list = m_pEditBar->MaterialList();
    list->clear();
    for (const std::string& name : names) list->addItem(QString::fromStdString(name));
    list->setCurrentIndex(selected >= 0 && selected < list->count() ? selected : -1);
}

bool CMainFrame::RestorePlacement() {
    const platform::SettingsStore& store = platform::Settings();
    const int left = store.GetInt("Window\\Left", -1);
    const int top = store.GetInt("Window\\Top", -1);
    const int width = store.GetInt("Window\\Width", -1);
    const int height = store.GetInt("Window\\Height", -1);
    if (left == -1 || top == -1 || width <= 0 || height <= 0)
        return false;
    const QRect desktop = Desktop();
    QRect placement = QRect(left, top, width, height).intersected(desktop);
    if (placement.isEmpty())
        placement = QRect(0, 0, desktop.width(), desktop.height());
    setGeometry(placement);
    return true;
}

void CMainFrame::SavePlacement() const {
    platform::SettingsStore& store = platform::Settings();
    const QRect r = geometry();
    store.SetInt("Window\\Left", r.left());
    store.SetInt("Window\\Top", r.top());
    store.SetInt("Window\\Width", r.width());
    store.SetInt("Window\\Height", r.height());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The placement is kept whether or not the closing goes on.
    SavePlacement();
    if (m_App.DocumentLayer().SaveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_App.CheckDocumentsChanged();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.front().isLocalFile()) {
        event->acceptProposedAction();
        m_App.DocumentLayer().OpenDocumentFile(urls.front().toLocalFile().toStdString());
    }
}
