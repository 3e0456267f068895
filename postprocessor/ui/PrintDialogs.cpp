/*
 * Describes two dialogs as control tables and runs them for the view's commands. Each command
 * builds its dialog on the stack, waits in DoModal and acts on the members only when the end code
 * is IDOK, so a cancelled dialog changes and writes nothing. Members and controls are tied by
 * identifier in DoDataExchange, except the printer's radio buttons, which are set and read by
 * hand.
 */
#include "postprocessor/ui/PrintDialogs.h"

#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "postprocessor/graphics/PostscriptOutput.h"

namespace {

using platform::ControlKind;

// The name field comes first in the tab order, so a name can be typed at once.
constexpr platform::ControlTemplate kPostscriptControls[] = {
    {CPostscriptDlg::IDC_FILE, ControlKind::Edit, "", 7, 18, 170, 13},
    {CPostscriptDlg::IDC_LASER_WRITER, ControlKind::RadioButton, "Laser Writer II", 15, 50, 150, 10,
     platform::kGroup},
    {CPostscriptDlg::IDC_PHASER, ControlKind::RadioButton, "Phaser II PXi", 15, 63, 150, 10},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 184, 7, 50, 14, platform::kDefault},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 184, 24, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 184, 41, 50, 14},
    {platform::kIdStatic, ControlKind::Text, "Nombre del archivo (sin extensión):", 7, 7, 170, 8},
    {platform::kIdStatic, ControlKind::GroupBox, "Impresora", 7, 38, 170, 40},
};
constexpr platform::DialogTemplate kPostscriptTemplate{CPostscriptDlg::IDD, "Opciones de postscript", 241, 85,
                                                       kPostscriptControls};
const platform::HelpContext kPostscriptTemplateHelp{platform::HelpProgram::PostQuorl, kPostscriptTemplate};

// Each check box belongs to one switch through its identifier in CPageSetupDlg::DoDataExchange; a
// new one needs a row here, a line there and a place in both copies made by OnFilePageSetup.
constexpr platform::ControlTemplate kPageSetupControls[] = {
    {CPageSetupDlg::IDC_BLACK_WHITE, ControlKind::CheckBox, "Impresión en Blanco y negro", 7, 9, 170, 10},
    {CPageSetupDlg::IDC_LEGEND, ControlKind::CheckBox, "Imprimir leyenda", 7, 24, 170, 10},
    {CPageSetupDlg::IDC_INFO_BAR, ControlKind::CheckBox, "Imprimir barra de información inferior", 7, 39, 170,
     10},
    {CPageSetupDlg::IDC_DATE_TIME, ControlKind::CheckBox, "Incluir fecha y hora en la impresión", 7, 54, 170,
     10},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 184, 7, 50, 14, platform::kDefault},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 184, 24, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 184, 41, 50, 14},
};
constexpr platform::DialogTemplate kPageSetupTemplate{CPageSetupDlg::IDD, "Preparar página", 241, 72,
                                                      kPageSetupControls};
const platform::HelpContext kPageSetupTemplateHelp{platform::HelpProgram::PostQuorl, kPageSetupTemplate};

}  // namespace

CPostscriptDlg::CPostscriptDlg(QWidget* parent) : TemplateDialog(kPostscriptTemplate, parent) {}

// The Laser Writer is checked at each opening, whatever m_nPrinter holds. The base's result is
// kept and returned unchanged, since setting the radio buttons does not alter the answer about the
// focus.
bool CPostscriptDlg::OnInitDialog() {
    const bool focusFirst = TemplateDialog::OnInitDialog();
    CheckRadioButton(IDC_LASER_WRITER, IDC_PHASER, IDC_LASER_WRITER);
    return focusFirst;
}

void CPostscriptDlg::DoDataExchange(platform::DataExchange& dx) { dx.Text(IDC_FILE, m_strFile); }

// The radio buttons are not part of the data exchange, so the printer is read here, before the
// base class finishes the dialog.
void CPostscriptDlg::OnOK() {
    m_nPrinter = IsDlgButtonChecked(IDC_PHASER) ? 1 : 0;
    TemplateDialog::OnOK();
}

CPageSetupDlg::CPageSetupDlg(QWidget* parent) : TemplateDialog(kPageSetupTemplate, parent) {}

// The same four lines serve both directions: members to check boxes on opening, check boxes to
// members on saving.
void CPageSetupDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(IDC_BLACK_WHITE, m_bBlackWhite);
    dx.Check(IDC_LEGEND, m_bLegend);
    dx.Check(IDC_INFO_BAR, m_bInfoBar);
    dx.Check(IDC_DATE_TIME, m_bDateTime);
}

int OnPostPostscript(QWidget* parent) {
    CPostscriptDlg dialog(parent);
    const int code = dialog.DoModal();
    // The dialog's 0 or 1 is turned into the printer constant of the output here; a value other
    // than 1 means the Laser Writer.
    if (code == platform::IDOK)
        PostscriptOutput(dialog.m_nPrinter == 1 ? kPrinterPhaser : kPrinterLaserWriter, dialog.m_strFile);
    return code;
}

int OnFilePageSetup(PageSwitches& switches, QWidget* parent) {
    CPageSetupDlg dialog(parent);
    dialog.m_bBlackWhite = switches.blackWhite;
    dialog.m_bLegend = switches.legend;
    dialog.m_bInfoBar = switches.infoBar;
    dialog.m_bDateTime = switches.dateTime;
    const int code = dialog.DoModal();
    // The values are matched to PageSwitches by position, and all are int: a changed order of its
    // fields would still compile and would swap switches silently.
    if (code == platform::IDOK)
        switches = {dialog.m_bBlackWhite, dialog.m_bLegend, dialog.m_bInfoBar, dialog.m_bDateTime};
    return code;
}
