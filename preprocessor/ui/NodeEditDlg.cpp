#include "preprocessor/ui/NodeEditDlg.h"

#include <cstdio>

#include "platform/StringTable.h"
#include "preprocessor/model/Node.h"

using platform::ControlKind;

namespace {

// " - Nodo ", the suffix of the node dialogs' titles.
constexpr unsigned kNodeSuffix = 21;

using D = CNodeEditDlg;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Coordenada x:", 7, 9, 50, 8},
    {D::IDC_X, ControlKind::Edit, "", 60, 7, 60, 12},
    {platform::kIdStatic, ControlKind::Text, "Coordenada y:", 7, 27, 50, 8},
    {D::IDC_Y, ControlKind::Edit, "", 60, 25, 60, 12},
    {1, ControlKind::PushButton, "Aceptar", 130, 7, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 130, 24, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Editar nodo", 187, 45, kControls};

std::string Fixed(double value) {
    char text[400];  // "%f" of the largest double has 309 digits before the point
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

CNodeEditDlg::CNodeEditDlg(QWidget* parent, const CNode& node, const QPoint& screenPoint)
    : TemplateDialog(kTemplate, parent),
      m_X(Fixed(node.m_dX)),
      m_Y(Fixed(node.m_dY)),
      m_nNumber(node.m_nNumber),
      m_ScreenPoint(screenPoint) {}

void CNodeEditDlg::DoDataExchange(platform::DataExchange& dx) {
    TemplateDialog::DoDataExchange(dx);
    dx.Text(IDC_X, m_X);
    dx.Text(IDC_Y, m_Y);
}

bool CNodeEditDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    SetWindowText(std::string(kTemplate.caption) + platform::LoadString(kNodeSuffix) +
                  std::to_string(m_nNumber));
    return true;
}

void CNodeEditDlg::OnShowWindow(bool show) {
    TemplateDialog::OnShowWindow(show);
    if (show) {
        const QSize size = frameGeometry().size();
        move(m_ScreenPoint - QPoint(size.width() / 2, size.height() / 2));
    }
}
