/*
 * Fills a small window that names one node. The constructor only stores its arguments;
 * OnInitDialog then attaches the two bitmap buttons and writes the node number into both the
 * caption and the centred field. Those texts come from the number given at construction, so a
 * window serves one node for its whole life and another node needs another window.
 */
#include "teaching/global/NodeInfoDlg.h"

#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancel", 132, 4, 50, 14},
    {platform::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 132, 21, 50, 14},
    // Two lines: in the substitute dialog font the label is wider than its 90 units.
    {platform::kIdStatic, ControlKind::Text, "Grado de libertad afectado:", 5, 11, 90, 18},
    {CNodeInfoDlg::kIdNodeNumber, ControlKind::Text, "", 100, 15, 25, 11, platform::kCentre},
};
constexpr platform::DialogTemplate kTemplate{CNodeInfoDlg::kTemplateId, "Información nodal", 185, 41,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr unsigned kCaption = 50;  // "Numeración global - Nodo "

void SetupButton(platform::TemplateDialog& dialog, CImageButton& button, int id, int bitmapId) {
    button.nBitmapId = bitmapId;
    button.nAlign = CImageButton::kAlignLeft;
    button.bShowWindowText = 1;
    dialog.Attach(id, button);
}

}  // namespace

CNodeInfoDlg::CNodeInfoDlg(int node, FEM_Base* problem, QWidget* parent)
    : TemplateDialog(kTemplate, parent), m_pProblem(problem), m_nNode(node) {}

CNodeInfoDlg::~CNodeInfoDlg() = default;

bool CNodeInfoDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    SetupButton(*this, m_cancel, platform::IDCANCEL, teaching::kBmpCancel);
    SetupButton(*this, m_help, platform::kIdHelp, teaching::kBmpHelp);
    m_cancel.LoadBitmaps();
    m_help.LoadBitmaps();
    const std::string node = teaching::FormatInt("%d", m_nNode);
    // The caption string has no placeholder and ends in a space, so the number is appended rather
    // than filled in: node 7 gives "Numeración global - Nodo 7".
    SetWindowText(platform::LoadString(kCaption) + node);
    SetDlgItemText(kIdNodeNumber, node);
    return true;
}
