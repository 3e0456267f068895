/*
 * Asks for the pixel size and background of an exported picture. AskPictureOptions fills the
 * dialog from the caller's options, runs it and copies the values back after IDOK, so a cancelled
 * dialog leaves them as they were. The size can be edited for PNG alone: for another format its
 * boxes are disabled and the numbers given come back unchanged. A function set beforehand answers
 * in place of the dialog.
 */
#include "platform/qt/PictureOptionsDlg.h"

#include <cstdlib>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace platform {
namespace {

constexpr unsigned kOutOfRange = 61714;  // "Introduzca un número entero entre %1 y %2."

constexpr ControlTemplate kControls[] = {
    {kIdStatic, ControlKind::Text, "Ancho de la imagen PNG (píxeles):", 7, 9, 120, 9, kNoTabStop},
    {CPictureOptionsDlg::IDC_WIDTH, ControlKind::Edit, "", 132, 7, 40, 13},
    {kIdStatic, ControlKind::Text, "Alto de la imagen PNG (píxeles):", 7, 27, 120, 9, kNoTabStop},
    {CPictureOptionsDlg::IDC_HEIGHT, ControlKind::Edit, "", 132, 25, 40, 13},
    {CPictureOptionsDlg::IDC_WHITE, ControlKind::CheckBox, "Fondo blanco (para imprimir)", 7, 45, 165, 10},
    {IDOK, ControlKind::PushButton, "Aceptar", 182, 7, 50, 14, kDefault | kGroup},
    {IDCANCEL, ControlKind::PushButton, "Cancelar", 182, 25, 50, 14},
};
constexpr DialogTemplate kTemplate{CPictureOptionsDlg::IDD, "Exportar imagen", 239, 62, kControls};

std::function<bool(PictureFormat, PictureOptions&)>& Answer() {
    static std::function<bool(PictureFormat, PictureOptions&)> answer;
    return answer;
}

// strtol skips leading blanks and the loop trailing ones, so " 800 " reads as 800 if that is
// within the limits, while "800px" stops at the p and is refused. value is written only on
// success.
bool ReadSize(const std::string& text, int& value) {
    char* end = nullptr;
    const long read = std::strtol(text.c_str(), &end, 10);
    while (end && *end == ' ') ++end;
    if (end == text.c_str() || (end && *end != '\0') || read < CPictureOptionsDlg::kLeast ||
        read > CPictureOptionsDlg::kMost)
        return false;
    value = static_cast<int>(read);
    return true;
}

}  // namespace

CPictureOptionsDlg::CPictureOptionsDlg(PictureFormat kind, QSize pixels, QWidget* parent)
    : TemplateDialog(kTemplate, parent), m_nWidth(pixels.width()), m_nHeight(pixels.height()), m_kind(kind) {}

bool CPictureOptionsDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    EnableDlgItem(IDC_WIDTH, m_kind == PictureFormat::Png);
    EnableDlgItem(IDC_HEIGHT, m_kind == PictureFormat::Png);
    return true;
}

void CPictureOptionsDlg::DoDataExchange(DataExchange& dx) {
    dx.Check(IDC_WHITE, m_bWhite);
    // The sizes go one way here, into the boxes; OnOK reads them back through ReadSize, which
    // checks the range.
    if (!dx.Saving()) {
        dx.Text(IDC_WIDTH, m_nWidth);
        dx.Text(IDC_HEIGHT, m_nHeight);
    }
}

void CPictureOptionsDlg::OnOK() {
    m_bWhite = IsDlgButtonChecked(IDC_WHITE) ? 1 : 0;
    if (m_kind == PictureFormat::Png) {
        for (const auto& [id, value] : {std::pair{IDC_WIDTH, &m_nWidth}, std::pair{IDC_HEIGHT, &m_nHeight}}) {
            // Width comes first, and the first bad box gets the message and the focus while the
            // dialog stays open. A good width is by then already in m_nWidth, but it reaches the
            // caller's options only after a later IDOK.
            if (!ReadSize(GetDlgItemText(id), *value)) {
                std::string text = LoadString(kOutOfRange);
                if (const auto at = text.find("%1"); at != std::string::npos)
                    text.replace(at, 2, std::to_string(kLeast));
                if (const auto at = text.find("%2"); at != std::string::npos)
                    text.replace(at, 2, std::to_string(kMost));
                ShowMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
                GotoDlgCtrl(id);
                return;
            }
        }
    }
    EndDialog(IDOK);
}

bool AskPictureOptions(QWidget* parent, PictureFormat kind, PictureOptions& options) {
    if (Answer())
        return Answer()(kind, options);
    CPictureOptionsDlg dialog(kind, options.pixels, parent);
    dialog.m_bWhite = options.white ? 1 : 0;
    if (dialog.DoModal() != IDOK)
        return false;
    options.pixels = QSize(dialog.m_nWidth, dialog.m_nHeight);
    options.white = dialog.m_bWhite != 0;
    return true;
}

// An empty function brings the dialog back.
void SetPictureOptionsAnswer(std::function<bool(PictureFormat, PictureOptions&)> answer) {
    Answer() = std::move(answer);
}

}  // namespace platform
