/*
 * Runs the file commands on one document. FileSave and FileSaveAs differ only in the path they
 * hand to DoSave, while FileNew and OpenDocumentFile first pass SaveModified, which can stop them.
 * The document reads and writes its own contents; this layer then sets its path, keeps the recent
 * list and tells the title listener.
 */
#include "platform/qt/SingleDocument.h"

#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/qt/CommonDialogs.h"

namespace platform {
namespace {

std::string Replace(std::string text, const std::string& value) {
    // Only the first "%1" is replaced, and the value put in is not searched again, so a file name
    // that holds "%1" stays whole.
    const size_t at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

}  // namespace

SingleDocument::SingleDocument(DocumentInterface& document, DocumentTexts texts, QWidget* window)
    : m_document(document), m_texts(std::move(texts)), m_window(window) {}

std::string SingleDocument::Title() const {
    const std::string& path = m_document.GetPathName();
    if (path.empty())
        return m_texts.untitled;
    return std::filesystem::path(path).filename().string();
}

std::string SingleDocument::WindowTitle() const { return Title() + " - " + m_texts.programTitle; }

void SingleDocument::TitleChanged() const {
    if (m_titleChanged)
        m_titleChanged();
}

std::string SingleDocument::Choose(bool save, const std::string& suggestion) const {
    if (m_choose)
        return m_choose(save, suggestion);
    const QString filter = QString::fromStdString(m_texts.filter);
    QString name;
    if (save) {
        // The replace question is ours, in the program's language.
        name = AskSaveFileName(m_window, QString(), QString::fromStdString(suggestion), filter,
                               QFileDialog::DontConfirmOverwrite);
    } else {
        name = AskOpenFileName(m_window, QString(), QString(), filter);
    }
    return name.toStdString();
}

bool SingleDocument::SaveModified() {
    if (!m_document.IsModified())
        return true;
    const int answer = ShowMessageBox(Replace(m_texts.askSave, Title()), MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDNO)
        return true;
    // An untitled document has an empty path, so DoSave asks for a name; cancelling there gives
    // false and the caller stops.
    return DoSave(m_document.GetPathName());
}

bool SingleDocument::FileNew() {
    if (!SaveModified())
        return false;
    const bool made = m_document.OnNewDocument();
    m_document.SetPathName("");
    m_document.SetModifiedFlag(false);
    TitleChanged();
    return made;
}

bool SingleDocument::FileOpen() {
    const std::string path = Choose(false, std::string());
    return !path.empty() && OpenDocumentFile(path);
}

bool SingleDocument::OpenDocumentFile(const std::string& path) {
    if (!SaveModified())
        return false;
    const bool read = m_document.OnOpenDocument(path);
    // A failed read leaves the path, the modified flag and the recent list as they were.
    if (read) {
        m_document.SetPathName(path);
        m_document.SetModifiedFlag(false);
        AddToRecentFileList(path);
    }
    TitleChanged();
    return read;
}

bool SingleDocument::FileSave() { return DoSave(m_document.GetPathName()); }

bool SingleDocument::FileSaveAs() { return DoSave(std::string()); }

bool SingleDocument::DoSave(const std::string& given) {
    std::string path = given;
    if (path.empty()) {
        path = Choose(true, m_document.GetPathName().empty() ? Title() : m_document.GetPathName());
        if (path.empty())
            return false;
        // The extension is added before the check for an existing file, so the question is about
        // the file that will be written: with ".tkq", "plan" becomes "plan.tkq" and "plan.txt"
        // stays.
        if (!m_texts.extension.empty() && QFileInfo(QString::fromStdString(path)).suffix().isEmpty())
            path += m_texts.extension;
        std::error_code error;
        // With an error code exists does not throw; a path that cannot be examined counts as not
        // existing.
        if (std::filesystem::exists(path, error) &&
            ShowMessageBox(Replace(m_texts.askReplace, path), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
    }
    if (!m_document.OnSaveDocument(path))
        return false;
    // Reached only after a successful write, so a failed save keeps the old path and title.
    m_document.SetPathName(path);
    AddToRecentFileList(path);
    TitleChanged();
    return true;
}

void SingleDocument::AddToRecentFileList(const std::string& path) { m_recent.Add(path); }

void SingleDocument::LoadRecentFiles() { m_recent.Load(Settings()); }

void SingleDocument::SaveRecentFiles() const { m_recent.Save(Settings()); }

}  // namespace platform
