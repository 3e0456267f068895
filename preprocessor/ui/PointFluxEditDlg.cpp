/*
 * Lets the user edit one node's point flux as text. The constructor copies what it needs from the
 * node, so the dialog keeps no reference to it. The text then travels between m_strFlux and the
 * edit control through DoDataExchange, which serves both directions.
 */
#include "preprocessor/ui/PointFluxEditDlg.h"

#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/ui/DataDialogPlacement.h"
#include "preprocessor/ui/FreeText.h"

using platform::ControlKind;

namespace {

constexpr unsigned kNodeSuffix = 21;  // " - Nodo "

using D = CPointFluxEditDlg;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Valor del flujo:", 7, 9, 55, 8},
    {D::IDC_FLUX, ControlKind::Edit, "", 65, 7, 70, 12},
    {1, ControlKind::PushButton, "Aceptar", 20, 28, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 80, 28, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Editar flujos puntuales", 150, 49, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

}  // namespace

CPointFluxEditDlg::CPointFluxEditDlg(QWidget* parent, const CNode& node, const QPoint& screenPoint)
    : TemplateDialog(kTemplate, parent),
      m_strFlux(prequorl::FreeText(node.m_dPointFlux)),
      m_nNodeNumber(node.m_nNumber),
      m_ScreenPoint(screenPoint) {}

bool CPointFluxEditDlg::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    // The number extends whatever caption the window already has, so the base must run first; for
    // node 12 the title ends in " - Nodo 12".
    SetWindowText(GetWindowText() + platform::LoadString(kNodeSuffix) + std::to_string(m_nNodeNumber));
    return focus;
}

void CPointFluxEditDlg::DoDataExchange(platform::DataExchange& dx) { dx.Text(IDC_FLUX, m_strFlux); }

void CPointFluxEditDlg::OnShowWindow(bool show) {
    TemplateDialog::OnShowWindow(show);
    // Each show centres the window again, while a hide leaves its position alone.
    if (show)
        prequorl::CentreOn(*this, m_ScreenPoint);
}
