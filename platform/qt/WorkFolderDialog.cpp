/*
 * Lets the user type, browse for or take over the current folder as the working folder. Both
 * buttons write m_strPath and the edit control together, and OK reads the edit back before it
 * checks the folder.
 */
#include "platform/qt/WorkFolderDialog.h"

#include <filesystem>
#include <system_error>

#include "platform/MessageBox.h"
#include "platform/SystemText.h"
#include "platform/qt/CommonDialogs.h"

namespace platform {

WorkFolderDialog::WorkFolderDialog(const DialogTemplate& dialogTemplate, Texts texts, QWidget* parent)
    : TemplateDialog(dialogTemplate, parent), texts_(std::move(texts)) {
    OnCommand(IDC_USE_CURRENT, &WorkFolderDialog::OnUseCurrentFolder);
    OnCommand(IDC_BROWSE, &WorkFolderDialog::OnBrowse);
}

void WorkFolderDialog::DoDataExchange(DataExchange& dx) { dx.Text(IDC_PATH, m_strPath); }

void WorkFolderDialog::OnUseCurrentFolder() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // On failure the path and the edit keep what they had.
    if (error) {
        ShowMessageBox(SystemErrorText(error.value()), texts_.messageStyle);
        return;
    }
    m_strPath = current.string();
    SetDlgItemText(IDC_PATH, m_strPath);
}

void WorkFolderDialog::OnBrowse() {
    std::string folder;
    if (!Dialogs().BrowseForFolder(this, texts_.browseTitle, folder))
        return;
    m_strPath = folder;
    SetDlgItemText(IDC_PATH, m_strPath);
}

void WorkFolderDialog::OnOK() {
    // Must come before the check, which looks at m_strPath and not at the edit.
    if (!UpdateData(true))
        return;
    std::error_code error;
    // With the error argument is_directory returns false instead of throwing, so a path that
    // cannot be examined gets the same message as a missing folder.
    if (m_strPath.empty() || !std::filesystem::is_directory(m_strPath, error)) {
        ShowMessageBox(texts_.missingFolder, texts_.messageStyle);
        return;
    }
    EndDialog(IDOK);
}

}  // namespace platform
