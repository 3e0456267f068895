/*
 * Edits the six load values of a side as texts. The constructor turns the side's numbers into
 * texts, the data exchange moves them to and from the edits, and OnOK turns them back into numbers
 * in the side. One index k means the same cell in kValueIds, m_strValues and the side's m_dValues:
 * even k is a flux, odd k a temperature, so k = 3 is the temperature of node 2. The side is held
 * by reference and must outlive the dialog.
 */
#include "preprocessor/ui/SideLoadEditDlg.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "preprocessor/model/Side.h"
#include "preprocessor/ui/DataDialogPlacement.h"
#include "preprocessor/ui/FreeText.h"

using platform::ControlKind;

namespace {

constexpr unsigned kElementSuffix = 24;  // " - Elemento "

using D = CSideLoadEditDlg;
constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Flujo", 45, 7, 60, 8, platform::kCentre},
    {platform::kIdStatic, ControlKind::Text, "Temperatura", 110, 7, 60, 8, platform::kCentre},
    {platform::kIdStatic, ControlKind::Text, "Nodo 1:", 7, 21, 35, 8},
    {D::kValueIds[0], ControlKind::Edit, "", 45, 19, 60, 12},
    {D::kValueIds[1], ControlKind::Edit, "", 110, 19, 60, 12},
    {platform::kIdStatic, ControlKind::Text, "Nodo 2:", 7, 39, 35, 8},
    {D::kValueIds[2], ControlKind::Edit, "", 45, 37, 60, 12},
    {D::kValueIds[3], ControlKind::Edit, "", 110, 37, 60, 12},
    {D::IDC_NODE3_LABEL, ControlKind::Text, "Nodo 3:", 7, 57, 35, 8, platform::kHidden},
    {D::kValueIds[4], ControlKind::Edit, "", 45, 55, 60, 12, platform::kHidden},
    {D::kValueIds[5], ControlKind::Edit, "", 110, 55, 60, 12, platform::kHidden},
    {1, ControlKind::PushButton, "Aceptar", 180, 19, 50, 14, platform::kDefault},
    {2, ControlKind::PushButton, "Cancelar", 180, 37, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{D::IDD, "Flujo y temperatura externa sobre un lado", 237, 75,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

}  // namespace

CSideLoadEditDlg::CSideLoadEditDlg(CSide& side, const QPoint& screenPoint, QWidget* parent)
    : TemplateDialog(kTemplate, parent), m_Side(side), m_ScreenPoint(screenPoint) {
    // Reads six values whatever the node count, so m_dValues must have at least six entries.
    for (size_t k = 0; k < m_strValues.size(); ++k) m_strValues[k] = prequorl::FreeText(side.m_dValues[k]);
}

bool CSideLoadEditDlg::OnInitDialog() {
    const bool focus = TemplateDialog::OnInitDialog();
    // Extends the title that the template gave: for element 12 it ends in "Elemento 12".
    SetWindowText(GetWindowText() + platform::LoadString(kElementSuffix) +
                  std::to_string(m_Side.m_nElementNumber));
    const bool threeNodes = m_Side.NodeCount() == 3;
    for (int id : {IDC_NODE3_LABEL, kValueIds[4], kValueIds[5]}) ShowDlgItem(id, threeNodes);
    return focus;
}

void CSideLoadEditDlg::DoDataExchange(platform::DataExchange& dx) {
    for (size_t k = 0; k < m_strValues.size(); ++k) dx.Text(kValueIds[k], m_strValues[k]);
}

void CSideLoadEditDlg::OnOK() {
    // The side is written only after the exchange has succeeded, so a failure returns with its
    // values unchanged.
    if (!UpdateData(true))
        return;
    for (size_t k = 0; k < m_strValues.size(); ++k)
        m_Side.m_dValues[k] = prequorl::FreeTextValue(m_strValues[k]);
    // The exchange has already been done above, so the dialog is closed directly, without the base
    // OnOK.
    EndDialog(platform::IDOK);
}

void CSideLoadEditDlg::OnShowWindow(bool show) {
    TemplateDialog::OnShowWindow(show);
    if (show)
        prequorl::CentreOn(*this, m_ScreenPoint);
}
