#pragma once
// The single-document layer of the programs: one document in one main window, with the framework's
// file commands. It keeps the document's title ("Sin título" without a file) and the window title
// (document title, " - ", program title), runs New, Open, Save and Save As with Qt's file dialogs and
// the document type's filter and extension (added when missing; a question before an existing file
// is replaced), asks before a modified document is given up (Yes saves, and a failed or cancelled
// save keeps the document; No discards; Cancel stops), and keeps the recent-file list
// (platform/RecentFileList.h).
//
// The program's document does the work through DocumentInterface; file names come from a chooser
// that tests replace.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "platform/RecentFileList.h"

class QWidget;

namespace platform {

class DocumentInterface {
public:
    virtual ~DocumentInterface() = default;
    // Empties the document for a new one; false to refuse.
    virtual bool OnNewDocument() = 0;
    // Reads path; false when it could not be read (the document then says why).
    virtual bool OnOpenDocument(const std::string& path) = 0;
    // Writes path; false when it could not be written (the document then says why).
    virtual bool OnSaveDocument(const std::string& path) = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    virtual const std::string& GetPathName() const = 0;
    virtual void SetPathName(const std::string& path) = 0;
};

struct DocumentTexts {
    std::string programTitle;  // "TK-Quorl Preproceso"
    std::string filter;        // "Archivos de TK-Quorl(*.tkq)"
    std::string extension;     // ".tkq"
    std::string untitled = "Sin título";
    // Asked before a modified document is given up; "%1" stands for the document's title.
    std::string askSave = "Desea guardar los cambios de %1?";
    // Asked before an existing file is replaced by Save As; "%1" stands for the file's path.
    std::string askReplace = "%1 ya existe.\nDesea reemplazarlo?";
};

class SingleDocument {
public:
    // save: the dialog of Save As; suggestion: the name it starts with. An empty result: cancelled.
    using FileChooser = std::function<std::string(bool save, const std::string& suggestion)>;
    static constexpr int kRecentFiles = RecentFileList::kSize;

    SingleDocument(DocumentInterface& document, DocumentTexts texts, QWidget* window);

    void SetFileChooser(FileChooser chooser) { m_choose = std::move(chooser); }
    // Called whenever the window title may have changed.
    void SetTitleListener(std::function<void()> listener) { m_titleChanged = std::move(listener); }

    // The document's title: its file's name, or the untitled name.
    std::string Title() const;
    std::string WindowTitle() const;

    // The framework's commands; each true when it did what it was asked.
    bool FileNew();
    bool FileOpen();
    bool OpenDocumentFile(const std::string& path);
    bool FileSave();
    bool FileSaveAs();
    // Asks whether to save a modified document: true when the document may be given up.
    bool SaveModified();
    // Saves under path, or asks for a name when path is empty.
    bool DoSave(const std::string& path);

    // Recent files, newest first.
    const std::vector<std::string>& RecentFiles() const { return m_recent.Files(); }
    void AddToRecentFileList(const std::string& path);
    void LoadRecentFiles();
    void SaveRecentFiles() const;

private:
    std::string Choose(bool save, const std::string& suggestion) const;
    void TitleChanged() const;

    DocumentInterface& m_document;
    DocumentTexts m_texts;
    QWidget* m_window;
    FileChooser m_choose;
    std::function<void()> m_titleChanged;
    RecentFileList m_recent;
};

}  // namespace platform
