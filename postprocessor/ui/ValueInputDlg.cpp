#include "postprocessor/ui/ValueInputDlg.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "platform/qt/OwnerCentring.h"
#include "postprocessor/ui/PostVarnApp.h"

namespace {

using platform::ControlKind;

constexpr unsigned kTooLong = 61716;  // "No introduzca más de %1 caracteres."
// A stored place is used only when more than this much of the dialog lies on the desktop.
constexpr int kMinimumOverlap = 10;

constexpr platform::ControlTemplate kControls[] = {
    {CValueInputDlg::IDC_PROMPT, ControlKind::Text, "Por favor, introduzca el valor:", 7, 7, 186, 18,
     platform::kNoPrefix},
    {CValueInputDlg::IDC_VALUE, ControlKind::Edit, "", 7, 28, 186, 13},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 35, 48, 50, 14, platform::kDefault},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 89, 48, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 143, 48, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{CValueInputDlg::IDD, "Introducción de valores", 200, 69,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PostQuorl, kTemplate};

QRect Desktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

}  // namespace

CValueInputDlg::CValueInputDlg(QWidget* parent) : TemplateDialog(kTemplate, parent) {
    if (CPostVarnApp* app = PostApp()) {
        m_ptPos.x = app->m_ptInputDlg.x;
        m_ptPos.y = app->m_ptInputDlg.y;
    }
}

bool CValueInputDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    GotoDlgCtrl(IDC_VALUE);
    PlaceWhereKept();
    return false;  // the focus is set
}

void CValueInputDlg::DoDataExchange(platform::DataExchange& dx) {
    if (!dx.Saving()) {
        // The prompt is outside text of any length: the static shows at most its first 255 characters.
        std::string prompt = m_strPrompt.substr(0, kMaxChars);
        dx.Text(IDC_PROMPT, prompt);
    }
    dx.Text(IDC_VALUE, m_strValue);
}

void CValueInputDlg::PlaceWhereKept() {
    if (m_ptPos.x == kUnplaced && m_ptPos.y == kUnplaced)
        return;
    // The kept place is the outer rectangle's corner, frame included: it is put back as such, also
    // when the window manager's frame is known only after the show.
    const QRect wanted(QPoint(m_ptPos.x, m_ptPos.y), frameGeometry().size());
    const QRect overlap = wanted.intersected(Desktop());
    if (overlap.width() > kMinimumOverlap && overlap.height() > kMinimumOverlap)
        platform::KeepFrameAt(this, wanted.topLeft());
    else
        m_ptPos.x = m_ptPos.y = kUnplaced;
}

void CValueInputDlg::KeepPosition() {
    if (CPostVarnApp* app = PostApp()) {
        app->m_ptInputDlg.x = frameGeometry().left();
        app->m_ptInputDlg.y = frameGeometry().top();
    }
}

void CValueInputDlg::OnOK() {
    // Longer answers are refused as the framework refused them: its message, the focus on the field.
    if (QString::fromStdString(GetDlgItemText(IDC_VALUE)).size() > kMaxChars) {
        std::string text = platform::LoadString(kTooLong);
        if (const auto at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, std::to_string(kMaxChars));
        platform::ShowMessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        GotoDlgCtrl(IDC_VALUE);
        return;
    }
    KeepPosition();
    TemplateDialog::OnOK();
}

void CValueInputDlg::OnCancel() {
    KeepPosition();
    TemplateDialog::OnCancel();
}
