#include "preprocessor/ui/CoordDlg.h"

using platform::ControlKind;

namespace {

using D = CCoordDlg;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Coordenada x:", 7, 9, 50, 8},
    {D::IDC_X, ControlKind::Edit, "", 60, 7, 60, 12},
    {platform::kIdStatic, ControlKind::Text, "Coordenada y:", 7, 27, 50, 8},
    {D::IDC_Y, ControlKind::Edit, "", 60, 25, 60, 12},
    {1, ControlKind::PushButton, "Aceptar", 130, 7, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 130, 24, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Edición de coordenadas", 187, 45, kControls};

}  // namespace

CCoordDlg::CCoordDlg(QWidget* parent, const QPoint& screenPoint)
    : TemplateDialog(kTemplate, parent), m_ScreenPoint(screenPoint) {}

void CCoordDlg::DoDataExchange(platform::DataExchange& dx) {
    TemplateDialog::DoDataExchange(dx);
    dx.Text(IDC_X, m_x);
    dx.Text(IDC_Y, m_y);
}

bool CCoordDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    EnableDlgItem(IDC_X, m_bEditX != 0);
    EnableDlgItem(IDC_Y, m_bEditY != 0);
    GotoDlgCtrl(m_bEditX ? IDC_X : IDC_Y);
    return false;
}

void CCoordDlg::OnShowWindow(bool show) {
    TemplateDialog::OnShowWindow(show);
    if (show) {
        const QSize size = frameGeometry().size();
        move(m_ScreenPoint - QPoint(size.width() / 2, size.height() / 2));
    }
}
