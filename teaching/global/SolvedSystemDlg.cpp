/*
 * Shows the dimensions of the solved linear system beside the relations that connect them. The
 * template holds the wording, and OnInitDialog puts the problem's numbers into it when the window
 * opens. The lines for n = n1 x n2 and M = ( D + 1 ) x n1 are fixed text, so they must stay in
 * step with the arithmetic used here.
 */
#include "teaching/global/SolvedSystemDlg.h"

#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;
using D = CSolvedSystemDlg;

// The texts below the buttons run to the dialog's right margin (209 units instead of 142 and 149): at
// 142 units the line of n wraps in the dialog font and its number falls below the control's bottom.
// The first line runs up to the buttons (153 units), so that "banda." stays on it.
constexpr int kWide = 209;

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 160, 5, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 160, 22, 50, 14},
    {platform::kIdStatic, ControlKind::Text, "Matriz simétrica definida positiva en banda.", 5, 5, 153, 10},
    {platform::kIdStatic, ControlKind::Text, "Método de resolución: \nDescomposición de Cholesky", 5, 15, 142,
     20},
    {D::kIdEquations, ControlKind::Text, "Número de ecuaciones y de incógnitas [n]: %d", 5, 45, kWide, 10},
    {D::kIdDegrees, ControlKind::Text, "-     Número de grados de libertad [n1]: %d", 5, 60, kWide, 10},
    {D::kIdNodes, ControlKind::Text, "-     Número de puntos nodales [n2]: %d", 5, 70, kWide, 10},
    {D::kIdProduct, ControlKind::Text, "-     n = n1 x n2", 5, 80, kWide, 10},
    {D::kIdBandWidth, ControlKind::Text, "Ancho de banda [M]: %d", 5, 100, kWide, 10},
    {D::kIdDifference, ControlKind::Text,
     "-     Máxima diferencia entre los números de\n       dos nodos que pertenecen a cualquiera\n       de "
     "los "
     "elementos de la malla  [D]: %d",
     5, 115, kWide, 25},
    {D::kIdBandFormula, ControlKind::Text, "-     M = ( D + 1 ) x n1", 5, 145, kWide, 10},
};
constexpr platform::DialogTemplate kTemplate{D::kTemplateId, "Sistema lineal resuelto", 219, 163,
                                             kControls,      platform::kDialogCentred};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

}  // namespace

CSolvedSystemDlg::CSolvedSystemDlg(FEM_Base* problem, QWidget* parent)
    : TemplateDialog(kTemplate, parent), m_pProblem(problem) {}

CSolvedSystemDlg::~CSolvedSystemDlg() = default;

bool CSolvedSystemDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    const FEM_Base& problem = *m_pProblem;
    const int M = problem.BandWidth();
    // Guards the division below against zero. Only the divisor is replaced: the line for n1 still
    // shows the stored nDofNode.
    const int n1 = problem.nDofNode > 0 ? problem.nDofNode : 1;
    // D is not measured on the mesh but found by turning M = ( D + 1 ) x n1 round: a band width of
    // 12 with 2 degrees of freedom per node gives 12 / 2 - 1 = 5.
    const std::pair<int, int> numbers[] = {
        {kIdEquations, problem.nEquations}, {kIdDegrees, problem.nDofNode},
        {kIdNodes, problem.nNodes},         {kIdBandWidth, M},
        {kIdDifference, M / n1 - 1},
    };
    // Each text is read back from its control, filled and written again. This consumes the
    // placeholder, so a text can be filled only once per window.
    for (const auto& [id, value] : numbers)
        SetDlgItemText(id, teaching::FillPlaceholder(GetDlgItemText(id), teaching::FormatInt("%d", value)));
    return true;
}
