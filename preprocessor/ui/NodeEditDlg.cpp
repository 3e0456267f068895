/*
 * Shows a node's two coordinates as text and keeps the edited texts in m_X and m_Y; the node is
 * read in the constructor alone, so writing the values back is left to the caller.
 */
#include "preprocessor/ui/NodeEditDlg.h"

#include <cstdio>

#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "preprocessor/model/Node.h"

namespace {

// " - Nodo ", the suffix of the node dialogs' titles.
constexpr unsigned kNodeSuffix = 21;

constexpr platform::DialogTemplate kTemplate{CNodeEditDlg::IDD, "Editar nodo", 187, 45, kCoordPairControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PreQuorl, kTemplate};

std::string Fixed(double value) {
    // Sign, 309 digits, point, six decimals and the closing zero make 318 characters at most.
    char text[400];  // "%f" of the largest double has 309 digits before the point
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

}  // namespace

CNodeEditDlg::CNodeEditDlg(QWidget* parent, const CNode& node, const QPoint& screenPoint)
    : CCoordPairDlg(kTemplate, parent, screenPoint),
      m_X(Fixed(node.m_dX)),
      m_Y(Fixed(node.m_dY)),
      m_nNumber(node.m_nNumber) {}

void CNodeEditDlg::DoDataExchange(platform::DataExchange& dx) {
    TemplateDialog::DoDataExchange(dx);
    dx.Text(IDC_X, m_X);
    dx.Text(IDC_Y, m_Y);
}

bool CNodeEditDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // For node 7 the title reads "Editar nodo - Nodo 7".
    SetWindowText(std::string(kTemplate.caption) + platform::LoadString(kNodeSuffix) +
                  std::to_string(m_nNumber));
    return true;
}
