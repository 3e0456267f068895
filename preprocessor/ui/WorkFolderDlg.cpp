#include "preprocessor/ui/WorkFolderDlg.h"

#include <filesystem>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/CommonDialogs.h"

using platform::ControlKind;

namespace {

constexpr unsigned kBrowseTitle = 47;
constexpr const char* kNoSuchFolder =
    "La ruta de acceso que ha introducido no existe o el nombre es incorrecto.";

using D = CWorkFolderDlg;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Ruta de acceso:", 7, 9, 60, 8},
    {D::IDC_PATH, ControlKind::Edit, "", 7, 20, 206, 12},
    {D::IDC_BROWSE, ControlKind::PushButton, "...", 217, 19, 20, 14},
    {D::IDC_USE_CURRENT, ControlKind::PushButton, "Usar la carpeta actual como carpeta predeterminada", 7, 38,
     230, 14},
    {1, ControlKind::PushButton, "Aceptar", 73, 60, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 130, 60, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 187, 60, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Configuración de la carpeta de trabajo", 244, 81,
                                             kControls};

}  // namespace

CWorkFolderDlg::CWorkFolderDlg(QWidget* parent) : TemplateDialog(kTemplate, parent) {
    OnCommand(IDC_USE_CURRENT, &CWorkFolderDlg::OnUseCurrentFolder);
    OnCommand(IDC_BROWSE, &CWorkFolderDlg::OnBrowse);
}

void CWorkFolderDlg::DoDataExchange(platform::DataExchange& dx) { dx.Text(IDC_PATH, m_strPath); }

void CWorkFolderDlg::OnUseCurrentFolder() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        platform::ShowMessageBox(error.message(), platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    m_strPath = current.string();
    SetDlgItemText(IDC_PATH, m_strPath);
}

void CWorkFolderDlg::OnBrowse() {
    std::string folder;
    if (!platform::Dialogs().BrowseForFolder(this, platform::LoadString(kBrowseTitle), folder))
        return;
    m_strPath = folder;
    SetDlgItemText(IDC_PATH, m_strPath);
}

void CWorkFolderDlg::OnOK() {
    if (!UpdateData(true))
        return;
    std::error_code error;
    if (m_strPath.empty() || !std::filesystem::is_directory(m_strPath, error)) {
        platform::ShowMessageBox(kNoSuchFolder, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(platform::IDOK);
}
