/*
 * Lets the user edit one temperature. The base class builds the window from a constant template,
 * and the data exchange moves the number between the edit and m_dTemp.
 */
#include "preprocessor/ui/PrescribedTempDlg.h"

#include "platform/qt/HelpContexts.h"

using platform::ControlKind;

namespace {

using D = CPrescribedTempDlg;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Temperatura", 7, 9, 45, 8},
    {D::IDC_TEMPERATURE, ControlKind::Edit, "", 55, 7, 80, 12},
    {1, ControlKind::PushButton, "Aceptar", 20, 28, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 80, 28, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Editar temperatura prescrita", 150, 49, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

}  // namespace

CPrescribedTempDlg::CPrescribedTempDlg(QWidget* parent) : TemplateDialog(kTemplate, parent) {}

bool CPrescribedTempDlg::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    // The base call comes first; a caption set by the caller then replaces the title taken from
    // the template.
    if (!m_strCaption.empty())
        SetWindowText(m_strCaption);
    return focus;
}

void CPrescribedTempDlg::DoDataExchange(platform::DataExchange& dx) { dx.Text(IDC_TEMPERATURE, m_dTemp); }
