#include "preprocessor/ui/OndriselApp.h"

#include <QApplication>
#include <QPalette>
#include <filesystem>

#include "platform/Settings.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"

namespace {

constexpr unsigned kDocumentString = 2;
constexpr unsigned kProgramTitle = 57344;

COndriselApp* g_app = nullptr;

// Field n (0-based) of the document string: "TK-Quorl Preproceso\nTKQuorl\n...".
std::string DocumentField(int n) {
    const std::string text = platform::LoadString(kDocumentString);
    size_t start = 0;
    for (int k = 0; k < n; ++k) {
        start = text.find('\n', start);
        if (start == std::string::npos)
            return std::string();
        ++start;
    }
    return text.substr(start, text.find('\n', start) - start);
}

bool DirectoryExists(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

}  // namespace

COndriselApp::COndriselApp() {
    g_app = this;
    m_Document.SetHost(this);
}

COndriselApp::~COndriselApp() {
    m_Document.SetHost(nullptr);
    m_pLayer.reset();
    m_pMainFrame.reset();
    if (g_app == this)
        g_app = nullptr;
}

COndriselApp* COndriselApp::Get() { return g_app; }

bool COndriselApp::InitInstance(const QStringList& arguments) {
    platform::SetApplicationTitle(platform::LoadString(kProgramTitle));
    m_Settings.LoadElementType(platform::Settings());
    LoadSettings();

    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    platform::DocumentTexts texts;
    texts.programTitle = DocumentField(0);
    texts.filter = DocumentField(3);
    texts.extension = DocumentField(4);
    m_pLayer = std::make_unique<platform::SingleDocument>(m_Document, texts, m_pMainFrame.get());
    m_pLayer->SetTitleListener([this] { UpdateTitle(); });
    m_pLayer->LoadRecentFiles();
    m_bStarted = true;

    // With a file argument (relative names from the examples folder, now current) that file,
    // else a new document.
    const bool opened = arguments.isEmpty() ? m_pLayer->FileNew()
                                            : m_pLayer->OpenDocumentFile(arguments.front().toStdString());
    if (!opened)
        return false;
    UpdateTitle();
    m_pMainFrame->show();
    m_pMainFrame->update();
    return true;
}

int COndriselApp::ExitInstance() {
    platform::SettingsStore& store = platform::Settings();
    m_Settings.SaveElementType(store);
    SaveSettings();
    if (m_pLayer)
        m_pLayer->SaveRecentFiles();
    return 0;
}

void COndriselApp::LoadSettings() {
    const COLORREF window = FromQColor(QApplication::palette().color(QPalette::Base));
    m_Settings.Load(platform::Settings(), window);
    if (m_Settings.m_ExamplesFolder.IsEmpty())
        m_Settings.m_ExamplesFolder = ReadExamplesPath();
    EnterExamplesFolder();
}

void COndriselApp::SaveSettings() { m_Settings.Save(platform::Settings()); }

bool COndriselApp::EnterExamplesFolder() {
    if (m_Settings.m_ExamplesFolder.IsEmpty())
        return false;
    std::error_code error;
    std::filesystem::current_path(m_Settings.m_ExamplesFolder.Text(), error);
    return !error;
}

CTaggedString COndriselApp::ReadExamplesPath() {
    // The installer's classes-root value comes with the shared reader of classes.ini.
    std::string folder;
    return DirectoryExists(folder) ? CTaggedString(folder) : CTaggedString();
}

void COndriselApp::SetFont(const FontDescription& font) { m_Settings.m_Font = font; }

bool COndriselApp::UpdateAllDocumentViews() {
    UpdateAllViews();
    return true;
}

bool COndriselApp::CheckDocumentsChanged() {
    m_Document.ReloadIfChanged();
    return true;
}

void COndriselApp::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void COndriselApp::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

void COndriselApp::FillMaterialList(const std::vector<std::string>& names, int selected) {
    if (m_pMainFrame)
        m_pMainFrame->FillMaterialList(names, selected);
}

void COndriselApp::ElementTypeRead(const std::string& typeName) {
    m_Settings.m_ElementType = typeName;
    if (m_pMainFrame) {
        m_pMainFrame->FillElementTypeList();
        // The next element drawn is of the type the list shows.
        m_pMainFrame->View()->RebuildPrototype();
    }
}

void COndriselApp::UpdateAllViews() {
    if (m_pMainFrame)
        m_pMainFrame->View()->OnUpdate();
    UpdateTitle();
}

void COndriselApp::AddToRecentFileList(const std::string& path) {
    if (m_pLayer)
        m_pLayer->AddToRecentFileList(path);
}

void COndriselApp::InitialUpdate() {
    if (m_pMainFrame)
        m_pMainFrame->View()->OnInitialUpdate();
    UpdateTitle();
}

void COndriselApp::UpdateTitle() {
    if (m_pMainFrame && m_pLayer)
        m_pMainFrame->setWindowTitle(QString::fromStdString(m_pLayer->WindowTitle()));
}
