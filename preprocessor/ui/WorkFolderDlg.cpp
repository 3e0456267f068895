/*
 * Supplies the layout and texts of the work folder dialog; its behaviour comes from the base class
 * WorkFolderDialog.
 */
#include "preprocessor/ui/WorkFolderDlg.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"

using platform::ControlKind;

namespace {

constexpr unsigned kBrowseTitle = 47;
constexpr const char* kNoSuchFolder =
    "La ruta de acceso que ha introducido no existe o el nombre es incorrecto.";

using D = CWorkFolderDlg;
// The last four numbers are left, top, width and height. The rows share a right edge at 237 (217 +
// 20, 7 + 230, 187 + 50), which leaves a margin of 7 in the width of 244, so widening one control
// means adjusting the others.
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
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

}  // namespace

CWorkFolderDlg::CWorkFolderDlg(QWidget* parent)
    : WorkFolderDialog(
          kTemplate,
          {kNoSuchFolder, platform::LoadString(kBrowseTitle), platform::MB_OK | platform::MB_ICONEXCLAMATION},
          parent) {}
