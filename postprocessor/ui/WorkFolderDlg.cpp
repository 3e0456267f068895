#include "postprocessor/ui/WorkFolderDlg.h"

#include <QFileDialog>
#include <filesystem>
#include <system_error>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "postprocessor/ui/PostVarnApp.h"

namespace {

using platform::ControlKind;

constexpr unsigned kMissingFolder = 139;
constexpr unsigned kBrowseTitle = 147;

constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Carpeta de trabajo:", 7, 9, 200, 8},
    {CWorkFolderDlg::IDC_PATH, ControlKind::Edit, "", 7, 20, 218, 13},
    {CWorkFolderDlg::IDC_BROWSE, ControlKind::PushButton, "...", 229, 20, 18, 13},
    {CWorkFolderDlg::IDC_USE_CURRENT, ControlKind::PushButton,
     "Usar la carpeta actual como carpeta predeterminada", 7, 39, 240, 14},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 89, 62, 50, 14, platform::kDefault},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 143, 62, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 197, 62, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{CWorkFolderDlg::IDD, "Configuración de la carpeta de trabajo",
                                             254, 83, kControls};

}  // namespace

CWorkFolderDlg::CWorkFolderDlg(QWidget* parent) : TemplateDialog(kTemplate, parent) {
    OnCommand(IDC_USE_CURRENT, &CWorkFolderDlg::OnUseCurrentFolder);
    OnCommand(IDC_BROWSE, &CWorkFolderDlg::OnBrowse);
}

void CWorkFolderDlg::DoDataExchange(platform::DataExchange& dx) { dx.Text(IDC_PATH, m_strPath); }

void CWorkFolderDlg::OnShowWindow(bool show) {
    if (show)
        CenterOnOwner();
}

void CWorkFolderDlg::OnOK() {
    if (!UpdateData(true))
        return;
    if (FolderExists(m_strPath)) {
        EndDialog(platform::IDOK);
        return;
    }
    platform::ShowMessageBox(platform::LoadString(kMissingFolder), platform::MB_OK);
}

void CWorkFolderDlg::OnUseCurrentFolder() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        platform::ShowMessageBox(error.message(), platform::MB_OK);
        return;
    }
    m_strPath = current.string();
    SetDlgItemText(IDC_PATH, m_strPath);
}

void CWorkFolderDlg::OnBrowse() {
    const QString chosen =
        QFileDialog::getExistingDirectory(this, QString::fromStdString(platform::LoadString(kBrowseTitle)));
    if (chosen.isEmpty())
        return;
    m_strPath = chosen.toStdString();
    SetDlgItemText(IDC_PATH, m_strPath);
}
