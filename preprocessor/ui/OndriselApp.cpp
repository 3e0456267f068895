/*
 * Ties the document, the main window and the file layer together and answers the application's
 * commands. The constructor registers the commands and makes itself the document's host;
 * InitInstance then loads the settings, builds the frame and after it the layer, and opens the
 * first document. News of the document, such as an element type read or contents being deleted, is
 * passed on to the frame and its view. Frame and layer are missing until InitInstance, which is
 * why their pointers are tested before use in so many places.
 */
#include "preprocessor/ui/OndriselApp.h"

#include <QApplication>
#include <QPalette>
#include <filesystem>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/qt/ClassesRoot.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/Help.h"
#include "platform/qt/MailCommand.h"
#include "platform/qt/PrintService.h"
#include "platform/qt/TemplateDialog.h"
#include "preprocessor/model/GmshImport.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/MaterialLibDlg.h"
#include "preprocessor/ui/NamedBoundaryDlg.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/PreQuorlAbout.h"
#include "preprocessor/ui/PreQuorlCommands.h"
#include "preprocessor/ui/WorkFolderDlg.h"

namespace {

constexpr unsigned kDocumentString = 2;
constexpr unsigned kProgramTitle = 57344;
constexpr const char* kDocumentTypeKey = "TKQuorl.Project.File";
constexpr size_t kRecentCount = 4;
constexpr unsigned kGmshFilter = 150;
constexpr unsigned kGmshTitle = 151;

// Set by the constructor and cleared by the destructor; Get() returns null outside that span.
COndriselApp* g_app = nullptr;

// Field n (0-based) of the document string: "TK-Quorl Preproceso\nTKQuorl\n...".
std::string DocumentField(int n) {
    const std::string text = platform::LoadString(kDocumentString);
    size_t start = 0;
    for (int k = 0; k < n; ++k) {
        // For n = 1 the break is found at 19, so start becomes 20 and the field is "TKQuorl"; with
        // too few breaks the result is empty.
        start = text.find('\n', start);
        if (start == std::string::npos)
            return std::string();
        ++start;
    }
    // In the last field find gives npos, and the huge count that results makes substr run to the
    // end of the text.
    return text.substr(start, text.find('\n', start) - start);
}

bool DirectoryExists(const std::string& folder) {
    // The error_code form answers false for a path that is missing or cannot be examined, instead
    // of throwing.
    std::error_code error;
    return !folder.empty() && std::filesystem::is_directory(folder, error);
}

}  // namespace

