/*
 * Shows the determinant of the Jacobian either as a formula picture or as numbers, both in the
 * same drawing rectangle. The base class holds the choice: ShowView marks the rectangle for
 * repainting, and OnDraw asks FormulaShown which of the two to draw.
 */
#include "teaching/common/JacobianDlg.h"

#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 181, 6, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 181, 23, 50, 14},
    {CJacobianDlg::kIdDrawing, ControlKind::BlackFrame, "", 7, 7, 147, 78, platform::kHidden},
    {CFormulaFirstDlg::kIdFormula, ControlKind::CheckBox, "Fórmula", 181, 75, 50, 10},
};
constexpr platform::DialogTemplate kTemplate{CJacobianDlg::kTemplateId, "Determinante del jacobiano", 238, 92,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

}  // namespace

CJacobianDlg::CJacobianDlg(FEM_Base* problem, int element, const CMatrixHandle& J, QWidget* parent)
    : CFormulaFirstDlg(kTemplate, parent), pProblem(problem), nElement(element), mJ(J) {}

CJacobianDlg::~CJacobianDlg() = default;

bool CJacobianDlg::OnInitDialog() {
    CFormulaFirstDlg::OnInitDialog();
    WidenForPicture(kFormulaPicture, kIdDrawing, {kIdDrawing});
    vpDrawing.m_bCentreBitmap = true;
    vpDrawing.m_bAndBitmap = true;
    vpDrawing.Attach(DrawWindow(), kIdDrawing);
    OpenOnFormula();
    return true;
}

// The flag is not needed here, since OnDraw reads the state itself when the repaint comes.
void CJacobianDlg::ShowView(bool) { Invalidate(FromQRect(DlgItemRect(kIdDrawing))); }

void CJacobianDlg::OnDraw(CDrawContext& dc) {
    if (FormulaShown())
        vpDrawing.DrawBitmap(dc, kFormulaPicture, 0, 0);
    else
        DrawValues(dc);
}

void CJacobianDlg::DrawValues(CDrawContext& dc) {
    const QRect area = DlgItemRect(kIdDrawing);
    const int L = area.left(), T = area.top(), W = area.width(), H = area.height();
    // n has to be at least 1, because r divides by it, and no larger than mJ, which is read up to
    // (n, n).
    const int n = pProblem ? pProblem->nDim : mJ.Rows();
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(L, T + (H - 20) / 2, teaching::FormatReal("%5.5f =", mJ.Determinant()));
    // One column more than the matrix has, the first being for the determinant's value. With n =
    // 2, W = 300 and H = 170, c is 100 and r is 75: the entries start at L + 110 and L + 210, at
    // heights T + 32 and T + 107.
    const int c = W / (n + 1);
    const int r = (H - 20) / n;
    for (int x : {c, (n + 1) * c}) {
        dc.MoveTo(x, T + 10);
        dc.LineTo(x, T + H - 10);
    }
    // Running the first index across shows the transpose of the usual layout, which has the same
    // determinant.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            dc.TextOut(L + 10 + i * c, T + r / 2 - 5 + (j - 1) * r, teaching::FormatReal("%5.5f", mJ(i, j)));
    dc.SetBkMode(oldMode);
}
