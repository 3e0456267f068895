/*
 * Supplies the layout and texts of the working-folder dialog, leaving its behaviour to the shared
 * base class. The control table uses ids inherited from that base, which is how the base finds the
 * path field and the buttons, so they must stay matched.
 */
#include "postprocessor/ui/WorkFolderDlg.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"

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
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PostQuorl, kTemplate};

}  // namespace

CWorkFolderDlg::CWorkFolderDlg(QWidget* parent)
    : WorkFolderDialog(
          kTemplate,
          {platform::LoadString(kMissingFolder), platform::LoadString(kBrowseTitle), platform::MB_OK},
          parent) {}

void CWorkFolderDlg::OnShowWindow(bool show) {
    // Centring happens at each showing, not in the constructor, so it follows wherever the owner
    // stands at that moment; hiding moves nothing.
    if (show)
        CenterOnOwner();
}
