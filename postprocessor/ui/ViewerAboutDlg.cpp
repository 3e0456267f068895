/*
 * Describes the program information box as a constant table of controls and hands it to the shared
 * about dialog, which does the rest. The constructor passes the template, the control that takes
 * the version and string numbers 136 and 137, the same suffix strings the splash uses. The data
 * exchange then adds one extra text line of its own.
 */
#include "postprocessor/ui/ViewerAboutDlg.h"

#include "platform/qt/HelpContexts.h"
#include "postprocessor/ui/PostBitmaps.h"

using platform::ControlKind;

namespace {

constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Icon, "#128", 11, 12, 0, 0},
    {platform::kIdStatic, ControlKind::Text,
     "TK-Quorl PostProceso. Visualización de resultados del cálculo de estructuras por el Método de los "
     "Elementos Finitos",
     44, 10, 196, 27, platform::kNoPrefix},
    {CViewerAboutDlg::IDC_VERSION, ControlKind::Text, "Versión ", 44, 41, 196, 9, platform::kNoPrefix},
    {CViewerAboutDlg::IDC_EXTRA, ControlKind::Text, "", 44, 51, 196, 9, platform::kNoPrefix},
    {platform::kIdStatic, ControlKind::EtchedFrame, "", 44, 63, 196, 1},
    {platform::kIdStatic, ControlKind::Text, "Vorna", 44, 69, 196, 9, platform::kNoPrefix},
    {platform::kIdStatic, ControlKind::Text, "Programa docente de cálculo por elementos finitos", 44, 79, 196,
     9, platform::kNoPrefix},
    {1, ControlKind::PushButton, "Aceptar", 190, 95, 50, 14, platform::kDefault | platform::kGroup},
};

constexpr platform::DialogTemplate kTemplate{CViewerAboutDlg::IDD, "Información del programa", 250, 117,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PostQuorl, kTemplate};

// The icon must be registered before the base builds the controls.
const platform::DialogTemplate& AboutTemplate() {
    RegisterPostQuorlBitmaps();
    return kTemplate;
}

}  // namespace

// AboutTemplate() is evaluated as a base argument, so the bitmaps are registered before the base
// constructor runs; a call in the body would come too late.
CViewerAboutDlg::CViewerAboutDlg(QWidget* parent)
    : platform::AboutDialog(AboutTemplate(), IDC_VERSION, {136, 137}, parent) {}

void CViewerAboutDlg::DoDataExchange(platform::DataExchange& dx) {
    // The base exchanges its own controls first. m_strExtra starts empty, so that line stays blank
    // unless it has been filled.
    platform::AboutDialog::DoDataExchange(dx);
    dx.Text(IDC_EXTRA, m_strExtra);
}
