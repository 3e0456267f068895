/*
 * Defines the program's information box as a constant control table and template, which the
 * constructor passes to the shared about base with the version line's id and the two suffix string
 * ids.
 */
#include "shell/ui/AboutDlg.h"

#include "platform/qt/HelpContexts.h"
#include "shell/ui/ShellBitmaps.h"

using platform::ControlKind;

namespace {

constexpr unsigned kBetaString = 305;   // " Beta"
constexpr unsigned kDebugString = 313;  // " Debug (Uso interno, no distribuir)"

// The right edges line up at 230: the texts and the frame span 44 + 186, the button 180 + 50.
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Icon, "#2", 11, 12, 0, 0},
    {platform::kIdStatic, ControlKind::Text,
     "TK-Quorl: conducción del calor en dos dimensiones por el método de los elementos finitos", 44, 10, 186,
     18, platform::kNoPrefix},
    {IDC_ABOUT_VERSION, ControlKind::Text, "Versión", 44, 31, 186, 9, platform::kNoPrefix},
    {platform::kIdStatic, ControlKind::EtchedFrame, "", 44, 44, 186, 1},
    {platform::kIdStatic, ControlKind::Text,
     "Programa docente: guía al estudiante paso a paso por el cálculo de las matrices, los vectores de "
     "carga, el sistema global y los flujos.\nVorna",
     44, 50, 186, 36, platform::kNoPrefix},
    {1, ControlKind::PushButton, "Aceptar", 180, 90, 50, 14, platform::kDefault | platform::kGroup},
};

constexpr platform::DialogTemplate kTemplate{IDD_ABOUTBOX, "Información del programa", 240, 112, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

// The program icon must be registered before the base builds the controls.
const platform::DialogTemplate& AboutTemplate() {
    // Runs again for each dialog constructed, not once per program.
    RegisterShellBitmaps();
    return kTemplate;
}

}  // namespace

// Base arguments are evaluated before the base constructor's body, so calling AboutTemplate()
// here, instead of naming kTemplate, gets the icon registered in time.
CAboutDlg::CAboutDlg(QWidget* parent)
    : platform::AboutDialog(AboutTemplate(), IDC_ABOUT_VERSION, {kBetaString, kDebugString}, parent) {}
