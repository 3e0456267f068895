/*
 * Lets the user edit one material's name in a copy, m_strName, which the caller takes over after
 * OK; the material itself is not touched here.
 */
#include "preprocessor/ui/MaterialNameDlg.h"

#include "platform/qt/HelpContexts.h"

using platform::ControlKind;

namespace {

using D = CMaterialNameDlg;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Nombre:", 7, 9, 30, 8},
    {D::IDC_NAME, ControlKind::Edit, "", 40, 7, 130, 12},
    {1, ControlKind::PushButton, "Validar", 7, 28, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 63, 28, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 120, 28, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Nombre del material", 177, 49, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

}  // namespace

CMaterialNameDlg::CMaterialNameDlg(const std::string& name, QWidget* parent)
    : TemplateDialog(kTemplate, parent), m_strName(name) {}

// The same call fills the edit from m_strName and reads it back, depending on the direction dx
// stands for.
void CMaterialNameDlg::DoDataExchange(platform::DataExchange& dx) { dx.Text(IDC_NAME, m_strName); }
