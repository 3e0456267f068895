/*
 * Exchanges a typed x and y with two float members, either of which can be locked by its flag.
 */
#include "preprocessor/ui/CoordDlg.h"

#include "platform/qt/HelpContexts.h"

namespace {

constexpr platform::DialogTemplate kTemplate{CCoordDlg::IDD, "Edición de coordenadas", 187, 45,
                                             kCoordPairControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

}  // namespace

CCoordDlg::CCoordDlg(QWidget* parent, const QPoint& screenPoint)
    : CCoordPairDlg(kTemplate, parent, screenPoint) {}

void CCoordDlg::DoDataExchange(platform::DataExchange& dx) {
    TemplateDialog::DoDataExchange(dx);
    dx.Text(IDC_X, m_x);
    dx.Text(IDC_Y, m_y);
}

bool CCoordDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // The flags take effect here, so they must be set before the dialog opens. With m_bEditX 0,
    // typing starts in y.
    EnableDlgItem(IDC_X, m_bEditX != 0);
    EnableDlgItem(IDC_Y, m_bEditY != 0);
    GotoDlgCtrl(m_bEditX ? IDC_X : IDC_Y);
    return false;
}
