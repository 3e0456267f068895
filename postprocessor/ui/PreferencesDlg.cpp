/*
 * Runs the contour preferences dialog and writes the accepted choice to the shared contour
 * settings, where 0 marks the way that is not in use. RunPreferences fills the members before
 * DoModal, and the data exchange carries them into the controls. On the way back OnOK reads the
 * edit fields itself, so that it can refuse a bad entry and leave the dialog open. The check box
 * decides both which fields are enabled and which of them OnOK checks.
 */
#include "postprocessor/ui/PreferencesDlg.h"

#include <cstdlib>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "postprocessor/graphics/PlotLayer.h"

using platform::ControlKind;

namespace {

constexpr unsigned kNotANumber = 61713;  // "Introduzca un número."
constexpr unsigned kOutOfRange = 61714;  // "Introduzca un número entero entre %1 y %2."

// Rows in tab order: the check box, the width, the two counts, then the buttons, so that one Tab
// from the check box reaches "Número de colores:" while fixed intervals are off.
constexpr platform::ControlTemplate kControls[] = {
    {CPreferencesDlg::IDC_FIXED, ControlKind::CheckBox, "Intervalos fijos:", 7, 9, 80, 10, platform::kGroup},
    {CPreferencesDlg::IDC_WIDTH, ControlKind::Edit, "", 92, 7, 50, 13, platform::kDisabled},
    {platform::kIdStatic, ControlKind::Text, "Número de colores:", 7, 29, 80, 9, platform::kNoTabStop},
    {CPreferencesDlg::IDC_COLOURS, ControlKind::Edit, "", 92, 27, 50, 13},
    {platform::kIdStatic, ControlKind::Text, "Número de líneas:", 7, 47, 80, 9, platform::kNoTabStop},
    {CPreferencesDlg::IDC_LINES, ControlKind::Edit, "", 92, 45, 50, 13},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 152, 7, 50, 14,
     platform::kDefault | platform::kGroup},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 152, 25, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 152, 43, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{CPreferencesDlg::IDD, "Opciones del programa", 209, 66,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PostQuorl, kTemplate};

// Fills the two markers of the range message: Range(1, 228) puts 1 for %1 and 228 for %2. A marker
// that the text lacks is skipped.
std::string Range(int low, int high) {
    std::string text = platform::LoadString(kOutOfRange);
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(low));
    if (const auto at = text.find("%2"); at != std::string::npos)
        text.replace(at, 2, std::to_string(high));
    return text;
}

// A whole number from low to high, as the framework's range check reads it.
bool ReadCount(const std::string& text, int low, int high, int& value) {
    // After the number only blanks may follow: "12 " gives 12, while "12a" and "1.5" are refused.
    // A number too large for long comes back as the limit of long and so fails the range test.
    // value is left alone on refusal.
    char* end = nullptr;
    const long read = std::strtol(text.c_str(), &end, 10);
    while (end && *end == ' ') ++end;
    if (end == text.c_str() || (end && *end != '\0') || read < low || read > high)
        return false;
    value = static_cast<int>(read);
    return true;
}

}  // namespace

CPreferencesDlg::CPreferencesDlg(QWidget* parent) : TemplateDialog(kTemplate, parent) {
    OnCommand(IDC_FIXED, &CPreferencesDlg::OnFixedIntervals);
}

// The fields are enabled after the base initialisation, from m_bFixed as it stands then: 0 opens
// both counts and greys the width.
bool CPreferencesDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    EnableFields();
    return true;
}

// When saving, only the check box is exchanged; the edit fields are left to OnOK, which tests
// their text before any of it reaches a member.
void CPreferencesDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(IDC_FIXED, m_bFixed);
    if (!dx.Saving()) {
        dx.Text(IDC_WIDTH, m_fIntervalWidth);
        dx.Text(IDC_COLOURS, m_nColours);
        dx.Text(IDC_LINES, m_nLines);
    }
}

void CPreferencesDlg::EnableFields() {
    EnableDlgItem(IDC_WIDTH, m_bFixed != 0);
    EnableDlgItem(IDC_COLOURS, m_bFixed == 0);
    EnableDlgItem(IDC_LINES, m_bFixed == 0);
}

// The member is brought up to date first, because EnableFields goes by m_bFixed and not by the
// control.
void CPreferencesDlg::OnFixedIntervals() {
    m_bFixed = IsDlgButtonChecked(IDC_FIXED) ? 1 : 0;
    EnableFields();
}

// Does not close the dialog or stop the caller: OnOK has to return after it, or it would go on to
// EndDialog.
void CPreferencesDlg::Refuse(int id, const std::string& text) {
    platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    GotoDlgCtrl(id);
}

void CPreferencesDlg::OnOK() {
    m_bFixed = IsDlgButtonChecked(IDC_FIXED) ? 1 : 0;
    // Only the fields in use are checked: a fixed width must be above 0 (0 would divide by zero in
    // the plots), the counts must lie in their ranges.
    if (m_bFixed) {
        const std::string text = GetDlgItemText(IDC_WIDTH);
        char* end = nullptr;
        const float width = std::strtof(text.c_str(), &end);
        // Written as a negation so that NaN, for which each comparison is false, is refused along
        // with 0 and negative widths.
        if (end == text.c_str() || !(width > 0)) {
            Refuse(IDC_WIDTH, platform::LoadString(kNotANumber));
            return;
        }
        m_fIntervalWidth = width;
    } else {
        // m_nColours may already hold the new count when the lines are refused below; that does no
        // harm, as RunPreferences uses the members only after IDOK.
        if (!ReadCount(GetDlgItemText(IDC_COLOURS), 1, 228, m_nColours)) {
            Refuse(IDC_COLOURS, Range(1, 228));
            return;
        }
        if (!ReadCount(GetDlgItemText(IDC_LINES), 1, 226, m_nLines)) {
            Refuse(IDC_LINES, Range(1, 226));
            return;
        }
    }
    EndDialog(platform::IDOK);
}

void RunPreferences(QWidget* parent) {
    CPreferencesDlg dialog(parent);
    dialog.m_fIntervalWidth = isoIntervalWidth;
    dialog.m_nColours = isoColourCount;
    dialog.m_nLines = isoLineCount;
    if (dialog.DoModal() != platform::IDOK)
        return;
    // One way is stored and the other cleared: a fixed width of 0.5 gives 0.5, 0, 0, and 10
    // colours with 9 lines give 0, 10, 9.
    if (dialog.m_bFixed) {
        isoIntervalWidth = dialog.m_fIntervalWidth;
        isoColourCount = 0;
        isoLineCount = 0;
    } else {
        isoIntervalWidth = 0;
        isoColourCount = dialog.m_nColours;
        isoLineCount = dialog.m_nLines;
    }
}
