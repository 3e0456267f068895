/*
 * Fills a small information window from the program's settings. The template supplies the captions
 * and two empty centred fields, and OnInitDialog writes the user name and the name of the
 * resolution mode into them as the dialog opens. Data goes one way: the settings are held by const
 * reference and are not changed here.
 */
#include "shell/ui/UserDlg.h"

#include "platform/qt/HelpContexts.h"
#include "shell/model/ProgramConfig.h"

using platform::ControlKind;

namespace {

constexpr unsigned kExampleString = 131;   // "Ejemplo"
constexpr unsigned kExerciseString = 132;  // "Ejercicio"

constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::GroupBox, "", 7, 4, 176, 56},
    {platform::kIdStatic, ControlKind::Text, "Usuario:", 14, 16, 70, 9},
    {IDC_USER_NAME, ControlKind::Text, "", 14, 26, 162, 9, platform::kCentre | platform::kNoPrefix},
    {platform::kIdStatic, ControlKind::Text, "Modo de resolución:", 14, 38, 70, 9},
    {IDC_USER_MODE, ControlKind::Text, "", 14, 48, 162, 9, platform::kCentre | platform::kNoPrefix},
    {1, ControlKind::PushButton, "Aceptar", 190, 8, 50, 14, platform::kDefault | platform::kGroup},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 190, 26, 50, 14},
};

constexpr platform::DialogTemplate kTemplate{IDD_USERINFO, "Información usuario", 247, 66, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

}  // namespace

CUserInfoDlg::CUserInfoDlg(const CProgramConfig& config, QWidget* parent)
    : platform::TemplateDialog(kTemplate, parent), m_config(config) {}

bool CUserInfoDlg::OnInitDialog() {
    platform::TemplateDialog::OnInitDialog();
    SetDlgItemText(IDC_USER_NAME, m_config.UserName.Text());
    // Starts empty and stays so when neither test matches: with Resolucio at 2, say, the field
    // gets empty text instead of a wrong mode name.
    std::string mode;
    if (m_config.Resolucio == 0)
        mode = CTaggedString(kExampleString).Text();
    else if (m_config.Resolucio == 1)
        mode = CTaggedString(kExerciseString).Text();
    SetDlgItemText(IDC_USER_MODE, mode);
    return true;
}