COndriselApp::COndriselApp() {
    g_app = this;
    m_Document.SetHost(this);
    using namespace platform;
    // The layer does not exist yet when the commands are registered, so the handler holds the
    // member function and looks m_pLayer up when it runs; the step's bool result is dropped.
    const auto layer = [this](bool (SingleDocument::*step)()) {
        return [this, step] {
            if (m_pLayer)
                ((*m_pLayer).*step)();
        };
    };
    OnCommand(ID_FILE_NEW, layer(&SingleDocument::FileNew));
    OnCommand(ID_FILE_OPEN, layer(&SingleDocument::FileOpen));
    OnCommand(ID_FILE_SAVE, layer(&SingleDocument::FileSave));
    OnCommand(ID_FILE_SAVE_AS, layer(&SingleDocument::FileSaveAs));
    OnCommand(ID_FILE_SEND_MAIL, [this] { OnFileSendMail(); });
    OnUpdateCommand(ID_FILE_SEND_MAIL, [this](CmdUI& ui) { OnUpdateFileSendMail(ui); });
    for (size_t k = 0; k < kRecentCount; ++k) {
        const unsigned id = ID_FILE_MRU_FILE1 + static_cast<unsigned>(k);
        OnCommand(id, [this, k] { OpenRecentFile(k); });
        // With two files in the list, entries 0 and 1 are enabled, 2 and 3 disabled.
        OnUpdateCommand(id, [this, k](CmdUI& ui) { ui.Enable(k < RecentFiles().size()); });
    }
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(prequorl::ID_OPTIONS_FOLDERS, [this] { OnOptionsFolders(); });
    OnCommand(prequorl::ID_FILE_IMPORT_GMSH, [this] { OnFileImportGmsh(); });
    OnCommand(prequorl::ID_TOOL_NAMED_BOUNDARIES, [this] { OnToolNamedBoundaries(); });
    OnUpdateCommand(prequorl::ID_TOOL_NAMED_BOUNDARIES,
                    [this](CmdUI& ui) { ui.Enable(!m_Document.m_NamedBoundaries.empty()); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { Printing().PageSetup(m_pMainFrame.get()); });
    // Leaving goes through the frame's close(), so its closeEvent runs just as with the close box.
    OnCommand(ID_APP_EXIT, [this] {
        if (m_pMainFrame)
            m_pMainFrame->close();
    });
    // The Help menu, F1 and Shift+F1 open the help file's topics of PreQuorl.
    for (unsigned id : {ID_HELP_INDEX, ID_DEFAULT_HELP, ID_HELP_USING, ID_HELP, ID_CONTEXT_HELP})
        OnCommand(id, [id] { RunHelpCommand(id); });
    SetHelpProgram(HelpProgram::PreQuorl);
    InstallHelpKeys();
    TemplateDialog::SetHelpHandler([](unsigned context) { ShowHelpContext(context); });
}

COndriselApp::~COndriselApp() {
    // The document loses its host first, so that it no longer calls into a frame being torn down.
    // The layer was given both the document and the frame, so it goes before the frame.
    m_Document.SetHost(nullptr);
    m_pLayer.reset();
    m_pMainFrame.reset();
    if (g_app == this)
        g_app = nullptr;
}

COndriselApp* COndriselApp::Get() { return g_app; }

bool COndriselApp::InitInstance(const QStringList& arguments) {
    platform::SetApplicationTitle(platform::LoadString(kProgramTitle));
    // The settings come before the frame, whose element-type list selects the application's type.
    m_Settings.LoadElementType(platform::Settings());
    LoadSettings();

    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    platform::DocumentTexts texts;
    // Title, filter and extension are picked by their place in the document string, so its fields
    // must keep their order.
    texts.programTitle = DocumentField(0);
    texts.filter = DocumentField(3);
    texts.extension = DocumentField(4);
    m_pLayer = std::make_unique<platform::SingleDocument>(m_Document, texts, m_pMainFrame.get());
    m_pLayer->SetTitleListener([this] { UpdateTitle(); });
    m_pLayer->LoadRecentFiles();
    m_bStarted = true;

    // The window first, so that a box about the file argument stands over it rather than over
    // nothing; a refused file then ends the program, window and all.
    UpdateTitle();
    m_pMainFrame->show();
    // With a file argument (relative names from the examples folder, now current) that file,
    // else a new document.
    const bool opened = arguments.isEmpty() ? m_pLayer->FileNew()
                                            : m_pLayer->OpenDocumentFile(arguments.front().toStdString());
    if (!opened)
        return false;
    UpdateTitle();
    m_pMainFrame->update();
    return true;
}

int COndriselApp::ExitInstance() {
    platform::SettingsStore& store = platform::Settings();
    // The element type has its own load and save beside those of the other settings, so both calls
    // are needed.
    m_Settings.SaveElementType(store);
    SaveSettings();
    if (m_pLayer)
        m_pLayer->SaveRecentFiles();
    return 0;
}

void COndriselApp::LoadSettings() {
    const COLORREF window = FromQColor(QApplication::palette().color(QPalette::Base));
    m_Settings.Load(platform::Settings(), window);
    // Without a stored folder the one found for the document type is taken if it exists; otherwise
    // the name stays empty and the current folder is left as it is.
    if (m_Settings.m_ExamplesFolder.IsEmpty())
        m_Settings.m_ExamplesFolder = ReadExamplesPath();
    EnterExamplesFolder();
}

void COndriselApp::SaveSettings() { m_Settings.Save(platform::Settings()); }

bool COndriselApp::EnterExamplesFolder() {
    if (m_Settings.m_ExamplesFolder.IsEmpty())
        return false;
    std::error_code error;
    // Changes the current folder of the whole process; a folder that cannot be entered gives
    // false, not an exception.
    std::filesystem::current_path(m_Settings.m_ExamplesFolder.Text(), error);
    return !error;
}

CTaggedString COndriselApp::ReadExamplesPath() {
    const std::string folder = ReadExamplesFolder(kDocumentTypeKey);
    return DirectoryExists(folder) ? CTaggedString(folder) : CTaggedString();
}

const std::vector<std::string>& COndriselApp::RecentFiles() const {
    // A reference is returned, so before the layer exists there has to be an empty list that
    // outlives the call.
    static const std::vector<std::string> none;
    return m_pLayer ? m_pLayer->RecentFiles() : none;
}

void COndriselApp::OpenRecentFile(size_t index) {
    if (!m_pLayer || index >= m_pLayer->RecentFiles().size())
        return;
    // A copy: opening reorders the list.
    const std::string path = m_pLayer->RecentFiles()[index];
    m_pLayer->OpenDocumentFile(path);
}

void COndriselApp::OnFileSendMail() {
    if (!m_pLayer)
        return;
    // What is sent is the file on disk: an unsaved or changed problem is saved first (a refused or
    // cancelled save sends nothing).
    if ((m_Document.GetPathName().empty() || m_Document.IsModified()) && !m_pLayer->FileSave())
        return;
    platform::SendFileByMail(m_Document.GetPathName());
}

void COndriselApp::OnAppAbout() {
    CAboutDlg dialog(m_pMainFrame.get());
    dialog.DoModal();
}

void COndriselApp::OnOptionsFolders() {
    CWorkFolderDlg dialog(m_pMainFrame.get());
    dialog.m_strPath = m_Settings.m_ExamplesFolder.Text();
    // A folder that does not exist is treated like a cancelled box: the former one stays.
    if (dialog.DoModal() != platform::IDOK || !DirectoryExists(dialog.m_strPath))
        return;
    m_Settings.m_ExamplesFolder = CTaggedString(dialog.m_strPath);
    EnterExamplesFolder();
}

void COndriselApp::OnUpdateFileSendMail(platform::CmdUI& ui) { ui.Enable(platform::CanSendMail()); }

void COndriselApp::OnFileImportGmsh() {
    // Asked before the file box, since the import works on the open document; a false answer ends
    // the command.
    if (!m_pLayer || !m_pLayer->SaveModified())
        return;
    std::string path;
    if (!platform::Dialogs().OpenFileTitled(m_pMainFrame.get(), platform::LoadString(kGmshTitle),
                                            platform::LoadString(kGmshFilter), path))
        return;
    ImportGmshMesh(path);
}

bool COndriselApp::ImportGmshMesh(const std::string& path) {
    std::string message, summary;
    BeginWaitCursor();
    const bool imported = ImportGmshFile(m_Document, path, message, summary);
    // Taken off before a message box opens, which would otherwise stand under the wait cursor.
    EndWaitCursor();
    if (!imported) {
        platform::ShowMessageBox(message, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    // As a document read from a file: the element type follows the mesh's, the views fit it.
    if (!m_Document.m_Elements.empty())
        ElementTypeRead(m_Document.m_Elements.front()->TypeName());
    // Materials are counted from 1 here, while the dialog below takes position 0 for the same
    // first entry.
    m_Document.SetCurrentMaterial(1);
    InitialUpdate();
    platform::ShowMessageBox(summary, platform::MB_OK | platform::MB_ICONINFORMATION);
    CMaterialLibDlg materials(m_pMainFrame.get(), m_Document, 0);
    materials.DoModal();
    // The dialog may have deleted entries and written m_nCurrentMaterial directly; the setter is
    // run again on the number it left.
    m_Document.SetCurrentMaterial(m_Document.GetCurrentMaterial());
    if (!m_Document.m_NamedBoundaries.empty())
        OnToolNamedBoundaries();
    UpdateAllViews();
    return true;
}

void COndriselApp::OnToolNamedBoundaries() {
    if (m_Document.m_NamedBoundaries.empty())
        return;
    // The callback repaints the views once a load has been applied, while the box is still open.
    CNamedBoundaryDlg dialog(
        m_Document, [this] { UpdateAllViews(); }, m_pMainFrame.get());
    dialog.DoModal();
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

// Qt stacks override cursors, so each call needs its own EndWaitCursor.
void COndriselApp::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void COndriselApp::EndWaitCursor() { QApplication::restoreOverrideCursor(); }

void COndriselApp::FillMaterialList(const std::vector<std::string>& names, int selected) {
    if (m_pMainFrame)
        m_pMainFrame->FillMaterialList(names, selected);
}

void COndriselApp::ElementTypeRead(const std::string& typeName) {
    // The setting is written first because FillElementTypeList selects the entry from it.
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

void COndriselApp::ContentsDeleting() {
    if (m_pMainFrame)
        m_pMainFrame->View()->OnDocumentClearing();
}

void COndriselApp::InitialUpdate() {
    if (m_pMainFrame)
        m_pMainFrame->View()->OnInitialUpdate();
    UpdateTitle();
}

void COndriselApp::UpdateTitle() {
    // The title text comes from the layer and goes to the frame; until both exist a call does
    // nothing.
    if (m_pMainFrame && m_pLayer)
        m_pMainFrame->setWindowTitle(QString::fromStdString(m_pLayer->WindowTitle()));
}
