#pragma once
// COndriselApp: PreQuorl's application object, a plain object beside the QApplication. It starts the
// program (settings, examples folder, command line, the first document), holds the one settings
// record that the whole preprocessor reads while it draws and edits, the document and the main frame,
// and writes the settings back at exit (nothing is written before). It is the document's host: the
// wait cursor, the edit bar's lists and the views' updates go through it.
#include <QStringList>
#include <memory>

#include "core/TaggedString.h"
#include "platform/qt/Commands.h"
#include "platform/qt/SingleDocument.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"

class CMainFrame;

class COndriselApp : public COndriselDocHost, public platform::CommandTarget {
public:
    COndriselApp();
    ~COndriselApp() override;
    COndriselApp(const COndriselApp&) = delete;
    COndriselApp& operator=(const COndriselApp&) = delete;

    // The running application (the last one constructed), or null.
    static COndriselApp* Get();

    // Start-up: arguments as the program received them after its own name (one optional file,
    // opened relative to the examples folder). False when the program may not run.
    bool InitInstance(const QStringList& arguments);
    // Writes the element type and the settings; the exit code.
    int ExitInstance();

    void LoadSettings();
    void SaveSettings();
    // Makes the examples folder current; false when it is empty or cannot be entered.
    bool EnterExamplesFolder();
    // The installer's examples folder of the document type, when it exists; else empty.
    CTaggedString ReadExamplesPath();
    void SetFont(const FontDescription& font);
    bool UpdateAllDocumentViews();
    bool CheckDocumentsChanged();

    CPreQuorlSettings& Settings() { return m_Settings; }
    COndriselDoc& Document() { return m_Document; }
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    platform::SingleDocument& DocumentLayer() { return *m_pLayer; }
    // The recent files (none before the document layer exists).
    const std::vector<std::string>& RecentFiles() const;

    // --- COndriselDocHost ----------------------------------------------------------------------
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void FillMaterialList(const std::vector<std::string>& names, int selected) override;
    void ElementTypeRead(const std::string& typeName) override;
    void UpdateAllViews() override;
    void AddToRecentFileList(const std::string& path) override;
    void InitialUpdate() override;
    void ContentsDeleting() override;

    // Commands of the application: file (through the single-document layer), mail, help.
    void OnFileSendMail();
    // 57664: the about box.
    void OnAppAbout();
    // 32818: the working-folder dialog on the examples folder; on OK, when the folder still exists,
    // it becomes the examples folder and the current folder.
    void OnOptionsFolders();
    void OnUpdateFileSendMail(platform::CmdUI& ui);
    // 32832 "Importar malla de Gmsh...": after the question on a changed document, the mesh chosen in
    // the file dialog becomes a new untitled document (ImportGmshMesh).
    void OnFileImportGmsh();
    // The mesh at path, taken whole, in place of the document: what came in is said, the material
    // dialog opens on its materials (their conductivity is asked once there, the defaults shown) and,
    // when it has named boundaries, their dialog. A refused mesh is said with its place and cause,
    // and the document stays as it was. True when the mesh came in.
    bool ImportGmshMesh(const std::string& path);
    // 32833 "Contornos de la malla...": the named boundaries' dialog; enabled while the document
    // has named boundaries.
    void OnToolNamedBoundaries();

private:
    void UpdateTitle();
    void OpenRecentFile(size_t index);

    CPreQuorlSettings m_Settings;
    COndriselDoc m_Document;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<platform::SingleDocument> m_pLayer;
    bool m_bStarted = false;
};
